// A desktop of one window that a test scripts (a presenter): the toolkit's
// windows open through it one at a time, each picture goes to show, and
// pump hands back the player's input for the window open now (false: he
// closed it).
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

struct DnPresenter {
    // False when no window can be opened (no display).
    bool (*open)(const char title[], uint32_t width, uint32_t height);
    void (*show)(const std::vector<uint8_t>& bgr, uint32_t width, uint32_t height);
    // Collects input; false once the user closed the window.
    bool (*pump)(std::vector<DnInput>* input, uint32_t waitMs);
    void (*close)();
    // The primary screen's size in pixels and the display's scale (dots
    // per inch / 96); false when not known. May be null.
    bool (*screen)(uint32_t* width, uint32_t* height, float* scale);
};
// Makes the presenter the desktop of the toolkit's windows; null gives the
// program's own desktop back.
void DnSetTestPresenter(const DnPresenter* presenter);
