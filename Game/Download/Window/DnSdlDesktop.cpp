// Toolkit windows on the screen through SDL2: each window's software
// picture is copied to its surface; keys, clicks, typed text and pointer
// moves become the toolkit's input records, kept per window until the
// window's reader takes them.
#include "Game/Download/Window/DnDesktop.h"
#include "Game/Download/Window/DnIcon.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Str.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Fills the DnDesktop table with SDL2 calls for several windows at once. Open creates a window and
// returns its SDL id as the handle, which the other calls look up in s_windows. Poll drains SDL's
// one event queue through Translate into s_pending, then hands the whole list over and empties it.
// Each open window holds one reference on SDL's video subsystem, taken in Open and given back in
// Close.
std::map<uint32_t, SDL_Window*> s_windows;  // by SDL window id
std::vector<DnDesktopEvent> s_pending;      // read from SDL, not yet taken

// Both Enter keys give the same code. Keys without a case give 0, which Translate takes as "send
// nothing".
uint32_t KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return DN_KEY_ENTER;
        case SDLK_ESCAPE:
            return DN_KEY_ESCAPE;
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

void Translate(const SDL_Event& event) {
    // Events for a window that is not in the map are dropped, such as those SDL still had queued
    // when the window was closed.
    auto push = [](uint32_t window, DnInput input) {
        if (s_windows.count(window))
            s_pending.push_back({window, input});
    };
    switch (event.type) {
        case SDL_QUIT:
            // SDL_QUIT names no window, so each open one is told to close.
            for (const auto& [id, window] : s_windows)
                s_pending.push_back({id, {DN_INPUT_CLOSE, 0, false, 0, 0}});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                push(event.window.windowID, {DN_INPUT_CLOSE, 0, false, 0, 0});
            } else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                // For this event data1 is the index of the display the window moved to. The
                // smaller of the two densities is sent, rounded: 144.4 by 143.7 gives 144. When
                // SDL does not know the density, nothing is sent.
                float horizontal = 0, vertical = 0;
                if (SDL_GetDisplayDPI(event.window.data1, nullptr, &horizontal, &vertical) == 0 &&
                    horizontal > 0 && vertical > 0)
                    push(event.window.windowID,
                         {DN_INPUT_DPI, uint32_t(std::lround(std::min(horizontal, vertical))), false, 0, 0});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (uint32_t key = KeyOf(event.key.keysym.sym))
                push(event.key.windowID, {event.type == SDL_KEYDOWN ? DN_INPUT_KEY_DOWN : DN_INPUT_KEY_UP, key,
                                          (event.key.keysym.mod & KMOD_SHIFT) != 0, 0, 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other mouse buttons are ignored.
            if (event.button.button == SDL_BUTTON_LEFT)
                push(event.button.windowID,
                     {event.type == SDL_MOUSEBUTTONDOWN ? DN_INPUT_MOUSE_DOWN : DN_INPUT_MOUSE_UP, 0, false,
                      event.button.x, event.button.y});
            break;
        case SDL_TEXTINPUT: {
            // One record is sent per UTF-16 unit, so a character outside the basic plane, such as
            // an emoji, arrives as two records in a row.
            char16_t units[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1] = {};
            StrFromUtf8(units, event.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE + 1);
            for (const char16_t* unit = units; *unit; ++unit)
                push(event.text.windowID, {DN_INPUT_TEXT, *unit, false, 0, 0});
        } break;
        case SDL_MOUSEMOTION:
            push(event.motion.windowID, {DN_INPUT_MOUSE_MOVE, 0, false, event.motion.x, event.motion.y});
            break;
        default:
            break;
    }
}

// Reads SDL's events into the pending list, waiting up to waitMs for the
// first when none is pending.
void Read(uint32_t waitMs) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
    // Waits only if the events already queued left nothing for a reader. The wait ends at the
    // first event of whatever kind, so it can return early with nothing pending, for example after
    // a key that has no code.
    if (waitMs && s_pending.empty() && SDL_WaitEventTimeout(&event, int(waitMs))) {
        Translate(event);
        while (SDL_PollEvent(&event))
            Translate(event);
    }
}

SDL_Window* WindowOf(uint32_t handle) {
    const auto found = s_windows.find(handle);
    return found == s_windows.end() ? nullptr : found->second;
}

// Every toolkit window shows the program's emblem in its title bar and the
// task bar (SDL keeps a copy of the picture).
void SetIcon(SDL_Window* window) {
    // The surface made from this array borrows the pixels instead of copying them, so the array
    // has to live until the surface is freed.
    uint32_t argb[DN_ICON_SIZE * DN_ICON_SIZE];
    DnIconPixels(argb);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb, int(DN_ICON_SIZE), int(DN_ICON_SIZE), 32,
                                                           int(DN_ICON_SIZE * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

uint32_t Open(const char title[], int32_t x, int32_t y, uint32_t width, uint32_t height) {
    // Without a desktop SDL is not started at all: its video drivers would
    // load libraries of their own and keep memory until the process ends.
    if (!OsWindowSystemAvailable())
        return 0;
    // SDL counts these calls, so each success needs one SDL_QuitSubSystem: on the failure path
    // below, or in Close.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    SDL_Window* window = SDL_CreateWindow(title, x, y, int(width), int(height), 0);
    const uint32_t id = window ? SDL_GetWindowID(window) : 0;
    // SDL window ids start at 1, which leaves 0 free to tell the caller that no window was opened.
    if (!id) {
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    SetIcon(window);
    s_windows[id] = window;
    return id;
}

void Show(uint32_t handle, const uint8_t* bgr, uint32_t width, uint32_t height) {
    SDL_Window* window = WindowOf(handle);
    if (!window || !bgr)
        return;
    // Fetched anew for each picture, because SDL invalidates a window's surface when the window is
    // resized. It belongs to the window and must not be freed here.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    // Wraps the caller's bytes without copying, with rows of width * 3 bytes. The blit only reads
    // them, which is why the const can be cast away.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bgr), int(width), int(height),
                                                             24, int(width * 3), SDL_PIXELFORMAT_BGR24);
    if (target && source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window);
    }
    // SDL accepts null here, so a source that could not be made needs no test.
    SDL_FreeSurface(source);
}

void Poll(std::vector<DnDesktopEvent>* events, uint32_t waitMs) {
    // Returns at once, even with a wait time, since without a window there is no input to wait
    // for.
    if (s_windows.empty())
        return;
    Read(waitMs);
    events->insert(events->end(), s_pending.begin(), s_pending.end());
    s_pending.clear();
}

void Close(uint32_t handle) {
    SDL_Window* window = WindowOf(handle);
    if (!window)
        return;
    SDL_DestroyWindow(window);
    s_windows.erase(handle);
    // Input already read for this window goes too, so that a later Poll does not report a handle
    // that no longer exists.
    s_pending.erase(std::remove_if(s_pending.begin(), s_pending.end(),
                                   [&](const DnDesktopEvent& e) { return e.window == handle; }),
                    s_pending.end());
    // Gives back the reference taken in Open, after the window itself is gone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Takes a video reference of its own for the length of the call, so it also works before a window
// is open. On failure the outputs are left as they were.
bool Screen(uint32_t* width, uint32_t* height, float* scale) {
    if (!OsWindowSystemAvailable() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_DisplayMode mode;
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (known) {
        *width = uint32_t(mode.w);
        *height = uint32_t(mode.h);
        // The scale is the smaller density over 96: 120 by 144 gives 1.25. An unknown density
        // counts as 1.0 and does not make the call fail.
        float horizontal = 0, vertical = 0;
        *scale = SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) == 0 && horizontal > 0 && vertical > 0
                     ? std::min(horizontal, vertical) / 96.0f
                     : 1.0f;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

// The result says whether the handle is known, not whether the window really moved; Minimize and
// Restore answer the same way.
bool Move(uint32_t handle, int32_t x, int32_t y) {
    SDL_Window* window = WindowOf(handle);
    if (window)
        SDL_SetWindowPosition(window, x, y);
    return window != nullptr;
}

// Asks SDL for the state, so a window minimized by the player is noticed as well.
bool IsMinimized(uint32_t handle) {
    SDL_Window* window = WindowOf(handle);
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}

bool Minimize(uint32_t handle) {
    SDL_Window* window = WindowOf(handle);
    if (window)
        SDL_MinimizeWindow(window);
    return window != nullptr;
}

bool Restore(uint32_t handle) {
    SDL_Window* window = WindowOf(handle);
    if (window)
        SDL_RestoreWindow(window);
    return window != nullptr;
}

// The old surface is invalid after this; the next Show fetches the new one.
void Resize(uint32_t handle, uint32_t width, uint32_t height) {
    if (SDL_Window* window = WindowOf(handle))
        SDL_SetWindowSize(window, int(width), int(height));
}

// Set by position, so the order must match the members of DnDesktop.
const DnDesktop kSdl = {Open, Show, Poll, Close, Screen, Move, Minimize, IsMinimized, Restore, Resize};

}  // namespace

const DnDesktop& DnSdlDesktop() {
    return kSdl;
}
