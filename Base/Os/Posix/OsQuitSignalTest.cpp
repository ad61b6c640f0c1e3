#include "Base/Os/QuitSignal.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The log's lines on standard error, where the death test's matcher reads.
void StderrSink(unsigned, const char16_t text[]) {
    char line[1024];
    StrToUtf8(line, text, sizeof(line));
    fprintf(stderr, "%s\n", line);
}

// The state of a program whose orderly way out hangs: the request was
// passed on, nothing ever ends the process.
[[noreturn]] void HangAfterInstalling(uint32_t graceMs) {
    LogAddSink(StderrSink);
    OsQuitSignalBlock();
    OsQuitSignalSetGrace(graceMs);
    OsQuitSignalInstall([] {});
    kill(getpid(), SIGTERM);
    for (;;)
        pause();
}

TEST(OsQuitSignalDeathTest, ARequestThatIsNeverFinishedEndsTheProcessAfterTheGrace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(HangAfterInstalling(50), testing::ExitedWithCode(128 + SIGTERM),
                "did not end within 50 ms of signal 15; ending now");
}

// A second request does not wait for the grace period. Both signals may be
// pending before the first is taken (the lower number comes first), so either
// may count as the first.
TEST(OsQuitSignalDeathTest, ASecondRequestEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogAddSink(StderrSink);
            OsQuitSignalBlock();
            OsQuitSignalSetGrace(600000);
            OsQuitSignalInstall([] {});
            kill(getpid(), SIGTERM);
            kill(getpid(), SIGINT);
            for (;;)
                pause();
        },
        [](int status) {
            return WIFEXITED(status) &&
                   (WEXITSTATUS(status) == 128 + SIGTERM || WEXITSTATUS(status) == 128 + SIGINT);
        },
        "again before the program ended; ending now");
}

}  // namespace
