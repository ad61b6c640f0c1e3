// Assertion reports. The report is built in a fixed buffer with no heap use,
// because the heap may be what failed.
#include "Base/Os/Err.h"

#include "Base/Rtl/Mem.h"

#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

char s_logPath[PATH_MAX];

void ErrWriteAll(int fd, const char* text, size_t bytes) {
    while (bytes) {
        ssize_t written = write(fd, text, bytes);
        if (written <= 0)
            return;
        text += written;
        bytes -= size_t(written);
    }
}

void ErrFindLogPath() {
    char exe[PATH_MAX - 16];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (len <= 0) {
        snprintf(s_logPath, sizeof(s_logPath), "Ostravel.log");
        return;
    }
    exe[len] = 0;
    char* slash = strrchr(exe, '/');
    if (slash)
        *slash = 0;
    snprintf(s_logPath, sizeof(s_logPath), "%s/Ostravel.log", exe);
}

}  // namespace

const char* ErrGetLogPath() {
    if (!s_logPath[0])
        ErrFindLogPath();
    return s_logPath;
}

void ErrAssertFail(const char expression[], const char file[], int line) {
    static char report[4096];
    int used = snprintf(report, sizeof(report), "*--> %s <--*\r\n%s: %s\r\n%s(%d)\r\n\r\n", "Crash",
                        "Assertion", expression ? expression : "", file ? file : __FILE__, line);
    size_t bytes = used < 0 ? 0 : size_t(used) < sizeof(report) ? size_t(used) : sizeof(report) - 1;

    ErrWriteAll(STDERR_FILENO, report, bytes);
    int fd = open(ErrGetLogPath(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ErrWriteAll(fd, report, bytes);
        close(fd);
    }

    MemSetFailing();
    _exit(1);
}
