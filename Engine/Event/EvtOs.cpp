// OS input records to events, the gamepad comparison and the async input
// state. Everything here runs on the thread of the live context.
#include "Engine/Event/EvtOs.h"

#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <bitset>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The modifiers have the key codes 0 to 2, so a code is also its bit number in mods: key 1 sets
// mask 2.
constexpr uint32_t MODIFIER_KEYS = 3;  // Alt, Ctrl, Shift
constexpr uint32_t REPEAT_FLAG = 1u << 30;

// What the converter knows as it converts.
struct Conversion {
    // Keys with a down event sent and no up event yet; losing activation releases exactly these.
    std::bitset<KEYS> keys;
    uint32_t mods = 0;
    uint32_t buttons = 0;
    float mouseX = 0;
    float mouseY = 0;
    // False until the first move, so that a first position of 0, 0, which equals the initial
    // values, is still reported.
    bool mouseKnown = false;
    // One bit for each button that holds the relative mode. While it is nonzero, mouse moves go
    // out as deltas.
    uint32_t relativeMask = 0;
    uint32_t touches = 0;
    // Zero until the first size record; until then positions and deltas come out as 0.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool padConnected[OS_GAMEPADS] = {};
    // The state last compared; differences from it become events.
    OsGamepadState pads[OS_GAMEPADS] = {};
};

// What queries see: the state as of the events delivered so far.
struct AsyncState {
    std::bitset<KEYS> keys;
    uint32_t mods = 0;
    uint32_t buttonState = 0;
    float mouseX = 0;
    float mouseY = 0;
    int32_t clientSize[2] = {0, 0};
    int32_t scale[2] = {0, 0};
    // Unlike the key and mouse fields, these two are set by EvtOsSetImeState as the record is
    // converted, not by EvtOsApplyEvent.
    uint32_t imeLanguage = 0;
    uint32_t imeMode = 0;
};

// s_conv runs ahead of s_asyncState: it changes as a record is converted, while the keys, buttons
// and positions in s_asyncState change when EvtOsApplyEvent is given the resulting event.
// Converting code has to read s_conv, or several records converted in one go would not see each
// other's effect.
Conversion s_conv;
AsyncState s_asyncState;

void Put(EvtQueue* queue, uint32_t id, const void* data = nullptr, uint32_t bytes = 0) {
    EvtQueuePut(queue, id, bytes, data, 0, nullptr);
}

// The bytes go out as they lie in memory, so T must be a plain type with the layout that receivers
// copy back out, as EvtOsApplyEvent does.
template <typename T>
void PutData(EvtQueue* queue, uint32_t id, const T& data) {
    Put(queue, id, &data, sizeof(data));
}

// Turns a pixel into a fraction of the client area with y pointing up. At a height of 600 the
// bottom row 599 gives 1 - 600/600 = 0 and the top row 0 gives 1 - 1/600; the + 1 is what puts the
// bottom row at exactly 0. A zero width or height gives 0 instead of a division by zero.
void NormalisedPos(int32_t x, int32_t y, float* outX, float* outY) {
    *outX = s_conv.clientWidth ? float(x) / float(s_conv.clientWidth) : 0.0f;
    *outY = s_conv.clientHeight ? 1.0f - float(y + 1) / float(s_conv.clientHeight) : 0.0f;
}

// The button mask is a parameter because a lost capture reports 0 while s_conv.buttons is still
// being read.
void PutMouse(EvtQueue* queue, uint32_t id, uint32_t button, uint32_t flag, float x, float y,
              uint32_t buttons) {
    PutData(queue, id, EventMouseData{button, flag, x, y, buttons, s_conv.mods});
}

// The record's x and y are distances here, so y is only negated, without the offset of
// NormalisedPos: 6 pixels down at a height of 600 give -0.01. The stored mouse position is not
// touched.
void MouseDelta(EvtQueue* queue, const OsInputRecord& record) {
    const float dx = s_conv.clientWidth ? float(record.x) / float(s_conv.clientWidth) : 0.0f;
    const float dy = s_conv.clientHeight ? -float(record.y) / float(s_conv.clientHeight) : 0.0f;
    PutMouse(queue, EVENT_MOUSE_DELTA, BUTTON_NONE, 0, dx, dy, s_conv.buttons);
}

// State changes before the event is built, so the down event of a modifier already carries its own
// bit, and its up event in KeyUp no longer does. Repeated downs are passed on, one event for each
// record.
void KeyDown(EvtQueue* queue, uint32_t key, uint32_t flag) {
    s_conv.keys.set(key);
    if (key < MODIFIER_KEYS)
        s_conv.mods |= 1u << key;
    PutData(queue, EVENT_KEY_DOWN, EventKeyData{key, flag, s_conv.mods});
}

void KeyUp(EvtQueue* queue, uint32_t key, uint32_t flag) {
    s_conv.keys.reset(key);
    if (key < MODIFIER_KEYS)
        s_conv.mods &= ~(1u << key);
    PutData(queue, EVENT_KEY_UP, EventKeyData{key, flag, s_conv.mods});
}

// A button of the relative mode went up: its bit leaves the mask (the mode
// ends with the last one) and the event tells, whether or not other buttons
// still hold the mode.
void ReleaseRelative(EvtQueue* queue, uint32_t button) {
    s_conv.relativeMask &= ~(1u << button);
    if (!s_conv.relativeMask)
        OsInputReleaseMouse();
    // 1 tells that a button left the mode; EvtOsBeginRelativeMouse sends 0 when the mode starts.
    const uint32_t released = 1;
    PutData(queue, EVENT_RELATIVE_MOUSE, released);
}

void ButtonDown(EvtQueue* queue, uint32_t button, uint32_t flag, float x, float y) {
    // One down event per press. If touch point 0 and the mouse both press the left button, the
    // second down is dropped, the first up ends the press and the second up is dropped in
    // ButtonUp.
    if (button >= BUTTONS || (s_conv.buttons & (1u << button)))
        return;
    s_conv.buttons |= 1u << button;
    if (s_conv.relativeMask) {
        x = std::numeric_limits<float>::infinity();
        y = s_conv.mouseY;
    }
    s_conv.mouseX = x;
    s_conv.mouseY = y;
    PutMouse(queue, EVENT_BUTTON_DOWN, button, flag, x, y, s_conv.buttons);
}

void ButtonUp(EvtQueue* queue, uint32_t button, float x, float y) {
    if (button >= BUTTONS || !(s_conv.buttons & (1u << button)))
        return;
    s_conv.buttons &= ~(1u << button);
    if (s_conv.relativeMask & (1u << button)) {
        // The release is queued ahead of the button-up, which then carries the stored position and
        // not the record's.
        ReleaseRelative(queue, button);
        x = s_conv.mouseX;
        y = s_conv.mouseY;
    }
    s_conv.mouseX = x;
    s_conv.mouseY = y;
    PutMouse(queue, EVENT_BUTTON_UP, button, 0, x, y, s_conv.buttons);
}

void MouseMove(EvtQueue* queue, float x, float y) {
    // Exact comparison is enough, as the same pixel in the same client size always gives the same
    // floats.
    if (s_conv.mouseKnown && x == s_conv.mouseX && y == s_conv.mouseY)
        return;
    s_conv.mouseKnown = true;
    s_conv.mouseX = x;
    s_conv.mouseY = y;
    PutMouse(queue, EVENT_MOUSE_MOVE, BUTTON_NONE, 0, x, y, s_conv.buttons);
}

// Input-method records carry a heap block: a header of `words` words whose
// last gives the byte count of the data after it.
void PutBlock(EvtQueue* queue, uint32_t id, const OsInputRecord& record, uint32_t words) {
    const auto* block = static_cast<const uint32_t*>(record.block);
    if (!block) {
        LogWrite(LOG_ERROR, "Input: input-method record %u without its block", record.kind);
        return;
    }
    // For a header of 4 words the count is block[3] and the data starts at block + 4; the header
    // is sent whole, count included.
    const uint32_t dataBytes = block[words - 1];
    EvtQueuePut(queue, id, words * 4, block, dataBytes, block + words);
}

void PutListBlock(EvtQueue* queue, const OsInputRecord& record) {
    const auto* block = static_cast<const uint32_t*>(record.block);
    if (!block)
        return;
    // This block has 8 header words and no total: words 6 and 7 add up to the byte count of the
    // data behind them. The event's header gets that sum as a ninth word, so 10 and 6 give 16.
    uint32_t header[9];
    memcpy(header, block, 32);
    header[8] = block[6] + block[7];
    EvtQueuePut(queue, EVENT_IME_COMPOSITION, sizeof(header), header, header[8], block + 8);
}

void Touch(EvtQueue* queue, const OsInputRecord& record) {
    const uint32_t point = record.value;
    // touches has 32 bits, and a shift by 32 or more would be undefined.
    if (point >= 32)
        return;
    float x, y;
    NormalisedPos(record.x, record.y, &x, &y);
    const uint32_t bit = 1u << point;
    switch (record.kind) {
        case OS_INPUT_TOUCH_DOWN:
            // A repeated down, like an up without a down below, returns here and so does not reach
            // the mouse part either.
            if (s_conv.touches & bit)
                return;
            s_conv.touches |= bit;
            PutData(queue, EVENT_TOUCH_DOWN, EventTouchData{point, x, y, record.flag, s_conv.touches});
            break;
        case OS_INPUT_TOUCH_MOVE:
            PutData(queue, EVENT_TOUCH_MOVE, EventTouchData{point, x, y, 0, s_conv.touches});
            break;
        default:
            if (!(s_conv.touches & bit))
                return;
            s_conv.touches &= ~bit;
            PutData(queue, EVENT_TOUCH_UP, EventTouchData{point, x, y, 0, s_conv.touches});
            break;
    }
    // The first finger also drives the mouse, as a left button.
    if (point != 0)
        return;
    // Sent ahead of the button-down, so the mouse is at the finger before the press is reported.
    if (record.kind != OS_INPUT_TOUCH_UP)
        MouseMove(queue, x, y);
    if (record.kind == OS_INPUT_TOUCH_DOWN)
        ButtonDown(queue, BUTTON_LEFT, 0, x, y);
    else if (record.kind == OS_INPUT_TOUCH_UP)
        ButtonUp(queue, BUTTON_LEFT, x, y);
}

// A cancel brings no positions, so each finger goes up at the last mouse position. Every event
// carries the mask of the fingers still left: with points 0 and 2 down, the masks are 4 and then
// 0.
void TouchCancelAll(EvtQueue* queue) {
    for (uint32_t point = 0; point < 32; ++point) {
        if (!(s_conv.touches & (1u << point)))
            continue;
        s_conv.touches &= ~(1u << point);
        PutData(queue, EVENT_TOUCH_UP,
                EventTouchData{point, s_conv.mouseX, s_conv.mouseY, 0, s_conv.touches});
        if (point == 0)
            ButtonUp(queue, BUTTON_LEFT, s_conv.mouseX, s_conv.mouseY);
    }
}

// A stick is compared as a pair and sends both its values when either has changed; a trigger sends
// one value and 0. The second field of the data tells which: 0 and 1 for the left and right stick,
// 2 and 3 for the left and right trigger.
void ComparePad(EvtQueue* queue, uint32_t pad, const OsGamepadState& now) {
    OsGamepadState& old = s_conv.pads[pad];
    if (old.leftX != now.leftX || old.leftY != now.leftY)
        PutData(queue, EVENT_PAD_AXIS, EventPadAxisData{pad, 0, now.leftX, now.leftY});
    if (old.rightX != now.rightX || old.rightY != now.rightY)
        PutData(queue, EVENT_PAD_AXIS, EventPadAxisData{pad, 1, now.rightX, now.rightY});
    if (old.leftTrigger != now.leftTrigger)
        PutData(queue, EVENT_PAD_AXIS, EventPadAxisData{pad, 2, now.leftTrigger, 0});
    if (old.rightTrigger != now.rightTrigger)
        PutData(queue, EVENT_PAD_AXIS, EventPadAxisData{pad, 3, now.rightTrigger, 0});
    // The exclusive or leaves the bits that differ: from 5 to 6 it is 3, so button 0 goes up,
    // button 1 goes down and button 2 sends nothing.
    const uint32_t changed = old.buttons ^ now.buttons;
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if (!(changed & (1u << bit)))
            continue;
        const uint32_t data[2] = {pad, bit};
        Put(queue, (now.buttons & (1u << bit)) ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP, data,
            sizeof(data));
    }
    // Must come last, since old refers to the stored state that the comparisons above read.
    old = now;
}

}  // namespace

// Turns one record into any number of events, or none, and updates s_conv on the way. It takes
// over record.block and frees it at the end, so a case has to leave by break; a return would leak
// the block, and the caller must not use it afterwards.
void EvtOsConvert(EvtQueue* queue, const OsInputRecord& record) {
    float x, y;
    switch (record.kind) {
        case OS_INPUT_CHAR:
        case OS_INPUT_CHAR_POSTED: {
            const EventCharData data{record.value & 0xFFFF,
                                     (record.flag & REPEAT_FLAG) ? EVENT_CHAR_REPEAT : 0, s_conv.mods};
            PutData(queue, record.kind == OS_INPUT_CHAR ? EVENT_CHAR : EVENT_CHAR_POSTED, data);
            break;
        }
        case OS_INPUT_APP_0:
            Put(queue, EVENT_APP_0);
            break;
        case OS_INPUT_APP_1:
            Put(queue, EVENT_APP_1);
            break;
        case OS_INPUT_DPI_CHANGE: {
            const int32_t pair[2] = {record.x, record.y};
            Put(queue, EVENT_DPI_CHANGE, pair, sizeof(pair));
            // Stored now and again by EvtOsApplyEvent, so EvtOsGetScale gives the new pair even
            // before the event is delivered.
            memcpy(s_asyncState.scale, pair, sizeof(pair));
            break;
        }
        case OS_INPUT_IME_CAND_CHANGE:
            PutBlock(queue, EVENT_IME_CAND_CHANGE, record, 8);
            break;
        case OS_INPUT_IME_CAND_OPEN:
            PutBlock(queue, EVENT_IME_CAND_OPEN, record, 8);
            break;
        case OS_INPUT_IME_CAND_CLOSE:
            Put(queue, EVENT_IME_CAND_CLOSE);
            break;
        case OS_INPUT_IME_STATE:
        case OS_INPUT_IME_SELECTION: {
            const uint32_t data[3] = {uint32_t(record.x), record.value, record.flag};
            Put(queue, record.kind == OS_INPUT_IME_STATE ? EVENT_IME_STATE : EVENT_IME_SELECTION, data,
                sizeof(data));
            // Both kinds share one data layout, but only the state record updates the language,
            // from flag, and the mode, from value.
            if (record.kind == OS_INPUT_IME_STATE)
                EvtOsSetImeState(record.flag, record.value);
            break;
        }
        case OS_INPUT_IME_READING:
            PutBlock(queue, EVENT_IME_READING, record, 4);
            break;
        case OS_INPUT_IME_READING_CLOSE:
            Put(queue, EVENT_IME_READING_CLOSE);
            break;
        case OS_INPUT_IME_COMPOSITION:
            PutListBlock(queue, record);
            break;
        case OS_INPUT_KEY_DOWN:
            if (record.value < KEYS)
                KeyDown(queue, record.value, record.flag);
            break;
        case OS_INPUT_KEY_UP:
            if (record.value >= KEYS)
                break;
            // Print Screen is reported only when released.
            if (!s_conv.keys.test(record.value)) {
                if (record.value != KEY_PRINT_SCREEN)
                    break;
                // Supplies the missing down, so that receivers still get a pair; for other keys an
                // up without a down is dropped.
                KeyDown(queue, record.value, record.flag);
            }
            KeyUp(queue, record.value, record.flag);
            break;
        case OS_INPUT_FOCUS_LOST:
            Put(queue, EVENT_FOCUS_LOST);
            break;
        case OS_INPUT_MOUSE_DELTA:
            MouseDelta(queue, record);
            break;
        case OS_INPUT_BUTTON_DOWN:
            NormalisedPos(record.x, record.y, &x, &y);
            ButtonDown(queue, record.value, record.flag, x, y);
            break;
        case OS_INPUT_MOUSE_LEAVE:
            Put(queue, EVENT_MOUSE_LEAVE);
            break;
        case OS_INPUT_MOUSE_MOVE:
            // In relative mode the x and y of a move record are taken as distances.
            if (s_conv.relativeMask) {
                MouseDelta(queue, record);
                break;
            }
            NormalisedPos(record.x, record.y, &x, &y);
            MouseMove(queue, x, y);
            break;
        case OS_INPUT_BUTTON_UP:
            NormalisedPos(record.x, record.y, &x, &y);
            ButtonUp(queue, record.value, x, y);
            break;
        case OS_INPUT_CAPTURE_LOST:
            // The mode ends for all its buttons with a single event, not one for each as in
            // ReleaseRelative.
            if (s_conv.relativeMask) {
                s_conv.relativeMask = 0;
                OsInputReleaseMouse();
                const uint32_t released = 1;
                PutData(queue, EVENT_RELATIVE_MOUSE, released);
            }
            // Each up reports a mask of 0, as all buttons go at once. The mask itself is cleared
            // only after the loop, which still needs it.
            for (uint32_t button = 0; button < BUTTONS; ++button)
                if (s_conv.buttons & (1u << button))
                    PutMouse(queue, EVENT_BUTTON_UP, button, 0, s_conv.mouseX, s_conv.mouseY, 0);
            s_conv.buttons = 0;
            break;
        case OS_INPUT_WHEEL: {
            if (s_conv.relativeMask)
                break;
            NormalisedPos(record.x, record.y, &x, &y);
            s_conv.mouseX = x;
            s_conv.mouseY = y;
            // The signed wheel value travels as the bits of a float in the field that otherwise
            // holds the button number: -120 becomes -120.0f and is sent as 0xC2F00000. A receiver
            // has to copy the bits back into a float; converting the integer would give a wrong
            // number.
            const float delta = float(int32_t(record.value));
            uint32_t deltaBits;
            memcpy(&deltaBits, &delta, sizeof(deltaBits));
            PutMouse(queue, EVENT_WHEEL, deltaBits, 0, x, y, s_conv.buttons);
            break;
        }
        case OS_INPUT_MOVE: {
            const int32_t pair[2] = {record.x, record.y};
            Put(queue, EVENT_WINDOW_MOVE, pair, sizeof(pair));
            break;
        }
        case OS_INPUT_25:
            Put(queue, EVENT_INPUT_37);
            break;
        case OS_INPUT_APP_ACTIVATE: {
            const uint32_t active = record.value ? 1 : 0;
            PutData(queue, EVENT_ACTIVATE, active);
            break;
        }
        case OS_INPUT_ACTIVATE:
            // A window that loses activation gets no key-ups: release every key.
            if (record.value)
                break;
            for (uint32_t key = 0; key < KEYS; ++key)
                if (s_conv.keys.test(key))
                    PutData(queue, EVENT_KEY_UP, EventKeyData{key, 0, 0});
            // Done after the loop, which reads the set. The ups do not go through KeyUp, so
            // nothing else clears the keys and modifiers.
            s_conv.keys.reset();
            s_conv.mods = 0;
            break;
        case OS_INPUT_FOCUS_GAINED:
            Put(queue, EVENT_FOCUS_GAINED);
            break;
        case OS_INPUT_SIZE: {
            // Kept at conversion, so records that follow in the same pump are already divided by
            // the new size.
            s_conv.clientWidth = record.x;
            s_conv.clientHeight = record.y;
            const int32_t pair[2] = {record.x, record.y};
            Put(queue, EVENT_SIZE, pair, sizeof(pair));
            break;
        }
        case OS_INPUT_TOUCH_CANCEL_ALL:
            TouchCancelAll(queue);
            break;
        case OS_INPUT_TOUCH_DOWN:
        case OS_INPUT_TOUCH_MOVE:
        case OS_INPUT_TOUCH_UP:
            Touch(queue, record);
            break;
        default:
            break;
    }
    free(record.block);
}

void EvtOsPollGamepads(EvtQueue* queue) {
    for (uint32_t pad = 0; pad < OS_GAMEPADS; ++pad) {
        OsGamepadState now;
        const bool connected = OsGamepadRead(pad, &now);
        if (connected && !s_conv.padConnected[pad]) {
            // Starting from an empty state makes buttons already held and sticks already tilted go
            // out as changes, after the connect event.
            s_conv.pads[pad] = OsGamepadState{};
            s_conv.padConnected[pad] = true;
            PutData(queue, EVENT_PAD_CONNECTED, pad);
        }
        // Lets through a pad that has just gone away as well, for one last comparison.
        if (!s_conv.padConnected[pad])
            continue;
        // A lost pad is compared with an empty state, so its held buttons go up and its axes
        // return to zero before the disconnect event.
        ComparePad(queue, pad, connected ? now : OsGamepadState{});
        if (!connected) {
            s_conv.padConnected[pad] = false;
            PutData(queue, EVENT_PAD_DISCONNECTED, pad);
        }
    }
}

void EventPumpOsMessages(EventContext* context) {
    // The quit is only remembered here and queued at the very end, behind all input gathered by
    // this call.
    const bool quit = OsInputPump();
    OsInputRecord record;
    while (OsInputGetRecord(&record))
        EvtOsConvert(&context->input, record);
    EvtOsPollGamepads(&context->input);
    // Records of the outside input platforms go through the same conversion.
    OsInputPollPlatforms(
        [](void* queue, const OsInputRecord& platformRecord) {
            // The lambda captures nothing; the queue reaches it through the void pointer.
            EvtOsConvert(static_cast<EvtQueue*>(queue), platformRecord);
        },
        &context->input);
    if (quit)
        Put(&context->input, EVENT_QUIT);
}

// Returns 0 when the mouse could not be captured or the event not queued, and 1 otherwise, also
// when there was nothing to do: the button is not held as of the delivered events, or it holds the
// mode already.
uint32_t EvtOsBeginRelativeMouse(uint32_t button, EvtQueue* queue) {
    ASSERTMSG(s_asyncState.buttonState, "s_asyncState.buttonState");
    if (button >= BUTTONS || !(s_asyncState.buttonState & (1u << button)) ||
        (s_conv.relativeMask & (1u << button)))
        return 1;
    if (!OsInputCaptureMouse())
        return 0;
    // Read before the bit is set: the first button announces the mode, and a further one only
    // joins the mask.
    const bool first = !s_conv.relativeMask;
    s_conv.relativeMask |= 1u << button;
    if (first) {
        const uint32_t entered = 0;
        if (!EvtQueuePut(queue, EVENT_RELATIVE_MOUSE, sizeof(entered), &entered, 0, nullptr))
            return 0;
    }
    return 1;
}

// Brings the state that queries see up to the given event. Data shorter than the expected type
// leaves the state unchanged, and copying with memcpy puts no demand on the alignment of data.
void EvtOsApplyEvent(uint32_t id, uint32_t bytes, const void* data) {
    switch (id) {
        case EVENT_DPI_CHANGE:
            if (bytes >= sizeof(s_asyncState.scale))
                memcpy(s_asyncState.scale, data, sizeof(s_asyncState.scale));
            break;
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP: {
            EventKeyData key;
            if (bytes < sizeof(key))
                break;
            memcpy(&key, data, sizeof(key));
            // The key comes from the event's bytes, so its range is checked again; bitset::set
            // throws on an index past its size.
            if (key.key < KEYS)
                s_asyncState.keys.set(key.key, id == EVENT_KEY_DOWN);
            // Taken whole from the event, not worked out from the key, so the ups sent on lost
            // activation, which carry 0, clear all modifiers.
            s_asyncState.mods = key.mods;
            break;
        }
        // EVENT_MOUSE_DELTA is left out of this group: its x and y are distances and would
        // overwrite the position.
        case EVENT_BUTTON_DOWN:
        case EVENT_MOUSE_MOVE:
        case EVENT_BUTTON_UP:
        case EVENT_WHEEL: {
            EventMouseData mouse;
            if (bytes < sizeof(mouse))
                break;
            memcpy(&mouse, data, sizeof(mouse));
            s_asyncState.mouseX = mouse.x;
            s_asyncState.mouseY = mouse.y;
            s_asyncState.buttonState = mouse.buttons;
            break;
        }
        case EVENT_SIZE:
            if (bytes >= sizeof(s_asyncState.clientSize))
                memcpy(s_asyncState.clientSize, data, sizeof(s_asyncState.clientSize));
            break;
        default:
            break;
    }
}

bool EvtOsIsKeyDown(uint32_t key) {
    ASSERTMSG(key < KEYS, "key < KEYS");
    // The range is tested again for the case that execution goes on after the assert, since
    // bitset::test would throw.
    return key < KEYS && s_asyncState.keys.test(key);
}

bool EvtOsIsKeyDownNow(uint32_t key) {
    // Asks the OS layer and not s_asyncState, so the answer can differ from EvtOsIsKeyDown while
    // key events are still queued.
    return OsInputIsKeyDown(key);
}

bool EvtOsIsButtonDown(uint32_t button) {
    ASSERTMSG(button < BUTTONS, "button < BUTTONS");
    return button < BUTTONS && (s_asyncState.buttonState & (1u << button));
}

uint32_t EvtOsGetModifiers() {
    return s_asyncState.mods;
}

void EvtOsGetMousePos(float* x, float* y) {
    *x = s_asyncState.mouseX;
    *y = s_asyncState.mouseY;
}

void EvtOsGetScale(int32_t pair[2]) {
    memcpy(pair, s_asyncState.scale, sizeof(s_asyncState.scale));
}

// Gives 0 by 0 until a size event has been delivered. NormalisedPos uses the size in s_conv, which
// may be newer.
void EvtOsGetClientSize(int32_t size[2]) {
    memcpy(size, s_asyncState.clientSize, sizeof(s_asyncState.clientSize));
}

uint32_t EvtOsGetImeLanguage() {
    return s_asyncState.imeLanguage;
}

uint32_t EvtOsGetImeMode() {
    return s_asyncState.imeMode;
}

void EvtOsSetImeState(uint32_t language, uint32_t mode) {
    s_asyncState.imeLanguage = language;
    s_asyncState.imeMode = mode;
}

void EvtOsResetForTests() {
    // Has to come before the reset, which clears the mask that tells whether the mouse is still
    // captured.
    if (s_conv.relativeMask)
        OsInputReleaseMouse();
    s_conv = Conversion{};
    s_asyncState = AsyncState{};
}
