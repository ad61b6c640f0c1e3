// Desktop input events to OS input records. Runs on the game thread, from
// the window layer's input hook, before the window handles the event itself.
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/ImeInput.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>

#include <cstring>

namespace {

// The already-down flag of key and character records.
constexpr uint32_t REPEAT_FLAG = 1u << 30;
// One notch of the wheel.
constexpr int WHEEL_NOTCH = 120;
constexpr unsigned MAX_FINGERS = 10;

struct SdlInputState {
    uint32_t buttonsHeld = 0;
    // Shift as the latest key event reported it.
    bool shiftDown = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    SDL_FingerID fingers[MAX_FINGERS] = {};
    bool fingerDown[MAX_FINGERS] = {};
    // The window's client size has been reported (pointer positions are
    // read against it).
    bool sizeKnown = false;
};

SdlInputState& State() {
    static SdlInputState state;
    return state;
}

void Push(uint32_t kind, int32_t x = 0, int32_t y = 0, uint32_t value = 0, uint32_t flag = 0) {
    OsInputPushRecord(OsInputRecord{kind, x, y, value, flag, nullptr});
}

// SDL numbers buttons from 1 (left, middle, right, X1, X2).
bool ButtonOf(uint8_t sdlButton, uint32_t* button) {
    if (sdlButton < SDL_BUTTON_LEFT || sdlButton > SDL_BUTTON_X2)
        return false;
    *button = uint32_t(sdlButton - SDL_BUTTON_LEFT);
    return true;
}

void Key(const SDL_KeyboardEvent& event) {
    const uint32_t key = OsInputKeyFromScancode(event.keysym.scancode);
    const bool down = event.type == SDL_KEYDOWN;
    State().shiftDown = (event.keysym.mod & KMOD_SHIFT) != 0;
    // Alt+F4 and Alt+Enter stay with the desktop (close, full screen).
    if (down && (event.keysym.mod & KMOD_ALT) && (key == KEY_F4 || key == KEY_ENTER))
        return;
    Push(down ? OS_INPUT_KEY_DOWN : OS_INPUT_KEY_UP, 0, 0, key, event.repeat ? REPEAT_FLAG : 0);
}

// Text arrives as UTF-8; characters go out as UTF-16 units (a pair for
// characters beyond the basic plane). Malformed bytes are skipped.
void Text(const SDL_TextInputEvent& event) {
    const auto* text = reinterpret_cast<const unsigned char*>(event.text);
    const size_t length = strnlen(event.text, sizeof(event.text));
    for (size_t i = 0; i < length;) {
        const unsigned lead = text[i];
        const unsigned extra = lead < 0x80             ? 0
                               : (lead & 0xE0) == 0xC0 ? 1
                               : (lead & 0xF0) == 0xE0 ? 2
                               : (lead & 0xF8) == 0xF0 ? 3
                                                       : 4;
        if (extra == 4 || i + extra >= length + (extra ? 0 : 1)) {
            ++i;
            continue;
        }
        char32_t c = extra ? lead & (0x3F >> extra) : lead;
        bool valid = true;
        for (unsigned k = 1; k <= extra; ++k) {
            valid = valid && (text[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (text[i + k] & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += extra + 1;
        if (c < 32 || c == 127 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            continue;
        if (c >= 0x10000) {
            Push(OS_INPUT_CHAR, 0, 0, 0xD800 + ((c - 0x10000) >> 10), 0);
            Push(OS_INPUT_CHAR, 0, 0, 0xDC00 + ((c - 0x10000) & 0x3FF), 0);
        } else {
            Push(OS_INPUT_CHAR, 0, 0, uint32_t(c), 0);
        }
    }
}

// Reports the client size of the event's window unless it has been: a
// window made at its final size (borderless over the display) may never see
// a size change, and the pointer's positions are read against this size.
void KnowSize(uint32_t windowId) {
    SdlInputState& state = State();
    if (state.sizeKnown)
        return;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int width = 0, height = 0;
    if (window)
        SDL_GetWindowSize(window, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    state.sizeKnown = true;
    Push(OS_INPUT_SIZE, width, height);
}

void MouseMotion(const SDL_MouseMotionEvent& event) {
    KnowSize(event.windowID);
    SdlInputState& state = State();
    if (OsInputIsMouseCaptured()) {
        if (event.xrel || event.yrel)
            Push(OS_INPUT_MOUSE_DELTA, event.xrel, event.yrel);
        return;
    }
    state.mouseX = event.x;
    state.mouseY = event.y;
    Push(OS_INPUT_MOUSE_MOVE, event.x, event.y);
}

void MouseButton(const SDL_MouseButtonEvent& event) {
    KnowSize(event.windowID);
    uint32_t button;
    if (!ButtonOf(event.button, &button))
        return;
    SdlInputState& state = State();
    if (!OsInputIsMouseCaptured()) {
        state.mouseX = event.x;
        state.mouseY = event.y;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        state.buttonsHeld |= 1u << button;
        Push(OS_INPUT_BUTTON_DOWN, state.mouseX, state.mouseY, button, event.clicks == 2 ? 1u : 0u);
    } else {
        state.buttonsHeld &= ~(1u << button);
        Push(OS_INPUT_BUTTON_UP, state.mouseX, state.mouseY, button, 0);
    }
}

void Wheel(const SDL_MouseWheelEvent& event) {
    KnowSize(event.windowID);
    int32_t delta = event.y * WHEEL_NOTCH;
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        delta = -delta;
    if (!delta)
        return;
    // The wheel turns where the pointer last moved, as the buttons do: the
    // event's own mouseX/mouseY were seen stuck at one point under X while
    // the pointer moved, sending every turn to whatever lay there.
    const SdlInputState& state = State();
    Push(OS_INPUT_WHEEL, state.mouseX, state.mouseY, uint32_t(delta), 0);
}

void Window(const SDL_WindowEvent& event) {
    SdlInputState& state = State();
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            Push(OS_INPUT_MOVE, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            state.sizeKnown = true;
            Push(OS_INPUT_SIZE, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            KnowSize(event.windowID);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            Push(OS_INPUT_MOUSE_LEAVE);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(OS_INPUT_ACTIVATE, 0, 0, 1);
            Push(OS_INPUT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing the focus ends the implicit capture of held buttons.
            if (state.buttonsHeld) {
                state.buttonsHeld = 0;
                Push(OS_INPUT_CAPTURE_LOST);
            }
            // Keys released elsewhere are never reported to this window.
            state.shiftDown = false;
            Push(OS_INPUT_ACTIVATE, 0, 0, 0);
            Push(OS_INPUT_FOCUS_LOST);
            break;
        default:
            break;
    }
}

// Touch points are numbered by the order fingers went down; a finger keeps
// its point until it is lifted. Positions become client pixels.
void Finger(const SDL_TouchFingerEvent& event) {
    SdlInputState& state = State();
    unsigned point = MAX_FINGERS;
    for (unsigned i = 0; i < MAX_FINGERS; ++i)
        if (state.fingerDown[i] && state.fingers[i] == event.fingerId)
            point = i;
    if (event.type == SDL_FINGERDOWN && point == MAX_FINGERS) {
        for (unsigned i = 0; i < MAX_FINGERS && point == MAX_FINGERS; ++i)
            if (!state.fingerDown[i])
                point = i;
        if (point == MAX_FINGERS)
            return;
        state.fingerDown[point] = true;
        state.fingers[point] = event.fingerId;
    }
    if (point == MAX_FINGERS)
        return;
    int width = 0, height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(event.windowID))
        SDL_GetWindowSize(window, &width, &height);
    const int32_t x = int32_t(event.x * float(width));
    const int32_t y = int32_t(event.y * float(height));
    switch (event.type) {
        case SDL_FINGERDOWN:
            Push(OS_INPUT_TOUCH_DOWN, x, y, point, 0);
            break;
        case SDL_FINGERMOTION:
            Push(OS_INPUT_TOUCH_MOVE, x, y, point, 0);
            break;
        default:
            state.fingerDown[point] = false;
            Push(OS_INPUT_TOUCH_UP, x, y, point, 0);
            break;
    }
}

}  // namespace

bool OsInputHandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            break;
        case SDL_TEXTINPUT:
            // Text that closes a composition is its result, not typing.
            if (!ImeOnCommit(event.text.text))
                Text(event.text);
            break;
        case SDL_TEXTEDITING:
            ImeOnEditing(event.edit.text, event.edit.start);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            Wheel(event.wheel);
            break;
        case SDL_WINDOWEVENT:
            Window(event.window);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.tfinger);
            break;
        case SDL_RENDER_DEVICE_RESET:
            Push(OS_INPUT_APP_0);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            Push(OS_INPUT_DEVICE_CHANGE, 0, 0, event.type == SDL_CONTROLLERDEVICEADDED ? 1u : 0u);
            break;
        default:
            break;
    }
    return false;
}

bool OsInputSdlIsShiftDown() {
    return State().shiftDown;
}

void OsInputResetSdlState() {
    State() = SdlInputState{};
}
