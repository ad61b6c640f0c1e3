// The game window: the one top-level window a graphics device draws into.
// The device creates it with itself and destroys it with itself; the window
// switches between full-screen, windowed and hidden presentation, places
// itself on its display, shows a colour cursor, follows the display's DPI and
// reports its own events (created, destroyed, moved, resized, display
// changed, full-screen or windowed request, Tab, Alt characters) to the
// device through one callback. A headless window has no desktop window at
// all: only a client size, for devices that draw off screen (tests, machines
// without a display).
//
// Game thread only; nothing here is locked.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrDev.h"  // the device modes GR_MODE_*

#include <cstdint>

struct OsWindow;


// Frame kinds: a framed window, a borderless one over the display's work
// area, a borderless one over the whole display.
enum GrWindowFrame : uint32_t {
    GR_FRAME_NORMAL = 0,
    GR_FRAME_BORDERLESS_WORK = 1,
    GR_FRAME_BORDERLESS_FULL = 2,
};

enum WindowEventType : uint32_t {
    WINDOW_EVENT_CREATE = 0,          // value: none (the window is the event's source)
    WINDOW_EVENT_DESTROY = 1,
    WINDOW_EVENT_MOVE = 2,            // x, y of the client area
    WINDOW_EVENT_SIZE = 3,            // width, height
    WINDOW_EVENT_DISPLAY_CHANGE = 4,
    WINDOW_EVENT_FULLSCREEN = 5,      // maximise, or Alt+Enter while windowed
    WINDOW_EVENT_WINDOWED = 6,        // Alt+Enter while full screen
    WINDOW_EVENT_TAB = 7,             // 1 when Shift is down
    WINDOW_EVENT_SYSCHAR = 8,         // the character's low 8 bits
};

struct WindowEvent {
    uint32_t type;
    int32_t value[2];
};

class GrWindow;
using WindowEventCallback = void (*)(GrWindow* window, const WindowEvent& event, void* context);

// Flag bit 0: the window shows its own cursor only (no default cursor).
constexpr uint32_t GR_WINDOW_FLAG_OWN_CURSOR = 1;

class GrWindow {
public:
    virtual ~GrWindow() = default;

    // Releases the cursor and destroys the window; sends WINDOW_EVENT_DESTROY
    // and frees the object.
    virtual void Destroy() = 0;
    // The desktop window, or null for a headless window.
    virtual OsWindow* GetHandle() = 0;
    virtual int GetMonitor() = 0;
    virtual bool IsMinimized() = 0;
    // Full screen: (0, 0, full-screen width, height); otherwise the client
    // area in screen coordinates.
    virtual MathRectI GetClientArea() = 0;
    // The rectangle to use for a requested client rectangle: it fits the
    // display and keeps the caption reachable.
    virtual MathRectI FitRect(const MathRectI& requested, bool resetPosition) = 0;
    virtual void SetSize(int32_t fullScreenWidth, int32_t fullScreenHeight) = 0;
    virtual void SetMode(uint32_t mode, uint32_t frameKind, void* parent) = 0;
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetTitle(const char title[]) = 0;
    virtual void Show() = 0;
    virtual void ReleaseCursor() = 0;
    // format: GR_FORMAT_A8R8G8B8 or GR_FORMAT_R5G6B5 colour pixels (32 x 32),
    // alpha: 32 x 32 bytes; any other format leaves no custom cursor.
    virtual void SetCursorImage(uint32_t format, const void* pixels, const uint8_t alpha[32 * 32], int32_t hotX,
                                int32_t hotY) = 0;

    uint32_t GetMode() const { return m_mode; }
    uint32_t GetFrameKind() const { return m_frameKind; }
    uint32_t GetDpi() const { return m_dpi; }
    bool IsHeadless() const { return m_headless; }

protected:
    void SendEvent(uint32_t type, int32_t a = 0, int32_t b = 0);

    uint32_t m_flags = 0;
    WindowEventCallback m_callback = nullptr;
    void* m_context = nullptr;
    uint32_t m_mode = GR_MODE_WINDOWED;
    uint32_t m_frameKind = GR_FRAME_NORMAL;
    void* m_parent = nullptr;
    int32_t m_fullWidth = 0;
    int32_t m_fullHeight = 0;
    MathRectI m_insets{};  // left, top, right, bottom
    uint32_t m_dpi = 96;
    bool m_headless = false;
};

// Creates the desktop game window with the title (UTF-8), flags and event
// callback; null when no window can be made (no desktop, or the desktop
// refused). The window starts windowed and not yet shown.
GrWindow* GrWindowCreate(const char title[], uint32_t flags, WindowEventCallback callback, void* context);
// A window without a desktop window: its client area is width x height at
// (0, 0). Devices draw into an off-screen surface of that size.
GrWindow* GrWindowCreateHeadless(const char title[], int32_t width, int32_t height, WindowEventCallback callback,
                                 void* context);

// The smallest client area the game window takes where the display holds
// it: the interface is laid out for no less.
constexpr int32_t GR_WINDOW_MIN_WIDTH = 800;
constexpr int32_t GR_WINDOW_MIN_HEIGHT = 600;

// A framed window's client rectangle for the requested one: its frame
// (insets left, top, right, bottom) and all stay inside the work area, and
// the caption never goes above it. resetPosition puts it at the work
// area's corner; otherwise it stays where asked, at least minVisible pixels
// of it on the display.
MathRectI GrWindowFitFramed(const MathRectI& requested, const MathRectI& work, const MathRectI& insets,
                            bool resetPosition);

// Takes the desktop's pending events and hands each to its game window.
void GrWindowPump();
// Called when the player asks to close a game window (its close box); the
// window stays until its device destroys it. Null: closing does nothing.
void GrWindowSetCloseHandler(void (*handler)());
// The number of game windows that are not hidden.
unsigned GrWindowVisibleCount();
