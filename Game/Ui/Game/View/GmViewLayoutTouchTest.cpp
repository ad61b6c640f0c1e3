// The touch layout at 1280 x 720: the joystick region, the swipe zone, the
// centre column from t = 480 upwards, the action cluster in the lower right,
// the left column's stack and the corner buttons; a narrow screen leaves the
// columns empty instead of stopping the program.
#include "Game/Ui/Game/View/GmViewLayoutTouch.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

class GmViewLayoutTouchTest : public GmViewTest {
protected:
    // A child's rectangle in the view as {x, y, width, height}, y upwards
    // from the view's lower edge.
    MathRect Rect(uint32_t code) {
        const FrameId child = FrameGetChild(m_view, code);
        EXPECT_TRUE(child) << code;
        if (!child)
            return {};
        const MathRect view = FrameGetOuterRect(m_view), r = FrameGetOuterRect(child);
        return {r.x0 - view.x0, r.y0 - view.y0, r.x1 - r.x0, r.y1 - r.y0};
    }
};

void ExpectRect(const MathRect& r, float x, float y, float w, float h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(r.x0, x);
    EXPECT_FLOAT_EQ(r.y0, y);
    EXPECT_FLOAT_EQ(r.x1, w);
    EXPECT_FLOAT_EQ(r.y1, h);
}

TEST_F(GmViewLayoutTouchTest, At1280By720TheColumnsStandWhereTheyShould) {
    s_world.mobileHud = true;
    MakeView();
    Pass();
    ExpectRect(Rect(84), 0, 0, 384, 720, "joystick");
    ExpectRect(Rect(12), 384, 144, 896, 576, "swipe zone");
    ExpectRect(Rect(85), 485, 4, 310, 20, "level progress");
    ExpectRect(Rect(120), 485, 29, 155, 20, "health");
    ExpectRect(Rect(119), 640, 29, 155, 20, "energy");
    ExpectRect(Rect(122), 480, 54, 320, 32, "target");
    ExpectRect(Rect(113), 480, 91, 320, 40, "skill monitor");
    ExpectRect(Rect(93), 892, 4, 384, 320, "action cluster");
    ExpectRect(Rect(13), 4, 4, 472, 256, "chat");
    ExpectRect(Rect(90), 24, 452, 452, 48, "mission progress");
    ExpectRect(Rect(123), 24, 183, 452, 265, "task tracker");
    ExpectRect(Rect(94), 0, 648, 72, 72, "left button");
    ExpectRect(Rect(95), 1208, 648, 72, 72, "right button");
}

TEST_F(GmViewLayoutTouchTest, ANarrowScreenLeavesTheColumnsEmpty) {
    s_world.mobileHud = true;
    MakeView();
    const FrameLayoutRec narrow = {200, 100, 0, 0, 200, 100};
    GmViewLayoutTouch(m_view, narrow.clientWidth, narrow.clientHeight, 52);
    Pass();
    EXPECT_FLOAT_EQ(Rect(13).x1, 0.0f);
}

}  // namespace
