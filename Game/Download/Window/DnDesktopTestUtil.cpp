// The in-memory desktop of the toolkit's window tests.
#include "Game/Download/Window/DnDesktopTestUtil.h"

DnTestDesktop g_dnTestDesktop;

namespace {

DnTestDesktop& Desk() {
    return g_dnTestDesktop;
}

uint32_t Open(const char title[], int32_t x, int32_t y, uint32_t width, uint32_t height) {
    // A refused open adds no entry and uses up no handle.
    if (Desk().refuse)
        return 0;
    // Indexing creates the entry under the next handle, which advances only on return: 100 for the
    // first window, then 101. Closing does not give a handle back.
    DnTestWindow& w = Desk().windows[Desk().next];
    w.title = title;
    w.x = x, w.y = y, w.width = width, w.height = height;
    return Desk().next++;
}

void Show(uint32_t window, const uint8_t* bgr, uint32_t width, uint32_t height) {
    // The window must still be open, since at() throws for an unknown handle.
    DnTestWindow& w = Desk().windows.at(window);
    ++w.shows;
    // Three bytes a pixel; the cast makes the whole product size_t rather than 32-bit.
    w.picture.assign(bgr, bgr + size_t(width) * height * 3);
}

void Poll(std::vector<DnDesktopEvent>* events, uint32_t) {
    ++Desk().polls;
    // Runs before the copy, so input the hook adds goes out in this same poll. Clearing afterwards
    // hands each event out once.
    if (Desk().onPoll)
        Desk().onPoll();
    events->insert(events->end(), Desk().waiting.begin(), Desk().waiting.end());
    Desk().waiting.clear();
}

void Close(uint32_t window) {
    // An unknown handle is ignored, and input still waiting for the window stays queued.
    Desk().windows.erase(window);
}

bool Screen(uint32_t* width, uint32_t* height, float* scale) {
    *width = 1920;
    *height = 1080;
    *scale = Desk().scale;
    return true;
}

bool Move(uint32_t window, int32_t x, int32_t y) {
    auto found = Desk().windows.find(window);
    if (found == Desk().windows.end())
        return false;
    found->second.x = x, found->second.y = y;
    return true;
}

bool Minimize(uint32_t window) {
    auto found = Desk().windows.find(window);
    if (found == Desk().windows.end())
        return false;
    found->second.minimized = true;
    return true;
}

bool IsMinimized(uint32_t window) {
    // The count comes first so that at() is never reached for a closed window, which reads as not
    // minimized.
    return Desk().windows.count(window) && Desk().windows.at(window).minimized;
}

bool Restore(uint32_t window) {
    auto found = Desk().windows.find(window);
    if (found == Desk().windows.end())
        return false;
    found->second.minimized = false;
    return true;
}

}  // namespace

// The entries follow the order of DnDesktop's members. The last, resize, may be null, so a window
// here keeps the size it was opened with.
const DnDesktop kDnTestDesktop = {Open, Show,     Poll,        Close,   Screen,
                                  Move, Minimize, IsMinimized, Restore, nullptr};
