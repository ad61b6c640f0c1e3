// The small splash window (512 × 360) that an installation shows: the
// layouts of its states and the creeping bar while it connects.
#pragma once

#include <cstdint>
#include <string>

#include "Game/Download/Window/DnDlg.h"

// Control ids and commands.
enum : uint32_t {
    DN_SMALL_BAR = 5,
    DN_SMALL_CHANGE = 2,
    DN_SMALL_OK = 3,
    DN_SMALL_FAILURE_OK = 4,
};

// "Connecting to Ostravel..." with its bar, or "Downloading..." with the
// emblem.
void DnSmallLayoutConnecting(CDnDlgWindow* window, bool downloading);
// The install folder with "Change..." and "OK".
void DnSmallLayoutFolder(CDnDlgWindow* window, const std::string& folder);
// The connect or install failure with its "OK".
void DnSmallLayoutFailure(CDnDlgWindow* window, bool install);
// The bar's value while connecting, elapsedMs after the wait started.
uint32_t DnSmallCreep(uint32_t elapsedMs);
