// The game window over the desktop's windows, and its headless variant.
#include "Engine/Gr/Window/GrWindow.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <vector>

namespace {

// Desktop and headless windows share this count. A window adds itself in Create, since its mode
// starts as windowed, and leaves when SetMode hides it or Destroy ends it; whether Show has run
// makes no difference.
unsigned s_visibleCount;
void (*s_closeHandler)();
std::vector<GrWindow*> s_windows;  // live desktop windows, for the pump

// Full screen wins over the frame kind. The two borderless kinds share one style and differ only
// in the rectangle FitRect returns for them.
int32_t GrWindowFrameKindStyle(uint32_t mode, uint32_t frameKind) {
    if (mode == GR_MODE_FULLSCREEN)
        return OS_WINDOW_FULLSCREEN;
    return frameKind == GR_FRAME_NORMAL ? OS_WINDOW_FRAMED : OS_WINDOW_BORDERLESS;
}

// The preset 1024 x 768 is the answer when the display query leaves the rectangle unwritten, so
// callers need no failure path.
MathRectI GrWindowPrimaryWorkArea() {
    MathRectI work{0, 0, 1024, 768};
    OsDisplayGetBounds(0, nullptr, &work);
    return work;
}

class GrDesktopWindow final : public GrWindow {
public:
    GrDesktopWindow(uint32_t flags, WindowEventCallback callback, void* context) {
        m_flags = flags;
        m_callback = callback;
        m_context = context;
    }

    bool Create(const char title[]) {
        const MathRectI work = GrWindowPrimaryWorkArea();
        m_window = OsWindowCreate(title, work, OS_WINDOW_FRAMED);
        // Nothing has been counted, listed or sent yet, so GrWindowCreate can simply delete the
        // object. Destroy would not do here: it expects a listed window.
        if (!m_window)
            return false;
        // Smaller than this the screens overlap; a display smaller still
        // (a test's virtual one) keeps what it can show.
        if (work.x1 - work.x0 >= GR_WINDOW_MIN_WIDTH && work.y1 - work.y0 >= GR_WINDOW_MIN_HEIGHT)
            OsWindowSetMinimumSize(m_window, GR_WINDOW_MIN_WIDTH, GR_WINDOW_MIN_HEIGHT);
        ++s_visibleCount;
        s_windows.push_back(this);
        // The callback runs before GrWindowCreate returns, so it has to use the window pointer it
        // is handed. It must not destroy the window here, because the lines below still use the
        // object.
        SendEvent(WINDOW_EVENT_CREATE);
        m_insets = OsWindowGetFrameInsets(m_window);
        m_dpi = OsWindowGetDpi(m_window);
        return true;
    }

    // The window leaves the count and the pump's list before the callback hears of its end, and
    // GetHandle answers null by then. The object is freed last: the callback may still read it,
    // but the pointer is dead once this returns.
    void Destroy() override {
        ReleaseCursor();
        if (m_mode != GR_MODE_HIDDEN) {
            m_mode = GR_MODE_HIDDEN;
            ASSERT(s_visibleCount);
            --s_visibleCount;
        }
        s_windows.erase(std::find(s_windows.begin(), s_windows.end(), this));
        OsWindowDestroy(m_window);
        m_window = nullptr;
        SendEvent(WINDOW_EVENT_DESTROY);
        delete this;
    }

    OsWindow* GetHandle() override { return m_window; }
    int GetMonitor() override { return OsWindowGetDisplay(m_window); }
    bool IsMinimized() override { return OsWindowIsMinimized(m_window); }

    MathRectI GetClientArea() override {
        if (m_mode == GR_MODE_FULLSCREEN)
            return {0, 0, m_fullWidth, m_fullHeight};
        return OsWindowGetClientRect(m_window);
    }

    MathRectI FitRect(const MathRectI& requested, bool resetPosition) override {
        // These values serve when the display query writes nothing: the size given to SetSize and
        // the first display's work area. The borderless kinds then use them, while a framed
        // request is fitted to an empty work area, which GrWindowFitFramed answers with the
        // request unchanged.
        MathRectI full{0, 0, m_fullWidth, m_fullHeight};
        MathRectI work = GrWindowPrimaryWorkArea();
        bool haveMonitor = OsDisplayGetBounds(GetMonitor(), &full, &work);
        if (m_frameKind == GR_FRAME_BORDERLESS_WORK)
            return work;
        if (m_frameKind == GR_FRAME_BORDERLESS_FULL)
            return full;
        // With a parent no insets are taken off, so the client area may reach the edges of the
        // work area.
        if (m_parent)
            return GrWindowFitFramed(requested, haveMonitor ? work : MathRectI{0, 0, 0, 0}, {}, resetPosition);
        // The frame the desktop draws, all four sides of it, so that the
        // bottom edge stays on screen too. A display without a window
        // manager draws none, and the window then takes the whole work area.
        m_insets = OsWindowGetFrameInsets(m_window);
        return GrWindowFitFramed(requested, haveMonitor ? work : MathRectI{0, 0, 0, 0}, m_insets, resetPosition);
    }

    void SetSize(int32_t width, int32_t height) override {
        m_fullWidth = width;
        m_fullHeight = height;
    }

    void SetMode(uint32_t mode, uint32_t frameKind, void* parent) override {
        // Taking the old mode out before adding the new one keeps the count right for repeated
        // calls too: windowed to full screen is -1 + 1 = 0, windowed to hidden is -1, hidden to
        // hidden changes nothing.
        if (m_mode != GR_MODE_HIDDEN)
            --s_visibleCount;
        if (mode != GR_MODE_HIDDEN)
            ++s_visibleCount;
        m_mode = mode;
        m_frameKind = frameKind;
        m_parent = parent;
        // Hiding only records the mode here. The desktop window follows at the next Show, which
        // passes false for a hidden mode.
        if (mode != GR_MODE_HIDDEN)
            OsWindowSetStyle(m_window, GrWindowFrameKindStyle(mode, frameKind));
    }

    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override {
        // The desktop places client areas directly, so a framed window needs
        // no inset arithmetic here; full screen covers the display.
        if (m_mode == GR_MODE_FULLSCREEN) {
            // The desktop window is not moved, but the callback still needs the new size. In the
            // other modes that event comes through OnEvent when the desktop reports the change.
            SendEvent(WINDOW_EVENT_SIZE, width, height);
            return;
        }
        OsWindowMoveClient(m_window, x, y, width, height);
    }

    void SetTitle(const char title[]) override { OsWindowSetTitle(m_window, title); }
    void Show() override { OsWindowShow(m_window, m_mode != GR_MODE_HIDDEN); }
    void ReleaseCursor() override {
        if (m_window)
            OsWindowReleaseCursor(m_window);
    }

    void SetCursorImage(uint32_t format, const void* pixels, const uint8_t alpha[32 * 32], int32_t hotX,
                        int32_t hotY) override {
        // Releasing ahead of the format check is what leaves no custom cursor after an unsupported
        // format.
        ReleaseCursor();
        uint32_t argb[32 * 32];
        if (format == GR_FORMAT_A8R8G8B8) {
            const auto* src = static_cast<const uint32_t*>(pixels);
            for (unsigned i = 0; i < 32 * 32; ++i)
                argb[i] = (src[i] & 0xFFFFFFu) | (uint32_t(alpha[i]) << 24);
        } else if (format == GR_FORMAT_R5G6B5) {
            const auto* src = static_cast<const uint16_t*>(pixels);
            for (unsigned i = 0; i < 32 * 32; ++i) {
                uint32_t r = (src[i] >> 11) & 31, g = (src[i] >> 5) & 63, b = src[i] & 31;
                // Repeating the high bits in the low ones maps full intensity to full intensity:
                // red 31 gives 248 | 7 = 255 and green 63 gives 252 | 3 = 255, where a plain shift
                // would stop at 248 and 252.
                r = (r << 3) | (r >> 2);
                g = (g << 2) | (g >> 4);
                b = (b << 3) | (b >> 2);
                argb[i] = (uint32_t(alpha[i]) << 24) | (r << 16) | (g << 8) | b;
            }
        } else {
            return;
        }
        OsWindowSetCursorImage(m_window, argb, hotX, hotY);
    }

    void OnEvent(const OsWindowEvent& event) {
        switch (event.type) {
            case OS_WINDOW_EVENT_MOVED: SendEvent(WINDOW_EVENT_MOVE, event.a, event.b); break;
            case OS_WINDOW_EVENT_RESIZED:
                // A size reported while minimized is dropped, so the callback is not asked to
                // follow it.
                if (!OsWindowIsMinimized(m_window))
                    SendEvent(WINDOW_EVENT_SIZE, event.a, event.b);
                break;
            case OS_WINDOW_EVENT_CLOSE:
                if (s_closeHandler)
                    s_closeHandler();
                break;
            case OS_WINDOW_EVENT_MAXIMIZED:
                // Maximising asks for full screen; the device decides.
                SendEvent(WINDOW_EVENT_FULLSCREEN);
                break;
            case OS_WINDOW_EVENT_DISPLAY_CHANGED:
                // The DPI is stored before the event goes out, so the callback reads the new value
                // from GetDpi.
                m_dpi = OsWindowGetDpi(m_window);
                SendEvent(WINDOW_EVENT_DISPLAY_CHANGE);
                break;
            case OS_WINDOW_EVENT_KEY_DOWN:
                // Both events are requests: m_mode changes only when SetMode is called. In hidden
                // mode Alt+Enter is consumed without an event.
                if ((event.b & OS_KEYMOD_ALT) && event.a == OS_KEY_ENTER) {
                    if (m_mode == GR_MODE_WINDOWED)
                        SendEvent(WINDOW_EVENT_FULLSCREEN);
                    else if (m_mode == GR_MODE_FULLSCREEN)
                        SendEvent(WINDOW_EVENT_WINDOWED);
                } else if (event.a == OS_KEY_TAB) {
                    SendEvent(WINDOW_EVENT_TAB, (event.b & OS_KEYMOD_SHIFT) ? 1 : 0);
                } else if (event.character) {
                    SendEvent(WINDOW_EVENT_SYSCHAR, event.character & 0xFF);
                }
                break;
            default: break;
        }
    }

private:
    OsWindow* m_window = nullptr;
};

// Stands in for a desktop window by keeping a rectangle and sending itself the events a desktop
// would cause. It never enters s_windows, so the pump does not reach it.
class GrHeadlessWindow final : public GrWindow {
public:
    GrHeadlessWindow(int32_t width, int32_t height, WindowEventCallback callback, void* context) {
        m_callback = callback;
        m_context = context;
        m_headless = true;
        m_rect = {0, 0, width, height};
    }

    void Destroy() override {
        if (m_mode != GR_MODE_HIDDEN) {
            m_mode = GR_MODE_HIDDEN;
            --s_visibleCount;
        }
        SendEvent(WINDOW_EVENT_DESTROY);
        delete this;
    }
    OsWindow* GetHandle() override { return nullptr; }
    int GetMonitor() override { return 0; }
    bool IsMinimized() override { return false; }
    MathRectI GetClientArea() override {
        // Until SetSize has given a width, full screen falls back to the plain rectangle, which
        // keeps the area from being empty.
        if (m_mode == GR_MODE_FULLSCREEN && m_fullWidth > 0)
            return {0, 0, m_fullWidth, m_fullHeight};
        return m_rect;
    }
    MathRectI FitRect(const MathRectI& requested, bool) override { return requested; }
    void SetSize(int32_t width, int32_t height) override {
        m_fullWidth = width;
        m_fullHeight = height;
    }
    void SetMode(uint32_t mode, uint32_t frameKind, void* parent) override {
        if (m_mode != GR_MODE_HIDDEN)
            --s_visibleCount;
        if (mode != GR_MODE_HIDDEN)
            ++s_visibleCount;
        m_mode = mode;
        m_frameKind = frameKind;
        m_parent = parent;
    }
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override {
        m_rect = {x, y, x + width, y + height};
        SendEvent(WINDOW_EVENT_MOVE, x, y);
        SendEvent(WINDOW_EVENT_SIZE, width, height);
    }
    void SetTitle(const char[]) override {}
    void Show() override {}
    void ReleaseCursor() override {}
    void SetCursorImage(uint32_t, const void*, const uint8_t[32 * 32], int32_t, int32_t) override {}

    bool Create() {
        ++s_visibleCount;
        SendEvent(WINDOW_EVENT_CREATE);
        return true;
    }

private:
    MathRectI m_rect{};
};

void GrWindowOnOsEvent(const OsWindowEvent& event, void*) {
    // A callback may destroy a window: walk a copy and skip the gone.
    std::vector<GrWindow*> windows = s_windows;
    for (GrWindow* window : windows) {
        if (std::find(s_windows.begin(), s_windows.end(), window) == s_windows.end())
            continue;
        // An event that names no window goes to each listed window.
        if (event.window && window->GetHandle() != event.window)
            continue;
        // The cast holds because only GrDesktopWindow::Create adds to s_windows.
        static_cast<GrDesktopWindow*>(window)->OnEvent(event);
    }
}

}  // namespace

// The size is cut first, because the position limits depend on the final width. A 1920 x 1080
// request on a work area of that size with insets 8, 32, 8, 8 becomes 1904 x 1040; a reset puts
// its corner at (8, 32), giving {8, 32, 1912, 1072}.
MathRectI GrWindowFitFramed(const MathRectI& requested, const MathRectI& work, const MathRectI& insets,
                            bool resetPosition) {
    int32_t width = requested.x1 - requested.x0;
    int32_t height = requested.y1 - requested.y0;
    // No display known: the request stands.
    if (work.x1 <= work.x0 || work.y1 <= work.y0)
        return requested;
    // The floor of 1 keeps the rectangle from turning empty or inverted when the insets use up the
    // work area.
    width = std::max(1, std::min(width, (work.x1 - work.x0) - insets.x0 - insets.x1));
    height = std::max(1, std::min(height, (work.y1 - work.y0) - insets.y0 - insets.y1));
    int32_t left, top;
    if (resetPosition) {
        left = work.x0 + insets.x0;
        top = work.y0 + insets.y0;
    } else {
        // At least the caption's height of the window stays on the display,
        // and the caption never goes above the work area.
        const int32_t keep = std::max(insets.y0, 1);
        // On a work area from 0 to 1920 with a 32 pixel caption, a left edge of 5000 is pulled
        // back to 1888, and one far to the left stops at 32 - width. Either way 32 pixels stay
        // visible.
        left = std::min(std::max(requested.x0, work.x0 + keep - width), work.x1 - keep);
        top = std::min(std::max(requested.y0, work.y0 + insets.y0), work.y1 - keep);
    }
    return {left, top, left + width, top + height};
}

void GrWindow::SendEvent(uint32_t type, int32_t a, int32_t b) {
    if (!m_callback)
        return;
    // The event lives only for the duration of the call, so a callback that wants to keep it has
    // to copy it.
    WindowEvent event{type, {a, b}};
    m_callback(this, event, m_context);
}

GrWindow* GrWindowCreate(const char title[], uint32_t flags, WindowEventCallback callback, void* context) {
    auto* window = new GrDesktopWindow(flags, callback, context);
    if (!window->Create(title)) {
        delete window;
        return nullptr;
    }
    return window;
}

GrWindow* GrWindowCreateHeadless(const char title[], int32_t width, int32_t height, WindowEventCallback callback,
                                 void* context) {
    (void)title;
    auto* window = new GrHeadlessWindow(std::max(1, width), std::max(1, height), callback, context);
    window->Create();
    return window;
}

void GrWindowPump() {
    OsWindowPumpEvents(GrWindowOnOsEvent, nullptr);
}

void GrWindowSetCloseHandler(void (*handler)()) {
    s_closeHandler = handler;
}

unsigned GrWindowVisibleCount() {
    return s_visibleCount;
}
