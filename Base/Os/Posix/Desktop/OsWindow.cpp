// Top-level windows through SDL2. The window is made without SDL's own
// OpenGL support: the graphics device binds EGL to the native X11 window
// itself, so SDL only owns placement, styles, the cursor and the events.
#include "Base/Os/OsWindow.h"

#include "Base/Os/Posix/Desktop/OsDisplayLost.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>

// Wraps SDL2 windows in OsWindow records and turns SDL events into window events for a callback. A
// record owns its SDL window and its cursor image, and hangs on the SDL window under the data name
// "OsWindow", which is how an event's window id leads back to it. Creating a window or asking
// about displays starts SDL's video on demand; the calls on a window need one already created.
// OsWindowPumpEvents drains the SDL queue and gives each event first raw to the input hook, then
// translated to the callback. The hook and the window count are plain globals without a lock.
struct OsWindow {
    SDL_Window* sdl = nullptr;
    // Owned; null while the window has no cursor image of its own.
    SDL_Cursor* cursor = nullptr;
    // The style last asked for. OsWindowSetStyle reads it to know whether full screen has to be
    // left first.
    unsigned style = OS_WINDOW_FRAMED;
};

namespace {

// Sees the raw SDL events before the callback does; null when there is none.
OsWindowInputHook s_inputHook;
void* s_inputContext;
// The windows open; the display's connection is watched while there are any.
unsigned s_windowCount;

// Starts SDL's video once. A failure is remembered, so later calls return false without trying or
// logging again. Video that is already up counts as success, and then none of the hints below are
// set.
bool OsWindowStartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    static bool s_failed = false;
    if (s_failed)
        return false;
    // Fails without a log line, since asking whether a desktop exists is no error; OsWindowCreate
    // writes its own.
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        s_failed = true;
        return false;
    }
    // The window must never be drawn into by SDL's own renderer, and the
    // screen saver may run while the game is in the background.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL picks its driver while it initializes, so the hints must come before SDL_InitSubSystem.
    // The native handle getters below answer for X11 only, which is why a Wayland session is also
    // reached through X11.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // The update step's and the alerts' windows show pictures drawn in
    // memory. SDL would put such a window's surface on an OpenGL renderer of
    // its own (loading a second graphics stack and compiling its shaders);
    // the X server's shared-memory images show them as well.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A virtual display has no touch screen: with HM_MOUSE_TOUCH=1 the
    // mouse's presses and drags arrive as finger events too, so that a walk
    // can try the touch layout.
    if (const char* touch = getenv("HM_MOUSE_TOUCH"); touch && touch[0] == '1' && !touch[1])
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogWrite(LOG_ERROR, "Window: no desktop to reach: %s", SDL_GetError());
        s_failed = true;
        return false;
    }
    // SDL's X11 driver is up; a connection that breaks from now on ends
    // the program instead of hanging it.
    OsDisplayEndOnLoss();
    atexit(SDL_Quit);
    return true;
}

// Returns null for an id SDL no longer knows and for an SDL window that carries no record; the
// translation drops such events.
OsWindow* OsWindowFromId(Uint32 id) {
    SDL_Window* sdl = SDL_GetWindowFromID(id);
    return sdl ? static_cast<OsWindow*>(SDL_GetWindowData(sdl, "OsWindow")) : nullptr;
}

// The KMOD masks cover the left and right keys together, so either side sets the same bit. Lock
// keys are left out.
int OsKeyModFromSdl(Uint16 mod) {
    int bits = 0;
    if (mod & KMOD_SHIFT)
        bits |= OS_KEYMOD_SHIFT;
    if (mod & KMOD_ALT)
        bits |= OS_KEYMOD_ALT;
    if (mod & KMOD_CTRL)
        bits |= OS_KEYMOD_CTRL;
    return bits;
}

// Calls fn at most once per event, and not at all for event types without a counterpart or for
// key, motion and window events whose window has no record.
void OsWindowTranslate(const SDL_Event& ev, OsWindowEventFn fn, void* context) {
    OsWindowEvent out{};
    switch (ev.type) {
        case SDL_WINDOWEVENT: {
            out.window = OsWindowFromId(ev.window.windowID);
            if (!out.window)
                return;
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                    out.type = OS_WINDOW_EVENT_MOVED;
                    out.a = ev.window.data1;
                    out.b = ev.window.data2;
                    break;
                // SDL sends SIZE_CHANGED for any change of size, and RESIZED in addition when the
                // user or the desktop caused it. Handling one of them avoids reporting such a
                // change twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.type = OS_WINDOW_EVENT_RESIZED;
                    out.a = ev.window.data1;
                    out.b = ev.window.data2;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: out.type = OS_WINDOW_EVENT_MINIMIZED; break;
                case SDL_WINDOWEVENT_MAXIMIZED: out.type = OS_WINDOW_EVENT_MAXIMIZED; break;
                case SDL_WINDOWEVENT_RESTORED: out.type = OS_WINDOW_EVENT_RESTORED; break;
                case SDL_WINDOWEVENT_CLOSE: out.type = OS_WINDOW_EVENT_CLOSE; break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.type = OS_WINDOW_EVENT_DISPLAY_CHANGED; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = OS_WINDOW_EVENT_FOCUS_GAINED; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.type = OS_WINDOW_EVENT_FOCUS_LOST; break;
                default: return;
            }
            break;
        }
        case SDL_KEYDOWN: {
            out.window = OsWindowFromId(ev.key.windowID);
            if (!out.window)
                return;
            out.type = OS_WINDOW_EVENT_KEY_DOWN;
            SDL_Keycode sym = ev.key.keysym.sym;
            out.a = sym == SDLK_RETURN || sym == SDLK_KP_ENTER ? OS_KEY_ENTER
                    : sym == SDLK_TAB                          ? OS_KEY_TAB
                                                               : OS_KEY_OTHER;
            out.b = OsKeyModFromSdl(ev.key.keysym.mod);
            // The character is filled in only with Alt held and only for ASCII keys. SDL gives
            // keys without a character, such as F1, codes far above 0x7F, so they stay at 0. Key
            // codes ignore Shift: Alt+Shift+A gives 'a'.
            if ((out.b & OS_KEYMOD_ALT) && sym > 0 && sym < 0x80)
                out.character = sym;
            break;
        }
        case SDL_MOUSEMOTION:
            out.window = OsWindowFromId(ev.motion.windowID);
            if (!out.window)
                return;
            out.type = OS_WINDOW_EVENT_MOUSE_MOVE;
            out.a = ev.motion.x;
            out.b = ev.motion.y;
            break;
        case SDL_DISPLAYEVENT:
            // A display added, removed or turned concerns every window.
            out.type = OS_WINDOW_EVENT_DISPLAY_CHANGED;
            // Receivers must expect a null window with this type, although the window event of the
            // same type names one.
            out.window = nullptr;
            break;
        default:
            return;
    }
    fn(out, context);
}

}  // namespace

// Not a mere query: the first call starts SDL's video when there is a desktop.
bool OsWindowSystemAvailable() {
    return OsWindowStartVideo();
}

OsWindow* OsWindowCreate(const char titleUtf8[], const MathRectI& clientRect, unsigned style) {
    if (!OsWindowStartVideo()) {
        LogWrite(LOG_ERROR, "Window: no desktop session (DISPLAY is not set)");
        return nullptr;
    }
    // The window is made hidden; it appears when OsWindowShow is called.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (style == OS_WINDOW_BORDERLESS)
        flags |= SDL_WINDOW_BORDERLESS;
    else if (style == OS_WINDOW_FULLSCREEN)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // An empty or inverted rectangle still gives a window: x0 = 100 and x1 = 100 make a width of
    // 1.
    int width = std::max(1, clientRect.x1 - clientRect.x0);
    int height = std::max(1, clientRect.y1 - clientRect.y0);
    SDL_Window* sdl = SDL_CreateWindow(titleUtf8, clientRect.x0, clientRect.y0, width, height, flags);
    if (!sdl) {
        LogWrite(LOG_ERROR, "Window: cannot create the window: %s", SDL_GetError());
        return nullptr;
    }
    auto* window = new OsWindow;
    window->sdl = sdl;
    window->style = style;
    // The name must match the one in OsWindowFromId. Events of the window are dropped by the
    // translation until this is set.
    SDL_SetWindowData(sdl, "OsWindow", window);
    // Only the step from no window to one starts the watch. It reads the display through
    // window->sdl, which therefore has to be set by now.
    if (s_windowCount++ == 0)
        OsDisplayWatchStart(OsDisplayConnectionOf(OsWindowGetNativeDisplay(window)));
    return window;
}

void OsWindowDestroy(OsWindow* window) {
    if (!window)
        return;
    // The video services may end with the last window, and the connection's
    // descriptor with them.
    if (--s_windowCount == 0)
        OsDisplayWatchStop();
    // Needs the record and must come before the delete, which would lose the only pointer to the
    // cursor.
    OsWindowReleaseCursor(window);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

void OsWindowSetTitle(OsWindow* window, const char titleUtf8[]) {
    SDL_SetWindowTitle(window->sdl, titleUtf8);
}

void OsWindowShow(OsWindow* window, bool show) {
    if (show)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
}

bool OsWindowIsVisible(OsWindow* window) {
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool OsWindowIsMinimized(OsWindow* window) {
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

// True means the window is or was asked to be minimized, also when it already was; false is
// returned only for a null window.
bool OsWindowMinimize(OsWindow* window) {
    if (!window)
        return false;
    if (!OsWindowIsMinimized(window))
        SDL_MinimizeWindow(window->sdl);
    return true;
}

void OsWindowRestore(OsWindow* window) {
    SDL_RestoreWindow(window->sdl);
}

void OsWindowSetStyle(OsWindow* window, unsigned style) {
    if (style == OS_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left before the frame is changed, because SDL does not change the border
        // or resizability of a full-screen window.
        if (window->style == OS_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(window->sdl, 0);
        SDL_SetWindowBordered(window->sdl, style == OS_WINDOW_FRAMED ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(window->sdl, style == OS_WINDOW_FRAMED ? SDL_TRUE : SDL_FALSE);
    }
    // Set last, as the test above needs the previous style.
    window->style = style;
}

// SDL's position is that of the client area without the frame. The far edges are exclusive: a 320
// by 200 window at 40,30 gives 40,30,360,230.
MathRectI OsWindowGetClientRect(OsWindow* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    return {x, y, x + w, y + h};
}

// Position and size are two separate SDL calls, so one move can reach the callback as two events.
void OsWindowMoveClient(OsWindow* window, int x, int y, int width, int height) {
    SDL_SetWindowPosition(window->sdl, x, y);
    SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
}

void OsWindowSetMinimumSize(OsWindow* window, int width, int height) {
    SDL_SetWindowMinimumSize(window->sdl, std::max(1, width), std::max(1, height));
}

MathRectI OsWindowGetFrameInsets(OsWindow* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // SDL fills top, left, bottom, right, while the result is ordered left, top, right, bottom. A
    // desktop that cannot tell gives zero insets.
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0)
        return {0, 0, 0, 0};
    return {left, top, right, bottom};
}

int OsWindowGetDisplay(OsWindow* window) {
    int display = SDL_GetWindowDisplayIndex(window->sdl);
    // SDL answers a failure with a negative number; display 0 takes its place, so that the result
    // can be used as an index.
    return display < 0 ? 0 : display;
}

// Either result pointer may be null, and on false neither is written.
bool OsDisplayGetBounds(int display, MathRectI* full, MathRectI* work) {
    SDL_Rect f, w;
    if (!OsWindowStartVideo() || SDL_GetDisplayBounds(display, &f) != 0)
        return false;
    // Without a usable area from the desktop, the work area is the full bounds.
    if (SDL_GetDisplayUsableBounds(display, &w) != 0)
        w = f;
    if (full)
        *full = {f.x, f.y, f.x + f.w, f.y + f.h};
    if (work)
        *work = {w.x, w.y, w.x + w.w, w.y + w.h};
    return true;
}

bool OsDisplayGetMode(int display, unsigned index, OsDisplayMode* mode) {
    if (!OsWindowStartVideo())
        return false;
    const int count = SDL_GetNumDisplayModes(display);
    SDL_DisplayMode sdl;
    // The count is tested before the cast: a negative error code turned unsigned would let nearly
    // any index through.
    if (count <= 0 || index >= unsigned(count) || SDL_GetDisplayMode(display, int(index), &sdl) != 0)
        return false;
    // The desktop's 32-bit formats carry 24 bits of colour.
    const unsigned bits = SDL_BITSPERPIXEL(sdl.format);
    *mode = {unsigned(sdl.w), unsigned(sdl.h), bits >= 24 ? 24u : bits, unsigned(std::max(sdl.refresh_rate, 0))};
    return true;
}

unsigned OsWindowGetDpi(OsWindow* window) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(OsWindowGetDisplay(window), &ddpi, &hdpi, &vdpi) != 0)
        return 96;
    float dpi = std::min(hdpi, vdpi);
    // Written as a negation so that NaN fails too. The 0 of an unset answer falls back to 96.
    if (!(dpi >= 48 && dpi <= 960))  // an unset or absurd answer of the desktop
        return 96;
    // Rounds to nearest: 143.6 becomes 144.
    return static_cast<unsigned>(dpi + 0.5f);
}

uintptr_t OsWindowGetNativeWindow(OsWindow* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own before it fills the structure, so it must be set
    // before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<uintptr_t>(info.info.x11.window);
}

// The connection belongs to SDL; callers must not close it.
void* OsWindowGetNativeDisplay(OsWindow* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

bool OsWindowSetCursorImage(OsWindow* window, const uint32_t argb[32 * 32], int hotX, int hotY) {
    // The old image goes first, so after a failure below the window has the default cursor rather
    // than the previous one.
    OsWindowReleaseCursor(window);
    // Alpha is either fully opaque or fully transparent, as a cursor mask.
    uint32_t pixels[32 * 32];
    // The alpha byte is split at 128: 0x80FF0000 becomes the opaque 0xFFFF0000, and 0x7FFF0000
    // becomes 0.
    for (unsigned i = 0; i < 32 * 32; ++i)
        pixels[i] = (argb[i] >> 24) < 128 ? 0 : (argb[i] | 0xFF000000u);
    // The surface uses the pixels array in place instead of copying it, so it must not outlive
    // this function.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    window->cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!window->cursor)
        return false;
    // SDL has one current cursor for the whole program, not one for each window.
    SDL_SetCursor(window->cursor);
    return true;
}

bool OsWindowSetGamma(OsWindow* window, float gamma) {
    // The negated comparison rejects NaN along with zero and negative values.
    if (!window || !(gamma > 0))
        return false;
    Uint16 ramp[256];
    SDL_CalculateGammaRamp(gamma, ramp);
    return SDL_SetWindowGammaRamp(window->sdl, ramp, ramp, ramp) == 0;
}

void OsWindowReleaseCursor(OsWindow* window) {
    if (!window->cursor)
        return;
    // The default cursor, which SDL owns, is made current before the image is freed, so that the
    // one in use is not destroyed. Clearing the pointer makes a second call do nothing.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(window->cursor);
    window->cursor = nullptr;
}

// Does not start the video itself. Windows are looked up again for each event, so once a callback
// has destroyed one, its remaining events find no record.
void OsWindowPumpEvents(OsWindowEventFn fn, void* context) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (s_inputHook) {
            // Stays null for events other than keys and window events, mouse events among them.
            OsWindow* window = nullptr;
            if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP)
                window = OsWindowFromId(ev.key.windowID);
            else if (ev.type == SDL_WINDOWEVENT)
                window = OsWindowFromId(ev.window.windowID);
            s_inputHook(&ev, window, s_inputContext);
        }
        if (fn)
            OsWindowTranslate(ev, fn, context);
    }
}

// There is one hook at a time: a new one replaces the last, and null turns it off. The context is
// passed through untouched.
void OsWindowSetInputHook(OsWindowInputHook hook, void* context) {
    s_inputHook = hook;
    s_inputContext = context;
}
