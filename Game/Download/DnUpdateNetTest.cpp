// The headless update step over the real file client against the test
// realm's file server on loopback: with this program's own program file on
// offer the start-up files arrive and the step ends done; with a newer one
// the new program is fetched, checked, written over the old one and started
// with the run's command line; one with a bad signature is refused and the
// old program stays.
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
#include "Base/Os/Reg.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"
#include "Tools/TestRealm/TestRealmSign.h"

namespace {

constexpr uint32_t LOOPBACK = 0x7F000005;  // host order
constexpr uint32_t DEPEND_FILE_ID = 0x200001;
constexpr uint32_t NEW_PROGRAM_FILE_ID = DN_OWN_PROGRAM_FILE_ID + 1;
constexpr uint32_t MANIFEST_FILE_ID = 0x200100;

// The "new program": writes its arguments beside itself.
constexpr char kNewProgram[] = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.ran\"\n";
constexpr char kOldProgram[] = "#!/bin/sh\nexit 3\n";

std::vector<std::string> s_lines;
void Sink(unsigned, const char16_t text[]) {
    s_lines.push_back(TestNarrow(text));
}

class DnUpdateNetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        s_lines.clear();
        LogAddSink(Sink);
        OsRegSetHiveFiles(TestWide(m_folder.Path("machine.ini")).c_str(),
                          TestWide(m_folder.Path("user.ini")).c_str());
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
        OsRegSetString(key, u"PublisherKey", TEST_REALM_PUBLISHER_KEY);
        OsRegCloseKey(key);

        m_manifestFile = FcTestContent(MANIFEST_FILE_ID, 30000);
        m_server.AddFile(MANIFEST_FILE_ID, m_manifestFile.data(), uint32_t(m_manifestFile.size()));
        const std::vector<uint8_t> table = FcDepTableWrite({{MANIFEST_FILE_ID, MANIFEST_FILE_ID, {}}});
        m_server.AddFile(DEPEND_FILE_ID, table.data(), uint32_t(table.size()));

        ASSERT_TRUE(TestWriteFile(Target(), kOldProgram));
        ASSERT_EQ(chmod(Target().c_str(), 0750), 0);
    }
    void TearDown() override {
        DownloadClose();
        m_harness.Detach();
        m_server.Stop();
        TestFileSrvClearHosts();
        if (m_started)
            DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
        m_harness.Close();
        OsRegSetHiveFiles(nullptr, nullptr);
        LogRemoveSink(Sink);
    }

    // reachable false: no file server name resolves.
    void Start(uint32_t offeredProgramFileId, bool image = false, bool reachable = true) {
        m_server.SetHelloIds(DEPEND_FILE_ID, offeredProgramFileId);
        ASSERT_TRUE(m_server.Start(LOOPBACK, 0));
        m_harness.Open(true);
        FcApiSetTransport(nullptr);
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        m_started = true;
        DnsSetBaseName(DNS_BASE_MAKER, "up.test");
        TestFileSrvSetHost(reachable ? "File1.up.test" : "File13.up.test", LOOPBACK);
        ASSERT_TRUE(FcSrvProfileSavePort(m_harness.primary, uint16_t(m_server.Port())));
        m_harness.Attach();
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);

        DnUpdateSetup setup;
        setup.archive = m_harness.primary;
        setup.manifest = {MANIFEST_FILE_ID};
        setup.programPath = Target();
        setup.args = {"-nopatchui", "-IMAGE", "two words"};
        setup.argsGiven = true;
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
    std::string Target() const { return m_folder.Path("Hm"); }
    bool Logged(const std::string& part) const {
        for (const std::string& line : s_lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    TestTempFolder m_folder{"hm-update"};
    TestFileSrv m_server;
    FcClientHarness m_harness;
    FcBytes m_manifestFile;
    std::string m_oldBase;
    bool m_started = false;
};

TEST_F(DnUpdateNetTest, OwnProgramOnOfferFetchesTheStartupFilesOnly) {
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_DONE));
    std::vector<uint8_t> stored;
    ASSERT_EQ(ExeFileRead(m_harness.primary, MANIFEST_FILE_ID, 0, &stored), EXE_FILE_READ_OK);
    EXPECT_EQ(stored, m_manifestFile);
    EXPECT_FALSE(ExeFileExists(m_harness.primary, FILECLI_BASE_ID_PROGRAM, 0));
    EXPECT_EQ(TestReadFile(Target()), kOldProgram);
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
    EXPECT_FALSE(ExeFileExists(m_harness.primary, MANIFEST_FILE_ID, 0));
}

TEST_F(DnUpdateNetTest, BadSignatureRefusesTheNewProgram) {
    std::vector<uint8_t> signedProgram = TestRealmSignFile(kNewProgram, strlen(kNewProgram));
    signedProgram[3] ^= 1;  // content changed after signing
    Offer(signedProgram);
    Start(NEW_PROGRAM_FILE_ID);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_FAILED));
    EXPECT_EQ(TestReadFile(Target()), kOldProgram);
    EXPECT_EQ(DnUpdateStartedProgram(), 0);
    EXPECT_TRUE(Logged("is not signed by the publisher; it was not installed")) << testing::PrintToString(s_lines);
}

TEST_F(DnUpdateNetTest, NoFileServerFailsTheStep) {
    Start(DN_OWN_PROGRAM_FILE_ID, false, false);
    ASSERT_EQ(PollToEnd(), uint32_t(DN_HEADLESS_FAILED));
    EXPECT_TRUE(Logged("No file server answered")) << testing::PrintToString(s_lines);
    EXPECT_EQ(TestReadFile(Target()), kOldProgram);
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

}  // namespace
