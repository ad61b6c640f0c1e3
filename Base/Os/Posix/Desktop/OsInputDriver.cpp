// The desktop as the OS input driver.
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/OsGamepad.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

namespace {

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

const OsInputDriver DESKTOP_DRIVER = {nullptr, CaptureMouse, ReleaseMouse, IsKeyDownNow, OsGamepadGetState};

}  // namespace

void OsInputInstallDesktopDriver() {
    OsInputSetDriver(&DESKTOP_DRIVER);
}
