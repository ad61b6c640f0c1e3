// The file-server transport against the test realm's file servers on
// loopback, with a small request layer of the test's own: it asks for files,
// re-sends what is outstanding when the server changes and checks every file
// that arrives, fetching it again without delta when the check fails.
#include "Net/FileCli/FcSrv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Base/Os/ExeAddr.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcExpand.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t LOOPBACK_1 = 0x7F000001;  // host order
constexpr uint32_t LOOPBACK_2 = 0x7F000002;
constexpr uint32_t FIRST_FILE_ID = 0x10000;

// The transport's clock: real time moved forward by what the test skips.
std::atomic<uint32_t> s_skippedMs{0};
uint32_t TestClock() {
    return TimeGetRealMs() + s_skippedMs.load();
}

std::vector<uint8_t> MakeContent(uint32_t seed, size_t bytes) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> data(bytes);
    const char* words[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot "};
    size_t at = 0;
    while (at < bytes) {
        if (rng() % 5 == 0) {
            data[at++] = uint8_t(rng());
            continue;
        }
        const char* word = words[rng() % 6];
        for (size_t k = 0; word[k] && at < bytes; ++k)
            data[at++] = uint8_t(word[k]);
    }
    return data;
}

// The request layer of the tests.
struct StubClient {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<uint32_t, uint32_t>> serverChanges;
    std::vector<uint32_t> cancelAnswers;
    std::map<uint32_t, std::vector<uint8_t>> stored;  // file id -> checked bytes
    std::map<uint32_t, uint32_t> deltaBase;           // file id -> delta base asked for
    std::vector<FcRequestEntry> outstanding;
    unsigned failedChecks = 0;
    bool haveServer = false;

    void Request(const std::vector<FcRequestEntry>& entries) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const FcRequestEntry& e : entries) {
                outstanding.push_back(e);
                deltaBase[e.fileId] = e.deltaBaseFileId;
            }
        }
        FcSrvSetBusy(true);
        Send(entries);
    }
    static void Send(const std::vector<FcRequestEntry>& entries) {
        for (size_t i = 0; i < entries.size(); i += FC_REQUEST_MAX_ENTRIES)
            FcSrvSendRequest(entries.data() + i,
                             unsigned(std::min<size_t>(FC_REQUEST_MAX_ENTRIES, entries.size() - i)));
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), done);
    }
    // For conditions that no callback signals.
    static bool Poll(const std::function<bool()>& done, int ms = 60000) {
        for (int waited = 0; waited < ms; waited += 5) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

StubClient* s_stub;
std::map<uint32_t, std::vector<uint8_t>>* s_oldVersions;

void StubServerChanged(uint32_t programFileId, uint32_t dependFileId) {
    std::vector<FcRequestEntry> resend;
    {
        std::lock_guard<std::mutex> lock(s_stub->mutex);
        s_stub->serverChanges.emplace_back(programFileId, dependFileId);
        s_stub->haveServer = programFileId != 0;
        if (s_stub->haveServer)
            resend = s_stub->outstanding;
        s_stub->changed.notify_all();
    }
    StubClient::Send(resend);
}

bool StubFileReceived(uint32_t fileId, uint32_t crc, uint32_t uncompressedBytes, uint32_t compressedBytes,
                      TArray<uint8_t>* data) {
    TArray<uint8_t> compressed = std::move(*data);
    std::vector<FcRequestEntry> refetch;
    {
        std::lock_guard<std::mutex> lock(s_stub->mutex);
        auto it = std::find_if(s_stub->outstanding.begin(), s_stub->outstanding.end(),
                               [&](const FcRequestEntry& e) { return e.fileId == fileId; });
        if (it == s_stub->outstanding.end())
            return false;
        uint32_t base = it->deltaBaseFileId;
        const std::vector<uint8_t>* old = nullptr;
        if (base && s_oldVersions->count(base))
            old = &(*s_oldVersions)[base];
        TArray<uint8_t> expanded;
        bool ok = compressedBytes == compressed.Count() &&
                  FcExpandDownload(&expanded, fileId, crc, compressed.Ptr(), compressedBytes, uncompressedBytes,
                                   old ? old->data() : nullptr, old ? uint32_t(old->size()) : 0);
        if (ok) {
            s_stub->stored[fileId].assign(expanded.begin(), expanded.end());
            s_stub->outstanding.erase(it);
        } else {
            ++s_stub->failedChecks;
            it->deltaBaseFileId = 0;
            refetch.push_back(*it);
        }
        s_stub->changed.notify_all();
    }
    if (!refetch.empty())
        StubClient::Send(refetch);
    else {
        std::lock_guard<std::mutex> lock(s_stub->mutex);
        if (s_stub->outstanding.empty())
            FcSrvSetBusy(false);
    }
    return true;
}

void StubCancelAnswer(uint32_t fileId) {
    std::lock_guard<std::mutex> lock(s_stub->mutex);
    s_stub->cancelAnswers.push_back(fileId);
    s_stub->changed.notify_all();
}

const FcSrvClient STUB_CLIENT = {StubServerChanged, StubFileReceived, StubCancelAnswer};

std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class FcSrvTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hm_fcsrv_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_dir = pattern;
        m_archive = ExeFileArchiveOpen(Wide(m_dir + "/Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_archive);
        DnsSetBaseName(DNS_BASE_MAKER, "fc.test");
        s_skippedMs = 0;
        FcSrvSetClock(TestClock);
        s_stub = &m_stub;
        s_oldVersions = &m_old;
    }
    void TearDown() override {
        if (m_started)
            FcSrvShutdown();
        FcSrvSetClock(nullptr);
        m_fast.Stop();
        m_slow.Stop();
        TestFileSrvClearHosts();
        ExeFileArchiveRelease(m_archive);
        std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // The fast server answers as "File2" and the slow one, when asked for,
    // as "File1", on the same port of two loopback addresses.
    void StartServers(bool withSlow, uint32_t slowHelloMs = 400) {
        ASSERT_TRUE(m_fast.Start(LOOPBACK_2, 0));
        m_port = m_fast.Port();
        m_fast.SetHelloIds(0x1001F, 0x2222);
        TestFileSrvSetHost("File2.fc.test", LOOPBACK_2);
        if (withSlow) {
            ASSERT_TRUE(m_slow.Start(LOOPBACK_1, m_port));
            m_slow.SetHelloIds(0x1001F, 0x1111);
            m_slow.SetDelays(slowHelloMs, 0);
            TestFileSrvSetHost("File1.fc.test", LOOPBACK_1);
        }
    }
    void AddFiles(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            uint32_t id = FIRST_FILE_ID + i;
            // Sizes from a few bytes to several chunks, some past the largest packet.
            size_t bytes = 1 + (size_t(i) * 7919) % 90000;
            m_files[id] = MakeContent(id, bytes);
            m_fast.AddFile(id, m_files[id].data(), uint32_t(bytes));
            m_slow.AddFile(id, m_files[id].data(), uint32_t(bytes));
        }
    }
    void StartClient() {
        ASSERT_TRUE(FcSrvProfileSavePort(m_archive, uint16_t(m_port)));
        FcSrvStart(&STUB_CLIENT, m_archive, 0);
        m_started = true;
    }
    bool WaitForServer(uint32_t programFileId) {
        return m_stub.WaitFor([&] {
            return m_stub.haveServer && m_stub.serverChanges.back().first == programFileId;
        });
    }
    bool WaitForNoServer() {
        return m_stub.WaitFor([&] { return !m_stub.haveServer; });
    }
    std::vector<FcRequestEntry> AllFiles() {
        std::vector<FcRequestEntry> entries;
        for (auto& [id, data] : m_files)
            entries.push_back({id, 0});
        return entries;
    }
    bool WaitAllStored() {
        return m_stub.WaitFor([&] { return m_stub.outstanding.empty(); });
    }
    void ExpectAllStored() {
        std::lock_guard<std::mutex> lock(m_stub.mutex);
        for (auto& [id, data] : m_files) {
            ASSERT_TRUE(m_stub.stored.count(id)) << id;
            EXPECT_EQ(m_stub.stored[id], data) << id;
        }
    }
    // Moves the transport's clock past a time rule and waits for its timer.
    void Skip(uint32_t ms) {
        s_skippedMs += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(FC_SRV_TIMER_MS * 2));
    }
    // After a drop: moves the clock past the retry time until a server is
    // current again. The close of the dropped connection restarts the
    // server's retry time when it arrives, which may be after a skip, so the
    // clock moves again while no server is current; never once one is, as
    // skips then bring the busy time-out of the new server nearer.
    bool Reconnect() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (FcSrvGetState() != FC_SRV_CONNECTED)
                Skip(FC_SRV_RETRY_MS + 1);
            if (m_stub.WaitFor([&] { return m_stub.haveServer; }, 1000))
                return true;
        }
        return false;
    }
    // Whether the client holds the header of fileId and none of its data:
    // the files before it are stored and a file is in transfer.
    bool HasHeaderOnly(uint32_t fileId) {
        {
            std::lock_guard<std::mutex> lock(m_stub.mutex);
            for (uint32_t id = FIRST_FILE_ID; id < fileId; ++id)
                if (!m_stub.stored.count(id))
                    return false;
        }
        FcSrvProgress progress;
        FcSrvGetProgress(&progress);
        return progress.fileBytes != 0 && progress.fileReceived == 0;
    }

    std::string m_dir;
    ExeFileArchive* m_archive = nullptr;
    TestFileSrv m_fast;
    TestFileSrv m_slow;
    unsigned m_port = 0;
    bool m_started = false;
    StubClient m_stub;
    std::map<uint32_t, std::vector<uint8_t>> m_files;
    std::map<uint32_t, std::vector<uint8_t>> m_old;
};

TEST(FcSrvProfileTest, PortRoundTripsAndBadValuesAreIgnored) {
    char pattern[] = "/tmp/hm_fcprof_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::string dir = pattern;
    ExeFileArchive* archive =
        ExeFileArchiveOpen(Wide(dir + "/Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    uint16_t port = 1234;
    EXPECT_FALSE(FcSrvProfileReadPort(archive, &port));  // no profile yet
    EXPECT_EQ(port, 1234);
    ASSERT_TRUE(FcSrvProfileSavePort(archive, 80));
    EXPECT_TRUE(FcSrvProfileReadPort(archive, &port));
    EXPECT_EQ(port, 80);

    struct Case {
        const char* text;
        bool ok;
        uint16_t port;
    } cases[] = {
        {"[File]\r\nClientPort=6113\r\n", true, 6113},
        {"[file]\r\nclientport = 0x50 ; hex\r\n", true, 80},
        {"[File]\r\nClientPort=0\r\n", false, 0},
        {"[File]\r\nClientPort=70000\r\n", false, 0},
        {"[File]\r\nClientPort=port\r\n", false, 0},
        {"[Other]\r\nClientPort=6113\r\n", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;  // 8-bit text, as a profile may be stored
        ASSERT_TRUE(ExeFileWrite(archive, FC_SRV_PROFILE_FILE_ID, 0, text.data(), uint32_t(text.size()), 0));
        port = 1;
        EXPECT_EQ(FcSrvProfileReadPort(archive, &port), c.ok) << c.text;
        EXPECT_EQ(port, c.ok ? c.port : 1) << c.text;
    }
    ExeFileArchiveRelease(archive);
    std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
}

TEST_F(FcSrvTest, NoResolvableNameReportsNoServer) {
    // Only a name the client never asks for resolves.
    TestFileSrvSetHost("File13.fc.test", LOOPBACK_1);
    StartClient();
    EXPECT_NE(FcSrvGetState(), FC_SRV_CONNECTED);
    EXPECT_TRUE(StubClient::Poll([] { return FcSrvGetState() == FC_SRV_NO_SERVER; }));
}

TEST_F(FcSrvTest, FasterServerBecomesCurrentAndServesEveryFile) {
    StartServers(true);
    AddFiles(40);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    EXPECT_EQ(FcSrvGetState(), FC_SRV_CONNECTED);
    EXPECT_EQ(FcSrvGetPort(), m_port);
    m_stub.Request(AllFiles());
    ASSERT_TRUE(WaitAllStored());
    ExpectAllStored();
    // The slow server's hello came later and did not take over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::lock_guard<std::mutex> lock(m_stub.mutex);
    ASSERT_EQ(m_stub.serverChanges.size(), 1u);
    EXPECT_EQ(m_stub.serverChanges[0], std::make_pair(0x2222u, 0x1001Fu));
    EXPECT_EQ(m_fast.Stats().filesSent, 40u);
    EXPECT_EQ(m_slow.Stats().filesSent, 0u);
    FcSrvProgress progress;
    FcSrvGetProgress(&progress);
    EXPECT_EQ(progress.fileBytes, 0u);
    EXPECT_GT(progress.totalBytes, 0u);
}

TEST_F(FcSrvTest, DeltasExpandAgainstTheOlderVersion) {
    StartServers(false);
    std::vector<FcRequestEntry> entries;
    for (uint32_t i = 0; i < 12; ++i) {
        uint32_t oldId = FIRST_FILE_ID + 2 * i, newId = oldId + 1;
        std::vector<uint8_t> old = MakeContent(oldId, 20000 + i * 3000);
        std::vector<uint8_t> now = old;
        for (size_t k = 0; k < now.size(); k += 997)
            now[k] ^= 0x55;
        m_old[oldId] = old;
        m_files[newId] = now;
        m_fast.AddFile(oldId, old.data(), uint32_t(old.size()));
        m_fast.AddFile(newId, now.data(), uint32_t(now.size()));
        entries.push_back({newId, oldId});
    }
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    m_stub.Request(entries);
    ASSERT_TRUE(WaitAllStored());
    ExpectAllStored();
    EXPECT_EQ(m_fast.Stats().deltasSent, 12u);
    EXPECT_EQ(m_stub.failedChecks, 0u);
}

TEST_F(FcSrvTest, ServerDroppingMidFileIsLeftAndEveryFileStillArrives) {
    StartServers(true, 250);
    AddFiles(20);
    m_fast.SetFault(TEST_FILE_SRV_DROP_MID_FILE, FIRST_FILE_ID + 5, 1);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    m_stub.Request(AllFiles());
    ASSERT_TRUE(WaitForNoServer());
    // Both servers may be tried again once the retry time has passed.
    ASSERT_TRUE(Reconnect());
    ASSERT_TRUE(WaitAllStored());
    ExpectAllStored();
    EXPECT_EQ(m_fast.Stats().faults, 1u);
}

// Every kind of bad input from a server: the connection is dropped (or, for a
// file that fails its check, the file is fetched again whole) and, once the
// server behaves, every file arrives intact.
TEST_F(FcSrvTest, EachBadInputIsRejectedAndRecoveredFrom) {
    struct Case {
        TestFileSrvFault fault;
        bool drops;  // the transport drops the connection
        uint32_t skipMs;
    } cases[] = {
        {TEST_FILE_SRV_WRONG_TAG, true, 0},
        {TEST_FILE_SRV_SHORT_LENGTH, true, 0},
        {TEST_FILE_SRV_LONG_LENGTH, true, 0},
        {TEST_FILE_SRV_UNKNOWN_TYPE, true, 0},
        {TEST_FILE_SRV_SIZE_ZERO, true, 0},
        {TEST_FILE_SRV_SIZE_TOO_BIG, true, 0},
        {TEST_FILE_SRV_OVERRUN, true, 0},
        {TEST_FILE_SRV_SECOND_HEADER, true, 0},
        {TEST_FILE_SRV_STALL, true, FC_SRV_BUSY_TIMEOUT_MS + 1},
        {TEST_FILE_SRV_BAD_CRC, false, 0},
        {TEST_FILE_SRV_TRUNCATED, false, 0},
    };
    StartServers(false);
    AddFiles(6);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        {
            std::lock_guard<std::mutex> lock(m_stub.mutex);
            m_stub.stored.clear();
            m_stub.failedChecks = 0;
            m_stub.serverChanges.clear();
        }
        m_fast.SetFault(c.fault, FIRST_FILE_ID + 3, 1);
        m_stub.Request(AllFiles());
        // The time-out counts from the last receive: the clock moves only
        // once the server has gone silent after the faulty file's header, so
        // that no receive can follow the skip and none of the files before
        // it is cut off by a time-out that the fault did not cause.
        if (c.skipMs) {
            ASSERT_TRUE(StubClient::Poll([&] { return HasHeaderOnly(FIRST_FILE_ID + 3); }));
            Skip(c.skipMs);
        }
        if (c.drops) {
            ASSERT_TRUE(WaitForNoServer());
            ASSERT_TRUE(Reconnect());
        }
        ASSERT_TRUE(WaitAllStored());
        ExpectAllStored();
        std::lock_guard<std::mutex> lock(m_stub.mutex);
        EXPECT_EQ(m_stub.failedChecks, c.drops ? 0u : 1u);
        EXPECT_TRUE(m_stub.haveServer);
    }
}

TEST_F(FcSrvTest, SilenceBringsAKeepAliveAndThenADisconnect) {
    StartServers(false);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    Skip(FC_SRV_KEEPALIVE_MS);
    EXPECT_TRUE(StubClient::Poll([&] { return m_fast.Stats().keepAlives == 1; }));
    EXPECT_EQ(FcSrvGetState(), FC_SRV_CONNECTED);
    Skip(FC_SRV_IDLE_TIMEOUT_MS - FC_SRV_KEEPALIVE_MS);
    EXPECT_TRUE(WaitForNoServer());
}

TEST_F(FcSrvTest, AnAnsweredKeepAliveKeepsTheConnection) {
    m_fast.SetAnswerKeepAlives(true);
    StartServers(false);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    Skip(FC_SRV_KEEPALIVE_MS);
    ASSERT_TRUE(StubClient::Poll([&] { return m_fast.Stats().keepAlives == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(FC_SRV_TIMER_MS * 2));  // the answer arrives
    // A minute past the idle time-out as counted from the connect, but only
    // a minute after the answer: the connection stays.
    Skip(FC_SRV_IDLE_TIMEOUT_MS - FC_SRV_KEEPALIVE_MS + 60000);
    EXPECT_EQ(FcSrvGetState(), FC_SRV_CONNECTED);
    std::lock_guard<std::mutex> lock(m_stub.mutex);
    EXPECT_TRUE(m_stub.haveServer);
}

TEST_F(FcSrvTest, ChunkSizeFollowsTheNetworkModeAndGrowsWithFastReplies) {
    StartServers(false);
    AddFiles(30);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    FcSrvSetNetworkMode(1);
    ASSERT_TRUE(StubClient::Poll([&] { return m_fast.Stats().lastChunkSize == FC_CHUNK_MIN; }));
    m_stub.Request(AllFiles());
    ASSERT_TRUE(WaitAllStored());
    ExpectAllStored();
    // Loopback replies are fast: the chunk size has grown from its minimum.
    EXPECT_GT(m_fast.Stats().lastChunkSize, FC_CHUNK_MIN);
}

TEST_F(FcSrvTest, CancelMarkerIsAnsweredWithTheLastFile) {
    StartServers(false);
    AddFiles(2);
    StartClient();
    ASSERT_TRUE(WaitForServer(0x2222));
    m_stub.Request(AllFiles());
    ASSERT_TRUE(WaitAllStored());
    FcSrvSendCancelMarker();
    ASSERT_TRUE(m_stub.WaitFor([&] { return !m_stub.cancelAnswers.empty(); }));
    std::lock_guard<std::mutex> lock(m_stub.mutex);
    EXPECT_EQ(m_stub.cancelAnswers[0], FIRST_FILE_ID + 1);
}

// Needs the privilege to listen on port 80; skipped without it.
TEST_F(FcSrvTest, FailedConnectTriesTheOtherPortWhichIsThenSaved) {
    if (!m_fast.Start(LOOPBACK_2, FC_SRV_ALT_PORT))
        GTEST_SKIP() << "port 80 is not available here";
    m_fast.SetHelloIds(0x1001F, 0x2222);
    TestFileSrvSetHost("File2.fc.test", LOOPBACK_2);
    m_port = FC_SRV_DEFAULT_PORT;  // where nothing listens
    StartClient();
    EXPECT_EQ(FcSrvGetPort(), FC_SRV_DEFAULT_PORT);
    ASSERT_TRUE(Reconnect());
    EXPECT_EQ(FcSrvGetPort(), FC_SRV_ALT_PORT);
    // The port is written to the profile a few timer ticks later.
    EXPECT_TRUE(StubClient::Poll([&] {
        uint16_t saved = 0;
        return FcSrvProfileReadPort(m_archive, &saved) && saved == FC_SRV_ALT_PORT;
    }));
}

}  // namespace
