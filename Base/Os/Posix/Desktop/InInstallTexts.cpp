// The installer's texts, the product's identifier and registry folder.
#include "Base/Os/Posix/Desktop/InInstallTexts.h"

#include <string>

#include "Base/Os/Reg.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

namespace {

// The order must match the InStr values, which index this table. A missing entry at the end would
// leave a null pointer.
const char* const kEnglish[IN_INSTALL_STRINGS] = {
    "Hollowmere",
    "&Location",
    "&Folders",
    "Select installation folder",
    "Invalid folder name",
    "Error: unable to create folder.",
    "OK",
    "Cancel",
    "/opt",
    "Hollowmere Web Site",
    "Hollowmere Support Web Site",
    "https://www.hollowmere.example/",
    "https://support.ostravel.example/",
    "The location you've chosen to install Hollowmere is on a disk that doesn't have enough free space.\n"
    "    Required:  %u MB\n    Available: %u MB\n\n"
    "Please choose an alternate location or free additional disk space to proceed with installation.",
    "Uninstall Successful",
};

std::string s_texts[IN_INSTALL_STRINGS];
// Tells a text given as "" from one not given, which falls back to English.
bool s_set[IN_INSTALL_STRINGS];
std::u16string s_gameName;
std::string s_guid;
// Doubles as the initialized flag: its first character is 0 until InInstallInit has run.
char16_t s_registryFolder[256];

std::u16string Widen(const char text[]) {
    std::u16string out;
    // Latin-1 codes equal the first 256 of Unicode. Without the unsigned cast, a signed char 0xE9
    // would widen to 0xFFE9 instead of 0x00E9.
    for (const char* p = text; *p; ++p)
        out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

}  // namespace

void InInstallInit(const char* const texts[IN_INSTALL_STRINGS], const char gameGuid[]) {
    ASSERTMSG(!s_registryFolder[0], "!s_registryFolder[0]");
    for (unsigned i = 0; i < IN_INSTALL_STRINGS; ++i) {
        s_set[i] = texts && texts[i];
        s_texts[i] = s_set[i] ? texts[i] : "";
    }
    // Has to follow the loop, as InStrGet reads the texts set there. It also replaces an English
    // name cached by an earlier IInStrGetLocalizedGameName.
    s_gameName = Widen(InStrGet(IN_STR_GAME_NAME));
    s_guid = gameGuid ? gameGuid : "";
    StrCopy(s_registryFolder, OS_REG_PROGRAM_KEY, sizeof(s_registryFolder) / sizeof(s_registryFolder[0]));
}

bool InInstallIsInitialized() {
    return s_registryFolder[0] != 0;
}

// A pointer to a given text stays valid only until the texts are reset.
const char* InStrGet(unsigned index) {
    ASSERTMSG(index < IN_INSTALL_STRINGS, "index < arrsize(s_installStrings)");
    return s_set[index] ? s_texts[index].c_str() : kEnglish[index];
}

void InStrGetWide(unsigned index, char16_t dst[], unsigned chars) {
    const std::u16string wide = Widen(InStrGet(index));
    StrCopy(dst, wide.c_str(), chars);
}

const char16_t* IInStrGetLocalizedGameName() {
    // Before InInstallInit the name is filled in on first use.
    if (s_gameName.empty())
        s_gameName = Widen(InStrGet(IN_STR_GAME_NAME));
    return s_gameName.c_str();
}

const char* InInstallGetGameGuid() {
    return s_guid.c_str();
}

const char16_t* InInstallGetRegistryFolder() {
    ASSERTMSG(s_registryFolder[0], "s_registryFolder[0]");
    return s_registryFolder;
}

void InInstallResetTextsForTest() {
    for (unsigned i = 0; i < IN_INSTALL_STRINGS; ++i) {
        s_texts[i].clear();
        s_set[i] = false;
    }
    s_gameName.clear();
    s_guid.clear();
    // Clearing the first character is enough to let InInstallInit run again.
    s_registryFolder[0] = 0;
}
