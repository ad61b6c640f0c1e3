// A desktop kept in memory for tests of several toolkit windows at once:
// each window it opens is an entry (title, place, size, last picture), and
// the input a test puts in waiting is handed out at the next poll, tagged
// with the window it belongs to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/Download/Window/DnDesktop.h"

struct DnTestWindow {
    std::string title;
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    bool minimized = false;
    unsigned shows = 0;
    std::vector<uint8_t> picture;
};

struct DnTestDesktop {
    std::map<uint32_t, DnTestWindow> windows;  // the open ones, by handle
    uint32_t next = 100;                       // the handle of the next window
    std::vector<DnDesktopEvent> waiting;       // handed out at the next poll
    unsigned polls = 0;
    float scale = 1;
    bool refuse = false;  // open fails, as without a display
    // Called at every poll before the waiting input is handed out: a test
    // plays the player there, for a window a modal loop has opened.
    std::function<void()> onPoll;
};

// The desktop's state; a test resets it (= {}) before use.
extern DnTestDesktop g_dnTestDesktop;
// The desktop over g_dnTestDesktop, for DnWindowSetDesktop.
extern const DnDesktop kDnTestDesktop;
