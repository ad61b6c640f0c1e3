#include "Base/Os/IoFile.h"

#include "Base/Os/Posix/IoFileTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include "Base/Os/Io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Log {
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint32_t>> reports;  // (code, id)
    std::vector<uint32_t> errors;
    std::vector<std::thread::id> threads;
};

void Record(IoFile*, uint32_t code, const IoFileRecord* record, uintptr_t* user) {
    auto* log = reinterpret_cast<Log*>(*user);
    std::lock_guard<std::mutex> hold(log->lock);
    log->reports.push_back({code, record->ioId});
    log->errors.push_back(record->error);
    log->threads.push_back(std::this_thread::get_id());
}

class IoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_dir = m_folder.Path();
        m_path = m_folder.Path("f.bin");
    }
    void TearDown() override { IoFileSetFaultHook(nullptr); }
    std::u16string Path() const { return TestWide(m_path); }
    TestTempFolder m_folder{"hm_iofile"};
    std::string m_dir, m_path;
};

TEST_F(IoFileTest, ReportsArriveInIssueOrder) {
    Log log;
    uint32_t error;
    uint64_t size = 1;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), &size, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(size, 0u);
    std::vector<uint8_t> block(4096, 7), back(4096);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 50; ++i) {
        block[0] = uint8_t(i);
        ids.push_back(IoFileWrite(file, uint64_t(i) * 4096, block.data(), 4096, IO_FILE_RW_SYNC, 0));
        ASSERT_NE(ids.back(), 0u);
        ids.push_back(IoFileRead(file, uint64_t(i) * 4096, back.data(), 4096, IO_FILE_RW_NOTIFY, 0));
        if (i % 10 == 0)
            ids.push_back(IoFileFlush(file, IO_FILE_DONT_TRUNCATE, true, 0));
        if (i % 7 == 0)
            ids.push_back(IoFileNotifyAfter(file, true, 0));
    }
    uint32_t last = IoFileFlush(file, 4096 * 10, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, last, UINT32_MAX));
    EXPECT_TRUE(IoFileWaitIo(file, last, 0));  // already complete: answers at once
    std::vector<uint32_t> reported;
    for (auto [code, id] : log.reports)
        reported.push_back(id);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(back[0], 49);  // the read ran after the write before it
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
    EXPECT_EQ(access(m_path.c_str(), F_OK), 0);
    IoFile* again =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_READONLY, Record, &error, uintptr_t(&log), &size, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(size, 4096u * 10);  // truncated by the last flush
    EXPECT_EQ(IoFileRead(again, size - 10, back.data(), 20, IO_FILE_RW_SYNC, 0), 0u);  // past the end fails
    IoFileClose(again, IO_FILE_DONT_TRUNCATE);
}

TEST_F(IoFileTest, StoppingThePoolWaitsForItsThreadsAndTheNextOperationStartsThemAgain) {
    Log log;
    uint32_t error;
    IoFile* file = IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> block(1 << 16, 3), back(1 << 16);
    ASSERT_NE(IoFileWrite(file, 0, block.data(), uint32_t(block.size()), IO_FILE_RW_SYNC, 0), 0u);
    for (int i = 0; i < 20; ++i)
        IoFileRead(file, 0, back.data(), uint32_t(back.size()), IO_FILE_RW_NOTIFY, 0);
    EXPECT_TRUE(IoFileStopPool(10000));
    EXPECT_TRUE(IoFileStopPool(10000));  // stopped already: nothing to wait for
    // What was queued, and what comes now, still runs.
    back.assign(back.size(), 0);
    const uint32_t last = IoFileRead(file, 0, back.data(), uint32_t(back.size()), IO_FILE_RW_NOTIFY, 0);
    ASSERT_TRUE(IoFileWaitIo(file, last, UINT32_MAX));
    EXPECT_EQ(back[100], 3);
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

std::atomic<int> s_calls{0};
int FailSecondWrite(IoFile*, uint32_t type, uint64_t, uint32_t) {
    return type == OP_FILE_WRITE && ++s_calls == 2 ? ENOSPC : 0;
}

TEST_F(IoFileTest, FailedWriteIsReportedByTheNextFlush) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    s_calls = 0;
    IoFileSetFaultHook(FailSecondWrite);
    uint8_t data[16] = {};
    IoFileWrite(file, 0, data, 16, IO_FILE_RW_NOTIFY, 0);
    IoFileWrite(file, 16, data, 16, IO_FILE_RW_NOTIFY, 0);
    uint32_t flush = IoFileFlush(file, IO_FILE_DONT_TRUNCATE, true, 0);
    uint32_t next = IoFileFlush(file, IO_FILE_DONT_TRUNCATE, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, next, UINT32_MAX));
    ASSERT_EQ(log.reports.size(), 4u);
    EXPECT_EQ(log.errors[0], 0u);
    EXPECT_EQ(log.errors[1], uint32_t(ENOSPC));
    EXPECT_EQ(log.reports[2].second, flush);
    EXPECT_EQ(log.errors[2], uint32_t(ENOSPC));
    EXPECT_EQ(log.errors[3], 0u);  // reported once
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

TEST_F(IoFileTest, OpenErrors) {
    Log log;
    uint32_t error = 0;
    EXPECT_FALSE(IoFileOpen(Path().c_str(), 0, Record, &error, uintptr_t(&log), nullptr, nullptr));
    EXPECT_EQ(error, 2u);
    EXPECT_FALSE(IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE | IO_FILE_OPEN_NO_CREATE, Record, &error,
                            uintptr_t(&log), nullptr, nullptr));
    EXPECT_EQ(error, 2u);
    std::u16string dir(m_dir.begin(), m_dir.end());
    EXPECT_FALSE(
        IoFileOpen(dir.c_str(), IO_FILE_OPEN_READONLY, Record, &error, uintptr_t(&log), nullptr, nullptr));
}

// Records every transfer piece the layer runs and fails those the test picks
// with a resource shortage.
struct Pieces {
    std::mutex lock;
    std::vector<std::tuple<uint32_t, uint64_t, uint32_t>> calls;  // (type, offset, bytes)
    uint64_t failOffset = ~0ull;  // a piece at this offset fails failTimes times
    int failTimes = 0;
    uint32_t countedBytes = 0;  // the I/O counter of its kind when the first piece ran
};
Pieces* s_pieces = nullptr;

int ShortOfResources(IoFile*, uint32_t type, uint64_t offset, uint32_t bytes) {
    if (type != OP_FILE_READ && type != OP_FILE_WRITE)
        return 0;
    std::lock_guard<std::mutex> hold(s_pieces->lock);
    if (s_pieces->calls.empty())
        s_pieces->countedBytes = IoPerfGet(type == OP_FILE_READ ? IOPERF_FILE_READ_BYTES : IOPERF_FILE_WRITE_BYTES);
    s_pieces->calls.push_back({type, offset, bytes});
    if (bytes > (4u << 20))
        return ENOMEM;
    if (offset == s_pieces->failOffset && s_pieces->failTimes > 0) {
        --s_pieces->failTimes;
        return ENOBUFS;
    }
    return 0;
}

TEST_F(IoFileTest, ShortageSplitsTransfersIntoPiecesAndReportsOnce) {
    constexpr uint32_t MIB = 1u << 20;
    struct Case {
        uint32_t type;
        uint32_t flags;
        uint64_t failOffset;  // a piece that meets the shortage again
        int failTimes;
    } cases[] = {
        {OP_FILE_WRITE, IO_FILE_RW_NOTIFY, 0, 0},
        {OP_FILE_READ, IO_FILE_RW_NOTIFY, 0, 0},
        {OP_FILE_WRITE, IO_FILE_RW_SYNC, 0, 0},
        {OP_FILE_READ, IO_FILE_RW_SYNC, 0, 0},
        {OP_FILE_WRITE, IO_FILE_RW_NOTIFY, 4 * MIB, 2},  // retried from the retry list
        {OP_FILE_READ, IO_FILE_RW_SYNC, 8 * MIB, 2},     // retried after a sleep
    };
    std::vector<uint8_t> data(10 * MIB), back(10 * MIB);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + i / 4093);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " flags " << c.flags << " fail " << c.failOffset);
        Log log;
        uint32_t error;
        IoFile* file =
            IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
        ASSERT_TRUE(file);
        if (c.type == OP_FILE_READ) {
            ASSERT_NE(IoFileWrite(file, 0, data.data(), 10 * MIB, IO_FILE_RW_SYNC, 0), 0u);
        }
        Pieces pieces;
        pieces.failOffset = c.failOffset;
        pieces.failTimes = c.failTimes;
        s_pieces = &pieces;
        IoFileSetFaultHook(ShortOfResources);
        std::fill(back.begin(), back.end(), 0);
        uint32_t id = c.type == OP_FILE_READ ? IoFileRead(file, 0, back.data(), 10 * MIB, c.flags, 0)
                                             : IoFileWrite(file, 0, data.data(), 10 * MIB, c.flags, 0);
        ASSERT_NE(id, 0u);
        uint32_t marker = IoFileNotifyAfter(file, true, 0);
        ASSERT_TRUE(IoFileWaitIo(file, marker, UINT32_MAX));
        IoFileSetFaultHook(nullptr);
        EXPECT_EQ(pieces.countedBytes, 10 * MIB);
        EXPECT_EQ(IoPerfGet(IOPERF_FILE_READ_BYTES), 0u);  // every transfer has left the counters
        EXPECT_EQ(IoPerfGet(IOPERF_FILE_WRITE_BYTES), 0u);

        std::vector<std::tuple<uint32_t, uint64_t, uint32_t>> expected = {
            {c.type, 0, 10 * MIB}, {c.type, 0, 4 * MIB}, {c.type, 4 * MIB, 4 * MIB}, {c.type, 8 * MIB, 2 * MIB}};
        for (int k = 0; k < c.failTimes; ++k)
            expected.insert(expected.begin() + 2 + c.failOffset / (4 * MIB), {c.type, c.failOffset,
                                                                              c.failOffset == 8 * MIB ? 2 * MIB
                                                                                                      : 4 * MIB});
        EXPECT_EQ(pieces.calls, expected);
        std::vector<std::pair<uint32_t, uint32_t>> reports = {{NOTIFY_FILE_MARKER, marker}};
        if (c.flags & IO_FILE_RW_NOTIFY)
            reports.insert(reports.begin(), {c.type == OP_FILE_READ ? NOTIFY_FILE_READ : NOTIFY_FILE_WRITE, id});
        EXPECT_EQ(log.reports, reports);
        EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(), 0u), ptrdiff_t(log.errors.size()));
        if (c.type == OP_FILE_WRITE) {
            ASSERT_NE(IoFileRead(file, 0, back.data(), 10 * MIB, IO_FILE_RW_SYNC, 0), 0u);
        }
        EXPECT_TRUE(back == data);
        IoFileClose(file, 0);
    }
}

// An unordered read runs at once, beside a write that runs and one queued
// behind it, so it sees neither; it fails alone past the end, and meets a
// shortage by reading in pieces like any transfer.
TEST_F(IoFileTest, AnUnorderedReadRunsBesideWhatIsQueuedAndFailsAlone) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> before(8192, 0xA1), after(8192, 0xB2), back(4096);
    ASSERT_NE(IoFileWrite(file, 0, before.data(), 8192, IO_FILE_RW_SYNC, 0), 0u);
    {
        TestIoGate gate(4096);
        IoFileWrite(file, 4096, after.data(), 4096, IO_FILE_RW_NOTIFY, 0);
        gate.WaitHeld();
        IoFileWrite(file, 0, after.data(), 4096, IO_FILE_RW_NOTIFY, 0);  // queued behind the held one
        EXPECT_TRUE(IoFileReadUnordered(file, 0, back.data(), 4096));
        EXPECT_TRUE(std::equal(back.begin(), back.end(), before.begin()));
        EXPECT_FALSE(IoFileReadUnordered(file, 1u << 20, back.data(), 4096));
    }
    uint32_t marker = IoFileNotifyAfter(file, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, marker, UINT32_MAX));
    EXPECT_EQ(log.reports.size(), 3u);  // the two writes and the marker: the reads report nothing
    EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(), 0u), 3);
    ASSERT_TRUE(IoFileReadUnordered(file, 4096, back.data(), 4096));
    EXPECT_TRUE(std::equal(back.begin(), back.end(), after.begin()));

    constexpr uint32_t MIB = 1u << 20;
    std::vector<uint8_t> big(10 * MIB), bigBack(10 * MIB);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 13 + i / 4091);
    ASSERT_NE(IoFileWrite(file, 0, big.data(), 10 * MIB, IO_FILE_RW_SYNC, 0), 0u);
    Pieces pieces;
    s_pieces = &pieces;
    IoFileSetFaultHook(ShortOfResources);
    EXPECT_TRUE(IoFileReadUnordered(file, 0, bigBack.data(), 10 * MIB));
    IoFileSetFaultHook(nullptr);
    std::vector<std::tuple<uint32_t, uint64_t, uint32_t>> expected = {{OP_FILE_READ, 0, 10 * MIB},
                                                                      {OP_FILE_READ, 0, 4 * MIB},
                                                                      {OP_FILE_READ, 4 * MIB, 4 * MIB},
                                                                      {OP_FILE_READ, 8 * MIB, 2 * MIB}};
    EXPECT_EQ(pieces.calls, expected);
    EXPECT_TRUE(bigBack == big);
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// Reads leave a file's access time as it was, also one old enough that the
// kernel would otherwise bring it up to date on the next read.
TEST_F(IoFileTest, ReadsLeaveTheAccessTimeAlone) {
    uint32_t error;
    IoFile* file = IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, 0, nullptr, nullptr);
    ASSERT_TRUE(file);
    uint8_t bytes[512] = {7};
    ASSERT_NE(IoFileWrite(file, 0, bytes, sizeof(bytes), IO_FILE_RW_SYNC, 0), 0u);
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
    const struct timespec old[2] = {{time(nullptr) - 3 * 86400, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(utimensat(AT_FDCWD, m_path.c_str(), old, 0), 0);
    for (uint32_t flags : {uint32_t(IO_FILE_OPEN_WRITE), uint32_t(IO_FILE_OPEN_READONLY)}) {
        file = IoFileOpen(Path().c_str(), flags, Record, &error, 0, nullptr, nullptr);
        ASSERT_TRUE(file);
        ASSERT_NE(IoFileRead(file, 0, bytes, sizeof(bytes), IO_FILE_RW_SYNC, 0), 0u);
        ASSERT_TRUE(IoFileReadUnordered(file, 0, bytes, sizeof(bytes)));
        IoFileClose(file, IO_FILE_DONT_TRUNCATE);
        struct stat info;
        ASSERT_EQ(stat(m_path.c_str(), &info), 0);
        EXPECT_EQ(info.st_atim.tv_sec, old[0].tv_sec) << flags;
    }
}

TEST_F(IoFileTest, SyncReadBehindQueuedWritesSeesThem) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> blocks(64 * 4096), back(4096);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 64; ++i) {
            std::fill_n(&blocks[size_t(i) * 4096], 4096, uint8_t(round + i));
            IoFileWrite(file, uint64_t(i) * 4096, &blocks[size_t(i) * 4096], 4096, IO_FILE_RW_NOTIFY, 0);
        }
        uint32_t id = IoFileRead(file, 63 * 4096, back.data(), 4096, IO_FILE_RW_SYNC, 0);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(back[0], uint8_t(round + 63));
        EXPECT_EQ(back[4095], uint8_t(round + 63));
        ASSERT_TRUE(IoFileWaitIo(file, id, UINT32_MAX));
    }
    // On an idle file a synchronous read has completed, in order, when it returns.
    uint32_t id = IoFileRead(file, 0, back.data(), 4096, IO_FILE_RW_SYNC, 0);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(IoFileWaitIo(file, id, 0));
    uint32_t last = IoFileNotifyAfter(file, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, last, UINT32_MAX));
    std::vector<uint32_t> reported;
    for (auto [code, reportId] : log.reports)
        reported.push_back(reportId);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.size(), 20u * 64 + 1);
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// Reads queued together behind a long write are read in runs; each gets
// its own bytes, and one that runs past the end fails alone.
TEST_F(IoFileTest, QueuedReadsEachGetTheirBytesAndTheirOwnError) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    constexpr uint32_t kBytes = 4 << 20;
    std::vector<uint8_t> content(kBytes);
    for (uint32_t i = 0; i < kBytes; ++i)
        content[i] = uint8_t(i * 7 + (i >> 9));
    IoFileWrite(file, 0, content.data(), kBytes, IO_FILE_RW_NOTIFY, 0);
    struct Read {
        uint64_t offset;
        uint32_t bytes;
        bool fails;
    };
    std::vector<Read> reads;
    for (uint32_t i = 0; i < 64; ++i)  // adjacent, as streams stored one after another
        reads.push_back({1024 + uint64_t(i) * 4096, 4096, false});
    for (uint32_t i = 0; i < 16; ++i)  // small gaps, overlaps and a step back
        reads.push_back({300000 + uint64_t(i) * 5000 - (i % 3) * 6000, 3000 + i * 100, false});
    reads.push_back({2000000, 1, false});
    reads.push_back({kBytes - 300, 200, false});
    reads.push_back({kBytes - 100, 200, true});  // runs past the end, in a run with the one before
    reads.push_back({kBytes - 4000000, 0x10000, false});  // far back
    std::vector<std::vector<uint8_t>> back(reads.size());
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < reads.size(); ++i) {
        back[i].assign(reads[i].bytes, 0xEE);
        ids.push_back(IoFileRead(file, reads[i].offset, back[i].data(), reads[i].bytes, IO_FILE_RW_NOTIFY, 0));
    }
    const uint32_t last = IoFileNotifyAfter(file, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, last, UINT32_MAX));
    std::lock_guard<std::mutex> hold(log.lock);
    for (size_t i = 0; i < reads.size(); ++i) {
        auto at = std::find(log.reports.begin(), log.reports.end(), std::make_pair(NOTIFY_FILE_READ, ids[i]));
        ASSERT_NE(at, log.reports.end()) << i;
        const uint32_t readError = log.errors[size_t(at - log.reports.begin())];
        if (reads[i].fails) {
            EXPECT_NE(readError, 0u) << i;
            continue;
        }
        EXPECT_EQ(readError, 0u) << i;
        EXPECT_TRUE(std::equal(back[i].begin(), back[i].end(), content.begin() + reads[i].offset)) << i;
    }
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// A queued read run by a thread that wants it now takes the reads queued
// close after it along; each gets its bytes or its own error and is
// reported once, in issue order, after the read still running before them.
TEST_F(IoFileTest, QueuedReadsRunByTheirCallerAreReportedOnceInOrder) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    constexpr uint32_t kBytes = 84000;  // the last read below runs past the end
    std::vector<uint8_t> content(kBytes);
    for (uint32_t i = 0; i < kBytes; ++i)
        content[i] = uint8_t(i * 13 + (i >> 12));
    ASSERT_NE(IoFileWrite(file, 0, content.data(), kBytes, IO_FILE_RW_SYNC, 0), 0u);
    std::vector<uint8_t> first(100);
    std::vector<std::vector<uint8_t>> back(20, std::vector<uint8_t>(4096, 0xEE));
    std::vector<uint32_t> ids;
    {
        TestIoGate gate(77);
        ids.push_back(IoFileRead(file, 77, first.data(), 100, IO_FILE_RW_NOTIFY, 0));
        gate.WaitHeld();  // running on an I/O thread; what follows stays queued
        for (uint32_t i = 0; i < 20; ++i) {
            ids.push_back(IoFileRead(file, 4096 + uint64_t(i) * 4096, back[i].data(), 4096,
                                     IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE, 0));
        }
        gate.Unhook();
        EXPECT_FALSE(IoFileRunQueued(file, ids[0]));  // running
        EXPECT_FALSE(IoFileRunQueued(file, ids.back() + 5));
        EXPECT_TRUE(IoFileRunQueued(file, ids[3]));  // with all those after it
        for (uint32_t i = 2; i < 19; ++i)
            EXPECT_TRUE(std::equal(back[i].begin(), back[i].end(), content.begin() + 4096 + i * 4096)) << i;
        EXPECT_FALSE(IoFileRunQueued(file, ids[5]));  // done
        {
            std::lock_guard<std::mutex> hold(log.lock);
            EXPECT_TRUE(log.reports.empty());  // the held read comes first
        }
        EXPECT_TRUE(IoFileRunQueued(file, ids[1]));
        EXPECT_TRUE(std::equal(back[0].begin(), back[0].end(), content.begin() + 4096));
    }
    const uint32_t last = IoFileNotifyAfter(file, true, 0);
    ASSERT_TRUE(IoFileWaitIo(file, last, UINT32_MAX));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), content.begin() + 77));
    std::lock_guard<std::mutex> hold(log.lock);
    ASSERT_EQ(log.reports.size(), ids.size() + 1);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(log.reports[i], std::make_pair(NOTIFY_FILE_READ, ids[i])) << i;
        EXPECT_EQ(log.errors[i] != 0, i == ids.size() - 1) << i;
    }
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// With nothing earlier unreported, reads run by their caller are reported
// before the call returns, on the calling thread; one issued behind a write
// that has not run is left to the I/O thread.
TEST_F(IoFileTest, QueuedReadsRunByTheirCallerAreReportedThere) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> content(64 * 1024, 5), back(content.size());
    ASSERT_NE(IoFileWrite(file, 0, content.data(), uint32_t(content.size()), IO_FILE_RW_SYNC, 0), 0u);
    uint32_t behindWrite;
    {
        TestIoThreadsHeld held(m_dir.c_str());
        held.Unhook();
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < 16; ++i)
            ids.push_back(IoFileRead(file, i * 4096, &back[i * 4096], 4096,
                                     IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE, 0));
        ASSERT_TRUE(IoFileRunQueued(file, ids[0]));
        EXPECT_TRUE(IoFileWaitIo(file, ids.back(), 0));
        EXPECT_EQ(back, content);
        {
            std::lock_guard<std::mutex> hold(log.lock);
            ASSERT_EQ(log.reports.size(), 16u);
            for (std::thread::id thread : log.threads)
                EXPECT_EQ(thread, std::this_thread::get_id());
        }
        IoFileWrite(file, 0, content.data(), 4096, 0, 0);
        behindWrite = IoFileRead(file, 0, back.data(), 4096, IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE, 0);
        EXPECT_FALSE(IoFileRunQueued(file, behindWrite));
    }
    EXPECT_TRUE(IoFileWaitIo(file, behindWrite, UINT32_MAX));
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// A close while a read runs on the thread that took it waits for it and
// for its report.
TEST_F(IoFileTest, CloseWaitsForAReadRunByItsCaller) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> content(8192, 9), a(4096), b(4096);
    ASSERT_NE(IoFileWrite(file, 0, content.data(), 8192, IO_FILE_RW_SYNC, 0), 0u);
    TestIoGate gate(4096);
    const uint32_t idA = IoFileRead(file, 4096, a.data(), 4096, IO_FILE_RW_NOTIFY, 0);
    gate.WaitHeld();
    const uint32_t idB =
        IoFileRead(file, 4096, b.data(), 4096, IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE, 0);
    bool ran = false;
    std::thread taker([&] { ran = IoFileRunQueued(file, idB); });
    gate.WaitHeld(2);  // both held: one on the I/O thread, one on the taker
    std::thread closer([&] { IoFileClose(file, IO_FILE_DONT_TRUNCATE); });
    gate.Open();
    closer.join();
    taker.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(a, std::vector<uint8_t>(content.begin() + 4096, content.end()));
    EXPECT_EQ(b, a);
    std::lock_guard<std::mutex> hold(log.lock);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{NOTIFY_FILE_READ, idA},
                                                                 {NOTIFY_FILE_READ, idB}};
    EXPECT_EQ(log.reports, expected);
}

// While a read runs, the reads queued close after it can run beside it on
// another thread; a thread that waits for the running read wakes once it
// and what was read beside it have been reported.
TEST_F(IoFileTest, ReadsQueuedAfterARunningOneRunBesideItAndItsWaiterWakesForAll) {
    Log log;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, Record, &error, uintptr_t(&log), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> content(64 * 1024);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = uint8_t(i * 31 + (i >> 10));
    ASSERT_NE(IoFileWrite(file, 0, content.data(), uint32_t(content.size()), IO_FILE_RW_SYNC, 0), 0u);
    constexpr uint32_t kHere = IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE;
    std::vector<uint8_t> first(100), back(8 * 4096);
    std::vector<uint32_t> ids;
    bool waited = false;
    std::vector<std::pair<uint32_t, uint32_t>> seenByWaiter;
    {
        TestIoGate gate(100);
        ids.push_back(IoFileRead(file, 100, first.data(), 100, kHere, 0));
        gate.WaitHeld();
        for (uint32_t i = 0; i < 8; ++i)
            ids.push_back(IoFileRead(file, 4096 + i * 4096, &back[i * 4096], 4096, kHere, 0));
        gate.Unhook();
        EXPECT_FALSE(IoFileWaitRunning(file, ids[1]));  // queued
        EXPECT_FALSE(IoFileRunQueuedAfter(file, ids[1]));
        EXPECT_TRUE(IoFileRunQueuedAfter(file, ids[0]));
        EXPECT_TRUE(std::equal(back.begin(), back.end(), content.begin() + 4096));
        EXPECT_FALSE(IoFileRunQueuedAfter(file, ids[0]));  // none left
        std::thread waiter([&] {
            waited = IoFileWaitRunning(file, ids[0]);
            std::lock_guard<std::mutex> hold(log.lock);
            seenByWaiter = log.reports;
        });
        gate.Open();
        waiter.join();
    }
    EXPECT_TRUE(waited);
    // The waiter wakes once the run has been reported; a waiter that comes
    // late, to a run already being reported, sees at least the read it
    // waited for. Every report comes once, in issue order.
    ASSERT_GE(seenByWaiter.size(), 1u);
    ASSERT_LE(seenByWaiter.size(), ids.size());
    for (size_t i = 0; i < seenByWaiter.size(); ++i)
        EXPECT_EQ(seenByWaiter[i], std::make_pair(NOTIFY_FILE_READ, ids[i])) << i;
    ASSERT_TRUE(IoFileWaitIo(file, ids.back(), UINT32_MAX));
    {
        std::lock_guard<std::mutex> hold(log.lock);
        ASSERT_EQ(log.reports.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(log.reports[i], std::make_pair(NOTIFY_FILE_READ, ids[i])) << i;
    }
    EXPECT_TRUE(std::equal(first.begin(), first.end(), content.begin() + 100));
    EXPECT_TRUE(IoFileWaitRunning(file, ids[0]));  // reported already
    // A read whose report is left to a worker is not waited for here.
    {
        TestIoGate gate(200);
        const uint32_t id = IoFileRead(file, 200, first.data(), 100, IO_FILE_RW_NOTIFY, 0);
        gate.WaitHeld();
        EXPECT_FALSE(IoFileWaitRunning(file, id));
    }
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

// A report procedure that holds its report until the test lets it go.
struct HeldReport {
    std::mutex lock;
    std::condition_variable changed;
    bool inReport = false, release = false;
};

void HoldReport(IoFile*, uint32_t, const IoFileRecord*, uintptr_t* user) {
    auto* held = reinterpret_cast<HeldReport*>(*user);
    std::unique_lock<std::mutex> hold(held->lock);
    held->inReport = true;
    held->changed.notify_all();
    held->changed.wait(hold, [&] { return held->release; });
}

TEST_F(IoFileTest, WaitingForAReadWhoseReportIsBeingMadeWaitsForItsEnd) {
    HeldReport held;
    uint32_t error;
    IoFile* file =
        IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, HoldReport, &error, uintptr_t(&held), nullptr, nullptr);
    ASSERT_TRUE(file);
    std::vector<uint8_t> block(4096, 7), back(4096);
    ASSERT_NE(IoFileWrite(file, 0, block.data(), 4096, IO_FILE_RW_SYNC, 0), 0u);
    const uint32_t id = IoFileRead(file, 0, back.data(), 4096, IO_FILE_RW_NOTIFY | IO_FILE_RW_NOTIFY_HERE, 0);
    ASSERT_NE(id, 0u);
    {
        std::unique_lock<std::mutex> hold(held.lock);
        held.changed.wait(hold, [&] { return held.inReport; });
    }
    // The read has run and its report is being made on the I/O thread; let
    // the report go only once the waiter is (or is about to be) waiting.
    std::thread releaser([&] {
        std::lock_guard<std::mutex> hold(held.lock);
        held.release = true;
        held.changed.notify_all();
    });
    EXPECT_TRUE(IoFileWaitRunning(file, id));
    releaser.join();
    EXPECT_EQ(back, block);
    EXPECT_TRUE(IoFileWaitRunning(file, id));  // and once it has been reported
    IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}

std::atomic<bool> s_readStarted{false};
int MarkReadStarted(IoFile*, uint32_t, uint64_t, uint32_t) {
    s_readStarted = true;
    return 0;
}
void NoReport(IoFile*, uint32_t, const IoFileRecord*, uintptr_t*) {}

// A close that comes while a synchronous read of an idle file runs (outside
// the issue order) waits for it, and the read's end never touches a file
// the close has freed (ASan and TSan see it when it does).
TEST_F(IoFileTest, CloseDuringAReadOfAnIdleFileWaitsForIt) {
    {
        uint32_t error;
        IoFile* file = IoFileOpen(Path().c_str(), IO_FILE_OPEN_WRITE, NoReport, &error, 0, nullptr, nullptr);
        ASSERT_TRUE(file);
        uint8_t bytes[64] = {1, 2, 3};
        ASSERT_NE(IoFileWrite(file, 0, bytes, 64, IO_FILE_RW_SYNC, 0), 0u);
        IoFileClose(file, IO_FILE_DONT_TRUNCATE);
    }
    IoFileSetFaultHook(MarkReadStarted);
    for (int i = 0; i < 500; ++i) {
        uint32_t error;
        IoFile* file = IoFileOpen(Path().c_str(), IO_FILE_OPEN_READONLY, NoReport, &error, 0, nullptr, nullptr);
        ASSERT_TRUE(file);
        s_readStarted = false;
        uint8_t bytes[64] = {};
        uint32_t id = 0;
        std::thread reader([&] { id = IoFileRead(file, 0, bytes, 64, IO_FILE_RW_SYNC, 0); });
        while (!s_readStarted)
            std::this_thread::yield();
        IoFileClose(file, IO_FILE_DONT_TRUNCATE);
        reader.join();
        ASSERT_NE(id, 0u);
        ASSERT_EQ(bytes[2], 3);
    }
}

}  // namespace
