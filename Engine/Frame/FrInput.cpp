// The routers' place in the frame system: their frame parts, their handlers
// for the input events of the live context (registered by FrameInit through
// the input hooks), the step after each frame and the clock they share.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/OsInput.h"
#include "Engine/Frame/FrameSys.h"

#include <cstring>

namespace {

// Null means that FrameInputNowMs reads the program clock; FrameInputSetClock puts another source
// in its place.
uint32_t (*s_clock)() = nullptr;

// The input events the routers take; event 20 (the input-method state) is
// the frame system's, which hands it over through the hooks.
const uint32_t kEvents[] = {
    EVENT_CHAR,          EVENT_CHAR_POSTED,       EVENT_PAD_CONNECTED, EVENT_PAD_DISCONNECTED,
    EVENT_PAD_AXIS,      EVENT_PAD_BUTTON_DOWN,   EVENT_PAD_BUTTON_UP, EVENT_IME_CAND_CHANGE,
    EVENT_IME_CAND_CLOSE, EVENT_IME_CAND_OPEN,    EVENT_IME_READING,   EVENT_IME_READING_CLOSE,
    EVENT_IME_SELECTION, EVENT_IME_COMPOSITION,   EVENT_KEY_DOWN,      EVENT_KEY_UP,
    EVENT_MOUSE_DELTA,   EVENT_BUTTON_DOWN,       EVENT_MOUSE_LEAVE,   EVENT_MOUSE_MOVE,
    EVENT_BUTTON_UP,     EVENT_WHEEL,             EVENT_TOUCH_LIFTED,  EVENT_TOUCH_DOWN,
    EVENT_TOUCH_MOVE,    EVENT_TOUCH_UP,
};

// Passes the live context's events into the same dispatch that can be called directly with an id,
// a payload and its size, so both ways in are routed alike.
void OnInput(const EventInfo& info, const void* data) {
    FrameInputDispatch(info.id, data, info.bytes);
}

void RegisterHandlers() {
    // An id in this table also needs a case in FrameInputDispatch, or its events end in the
    // default branch and are dropped.
    for (uint32_t id : kEvents)
        EventAddHandler(id, OnInput, 0);
}

void UnregisterHandlers() {
    // Walks the table used for registering, so the two stay in step when an event is added.
    for (uint32_t id : kEvents)
        EventRemoveHandler(id, OnInput);
}

void UpdateHover() {
    FrameMousePostTick();
}

// A focus request may come with the id of a frame that is gone by now; it is then ignored and the
// focus stays where it is.
void SetFocus(FrameId frameId) {
    if (FrameIsValid(frameId))
        FrameSetFocus(frameId);
}

void Shutdown() {
    // FrameKbReset asserts that no frame has the focus and that no modal frame is up, so this hook
    // may run only once both are cleared.
    FrameKbReset();
    FrameMouseReset();
    FrameGamepadReset();
}

// The entries are matched by position, so their order must follow the fields of FrameInputHooks.
const FrameInputHooks kHooks = {RegisterHandlers, UnregisterHandlers, UpdateHover,  FrameGamepadStep,
                                FrameKbImeState,  Shutdown,           SetFocus,     FrameMarkHoverDirty};

}  // namespace

// Routes one event by its id. The payload is untyped, so its size travels along and is checked
// before the payload is read.
void FrameInputDispatch(uint32_t eventId, const void* data, uint32_t bytes) {
    switch (eventId) {
        case EVENT_CHAR:
            FrameInputOnChar(data, bytes);
            return;
        case EVENT_CHAR_POSTED:
            FrameInputOnCharPosted(data, bytes);
            return;
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP: {
            EventKeyData key;
            // A missing or short payload is dropped. The copy below also spares the code any
            // assumption about how the payload is aligned.
            if (!data || bytes < sizeof(key))
                return;
            memcpy(&key, data, sizeof(key));
            // The key indexes the remap table, which has KEYS entries, so KEYS - 1 is the last
            // code let through.
            if (key.key >= KEYS)
                return;
            if (eventId == EVENT_KEY_DOWN)
                FrameInputOnKeyDown(key.key, key.flag, key.mods);
            else
                FrameInputOnKeyUp(key.key, key.flag, key.mods);
            return;
        }
        case EVENT_IME_CAND_CHANGE:
        case EVENT_IME_CAND_CLOSE:
        case EVENT_IME_CAND_OPEN:
        case EVENT_IME_READING:
        case EVENT_IME_READING_CLOSE:
        case EVENT_IME_SELECTION:
        case EVENT_IME_COMPOSITION:
            FrameInputOnIme(eventId, data, bytes);
            return;
        case EVENT_MOUSE_DELTA:
        case EVENT_BUTTON_DOWN:
        case EVENT_MOUSE_LEAVE:
        case EVENT_MOUSE_MOVE:
        case EVENT_BUTTON_UP:
        case EVENT_WHEEL:
            FrameInputOnMouse(eventId, data, bytes);
            return;
        case EVENT_TOUCH_LIFTED:
        case EVENT_TOUCH_DOWN:
        case EVENT_TOUCH_MOVE:
        case EVENT_TOUCH_UP:
            FrameInputOnTouch(eventId, data, bytes);
            return;
        case EVENT_PAD_CONNECTED:
        case EVENT_PAD_DISCONNECTED:
        case EVENT_PAD_AXIS:
        case EVENT_PAD_BUTTON_DOWN:
        case EVENT_PAD_BUTTON_UP:
            FrameInputOnGamepad(eventId, data, bytes);
            return;
        default:
            return;
    }
}

// FrameInputUninstall clears the same six slots, so a part added here must be added there too.
void FrameInputInstall() {
    FramePartRegister(FRAME_PART_KEYBOARD, &g_frameKeyboardHooks);
    FramePartRegister(FRAME_PART_MOUSE, &g_frameMouseHooks);
    FramePartRegister(FRAME_PART_NONCLIENT, &g_frameNonClientHooks);
    FramePartRegister(FRAME_PART_TOOLTIP, &g_frameTooltipHooks);
    FramePartRegister(FRAME_PART_TOUCH, &g_frameTouchHooks);
    FramePartRegister(FRAME_PART_GAMEPAD, &g_frameGamepadHooks);
    FrameSetInputHooks(&kHooks);
}

void FrameInputUninstall() {
    for (FramePartSlot slot : {FRAME_PART_KEYBOARD, FRAME_PART_MOUSE, FRAME_PART_NONCLIENT, FRAME_PART_TOOLTIP,
                               FRAME_PART_TOUCH, FRAME_PART_GAMEPAD})
        FramePartRegister(slot, nullptr);
    FrameSetInputHooks(nullptr);
}

// Does in one call what the hover and gamepad hooks do separately: first the hover, then the
// gamepad with the elapsed time.
void FrameInputPostTick(uint32_t elapsedMs) {
    FrameMousePostTick();
    FrameGamepadStep(elapsedMs);
}

// Passing null brings back the program clock.
void FrameInputSetClock(uint32_t (*clock)()) {
    s_clock = clock;
}

uint32_t FrameInputNowMs() {
    return s_clock ? s_clock() : ExeTimeGetMs();
}
