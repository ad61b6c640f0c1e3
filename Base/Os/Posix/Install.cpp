// The installer's rights check: write access to the folder.
#include "Base/Os/Install.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <unistd.h>

#include <cerrno>

bool InInstallRequireAdmin(const char16_t folder[]) {
    // The folder is created first because access() fails with ENOENT on a missing one, so a failed
    // creation also ends in false.
    PathCreateDirectory(folder, PATH_CREATE_ALL_LEVELS);
    char native[MAX_PATH * 3];
    StrToUtf8(native, folder, sizeof(native));
    // access() returns 0 when writing is permitted; an empty path is checked as the current
    // directory.
    if (!access(native[0] ? native : ".", W_OK))
        return true;
    LogWrite(LOG_ERROR, "No write access to %s (%d)", native, errno);
    return false;
}
