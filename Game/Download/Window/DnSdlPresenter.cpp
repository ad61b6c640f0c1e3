// Toolkit windows on the screen through SDL2: the software picture is copied
// to the window's surface; keys, clicks and pointer moves become the
// toolkit's input records.
#include "Game/Download/Window/DnSplash.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Str.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Fills the DnPresenter table with SDL2 calls for a single window, held in s_window, where null
// means closed. Open takes a reference on SDL's video subsystem that lasts until Close. Between
// them Show copies pictures to the window, and Pump turns SDL events straight into the caller's
// list without keeping a queue of its own.
SDL_Window* s_window;

bool Open(const char title[], uint32_t width, uint32_t height) {
    // A second Open keeps the window that is there and ignores the new title and size.
    if (s_window)
        return true;
    // Without a desktop SDL is not started at all: its video drivers would
    // load libraries of their own and keep memory until the process ends.
    if (!OsWindowSystemAvailable())
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    s_window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(width), int(height), 0);
    if (!s_window) {
        // Close does nothing while s_window is null, so the video reference has to be given back
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void Show(const std::vector<uint8_t>& bgr, uint32_t width, uint32_t height) {
    // A picture with too few bytes is skipped, since the blit would read past its end: 512 × 360
    // needs 552,960 bytes.
    if (!s_window || bgr.size() < size_t(width) * height * 3)
        return;
    SDL_Surface* target = SDL_GetWindowSurface(s_window);
    // Borrows the bytes of bgr without copying, so the surface is freed before the function
    // returns. The blit converts to the window's own pixel format.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bgr.data()), int(width), int(height), 24, int(width * 3), SDL_PIXELFORMAT_BGR24);
    if (target && source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(s_window);
    }
    SDL_FreeSurface(source);
}

// Keys without a case give 0, and Pump then adds no record for them.
uint32_t KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return DN_KEY_ENTER;
        case SDLK_SPACE:
            return DN_KEY_SPACE;
        case SDLK_BACKSPACE:
            return DN_KEY_BACKSPACE;
        case SDLK_TAB:
            return DN_KEY_TAB;
        case SDLK_RIGHT:
            return DN_KEY_RIGHT;
        case SDLK_LEFT:
            return DN_KEY_LEFT;
        case SDLK_DOWN:
            return DN_KEY_DOWN;
        case SDLK_UP:
            return DN_KEY_UP;
        default:
            return 0;
    }
}

bool Pump(std::vector<DnInput>* input, uint32_t waitMs) {
    SDL_Event event;
    // Only the first event is waited for; the loop then takes what else is queued without waiting.
    bool have = waitMs ? SDL_WaitEventTimeout(&event, int(waitMs)) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        switch (event.type) {
            case SDL_QUIT:
                // Leaves at once: records already added stay in the list, and later events stay in
                // SDL's queue.
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    return false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (uint32_t key = KeyOf(event.key.keysym.sym))
                    input->push_back({event.type == SDL_KEYDOWN ? DN_INPUT_KEY_DOWN : DN_INPUT_KEY_UP, key,
                                      (event.key.keysym.mod & KMOD_SHIFT) != 0, 0, 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button reaches the toolkit.
                if (event.button.button == SDL_BUTTON_LEFT)
                    input->push_back(
                        {event.type == SDL_MOUSEBUTTONDOWN ? DN_INPUT_MOUSE_DOWN : DN_INPUT_MOUSE_UP, 0,
                         false, event.button.x, event.button.y});
                break;
            case SDL_TEXTINPUT: {
                char16_t units[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1] = {};
                StrFromUtf8(units, event.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE + 1);
                // One record per UTF-16 unit, so a character beyond the basic plane takes two.
                for (const char16_t* unit = units; *unit; ++unit)
                    input->push_back({DN_INPUT_TEXT, *unit, false, 0, 0});
            } break;
            case SDL_MOUSEMOTION:
                input->push_back({DN_INPUT_MOUSE_MOVE, 0, false, event.motion.x, event.motion.y});
                break;
            default:
                break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
    return true;
}

void Close() {
    if (!s_window)
        return;
    // The window goes before the subsystem it lives in. Clearing the pointer makes a repeated
    // Close do nothing and lets Open create a new window.
    SDL_DestroyWindow(s_window);
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Holds its own video reference during the call, so no window needs to be open. The outputs are
// written only when the display mode is known.
bool Screen(uint32_t* width, uint32_t* height, float* scale) {
    if (!OsWindowSystemAvailable() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_DisplayMode mode;
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (known) {
        *width = uint32_t(mode.w);
        *height = uint32_t(mode.h);
        // The smaller density counts: 144 by 192 gives 144 / 96 = 1.5. If SDL cannot tell, the
        // scale is 1.0.
        float horizontal = 0, vertical = 0;
        *scale = SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) == 0 && horizontal > 0 && vertical > 0
                     ? std::min(horizontal, vertical) / 96.0f
                     : 1.0f;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

// The order follows the members of DnPresenter: open, show, pump, close, screen.
const DnPresenter kSdl = {Open, Show, Pump, Close, Screen};

}  // namespace

const DnPresenter& DnSdlPresenter() {
    return kSdl;
}
