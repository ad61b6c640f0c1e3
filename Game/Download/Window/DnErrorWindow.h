// The error window of the start-up checks (an archive that cannot be
// opened, a single-instance check that could not decide, a user data
// folder that cannot be made): the text on the error panel over the
// archive windows' background, until the player presses "OK" (or Enter, or
// Escape) or closes the window.
#pragma once

#include <string>

#include "Game/Download/Window/DnDlg.h"

// Shows the text and waits for the player's answer, pumping the windows
// every 10 ms; false, at once, when no window can be opened (no display).
// The start-up checks' DnErrorShow calls it once the program names it
// (DnErrorSetWindow).
bool DnErrorWindowShow(const char16_t text[]);
// The window's layout: the background, then the error panel.
void DnErrorWindowLayout(CDnDlgWindow* window, const std::u16string& text);
// The error window while it is open (tests); null otherwise.
const CDnDlgWindow* DnErrorWindow();
