// The whole file client against two of the test realm's file servers on
// loopback, one of them slow: it picks the faster, fetches the dependency
// table and dozens of files (some as deltas against versions already stored)
// into a temporary archive, and comes through every kind of bad server
// behaviour with each file stored by id with the right bytes.
#include "Net/FileCli/FcApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcSrv.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t LOOPBACK_FAST = 0x7F000002;  // host order
constexpr uint32_t LOOPBACK_SLOW = 0x7F000003;
constexpr uint32_t DEPEND_FILE_ID = 0x20001;
constexpr uint32_t PROGRAM_FILE_ID = 0x20002;
constexpr uint32_t FIRST_BASE = 0x3000;
constexpr uint32_t FILES = 40;
constexpr uint32_t DELTAS = 12;  // the first files have an older version stored

// The transport's clock, which a test may run ahead of real time.
std::atomic<uint32_t> s_skippedMs{0};
uint32_t TestClock() {
    return TimeGetRealMs() + s_skippedMs.load();
}

uint32_t s_sequence;
bool TaskDone() {
    return FileCliGetTaskState(s_sequence) == FILECLI_STATE_FINISHED;
}

class FcApiNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_skippedMs = 0;
        h.Open(true);
        FcApiSetTransport(nullptr);  // the real transport
        DnsSetBaseName(DNS_BASE_MAKER, "fc.test");
        FcSrvSetClock(TestClock);

        std::vector<FcDepRow> rows;
        for (uint32_t i = 0; i < FILES; ++i) {
            uint32_t base = FIRST_BASE + i;
            uint32_t fileId = 0x10000 + i * 4 + 1;
            // A chain of dependencies through every fifth file.
            std::vector<uint32_t> deps;
            if (i % 5 && i > 0)
                deps.push_back(base - 1);
            rows.push_back({fileId, base, deps});
            // From a few bytes to several chunks, some past the largest packet.
            FcBytes content = FcTestContent(fileId, 1 + (i * 7919) % 70000);
            if (i < DELTAS) {
                FcBytes old = content;
                for (size_t k = 0; k < old.size(); k += 300)
                    old[k] ^= 0x11;
                m_old[fileId - 1] = old;
                h.Store(fileId - 1, base, old);
            }
            m_files[fileId] = content;
            m_baseOf[fileId] = base;
        }
        m_table = FcDepTableWrite(rows);
        for (TestFileSrv* srv : {&m_fast, &m_slow}) {
            srv->SetHelloIds(DEPEND_FILE_ID, PROGRAM_FILE_ID);
            srv->AddFile(DEPEND_FILE_ID, m_table.data(), uint32_t(m_table.size()));
            for (auto& [id, data] : m_files)
                srv->AddFile(id, data.data(), uint32_t(data.size()));
            for (auto& [id, data] : m_old)
                srv->AddFile(id, data.data(), uint32_t(data.size()));
        }
        ASSERT_TRUE(m_fast.Start(LOOPBACK_FAST, 0));
        ASSERT_TRUE(m_slow.Start(LOOPBACK_SLOW, m_fast.Port()));
        m_slow.SetDelays(400, 2);
        TestFileSrvSetHost("File1.fc.test", LOOPBACK_SLOW);
        TestFileSrvSetHost("File2.fc.test", LOOPBACK_FAST);
        ASSERT_TRUE(FcSrvProfileSavePort(h.primary, uint16_t(m_fast.Port())));
    }
    void TearDown() override {
        h.Detach();
        m_fast.Stop();
        m_slow.Stop();
        FcSrvSetClock(nullptr);
        TestFileSrvClearHosts();
        h.Close();
    }

    // Asks for every file of the table and waits, running the clock ahead
    // by skipMs every 10 ms so that time-outs and retries come quickly.
    bool FetchAll(uint32_t skipMs = 0) {
        h.Attach();
        uint32_t none = 0;
        s_sequence = FileCliRequestFiles(&none, 0, FILECLI_REQ_ALL_FILES);
        for (int i = 0; i < 6000 && !TaskDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s_skippedMs += skipMs;
        }
        return TaskDone();
    }
    void ExpectAllStored() {
        EXPECT_EQ(h.Read(FILECLI_BASE_ID_DEPEND), m_table);
        for (auto& [id, data] : m_files) {
            EXPECT_EQ(h.Read(id), data) << id;
            EXPECT_EQ(h.Read(m_baseOf[id]), data) << id;
            EXPECT_FALSE(h.Exists(id - 1)) << id;  // older versions are gone
            EXPECT_FALSE(h.Exists((id - 1) | FILE_ID_RESERVED_BIT)) << id;
        }
    }

    FcClientHarness h;
    TestFileSrv m_fast;
    TestFileSrv m_slow;
    FcBytes m_table;
    std::map<uint32_t, FcBytes> m_files;
    std::map<uint32_t, FcBytes> m_old;
    std::map<uint32_t, uint32_t> m_baseOf;
};

TEST_F(FcApiNetTest, FetchesTheTableAndEveryFileFromTheFasterServer) {
    ASSERT_TRUE(FetchAll());
    ExpectAllStored();
    TestFileSrvStats fast = m_fast.Stats();
    TestFileSrvStats slow = m_slow.Stats();
    EXPECT_EQ(fast.filesSent + fast.deltasSent, FILES + 1);
    EXPECT_EQ(fast.deltasSent, DELTAS);
    EXPECT_EQ(slow.filesSent + slow.deltasSent, 0u);
    uint32_t programFileId = 0;
    EXPECT_EQ(FileCliGetProgramFileId(&programFileId), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(programFileId, PROGRAM_FILE_ID);
    EXPECT_EQ(FileCliGetPort(), m_fast.Port());
    FileCliProgress progress;
    EXPECT_EQ(FileCliGetProgress(&progress), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(progress.indexTotal, FILES + 1);
    EXPECT_EQ(progress.bloatIndex, FILES + 1);
}

// Each kind of bad server behaviour, played once by the fast server on a
// file sent as a delta: the client drops the server or fetches the file
// again, and every file still arrives whole.
class FcApiNetFaultTest : public FcApiNetTest, public ::testing::WithParamInterface<TestFileSrvFault> {};

TEST_P(FcApiNetFaultTest, EveryFileArrivesDespiteTheFault) {
    uint32_t victim = 0x10000 + 3 * 4 + 1;  // the fourth file: a delta of over 20000 bytes
    m_fast.SetFault(GetParam(), victim, 1);
    ASSERT_TRUE(FetchAll(200));
    ExpectAllStored();
    EXPECT_EQ(m_fast.Stats().faults, 1u);
}

std::string FaultName(const ::testing::TestParamInfo<TestFileSrvFault>& param) {
    static const char* const kNames[] = {"None",     "DropMidFile", "WrongTag",  "ShortLength", "LongLength",
                                         "UnknownType", "SizeZero", "SizeTooBig", "BadCrc",    "Truncated",
                                         "Overrun",  "SecondHeader", "Stall"};
    return kNames[param.param];
}

INSTANTIATE_TEST_SUITE_P(Faults, FcApiNetFaultTest,
                         ::testing::Values(TEST_FILE_SRV_DROP_MID_FILE, TEST_FILE_SRV_WRONG_TAG,
                                           TEST_FILE_SRV_SHORT_LENGTH, TEST_FILE_SRV_LONG_LENGTH,
                                           TEST_FILE_SRV_UNKNOWN_TYPE, TEST_FILE_SRV_SIZE_ZERO,
                                           TEST_FILE_SRV_SIZE_TOO_BIG, TEST_FILE_SRV_BAD_CRC,
                                           TEST_FILE_SRV_TRUNCATED, TEST_FILE_SRV_OVERRUN,
                                           TEST_FILE_SRV_SECOND_HEADER, TEST_FILE_SRV_STALL),
                         FaultName);

}  // namespace
