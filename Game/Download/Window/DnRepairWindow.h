// The repair window: "Repairing data archive..." over a thin bar on the
// archive windows' background, shown while opening the main archive
// repairs it. It has no modal loop of its own: the repair's progress
// redraws and pumps it between steps, and the player cannot stop a repair,
// so closing the window is ignored until the repair ends.
#pragma once

#include <cstdint>
#include <string>

#include "Game/Download/Window/DnDlg.h"

// The bar's control id (value 0..DN_BAR_MAX).
constexpr uint32_t DN_REPAIR_BAR = 1;

// Opens the window on the first call (modal to one of our windows that is
// open), sets the bar, redraws the window and pumps the windows once
// without waiting; false, with nothing open, when no window can be opened
// (no display). The start-up checks call it once the program names it
// (DnRepairSetWindow), with DnRepairWindowClose.
bool DnRepairWindowProgress(const char16_t text[], uint32_t bar);
// Destroys the window if it is open.
void DnRepairWindowClose();
// The window's layout: the background, the text and the empty bar.
void DnRepairWindowLayout(CDnDlgWindow* window, const std::u16string& text);
// The repair window while it is open (tests); null otherwise.
const CDnDlgWindow* DnRepairWindow();
