// Touch routing: points captured to the frame they went down on, single and
// multi-touch frames, cancels.
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Engine/Event/Event.h"

#include <limits>

namespace {

using Lines = std::vector<std::string>;
// Points ended with this event id are logged as TOUCH_UP below, those ended with EVENT_TOUCH_UP as
// TOUCH_CANCEL.
constexpr uint32_t kLifted = 42;

// Both frames start out single-touch; tests that need several points on A add FRAME_TOUCH_MULTI
// themselves.
class FrTouch : public FrameInputPairTest {
protected:
    void SetUp() override {
        FrameInputPairTest::SetUp();
        FrameSetTouchFlags(m_a, FRAME_TOUCH_ENABLED, 0);
        FrameSetTouchFlags(m_b, FRAME_TOUCH_ENABLED, 0);
        Pass();
    }
};

TEST_F(FrTouch, PointStaysWithItsFrame) {
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    Touch(EVENT_TOUCH_MOVE, 0, 250, 50);  // over B: still A's, value 0
    Touch(EVENT_TOUCH_MOVE, 0, 60, 50);
    Touch(kLifted, 0, 60, 50);
    Touch(EVENT_TOUCH_DOWN, 1, 250, 50);
    Touch(EVENT_TOUCH_UP, 1, 250, 50);  // the input layer's end of a point: a cancel
    // In the log, i is the touch index, v the value and s the frame's state mask after the event.
    // Index 1 on B therefore shows s2, which is 1 << 1.
    EXPECT_EQ(Log(), (Lines{"A:TOUCH_DOWN i0 v1 s1", "A:TOUCH_MOVE i0 v0 s1", "A:TOUCH_MOVE i0 v1 s1",
                            "A:TOUCH_UP i0 v0 s0", "B:TOUCH_DOWN i1 v1 s2", "B:TOUCH_CANCEL i1 v0 s0"}));
}

TEST_F(FrTouch, SecondTouchNeedsMultiTouch) {
    const FrameId below = Make("U", 0, 0, 0, 100, 100);
    FrameSetTouchFlags(below, FRAME_TOUCH_ENABLED, 0);
    FrameSetSibling(below, FRAME_SIBLING_AFTER, 0);
    // U takes touches and covers the touched point too, but lies behind A. It would log the second
    // touch if a refusal by A let the search go on.
    FrameSetLayer(below, -1);
    Pass();
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    Touch(EVENT_TOUCH_DOWN, 1, 50, 50);  // neither A nor the frame below it
    // Adds to the enabled flag, as nothing is cleared.
    FrameSetTouchFlags(m_a, FRAME_TOUCH_MULTI, 0);
    Touch(EVENT_TOUCH_DOWN, 2, 50, 50);
    // s5 is bit 0 plus bit 2 (1 + 4); the refused index 1 left no bit.
    EXPECT_EQ(Log(), (Lines{"A:TOUCH_DOWN i0 v1 s1", "A:TOUCH_DOWN i2 v1 s5"}));
    // Ends both points, because the global node list outlives the test. The position does not
    // matter for finding the node.
    Touch(EVENT_TOUCH_UP, 0, 0, 0);
    Touch(EVENT_TOUCH_UP, 2, 0, 0);
}

TEST_F(FrTouch, PointWithoutPositionIsIgnoredToTheEnd) {
    const float inf = std::numeric_limits<float>::infinity();
    Touch(EVENT_TOUCH_DOWN, 0, inf, 50);
    // The position is finite now, but the down made no node, so neither the move nor the lift has
    // a frame to go to.
    Touch(EVENT_TOUCH_MOVE, 0, 50, 50);
    Touch(kLifted, 0, 50, 50);
    EXPECT_EQ(Log(), Lines{});
}

TEST_F(FrTouch, DestroyingAFrameCancelsItsPoints) {
    FrameSetTouchFlags(m_a, FRAME_TOUCH_MULTI, 0);
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    Touch(EVENT_TOUCH_DOWN, 1, 60, 50);
    EXPECT_EQ(FrameGetTouchState(m_a), 3u);
    // Empties the log, so that the comparison below sees only what follows the destruction.
    Log();
    FrameDestroy(m_a);  // the cancels find no class any more; nothing is left behind
    // Index 0 has no node any more, so this lift is dropped and the index is free to go down on B.
    Touch(kLifted, 0, 50, 50);
    Touch(EVENT_TOUCH_DOWN, 0, 250, 50);
    EXPECT_EQ(Log(), (Lines{"B:TOUCH_DOWN i0 v1 s1"}));
    Touch(kLifted, 0, 250, 50);
}

TEST_F(FrTouch, ModalFrameHidesTheFramesBelow) {
    // The modal frame lies well away from the touched point: it blocks A by being modal, not by
    // covering it.
    const FrameId modal = Make("M", 0, 500, 500, 100, 100, FRAME_STYLE_MODAL);
    Pass();
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    EXPECT_EQ(Log(), Lines{});
    FrameDestroy(modal);
}

TEST_F(FrTouch, DownTwiceEndsTheOlderFirst) {
    FrameSetTouchFlags(m_a, FRAME_TOUCH_MULTI, 0);
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    Touch(EVENT_TOUCH_DOWN, 0, 250, 50);  // A second node for the index, on B
    // Both lifts are at the same position, so only the age of the nodes decides which frame gets
    // each one.
    Touch(kLifted, 0, 0, 0);
    Touch(kLifted, 0, 0, 0);
    EXPECT_EQ(Log(), (Lines{"A:TOUCH_DOWN i0 v1 s1", "B:TOUCH_DOWN i0 v1 s1", "A:TOUCH_UP i0 v0 s0",
                            "B:TOUCH_UP i0 v0 s0"}));
}

TEST_F(FrTouch, IndexDownTwiceOnOneFrameStaysDownUntilItsLastEnd) {
    FrameSetTouchFlags(m_a, FRAME_TOUCH_MULTI, 0);
    Touch(EVENT_TOUCH_DOWN, 0, 50, 50);
    Touch(EVENT_TOUCH_DOWN, 0, 60, 50);
    Touch(kLifted, 0, 0, 0);
    Touch(kLifted, 0, 0, 0);
    // The first lift still shows s1, since the second node holds index 0 down; the bit goes with
    // the last node.
    EXPECT_EQ(Log(), (Lines{"A:TOUCH_DOWN i0 v1 s1", "A:TOUCH_DOWN i0 v1 s1", "A:TOUCH_UP i0 v0 s1",
                            "A:TOUCH_UP i0 v0 s0"}));
}

TEST_F(FrTouch, DownNotifiesTheParent) {
    const FrameId child = Make("C", m_b, 10, 10, 20, 20);
    FrameSetTouchFlags(child, FRAME_TOUCH_ENABLED, 0);
    Pass();
    FrameId notified = 0;
    // B is touch-enabled as well, but the touch lands on its child; B learns of it through the
    // notification, which names the child.
    On(m_b, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_NOTIFY && static_cast<FrameNotifyRec*>(data)->notifyId == FRAME_NOTIFY_TOUCH_DOWN)
            notified = static_cast<FrameNotifyRec*>(data)->childFrameId;
        return 0;
    });
    Touch(EVENT_TOUCH_DOWN, 0, 215, 15);
    EXPECT_EQ(notified, child);
    // Lifts the point so that no node stays behind in the global list.
    Touch(kLifted, 0, 215, 15);
}

}  // namespace
