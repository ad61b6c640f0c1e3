// Gamepad input for frames: button mappings to keys, tap-or-hold buttons,
// modifiers, actions for the focus, frames taking raw input, the gamepad
// focus and the gamepad pointer's gate against the real mouse.
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// This key links the two tables in SetUp: kButtonModifier presses it, and the modifier list names
// it as the key of modifier 1.
constexpr uint32_t kModifierKey = 112;
// kButtonConfirm is given no key in either mapping, so a test that presses it sees the action path
// by itself.
constexpr uint32_t kButtonQ = 3, kButtonTap = 5, kButtonModifier = 9, kButtonConfirm = 1;

// Gives pad 0 a plain mapping in slot 0 and a second one in slot 1 for modifier 1. Frame A holds
// the key focus, so mapped keys show up in the log as lines of A.
class FrGamepad : public FrameInputPairTest {
protected:
    void SetUp() override {
        FrameInputPairTest::SetUp();
        FrameEnableGamepad();
        // Entries left at zero press no key, which lets tests use button 7 as bare gamepad input.
        FrameGamepadKeyEntry slot0[GAMEPAD_BUTTON_COUNT] = {};
        slot0[kButtonQ] = {KEY_Q, 0, 0};
        // An entry holds the plain key, the tap key and the hold key. With KEY_A at 65, these two
        // are logged as 84 and 72.
        slot0[kButtonTap] = {0, KEY_A + 19, KEY_A + 7};  // tap T, hold H
        slot0[kButtonModifier] = {kModifierKey, 0, 0};
        // Slot 1 has no entry for kButtonModifier, yet letting that button go while slot 1 is in
        // use still has to end the modifier.
        FrameGamepadKeyEntry slot1[GAMEPAD_BUTTON_COUNT] = {};
        slot1[kButtonQ] = {KEY_Z, 0, 0};
        // Axis 2 is mapped to 9, the number that RawInputGoesToTheHighestLayerFirst expects in its
        // log.
        const uint32_t axes[GAMEPAD_AXIS_COUNT] = {0, 0, 9, 0, 0, 0};
        FrameSetGamepadMapping(0, GAMEPAD_BUTTON_COUNT, slot0, GAMEPAD_AXIS_COUNT, axes);
        FrameSetGamepadMapping(1, GAMEPAD_BUTTON_COUNT, slot1, GAMEPAD_AXIS_COUNT, axes);
        // The index is the modifier's number and also its mapping slot. Entry 0 stays empty
        // because slot 0 is the mapping without a modifier.
        const uint32_t modifiers[OS_GAMEPAD_MODIFIER_COUNT] = {0, kModifierKey, 113};
        FrameSetGamepadModifierKeys(OS_GAMEPAD_MODIFIER_COUNT, modifiers);
        FrameSetFocus(m_a);
        // Reading the log empties it, so tests don't see lines left over from the set-up.
        Log();
    }
    // The first word is the pad's index and the second the button; events come from pad 0
    // throughout.
    void Button(bool down, uint32_t button) {
        const uint32_t data[2] = {0, button};
        FrameInputOnGamepad(down ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP, data, sizeof(data));
    }
};

TEST_F(FrGamepad, ButtonsPressTheirKeys) {
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "A:KEY_UP 81"}));
    EXPECT_TRUE(FrameIsGamepadActive());
    EXPECT_EQ(FrameGetActiveGamepad(), 0);
}

// Nothing can be sent on the press, since tap and hold are not yet told apart. The release after
// 200 ms settles the first press as a tap.
TEST_F(FrGamepad, TapOrHold) {
    Button(true, kButtonTap);
    FrameInputPostTick(200);
    Button(false, kButtonTap);  // a tap: its tap key goes down and up
    EXPECT_EQ(Log(), (Lines{"A:CHAR 84", "A:KEY_UP 84"}));
    Button(true, kButtonTap);
    // The hold time has to start anew with each press: if the first 200 ms still counted, this
    // tick would make 400 and send the hold key too early.
    FrameInputPostTick(200);
    EXPECT_EQ(Log(), Lines{});
    FrameInputPostTick(100);  // held past 250 ms: the hold key goes down
    EXPECT_EQ(Log(), (Lines{"A:CHAR 72"}));
    // Once the hold key is down, the release just lifts it and no tap follows.
    Button(false, kButtonTap);
    EXPECT_EQ(Log(), (Lines{"A:KEY_UP 72"}));
}

// While modifier 1 is held, buttons are looked up in slot 1, so kButtonQ gives Z (90) instead of Q
// (81). B hears of the change because it registered for the message, without having the focus. The
// message data is the modifier's number followed by 1 for on or 0 for off.
TEST_F(FrGamepad, ModifierButtonSwitchesTheMapping) {
    FrameRegisterMsg(m_b, FRAME_MSG_GAMEPAD_MODIFIER);
    std::vector<std::pair<uint32_t, uint32_t>> announced;
    On(m_b, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_GAMEPAD_MODIFIER)
            announced.push_back({static_cast<uint32_t*>(data)[0], static_cast<uint32_t*>(data)[1]});
        return 0;
    });
    Button(true, kButtonModifier);
    EXPECT_TRUE(FrameIsGamepadModifierActive(1));
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    Button(false, kButtonModifier);
    EXPECT_FALSE(FrameIsGamepadModifierActive(1));
    EXPECT_EQ(Log(), (Lines{"A:CHAR 90", "A:KEY_UP 90"}));  // the modifier key reaches no frame
    EXPECT_EQ(announced, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 0}}));
}

// With the latch on, a press flips the modifier and the release leaves it alone, so it takes a
// second press to switch it off.
TEST_F(FrGamepad, LatchedModifierTogglesOnEachPress) {
    FrameSetGamepadModifierLatch(true);
    Button(true, kButtonModifier);
    Button(false, kButtonModifier);
    EXPECT_TRUE(FrameIsGamepadModifierActive(1));
    Button(true, kButtonModifier);
    Button(false, kButtonModifier);
    EXPECT_FALSE(FrameIsGamepadModifierActive(1));
}

TEST_F(FrGamepad, ConfirmIsAnActionForTheFocusFirst) {
    FrameSetGamepadFlags(m_a, FRAME_GAMEPAD_ACTIONS, 0);
    // Writing 1 to the answer takes the action. The button is then used up, which is why the log
    // holds a single line and no release.
    On(m_a, [](uint32_t msgId, void*, void* out) {
        if (msgId == FRAME_MSG_GAMEPAD_ACTION)
            *static_cast<uint32_t*>(out) = 1;
        return 0;
    });
    Button(true, kButtonConfirm);
    Button(false, kButtonConfirm);  // a consumed button's release reaches nobody
    EXPECT_EQ(Log(), (Lines{"A:GAMEPAD_ACTION b1 a1"}));
}

// The key focus stays on A while the gamepad focus is on B. The action goes to C, a child of B,
// because C asked for actions; B itself did not and logs nothing.
TEST_F(FrGamepad, ActionsReachTheGamepadFocusSubtree) {
    const FrameId child = Make("C", m_b, 10, 10, 10, 10);
    FrameSetGamepadFlags(child, FRAME_GAMEPAD_ACTIONS, 0);
    FrameSetGamepadFocus(m_b);
    On(child, [](uint32_t msgId, void*, void* out) {
        if (msgId == FRAME_MSG_GAMEPAD_ACTION)
            *static_cast<uint32_t*>(out) = 1;
        return 0;
    });
    Button(true, 14);  // the left direction
    Button(false, 14);
    EXPECT_EQ(Log(), (Lines{"C:GAMEPAD_ACTION b14 a3"}));
}

TEST_F(FrGamepad, RawInputGoesToTheHighestLayerFirst) {
    FrameSetGamepadFlags(m_a, FRAME_GAMEPAD_BUTTONS, 0);
    FrameSetGamepadFlags(m_b, FRAME_GAMEPAD_BUTTONS | FRAME_GAMEPAD_AXES, 0);
    FrameRegisterGamepadInput(m_a);
    FrameRegisterGamepadInput(m_b);
    // A registered first, so without the higher layer the log could not show that layers decide
    // the order.
    FrameSetLayer(m_b, 5);
    // B takes the release but not the press. The press therefore goes on to A as well, while the
    // release stops at B. The axis reaches B alone because A did not ask for axes.
    On(m_b, [](uint32_t msgId, void*, void* out) {
        if (msgId == FRAME_MSG_GAMEPAD_BUTTON_UP)
            *static_cast<uint32_t*>(out) = 1;
        return 0;
    });
    Button(true, 7);
    Button(false, 7);
    const EventPadAxisData axis = {0, 2, 0.5f, 0};
    FrameInputOnGamepad(EVENT_PAD_AXIS, &axis, sizeof(axis));
    EXPECT_EQ(Log(),
              (Lines{"B:GAMEPAD_DOWN b7", "A:GAMEPAD_DOWN b7", "B:GAMEPAD_UP b7", "B:GAMEPAD_AXIS a9"}));
}

// An override lasts as long as its frame has the gamepad focus and changes which key is pressed,
// not who receives it: A still gets the key, first 65 and then, with the focus cleared, 81 from
// the mapping.
TEST_F(FrGamepad, FocusOverridesReplaceTheMapping) {
    const FrameGamepadOverride pairs[] = {{kButtonQ, KEY_A}};
    FrameSetGamepadOverrides(m_b, 1, pairs);
    FrameSetGamepadFocus(m_b);
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    FrameSetGamepadFocus(0);
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 65", "A:KEY_UP 65", "A:CHAR 81", "A:KEY_UP 81"}));
}

// Making a modal frame clears the gamepad focus and remembers the old one. Destroying it brings A
// back, even though the focus had meanwhile moved to the modal frame itself.
TEST_F(FrGamepad, ModalFrameRestoresTheGamepadFocus) {
    FrameSetGamepadFocus(m_a);
    const FrameId modal = Make("M", 0, 500, 500, 100, 100, FRAME_STYLE_MODAL);
    EXPECT_EQ(FrameGetGamepadFocus(), 0u);
    FrameSetGamepadFocus(modal);
    FrameDestroy(modal);
    EXPECT_EQ(FrameGetGamepadFocus(), m_a);
}

TEST_F(FrGamepad, DisconnectingTheActivePadEndsTheMode) {
    // The press makes pad 0 the active one; without it the checks below would hold from the start.
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    const uint32_t pad = 0;
    FrameInputOnGamepad(EVENT_PAD_DISCONNECTED, &pad, sizeof(pad));
    EXPECT_FALSE(FrameIsGamepadActive());
    EXPECT_EQ(FrameGetActiveGamepad(), -1);
}

TEST_F(FrGamepad, EnumeratesTheBindingsOfAKey) {
    FrameGamepadKeyEnum binding = {};
    ASSERT_EQ(FrameEnumGamepadKey(KEY_Q, &binding), 1u);
    EXPECT_EQ(binding.button, kButtonQ);
    EXPECT_EQ(binding.slot, 0u);
    // The record doubles as the search position. Stepping past the found entry continues the
    // search, and as slot 1 maps kButtonQ to another key, nothing is left: the call returns 0 and
    // clears foundKey.
    binding.entry++;
    EXPECT_EQ(FrameEnumGamepadKey(KEY_Q, &binding), 0u);
    EXPECT_EQ(binding.foundKey, 0u);
}

TEST_F(FrGamepad, KeyboardSilenceEndsTheGamepadMode) {
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    // The mode must not end on a key that closely follows gamepad input, so time has to pass
    // before the keyboard can take over.
    Advance(2000);
    KeyDown(KEY_A);
    KeyUp(KEY_A);
    EXPECT_FALSE(FrameIsGamepadActive());
}

TEST_F(FrGamepad, PointerIgnoresTheRealMouseForASecond) {
    FrameMouseSetGamepadPointer(true);
    // Gamepad input starts the second during which the real mouse is shut out; both the press and
    // the release below are dropped.
    Button(true, 7);  // gamepad input
    Button(false, 7);
    Log();
    Down(BUTTON_LEFT, 50, 50, 1);
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_EQ(Log(), Lines{});
    Advance(1000);
    // After the wait this press ends the gamepad pointer and still counts as a click, so A gets
    // the hover, the press and the release.
    Down(BUTTON_LEFT, 50, 50, 1);
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_FALSE(FrameMouseIsGamepadPointer());
    EXPECT_EQ(Log(), (Lines{"A:MOUSE_OVER 1", "A:MOUSE_DOWN b0 over1 bs1", "A:MOUSE_UP b0 over1 bs0"}));
}

// A switch asked for while a mouse button is down is put off until its release, so the frame that
// got the press also gets the matching release from the same pointer.
TEST_F(FrGamepad, PointerSwitchWaitsForTheLastButton) {
    Down(BUTTON_LEFT, 50, 50, 1);
    FrameMouseSetGamepadPointer(true);
    EXPECT_FALSE(FrameMouseIsGamepadPointer());
    Up(BUTTON_LEFT, 50, 50, 0);
    EXPECT_TRUE(FrameMouseIsGamepadPointer());
    FrameMouseGamepadButton(true, 0, {0.05f, 0.05f}, 1);
    FrameMouseGamepadButton(false, 0, {0.05f, 0.05f}, 0);
    FrameMouseSetGamepadPointer(false);
    const Lines log = Log();
    ASSERT_FALSE(log.empty());
    // The last line alone is compared, which leaves open what the switches between pointers log
    // before it.
    EXPECT_EQ(log.back(), "A:MOUSE_UP b0 over1 bs0");
}

TEST_F(FrGamepad, NothingWhileSupportIsOff) {
    // The reset has to come before the press: it switches support off, and later events then
    // neither press keys nor make the pad active.
    FrameGamepadReset();
    Button(true, kButtonQ);
    Button(false, kButtonQ);
    EXPECT_EQ(Log(), Lines{});
    EXPECT_FALSE(FrameIsGamepadActive());
}

// Each call runs in a child process that is expected to die, so the fixture's own mapping is
// untouched. The text has to match the failure message. Modifier 0 is refused because it stands
// for no modifier and has no key.
TEST_F(FrGamepad, MisuseIsFatal) {
    FrameGamepadKeyEntry entries[GAMEPAD_BUTTON_COUNT] = {};
    const uint32_t axes[GAMEPAD_AXIS_COUNT] = {};
    EXPECT_DEATH(FrameSetGamepadMapping(3, GAMEPAD_BUTTON_COUNT, entries, GAMEPAD_AXIS_COUNT, axes),
                 "modifierIndex");
    EXPECT_DEATH(FrameSetGamepadMapping(0, 20, entries, GAMEPAD_AXIS_COUNT, axes), "buttonsCount");
    EXPECT_DEATH(FrameGetGamepadModifierKey(0), "modifierIndex > 0");
}

TEST_F(FrGamepad, CursorUsersAreCountedOnceUntilTheyLetGoOrGo) {
    // Each step: the call, then the users counted and the latest waiting
    // request to place the cursor.
    enum Call { FOCUS, RELEASE, DESTROY };
    // C is made here because the table destroys it; A and B are left for the fixture to clean up.
    const FrameId c = Make("C", 0, 400, 0, 50, 50);
    struct Step {
        Call call;
        FrameId frame;
        uint32_t users;
        FrameId pending;
    };
    // The steps build on each other. Focusing A twice counts it once, and releasing B twice takes
    // it off once. With A and C left, destroying C drops its use and its request, so the pending
    // one falls back to A.
    const Step kSteps[] = {
        {FOCUS, m_a, 1, m_a}, {FOCUS, m_a, 1, m_a}, {FOCUS, m_b, 2, m_b}, {FOCUS, c, 3, c},
        {RELEASE, m_b, 2, c}, {RELEASE, m_b, 2, c}, {DESTROY, c, 1, m_a}, {RELEASE, m_a, 0, 0},
    };
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        if (step.call == FOCUS)
            FrameGamepadFocus(step.frame);
        else if (step.call == RELEASE)
            FrameReleaseGamepadFocus(step.frame);
        else
            FrameDestroy(step.frame);
        EXPECT_EQ(FrameGamepadCursorUserCount(), step.users) << "step " << i;
        EXPECT_EQ(FrameGamepadPendingFocusRequest(), step.pending) << "step " << i;
    }
    FrameGamepadFocus(m_b);  // destroyed by the fixture: its use goes with it
}

}  // namespace
