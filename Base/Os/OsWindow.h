// Top-level windows of the desktop, for the game window. The game window
// (Engine/Gr/Window) builds its modes, placement and events on these calls;
// the graphics device draws into the native window they expose. Everything
// here runs on the thread that created the window (the game thread).
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct OsWindow;

// Presentation styles: a framed window with a caption, a window without any
// frame, and a window that covers its display exclusively.
enum OsWindowStyle : unsigned {
    OS_WINDOW_FRAMED = 0,
    OS_WINDOW_BORDERLESS = 1,
    OS_WINDOW_FULLSCREEN = 2,
};

// What a window reports about itself when events are pumped.
enum OsWindowEventType : unsigned {
    OS_WINDOW_EVENT_MOVED,          // a, b: client area's left and top in screen coordinates
    OS_WINDOW_EVENT_RESIZED,        // a, b: client width and height
    OS_WINDOW_EVENT_MINIMIZED,
    OS_WINDOW_EVENT_MAXIMIZED,
    OS_WINDOW_EVENT_RESTORED,
    OS_WINDOW_EVENT_CLOSE,          // the user asked to close the window
    OS_WINDOW_EVENT_DISPLAY_CHANGED,
    OS_WINDOW_EVENT_FOCUS_GAINED,
    OS_WINDOW_EVENT_FOCUS_LOST,
    OS_WINDOW_EVENT_KEY_DOWN,       // a: OS_KEY_* below, b: OS_KEYMOD_* bits
    OS_WINDOW_EVENT_MOUSE_MOVE,     // a, b: client coordinates
};

// The few keys the window itself interprets (the input layer sees every key).
enum OsKey : int {
    OS_KEY_OTHER = 0,
    OS_KEY_ENTER = 13,
    OS_KEY_TAB = 9,
};
enum OsKeyMod : int {
    OS_KEYMOD_SHIFT = 1,
    OS_KEYMOD_ALT = 2,
    OS_KEYMOD_CTRL = 4,
};

struct OsWindowEvent {
    OsWindow* window;
    unsigned type;  // OsWindowEventType
    int a;
    int b;
    int character;  // OS_WINDOW_EVENT_KEY_DOWN: the key's character with Alt, else 0
};

// Whether a desktop session can be reached (an X11 or Wayland display). Starts
// the desktop's video services on first use.
bool OsWindowSystemAvailable();

// A new window whose client area covers clientRect (screen coordinates),
// hidden until OsWindowShow. Null, with a log line, when it cannot be made.
OsWindow* OsWindowCreate(const char titleUtf8[], const MathRectI& clientRect, unsigned style);
void OsWindowDestroy(OsWindow* window);

void OsWindowSetTitle(OsWindow* window, const char titleUtf8[]);
void OsWindowShow(OsWindow* window, bool show);
bool OsWindowIsVisible(OsWindow* window);
bool OsWindowIsMinimized(OsWindow* window);
// Minimises the window unless it is minimised already; false when there is
// no window.
bool OsWindowMinimize(OsWindow* window);
void OsWindowRestore(OsWindow* window);
void OsWindowSetStyle(OsWindow* window, unsigned style);
// The client area in screen coordinates.
MathRectI OsWindowGetClientRect(OsWindow* window);
// Moves and sizes the client area (screen coordinates).
void OsWindowMoveClient(OsWindow* window, int x, int y, int width, int height);
// The smallest client area the player can drag the window to.
void OsWindowSetMinimumSize(OsWindow* window, int width, int height);
// Distances from the window's outer edges to its client area, as far as the
// desktop tells them (0 without a frame).
MathRectI OsWindowGetFrameInsets(OsWindow* window);

// The display the window is on (nearest), and a display's full and work areas.
int OsWindowGetDisplay(OsWindow* window);
bool OsDisplayGetBounds(int display, MathRectI* full, MathRectI* work);
// The display modes a display offers, by index from 0: false past the last
// one, or when there is no desktop.
struct OsDisplayMode {
    unsigned width, height, colorBits, refreshRate;
};
bool OsDisplayGetMode(int display, unsigned index, OsDisplayMode* mode);
// Effective dots per inch of the window's display: the smaller of the two
// axes, 96 when the desktop does not say.
unsigned OsWindowGetDpi(OsWindow* window);

// The native window and display for a graphics interface (an X11 Window id
// and Display pointer); 0 / null when the window has none of that kind.
uintptr_t OsWindowGetNativeWindow(OsWindow* window);
void* OsWindowGetNativeDisplay(OsWindow* window);

// A colour cursor of 32 x 32 pixels in A8R8G8B8 with its hot spot; pixels
// whose alpha is below 128 are transparent. Replaces any earlier one.
bool OsWindowSetCursorImage(OsWindow* window, const uint32_t argb[32 * 32], int hotX, int hotY);
void OsWindowReleaseCursor(OsWindow* window);
// The gamma of the window's display (1.0: as the display comes); false
// when the display refuses gamma ramps.
bool OsWindowSetGamma(OsWindow* window, float gamma);

// Takes every pending desktop event; each event of a window goes to fn.
// Input events of every kind also go to the input hook when one is set.
using OsWindowEventFn = void (*)(const OsWindowEvent& event, void* context);
void OsWindowPumpEvents(OsWindowEventFn fn, void* context);

// The input layer's view of the same pump: called with each raw desktop
// event (an SDL_Event) before the window's own handling.
using OsWindowInputHook = void (*)(const void* desktopEvent, OsWindow* window, void* context);
void OsWindowSetInputHook(OsWindowInputHook hook, void* context);
