// Keyboard routing: scripted key streams over small frame trees and the
// exact messages each frame receives.
#include "Engine/Frame/FrameInputTestUtil.h"
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// The base fixture supplies m_a, m_b, the key helpers and the message log. This class only gives
// the keyboard cases their own suite name.
class FrKeyboard : public FrameInputPairTest {};

TEST_F(FrKeyboard, FocusMovesWithMessagesAndStateBit) {
    // The result is 1 when the focus moves and 0 when it stays or is refused, so setting m_a twice
    // logs a single A:FOCUS 1. On a move the old holder is told before the new one.
    EXPECT_EQ(FrameSetFocus(m_a), 1u);
    EXPECT_EQ(FrameSetFocus(m_a), 0u);
    EXPECT_EQ(FrameSetFocus(m_b), 1u);
    EXPECT_EQ(Log(), (Lines{"A:FOCUS 1", "A:FOCUS 0", "B:FOCUS 1"}));
    EXPECT_TRUE(FrameIsFocused(m_b));
    EXPECT_FALSE(FrameIsFocused(m_a));
    FrameShow(m_a, false);
    EXPECT_EQ(FrameSetFocus(m_a), 0u);  // not shown: refused
    FrameShow(m_b, false);              // hiding the focus takes it away
    EXPECT_EQ(FrameGetFocus(), 0u);
    EXPECT_EQ(Log(), (Lines{"B:FOCUS 0"}));
}

TEST_F(FrKeyboard, KeyPressGoesToTheFocusWithItsCharacters) {
    FrameSetFocus(m_a);
    // Reading the log also empties it. This call drops the focus message, so the comparison below
    // sees only what the keys cause.
    Log();
    KeyDown(KEY_A);
    Char(u'a');
    KeyDown(KEY_A, 0, 1);  // auto-repeat reaches the focus
    KeyUp(KEY_A);
    // In the log, CHAR n is the line for a key-down and KEY n the line for a typed character:
    // KEY_A shows as 65 and u'a' as 97. The second CHAR 65 is the auto-repeat.
    EXPECT_EQ(Log(), (Lines{"A:CHAR 65", "A:KEY 97", "A:CHAR 65", "A:KEY_UP 65"}));
}

// A key-up follows its key-down, not the current focus. KEY_Q goes down in A, the focus moves to
// B, and KEY_UP 81 still reaches A. The character in between goes to neither frame.
TEST_F(FrKeyboard, KeyUpGoesWhereTheKeyDownWentAndStrayCharactersAreDropped) {
    KeyDown(KEY_A);  // no focus: nobody gets it
    FrameSetFocus(m_a);
    Log();
    Char(u'a');
    KeyUp(KEY_A);
    EXPECT_EQ(Log(), Lines{});
    KeyDown(KEY_Q);
    FrameSetFocus(m_b);
    Char(u'q');  // the focus did not receive the key-down
    KeyUp(KEY_Q);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "A:FOCUS 0", "B:FOCUS 1", "A:KEY_UP 81"}));
}

TEST_F(FrKeyboard, HotkeyRulesAgainstTheFocus) {
    FrameSetFocus(m_a);
    FrameRegisterHotkey(m_b, KEY_F1, 0);
    FrameRegisterHotkey(m_b, KEY_Q, 0);
    Log();
    KeyDown(KEY_F1);  // function keys go to a registered hotkey
    KeyUp(KEY_F1);
    KeyDown(KEY_Q);  // other keys stay with the focus
    KeyUp(KEY_Q);
    FrameRegisterHotkey(m_b, KEY_Q, FRAME_HOTKEY_OVERRIDE);
    KeyDown(KEY_Q);
    KeyUp(KEY_Q);
    EXPECT_EQ(Log(), (Lines{"B:CHAR 32", "B:KEY_UP 32", "A:CHAR 81", "A:KEY_UP 81", "B:CHAR 81", "B:KEY_UP 81"}));
}

TEST_F(FrKeyboard, HotkeyModifiersMustMatchUnlessAnyModifiers) {
    FrameRegisterHotkey(m_a, KEY_Z, FRAME_HOTKEY_CTRL);
    FrameRegisterHotkey(m_b, KEY_Q, FRAME_HOTKEY_CTRL | FRAME_HOTKEY_ANY_MODIFIERS);
    FrameRegisterHotkey(m_b, KEY_ALT, 0);
    Log();
    struct Case {
        uint32_t key, mods;
        Lines expected;
    };
    // No frame has the focus here, so a logged line can only come from a hotkey. One extra
    // modifier is enough to miss Z, while ANY_MODIFIERS lets Q match even with no modifier held.
    const Case kCases[] = {
        {KEY_Z, FRAME_MOD_CTRL, {"A:CHAR 90", "A:KEY_UP 90"}},
        {KEY_Z, FRAME_MOD_CTRL | FRAME_MOD_SHIFT, {}},
        {KEY_Z, 0, {}},
        {KEY_Q, FRAME_MOD_CTRL | FRAME_MOD_SHIFT, {"B:CHAR 81", "B:KEY_UP 81"}},
        {KEY_Q, 0, {"B:CHAR 81", "B:KEY_UP 81"}},
        {KEY_ALT, FRAME_MOD_ALT, {"B:CHAR 0", "B:KEY_UP 0"}},  // Alt alone matches key 0
    };
    for (const Case& c : kCases) {
        // Each case releases its key and empties the log, so no held key or old line carries over
        // into the next one.
        KeyDown(c.key, c.mods);
        KeyUp(c.key, c.mods);
        EXPECT_EQ(Log(), c.expected) << c.key << " mods " << c.mods;
    }
}

TEST_F(FrKeyboard, TheLaterDrawnHotkeyWinsATie) {
    FrameRegisterHotkey(m_b, KEY_Q, 0);
    // m_a registers last and still loses, so the order of registration does not settle the tie.
    FrameRegisterHotkey(m_a, KEY_Q, 0);
    Log();
    KeyDown(KEY_Q);
    KeyUp(KEY_Q);
    EXPECT_EQ(Log(), (Lines{"B:CHAR 81", "B:KEY_UP 81"}));
}

TEST_F(FrKeyboard, RepeatedKeyDownsReachOnlyRepeatHotkeys) {
    FrameRegisterHotkey(m_a, KEY_Q, 0);
    FrameRegisterHotkey(m_b, KEY_Z, FRAME_HOTKEY_REPEAT);
    Log();
    KeyDown(KEY_Q);
    // The third argument marks a repeat. Q was registered without the repeat flag, so this press
    // logs nothing, while the same step for Z gives a second CHAR 90.
    KeyDown(KEY_Q, 0, 1);
    KeyDown(KEY_Z);
    KeyDown(KEY_Z, 0, 1);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "B:CHAR 90", "B:CHAR 90"}));
    KeyUp(KEY_Q);
    KeyUp(KEY_Z);
}

TEST_F(FrKeyboard, RemappedKeyIsDeliveredAsItsRemappedCode) {
    uint32_t table[KEYS];
    FrameGetKeyRemapTable(KEYS, table);
    for (uint32_t key = 0; key < KEYS; ++key)
        EXPECT_EQ(table[key], key);
    table[KEY_Q] = KEY_A;  // Q acts as A
    FrameSetKeyRemapTable(KEYS, table);
    FrameRegisterHotkey(m_b, KEY_A, 0);
    Log();
    KeyDown(KEY_Q);
    KeyUp(KEY_Q);
    EXPECT_EQ(Log(), (Lines{"B:CHAR 65", "B:KEY_UP 65"}));
    // The cursor carries the position between calls and must start at 0. Two OS keys now act as A,
    // so the calls yield A, then Q, then false.
    uint32_t cursor = 0, osKey = 0;
    EXPECT_TRUE(FrameEnumOsKey(KEY_A, &cursor, &osKey));
    EXPECT_EQ(osKey, KEY_A);
    EXPECT_TRUE(FrameEnumOsKey(KEY_A, &cursor, &osKey));
    EXPECT_EQ(osKey, KEY_Q);
    EXPECT_FALSE(FrameEnumOsKey(KEY_A, &cursor, &osKey));
}

TEST_F(FrKeyboard, DisablingAFrameReleasesItsKeysAtOnce) {
    FrameSetFocus(m_a);
    KeyDown(KEY_Q);
    Log();
    // Disabling sends the key-up for a held key itself, so the frame is not left with Q down. The
    // real release afterwards adds no second line.
    FrameEnable(m_a, false);
    KeyUp(KEY_Q);  // finds no delivery any more
    EXPECT_EQ(Log(), (Lines{"A:KEY_UP 81"}));
}

TEST_F(FrKeyboard, ModalFrameBlocksOutsideHotkeysButNotTheFocus) {
    FrameRegisterHotkey(m_b, KEY_Q, FRAME_HOTKEY_OVERRIDE);
    FrameSetFocus(m_a);
    const FrameId modal = Make("M", 0, 500, 500, 100, 100, FRAME_STYLE_MODAL);
    const FrameId inside = Make("I", modal, 0, 0, 50, 50);
    Pass();
    EXPECT_EQ(FrameGetFocus(), 0u);  // a modal frame takes the focus away
    // The focus can still be given to a frame outside the modal one. Q then goes to A, because the
    // override hotkey of m_b is blocked while the modal frame exists.
    FrameSetFocus(m_a);
    Log();
    KeyDown(KEY_Q);
    KeyUp(KEY_Q);
    FrameRegisterHotkey(inside, KEY_Q, FRAME_HOTKEY_OVERRIDE);
    KeyDown(KEY_Q);
    KeyUp(KEY_Q);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "A:KEY_UP 81", "I:CHAR 81", "I:KEY_UP 81"}));
    FrameSetFocus(inside);
    FrameDestroy(modal);  // the focus saved when the modal frame came back
    EXPECT_EQ(FrameGetFocus(), m_a);
}

TEST_F(FrKeyboard, ModalPopRestoresNoFocusThatWasDestroyed) {
    const FrameId temp = Make("T", 0, 0, 300, 10, 10);
    Pass();
    FrameSetFocus(temp);
    const FrameId modal = Make("M", 0, 500, 500, 100, 100, FRAME_STYLE_MODAL);
    // The frame that had the focus before the modal one appeared is destroyed first. Removing the
    // modal frame must then leave the focus at 0 and not bring back a dead id.
    FrameDestroy(temp);
    FrameDestroy(modal);
    EXPECT_EQ(FrameGetFocus(), 0u);
}

TEST_F(FrKeyboard, CharacterHookTakesCharactersFirst) {
    FrameSetFocus(m_a);
    // The hook takes only typed characters: the key-down and key-up of KEY_A still go to the
    // focus. A repeat it drops is not passed on to A either.
    FrameSetCharHook(m_b, 0);
    Log();
    KeyDown(KEY_A);
    Char(u'a');
    Char(u'a', EVENT_CHAR_REPEAT);  // a hook without the repeat flag drops repeats
    KeyUp(KEY_A);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 65", "B:KEY 97", "A:KEY_UP 65"}));
    // Unregistering the hotkeys of m_b removes its character hook too, so the next character
    // reaches the focus again.
    FrameUnregisterHotkeys(m_b);
    KeyDown(KEY_A);
    Char(u'a');
    KeyUp(KEY_A);
    EXPECT_EQ(Log(), (Lines{"A:CHAR 65", "A:KEY 97", "A:KEY_UP 65"}));
}

TEST_F(FrKeyboard, AnyKeyFrameTakesEveryCharacter) {
    FrameSetFocus(m_a);
    FrameRegisterAnyKey(m_b, FRAME_HOTKEY_REPEAT);
    Log();
    Char(u'x', EVENT_CHAR_REPEAT);
    FrameUnregisterAnyKey(m_b);
    // With the any-key frame gone, this character has no key-down behind it in the focus and is
    // dropped.
    Char(u'y');
    EXPECT_EQ(Log(), (Lines{"B:KEY 120"}));
}

TEST_F(FrKeyboard, InputMethodCompositionReachesTheFocus) {
    FrameSetFocus(m_a);
    Log();
    // The 36-byte record (one clause, 4 bytes of text, 12 of clauses), the
    // text ("ni" in UTF-16), then the clause.
    uint8_t event[36 + 4 + 12] = {};
    // Nine 32-bit words make up the 36-byte record, so the text starts at offset 36 and the clause
    // at 40, 52 bytes in all.
    uint32_t words[9] = {0, 2, 2, 1, 0, 1, 4, 12, 16};
    memcpy(event, words, sizeof(words));
    const char16_t text[2] = {u'n', u'i'};
    memcpy(event + 36, text, sizeof(text));
    const uint32_t clause[3] = {0, 2, 1};
    memcpy(event + 40, clause, sizeof(clause));
    const void* clauses = nullptr;
    On(m_a, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_IME_COMPOSITION)
            clauses = static_cast<FrameImeCompositionRec*>(data)->clauses;
        return 0;
    });
    FrameInputOnIme(EVENT_IME_COMPOSITION, event, sizeof(event));
    // The handler receives a pointer into the event buffer itself, so the clauses last only as
    // long as that buffer.
    EXPECT_EQ(clauses, event + 40);
    FrameInputOnIme(EVENT_IME_COMPOSITION, event, 44);  // the clause is cut off: dropped
    // A posted character needs no key-down before it: u'n' arrives as KEY 110, where a plain stray
    // character would be dropped.
    const EventCharData committed = {u'n', 0, 0};
    FrameInputOnCharPosted(&committed, sizeof(committed));
    EXPECT_EQ(Log(), (Lines{"A:IME_COMPOSITION composing1 ni", "A:KEY 110"}));
}

TEST_F(FrKeyboard, InputMethodStateIsRecordedAndToldToTheFocus) {
    FrameSetFocus(m_a);
    Log();
    // Each call returns the value recorded before it, first 0 and then 0x404. The log prints the
    // same values in decimal, 1028 and 2052.
    EXPECT_EQ(FrameKbImeState(0, 7, 0x404), 0u);  // the value recorded before
    EXPECT_EQ(FrameKbImeState(0, 7, 0x804), 0x404u);
    EXPECT_EQ(Log(), (Lines{"A:IME_STATE 1028", "A:IME_STATE 2052"}));
    EXPECT_EQ(FrameGetImeState(), 0x804u);
}

TEST_F(FrKeyboard, CapsLockToggles) {
    EXPECT_FALSE(FrameIsKeyToggled(KEY_CAPS_LOCK));
    KeyDown(KEY_CAPS_LOCK);
    KeyUp(KEY_CAPS_LOCK);
    EXPECT_TRUE(FrameIsKeyToggled(KEY_CAPS_LOCK));
}

TEST_F(FrKeyboard, MisuseIsFatal) {
    uint32_t table[KEYS] = {};
    // EXPECT_DEATH runs the call in a child process and matches the failure text. The count must
    // equal the table size exactly, so one entry less is already fatal.
    EXPECT_DEATH(FrameGetKeyRemapTable(KEYS - 1, table), "count == arrsize");
    EXPECT_DEATH(FrameIsKeyToggled(6), "No valid case");
}

}  // namespace
