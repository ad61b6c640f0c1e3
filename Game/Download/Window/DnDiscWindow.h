// The install window of an installation from discs (512 × 360): "Installing
// data archive..." over its percent bar while the discs are copied into the
// main archive, the request for the next disc with its "OK", and the error
// panel of a disc that cannot be used. A request is also answered when the
// drive shows another description (a disc was inserted), since there is no
// device-arrival message here. Without a display the window is
// drawn in memory only: the copy still runs, and a disc request is answered
// "cancel" with a log line, since nobody can be asked.
#pragma once

#include <cstdint>
#include <string>

#include "Game/Download/Window/DnDlg.h"

// Copies the archives of the installation discs named by the registry's
// "CD" folder into the main archive (or into target) and records their
// chapter: true when they were copied or when there is no disc folder;
// false when the player cancelled or the discs could not be used (shown
// first).
struct ExeFileArchive;
bool DnArchiveInstallFromDisc(ExeFileArchive* target = nullptr);

// Control ids and commands.
enum : uint32_t {
    DN_DISC_OK = 1,
    DN_DISC_BAR = 2,
};
// The layouts, for the window and for tests.
void DnDiscLayoutInstall(CDnDlgWindow* window);
void DnDiscLayoutAsk(CDnDlgWindow* window, uint32_t disc);
void DnDiscLayoutError(CDnDlgWindow* window, const std::u16string& text);
// The install window while it is open (tests).
const CDnDlgWindow* DnDiscWindow();
