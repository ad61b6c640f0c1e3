// Installing the client for the current user and removing it again. The
// install is a plan of steps, each able to undo itself: the install folder
// under the user's data folder, the program file, the registry values the
// rest of the program reads ("Path", "Src" under the program's key), a
// desktop entry for the applications menu and a handler for the game's web
// links. Installing walks the plan and, when a step fails, undoes the steps
// it made; uninstalling undoes every step, so exactly what install made goes
// and nothing else (folders only when they are left empty). There is no
// machine-wide install, no elevation and no Game Explorer or Media Center
// entry on this platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct InInstallPlace {
    std::string dataHome;     // $XDG_DATA_HOME (or ~/.local/share)
    std::string gameName;     // "Hollowmere": the install sub-folder and the menu name
    std::string programName;  // the executable's file name ("Hm")
    std::string folder;       // the install folder; empty: <dataHome>/<gameName>
};
// The user's place: $XDG_DATA_HOME, else $HOME/.local/share.
InInstallPlace InInstallDefaultPlace();

// The install folder of a place.
std::string InInstallFolder(const InInstallPlace& place);
// The place the registry's "Path" records (folder and program name); false,
// leaving place as it was, when nothing is installed.
bool InInstallRecordedPlace(InInstallPlace* place);
// Whether a folder can take the installation: every missing level can be
// made and a file written in it. The folders the probe made are removed
// again; false with the reason (errno text) when it cannot.
bool InFolderProbe(const std::string& folder, std::string* reason);

// The installed executable's path for a place.
std::string InInstallExecutablePath(const InInstallPlace& place);
// The desktop entry's path for a place.
std::string InInstallDesktopEntryPath(const InInstallPlace& place);

// Installs the program image (the executable's bytes) and records it; false
// (with everything made so far removed again) when a step fails.
bool InInstallRunPlan(const InInstallPlace& place, const void* image, size_t bytes,
                      const std::string& source);
// Removes what the install made; the registry values go with it.
void InInstallUninstallPlan(const InInstallPlace& place);
