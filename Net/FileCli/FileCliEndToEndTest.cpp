// The whole file client against two test file servers on loopback, one of
// them slow: the client takes the faster, fetches the dependency table and
// dozens of files (some as deltas against older versions already stored)
// into a temporary archive, survives the server dropping mid-file, fetches a
// file with a bad CRC again, and every file reads back by id and by base id.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcSrv.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t LOOPBACK_1 = 0x7F000001;
constexpr uint32_t LOOPBACK_2 = 0x7F000002;
constexpr unsigned FILES = 48;
constexpr unsigned DELTAS = 12;  // the first files have an older version stored
constexpr uint32_t FIRST_BASE = 8193;
constexpr uint32_t FIRST_FILE = 20001;
constexpr uint32_t FIRST_OLD = 9001;  // older versions have lower file ids
constexpr uint32_t FAST_PROGRAM_ID = 70000;
constexpr uint32_t SLOW_PROGRAM_ID = 70001;

std::atomic<uint32_t> s_skippedMs{0};
uint32_t SkippingClock() {
    return TimeGetRealMs() + s_skippedMs.load();
}

class FileCliEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        // The real transport and timers in place of the harness's stubs.
        FcApiSetTransport(nullptr);
        FcApiSetManualTimers(false);
        DnsSetBaseName(DNS_BASE_MAKER, "e2e.test");
        FcSrvSetClock(SkippingClock);
    }
    void TearDown() override {
        h.Close();
        FcSrvSetClock(nullptr);
        m_fast.Stop();
        m_slow.Stop();
        TestFileSrvClearHosts();
    }

    FcClientHarness h;
    TestFileSrv m_fast;
    TestFileSrv m_slow;
};

TEST_F(FileCliEndToEndTest, FetchesEverythingFromTheFasterServerThroughDropsAndBadFiles) {
    // The published data: the dependency table and FILES files, each of the
    // first DELTAS also in an older version that the client has stored.
    std::vector<FcDepRow> rows;
    std::map<uint32_t, FcBytes> files;
    std::map<uint32_t, FcBytes> olds;
    for (uint32_t i = 0; i < FILES; ++i) {
        FcDepRow row{FIRST_FILE + i, FIRST_BASE + i, {}};
        if (i % 4 == 0 && i + 1 < FILES)
            row.deps.push_back(FIRST_BASE + i + 1);
        if (i % 6 == 0 && i + 2 < FILES)
            row.deps.push_back(FIRST_BASE + i + 2);
        rows.push_back(row);
        files[FIRST_FILE + i] = FcTestContent(FIRST_FILE + i, 1 + (i * 7919) % 70000);
        if (i < DELTAS) {
            FcBytes old = FcTestContent(FIRST_FILE + i, uint32_t(files[FIRST_FILE + i].size()));
            for (size_t k = 0; k < old.size(); k += 333)
                old[k] ^= 0x11;
            olds[FIRST_OLD + i] = old;
            h.Store(FIRST_OLD + i, FIRST_BASE + i, old);
        }
    }
    FcBytes table = FcDepTableBytes(rows);

    ASSERT_TRUE(m_fast.Start(LOOPBACK_2, 0));
    ASSERT_TRUE(m_slow.Start(LOOPBACK_1, m_fast.Port()));
    for (TestFileSrv* server : {&m_fast, &m_slow}) {
        server->SetHelloIds(FcClientHarness::kDependFileId, server == &m_fast ? FAST_PROGRAM_ID : SLOW_PROGRAM_ID);
        server->AddFile(FcClientHarness::kDependFileId, table.data(), uint32_t(table.size()));
        for (auto& [id, bytes] : files)
            server->AddFile(id, bytes.data(), uint32_t(bytes.size()));
        for (auto& [id, bytes] : olds)
            server->AddFile(id, bytes.data(), uint32_t(bytes.size()));
        // One file's CRC is wrong, on whichever server sends it first.
        server->AddFault(TEST_FILE_SRV_BAD_CRC, FIRST_FILE + 20, 1);
    }
    m_slow.SetDelays(300, 0);
    // The fast server drops the connection halfway through a delta and a
    // large file.
    m_fast.AddFault(TEST_FILE_SRV_DROP_MID_FILE, FIRST_FILE + 3, 1);
    m_fast.AddFault(TEST_FILE_SRV_DROP_MID_FILE, FIRST_FILE + 30, 1);
    TestFileSrvSetHost("File1.e2e.test", LOOPBACK_1);
    TestFileSrvSetHost("File2.e2e.test", LOOPBACK_2);
    ASSERT_TRUE(FcSrvProfileSavePort(h.primary, uint16_t(m_fast.Port())));

    h.Attach();
    std::vector<uint32_t> bases;
    for (uint32_t i = 0; i < FILES; ++i)
        bases.push_back(FIRST_BASE + i);
    uint32_t sequence = FileCliRequestFiles(bases.data(), unsigned(bases.size()), 0);

    // The test thread plays the game thread. While no server is current the
    // transport's clock is moved past its retry time rather than waiting.
    bool sawFast = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto lostSince = std::chrono::steady_clock::now();
    while (FileCliGetTaskState(sequence) != unsigned(FILECLI_STATE_FINISHED)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the files never all arrived";
        FileCliPump();
        uint32_t programFileId = 0;
        FileCliGetProgramFileId(&programFileId);
        sawFast = sawFast || programFileId == FAST_PROGRAM_ID;
        auto now = std::chrono::steady_clock::now();
        if (FcSrvGetState() == FC_SRV_CONNECTED) {
            lostSince = now;
        } else if (now - lostSince > std::chrono::milliseconds(500)) {
            s_skippedMs += FC_SRV_RETRY_MS + 1;
            lostSince = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The first server to report was the faster one: its file ids are kept.
    EXPECT_TRUE(sawFast);
    for (auto& [id, bytes] : files) {
        EXPECT_EQ(h.Read(id), bytes) << id;
        EXPECT_EQ(h.Read(id - FIRST_FILE + FIRST_BASE), bytes) << id;
    }
    for (auto& [id, bytes] : olds) {
        EXPECT_FALSE(h.Exists(id)) << id;
        EXPECT_FALSE(h.Exists(id | FILE_ID_RESERVED_BIT)) << id;
    }
    TestFileSrvStats fast = m_fast.Stats();
    TestFileSrvStats slow = m_slow.Stats();
    EXPECT_GE(fast.faults + slow.faults, 3u);  // two drops and at least one bad CRC
    EXPECT_GE(fast.deltasSent + slow.deltasSent, DELTAS);
    FileCliProgress progress;
    EXPECT_EQ(FileCliGetProgress(&progress), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(progress.indexTotal, FILES + 1);  // the files and the table
}

}  // namespace
