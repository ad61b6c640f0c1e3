// The download front end over the real file client and its transport,
// against the test realm's file server on loopback: requested files arrive
// in an empty archive, the completion callback runs once and the progress
// estimate ends at 100 % and "done"; a suspension in the middle cancels the
// pending requests and the resume asks for them again.
#include "Game/Download/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t LOOPBACK = 0x7F000004;  // host order
constexpr uint32_t DEPEND_FILE_ID = 0x200001;
constexpr uint32_t PROGRAM_FILE_ID = 386655;
constexpr uint32_t FIRST_FILE_ID = 0x200100;
constexpr unsigned FILES = 6;

unsigned s_completions;
void OnComplete() {
    ++s_completions;
}

class DownloadNetTest : public testing::Test {
protected:
    void SetUp() override {
        s_completions = 0;
        std::vector<FcDepRow> rows;
        for (unsigned i = 0; i < FILES; ++i) {
            const uint32_t id = FIRST_FILE_ID + i;
            // Files of a few chunks each, so that a transfer takes a while.
            m_files.push_back(FcTestContent(id, 20000 + 7000 * i));
            m_server.AddFile(id, m_files.back().data(), uint32_t(m_files.back().size()));
            rows.push_back({id, id, {}});
        }
        const std::vector<uint8_t> table = FcDepTableWrite(rows);
        m_server.AddFile(DEPEND_FILE_ID, table.data(), uint32_t(table.size()));
        m_server.SetHelloIds(DEPEND_FILE_ID, PROGRAM_FILE_ID);
        ASSERT_TRUE(m_server.Start(LOOPBACK, 0));

        m_harness.Open(true);
        FcApiSetTransport(nullptr);  // the real transport
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        DnsSetBaseName(DNS_BASE_MAKER, "dl.test");
        TestFileSrvSetHost("File1.dl.test", LOOPBACK);
        ASSERT_TRUE(FcSrvProfileSavePort(m_harness.primary, uint16_t(m_server.Port())));
        m_harness.Attach();
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);
    }
    void TearDown() override {
        DownloadClose();
        m_harness.Detach();
        m_server.Stop();
        TestFileSrvClearHosts();
        DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
        m_harness.Close();
    }

    // Reads the progress the way the loading screen does, every 10 ms, until
    // done() or a minute has passed; the last report is kept.
    template <class Done>
    bool Poll(Done done) {
        for (int i = 0; i < 6000; ++i) {
            DownloadPump();
            DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool AllStored() {
        for (unsigned i = 0; i < FILES; ++i)
            if (!ExeFileExists(m_harness.primary, FIRST_FILE_ID + i, 0))
                return false;
        return true;
    }

    TestFileSrv m_server;
    FcClientHarness m_harness;
    std::vector<FcBytes> m_files;
    std::string m_oldBase;
    uint32_t stamp = 0, percent = 0, kind = 0, bytes = 0, perSecond = 0;
    int32_t filesLeft = 0;
};

TEST_F(DownloadNetTest, RequestedFilesArriveAndTheEstimateEnds) {
    std::vector<uint32_t> ids;
    for (unsigned i = 0; i < FILES; ++i)
        ids.push_back(FIRST_FILE_ID + i);
    DownloadTrackStart(false, false);
    DownloadRequestFiles(uint32_t(ids.size()), ids.data(), DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_HIGH_PRIORITY);
    EXPECT_TRUE(DownloadIsBusy());
    DownloadOnComplete(OnComplete, true);
    ASSERT_TRUE(Poll([] { return s_completions > 0; }));
    EXPECT_TRUE(AllStored());
    for (unsigned i = 0; i < FILES; ++i) {
        std::vector<uint8_t> stored;
        ASSERT_EQ(ExeFileRead(m_harness.primary, FIRST_FILE_ID + i, 0, &stored), EXE_FILE_READ_OK);
        EXPECT_EQ(stored, m_files[i]) << "file " << i;
    }
    // Later reports change nothing: the callback ran once, the estimate is done.
    ASSERT_TRUE(Poll([&] { return kind == DOWNLOAD_KIND_DONE; }));
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(DownloadGetPosition(), DOWNLOAD_POSITION_DONE);
    EXPECT_EQ(s_completions, 1u);
    EXPECT_FALSE(DownloadIsBusy());
    DownloadTrackStop();
    const TestFileSrvStats stats = m_server.Stats();
    EXPECT_EQ(stats.filesSent, FILES + 1);  // and the dependency table
}

// Suspending while files are on their way cancels what is pending; resuming
// asks again, and every file arrives whole.
TEST_F(DownloadNetTest, SuspendAndResumeStillDeliverEveryFile) {
    m_server.SetDelays(0, 2);
    std::vector<uint32_t> ids;
    for (unsigned i = 0; i < FILES; ++i)
        ids.push_back(FIRST_FILE_ID + i);
    DownloadRequestFiles(uint32_t(ids.size()), ids.data(), DOWNLOAD_FLAG_CANCELABLE);
    DownloadOnComplete(OnComplete, true);
    // Once the first file is there, suspend while the others are pending.
    ASSERT_TRUE(Poll([&] { return ExeFileExists(m_harness.primary, FIRST_FILE_ID, 0); }));
    DownloadSuspend(true);
    DownloadSuspend(false);
    ASSERT_TRUE(Poll([&] { return AllStored() && s_completions > 0; }));
    for (unsigned i = 0; i < FILES; ++i) {
        std::vector<uint8_t> stored;
        ASSERT_EQ(ExeFileRead(m_harness.primary, FIRST_FILE_ID + i, 0, &stored), EXE_FILE_READ_OK);
        EXPECT_EQ(stored, m_files[i]) << "file " << i;
    }
}

}  // namespace
