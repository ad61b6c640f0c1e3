// A desktop of one window over a presenter.
#include "Game/Download/Window/DnPresenterTestUtil.h"

#include "Game/Download/Window/DnDesktop.h"

namespace {

// Adapts a presenter, which knows one window and no handles, to the DnDesktop table that the
// toolkit calls. DnSetTestPresenter stores the presenter, clears the window state and installs the
// table; Open then gives out the one handle, and Poll tags the presenter's input with it. The
// table is installed only together with a presenter, so the functions use s_presenter without
// testing it.
const DnPresenter* s_presenter;

// The presenter's window is handle 1; a second window cannot be opened.
constexpr uint32_t kOnly = 1;
bool s_open;
bool s_minimized;

uint32_t Open(const char title[], int32_t, int32_t, uint32_t width, uint32_t height) {
    if (s_open || !s_presenter->open || !s_presenter->open(title, width, height))
        return 0;
    s_open = true;
    s_minimized = false;
    return kOnly;
}

void Show(uint32_t window, const uint8_t* bgr, uint32_t width, uint32_t height) {
    // The pointer carries no length, so it is worked out as three bytes per pixel without row
    // padding.
    if (window == kOnly && s_open && s_presenter->show)
        s_presenter->show(std::vector<uint8_t>(bgr, bgr + size_t(width) * height * 3), width, height);
}

void Poll(std::vector<DnDesktopEvent>* events, uint32_t waitMs) {
    if (!s_open || !s_presenter->pump)
        return;
    std::vector<DnInput> input;
    // A false pump becomes a close event, and input collected in that call is dropped. The window
    // still counts as open until the toolkit calls Close.
    if (!s_presenter->pump(&input, waitMs)) {
        events->push_back({kOnly, {DN_INPUT_CLOSE, 0, false, 0, 0}});
        return;
    }
    for (const DnInput& in : input)
        events->push_back({kOnly, in});
}

void Close(uint32_t window) {
    if (window != kOnly || !s_open)
        return;
    s_open = false;
    if (s_presenter->close)
        s_presenter->close();
}

bool Screen(uint32_t* width, uint32_t* height, float* scale) {
    return s_presenter->screen && s_presenter->screen(width, height, scale);
}

bool Move(uint32_t window, int32_t, int32_t) {
    return window == kOnly && s_open;
}

bool Minimize(uint32_t window) {
    if (window != kOnly || !s_open)
        return false;
    s_minimized = true;
    return true;
}

bool IsMinimized(uint32_t window) {
    return window == kOnly && s_open && s_minimized;
}

bool Restore(uint32_t window) {
    if (window != kOnly || !s_open)
        return false;
    s_minimized = false;
    return true;
}

const DnDesktop kOfPresenter = {Open, Show, Poll, Close, Screen, Move, Minimize, IsMinimized, Restore};

}  // namespace

void DnSetTestPresenter(const DnPresenter* presenter) {
    s_presenter = presenter;
    s_open = false;
    s_minimized = false;
    DnWindowSetDesktop(presenter ? &kOfPresenter : nullptr);
}
