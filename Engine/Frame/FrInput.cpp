// The start of input routing: the routers' frame parts, their handlers for
// the input events of the live context, the step after each frame and the
// clock they share.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/OsInput.h"

#include <cstring>

namespace {

uint32_t (*s_clock)() = nullptr;
bool s_started = false;

void OnChar(const EventInfo& info, const void* data) {
    if (info.id == EVENT_CHAR)
        FrameInputOnChar(data, info.bytes);
    else
        FrameInputOnCharPosted(data, info.bytes);
}

void OnKey(const EventInfo& info, const void* data) {
    EventKeyData key;
    if (!data || info.bytes < sizeof(key))
        return;
    memcpy(&key, data, sizeof(key));
    if (key.key >= KEYS)
        return;
    if (info.id == EVENT_KEY_DOWN)
        FrameInputOnKeyDown(key.key, key.flag, key.mods);
    else
        FrameInputOnKeyUp(key.key, key.flag, key.mods);
}

void OnIme(const EventInfo& info, const void* data) {
    FrameInputOnIme(info.id, data, info.bytes);
}

void OnMouse(const EventInfo& info, const void* data) {
    FrameInputOnMouse(info.id, data, info.bytes);
}

void OnTouch(const EventInfo& info, const void* data) {
    FrameInputOnTouch(info.id, data, info.bytes);
}

void OnGamepad(const EventInfo& info, const void* data) {
    FrameInputOnGamepad(info.id, data, info.bytes);
}

// After the frame's other render work: the hover and the gamepad's timers.
void OnRender(const EventInfo&, const void* data) {
    uint32_t elapsed = 0;
    if (data)
        memcpy(&elapsed, data, sizeof(elapsed));
    FrameInputPostTick(elapsed);
}

struct Binding {
    uint32_t id;
    EventHandler handler;
};

const Binding kBindings[] = {
    {EVENT_CHAR, OnChar},
    {EVENT_CHAR_POSTED, OnChar},
    {EVENT_PAD_CONNECTED, OnGamepad},
    {EVENT_PAD_DISCONNECTED, OnGamepad},
    {EVENT_PAD_AXIS, OnGamepad},
    {EVENT_PAD_BUTTON_DOWN, OnGamepad},
    {EVENT_PAD_BUTTON_UP, OnGamepad},
    {EVENT_IME_CAND_CHANGE, OnIme},
    {EVENT_IME_CAND_CLOSE, OnIme},
    {EVENT_IME_CAND_OPEN, OnIme},
    {EVENT_IME_STATE, OnIme},
    {EVENT_IME_READING, OnIme},
    {EVENT_IME_READING_CLOSE, OnIme},
    {EVENT_IME_SELECTION, OnIme},
    {EVENT_IME_COMPOSITION, OnIme},
    {EVENT_KEY_DOWN, OnKey},
    {EVENT_KEY_UP, OnKey},
    {EVENT_MOUSE_DELTA, OnMouse},
    {EVENT_BUTTON_DOWN, OnMouse},
    {EVENT_MOUSE_LEAVE, OnMouse},
    {EVENT_MOUSE_MOVE, OnMouse},
    {EVENT_BUTTON_UP, OnMouse},
    {EVENT_WHEEL, OnMouse},
    {EVENT_TOUCH_LIFTED, OnTouch},
    {EVENT_TOUCH_DOWN, OnTouch},
    {EVENT_TOUCH_MOVE, OnTouch},
    {EVENT_TOUCH_UP, OnTouch},
};

// The render step's other handlers (priority 0 and up) run first.
constexpr uint32_t kPostTickPriority = 0;

}  // namespace

void FrameInputRegisterParts() {
    FramePartRegister(FRAME_PART_KEYBOARD, &g_frameKeyboardHooks);
    FramePartRegister(FRAME_PART_MOUSE, &g_frameMouseHooks);
    FramePartRegister(FRAME_PART_NONCLIENT, &g_frameNonClientHooks);
    FramePartRegister(FRAME_PART_TOOLTIP, &g_frameTooltipHooks);
    FramePartRegister(FRAME_PART_TOUCH, &g_frameTouchHooks);
    FramePartRegister(FRAME_PART_GAMEPAD, &g_frameGamepadHooks);
    FrameDrawOrderInvalidate();
}

void FrameInputStart() {
    FrameInputRegisterParts();
    if (s_started)
        return;
    s_started = true;
    for (const Binding& binding : kBindings)
        EventAddHandler(binding.id, binding.handler, 1);
    EventAddHandler(EVENT_RENDER, OnRender, kPostTickPriority);
}

void FrameInputStop() {
    if (!s_started)
        return;
    s_started = false;
    for (const Binding& binding : kBindings)
        EventRemoveHandler(binding.id, binding.handler);
    EventRemoveHandler(EVENT_RENDER, OnRender);
}

void FrameInputPostTick(uint32_t elapsedMs) {
    FrameMousePostTick();
    FrameGamepadStep(elapsedMs);
}

void FrameInputSetClock(uint32_t (*clock)()) {
    s_clock = clock;
}

uint32_t FrameInputNowMs() {
    return s_clock ? s_clock() : ExeTimeGetMs();
}
