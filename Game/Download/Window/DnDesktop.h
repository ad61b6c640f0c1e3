// The desktop under the toolkit's windows: opens several top-level windows
// at once, shows a 24-bit picture in each and hands back their input tagged
// with the window it belongs to. The SDL2 desktop is the program's; a test
// sets one of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

struct DnDesktopEvent {
    uint32_t window;  // the desktop's handle
    DnInput input;    // pointer positions in the window's pixels
};

struct DnDesktop {
    // A visible window whose client area of width × height pixels starts at
    // x, y on the screen; 0 when none can be made (no display).
    uint32_t (*open)(const char title[], int32_t x, int32_t y, uint32_t width, uint32_t height);
    void (*show)(uint32_t window, const uint8_t* bgr, uint32_t width, uint32_t height);
    // Appends the input waiting for the desktop's windows, waiting up to
    // waitMs for some to arrive. A window the player closed reports
    // DN_INPUT_CLOSE; one moved to a display of another density DN_INPUT_DPI.
    void (*poll)(std::vector<DnDesktopEvent>* events, uint32_t waitMs);
    void (*close)(uint32_t window);
    // The primary screen's size in pixels and the display's scale; false
    // when not known.
    bool (*screen)(uint32_t* width, uint32_t* height, float* scale);
    // Moves the client area's top left corner; false when it is not a window.
    bool (*move)(uint32_t window, int32_t x, int32_t y);
    bool (*minimize)(uint32_t window);
    bool (*isMinimized)(uint32_t window);
    bool (*restore)(uint32_t window);
    // Gives the client area a new size in pixels. May be null.
    void (*resize)(uint32_t window, uint32_t width, uint32_t height);
};

// The SDL2 desktop.
const DnDesktop& DnSdlDesktop();
// Sets the desktop of the toolkit's windows; null: the SDL2 desktop.
void DnWindowSetDesktop(const DnDesktop* desktop);
const DnDesktop& DnGetDesktop();
