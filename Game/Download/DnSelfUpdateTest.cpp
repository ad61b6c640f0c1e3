/*
 * Runs the self-update on small shell scripts in a temporary folder and judges each run by its
 * result code, the files left behind and the started child. The fixture points the registry at
 * files in that folder and stores the test realm's publisher key there, so that programs signed by
 * TestRealmSignFile pass the signature check. A test that starts a program waits for the child
 * before it goes on. The argument tests need neither key nor folder and do without the fixture.
 */
#include "Game/Download/DnSelfUpdate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Tools/TestRealm/TestRealmSign.h"

namespace {

// A script that exits at once with 0, so waitpid can tell a good start. Callers pass strlen, not
// sizeof, which keeps the terminating zero out of the signed content.
constexpr char kProgram[] = "#!/bin/sh\nexit 0\n";

class DnSelfUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        // The hive files are set before the key is created, so that the test key is written in the
        // temporary folder.
        OsRegSetHiveFiles(TestWide(m_folder.Path("machine.ini")).c_str(),
                          TestWide(m_folder.Path("user.ini")).c_str());
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
        OsRegSetString(key, u"PublisherKey", TEST_REALM_PUBLISHER_KEY);
        OsRegCloseKey(key);
    }
    // Runs before m_folder is destroyed, so the hive paths into the folder are given up while it
    // still exists.
    void TearDown() override { OsRegSetHiveFiles(nullptr, nullptr); }

    TestTempFolder m_folder{"hm-selfupdate"};
};

TEST(DnSelfUpdateArgsTest, ImageOptionIsDroppedAndAddedOnRequest) {
    struct Case {
        std::vector<std::string> current;
        bool image;
        std::vector<std::string> expected;
    };
    // The third case drops every spelling, including the one with two dashes. In the fourth,
    // "-imagex" and "image" stay, because the whole option must match and a prefix is required;
    // the requested "-image" goes last.
    const Case kCases[] = {
        {{}, false, {}},
        {{}, true, {"-image"}},
        {{"-image", "/Image", "--IMAGE", "-nosound"}, false, {"-nosound"}},
        {{"-imagex", "image", "-nosound"}, true, {"-imagex", "image", "-nosound", "-image"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DnSelfUpdateArgs(c.current, c.image), c.expected);
}

TEST(DnSelfUpdateArgsTest, OwnPathAndArgumentsAreFound) {
    EXPECT_NE(DnSelfUpdateProgramPath().find("hm_download_tests"), std::string::npos);
    // The test program runs with a filter or without arguments; either way
    // the program's own name is not among them.
    for (const std::string& arg : DnSelfUpdateCurrentArgs())
        EXPECT_EQ(arg.find("hm_download_tests"), std::string::npos);
}

TEST_F(DnSelfUpdateTest, UnsignedProgramIsNeitherWrittenNorStarted) {
    const std::string target = m_folder.Path("Hm");
    pid_t pid = 0;
    // kProgram is passed without a signature trailer. The target does not exist beforehand, so the
    // failing stat below proves that nothing was written.
    EXPECT_EQ(DnSelfUpdateRun(target.c_str(), kProgram, strlen(kProgram), {}, &pid),
              DN_SELF_UPDATE_BAD_SIGNATURE);
    EXPECT_EQ(pid, 0);
    struct stat info;
    EXPECT_NE(stat(target.c_str(), &info), 0);
}

TEST_F(DnSelfUpdateTest, NewProgramGetsExecutablePermissions) {
    const std::string target = m_folder.Path("Hm");
    // Without a name and build, the signing helper's defaults must describe this program at a
    // later build, or the run below would be refused.
    const std::vector<uint8_t> program = TestRealmSignFile(kProgram, strlen(kProgram));
    pid_t pid = 0;
    ASSERT_EQ(DnSelfUpdateRun(target.c_str(), program.data(), program.size(), {}, &pid), DN_SELF_UPDATE_STARTED);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // There was no old program to take permissions from, so 0755 is what a fresh file gets. The
    // mask removes the file type bits from st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(TestReadFile(target), kProgram);
}

// Signed files that are not a newer build of this program: nothing is
// written and the installed program stays as it was.
TEST_F(DnSelfUpdateTest, OlderOrOtherSignedFilesAreRefused) {
    const std::string target = m_folder.Path("Hm");
    ASSERT_TRUE(TestWriteFile(target, "installed"));
    ASSERT_EQ(chmod(target.c_str(), 0755), 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The first two cases have the right name and probe the build limit: an equal build is refused
    // just like a lower one. The last two carry a later build, so only the name can be the reason
    // for refusal.
    const Case kCases[] = {
        {"older build", TestRealmSignFile(kProgram, strlen(kProgram), "Hm", PROGRAM_BUILD - 1)},
        {"this build", TestRealmSignFile(kProgram, strlen(kProgram), "Hm", PROGRAM_BUILD)},
        {"a library", TestRealmSignFile(kProgram, strlen(kProgram), "libhmtest.so", PROGRAM_BUILD + 1)},
        {"no name", TestRealmSignFile(kProgram, strlen(kProgram), "", PROGRAM_BUILD + 1)},
    };
    for (const Case& c : kCases) {
        pid_t pid = 0;
        EXPECT_EQ(DnSelfUpdateRun(target.c_str(), c.file.data(), c.file.size(), {}, &pid),
                  DN_SELF_UPDATE_BAD_SIGNATURE)
            << c.what;
        EXPECT_EQ(pid, 0) << c.what;
        EXPECT_EQ(TestReadFile(target), "installed") << c.what;
    }
    // A later build is taken.
    const std::vector<uint8_t> later = TestRealmSignFile(kProgram, strlen(kProgram), "Hm", PROGRAM_BUILD + 1);
    // Uses the same target as the refused files, so "installed" must have survived all four
    // attempts to turn up in the ".previous" file below.
    pid_t pid = 0;
    ASSERT_EQ(DnSelfUpdateRun(target.c_str(), later.data(), later.size(), {}, &pid), DN_SELF_UPDATE_STARTED);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(TestReadFile(target), kProgram);
    // The old program is kept until the new one reports a healthy start.
    EXPECT_EQ(TestReadFile(target + ".previous"), "installed");
}

// The new program's first start is its trial: a later start that finds the
// old program still kept (the trial never reported a healthy start) puts
// the old program back; a healthy start removes it.
TEST_F(DnSelfUpdateTest, TheOldProgramIsKeptUntilTheNewOneStartsWell) {
    const std::string target = m_folder.Path("Hm");
    // Nothing has been installed yet, so there is no kept program and the start is plain.
    EXPECT_EQ(DnSelfUpdateCheckStart(target.c_str()), DN_SELF_UPDATE_START_PLAIN);
    // The unhealthy pass comes first, so the second pass also shows that an update still works
    // after a restore.
    for (const bool healthy : {false, true}) {
        SCOPED_TRACE(healthy ? "healthy" : "never healthy");
        ASSERT_TRUE(TestWriteFile(target, "installed"));
        ASSERT_EQ(chmod(target.c_str(), 0755), 0);
        const std::vector<uint8_t> later = TestRealmSignFile(kProgram, strlen(kProgram));
        pid_t pid = 0;
        ASSERT_EQ(DnSelfUpdateRun(target.c_str(), later.data(), later.size(), {}, &pid),
                  DN_SELF_UPDATE_STARTED);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        // The script itself never reports a healthy start; the test plays the new program's part
        // by calling the start check in its place. The first call after an update is the trial.
        EXPECT_EQ(DnSelfUpdateCheckStart(target.c_str()), DN_SELF_UPDATE_START_TRIAL);
        struct stat info;
        if (healthy) {
            DnSelfUpdateStartedWell(target.c_str());
            EXPECT_EQ(DnSelfUpdateCheckStart(target.c_str()), DN_SELF_UPDATE_START_PLAIN);
            EXPECT_EQ(TestReadFile(target), kProgram);
        } else {
            // No healthy start was reported since the trial, so this second call finds the old
            // program still kept and puts it back. The third call, below, is plain again because
            // restoring ends the trial.
            EXPECT_EQ(DnSelfUpdateCheckStart(target.c_str()), DN_SELF_UPDATE_START_RESTORED);
            EXPECT_EQ(TestReadFile(target), "installed");
            ASSERT_EQ(stat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0755u);
            EXPECT_EQ(DnSelfUpdateCheckStart(target.c_str()), DN_SELF_UPDATE_START_PLAIN);
        }
        // Both branches must end with neither side file left, or a later start could be taken for
        // part of this update.
        EXPECT_NE(stat((target + ".previous").c_str(), &info), 0);
        EXPECT_NE(stat((target + ".trial").c_str(), &info), 0);
    }
}

// A signed new program that cannot start: the old one is put back, whole
// and runnable.
TEST_F(DnSelfUpdateTest, ANewProgramThatCannotStartPutsTheOldOneBack) {
    const std::string target = m_folder.Path("Hm");
    ASSERT_TRUE(TestWriteFile(target, kProgram));
    // 0750 differs from the 0755 of a fresh file, so the check below can tell that the old
    // program's own permissions came back.
    ASSERT_EQ(chmod(target.c_str(), 0750), 0);
    // Correctly signed, but with neither a "#!" line nor an executable format: it passes the
    // signature check and fails only when the system is asked to run it.
    const char kBroken[] = "not a program of any kind\n";
    const std::vector<uint8_t> program = TestRealmSignFile(kBroken, strlen(kBroken));
    pid_t pid = 0;
    EXPECT_EQ(DnSelfUpdateRun(target.c_str(), program.data(), program.size(), {}, &pid),
              DN_SELF_UPDATE_START_FAILED);
    EXPECT_EQ(TestReadFile(target), kProgram);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_NE(stat((target + ".previous").c_str(), &info), 0);
}

// The parent folder "missing" is never created, so a properly signed program gets as far as
// writing and fails there. The null pid shows that the argument is optional.
TEST_F(DnSelfUpdateTest, UnwritableFolderLeavesNothingBehind) {
    const std::string target = m_folder.Path("missing/Hm");
    const std::vector<uint8_t> program = TestRealmSignFile(kProgram, strlen(kProgram));
    EXPECT_EQ(DnSelfUpdateRun(target.c_str(), program.data(), program.size(), {}, nullptr),
              DN_SELF_UPDATE_WRITE_FAILED);
}

}  // namespace
