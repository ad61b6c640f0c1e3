// Input for frames: keyboard focus, the modal stack, hotkeys and character
// hooks; mouse hover, implicit capture, drag and drop and ephemeral frames;
// non-client areas (caption move, edge resize, close and toggle elements);
// tool tips; touch points; the gamepad. The routers turn the input events of
// the live event context into the frame messages below.
//
// Game thread only, like the rest of the frame system. Every message is
// synchronous: a procedure may move the focus, start a drag or destroy frames
// while it handles one, and the routers re-read their state afterwards.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// Messages of the routers (all below FRAME_MSG_EX; data records below).
enum FrameInputMsgId : uint32_t {
    FRAME_MSG_KEY = 3,                    // FrameKeyRec: a character
    FRAME_MSG_GAMEPAD_CONNECTED = 13,     // broadcast, data is the pad as a value
    FRAME_MSG_GAMEPAD_DISCONNECTED = 14,  // broadcast, data is the pad as a value
    FRAME_MSG_GAMEPAD_ACTION = 15,        // FrameGamepadActionRec; out: uint32_t handled
    FRAME_MSG_GAMEPAD_AXIS = 16,          // FrameGamepadAxisRec; out: uint32_t handled
    FRAME_MSG_GAMEPAD_BUTTON_DOWN = 17,   // FrameGamepadButtonRec; out: uint32_t handled
    FRAME_MSG_GAMEPAD_BUTTON_UP = 18,     // FrameGamepadButtonRec; out: uint32_t handled
    FRAME_MSG_GAMEPAD_POINT = 19,         // FrameGamepadPointQuery; out: FrameGamepadPointRec
    FRAME_MSG_GAMEPAD_DIRECTION = 20,     // FrameGamepadDirectionRec; out: uint32_t handled
    FRAME_MSG_IME_CAND_CHANGE = 24,       // FrameImeBlockRec
    FRAME_MSG_IME_CAND_CLOSE = 25,
    FRAME_MSG_IME_CAND_OPEN = 26,         // FrameImeBlockRec
    FRAME_MSG_IME_STATE_WORDS = 27,       // uint32_t[2]: mode, language
    FRAME_MSG_IME_READING_CLOSE = 28,
    FRAME_MSG_IME_READING = 29,           // FrameImeReadingRec
    FRAME_MSG_IME_SELECTION = 30,         // uint32_t[3]
    FRAME_MSG_IME_COMPOSITION = 31,       // FrameImeCompositionRec
    FRAME_MSG_CHAR = 32,                  // FrameKeyCodeRec: a key went down
    FRAME_MSG_FOCUS = 33,                 // data is 1 (gained) or 0 (lost) as a value
    FRAME_MSG_KEY_UP = 34,                // FrameKeyCodeRec
    FRAME_MSG_MOUSE_DOWN = 36,            // FrameMouseRec
    FRAME_MSG_MOUSE_OVER = 37,            // data is 1 (entering) or 0 (leaving) as a value
    FRAME_MSG_DRAG_END = 38,              // FrameDragRec, to the source
    FRAME_MSG_DRAG_MOVE = 39,             // FrameDragRec, to the source
    FRAME_MSG_DROP = 40,                  // FrameDragRec, to the target
    FRAME_MSG_DRAG_TARGET = 41,           // data is 1 (becoming target) or 0 as a value
    FRAME_MSG_DRAG_OVER = 42,             // FrameDragRec, to the target
    FRAME_MSG_NONCLIENT_STATE = 43,       // FrameNonClientRec
    FRAME_MSG_MOUSE_MOVE = 44,            // FrameMouseRec
    FRAME_MSG_MOUSE_DELTA = 45,           // FrameMouseRec with the raw movement in x, y
    FRAME_MSG_MOUSE_UP = 46,              // FrameMouseRec
    FRAME_MSG_WHEEL = 47,                 // FrameMouseRec; button holds the delta's float bits
    FRAME_MSG_HWHEEL = 48,                // FrameMouseRec; button holds the delta's float bits
    FRAME_MSG_TOGGLE = 51,                // FrameToggleRec
    FRAME_MSG_TOUCH_UP = 60,              // FrameTouchRec
    FRAME_MSG_TOUCH_DOWN = 61,            // FrameTouchRec
    FRAME_MSG_TOUCH_MOVE = 62,            // FrameTouchRec
    FRAME_MSG_TOUCH_CANCEL = 63,          // FrameTouchRec
    FRAME_MSG_MOVE_BEGIN = 64,
    FRAME_MSG_MOVE_END = 65,
    FRAME_MSG_SIZE_BEGIN = 66,
    FRAME_MSG_SIZE_END = 67,
    FRAME_MSG_GAMEPAD_CURSOR_MODE = 71,   // broadcast, data is 1 or 0 as a value
    FRAME_MSG_GAMEPAD_OVERRIDES = 72,     // broadcast, data is 1 (overrides active) or 0 as a value
    FRAME_MSG_GAMEPAD_MODIFIER = 73,      // broadcast, uint32_t[2]: slot, down
    FRAME_MSG_HOVER_CHANGED = 78,         // broadcast, FrameId[2]: new hover or 0, old hover or 0
};

enum FrameInputNotifyId : uint32_t {
    FRAME_NOTIFY_MOUSE_DOWN = 5,  // param: const FrameMouseRec*
    FRAME_NOTIFY_TOUCH_DOWN = 6,  // param: const FrameTouchRec*
};

// Style bits the routers read (besides FRAME_STYLE_MODAL, POPUP and OVERLAY).
constexpr uint32_t FRAME_STYLE_EPHEMERAL = 0x8;  // destroyed by a click outside it

// Modifier state bits.
enum : uint32_t {
    FRAME_MOD_ALT = 0x1,
    FRAME_MOD_CTRL = 0x2,
    FRAME_MOD_SHIFT = 0x4,
};

// Hotkey and character-hook flags.
enum FrameHotkeyFlag : uint32_t {
    FRAME_HOTKEY_OVERRIDE = 0x1,        // beats the focus and registrations without it
    FRAME_HOTKEY_ALT = 0x2,
    FRAME_HOTKEY_ANY_MODIFIERS = 0x4,   // modifiers not compared; loses ties
    FRAME_HOTKEY_CTRL = 0x8,
    FRAME_HOTKEY_REPEAT = 0x10,         // also auto-repeated key-downs and characters
    FRAME_HOTKEY_SHIFT = 0x20,
    FRAME_HOTKEY_REGISTERED = 0x40,     // added to every hotkey registration
};
constexpr uint32_t FRAME_KEY_CHAR_HOOK = 0xFFFFFFFF;

// Mouse flags: which mouse input a frame takes (all asked bits must be set).
enum FrameMouseFlag : uint32_t {
    FRAME_MOUSE_LEFT = 0x1,
    FRAME_MOUSE_MIDDLE = 0x2,
    FRAME_MOUSE_RIGHT = 0x4,
    FRAME_MOUSE_DROP = 0x8,
    FRAME_MOUSE_HOVER = 0x10,
    FRAME_MOUSE_WHEEL = 0x20,
    FRAME_MOUSE_HWHEEL = 0x40,
    // The frame answers the hit test (FRAME_MSG_HIT_TEST) with hits outside
    // its own rect, within its parent's clip. The searches over the drawing
    // order ask the other frames only where their rect lies under the
    // point, so that a search passes over most frames of a tree without
    // asking them.
    FRAME_MOUSE_HIT_OUTSIDE = 0x80,
    // What a new frame takes: clicks of the left button and the pointer's
    // moves. Frames that must let the pointer through (texts, pictures,
    // tips) clear them; the other buttons, the wheel and drops are asked
    // for by the frames that use them.
    FRAME_MOUSE_DEFAULT = FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER,
};

// Touch flags.
enum FrameTouchFlag : uint32_t {
    FRAME_TOUCH_ENABLED = 0x1,
    FRAME_TOUCH_MULTI = 0x2,  // takes a new touch while it already has one
};

// Click flags of mouse events and records.
enum : uint32_t {
    FRAME_CLICK_DOUBLE = 0x1,
    FRAME_CLICK_GAMEPAD = 0x2,
};

// Drag flags.
constexpr uint32_t FRAME_DRAG_CLICK_TO_END = 0x1;  // ends when the button is pressed again

// Non-client element codes as hit tests report them.
enum FrameNcElement : uint32_t {
    FRAME_NC_NONE = 0,
    FRAME_NC_CLIENT = 1,
    FRAME_NC_CLOSE = 2,
    FRAME_NC_TOP_LEFT = 4,
    FRAME_NC_TOP_RIGHT = 5,
    FRAME_NC_BOTTOM_RIGHT = 6,
    FRAME_NC_BOTTOM_LEFT = 7,
    FRAME_NC_TOP = 8,
    FRAME_NC_RIGHT = 9,
    FRAME_NC_BOTTOM = 10,
    FRAME_NC_LEFT = 11,
    FRAME_NC_CAPTION = 12,
    FRAME_NC_TOGGLE = 13,
};

constexpr uint32_t FRAME_CURSORS = 6;

// Message records ------------------------------------------------------------

struct FrameKeyRec {
    char16_t character;
    uint32_t repeat;
    uint32_t mods;
};
struct FrameKeyCodeRec {
    uint32_t key;  // as delivered (after the remap)
    uint32_t repeat;
    uint32_t mods;
};
struct FrameMouseRec {
    uint32_t button;
    uint32_t clickFlags;
    float x, y;  // the receiver's coordinates (normalised with FRAME_STYLE_MOUSE_NDC)
    uint32_t over;  // 1 when the receiver is the frame under the pointer
    uint32_t buttonState;  // the receiver's buttons after this message
    uint32_t mods;
};
struct FrameDragRec {
    float x, y;
    uint32_t type;
    const void* data;
    int32_t result;       // the drop result (source messages)
    int32_t* resultOut;   // where a target sets the drop result (target messages), else null
    uint32_t mods;
    uint32_t doubleClick;
};
struct FrameNonClientRec {
    uint32_t clickFlags;
    uint32_t changedMask;  // 1 << old | 1 << new of each element that changed
    uint32_t click;
    uint32_t track;
};
struct FrameToggleRec {
    FrameId frameId;
    uint32_t value;
};
struct FrameTouchRec {
    uint32_t index;
    uint32_t reserved;
    float x, y;
    uint32_t value;       // 1 down / over the receiver, else 0
    uint32_t touchState;  // the receiver's touch bits after the change
};
struct FrameImeBlockRec {
    uint32_t header[8];
    const void* data;
};
struct FrameImeReadingRec {
    uint32_t header[4];
    const void* data;
};
struct FrameImeCompositionRec {
    uint32_t words[5];
    const char16_t* text;
    uint32_t textLength;  // characters
    const void* clauses;  // {start, end, attribute} records; null when there are none
    uint32_t clauseCount;
};
struct FrameGamepadActionRec {
    uint32_t button;
    uint32_t action;
    uint32_t reserved;
};
struct FrameGamepadAxisRec {
    uint32_t pad;
    uint32_t action;
    float x, y;
};
struct FrameGamepadButtonRec {
    uint32_t pad;
    uint32_t button;
};
struct FrameGamepadDirectionRec {
    float x, y;    // the cursor point in the receiver's client coordinates
    float dx, dy;  // the direction, y upwards like the frames' coordinates
};
// Where the gamepad cursor should settle on a frame: asked with the cursor
// point, the frame answers with a descendant to ask in turn, a point (a
// coordinate of 100000 means none: its centre), whether to give up, and
// flag bit 0 (an ancestor's point serves for a descendant's point outside
// it). Points in root coordinates.
struct FrameGamepadPointQuery {
    float x, y;
};
struct FrameGamepadPointRec {
    FrameId child;
    float x, y;
    uint32_t aborted;
    uint32_t flags;
};

// Start and step ----------------------------------------------------------------

// Installs the routers in the frame system: their frame parts, and the input
// hooks through which FrameInit registers their event handlers and the
// render step re-evaluates the hover and steps the gamepad. Called once
// before FrameInit.
void FrameInputInstall();
// What the render step does for input after each frame: re-evaluates a
// stale hover and steps the gamepad.
void FrameInputPostTick(uint32_t elapsedMs);
// The millisecond clock the routers use (tests install their own; null
// restores the system clock).
void FrameInputSetClock(uint32_t (*clock)());
uint32_t FrameInputNowMs();

// The routers' event handlers, for the event system and for tests.
void FrameInputOnChar(const void* data, uint32_t bytes);         // event 3
void FrameInputOnCharPosted(const void* data, uint32_t bytes);   // event 19
void FrameInputOnKeyDown(uint32_t key, uint32_t repeat, uint32_t mods);
void FrameInputOnKeyUp(uint32_t key, uint32_t repeat, uint32_t mods);
void FrameInputOnIme(uint32_t eventId, const void* data, uint32_t bytes);  // events 16-18, 21-24
// Any input event by its id (what the registered handlers do).
void FrameInputDispatch(uint32_t eventId, const void* data, uint32_t bytes);
void FrameInputOnMouse(uint32_t eventId, const void* data, uint32_t bytes);  // events 29-34
void FrameInputOnTouch(uint32_t eventId, const void* data, uint32_t bytes);  // events 42-45

// Keyboard ----------------------------------------------------------------------

// Gives the focus to the frame (0 removes it); 0 when nothing changed (the
// frame already has it or is not shown in tree).
uint32_t FrameSetFocus(FrameId frameId);
FrameId FrameGetFocus();
void FrameRegisterHotkey(FrameId frameId, uint32_t key, uint32_t flags);
void FrameUnregisterHotkey(FrameId frameId, uint32_t key, uint32_t flags);
// Every hotkey and the character hook of the frame.
void FrameUnregisterHotkeys(FrameId frameId);
void FrameSetCharHook(FrameId frameId, uint32_t flags);
// The frame takes every character first: its character hook with the value
// as flags; FrameUnregisterAnyKey removes it.
void FrameRegisterAnyKey(FrameId frameId, uint32_t value);
void FrameUnregisterAnyKey(FrameId frameId);
// The 117 key codes each key acts as; broadcasts FRAME_MSG_KEYMAP_CHANGED.
void FrameSetKeyRemapTable(uint32_t count, const uint32_t keys[]);
void FrameGetKeyRemapTable(uint32_t count, uint32_t keys[]);
// The next key code from *enumIndex on whose remap entry is key.
bool FrameEnumOsKey(uint32_t key, uint32_t* enumIndex, uint32_t* osKey);
bool FrameIsKeyDown(uint32_t key);
// Only Caps Lock (key 5) has a toggle state.
bool FrameIsKeyToggled(uint32_t key);
// The last input-method state value (word 2 of event 20, recorded as the
// frame system's handler of the event hands it over).
uint32_t FrameGetImeState();

// Mouse -------------------------------------------------------------------------

// flags = set | (flags & ~clear).
void FrameSetMouseFlags(FrameId frameId, uint32_t set, uint32_t clear);
uint32_t FrameGetMouseFlags(FrameId frameId);
FrameId FrameGetHoverFrame();
bool FrameIsMouseButtonDown(uint32_t button);
// 1 while a frame holds the button; otherwise EventBeginRelativeMouse's answer.
uint32_t FrameIsMouseCaptured(uint32_t button);
// Starts a drag from the source (an active drag ends first with result 0).
// With bytes, the data are copied; else the caller's pointer is kept.
void FrameDragBegin(FrameId sourceId, uint32_t button, uint32_t dragFlags, uint32_t dragType, const void* data,
                    uint32_t bytes);
void FrameDragCancel();
bool FrameIsDragActive();
FrameId FrameGetDragSource();
FrameId FrameGetDragTarget();
FrameId FrameGetEphemeral();
// The drag frame: a popup under the root (child code FRAME_CODE_DRAG) that
// never takes the mouse, placed so that the grab offset lies under the pointer.
FrameId FrameDragFrameBegin(uint32_t styles, FrameProc proc, uintptr_t createParam, MathVec2 size,
                            MathVec2 grabOffset);
void FrameDragFrameEnd();
// Re-evaluates the hover at the next post-tick step.
void FrameMarkHoverDirty();
void FrameSuspendHoverTracking(bool suspend);
// Frames in drawing order from the top: the first whose mouse flags hold the
// mask and whose hit test is not 0 at the root point, stopping after a modal
// frame. *element (may be null) receives the hit result.
FrameId FrameHitTestMouse(MathVec2 rootPoint, uint32_t mask, uint32_t* element);
// The drawing-order number of a frame (greater = drawn later).
uint32_t FrameGetDrawOrder(FrameId frameId);

// Cursor: what the routers ask of the cursor module (any member may be null).
struct FrameCursorHooks {
    void (*followFrame)(FrameId hoverFrame);  // 0: the default cursor
    void (*setShape)(uint32_t shape);         // a system shape below FRAME_CURSORS
    void (*show)(bool show);
    void (*move)(float x, float y);           // normalised pointer position
    void (*restore)();                        // after a drag
};
void FrameSetCursorHooks(const FrameCursorHooks* hooks);

// Non-client areas -------------------------------------------------------------

// The click and track elements of the non-client focus frame ((0, 0) for others).
void FrameGetNonClientElements(FrameId frameId, uint32_t* click, uint32_t* track);
FrameId FrameGetNonClientFocus();
// Captions and hotkey texts are coded texts, shown once decoded. The decoder
// (the text system) calls back on the game thread with the display text.
struct FrameTitleDecoder {
    void (*decode)(const char16_t codedText[], uintptr_t cookie,
                   void (*done)(uintptr_t cookie, const char16_t text[]));
    void (*cancel)(uintptr_t cookie);
};
void FrameSetTitleDecoder(const FrameTitleDecoder* decoder);
void FrameSetTitle(FrameId frameId, const char16_t codedText[]);
void FrameSetHotkeyText(FrameId frameId, const char16_t codedText[]);
// The decoded text; empty while none is decoded.
const char16_t* FrameGetTitle(FrameId frameId);
const char16_t* FrameGetHotkeyText(FrameId frameId);
void FrameReloadTitles();

// Tool tips ---------------------------------------------------------------------

// Anchor and alignment flags of a tip's placement.
enum : uint32_t {
    FRAME_TIP_BOTTOM = 0x1,
    FRAME_TIP_LEFT = 0x2,
    FRAME_TIP_RIGHT = 0x4,
    FRAME_TIP_TOP = 0x8,
};
void FrameSetTooltip(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam, uint32_t createBytes);
void FrameSetTooltipPlacement(FrameId frameId, uint32_t anchorFlags, uint32_t alignFlags, MathVec2 offset);
void FrameClearTooltip(FrameId frameId);
bool FrameHasTooltip(FrameId frameId);
// The frame whose tip is shown (or would be), 0 when none; the tip frame.
FrameId FrameGetTooltipOwner();
FrameId FrameGetTooltipFrame();
// The tip owner: the frame under the pointer, or 0 (the gamepad took over).
void FrameSetTooltipOwner(FrameId frameId);

// Touch -------------------------------------------------------------------------

void FrameSetTouchFlags(FrameId frameId, uint32_t set, uint32_t clear);
uint32_t FrameGetTouchState(FrameId frameId);

// Gamepad -----------------------------------------------------------------------

constexpr uint32_t GAMEPAD_BUTTON_COUNT = 21;
constexpr uint32_t GAMEPAD_AXIS_COUNT = 6;
constexpr uint32_t OS_GAMEPAD_MODIFIER_COUNT = 3;
constexpr uint32_t FRAME_GAMEPAD_MODIFIER_NONE = 0;

// Gamepad flags of a frame.
enum FrameGamepadFlag : uint32_t {
    FRAME_GAMEPAD_ACTIONS = 0x1,
    FRAME_GAMEPAD_AXES = 0x2,
    FRAME_GAMEPAD_BUTTONS = 0x4,
    FRAME_GAMEPAD_FOCUS_TARGET = 0x8,
    FRAME_GAMEPAD_NAVIGABLE = 0x10,
    FRAME_GAMEPAD_SETTLE = 0x20,
    FRAME_GAMEPAD_CONTAINER = 0x40,
    FRAME_GAMEPAD_DIRECTIONS = 0x80,
};

struct FrameGamepadKeyEntry {
    uint32_t key;
    uint32_t tapKey;
    uint32_t holdKey;
};
struct FrameGamepadOverride {
    uint32_t button;
    uint32_t key;
};
struct FrameGamepadKeyEnum {
    uint32_t foundKey;
    uint32_t button;
    uint32_t slot;
    uint32_t entry;  // 0 key, 1 tap key, 2 hold key
};

void FrameEnableGamepad();
bool FrameIsGamepadSupportOn();
void FrameSetGamepadMapping(uint32_t modifierIndex, uint32_t buttonsCount, const FrameGamepadKeyEntry buttons[],
                            uint32_t axisCount, const uint32_t axisActions[]);
void FrameSetGamepadModifierKeys(uint32_t modifierKeyCount, const uint32_t keys[]);
uint32_t FrameGetGamepadModifierKey(uint32_t modifierIndex);
bool FrameIsGamepadModifierActive(uint32_t modifierIndex);
void FrameSetGamepadModifierLatch(bool on);
uint32_t FrameEnumGamepadKey(uint32_t key, FrameGamepadKeyEnum* bindingDesc);
void FrameSetGamepadFlags(FrameId frameId, uint32_t set, uint32_t clear);
void FrameSetGamepadOverrides(FrameId frameId, uint32_t count, const FrameGamepadOverride pairs[]);
void FrameRegisterGamepadInput(FrameId frameId);
void FrameSetGamepadFocusBias(FrameId frameId, float bias);
bool FrameIsGamepadActive();
int32_t FrameGetActiveGamepad();
uint32_t FrameGetGamepadIdleTime();
FrameId FrameGetGamepadFocus();
// Sets the gamepad focus directly (the cursor's snapping does this).
void FrameSetGamepadFocus(FrameId frameId);
// A frame that wants the gamepad cursor while it is up (a window opened for
// the gamepad) counts as the cursor's user until it lets go or is
// destroyed; asking also says that the gamepad is the player's device.
void FrameGamepadFocus(FrameId frameId);
void FrameReleaseGamepadFocus(FrameId frameId);
// The gamepad's event handlers (events 11 to 15).
void FrameInputOnGamepad(uint32_t eventId, const void* data, uint32_t bytes);
// The gamepad pointer of the mouse router: the gamepad drives a virtual
// pointer through the mouse paths while it is on.
void FrameMouseSetGamepadPointer(bool on);
bool FrameMouseIsGamepadPointer();
void FrameMouseGamepadButton(bool down, uint32_t clickFlags, MathVec2 position, uint32_t buttonState);
void FrameMouseGamepadMove(MathVec2 position, uint32_t buttonState);
void FrameMouseGamepadScroll(MathVec2 position, float vertical, float horizontal);

// The gamepad cursor: a frame showing the cursor art above all others
// (hot spot in pixels from the art's top-left corner), with the mouse
// cursor's art (the overlay) in its top-right corner; null removes it.
void FrameSetGamepadCursorArt(HGrTexture texture, MathVec2 artSize, MathVec2 hotSpot, float overlaySize);
// The cursor module hands over the art of the mouse cursor it would show
// (null: the default arrow, which the gamepad cursor does not repeat).
void FrameSetGamepadOverlayArt(HGrTexture texture);
HGrTexture FrameGetGamepadOverlayArt();
// Units per millisecond at full deflection, and per millisecond per second.
void FrameSetGamepadCursorSpeed(float speed, float acceleration);
void FrameSetGamepadDeadZone(MathVec2 deadZone);
// A flick: the stick past threshold and back to rest within seconds;
// frames up to settleArea square units are settled on when the stick
// comes to rest over them.
void FrameSetGamepadFlickParams(float threshold, float seconds, float settleArea);
// The cursor point in root coordinates.
void FrameSetGamepadCursorPos(MathVec2 point);
MathVec2 FrameGetGamepadCursorPos();
// Cursor mode without a frame that uses the cursor (the player's toggle).
void FrameToggleGamepadCursor();
bool FrameIsGamepadCursorMode();
FrameId FrameGetGamepadCursorFrame();
// Half the smaller side of the cursor art (1 before any art): how near the
// cursor a frame counts as under it.
float FrameGetGamepadCursorRadius();
