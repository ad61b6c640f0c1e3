// Mouse routing: scripted pointer streams over small frame trees and the
// exact messages each frame receives (hover, capture, drag and drop,
// ephemeral frames, modal frames, side buttons).
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"

#include <limits>

namespace {

using Lines = std::vector<std::string>;

// Sends scripted pointer, wheel, drag and key input to two frames, A and B, and compares the
// logged messages with exact ordered lists. A covers (50, 50), B covers (250, 50), and (500, 500)
// lies over neither. Log() returns the lines gathered since its last call, so a bare Log() drops
// the set-up messages before the step under test. The last argument of Down and Up is the mask of
// buttons held after the event (1 left, 4 right, 8 X1), logged as bs. Tests that hit-test a frame
// they just made call Pass() first.
class FrMouse : public FrameInputPairTest {};

TEST_F(FrMouse, HoverEntersAndLeaves) {
    Move(50, 50);
    Move(60, 50);
    Move(250, 50);
    Move(500, 500);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_MOVE over1", "A:MOUSE_MOVE over1", "A:MOUSE_OVER 0",
                            "B:MOUSE_OVER 1", "B:MOUSE_MOVE over1", "B:MOUSE_OVER 0"}));
    EXPECT_EQ(FrameGetHoverFrame(), 0u);
    Move(50, 50);
    EXPECT_TRUE(FrameIsMouseOver(m_a));
    // The leave event has no record, hence null and size 0; the hover must end without a new
    // position.
    FrameInputOnMouse(EVENT_MOUSE_LEAVE, nullptr, 0);
    EXPECT_EQ(FrameGetHoverFrame(), 0u);
}

// A frame takes left clicks and the pointer's moves from its creation, so a
// control that never asks (a button, a dialog) is clicked; the root under
// everything takes nothing, and a frame that clears its flags lets the
// pointer through to the one beneath.
TEST_F(FrMouse, NewFramesTakeLeftClicksAndHoverTheRootNothing) {
    const FrameId plain = FrameCreate(0, 0, 90, nullptr, 0, nullptr);
    FrameSetRect(plain, {600, 600}, {100, 100});
    const FrameId through = FrameCreate(plain, 0, 91, nullptr, 0, nullptr);
    FrameSetRect(through, {0, 0}, {50, 50});
    Pass();
    EXPECT_EQ(FrameGetMouseFlags(plain), uint32_t(FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER));
    // (680, 680) is inside the parent's 600 to 700 square but outside the child's 600 to 650 one;
    // the child's rectangle is relative to its parent.
    EXPECT_EQ(FrameHitTestMouse({680, 680}, FRAME_MOUSE_LEFT, nullptr), plain);
    EXPECT_EQ(FrameHitTestMouse({680, 680}, FRAME_MOUSE_HOVER, nullptr), plain);
    EXPECT_EQ(FrameHitTestMouse({680, 680}, FRAME_MOUSE_RIGHT, nullptr), 0u);
    EXPECT_EQ(FrameHitTestMouse({610, 610}, FRAME_MOUSE_LEFT, nullptr), through);
    // The second argument holds the bits to set and the third the bits to clear, so this strips
    // every flag.
    FrameSetMouseFlags(through, 0, ~0u);
    EXPECT_EQ(FrameHitTestMouse({610, 610}, FRAME_MOUSE_LEFT, nullptr), plain);
    EXPECT_EQ(FrameHitTestMouse({900, 900}, FRAME_MOUSE_LEFT, nullptr), 0u);  // only the root lies there
    FrameDestroy(plain);
}

TEST_F(FrMouse, HoverChangeIsBroadcast) {
    // B takes no part in the hover here; it hears of the change because it registered for the
    // message.
    FrameRegisterMsg(m_b, FRAME_MSG_HOVER_CHANGED);
    FrameId seen[2] = {};
    On(m_b, [&](uint32_t msgId, void* data, void*) {
        // The data is a pair of frame ids, the new hover frame first and the previous one second,
        // with 0 for none.
        if (msgId == FRAME_MSG_HOVER_CHANGED)
            memcpy(seen, data, sizeof(seen));
        return 0;
    });
    Move(50, 50);
    EXPECT_EQ(seen[0], m_a);
    EXPECT_EQ(seen[1], 0u);
}

// B logs nothing although the pointer ends over it. The release alone does not move the hover
// either, so A has no MOUSE_OVER 0 yet.
TEST_F(FrMouse, ReleaseOutsideGoesToThePressedFrameOnly) {
    Move(50, 50);
    Down(BUTTON_LEFT, 50, 50, 1);
    Move(250, 50, 1);  // dragged off: moves go to the holder with over = 0
    Up(BUTTON_LEFT, 250, 50, 0);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_MOVE over1", "A:MOUSE_DOWN b0 over1 bs1",
                            "A:MOUSE_MOVE over0", "A:MOUSE_UP b0 over0 bs0"}));
}

TEST_F(FrMouse, SecondButtonWhileHeldKeepsTheHover) {
    Down(BUTTON_LEFT, 50, 50, 1);
    Down(BUTTON_RIGHT, 250, 50, 5);  // over B, but A keeps the hover
    // The mask goes from 5 (left 1 + right 4) back to 1, so A still holds the left button and gets
    // the last release too.
    Up(BUTTON_RIGHT, 250, 50, 1);
    Up(BUTTON_LEFT, 250, 50, 0);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_DOWN b0 over1 bs1", "A:MOUSE_DOWN b2 over1 bs5",
                            "A:MOUSE_UP b2 over0 bs1", "A:MOUSE_UP b0 over0 bs0"}));
}

TEST_F(FrMouse, DownNotifiesTheParent) {
    const FrameId child = Make("C", m_a, 10, 10, 20, 20);
    Pass();
    uint32_t notified = 0;
    On(m_a, [&](uint32_t msgId, void* data, void*) {
        // The record may be cast only once msgId is known to be a notify, so the order of the two
        // tests matters.
        if (msgId == FRAME_MSG_NOTIFY && static_cast<FrameNotifyRec*>(data)->notifyId == FRAME_NOTIFY_MOUSE_DOWN)
            notified = static_cast<FrameNotifyRec*>(data)->childFrameId;
        return 0;
    });
    Down(BUTTON_LEFT, 15, 15, 1);
    EXPECT_EQ(notified, child);
    Up(BUTTON_LEFT, 15, 15, 0);
}

// With the right flag cleared, A gets neither press nor release, and not even a MOUSE_OVER; the
// wheel still reaches it.
TEST_F(FrMouse, FramesTakeOnlyTheButtonsOfTheirFlags) {
    FrameSetMouseFlags(m_a, 0, FRAME_MOUSE_RIGHT);
    Down(BUTTON_RIGHT, 50, 50, 4);
    Up(BUTTON_RIGHT, 50, 50, 0);
    Wheel(50, 50, 120);
    EXPECT_EQ(Log(), (Lines{"A:WHEEL"}));
}

TEST_F(FrMouse, ModalFrameStopsTheHitTestBelowIt) {
    const FrameId modal = Make("M", 0, 500, 500, 100, 100, FRAME_STYLE_MODAL);
    Pass();
    // The point is outside M's 500 to 600 square, yet A gets nothing: the search ends at a modal
    // frame whether or not it is hit.
    Down(BUTTON_LEFT, 50, 50, 1);  // A lies below the modal frame
    Up(BUTTON_LEFT, 50, 50, 0);
    Down(BUTTON_LEFT, 550, 550, 1);
    Up(BUTTON_LEFT, 550, 550, 0);
    EXPECT_EQ(Log(), (Lines{"M:MOUSE_OVER 1", "M:MOUSE_DOWN b0 over1 bs1", "M:MOUSE_UP b0 over1 bs0"}));
    FrameDestroy(modal);
}

TEST_F(FrMouse, LaterDrawnFramesAreHitFirst) {
    const FrameId top = Make("T", 0, 50, 50, 100, 100);
    const FrameId child = Make("C", m_a, 0, 0, 10, 10);
    Pass();
    EXPECT_EQ(FrameHitTestMouse({60, 60}, FRAME_MOUSE_LEFT, nullptr), top);
    EXPECT_EQ(FrameHitTestMouse({5, 5}, FRAME_MOUSE_LEFT, nullptr), child);
    EXPECT_EQ(FrameHitTestMouse({5, 50}, FRAME_MOUSE_LEFT, nullptr), m_a);
    EXPECT_GT(FrameGetDrawOrder(top), FrameGetDrawOrder(m_a));
    // Children of one depth are drawn after every frame of their parents'
    // depth, whatever tree they are in.
    EXPECT_GT(FrameGetDrawOrder(child), FrameGetDrawOrder(top));
    // Hiding acts on the hit test at once, with no Pass() in between.
    FrameShow(top, false);
    EXPECT_EQ(FrameHitTestMouse({60, 60}, FRAME_MOUSE_LEFT, nullptr), m_a);
}

TEST_F(FrMouse, DisabledFrameGetsNoPress) {
    FrameEnable(m_a, false);
    Down(BUTTON_LEFT, 50, 50, 1);
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_EQ(Log(), Lines{});
}

TEST_F(FrMouse, DisablingAHolderReleasesItsButtons) {
    Down(BUTTON_LEFT, 50, 50, 1);
    Log();
    // Disabling A sends it the release itself, with bs0 while the script still holds the button,
    // so its press is paired. The real release afterwards adds no line.
    FrameEnable(m_a, false);
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_UP b0 over0 bs0", "A:MOUSE_OVER 0"}));
}

TEST_F(FrMouse, DragAndDropWithAcceptedResult) {
    // Without the drop flag A is no target of its own drag, so no DRAG_TARGET names it while the
    // pointer is still over it.
    FrameSetMouseFlags(m_a, 0, FRAME_MOUSE_DROP);
    On(m_b, [](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_DRAG_OVER)
            *static_cast<FrameDragRec*>(data)->resultOut = 7;
        return 0;
    });
    int32_t endResult = -5;
    On(m_a, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_DRAG_END)
            endResult = static_cast<FrameDragRec*>(data)->result;
        return 0;
    });
    Move(50, 50);
    Down(BUTTON_LEFT, 50, 50, 1);
    const char payload[] = "item";
    FrameDragBegin(m_a, BUTTON_LEFT, 0, 3, payload, sizeof(payload));
    Move(250, 50, 1);
    Up(BUTTON_LEFT, 250, 50, 0);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_MOVE over1", "A:MOUSE_DOWN b0 over1 bs1", "A:DRAG_MOVE",
                            "B:DRAG_TARGET 1", "B:DRAG_OVER", "A:DRAG_MOVE", "B:DRAG_OVER", "B:DROP",
                            "A:DRAG_END r7", "B:DRAG_TARGET 0"}));
    EXPECT_EQ(endResult, 7);
    EXPECT_FALSE(FrameIsDragActive());
    // The release that ended the drag reached no frame, and a new click
    // works as usual.
    Down(BUTTON_LEFT, 50, 50, 1);
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_DOWN b0 over1 bs1", "A:MOUSE_UP b0 over1 bs0"}));
}

TEST_F(FrMouse, DragWithoutResultEndsWithoutDrop) {
    Down(BUTTON_LEFT, 50, 50, 1);
    FrameDragBegin(m_a, BUTTON_LEFT, 0, 3, nullptr, 0);
    Move(250, 50, 1);
    Log();
    // The release asks the target once more before it ends the drag; with the result still 0, DROP
    // is left out.
    Up(BUTTON_LEFT, 250, 50, 0);
    EXPECT_EQ(Log(), (Lines{"B:DRAG_OVER", "A:DRAG_END r0", "B:DRAG_TARGET 0"}));
}

TEST_F(FrMouse, EscapeCancelsADragAndReachesNoFrame) {
    // B has the focus so that an Escape let through would show up in its log.
    FrameSetFocus(m_b);
    Down(BUTTON_LEFT, 50, 50, 1);
    FrameDragBegin(m_a, BUTTON_LEFT, 0, 3, nullptr, 0);
    Move(250, 50, 1);
    Log();
    KeyDown(KEY_ESCAPE);
    KeyUp(KEY_ESCAPE);
    EXPECT_EQ(Log(), (Lines{"A:DRAG_END r0", "B:DRAG_TARGET 0"}));
    EXPECT_FALSE(FrameIsDragActive());
    Up(BUTTON_LEFT, 250, 50, 0);
}

TEST_F(FrMouse, SecondDragEndsTheFirstWithResultZero) {
    Down(BUTTON_LEFT, 50, 50, 1);
    FrameDragBegin(m_a, BUTTON_LEFT, 0, 1, nullptr, 0);
    Log();
    FrameDragBegin(m_b, BUTTON_LEFT, 0, 2, nullptr, 0);
    const Lines log = Log();
    // Guards the index below. Only the first line is compared, since the second drag may log lines
    // of its own.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "A:DRAG_END r0");
    EXPECT_EQ(FrameGetDragSource(), m_b);
    FrameDragCancel();
    Up(BUTTON_LEFT, 50, 50, 0);
}

TEST_F(FrMouse, EphemeralFrameGoesOnAClickElsewhere) {
    const FrameId menu = Make("E", m_a, 10, 10, 50, 50, FRAME_STYLE_EPHEMERAL);
    Pass();
    EXPECT_EQ(FrameGetEphemeral(), menu);
    Down(BUTTON_LEFT, 80, 80, 1);  // the ephemeral frame's parent: kept
    Up(BUTTON_LEFT, 80, 80, 0);
    EXPECT_TRUE(FrameIsValid(menu));
    Down(BUTTON_LEFT, 500, 500, 1);  // empty space: destroyed
    Up(BUTTON_LEFT, 500, 500, 0);
    EXPECT_FALSE(FrameIsValid(menu));
    EXPECT_EQ(FrameGetEphemeral(), 0u);
    const FrameId other = Make("E2", 0, 600, 600, 50, 50, FRAME_STYLE_EPHEMERAL);
    KeyDown(KEY_ESCAPE);  // Escape destroys the ephemeral frame
    KeyUp(KEY_ESCAPE);
    EXPECT_FALSE(FrameIsValid(other));
}

TEST_F(FrMouse, SideButtonsActAsKeys) {
    // The side button arrives as key 110 at the frame with the hotkey, while A, under the pointer,
    // gets no mouse message.
    FrameRegisterHotkey(m_b, 110, 0);
    Log();
    Down(BUTTON_X1, 50, 50, 8);
    Up(BUTTON_X1, 50, 50, 0);
    EXPECT_EQ(Log(), (Lines{"B:CHAR 110", "B:KEY_UP 110"}));
}

TEST_F(FrMouse, DestroyingTheHolderEndsItsRoles) {
    Down(BUTTON_LEFT, 50, 50, 1);
    FrameDragBegin(m_a, BUTTON_LEFT, 0, 3, nullptr, 0);
    // A is hover frame, button holder and drag source at once; all three roles must end here, and
    // the later release must cope with no holder.
    FrameDestroy(m_a);
    EXPECT_FALSE(FrameIsDragActive());
    EXPECT_EQ(FrameGetHoverFrame(), 0u);
    Up(BUTTON_LEFT, 50, 50, 0);
}

TEST_F(FrMouse, ReplayedStreamsCannotBreakTheCapture) {
    Down(BUTTON_LEFT, 50, 50, 1);
    Down(BUTTON_LEFT, 50, 50, 1);  // a second press without its release
    // Presses are not counted: one release ends the capture after two presses, and the second
    // release logs nothing.
    Up(BUTTON_LEFT, 50, 50, 0);
    Up(BUTTON_LEFT, 50, 50, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Move(nan, 50);  // no position: the hover goes
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_DOWN b0 over1 bs1", "A:MOUSE_DOWN b0 over1 bs1",
                            "A:MOUSE_UP b0 over1 bs0", "A:MOUSE_OVER 0"}));
}

TEST_F(FrMouse, RelativeMotionGoesToTheHolders) {
    Down(BUTTON_RIGHT, 50, 50, 4);
    Log();
    const EventMouseData delta = {BUTTON_NONE, 0, 0.01f, 0.0f, 4, 0};
    // A gets the motion because it holds the right button.
    FrameInputOnMouse(EVENT_MOUSE_DELTA, &delta, sizeof(delta));
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_DELTA"}));
    Up(BUTTON_RIGHT, 50, 50, 0);
}

TEST_F(FrMouse, HoverIsReevaluatedAfterTheTreeChanges) {
    Move(50, 50);
    const FrameId cover = Make("T", 0, 0, 0, 100, 100);
    Pass();
    Log();
    // The pointer has not moved since T covered A; this call finds the new frame at the old
    // position and sends T a MOUSE_MOVE as well.
    FrameInputPostTick(16);
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 0", "T:MOUSE_OVER 1", "T:MOUSE_MOVE over1"}));
    EXPECT_EQ(FrameGetHoverFrame(), cover);
}

}  // namespace

namespace {

// Ignores every message; the test below looks only at the frame's place, flags and lifetime.
int32_t DragFrameProc(const FrameMsgHdr&, void*, void*) {
    return 0;
}

TEST_F(FrMouse, OneDragFrameAtATime) {
    Move(50, 50);
    const FrameId drag = FrameDragFrameBegin(0, DragFrameProc, 0, {40, 20}, {10, 5});
    Pass();
    EXPECT_EQ(FrameGetChild(m_root, FRAME_CODE_DRAG), drag);
    // The drag frame lies right under the pointer; with no flags, the hit test passes through it
    // to the frames beneath.
    EXPECT_EQ(FrameGetMouseFlags(drag), 0u);
    const MathRect r = FrameGetOuterRect(drag);
    // The offset runs from x0 in x and back from y1 in y: 50 - 10 = 40 and 50 + 5 = 55.
    EXPECT_FLOAT_EQ(r.x0, 40);  // the grab offset lies under the pointer
    EXPECT_FLOAT_EQ(r.y1, 55);
    // The death test runs the call in a child process, so the first drag frame lives on here and
    // can be ended normally.
    EXPECT_DEATH(FrameDragFrameBegin(0, DragFrameProc, 0, {40, 20}, {0, 0}), "s_dragFrame");
    FrameDragFrameEnd();
    EXPECT_FALSE(FrameIsValid(drag));
    // Starting again works only because the first drag frame was ended; otherwise this would die
    // like the call above.
    FrameDestroy(FrameDragFrameBegin(0, DragFrameProc, 0, {40, 20}, {0, 0}));
}

}  // namespace
