#include "Base/Os/OsMain.h"
#include "Base/Os/Posix/OsSelfTestWork.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs in a fresh process, where nothing has read the error folder yet.
TEST(OsMainDeathTest, ErrorFolderReadFirstIsTheProgramFolderForGood) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            char exe[PATH_MAX] = {};
            (void)!readlink("/proc/self/exe", exe, sizeof(exe) - 1);
            std::string folder(exe);
            folder.resize(folder.rfind('/'));
            char16_t got[OS_MAX_PATH];
            OsGetErrorFolder(OS_MAX_PATH, got);
            bool first = std::u16string(got) == TestWide(folder);
            OsSetErrorFolder(u"/tmp/ignored-error-folder");
            OsGetErrorFolder(OS_MAX_PATH, got);
            bool kept = std::u16string(got) == TestWide(folder);
            char16_t small[4];
            OsGetErrorFolder(4, small);
            bool bounded = std::u16string(small) == TestWide(folder.substr(0, 3));
            _exit(first && kept && bounded ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OsMainDeathTest, SetErrorFolderCreatesItOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            char base[] = "/tmp/hm-errfolder-XXXXXX";
            if (!mkdtemp(base))
                _exit(2);
            std::string folder = std::string(base) + "/x/y";
            OsSetErrorFolder(TestWide(folder).c_str());
            OsSetErrorFolder(u"/tmp/second");
            _exit(access(folder.c_str(), F_OK) == 0 && std::string(OsGetErrorFolderPath()) == folder ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

#if defined(__x86_64__) || defined(__i386__)
TEST(OsMain, FpuPrecisionReplacesOnlyItsField) {
    uint16_t original = OsFpuGetPrecision();
    EXPECT_EQ(OsFpuSetPrecision(0x000), original);
    EXPECT_EQ(OsFpuGetPrecision(), 0x000);
    EXPECT_EQ(OsFpuSetPrecision(0x000), 0x000);  // unchanged: nothing written
    EXPECT_EQ(OsFpuSetPrecision(0x200), 0x000);
    EXPECT_EQ(OsFpuSetPrecision(original), 0x200);
    EXPECT_EQ(OsFpuGetPrecision(), original);
}
#endif

TEST(OsMain, AppCaptionStartsAsTheApplication) {
    EXPECT_STREQ(OsGetAppCaption(), "The application");
}

}  // namespace

namespace {

// The self-test's state is process-wide: one test walks it through its
// stages in a fresh process.
TEST(OsSelfTestDeathTest, InitialisesThenChecksAndFailsForGoodOnABadValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = OsHardwareSelfTest(0) == 1;  // first call: exactly 10 passes
            OsSelfTestState state = OsHardwareSelfTestGetState();
            ok = ok && state.passes == 10 && state.cycle == 0 && state.block == 2;  // 8 inits, 2 checks
            // A later call scales with the measured speed but runs at least 10.
            ok = ok && OsHardwareSelfTest(0) == 1 && OsHardwareSelfTestGetState().passes >= 20;
            OsHardwareSelfTestCorrupt(3.0);
            while (ok && OsHardwareSelfTest(0))
                ok = OsHardwareSelfTestGetState().cycle < 1;  // the spoilt block fails at once
            ok = ok && OsHardwareSelfTestGetState().failed && OsHardwareSelfTest(1000) == 0;
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OsSelfTest, TableHoldsWhatTheWorkloadGives) {
    std::vector<double> block(OS_SELFTEST_BLOCK_VALUES);
    OsSelfTestInitBlock(block.data());
    uint32_t h = 0;
    for (unsigned cycle = 0; cycle < OS_SELFTEST_CYCLES; ++cycle) {
        h = OsSelfTestWork(block.data(), h);
        ASSERT_EQ(h, g_osSelfTestExpected[cycle]) << cycle;
    }
}

}  // namespace
