// The folder browser of an installation, a toolkit window of its own above
// the installer's: the current folder, its parent and
// its sub-folders to step into, "OK" to install there (in a sub-folder
// named after the game) and "Cancel". Hidden folders are not listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

enum : uint32_t {
    DN_BROWSE_OK = 1,
    DN_BROWSE_CANCEL = 2,
    DN_BROWSE_PARENT = 3,
    DN_BROWSE_FIRST_FOLDER = 16,  // the listed sub-folders, in order
    DN_BROWSE_FOLDERS = 8,        // listed at most
};

// The sub-folders of folder, sorted, hidden ones left out.
std::vector<std::string> DnBrowseSubFolders(const std::string& folder);
// The browser's layout for folder (512 × 360).
void DnBrowseLayout(CDnDlgWindow* window, const std::string& folder,
                    const std::vector<std::string>& subFolders);
// The browser's answer to a command: the folder it now shows, or with
// *chosen set, the install folder (folder joined with gameName); *done once
// OK or Cancel was pressed.
std::string DnBrowseCommand(const std::string& folder, const std::vector<std::string>& subFolders,
                            uint32_t command, const std::string& gameName, bool* done, bool* chosen);
// Runs the browser modally, above the current toolkit window (which takes
// no input meanwhile); true with the chosen install folder in
// *folder. Without a display nothing is chosen.
bool DnBrowseFolder(std::string* folder);
