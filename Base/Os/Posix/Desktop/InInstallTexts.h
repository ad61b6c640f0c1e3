// The installer's texts in the player's language and the product's
// identity: the client shell hands them over once at start-up, from its
// embedded texts, before anything installs, uninstalls or asks for a
// folder. Until then the English texts stand.
#pragma once

#include <cstdint>

constexpr unsigned IN_INSTALL_STRINGS = 15;

enum InStr : unsigned {
    IN_STR_GAME_NAME = 0,         // "Hollowmere"
    IN_STR_LOCATION = 1,          // "&Location"
    IN_STR_FOLDERS = 2,           // "&Folders"
    IN_STR_SELECT_FOLDER = 3,     // "Select installation folder"
    IN_STR_INVALID_FOLDER = 4,    // "Invalid folder name"
    IN_STR_CREATE_FAILED = 5,     // "Error: unable to create folder."
    IN_STR_OK = 6,                // "OK"
    IN_STR_CANCEL = 7,            // "Cancel"
    IN_STR_PROGRAMS_FOLDER = 8,   // the default programs folder
    IN_STR_WEB_SITE = 9,          // "Hollowmere Web Site"
    IN_STR_SUPPORT_SITE = 10,     // "Hollowmere Support Web Site"
    IN_STR_WEB_URL = 11,          // the product's site
    IN_STR_SUPPORT_URL = 12,      // the maker's help site
    IN_STR_LOW_DISK_SPACE = 13,   // format: required MB, available MB
    IN_STR_UNINSTALLED = 14,      // "Uninstall Successful"
};

// Sets the texts (8-bit, Latin-1; a null entry keeps the English text) and
// the product's identifier, and fixes the registry folder. Once per run: a
// second call is a programming error.
void InInstallInit(const char* const texts[IN_INSTALL_STRINGS], const char gameGuid[]);
bool InInstallIsInitialized();

// An installer text; an index of 15 or more is a programming error.
const char* InStrGet(unsigned index);
// The same widened to UTF-16, cut and terminated at chars characters.
void InStrGetWide(unsigned index, char16_t dst[], unsigned chars);
// The game's name in the player's language.
const char16_t* IInStrGetLocalizedGameName();
// The identifier given at start-up ("" before).
const char* InInstallGetGameGuid();
// "Software\Ostravel\" and the product's folder; fixed by InInstallInit.
const char16_t* InInstallGetRegistryFolder();

// For tests: back to the state before InInstallInit.
void InInstallResetTextsForTest();
