// Which desktop the toolkit's windows use, and a desktop of one window over
// a presenter (what tests that script a single window set).
#include "Game/Download/Window/DnDesktop.h"

#include "Game/Download/Window/DnSplash.h"

namespace {

const DnDesktop* s_desktop;

// The presenter's window is handle 1; a second window cannot be opened.
constexpr uint32_t kOnly = 1;
bool s_open;
bool s_minimized;

uint32_t Open(const char title[], int32_t, int32_t, uint32_t width, uint32_t height) {
    const DnPresenter& presenter = DnGetPresenter();
    if (s_open || !presenter.open || !presenter.open(title, width, height))
        return 0;
    s_open = true;
    s_minimized = false;
    return kOnly;
}

void Show(uint32_t window, const uint8_t* bgr, uint32_t width, uint32_t height) {
    const DnPresenter& presenter = DnGetPresenter();
    if (window == kOnly && s_open && presenter.show)
        presenter.show(std::vector<uint8_t>(bgr, bgr + size_t(width) * height * 3), width, height);
}

void Poll(std::vector<DnDesktopEvent>* events, uint32_t waitMs) {
    const DnPresenter& presenter = DnGetPresenter();
    if (!s_open || !presenter.pump)
        return;
    std::vector<DnInput> input;
    if (!presenter.pump(&input, waitMs)) {
        events->push_back({kOnly, {DN_INPUT_CLOSE, 0, false, 0, 0}});
        return;
    }
    for (const DnInput& in : input)
        events->push_back({kOnly, in});
}

void Close(uint32_t window) {
    const DnPresenter& presenter = DnGetPresenter();
    if (window != kOnly || !s_open)
        return;
    s_open = false;
    if (presenter.close)
        presenter.close();
}

bool Screen(uint32_t* width, uint32_t* height, float* scale) {
    const DnPresenter& presenter = DnGetPresenter();
    return presenter.screen && presenter.screen(width, height, scale);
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

void DnWindowSetDesktop(const DnDesktop* desktop) {
    s_desktop = desktop;
}

const DnDesktop& DnGetDesktop() {
    if (s_desktop)
        return *s_desktop;
    return &DnGetPresenter() == &DnSdlPresenter() ? DnSdlDesktop() : kOfPresenter;
}
