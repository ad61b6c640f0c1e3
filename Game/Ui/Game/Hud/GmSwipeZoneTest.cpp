// The camera swipe zone's gestures: a tap is 7 then 8; holding still for
// 0.2 s starts a swipe without a move and the first move reports its whole
// distance from the start; a move of (2, 2) at the fixed scale 8, 4
// reports (16, 8); a second finger is ignored; a scaling with a zero
// divisor stays finite.
#include "Game/Ui/Game/Hud/GmSwipeZone.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class GmSwipeZoneTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_zone = Make(MakeParent({0, 0}, {800, 600}), GmSwipeZoneProc, 0, 12, {0, 0}, {400, 300});
        m_notices.clear();
    }
    void Touch(uint32_t msg, uint32_t index, float x, float y) {
        FrameTouchRec rec = {index, 0, x, y, 1, 1};
        FrameSendSys(m_zone, msg, &rec, nullptr);
    }
    void Tick(float seconds) {
        FrameTickRec tick = {seconds, seconds};
        FrameSendSys(m_zone, FRAME_MSG_TICK, &tick, nullptr);
    }
    std::vector<uint32_t> Codes() {
        std::vector<uint32_t> codes;
        for (const CtlNotice& n : m_notices)
            codes.push_back(n.notifyId);
        return codes;
    }
    const GmSwipeNotice& Last() const {
        return *reinterpret_cast<const GmSwipeNotice*>(m_notices.back().param);
    }
    FrameId m_zone = 0;
};

TEST_F(GmSwipeZoneTest, ATapIsATouchThenATap) {
    Touch(FRAME_MSG_TOUCH_DOWN, 1, 10, 20);
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 12, 21);  // less than 3 units
    Tick(0.1f);
    Touch(FRAME_MSG_TOUCH_UP, 1, 12, 21);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(Last().x, 10.0f);
    EXPECT_EQ(Last().y, 20.0f);
}

TEST_F(GmSwipeZoneTest, HoldingStillStartsASwipeAndTheFirstMoveReportsTheWholeDistance) {
    Touch(FRAME_MSG_TOUCH_DOWN, 1, 10, 20);
    Tick(0.1f);
    Tick(0.1f);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7, 9}));
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 11, 21);
    EXPECT_EQ(Last().x, 8.0f);
    EXPECT_EQ(Last().y, 4.0f);
    Touch(FRAME_MSG_TOUCH_UP, 1, 11, 21);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7, 9, 10, 11}));
    EXPECT_EQ(Last().x, 10.0f);
}

TEST_F(GmSwipeZoneTest, AMoveOf2By2ReportsItScaledBy8And4) {
    Touch(FRAME_MSG_TOUCH_DOWN, 1, 10, 20);
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 14, 20);  // 4 units: the swipe starts here
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7, 9}));
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 16, 22);
    EXPECT_EQ(m_notices.back().notifyId, uint32_t(GM_SWIPE_NOTIFY_MOVE));
    EXPECT_EQ(Last().x, 16.0f);
    EXPECT_EQ(Last().y, 8.0f);
}

TEST_F(GmSwipeZoneTest, ASecondFingerIsIgnored) {
    Touch(FRAME_MSG_TOUCH_DOWN, 1, 10, 20);
    Touch(FRAME_MSG_TOUCH_DOWN, 2, 100, 100);
    Touch(FRAME_MSG_TOUCH_MOVE, 2, 150, 150);
    Touch(FRAME_MSG_TOUCH_UP, 2, 150, 150);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7}));
    Touch(FRAME_MSG_TOUCH_UP, 1, 10, 20);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{7, 8}));
}

TEST_F(GmSwipeZoneTest, SizeScalingWithAZeroDivisorStaysFinite) {
    const float scaling[6] = {10, 5, 1, 0, 1, 0};
    FrameSend(m_zone, GM_SWIPE_ZONE_MSG_SET_SCALING, const_cast<float*>(scaling), nullptr);
    Touch(FRAME_MSG_TOUCH_DOWN, 1, 0, 0);
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 5, 0);
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 6, 1);
    EXPECT_TRUE(std::isfinite(Last().x));
    EXPECT_EQ(Last().x, 10.0f);
    EXPECT_EQ(Last().y, 5.0f);
    // The view's scaling: at a size ratio of 1, below r0, the divisor is s0.
    const float view[6] = {1000, 500, 3, 0.75f, 6, 1.5f};
    FrameSend(m_zone, GM_SWIPE_ZONE_MSG_SET_SCALING, const_cast<float*>(view), nullptr);
    Touch(FRAME_MSG_TOUCH_MOVE, 1, 6.75f, 1);
    EXPECT_FLOAT_EQ(Last().x, 1000.0f);
}

}  // namespace
