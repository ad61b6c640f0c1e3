// The desktop driver's calls beside the event translation: Shift as of the
// latest key event, Caps Lock's toggle, cursor clipping without a focus
// window, and page keys sent through the desktop's own event queue. Needs
// only SDL's event services, no display.
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The record queue, the translation state, the driver and SDL's modifiers are shared by the whole
// process, so each test starts by resetting the first three and ends by removing the driver and
// clearing the modifiers.
class OsInputDesktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops events left over from earlier tests or from starting the service, which would
        // otherwise be translated when a test drains SDL's queue.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        OsInputClearQueue();
        OsInputResetSdlState();
        OsInputInstallDesktopDriver();
    }
    void TearDown() override {
        OsInputSetDriver(nullptr);
        OsInputClearQueue();
        SDL_SetModState(KMOD_NONE);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

// Fields not set here stay zero, so the event is no repeat and belongs to no window. The modifier
// mask is given as it stands after the key changed.
SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, uint16_t mod) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

TEST_F(OsInputDesktop, ShiftIsWhatTheLatestKeyEventSaid) {
    struct Step {
        SDL_Event event;
        bool shift;
    };
    SDL_Event focusLost{};
    focusLost.window.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The answer must follow the modifier mask, not a count of Shift presses: an ordinary key
    // carrying the Shift bit keeps it true, and releasing left Shift while right is held does not
    // clear it.
    const Step kSteps[] = {
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE), false},
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), true},
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS), true},
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_LSHIFT | KMOD_RSHIFT), true},
        {KeyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_RSHIFT), true},
        {KeyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT, KMOD_NONE), false},
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), true},
        // The release happens in another window and is never reported.
        {focusLost, false},
    };
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        // Events are handed straight to the translator, without SDL's queue, so the Shift state
        // can be checked after every single step.
        OsInputHandleSdlEvent(kSteps[i].event);
        EXPECT_EQ(OsInputIsShiftDown(KEY_SHIFT), kSteps[i].shift) << "step " << i;
    }
}

TEST_F(OsInputDesktop, CapsLockToggleIsTheDesktopsModifierState) {
    SDL_SetModState(KMOD_CAPS);
    EXPECT_TRUE(OsInputIsToggled(KEY_CAPS_LOCK));
    // Another modifier replaces Caps Lock here, so a test for any non-zero modifier state would
    // fail.
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_FALSE(OsInputIsToggled(KEY_CAPS_LOCK));
}

TEST_F(OsInputDesktop, NoFocusWindowNoClipping) {
    // Four different values make a stray write visible. Without a focus window the driver returns
    // before it touches the rectangle, which is also why null can be passed below.
    MathRectI area{1, 2, 3, 4};
    EXPECT_FALSE(OsInputClipCursor(&area));
    EXPECT_EQ(area.x0, 1);
    EXPECT_EQ(area.y1, 4);
    EXPECT_FALSE(OsInputClipCursor(nullptr));
    OsInputUnclipCursor();  // nothing was clipped: harmless
}

TEST_F(OsInputDesktop, PageKeysArriveAsWholeKeystrokesThroughTheEventQueue) {
    OsInputSendPageDown();
    OsInputSendPageUp();
    SDL_Event event;
    // Sending only queues SDL events. This loop does the work of the window layer, which normally
    // hands each pumped event to the translator.
    while (SDL_PollEvent(&event))
        OsInputHandleSdlEvent(event);
    struct Expected {
        uint32_t kind;
        uint32_t key;
    };
    // Each key must go down and up before the next one starts, in the order the calls were made.
    const Expected kExpected[] = {
        {OS_INPUT_KEY_DOWN, KEY_PAGE_DOWN},
        {OS_INPUT_KEY_UP, KEY_PAGE_DOWN},
        {OS_INPUT_KEY_DOWN, KEY_PAGE_UP},
        {OS_INPUT_KEY_UP, KEY_PAGE_UP},
    };
    std::vector<OsInputRecord> records;
    OsInputRecord record;
    while (OsInputGetRecord(&record))
        records.push_back(record);
    // Stops the test on a missing or extra record, so the loop below cannot index past the
    // expected table.
    ASSERT_EQ(records.size(), std::size(kExpected));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, kExpected[i].kind) << i;
        EXPECT_EQ(records[i].value, kExpected[i].key) << i;
    }
}

}  // namespace
