/*
 * Exercises the archive layer through its public calls and checks the result by reading back,
 * reopening, or looking at the raw bytes on disk. Most stream contents are generated from file id
 * and stream number, so a check can recompute the expected bytes instead of keeping them. Write
 * errors, stalled writes and read counts come from a single fault hook, which the fixture clears
 * after each of its tests. Two tests start this same binary again as a child process and steer it
 * through environment variables and inherited pipes; the child tests skip themselves when those
 * variables are absent.
 */
#include "Base/Rtl/Exe/ExeFile.h"

#include "Base/Os/Posix/IoFileTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include "Base/Compress/CmpApi.h"
#include "Base/Os/Io.h"
#include "Base/Os/IoFile.h"
#include "Base/Rtl/Exe/ExeArchiveInt.h"
#include "Base/Rtl/Exe/ExeFileDisk.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives each test its own temporary folder, in which the archive at m_path does not exist until
// the test creates it.
class ExeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_dir = m_folder.Path();
        m_path = m_folder.Path("Hm.dat");
    }
    // Runs even when an ASSERT ended the test early, so a hook does not leak into the next test.
    void TearDown() override { IoFileSetFaultHook(nullptr); }
    TestTempFolder m_folder{"hm_exefile"};
    ExeFileArchive* Open(uint32_t flags, uint32_t* error = nullptr) {
        return ExeFileArchiveOpen(TestWide(m_path).c_str(), flags, error, nullptr, nullptr);
    }
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails
    // instead of crashing.
    std::vector<uint8_t> ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string m_dir, m_path;
};

// Content that compresses (text-like) or does not (random), by the seed.
std::vector<uint8_t> Content(uint32_t id, uint8_t stream) {
    // The stream number stays below 257, so each pair of the small ids used here gets its own
    // seed: id 1 stream 2 gives 259, id 2 stream 0 gives 514.
    std::mt19937 rng(id * 257 + stream);
    // Lengths run from 0 to 3999, so an empty stream is a possible result.
    std::vector<uint8_t> data(rng() % 4000);
    // An odd sum gives text: Content(1, 0) compresses and Content(2, 0) is random. The phrase has
    // 20 characters, so the index never reaches its terminator.
    bool text = (id + stream) % 2;
    for (auto& b : data)
        b = uint8_t(text ? "the quick brown fox "[rng() % 20] : rng());
    return data;
}

TEST_F(ExeFileTest, ThousandsOfStreamsReadBackById) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    // Holds back commits while the streams are added, so they are committed together once it is
    // switched on again.
    ExeFileSetAutoCommit(archive, false);
    size_t streams = 0;
    for (uint32_t id = 1; id <= 1200; ++id) {
        // An id gets one to four streams: id 4 has only stream 0, id 7 has 0 to 3. Over 1200 ids
        // that makes 300 * (1 + 2 + 3 + 4) = 3000.
        for (uint8_t stream = 0; stream <= id % 4; ++stream, ++streams) {
            auto data = Content(id, stream);
            // Every seventh id skips compression, so both storage forms are mixed in one archive.
            uint32_t flags = id % 7 == 0 ? EXE_FILE_WRITE_STORED : 0;
            ASSERT_TRUE(ExeFileWrite(archive, id, stream, data.data(), uint32_t(data.size()), flags));
        }
    }
    ExeFileSetAutoCommit(archive, true);
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    uint32_t generation = ExeFileGetGeneration(archive);
    std::vector<ExeArchiveFileRecord> records;
    ExeFileListFiles(archive, &records);
    EXPECT_EQ(records.size(), streams);
    ExeFileArchiveRelease(archive);
    EXPECT_GE(streams, 3000u);

    archive = Open(FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(archive);
    // Closing and reopening read-only must not commit anything, so the generation stays the same.
    EXPECT_EQ(ExeFileGetGeneration(archive), generation);
    std::vector<uint8_t> content;
    for (uint32_t id = 1; id <= 1200; ++id) {
        for (uint8_t stream = 0; stream <= id % 4; ++stream) {
            ASSERT_EQ(ExeFileRead(archive, id, stream, &content), EXE_FILE_READ_OK) << id;
            ASSERT_EQ(content, Content(id, stream)) << id << ":" << +stream;
        }
        // The id exists but this stream does not, so the lookup has to match both parts of the
        // key.
        EXPECT_EQ(ExeFileRead(archive, id, 200, &content), EXE_FILE_READ_NOT_FOUND);
    }
    ExeFileArchiveRelease(archive);
}

// A stream read while the write that stores it is still queued waits for
// that write instead of reading its region first (and finding it corrupt).
TEST_F(ExeFileTest, AStreamReadWhileItsWriteIsQueuedGetsTheWrittenBytes) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    auto first = Content(1, 0), second = Content(2, 0);
    ASSERT_TRUE(ExeFileWrite(archive, 1, 0, first.data(), uint32_t(first.size()), EXE_FILE_WRITE_STORED));
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    std::vector<uint8_t> content;
    // Declared outside the block so that the result is collected after the threads are let go;
    // waiting for it inside would wait on a write that cannot proceed.
    std::future<EExeFileRead> read;
    {
        TestIoThreadsHeld held(m_dir.c_str());
        held.Unhook();
        ASSERT_TRUE(ExeFileWrite(archive, 1, 0, second.data(), uint32_t(second.size()), EXE_FILE_WRITE_STORED));
        // Sampled after the write is queued and before the reader starts, so a change in the
        // counter comes from the reader.
        const uint32_t queuedReads = IoPerfGet(IOPERF_FILE_READ_BYTES);
        read = std::async(std::launch::async, [&] { return ExeFileRead(archive, 1, 0, &content); });
        // Until the read has queued behind the write (or, wrongly, ended).
        while (IoPerfGet(IOPERF_FILE_READ_BYTES) == queuedReads &&
               read.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        }
    }
    EXPECT_EQ(read.get(), EXE_FILE_READ_OK);
    EXPECT_EQ(content, second);
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    ExeFileArchiveRelease(archive);
}

TEST(ExeFileExpand, TrailerRecords) {
    std::vector<uint8_t> text(500, 'a');
    std::vector<uint8_t> packed(text.size());
    uint32_t c = uint32_t(text.size());

    // c goes in as the room in the output buffer and comes back as the packed size.
    CmpCompress(packed.data(), &c, text.data(), uint32_t(text.size()), nullptr, 0, 0);
    packed.resize(c);
    // Appends the trailer to the packed bytes and returns its length beside them, since
    // ExeFileExpand is told how many of the last bytes are trailer.
    auto with = [&](std::vector<uint8_t> trailer) {
        std::vector<uint8_t> stored(packed.size() + trailer.size());
        std::copy(packed.begin(), packed.end(), stored.begin());
        std::copy(trailer.begin(), trailer.end(), stored.begin() + std::ptrdiff_t(packed.size()));
        return std::make_pair(stored, uint16_t(trailer.size()));
    };
    // Little-endian fields: length 8, which includes the 4-byte record head, then tag 0x8001, then
    // the value 0x000001F4.
    const std::vector<uint8_t> size8001 = {8, 0, 0x01, 0x80, 0xF4, 0x01, 0, 0};  // 500
    struct Case {
        const char* name;
        std::vector<uint8_t> trailer;
        bool ok;
    };
    // Built in one piece: GCC 12 at -O2 warns falsely (array bounds) on an
    // insert into a short vector.
    const std::vector<uint8_t> unknownThenSize = {6, 0, 5, 0, 0xAA, 0xBB, 8, 0, 0x01, 0x80, 0xF4, 0x01, 0, 0};
    // The trailer must be used up exactly by whole records. Tag 5 may be skipped, but tag 0x9000
    // must fail the expansion. The length of 12 claims more than the 8 bytes present, and 0xF5
    // 0x01 says 501 where the data expands to 500.
    const Case cases[] = {
        {"size record", size8001, true},
        {"unknown low tag skipped", unknownThenSize, true},
        {"unknown high tag", {8, 0, 0x00, 0x90, 0, 0, 0, 0}, false},
        {"record below 4 bytes", {2, 0, 5, 0}, false},
        {"record past the trailer", {12, 0, 0x01, 0x80, 0xF4, 0x01, 0, 0}, false},
        {"size record of 6 bytes", {6, 0, 0x01, 0x80, 0xF4, 0x01}, false},
        {"leftover bytes", {8, 0, 0x01, 0x80, 0xF4, 0x01, 0, 0, 1, 2}, false},
        {"wrong expanded size", {8, 0, 0x01, 0x80, 0xF5, 0x01, 0, 0}, false},
    };
    for (const Case& t : cases) {
        auto [stored, extra] = with(t.trailer);
        std::vector<uint8_t> content;
        bool ok = ExeFileExpand(stored.data(), uint32_t(stored.size()), extra, &content);
        EXPECT_EQ(ok, t.ok) << t.name;
        if (ok) {
            EXPECT_EQ(content, text) << t.name;
        }
    }
}

TEST_F(ExeFileTest, CorruptStreamIsReportedAndRepairedAway) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    for (uint32_t id = 1; id <= 20; ++id) {
        auto data = Content(id, 0);
        ASSERT_TRUE(ExeFileWrite(archive, id, 0, data.data(), uint32_t(data.size()), 0));
    }
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    std::vector<ExeArchiveFileRecord> records;
    ExeFileListFiles(archive, &records);
    ExeFileArchiveRelease(archive);
    uint64_t victimOffset = 0;
    uint32_t victim = 0;
    // Looks up where file 9 lies on disk, so the damage hits its data and not the header or the
    // tables.
    for (const auto& r : records)
        if (r.lowestFileId == 9) {
            victimOffset = r.offset;
            victim = 9;
        }
    // Without this check a missing record would leave the offset at 0 and the damage would land in
    // the header.
    ASSERT_EQ(victim, 9u);
    auto image = ReadAll(m_path);
    // Flipping bits always changes the byte, whatever its value was.
    image[victimOffset + 1] ^= 0x55;
    WriteAll(m_path, image);

    archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    std::vector<uint8_t> content;
    // The first open after the damage still lists the file. The read detects it, returns no bytes,
    // and leaves a mark that is in the header after the release.
    EXPECT_EQ(ExeFileRead(archive, 9, 0, &content), EXE_FILE_READ_CORRUPT);
    EXPECT_TRUE(content.empty());
    ExeFileArchiveRelease(archive);
    // The header flags are a little-endian 32-bit value at offset 28.
    EXPECT_TRUE(ByteGetLe32(&ReadAll(m_path)[28]) & ARCHIVE_HEADER_FLAG_CORRUPT);

    archive = Open(FILE_OPEN_WRITE);  // verifies every stream and drops the bad one
    ASSERT_TRUE(archive);
    EXPECT_FALSE(ExeFileExists(archive, 9, 0));
    // Dropping the bad stream must leave the other 19 readable and unchanged.
    for (uint32_t id = 1; id <= 20; ++id) {
        if (id == 9)
            continue;
        ASSERT_EQ(ExeFileRead(archive, id, 0, &content), EXE_FILE_READ_OK);
        EXPECT_EQ(content, Content(id, 0));
    }
    ExeFileArchiveRelease(archive);
}

TEST_F(ExeFileTest, CopiedStoredStreamsReadBackTheSameInTheOtherArchive) {
    ExeFileArchive* src = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(src);
    for (uint32_t id = 1; id <= 4; ++id) {
        auto data = Content(id, 0);
        ASSERT_TRUE(ExeFileWrite(src, id, 0, data.data(), uint32_t(data.size()), 0));
    }
    // A stream of zero bytes is a real file and has to be copied as one, not reported as missing.
    ASSERT_TRUE(ExeFileWrite(src, 5, 0, nullptr, 0, 0));
    ASSERT_TRUE(ExeFileWaitCommitted(src));
    ExeFileArchive* dst =
        ExeFileArchiveOpen(TestWide(m_folder.Path("Copy.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dst);
    // The ids are shifted by 100 in the target, so a copy that kept the source id would be
    // noticed.
    for (uint32_t id = 1; id <= 5; ++id) {
        bool written = false;
        EXPECT_EQ(ExeFileCopyStored(src, id, dst, id + 100, 0, &written), EXE_FILE_READ_OK) << id;
        EXPECT_TRUE(written) << id;
    }
    // Starts as true so that the failed copy has to clear it; the loop above starts from false for
    // the opposite reason.
    bool written = true;
    EXPECT_EQ(ExeFileCopyStored(src, 77, dst, 177, 0, &written), EXE_FILE_READ_NOT_FOUND);
    EXPECT_FALSE(written);
    // A failed copy must not leave an empty entry behind.
    EXPECT_FALSE(ExeFileExists(dst, 177, 0));
    ASSERT_TRUE(ExeFileWaitCommitted(dst));
    std::vector<uint8_t> content;
    for (uint32_t id = 1; id <= 4; ++id) {
        ASSERT_EQ(ExeFileRead(dst, id + 100, 0, &content), EXE_FILE_READ_OK);
        EXPECT_EQ(content, Content(id, 0)) << id;
    }
    ASSERT_EQ(ExeFileRead(dst, 105, 0, &content), EXE_FILE_READ_OK);
    EXPECT_TRUE(content.empty());
    ExeFileArchiveRelease(dst);
    ExeFileArchiveRelease(src);
}

TEST_F(ExeFileTest, DamagedArchiveMovedAsideAndOtherFilesLeftAlone) {
    // Not an archive: never touched.
    std::vector<uint8_t> text(1000, 'x');
    WriteAll(m_path, text);
    uint32_t error = 0;
    EXPECT_FALSE(Open(FILE_OPEN_WRITE, &error));
    EXPECT_EQ(error, FILE_ERROR_NOT_ARCHIVE);
    // The refused file must stay byte for byte as it was, even though the open asked for writing.
    EXPECT_EQ(ReadAll(m_path), text);

    // An archive with a broken header: kept as ".bad", a new one takes its place.
    ASSERT_EQ(remove(m_path.c_str()), 0);
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    uint8_t byte = 7;
    ASSERT_TRUE(ExeFileWrite(archive, 3, 0, &byte, 1, 0));
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    ExeFileArchiveRelease(archive);
    auto image = ReadAll(m_path);
    // Only one bit of the header changes, so the file is still taken for an archive and is moved
    // aside instead of being refused like the text above.
    image[12] ^= 1;  // header crc
    WriteAll(m_path, image);
    archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    // The archive now at the path is a new one, so the file written before the damage is gone from
    // it.
    EXPECT_FALSE(ExeFileExists(archive, 3, 0));
    ExeFileArchiveRelease(archive);
    EXPECT_EQ(ReadAll(m_path + ".bad"), image);

    // A second damaged archive keeps the first damaged copy too.
    auto second = image;
    // Differs from the first image in one more byte, so the two kept copies can be told apart.
    second[13] ^= 1;
    WriteAll(m_path, second);
    archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    ExeFileArchiveRelease(archive);
    EXPECT_EQ(ReadAll(m_path + ".bad"), image);
    EXPECT_EQ(ReadAll(m_path + ".bad.1"), second);

    // Read-only opens of a damaged file fail and change nothing.
    WriteAll(m_path, image);
    EXPECT_FALSE(Open(FILE_OPEN_READ | FILE_OPEN_READONLY, &error));
    EXPECT_EQ(ReadAll(m_path), image);
}

// Which write fails, counted from 1 since s_writes was last reset. At 0 no write fails, because
// the count is raised before it is compared.
std::atomic<int> s_failAt{0};
std::atomic<int> s_writes{0};
// Fails exactly one write with EIO and lets the later ones through. The counters are atomic
// because the hook may run on other threads than the test's.
int FailNthWrite(IoFile*, uint32_t type, uint64_t, uint32_t) {
    if (type == OP_FILE_WRITE && ++s_writes == s_failAt.load())
        return EIO;
    return 0;
}

TEST_F(ExeFileTest, DiskErrorIsReportedAndLastGenerationKept) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    auto data = Content(1, 0);
    ASSERT_TRUE(ExeFileWrite(archive, 1, 0, data.data(), uint32_t(data.size()), 0));
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    uint32_t generation = ExeFileGetGeneration(archive);
    // Reset before the hook is installed, so the count starts with the writes of file 2 and not
    // those already committed.
    s_writes = 0;
    s_failAt = 2;
    IoFileSetFaultHook(FailNthWrite);
    auto more = Content(2, 0);
    ExeFileWrite(archive, 2, 0, more.data(), uint32_t(more.size()), 0);
    // The error is expected from the wait; the result of the write above is left unchecked.
    EXPECT_FALSE(ExeFileWaitCommitted(archive));
    EXPECT_EQ(ExeFileGetGeneration(archive), generation);
    // The hook would let this write pass by now, so the refusal comes from the archive, which
    // takes no more writes after a failed one.
    EXPECT_FALSE(ExeFileWrite(archive, 3, 0, more.data(), uint32_t(more.size()), 0));
    std::vector<uint8_t> content;
    EXPECT_EQ(ExeFileRead(archive, 1, 0, &content), EXE_FILE_READ_OK);  // still readable
    IoFileSetFaultHook(nullptr);
    ExeFileArchiveRelease(archive);

    archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    // The reopened archive is the last committed state: file 1 is intact and file 2 never
    // appeared.
    EXPECT_EQ(ExeFileGetGeneration(archive), generation);
    ASSERT_EQ(ExeFileRead(archive, 1, 0, &content), EXE_FILE_READ_OK);
    EXPECT_EQ(content, data);
    EXPECT_FALSE(ExeFileExists(archive, 2, 0));
    ExeFileArchiveRelease(archive);
}

// The child side of the kill test: writes batches and reports each
// generation that became durable, until it is killed.
std::atomic<bool> s_holdWrites{false};
// Keeps a write in flight by polling every millisecond until s_holdWrites is cleared. Other
// operations pass at once.
int HoldWrites(IoFile*, uint32_t type, uint64_t, uint32_t) {
    while (type == OP_FILE_WRITE && s_holdWrites)
        usleep(1000);
    return 0;
}

TEST_F(ExeFileTest, ThrottleHoldsNewWritesWhileTooMuchIsInFlight) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    // Keeps the writes of a commit from adding to the pending bytes that are counted below.
    ExeFileSetAutoCommit(archive, false);
    constexpr uint32_t STREAM = 16 << 10, THROTTLE = 64 << 10;
    std::vector<uint8_t> data(STREAM, 0x33);
    s_holdWrites = true;
    IoFileSetFaultHook(HoldWrites);
    ExeFileSetThrottle(THROTTLE);
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (uint32_t id = 1; id <= 12; ++id) {
            // The one buffer is reused for all streams, so a write must have taken its own copy by
            // the time it returns. The first byte checked at the end would show if it had not.
            data[0] = uint8_t(id);
            EXPECT_TRUE(ExeFileWrite(archive, id, 0, data.data(), STREAM, EXE_FILE_WRITE_STORED));
            ++written;
        }
    });
    // Gives the writer about five seconds to get four streams in, then a further 100 ms in which a
    // fifth would show up if it were not held.
    for (int wait = 0; wait < 5000 && written < 4; ++wait)
        usleep(1000);
    usleep(100000);
    // Four streams (and the 16-byte header tail) reach the throttle; the fifth waits.
    EXPECT_EQ(written, 4);
    EXPECT_GE(ExeFileGetPendingIo(), THROTTLE);
    // Four streams of 16384 bytes make exactly 65536, the throttle. A fifth would bring the total
    // to at least 81920 and fail this check.
    EXPECT_LT(ExeFileGetPendingIo(), THROTTLE + STREAM);
    // Stand-alone disk files wait for it too.
    std::atomic<bool> diskWritten{false};
    // Blocks in ExeFileDiskOpen, which waits for the throttle before it touches the file.
    std::thread diskWriter([&] {
        ExeFileDisk* disk = ExeFileDiskOpen(TestWide(m_dir + "/other.ini").c_str(), FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(disk);
        ExeFileDiskWrite(disk, "x", 1, true);
        ExeFileDiskRelease(disk);
        diskWritten = true;
    });
    usleep(50000);
    EXPECT_FALSE(diskWritten);
    // Must come before the joins: both threads wait for pending writes to drain, and none can
    // finish while the flag is set.
    s_holdWrites = false;
    writer.join();
    diskWriter.join();
    EXPECT_EQ(written, 12);
    EXPECT_TRUE(diskWritten);
    // Puts the throttle back to 0 so that the limit does not carry over to later tests.
    ExeFileSetThrottle(0);
    ExeFileSetAutoCommit(archive, true);
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    std::vector<uint8_t> content;
    for (uint32_t id = 1; id <= 12; ++id) {
        ASSERT_EQ(ExeFileRead(archive, id, 0, &content), EXE_FILE_READ_OK);
        EXPECT_EQ(content.size(), STREAM);
        EXPECT_EQ(content[0], uint8_t(id));
    }
    ExeFileArchiveRelease(archive);
    // The release has to finish all the archive's I/O, so nothing may remain counted as pending.
    EXPECT_EQ(ExeFileGetPendingIo(), 0u);
}

std::atomic<int> s_diskReads{0};
// Counts the read operations that reach the file layer; a request served from a shared buffer does
// not add to it.
int CountReads(IoFile*, uint32_t type, uint64_t, uint32_t) {
    if (type == OP_FILE_READ)
        ++s_diskReads;
    return 0;
}

TEST_F(ExeFileTest, SharedReadersShareOneReadUntilTheStreamChanges) {
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    auto compressible = Content(1, 0), stored = Content(2, 0);
    ASSERT_TRUE(ExeFileWrite(archive, 1, 0, compressible.data(), uint32_t(compressible.size()), 0));
    ASSERT_TRUE(ExeFileWrite(archive, 2, 0, stored.data(), uint32_t(stored.size()), EXE_FILE_WRITE_STORED));
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    IoFileSetFaultHook(CountReads);
    s_diskReads = 0;
    // A shared buffer holds the content followed by two zero bytes, so its size is the content's
    // length plus 2.
    auto expect = [](const ExeFileSharedContent& got, const std::vector<uint8_t>& want) {
        ASSERT_TRUE(got);
        ASSERT_EQ(got->size(), want.size() + 2);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), got->begin()));
        EXPECT_EQ((*got)[want.size()], 0);
        EXPECT_EQ((*got)[want.size() + 1], 0);
    };
    ExeFileSharedContent a1, a2, b1, b2;
    ASSERT_EQ(ExeFileReadShared(archive, 1, 0, &a1), EXE_FILE_READ_OK);
    ASSERT_EQ(ExeFileReadShared(archive, 1, 0, &a2), EXE_FILE_READ_OK);
    ASSERT_EQ(ExeFileReadShared(archive, 2, 0, &b1), EXE_FILE_READ_OK);
    ASSERT_EQ(ExeFileReadShared(archive, 2, 0, &b2), EXE_FILE_READ_OK);
    EXPECT_EQ(a1, a2);  // one buffer, expanded once
    EXPECT_EQ(b1, b2);
    // Four calls on two streams cost one disk read per stream.
    EXPECT_EQ(s_diskReads, 2);
    expect(a1, compressible);
    expect(b1, stored);

    // A rewrite gives later readers the new content; earlier ones keep theirs.
    auto replaced = Content(3, 0);
    ASSERT_TRUE(ExeFileWrite(archive, 1, 0, replaced.data(), uint32_t(replaced.size()), 0));
    ExeFileSharedContent a3;
    ASSERT_EQ(ExeFileReadShared(archive, 1, 0, &a3), EXE_FILE_READ_OK);
    expect(a3, replaced);
    expect(a1, compressible);
    // A delete, and a stream that nobody holds any more, are read afresh.
    ASSERT_TRUE(ExeFileDelete(archive, 2));
    ExeFileSharedContent gone;
    EXPECT_EQ(ExeFileReadShared(archive, 2, 0, &gone), EXE_FILE_READ_NOT_FOUND);
    // A missing stream still yields a buffer, which holds just the two zero bytes.
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->size(), 2u);
    // Drops every holder of file 1's old and new content, so the next call finds no live buffer to
    // share and must read once more.
    a1.reset();
    a2.reset();
    a3.reset();
    int before = s_diskReads;
    ASSERT_EQ(ExeFileReadShared(archive, 1, 0, &a1), EXE_FILE_READ_OK);
    expect(a1, replaced);
    EXPECT_EQ(s_diskReads, before + 1);
    IoFileSetFaultHook(nullptr);
    a1.reset();
    ExeFileArchiveRelease(archive);
}

TEST(ExeFileChild, WriteUntilKilled) {
    const char* path = getenv("HM_EXEFILE_CHILD_PATH");
    const char* fd = getenv("HM_EXEFILE_CHILD_FD");
    if (!path || !fd)
        GTEST_SKIP() << "run by ExeFileTest.KilledWriterLeavesACommittedGeneration";
    int out = atoi(fd);
    ExeFileArchive* archive =
        ExeFileArchiveOpen(TestWide(path).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    // Has no normal end: the loop runs until the parent kills the process or a check fails.
    for (uint32_t batch = 0;; ++batch) {
        ExeFileSetAutoCommit(archive, false);
        for (uint32_t i = 0; i < 20; ++i) {
            // Ids move on by 20 per batch and wrap after 25: batch 24 writes 481 to 500, batch 25
            // starts again at 1. The content depends only on id and stream, so rewriting a pair
            // stores the same bytes.
            uint32_t id = 1 + (batch * 20 + i) % 500;
            auto data = Content(id, uint8_t(batch % 3));
            ExeFileWrite(archive, id, uint8_t(batch % 3), data.data(), uint32_t(data.size()), 0);
        }
        ExeFileSetAutoCommit(archive, true);
        ASSERT_TRUE(ExeFileWaitCommitted(archive));
        // Sent only after the commit wait succeeded, so whatever the parent reads is durable.
        // Eight bytes go into a pipe in one piece, so a kill cannot leave half a report.
        uint32_t report[2] = {ExeFileGetGeneration(archive), batch};
        ASSERT_EQ(write(out, report, sizeof report), ssize_t(sizeof report));
    }
}

TEST_F(ExeFileTest, KilledWriterLeavesACommittedGeneration) {
    // A fixed seed gives the same kill delays on every run.
    std::mt19937 rng(1234);
    int roundsWithCommits = 0;
    // The archive is not removed between rounds, so each child continues on what the killed one
    // before it left.
    for (int round = 0; round < 6; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            setenv("HM_EXEFILE_CHILD_PATH", m_path.c_str(), 1);
            setenv("HM_EXEFILE_CHILD_FD", std::to_string(pipeFds[1]).c_str(), 1);
            // Runs this same binary again, limited to the child test. The write end of the pipe
            // stays open across the exec, and its number travels in the environment.
            execl("/proc/self/exe", "hm_exe_tests", "--gtest_filter=ExeFileChild.WriteUntilKilled", nullptr);
            // Reached only if the exec fails. It leaves at once, so the forked copy does not go on
            // running the parent's tests.
            _exit(127);
        }
        // The parent's own copy of the write end has to go, or the reads below would never see the
        // end of the pipe.
        close(pipeFds[1]);
        // Let the child commit at least once, then kill it somewhere later.
        uint32_t last[2] = {0, 0};
        uint32_t report[2];
        // Blocks until the first report, or returns false if the child ended without one.
        bool any = read(pipeFds[0], last, sizeof last) == ssize_t(sizeof last);
        usleep(useconds_t(rng() % 200000));
        kill(child, SIGKILL);
        int status;
        // Waits until the child is really gone, so that it no longer holds the archive when the
        // parent opens it.
        waitpid(child, &status, 0);
        // Reports sent before the kill are still in the pipe. Reading to its end leaves the newest
        // one in last.
        while (read(pipeFds[0], report, sizeof report) == ssize_t(sizeof report))
            memcpy(last, report, sizeof report);
        close(pipeFds[0]);

        ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
        ASSERT_TRUE(archive) << round;
        uint32_t generation = ExeFileGetGeneration(archive);
        if (any) {
            ++roundsWithCommits;
            // A reported generation may not be lost. One more commit may have finished without
            // being reported, and the reopen may add another, so a last report of 10 allows 10 to
            // 12.
            EXPECT_GE(generation, last[0]) << round;
            EXPECT_LE(generation, last[0] + 2) << round;  // the reopen may itself have committed a repair
            // Every batch up to the last reported one is there, in its latest version.
            std::vector<uint8_t> content;
            // Goes back 25 batches, which cover all 500 ids once: a last batch of 30 checks 6 to
            // 30, a last batch of 10 checks 0 to 10.
            for (uint32_t batch = last[1] >= 24 ? last[1] - 24 : 0; batch <= last[1]; ++batch) {
                for (uint32_t i = 0; i < 20; ++i) {
                    uint32_t id = 1 + (batch * 20 + i) % 500;
                    uint8_t stream = uint8_t(batch % 3);
                    ASSERT_EQ(ExeFileRead(archive, id, stream, &content), EXE_FILE_READ_OK) << id;
                    EXPECT_EQ(content, Content(id, stream));
                }
            }
        }
        ExeFileArchiveRelease(archive);
    }
    // Rounds without a report skip the checks, so at least one must have had a commit for the test
    // to mean anything.
    EXPECT_GT(roundsWithCommits, 0);
}

TEST(ExeFileChild, HoldOpenForWriting) {
    const char* path = getenv("HM_EXEFILE_CHILD_PATH");
    const char* fd = getenv("HM_EXEFILE_CHILD_FD");
    const char* wait = getenv("HM_EXEFILE_CHILD_WAIT_FD");
    if (!path || !fd || !wait)
        GTEST_SKIP() << "run by ExeFileTest.ASecondProcessCannotWriteTheArchive";
    ExeFileArchive* archive =
        ExeFileArchiveOpen(TestWide(path).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    auto data = Content(1, 0);
    ASSERT_TRUE(ExeFileWrite(archive, 1, 0, data.data(), uint32_t(data.size()), 0));
    ASSERT_TRUE(ExeFileWaitCommitted(archive));
    const char ready = 1;
    // Sent after the commit, so the parent knows both that the archive is held open and that file
    // 1 is in it.
    ASSERT_EQ(write(atoi(fd), &ready, 1), 1);
    char end;
    // Nothing is ever sent on this pipe. The read returns 0 when the parent closes its end, and
    // that is the signal to finish.
    while (read(atoi(wait), &end, 1) > 0) {
    }
    ExeFileArchiveRelease(archive);
}

// Two processes writing one archive would each commit tables that drop the
// other's files: while one holds it open for writing, another process can
// neither write nor read it, and gets a clear error.
TEST_F(ExeFileTest, ASecondProcessCannotWriteTheArchive) {
    // The child announces through ready that it has the archive; the parent keeps it waiting for
    // as long as hold stays open.
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // If the child kept this copy of the write end, its wait for the end of the pipe would
        // never finish.
        close(hold[1]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        setenv("HM_EXEFILE_CHILD_PATH", m_path.c_str(), 1);
        setenv("HM_EXEFILE_CHILD_FD", std::to_string(ready[1]).c_str(), 1);
        setenv("HM_EXEFILE_CHILD_WAIT_FD", std::to_string(hold[0]).c_str(), 1);
        execl("/proc/self/exe", "hm_exe_tests", "--gtest_filter=ExeFileChild.HoldOpenForWriting", nullptr);
        _exit(127);
    }
    // With this copy closed, a child that dies early ends the pipe, and the read below fails
    // instead of hanging.
    close(ready[1]);
    close(hold[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child could not open the archive";
    close(ready[0]);

    uint32_t error = 0;
    EXPECT_FALSE(Open(FILE_OPEN_WRITE, &error));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    EXPECT_FALSE(Open(FILE_OPEN_READ, &error));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    // Even a reader that would change nothing is turned away while the writer has the file.
    EXPECT_FALSE(Open(FILE_OPEN_READ | FILE_OPEN_READONLY, &error));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);

    close(hold[1]);  // lets the child close the archive and end
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 0 also shows that the child's own checks passed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Readers share the file with each other; once they are gone a writer
    // gets it, and finds what the first writer committed.
    ExeFileArchive* reader = Open(FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(reader);
    // Must be released before the open for writing that follows.
    ExeFileArchiveRelease(reader);
    ExeFileArchive* archive = Open(FILE_OPEN_WRITE);
    ASSERT_TRUE(archive);
    std::vector<uint8_t> content;
    EXPECT_EQ(ExeFileRead(archive, 1, 0, &content), EXE_FILE_READ_OK);
    EXPECT_EQ(content, Content(1, 0));
    ExeFileArchiveRelease(archive);
}

// A FIFO where the archive belongs is refused at once instead of blocking
// the open until some writer appears.
TEST_F(ExeFileTest, AFifoIsNotOpenedAsAnArchive) {
    ASSERT_EQ(mkfifo(m_path.c_str(), 0600), 0);
    // Each way of opening must fail with some error; which code it is does not matter here.
    for (uint32_t flags : {uint32_t(FILE_OPEN_WRITE), uint32_t(FILE_OPEN_READ),
                           uint32_t(FILE_OPEN_READ | FILE_OPEN_READONLY)}) {
        uint32_t error = 0;
        EXPECT_FALSE(Open(flags, &error)) << flags;
        EXPECT_NE(error, 0u) << flags;
    }
}

}  // namespace
