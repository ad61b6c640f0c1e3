// The install check, the user data folder and the archive folder.
#include "Game/Main/MainInst.h"

#include "Base/Os/Err.h"
#include "Base/Os/OsPath.h"
#include "Base/Os/Posix/Desktop/InInstallPlan.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Param/Param.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

// An empty string means that no folder has been set; once filled, it stays for the whole run.
char16_t s_userDataFolder[MAX_PATH];
// Stays 0 until MainInstCheck has run, so an earlier question gets the answer "not installed".
uint32_t s_installedCopy;

// Keeps the drive and directory of the program's path and drops name and extension. The caller's
// buffer must hold MAX_PATH characters.
void ProgramFolder(char16_t folder[]) {
    char16_t program[MAX_PATH];
    PathGetProgramName(program, MAX_PATH);
    char16_t drive[MAX_PATH];
    char16_t dir[MAX_PATH];
    PathSplit(program, drive, dir, nullptr, nullptr, MAX_PATH);
    PathMake(folder, MAX_PATH, drive, dir, nullptr, nullptr);
}

// The drive is passed as null because ProgramFolder has already put it into the folder.
bool FileBesideProgram(const char16_t ext[]) {
    char16_t folder[MAX_PATH];
    ProgramFolder(folder);
    char16_t path[MAX_PATH];
    PathMake(path, MAX_PATH, nullptr, folder, ProgramGetShortName(), ext);
    return PathFileExists(path);
}

// The whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* data) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    data->clear();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0)
        data->append(buffer, size_t(n));
    close(fd);
    // The loop ends with 0 at the end of the file and with a negative count on an error, so a
    // partly read file reports false, though its first bytes stay in data.
    return n == 0;
}

}  // namespace

bool MainInstInstall() {
    const std::string program = DnSelfUpdateProgramPath();
    std::string image;
    // An empty image is refused like an unreadable one, so the install plan never gets zero bytes
    // to write.
    if (program.empty() || !ReadFile(program, &image) || image.empty()) {
        LogWrite(LOG_ERROR, "Install: unable to read the program file '%s'", program.c_str());
        return false;
    }
    const InInstallPlace place = InInstallDefaultPlace();
    const std::string target = InInstallExecutablePath(place);
    // This comes before the plan runs, so the program does not write over the file it was started
    // from.
    if (target == program) {
        LogWrite(LOG_ERROR, "Install: the program already runs from its install folder");
        return false;
    }
    if (!InInstallRunPlan(place, image.data(), image.size(), program)) {
        LogWrite(LOG_ERROR, "Unable To Install: the installer could not write '%s'", target.c_str());
        return false;
    }
    LogWrite(LOG_DEBUG, "Installed at '%s'", target.c_str());
    return true;
}

const char16_t* MainInstGetUserDataFolder() {
    return s_userDataFolder;
}

bool MainInstSetUserDataFolder() {
    // A second call succeeds at once, without touching the disk again.
    if (s_userDataFolder[0])
        return true;
    char16_t documents[MAX_PATH];
    if (!GetPersonalDir(documents, MAX_PATH))
        return false;
    char16_t folder[MAX_PATH];
    PathMake(folder, MAX_PATH, nullptr, documents, ProgramGetName(), nullptr);
    StrPrintf(s_userDataFolder, MAX_PATH, u"%s/", folder);
    unsigned result = PathCreateDirectory(s_userDataFolder, PATH_CREATE_ALL_LEVELS);
    // A folder left by an earlier run is as good as a new one.
    if (result != PATH_CREATE_OK && result != PATH_CREATE_DIR_EXISTS) {
        LogWrite(LOG_ERROR, u"Unable to create the user data folder %s", s_userDataFolder);
        // Clearing the path makes the getter return an empty string, sends the archives to the
        // program's folder and lets a later call try again.
        s_userDataFolder[0] = 0;
        return false;
    }
    ErrSetCrashFolder(s_userDataFolder);
    return true;
}

bool MainInstCheck(const char16_t[]) {
    // Every copy here runs where it is, so there is no installation choice
    // to offer: only the option "install" makes this run an installation
    // (the update step's window then asks for the folder).
    s_installedCopy = ParamGetFlag(PARAM_FLAG_INSTALL) ? 0 : 1;
    // Start-up goes on with or without the option; its effect is seen through MainIsInstalledCopy,
    // which MainOnStart passes negated to the update window.
    return true;
}

uint32_t MainIsInstalledCopy() {
    return s_installedCopy;
}

void MainInstGetArchiveFolder(char16_t folder[], unsigned chars) {
    char16_t programFolder[MAX_PATH];
    ProgramFolder(programFolder);
    // MainInstSetUserDataFolder has to run before this, or the empty path selects the program's
    // folder even when no archive lies there.
    if (FileBesideProgram(u".dat") || FileBesideProgram(u".snapshot") || !s_userDataFolder[0])
        StrCopy(folder, programFolder, chars);
    else
        StrCopy(folder, s_userDataFolder, chars);
}

// A missing key and a missing value both give -1. MainOnStart replaces results outside 0 to 6 with
// the stored preference, so -1 leads to a write.
int32_t InInstallGetTerritory() {
    uint32_t value = 0;
    OsRegKey key = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_READ);
    unsigned found = key ? OsRegReadDword(key, u"Territory", &value) : 0;
    OsRegCloseKey(key);
    return found ? int32_t(value) : -1;
}

// Key and value name must match those InInstallGetTerritory reads, or the next start would not
// find the territory.
void InInstallSetTerritory(uint32_t territory) {
    OsRegKey key = OsRegCreateKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL);
    OsRegSetDword(key, u"Territory", territory);
    OsRegCloseKey(key);
}
