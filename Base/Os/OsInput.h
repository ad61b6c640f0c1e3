// The operating system's input as the game sees it: fixed-size input records
// (characters, keys by physical position, mouse, wheel, relative motion,
// focus, window and touch reports) queued on the game thread by the desktop
// layer and read back once per run of the live event context. The desktop
// layer installs a driver (pumping the window's events, entering and leaving
// relative mouse mode, reading live key states); without one the queue is fed
// only by OsInputPushRecord, which is how tests and other sources drive it.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

// Record kinds. Kinds 5-7 and 9-13 are input-method reports; 31-34 are touch.
enum OsInputKind : uint32_t {
    OS_INPUT_CHAR = 0,
    OS_INPUT_DEVICE_CHANGE = 1,
    OS_INPUT_APP_0 = 2,
    OS_INPUT_APP_1 = 3,
    OS_INPUT_DPI_CHANGE = 4,
    OS_INPUT_IME_CAND_CHANGE = 5,
    OS_INPUT_IME_CAND_OPEN = 6,
    OS_INPUT_IME_CAND_CLOSE = 7,
    OS_INPUT_CHAR_POSTED = 8,
    OS_INPUT_IME_STATE = 9,
    OS_INPUT_IME_READING = 10,
    OS_INPUT_IME_READING_CLOSE = 11,
    OS_INPUT_IME_SELECTION = 12,
    OS_INPUT_IME_COMPOSITION = 13,
    OS_INPUT_KEY_DOWN = 14,
    OS_INPUT_KEY_UP = 15,
    OS_INPUT_FOCUS_LOST = 16,
    OS_INPUT_MOUSE_DELTA = 17,
    OS_INPUT_BUTTON_DOWN = 18,
    OS_INPUT_MOUSE_LEAVE = 19,
    OS_INPUT_MOUSE_MOVE = 20,
    OS_INPUT_BUTTON_UP = 21,
    OS_INPUT_CAPTURE_LOST = 22,
    OS_INPUT_WHEEL = 23,
    OS_INPUT_MOVE = 24,
    OS_INPUT_25 = 25,
    OS_INPUT_APP_ACTIVATE = 26,
    OS_INPUT_ACTIVATE = 27,
    OS_INPUT_FOCUS_GAINED = 28,
    OS_INPUT_SIZE = 29,
    OS_INPUT_TIMER = 30,
    OS_INPUT_TOUCH_CANCEL_ALL = 31,
    OS_INPUT_TOUCH_DOWN = 32,
    OS_INPUT_TOUCH_MOVE = 33,
    OS_INPUT_TOUCH_UP = 34,
};

// One report. Input-method kinds that carry data keep a heap block in `block`
// (freed by whoever converts the record).
struct OsInputRecord {
    uint32_t kind;
    int32_t x;
    int32_t y;
    uint32_t value;
    uint32_t flag;
    void* block;
};

// Key codes by the key's position on a US keyboard, 0..116. The named ones
// are those the input code treats specially; the rest follow the key table.
enum : uint32_t {
    KEY_ALT = 0,
    KEY_CTRL = 1,
    KEY_SHIFT = 2,
    KEY_CAPS_LOCK = 5,
    KEY_ESCAPE = 9,
    KEY_NUM_LOCK = 11,
    KEY_PRINT_SCREEN = 16,  // reported by the system only when released
    KEY_BACKSPACE = 18,
    KEY_DELETE = 19,
    KEY_ENTER = 20,
    KEY_SPACE = 21,
    KEY_TAB = 22,
    KEY_END = 23,
    KEY_HOME = 24,
    KEY_INSERT = 25,
    KEY_PAGE_DOWN = 26,
    KEY_PAGE_UP = 27,
    KEY_DOWN = 28,
    KEY_LEFT = 29,
    KEY_RIGHT = 30,
    KEY_UP = 31,
    KEY_F1 = 32,
    KEY_F4 = 35,
    KEY_F12 = 43,
    KEY_0 = 48,
    KEY_A = 65,
    KEY_Q = 81,
    KEY_Z = 90,
    KEY_PAD_0 = 95,
    KEY_PAD_ENTER = 105,
    KEY_RIGHT_ALT = 114,
    KEY_RIGHT_CTRL = 115,
    KEY_UNKNOWN = 116,
    KEYS = 117,
};

// Mouse buttons; BUTTON_NONE in an event payload means no button.
enum : uint32_t {
    BUTTON_LEFT = 0,
    BUTTON_MIDDLE = 1,
    BUTTON_RIGHT = 2,
    BUTTON_X1 = 3,
    BUTTON_X2 = 4,
    BUTTONS = 5,
    BUTTON_NONE = 5,
};

// One gamepad as the game reads it: sticks -1..1 (up positive), triggers
// 0..1, buttons as bits (OS_PAD_* numbering).
struct OsGamepadState {
    float leftX, leftY, rightX, rightY;
    float leftTrigger, rightTrigger;
    uint32_t buttons;
};
constexpr unsigned OS_GAMEPADS = 4;

// What the desktop layer provides. Every member may be null.
struct OsInputDriver {
    // Takes every waiting window event (each becomes zero or more records);
    // true when the user or the system asked the program to quit.
    bool (*pump)();
    // Relative mouse mode: hide the cursor, keep it in the window and report
    // motion as OS_INPUT_MOUSE_DELTA. False when the system refuses.
    bool (*captureMouse)();
    void (*releaseMouse)();
    // The physical state of a key right now.
    bool (*isKeyDownNow)(uint32_t key);
    // Pad 0..3: false when no pad is connected there.
    bool (*readGamepad)(unsigned pad, OsGamepadState* state);
    // Shift as of the latest input event the driver translated (not the
    // live key: records are read after the events that made them).
    bool (*isShiftDown)();
    // Whether Caps Lock is toggled on.
    bool (*isCapsLockOn)();
    // Keeps the cursor inside the focus window and gives its client area in
    // screen coordinates; false when no window has the focus.
    bool (*clipCursor)(MathRectI* clientRect);
    void (*unclipCursor)();
    // Puts a keystroke (down, then up) of a key code into the desktop's
    // input, where it arrives like a key the player pressed.
    void (*sendKey)(uint32_t key);
    // The input method of the focused text entry (OsImeCommand), its text
    // with the terminating 0 (counted), the caret rectangle in client
    // pixels (y downwards) and the selection.
    void (*imeCommand)(uint32_t command, uint32_t a, uint32_t b);
    void (*setText)(const char16_t* text, uint32_t count);
    void (*setCaretRect)(const MathRectI& rect);
    void (*setSelection)(uint32_t cursor, uint32_t start, uint32_t end);
};
// Installs the driver (null: none). Game thread.
void OsInputSetDriver(const OsInputDriver* driver);
const OsInputDriver* OsInputGetDriver();
// Installs the desktop's own driver, which also takes the game window's
// events as the window layer pumps them.
void OsInputInstallDesktopDriver();

// Pumps the window events through the driver; true when a quit arrived.
bool OsInputPump();
// Queues a record at the end. Game thread.
void OsInputPushRecord(const OsInputRecord& record);
// Takes the oldest queued record; false when none is left.
bool OsInputGetRecord(OsInputRecord* record);
// Called once per presented frame: records nobody read within two presented
// frames are dropped (their blocks freed), so input stops piling up while no
// context reads it.
void OsInputTrimQueue();
// Drops every queued record (tests, shutdown).
void OsInputClearQueue();

// Relative mouse mode through the driver; without a driver there is no
// cursor to capture and the mode is granted.
bool OsInputCaptureMouse();
void OsInputReleaseMouse();
bool OsInputIsMouseCaptured();
// Reads a gamepad through the driver; false when none is connected there.
bool OsGamepadRead(unsigned pad, OsGamepadState* state);
// Live state of Alt, Ctrl, Shift, Space or Right; other keys are a
// programming error.
bool OsInputIsKeyDown(uint32_t key);
// Shift (KEY_SHIFT only) as of the latest translated input event: what a
// reader of the records just pumped wants to know alongside them.
bool OsInputIsShiftDown(uint32_t key);
// Caps Lock's toggle state (KEY_CAPS_LOCK only).
bool OsInputIsToggled(uint32_t key);
// Keeps the cursor inside the focus window; clientRect (may be null) gets the
// window's client area in screen coordinates. False when there is no focus
// window (or no driver). OsInputUnclipCursor lets the cursor go again.
bool OsInputClipCursor(MathRectI* clientRect);
void OsInputUnclipCursor();
// Page Down or Page Up as if the player pressed it (a whole keystroke, so
// that no key is left held): the input method's candidate pages use them.
void OsInputSendPageDown();
void OsInputSendPageUp();

// Text entry -----------------------------------------------------------------

// The input-method commands of a text entry, which the edit controls send
// through the graphics device's window operation: typed text and
// composition start with OS_IME_ENABLE when an entry that takes them gains
// the focus, and stop with OS_IME_DISABLE when it loses it.
enum OsImeCommand : uint32_t {
    OS_IME_DISABLE = 0,
    OS_IME_ENABLE = 1,
    OS_IME_CLOSE_CANDIDATES = 2,     // a: list index
    OS_IME_SELECT_CANDIDATE = 3,     // a: list index, b: candidate
    OS_IME_SET_CANDIDATE_PAGE = 4,   // a: list index, b: candidate
    OS_IME_CANCEL_COMPOSITION = 5,
    OS_IME_COMPLETE_COMPOSITION = 6,
    OS_IME_COMMANDS = 7,
};
// Through the driver; a command number past the table is a programming
// error.
void OsInputImeCommand(uint32_t command, uint32_t a, uint32_t b);
// The focused entry's whole text with its terminating 0 (which count
// includes), its caret rectangle (client pixels, y downwards: where the
// input method shows its windows) and its selection.
void OsInputSetText(const char16_t* text, uint32_t count);
void OsInputSetCaretRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void OsInputSetSelection(uint32_t cursor, uint32_t start, uint32_t end);

// Input platforms: an outside client's overlay (a store client's big-picture
// mode, say) that has its own text entry and on-screen keyboard and may
// deliver input records of its own. The platforms are kept by descending
// priority; the first active one answers the requests. The desktop has none
// of its own: with no platform registered, a text-input request answers 0
// and the on-screen keyboard call does nothing.
struct OsInputTextRequest {
    float x0, y0, x1, y1;  // the entry's rectangle in screen pixels
};
using OsInputPlatformSink = void (*)(void* context, const OsInputRecord& record);
struct OsInputPlatform {
    // Hands every record the platform has to the sink.
    void (*poll)(OsInputPlatform* self, OsInputPlatformSink sink, void* context);
    // Whether its overlay or text entry is up.
    bool (*isActive)(OsInputPlatform* self);
    // Shows its text entry over the rectangle; its answer (1: shown).
    uint32_t (*showTextInput)(OsInputPlatform* self, const OsInputTextRequest& request);
    void (*showKeyboard)(OsInputPlatform* self);
};
// Game thread. A platform is added before the first one of lower priority.
void OsInputAddPlatform(OsInputPlatform* platform, uint32_t priority);
void OsInputRemovePlatform(OsInputPlatform* platform);
// Every platform in order (the event pump, on each run).
void OsInputPollPlatforms(OsInputPlatformSink sink, void* context);
void OsInputOskShow();
uint32_t OsInputShowTextInput(const OsInputTextRequest& request);
