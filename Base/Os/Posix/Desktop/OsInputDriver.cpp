// The desktop as the OS input driver.
#include "Base/Os/OsInput.h"
#include "Base/Os/OsWindow.h"
#include "Base/Os/Posix/Desktop/ImeInput.h"
#include "Base/Os/Posix/Desktop/OsGamepad.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>

namespace {

// Set by the window layer's input hook when the desktop asks the program to
// quit; reported by the next pump.
bool s_quitSeen = false;

// The window layer pumps the desktop's events and shows each one here first.
void InputHook(const void* desktopEvent, OsWindow*, void*) {
    if (OsInputHandleSdlEvent(*static_cast<const SDL_Event*>(desktopEvent)))
        s_quitSeen = true;
}

bool Pump() {
    const bool quit = s_quitSeen;
    s_quitSeen = false;
    return quit;
}

bool CaptureMouse() {
    return SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

void ReleaseMouse() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool IsKeyDownNow(uint32_t key) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto down = [&](SDL_Scancode scancode) { return scancode < count && keys[scancode]; };
    switch (key) {
        case KEY_ALT:
            return down(SDL_SCANCODE_LALT) || down(SDL_SCANCODE_RALT);
        case KEY_CTRL:
            return down(SDL_SCANCODE_LCTRL) || down(SDL_SCANCODE_RCTRL);
        case KEY_SHIFT:
            return down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
        default:
            return down(OsInputScancodeFromKey(key));
    }
}

bool IsCapsLockOn() {
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

// The window that clipped the cursor, so that letting it go needs no focus.
SDL_Window* s_clipWindow = nullptr;

bool ClipCursor(MathRectI* clientRect) {
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window)
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    SDL_SetWindowMouseGrab(window, SDL_TRUE);
    s_clipWindow = window;
    *clientRect = MathRectI{x, y, x + width, y + height};
    return true;
}

void UnclipCursor() {
    if (s_clipWindow)
        SDL_SetWindowMouseGrab(s_clipWindow, SDL_FALSE);
    s_clipWindow = nullptr;
}

// The keystroke goes through the desktop's event queue, so the pump turns it
// into records in order with everything else.
void SendKey(uint32_t key) {
    const SDL_Scancode scancode = OsInputScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    SDL_Event event{};
    event.key.windowID = focus ? SDL_GetWindowID(focus) : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = uint16_t(SDL_GetModState());
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The desktop's input method knows no candidate lists of ours (the
// candidate window is its own), so the candidate commands have nothing to
// act on.
void ImeCommand(uint32_t command, uint32_t, uint32_t) {
    switch (command) {
        case OS_IME_DISABLE:
            ImeDisable();
            break;
        case OS_IME_ENABLE:
            ImeEnable();
            break;
        case OS_IME_CANCEL_COMPOSITION:
            ImeCancelComposition();
            break;
        case OS_IME_COMPLETE_COMPOSITION:
            ImeCompleteComposition();
            break;
        default:
            break;
    }
}

void SetCaretRect(const MathRectI& rect) {
    ImeSetCaretRect(rect.x0, rect.y0, rect.x1, rect.y1);
}

const OsInputDriver DESKTOP_DRIVER = {
    Pump,         CaptureMouse, ReleaseMouse, IsKeyDownNow, OsGamepadGetState, OsInputSdlIsShiftDown,
    IsCapsLockOn, ClipCursor,   UnclipCursor, SendKey,      ImeCommand,        ImeSetText,
    SetCaretRect, ImeSetSelection};

}  // namespace

void OsInputInstallDesktopDriver() {
    OsInputSetDriver(&DESKTOP_DRIVER);
    OsWindowSetInputHook(InputHook, nullptr);
}
