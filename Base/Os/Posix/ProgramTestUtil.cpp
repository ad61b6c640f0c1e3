// Helper programs and nested runs under a virtual X server (see
// ProgramTestUtil.h).
#include "Base/Os/Posix/ProgramTestUtil.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

bool TestHasProgram(const char name[]) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool TestInCi() {
    const char* ci = getenv("CI");
    return ci && ci[0] && strcmp(ci, "0") != 0 && strcasecmp(ci, "false") != 0;
}

std::string TestSelfPath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return {};
    path[length] = 0;
    return path;
}

int TestRunUnderXvfb(const char envFlag[], const std::string& filter) {
    // Each run starts its search for a free display at a number of its own,
    // so parallel test programs do not race for one display.
    const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") + envFlag +
                                "=1 xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 640x480x24' '" +
                                TestSelfPath() + "' --gtest_filter=" + filter + " >/dev/null 2>&1";
    return system(command.c_str());
}
