// The desktop as the OS input driver.
#include "Base/Os/OsInput.h"
#include "Base/Os/OsWindow.h"
#include "Base/Os/Posix/Desktop/OsGamepad.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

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

const OsInputDriver DESKTOP_DRIVER = {Pump, CaptureMouse, ReleaseMouse, IsKeyDownNow, OsGamepadGetState};

}  // namespace

void OsInputInstallDesktopDriver() {
    OsInputSetDriver(&DESKTOP_DRIVER);
    OsWindowSetInputHook(InputHook, nullptr);
}
