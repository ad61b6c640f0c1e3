// The exit code that OsMain returns. Kept apart from the program main so
// that code which only reports a failure does not link the client start-up.
#include "Base/Os/OsMain.h"

#include <atomic>

namespace {

std::atomic<int> s_exitCode{0};

}  // namespace

void OsSetExitCode(int code) {
    s_exitCode.store(code, std::memory_order_relaxed);
}

int OsGetExitCode() {
    return s_exitCode.load(std::memory_order_relaxed);
}
