// The install check and the user's folders. There is no installer on this
// platform: the registry's "Path" value names an installed copy, and a copy
// with its archives beside it counts as installed.
#pragma once

#include <cstdint>

// The user data folder: the product's folder in the user's documents
// (XDG_DOCUMENTS_DIR), created with every missing level. Empty when it
// cannot be had. With its trailing separator.
const char16_t* MainInstGetUserDataFolder();
// Sets and creates the user data folder and the crash folder (once).
bool MainInstSetUserDataFolder();

// true: start-up goes on; false: quit.
bool MainInstCheck(const char16_t restartArguments[]);
uint32_t MainIsInstalledCopy();

// The folder the data archives live in: the program's folder when "Hm.dat"
// or "Hm.snapshot" is already there (a portable copy), else the user data
// folder.
void MainInstGetArchiveFolder(char16_t folder[], unsigned chars);

// Installs the running program for this user (the option "install"):
// its own file goes into the install folder under the user's data folder,
// with the registry values and the desktop entry. The program file the
// file servers offer is built for another platform, so this program's own
// file is what is installed. False, with nothing left behind, when a step
// fails.
bool MainInstInstall();

// The registry's territory value (negative when absent) and its writer.
int32_t InInstallGetTerritory();
void InInstallSetTerritory(uint32_t territory);
