// Opening a local file through the desktop's opener (xdg-open). The path is
// one argument of an argument vector, never seen by a shell.
#include "Base/Os/ShellFile.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

constexpr char kDefaultOpener[] = "xdg-open";
constexpr unsigned kOpenerChars = 1024;

char s_opener[kOpenerChars] = "xdg-open";

}  // namespace

void OsShellSetFileOpener(const char program[]) {
    StrCopy(s_opener, program ? program : kDefaultOpener, kOpenerChars);
}

bool OsShellOpenFile(const char path[]) {
    ASSERT(path);
    for (const char* c = path; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
            LogWrite(LOG_ERROR, "Shell: refusing to open a file name with a control character");
            return false;
        }
    }
    struct stat info;
    if (path[0] != '/' || stat(path, &info) || !S_ISREG(info.st_mode)) {
        LogWrite(LOG_ERROR, "Shell: refusing to open %s: not a regular file given by its full path", path);
        return false;
    }
    std::string file = path;
    char* argv[] = {s_opener, file.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, s_opener, nullptr, nullptr, argv, environ);
    if (error) {
        LogWrite(LOG_ERROR, "Shell: cannot start %s: %s", s_opener, strerror(error));
        return false;
    }
    // Reaped off the caller's thread, so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
