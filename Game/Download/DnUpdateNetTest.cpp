// The headless update step over the real file client against the test
// realm's file server on loopback: with this program's own program file on
// offer the start-up files arrive and the step ends done; with a newer one
// the new program is fetched, checked, written over the old one and started
// with the run's command line; one with a bad signature is refused and the
// old program stays. Files a disc installation left out as damaged are
// fetched by the update step that follows.
#include "Game/Download/DnUpdate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnDisc.h"
#include "Game/Download/DnDiscTestUtil.h"
#include "Game/Download/DnUpdateTestUtil.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcDep.h"
#include "Tools/TestRealm/TestRealmSign.h"

namespace {

constexpr uint32_t NEW_PROGRAM_FILE_ID = DN_OWN_PROGRAM_FILE_ID + 1;

// The "new program": writes its arguments beside itself.
constexpr char kNewProgram[] = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.ran\"\n";

std::vector<std::string> s_lines;
void Sink(unsigned, const char16_t text[]) {
    s_lines.push_back(TestNarrow(text));
}

class DnUpdateNetTest : public DnUpdateServerTest {
protected:
    DnUpdateNetTest() : DnUpdateServerTest("hm-update", "up.test", 0x7F000005) {}
    void SetUp() override {
        DnUpdateServerTest::SetUp();
        s_lines.clear();
        LogAddSink(Sink);
    }
    void TearDown() override {
        DnUpdateServerTest::TearDown();
        LogRemoveSink(Sink);
    }

    // reachable false: no file server name resolves.
    void Start(uint32_t offeredProgramFileId, bool image = false, bool reachable = true) {
        StartServer(offeredProgramFileId, reachable);
        DnUpdateSetup setup = UpdateSetup();
        setup.args = {"-nopatchui", "-IMAGE", "two words"};
        DnUpdateConfigure(setup);
        DownloadStartHeadless(image, false);
    }

    // Polls as the start-up code does, every 10 ms, until a final step or a
    // minute has passed.
    uint32_t PollToEnd() {
        for (int i = 0; i < 6000; ++i) {
            uint32_t step = DownloadPollHeadless();
            if (step >= DN_HEADLESS_PATCHED)
                return step;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return DN_HEADLESS_START;
    }

    void Offer(const std::vector<uint8_t>& program) {
        m_server.AddFile(NEW_PROGRAM_FILE_ID, program.data(), uint32_t(program.size()));
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : s_lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(DnUpdateNetTest, OwnProgramOnOfferFetchesTheStartupFilesOnly) {
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_DONE));
    std::vector<uint8_t> stored;
    ASSERT_EQ(ExeFileRead(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0, &stored), EXE_FILE_READ_OK);
    EXPECT_EQ(stored, m_manifestFile);
    EXPECT_FALSE(ExeFileExists(m_harness.primary, FILECLI_BASE_ID_PROGRAM, 0));
    EXPECT_EQ(TestReadFile(Target()), DN_TEST_OLD_PROGRAM);
    EXPECT_EQ(DnUpdateStartedProgram(), 0);
}

TEST_F(DnUpdateNetTest, NewerProgramIsInstalledAndStartedWithTheCommandLine) {
    Offer(TestRealmSignFile(kNewProgram, strlen(kNewProgram)));
    Start(NEW_PROGRAM_FILE_ID);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_PATCHED));
    EXPECT_EQ(TestReadFile(Target()), kNewProgram);
    struct stat info;
    ASSERT_EQ(stat(Target().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);  // the old program's permissions

    const pid_t pid = DnUpdateStartedProgram();
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The run's arguments without the image option.
    EXPECT_EQ(TestReadFile(Target() + ".ran"), "-nopatchui\ntwo words\n");
    // The start-up files wait for the new program.
    EXPECT_FALSE(ExeFileExists(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0));
}

TEST_F(DnUpdateNetTest, BadSignatureRefusesTheNewProgram) {
    std::vector<uint8_t> signedProgram = TestRealmSignFile(kNewProgram, strlen(kNewProgram));
    signedProgram[3] ^= 1;  // content changed after signing
    Offer(signedProgram);
    Start(NEW_PROGRAM_FILE_ID);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_FAILED));
    EXPECT_EQ(TestReadFile(Target()), DN_TEST_OLD_PROGRAM);
    EXPECT_EQ(DnUpdateStartedProgram(), 0);
    EXPECT_TRUE(Logged("signed by the publisher; it was not installed")) << testing::PrintToString(s_lines);
}

TEST_F(DnUpdateNetTest, NoFileServerFailsTheStep) {
    Start(DN_OWN_PROGRAM_FILE_ID, false, false);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_FAILED));
    EXPECT_TRUE(Logged("No file server answered")) << testing::PrintToString(s_lines);
    EXPECT_EQ(TestReadFile(Target()), DN_TEST_OLD_PROGRAM);
}

TEST_F(DnUpdateNetTest, ImageRunPassesTheImageOptionOn) {
    Offer(TestRealmSignFile(kNewProgram, strlen(kNewProgram)));
    Start(NEW_PROGRAM_FILE_ID, true);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_PATCHED));
    const pid_t pid = DnUpdateStartedProgram();
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(TestReadFile(Target() + ".ran"), "-nopatchui\ntwo words\n-image\n");
}

// A damaged file on an installation disc is left out of the archive while
// the rest of the disc is installed; the installation still succeeds,
// because the file client fetches every requested file the archive does not
// hold: the start-up files at once (here), any other file when the game
// first asks for it. An intact file from the disc is not fetched again.
TEST_F(DnUpdateNetTest, FilesADiscInstallationLeftOutAreFetchedByTheUpdateStep) {
    constexpr uint32_t kIntact = DN_TEST_MANIFEST_FILE_ID + 1;
    const FcBytes served = FcTestContent(kIntact, 2000);
    m_server.AddFile(kIntact, served.data(), uint32_t(served.size()));
    const std::vector<uint8_t> table = FcDepTableWrite(
        {{DN_TEST_MANIFEST_FILE_ID, DN_TEST_MANIFEST_FILE_ID, {}}, {kIntact, kIntact, {}}});
    m_server.AddFile(DN_TEST_DEPEND_FILE_ID, table.data(), uint32_t(table.size()));
    StartServer(DN_OWN_PROGRAM_FILE_ID);

    TestDisc disc;
    ASSERT_TRUE(disc.Made());
    ASSERT_TRUE(disc.Describe("[CDROM]\nDisc = 1, 1\n"));
    ASSERT_TRUE(disc.Burn(1, {{DN_TEST_MANIFEST_FILE_ID, "scratched on the disc"}, {kIntact, "from the disc"}}));
    ASSERT_TRUE(disc.Damage(1, DN_TEST_MANIFEST_FILE_ID));
    uint32_t chapter = 0;
    ASSERT_EQ(DnDiscInstall(disc.Source(), m_harness.primary, DnDiscUi{}, &chapter), DN_DISC_INSTALLED);
    EXPECT_TRUE(Logged("damaged files of disc 1 were left out")) << testing::PrintToString(s_lines);
    EXPECT_EQ(TestStoredFile(m_harness.primary, DN_TEST_MANIFEST_FILE_ID), "<missing>");
    EXPECT_EQ(TestStoredFile(m_harness.primary, kIntact), "from the disc");

    DnUpdateSetup setup = UpdateSetup();
    setup.manifest = {DN_TEST_MANIFEST_FILE_ID, kIntact};
    DnUpdateConfigure(setup);
    DownloadStartHeadless(false, false);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_DONE));
    std::vector<uint8_t> stored;
    ASSERT_EQ(ExeFileRead(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0, &stored), EXE_FILE_READ_OK);
    EXPECT_EQ(stored, m_manifestFile);
    EXPECT_EQ(TestStoredFile(m_harness.primary, kIntact), "from the disc");
}

}  // namespace
