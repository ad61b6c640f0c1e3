/*
 * Checks the I/O facade from outside: the mapping of errno to the layer's codes, page rounding,
 * and the calls allowed before the layer has started. Cases that need an untouched layer or end in
 * a failed assertion run in a child process, which reports through its exit code.
 */
#include "Base/Os/Io.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <unistd.h>

#include <cerrno>

namespace {

TEST(ExeIo, SystemErrorsMapToTheLayersCodes) {
    struct Case {
        int error;
        unsigned code;
    };
    // EIO has no case of its own and stands for the default branch.
    const Case kCases[] = {{0, 0},           {ENOENT, 2},       {ENOTDIR, 3}, {ENAMETOOLONG, 3},
                           {ENETUNREACH, 3}, {EHOSTUNREACH, 3}, {EACCES, 4},  {EEXIST, 4},
                           {EBUSY, 5},       {ETXTBSY, 5},      {EIO, 3}};
    for (const Case& c : kCases) {
        errno = c.error;
        EXPECT_EQ(IoErrorFromWin32(), c.code) << c.error;
    }
}

TEST(ExeIo, PagesAreWholeAndWritable) {
    auto* pages = static_cast<unsigned char*>(IoPageAlloc(5000));
    ASSERT_NE(pages, nullptr);
    pages[0] = 1;
    pages[8191] = 2;  // rounded up to whole pages
    IoPageFree(pages, 5000);
}

// In a fresh process, where nothing has started the layer.
TEST(ExeIoDeathTest, SignalExitBeforeAnythingStartedIsHarmlessAndRunReturns) {
    // This style runs the test binary afresh for the child, so layer state left by earlier tests
    // cannot reach it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IoSignalExit();
            IoRun();
            _exit(IoGetWorkerCount() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ExeIoDeathTest, CounterIndexMustBeInRange) {
    EXPECT_EQ(IoPerfGet(IOPERF_NONE), 0u);
    EXPECT_EXIT(IoPerfGet(NUM_IOPERF_COUNTERS), testing::ExitedWithCode(1), "index < NUM_IOPERF_COUNTERS");
}

}  // namespace
