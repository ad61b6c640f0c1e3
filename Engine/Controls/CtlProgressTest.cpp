/*
 * Tests the progress bar's text formatting, counting, extreme values and vertical filling. The
 * fixture makes bars under one parent and drives time by broadcasting ticks, while Pass lets
 * pending repaints run. Results are read back through the public getters, the notices collected by
 * the base fixture, and a skin procedure that records the painted rectangle in s_filled.
 */
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

namespace {

// A skin over a bar that notes the rectangle of its filled part.
MathRect s_filled;
// Records the rectangle and still passes the paint on, so the bar draws as usual.
int32_t FillSkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_PAINT && static_cast<FramePaintRec*>(data)->kind == 1) {
        const float* r = static_cast<FramePaintRec*>(data)->rect;
        s_filled = {r[0], r[1], r[2], r[3]};
    }
    return FrameCallBase(hdr, data, out);
}

class CtlProgressTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    FrameId Bar(uint32_t styles, MathVec2 size = {200, 20}) {
        return Make(m_parent, CtlProgressProc, styles, m_nextCode++, {0, 0}, size);
    }
    // Gives the same time in both fields of the record; the bar's OnTick counts by the smoothed
    // one.
    void TickBy(float seconds) {
        FrameTickRec tick = {seconds, seconds};
        FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
    }
    FrameId m_parent = 0;
};

TEST_F(CtlProgressTest, TextOfTheAutoTextStyles) {
    struct Case {
        uint32_t styles, current, max;
        const char16_t* text;
    };
    const Case kCases[] = {
        {CTL_PROGRESS_STYLE_PERCENT, 30, 120, u"25%"},
        {CTL_PROGRESS_STYLE_FRACTION, 30, 120, u"30 / 120"},
        {CTL_PROGRESS_STYLE_PERCENT, 7, 0, u"0%"},  // no maximum: 0 %, no division
        {CTL_PROGRESS_STYLE_PERCENT, 0xFFFFFFFF, 0xFFFFFFFF, u"100%"},  // current x 100 needs 64 bits
        {CTL_PROGRESS_STYLE_PERCENT, 50000000, 100000000, u"50%"},
        {0, 30, 120, u""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CtlProgressFormat(c.styles, c.current, c.max), c.text) << c.current << " / " << c.max;
    EXPECT_EQ(CtlProgressFraction(5, 0), 0.0f);
    EXPECT_EQ(CtlProgressFraction(0xFFFFFFFF, 100), 1.0f);
}

// Each tick of 0.1 s at rate 10 is one step, so 99 ticks must stop just short of the end without a
// notice. "7:0" is CTL_PROGRESS_NOTIFY_DONE with value 0.
TEST_F(CtlProgressTest, RateTenReachesOneHundredAfterTenSecondsWithOneNotice) {
    const FrameId bar = Bar(CTL_PROGRESS_STYLE_PERCENT);
    CtlProgressSetIncrementsPerSecond(bar, 10);
    for (int i = 0; i < 99; ++i)
        TickBy(0.1f);
    EXPECT_EQ(CtlProgressGetPos(bar), 99u);
    EXPECT_TRUE(m_notices.empty());
    TickBy(0.1f);
    EXPECT_EQ(CtlProgressGetPos(bar), 100u);
    // Ten ticks past the end must bring neither a second notice nor a change of value.
    for (int i = 0; i < 10; ++i)
        TickBy(0.1f);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    EXPECT_EQ(CtlProgressGetPos(bar), 100u);

    CtlProgressSetIncrementsPerSecond(bar, -10);
    // Ten ticks more than the hundred needed, to show that the value stays at 0.
    for (int i = 0; i < 110; ++i)
        TickBy(0.1f);
    EXPECT_EQ(CtlProgressGetPos(bar), 0u);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
}

TEST_F(CtlProgressTest, NoMaximumAndTheLargestValueNeitherTrapNorWrap) {
    const FrameId bar = Bar(CTL_PROGRESS_STYLE_PERCENT);
    CtlProgressSetMax(bar, 0);
    CtlProgressSetPos(bar, 5);
    Pass();
    CtlProgressSetMax(bar, 100);
    CtlProgressSetPos(bar, 0xFFFFFFFF);
    Pass();
    CtlProgressSetIncrementsPerSecond(bar, 10);
    TickBy(0.1f);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"})) << "above the maximum: counting stops";
    EXPECT_EQ(CtlProgressGetPos(bar), 0xFFFFFFFFu);
    // Half of 0xFFFFFFFF is 2147483647.5, rounded down to 0x7FFFFFFF.
    CtlProgressSetMax(bar, 0xFFFFFFFF);
    CtlProgressSetPercent(bar, 50);
    EXPECT_EQ(CtlProgressGetPos(bar), 0x7FFFFFFFu);
}

TEST_F(CtlProgressTest, TallBarFillsFromTheBottom) {
    // Taller than wide, so 25 of 100 fills y from 0 to 25 over the full width of 20.
    const FrameId bar = Bar(0, {20, 100});
    FrameSubclass(bar, FillSkinProc, 0);
    CtlProgressSetPos(bar, 25);
    Pass();
    EXPECT_FLOAT_EQ(s_filled.x0, 0);
    EXPECT_FLOAT_EQ(s_filled.x1, 20);
    EXPECT_FLOAT_EQ(s_filled.y0, 0);
    EXPECT_FLOAT_EQ(s_filled.y1, 25);
    const MathRect turned = CtlProgressRotateRect({0, 0, 20, 100});
    EXPECT_FLOAT_EQ(turned.x1, 100);
    EXPECT_FLOAT_EQ(turned.y0, -20);
}

}  // namespace
