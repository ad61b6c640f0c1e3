// Desktop events to OS input records, from synthetic events: no display needed.
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include "Base/Os/OsInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Feeds hand-built SDL events to the translator and compares the records that come out of the
// input queue. The event tests pass events to OsInputHandleSdlEvent, then drain the queue with
// Take and check kinds, values and order. The queue and the translator's state outlive a single
// test, so the fixture empties both before each one. The scancode table is checked apart from
// that, by direct calls in both directions.
std::vector<OsInputRecord> Take() {
    std::vector<OsInputRecord> records;
    OsInputRecord record;
    while (OsInputGetRecord(&record))
        records.push_back(record);
    return records;
}

// SDL_Event is a union whose members all begin with the type, so setting key.type also sets
// event.type. The braces zero the remaining fields; the defaults describe a first press with no
// modifier.
SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, uint16_t mod = 0, uint8_t repeat = 0) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

class OsInputSdl : public testing::Test {
protected:
    // Both calls are needed: one drops queued records, the other the held buttons and the tracked
    // pointer position, which would change what later events translate to.
    void SetUp() override {
        OsInputClearQueue();
        OsInputResetSdlState();
    }
};

TEST_F(OsInputSdl, KeysAreNumberedByTheirUsPosition) {
    struct Case {
        SDL_Scancode scancode;
        uint32_t key;
    };
    const Case kCases[] = {
        {SDL_SCANCODE_Q, KEY_Q},  // where Q sits, whatever the layout types there
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_F1, KEY_F1},
        {SDL_SCANCODE_F12, KEY_F12},
        {SDL_SCANCODE_KP_0, 95},
        {SDL_SCANCODE_KP_9, 104},
        {SDL_SCANCODE_KP_PERIOD, 92},
        {SDL_SCANCODE_KP_DIVIDE, 93},
        {SDL_SCANCODE_KP_ENTER, 105},
        {SDL_SCANCODE_KP_MINUS, 106},
        {SDL_SCANCODE_DELETE, 19},
        {SDL_SCANCODE_END, 23},
        {SDL_SCANCODE_UP, 31},
        {SDL_SCANCODE_RALT, 114},
        {SDL_SCANCODE_RCTRL, 115},
        {SDL_SCANCODE_RSHIFT, KEY_SHIFT},
        {SDL_SCANCODE_PRINTSCREEN, 16},
        {SDL_SCANCODE_GRAVE, 17},
        {SDL_SCANCODE_NONUSBACKSLASH, KEY_UNKNOWN},  // not in the table, still a key
        {SDL_SCANCODE_LANG1, 112},
        {SDL_SCANCODE_LANG2, 113},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(OsInputKeyFromScancode(c.scancode), c.key) << c.scancode;
        // The way back cannot lead to every scancode: right shift reports the plain KEY_SHIFT, and
        // KEY_UNKNOWN stands for no particular key.
        if (c.key != KEY_UNKNOWN && c.scancode != SDL_SCANCODE_RSHIFT) {
            EXPECT_EQ(OsInputScancodeFromKey(c.key), c.scancode) << c.key;
        }
    }
    EXPECT_EQ(OsInputScancodeFromKey(KEY_UNKNOWN), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(OsInputScancodeFromKey(KEYS), SDL_SCANCODE_UNKNOWN);
}

TEST_F(OsInputSdl, KeyEventsBecomeKeyRecords_AltF4AndAltEnterStayWithTheDesktop) {
    // Six events go in and four records come out: W down, its repeat, W up and the plain F4. F4
    // with left Alt and Return with right Alt leave nothing in the queue.
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 0, 1));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4));
    const auto records = Take();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, uint32_t(OS_INPUT_KEY_DOWN));
    // 87 is the ASCII code of W.
    EXPECT_EQ(records[0].value, 87u);
    // Bit 30 marks an auto-repeated press, the bit in which Windows key messages carry the
    // previous key state.
    EXPECT_EQ(records[1].flag, 1u << 30);
    EXPECT_EQ(records[2].kind, uint32_t(OS_INPUT_KEY_UP));
    EXPECT_EQ(records[3].value, uint32_t(KEY_F4));
}

TEST_F(OsInputSdl, TextBecomesUtf16UnitsWithoutControlCharacters) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    strcpy(event.text.text, "a\x7f\xe2\x82\xac\xf0\x9f\x98\x80");  // a, DEL, euro sign, U+1F600
    OsInputHandleSdlEvent(event);
    std::vector<uint32_t> units;
    for (const OsInputRecord& record : Take()) {
        EXPECT_EQ(record.kind, uint32_t(OS_INPUT_CHAR));
        units.push_back(record.value);
    }
    // DEL is dropped and the euro sign fits one unit. U+1F600 needs a surrogate pair: less 0x10000
    // it is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(units, (std::vector<uint32_t>{'a', 0x20AC, 0xD83D, 0xDE00}));
}

TEST_F(OsInputSdl, MouseButtonsWheelAndFocusLossWhileHeld) {
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;
    event.button.x = 7;
    event.button.y = 9;
    OsInputHandleSdlEvent(event);
    // Clears the whole union, so that no button field is read as part of the wheel event.
    event = {};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    event.wheel.mouseX = 3;
    event.wheel.mouseY = 4;
    OsInputHandleSdlEvent(event);
    event = {};
    event.window.type = SDL_WINDOWEVENT;
    // The right button is still down here, so losing the focus yields three records in a fixed
    // order: capture lost, deactivation, focus lost.
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    OsInputHandleSdlEvent(event);
    const auto records = Take();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].kind, uint32_t(OS_INPUT_BUTTON_DOWN));
    EXPECT_EQ(records[0].value, uint32_t(BUTTON_RIGHT));
    // A click count of 2 arrives as flag 1, the mark of a double click.
    EXPECT_EQ(records[0].flag, 1u);
    EXPECT_EQ(records[0].x, 7);
    EXPECT_EQ(records[1].kind, uint32_t(OS_INPUT_WHEEL));
    // Each wheel step counts 120, so two steps down make -240; the field is unsigned and has to be
    // cast back to show the sign.
    EXPECT_EQ(int32_t(records[1].value), -240);
    EXPECT_EQ(records[2].kind, uint32_t(OS_INPUT_CAPTURE_LOST));
    EXPECT_EQ(records[3].kind, uint32_t(OS_INPUT_ACTIVATE));
    EXPECT_EQ(records[3].value, 0u);
    EXPECT_EQ(records[4].kind, uint32_t(OS_INPUT_FOCUS_LOST));
}

// The wheel turns where the pointer last moved, whatever point the wheel
// event itself names.
TEST_F(OsInputSdl, TheWheelTurnsWhereThePointerIs) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = 520;
    event.motion.y = 280;
    OsInputHandleSdlEvent(event);
    event = {};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    event.wheel.mouseX = 1240;
    event.wheel.mouseY = 40;
    OsInputHandleSdlEvent(event);
    const auto records = Take();
    ASSERT_EQ(records.size(), 2u);
    // Record 0 is the pointer move. The wheel record takes its point, 520,280, and not the 1240,40
    // of the wheel event.
    EXPECT_EQ(records[1].kind, uint32_t(OS_INPUT_WHEEL));
    EXPECT_EQ(records[1].x, 520);
    EXPECT_EQ(records[1].y, 280);
}

TEST_F(OsInputSdl, MotionIsRelativeWhileTheMouseIsCaptured) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = 10;
    event.motion.y = 20;
    event.motion.xrel = 3;
    event.motion.yrel = -4;
    OsInputHandleSdlEvent(event);
    ASSERT_TRUE(OsInputCaptureMouse());
    // The same event goes in twice: uncaptured it gives a move, captured it gives the delta 3,-4.
    OsInputHandleSdlEvent(event);
    // Released before the checks, because a failed ASSERT leaves the function at once and SetUp
    // does not end a capture.
    OsInputReleaseMouse();
    const auto records = Take();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, uint32_t(OS_INPUT_MOUSE_MOVE));
    EXPECT_EQ(records[1].kind, uint32_t(OS_INPUT_MOUSE_DELTA));
    EXPECT_EQ(records[1].x, 3);
    EXPECT_EQ(records[1].y, -4);
}

TEST_F(OsInputSdl, QuitIsReportedNotQueued) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    EXPECT_TRUE(OsInputHandleSdlEvent(event));
    EXPECT_TRUE(Take().empty());
}

}  // namespace
