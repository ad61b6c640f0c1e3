// The alert window: a small stand-alone window (600 × 200) that tells the
// player about a failure the game's own interface cannot show (graphics
// that will not start, an unsupported video card), with a link to a web
// page that explains it and "OK", or a question answered "Yes" or "No".
// Modal: the caller waits until the player answers, and a toolkit window
// open when it is raised (the current one) takes none of the player's input
// meanwhile. Without a display the message is logged and the answer is "No".
#pragma once

#include <cstdint>

#include "Game/Download/Window/DnDlg.h"

void AlertShow(const char message[], uint32_t urlId);
bool AlertAsk(const char message[], const char question[], uint32_t urlId);

// Control ids.
enum : uint32_t {
    ALERT_LINK = 1,
    ALERT_OK_YES = 2,
    ALERT_NO = 3,
};
// The two layouts, for tests and for drawing.
void AlertLayoutShow(CDnDlgWindow* window, const char message[], const char16_t url[]);
void AlertLayoutAsk(CDnDlgWindow* window, const char message[], const char question[], const char16_t url[]);
