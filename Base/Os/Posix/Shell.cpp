// Opening web pages through the desktop's opener (xdg-open). The address is
// passed as one argument of an argument vector, never through a shell, and
// only http and https addresses are accepted, so a page name from a server
// cannot start programs or open local files.
#include "Base/Os/Shell.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

constexpr char SHELL_DEFAULT_OPENER[] = "xdg-open";
constexpr unsigned SHELL_OPENER_CHARS = 1024;

char s_opener[SHELL_OPENER_CHARS] = "xdg-open";

bool ShellIsWebAddress(const char url[]) {
    const char* rest = nullptr;
    if (!StrCmpI(url, "http://", 7))
        rest = url + 7;
    else if (!StrCmpI(url, "https://", 8))
        rest = url + 8;
    if (!rest || !*rest)
        return false;
    for (const char* p = url; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch <= 0x20 || ch == 0x7F)
            return false;
    }
    return true;
}

}  // namespace

void OsShellSetOpener(const char program[]) {
    StrCopy(s_opener, program ? program : SHELL_DEFAULT_OPENER, SHELL_OPENER_CHARS);
}

bool OsShellOpenUrl(const char url[]) {
    ASSERT(url);
    if (!ShellIsWebAddress(url)) {
        LogWrite(LOG_ERROR, "Shell: refusing to open an address that is not an http or https page");
        return false;
    }
    char* argv[] = {s_opener, const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, s_opener, nullptr, nullptr, argv, environ);
    if (error) {
        LogWrite(LOG_ERROR, "Shell: cannot start %s: %s", s_opener, strerror(error));
        return false;
    }
    // The opener returns once the browser is asked; reap it off the caller's
    // thread so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
