/*
 * Runs the file layer against real archives and disk files in a temporary folder: content goes in
 * through a write handle, and after the close it comes back through a new handle as locked data or
 * as text. The fixture owns the folder and clears the archive registry after each of its tests,
 * since the registry outlives a single test. What a test has registered decides what a null
 * archive reaches. The background-loading tests steer the reads with a fault hook or by holding
 * the I/O threads, and undo that before they end.
 */
#include "Base/Rtl/Exe/File.h"

#include "Base/Os/Posix/IoFileTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include "Base/Os/Err.h"
#include "Base/Os/IoFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_dir = m_folder.Path();
    }
    // Runs before m_folder is destroyed, so the registry gives up its archives while their folder
    // still exists. It also keeps one test's default archive from answering null-archive calls in
    // the next.
    void TearDown() override { FileClearArchives(); }
    std::u16string Path(const char* name) const { return TestWide(m_folder.Path(name)); }
    TestTempFolder m_folder{"hm_file"};
    std::string m_dir;
};

// Stores text without its terminator; a null archive means the default one. A failed ASSERT leaves
// only this helper, so the calling test goes on and fails at its own checks.
void Put(HArchive archive, uint32_t id, uint8_t stream, const char* text) {
    HFile file = FileOpenStream(archive, id, stream, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, text, uint32_t(strlen(text))));
    HandleClose(HandleRecOf(file));
}

// A crash report tells the file layer first, so that nothing more is stored.
TEST(FileFatal, TheFileLayerHearsOfEveryFailure) {
    EXPECT_TRUE(ErrHasFatalNotify(FileNotifyFatalError));
}

TEST_F(FileTest, DefaultArchiveThenSnapshotsByIdAndPath) {
    // The read-only companion, filled first.
    HArchive snapshot =
        FileOpenArchive(Path("Hm.snapshot").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(snapshot);
    Put(snapshot, 40, 0, "from the snapshot");
    Put(snapshot, 41, 0, "shadowed");
    // The content must be committed before the archive is closed here, as the same file is opened
    // again below for reading only.
    ASSERT_TRUE(ExeFileWaitCommitted(FileGetStore(snapshot)));
    HandleClose(HandleRecOf(snapshot));

    HArchive data = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    snapshot = FileOpenArchive(Path("Hm.snapshot").c_str(), FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
    ASSERT_TRUE(data && snapshot);
    FileSetDefaultArchive(data);
    FileAddArchive(snapshot);
    HandleClose(HandleRecOf(snapshot));  // the registry keeps it open
    // Id 41, stream 0 is now in both archives with different texts, so the table below can tell
    // which one answered. Stream 2 exists in the default archive alone.
    Put(nullptr, 41, 0, "newer");
    Put(nullptr, 41, 2, "second stream");

    struct Case {
        uint32_t id;
        uint8_t stream;
        const char* text;  // null: not found
    };
    // The five cases are: found in the snapshot only, found in both with the default archive
    // winning, a second stream of the same id, an id stored nowhere, and a stored id without the
    // stream asked for.
    const Case cases[] = {
        {40, 0, "from the snapshot"},
        {41, 0, "newer"},
        {41, 2, "second stream"},
        {42, 0, nullptr},
        {40, 1, nullptr},
    };
    for (const Case& c : cases) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(c.id, c.stream, path);
        uint32_t error = 0;
        HFile file = FileOpen(path, FILE_OPEN_READ, &error);
        EXPECT_EQ(FileExistsId(nullptr, c.id, c.stream), c.text != nullptr);
        EXPECT_EQ(FileExists(nullptr, path), c.text != nullptr);
        if (!c.text) {
            EXPECT_FALSE(file);
            EXPECT_EQ(error, FILE_ERROR_NOT_FOUND);
            continue;
        }
        ASSERT_TRUE(file) << c.id;
        uint32_t bytes;
        // FileLockData sets bytes to the content's size without the two zero bytes after it, so
        // content[bytes] and content[bytes + 1] may be read as well.
        auto* content = static_cast<const char*>(FileLockData(file, &bytes));
        EXPECT_EQ(std::string(content, bytes), c.text);
        EXPECT_EQ(content[bytes], 0);
        EXPECT_EQ(content[bytes + 1], 0);
        HFile other = FileOpen(path, FILE_OPEN_READ, nullptr);
        uint32_t otherBytes;
        EXPECT_EQ(FileLockData(other, &otherBytes), content);  // both handles share one buffer
        // Each lock is released through the handle that took it, although both gave the same
        // pointer, and before that handle is closed.
        FileUnlockData(other, content);
        HandleClose(HandleRecOf(other));
        FileUnlockData(file, content);
        HandleClose(HandleRecOf(file));
    }
    uint32_t low, high;
    EXPECT_TRUE(FileGetIdRange(nullptr, 40, &low, &high));
    EXPECT_EQ(low, 40u);
    // With a null archive the deletion touches the default archive only. The snapshot's "shadowed"
    // entry comes into view again, so the id still exists afterwards.
    EXPECT_TRUE(FileDelete(nullptr, 41));
    EXPECT_TRUE(FileExistsId(nullptr, 41, 0));  // the snapshot still has it
    uint32_t error;
    // 301 characters with the slash: the path is refused for its length before any file is looked
    // for, which is why the error is not FILE_ERROR_NOT_FOUND.
    std::u16string tooLong = u"/" + std::u16string(300, u'x');
    EXPECT_FALSE(FileOpen(tooLong.c_str(), FILE_OPEN_READ, &error));
    EXPECT_EQ(error, FILE_ERROR_BAD_PATH);
    HandleClose(HandleRecOf(data));
}

// Waits, polling, until the file says its content has arrived.
bool BecomesReady(HFile file) {
    // 10000 sleeps of at least 1 ms give a load ten seconds or more to arrive; a false result
    // therefore means stuck, not slow.
    for (int i = 0; i < 10000; ++i) {
        if (FileIsReady(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// How many of the coming reads FailReads still has to fail. It is atomic because the test sets it
// while reads may run on other threads.
std::atomic<int> s_readsToFail;

// Fault hook for IoFileSetFaultHook: a nonzero result makes the operation fail with that error, 0
// lets it proceed. Operations other than reads pass and do not use up the count.
int FailReads(IoFile*, uint32_t opType, uint64_t, uint32_t) {
    if (opType == OP_FILE_READ && s_readsToFail.load() > 0) {
        s_readsToFail.fetch_sub(1);
        return EIO;
    }
    return 0;
}

TEST_F(FileTest, StreamsOpenedForReadingLoadInTheBackground) {
    HArchive data = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(data);
    FileSetDefaultArchive(data);
    const std::string big(300000, 'b');
    Put(nullptr, 50, 0, big.c_str());
    Put(nullptr, 51, 0, "small");
    ASSERT_TRUE(ExeFileWaitCommitted(FileGetStore(data)));

    struct Case {
        uint32_t id;
        int failedReads;  // a failed background read is read again when locked
        const std::string* text;
    };
    const std::string small = "small";
    // The last case opens id 50 again with one read set to fail: the background read takes the EIO
    // and lowers the count from 1 to 0, so the second read, made by the lock, succeeds.
    const Case cases[] = {{50, 0, &big}, {51, 0, &small}, {50, 1, &big}};
    for (const Case& c : cases) {
        // The count and the hook must be in place before FileOpenId, since opening for reading
        // already starts the load.
        s_readsToFail.store(c.failedReads);
        IoFileSetFaultHook(FailReads);
        HFile file = FileOpenId(c.id, FILE_OPEN_READ, nullptr);
        ASSERT_TRUE(file);
        // Expected in the failing case too: ready means that no read is in flight, not that the
        // read succeeded.
        EXPECT_TRUE(BecomesReady(file)) << c.id;
        uint32_t bytes;
        auto* content = static_cast<const char*>(FileLockData(file, &bytes));
        // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 characters.
        EXPECT_TRUE(std::string(content, bytes) == *c.text) << c.id;
        EXPECT_EQ(content[bytes], 0);
        EXPECT_TRUE(FileIsReady(file));
        FileUnlockData(file, content);
        HandleClose(HandleRecOf(file));
        // Taken out in each round, so the hook does not reach the loop below or later tests.
        IoFileSetFaultHook(nullptr);
    }

    // Closing a handle whose content is still on its way leaves nothing behind.
    for (int i = 0; i < 20; ++i)
        HandleClose(HandleRecOf(FileOpenId(50, FILE_OPEN_READ, nullptr)));
    HandleClose(HandleRecOf(data));
}

// Locking a stream whose background read is still queued reads it on the
// locking thread, with the loads queued close after it: each gets its own
// bytes and becomes ready without an I/O thread, and each read completes
// once, also for the handles closed without being locked.
TEST_F(FileTest, LockingAQueuedLoadReadsItAndTheLoadsQueuedAfterIt) {
    HArchive data = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(data);
    FileSetDefaultArchive(data);
    constexpr uint32_t kFiles = 16;
    std::vector<std::string> texts;
    // Without automatic commits the sixteen streams are written out together, which places them
    // close enough for one lock to pick up the loads queued behind it.
    FileSetAutoCommit(data, false);  // stored one after another
    for (uint32_t i = 0; i < kFiles; ++i) {
        // Length and letter both differ per file: file 3 is 5003 times 'd'. A read that handed one
        // file's bytes to another, or cut them at the wrong length, would show.
        texts.push_back(std::string(5000 + i, char('a' + i)));
        Put(nullptr, 60 + i, 0, texts.back().c_str());
    }
    FileSetAutoCommit(data, true);
    ASSERT_TRUE(ExeFileWaitCommitted(FileGetStore(data)));
    std::vector<HFile> files;
    {
        // While held lives, the I/O threads are kept busy, so the loads opened in this block stay
        // queued. The end of the block lets them go.
        TestIoThreadsHeld held(m_dir.c_str());
        held.Unhook();
        for (uint32_t i = 0; i < kFiles; ++i) {
            files.push_back(FileOpenId(60 + i, FILE_OPEN_READ, nullptr));
            ASSERT_TRUE(files.back());
            // Not ready here proves that the load is still queued; otherwise the lock below would
            // have nothing to read itself.
            EXPECT_FALSE(FileIsReady(files.back())) << i;
        }
        uint32_t bytes;
        // With no I/O thread free, this content can only come from a read made on the test's own
        // thread.
        auto* content = static_cast<const char*>(FileLockData(files[0], &bytes));
        EXPECT_TRUE(std::string(content, bytes) == texts[0]);
        FileUnlockData(files[0], content);
        // Read with the first: no I/O thread is free to read them.
        for (uint32_t i = 1; i < kFiles; ++i)
            ASSERT_TRUE(BecomesReady(files[i])) << i;
        // The odd-numbered files are closed loaded but never locked, while the threads are still
        // held; the even-numbered ones stay open for the check after the block.
        for (uint32_t i = 1; i < kFiles; i += 2)
            HandleClose(HandleRecOf(files[i]));
    }
    // Locks the remaining files once the I/O threads are free again. File 0 is locked for the
    // second time and must give the same bytes.
    for (uint32_t i = 0; i < kFiles; i += 2) {
        uint32_t bytes;
        auto* content = static_cast<const char*>(FileLockData(files[i], &bytes));
        EXPECT_TRUE(std::string(content, bytes) == texts[i]) << i;
        FileUnlockData(files[i], content);
        HandleClose(HandleRecOf(files[i]));
    }
    HandleClose(HandleRecOf(data));
}

}  // namespace

namespace {

// Measures the file through stdio, apart from the file layer, so it sees what is really on the
// disk. Gives -1 when the file cannot be opened. The path is narrowed character by character,
// which suits plain ASCII paths.
off_t DiskLength(const std::u16string& path) {
    std::string native(path.begin(), path.end());
    FILE* f = fopen(native.c_str(), "rb");
    if (!f)
        return -1;
    fseek(f, 0, SEEK_END);
    off_t length = ftell(f);
    fclose(f);
    return length;
}

TEST_F(FileTest, StandaloneFilesFollowTheirContent) {
    std::u16string path = Path("Prefs.ini");
    struct Step {
        const char* text;
        uint32_t flags;
    };
    // The texts are 13, 5, 27 and 4 bytes long, so the file has to shrink, grow and shrink again.
    // The order matters: the last step writes 4 bytes over 27 without FILE_OPEN_RESIZE, and the 23
    // old bytes must be gone after the close.
    const Step steps[] = {
        {"first version", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"short", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"a much longer third version", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"tiny", FILE_OPEN_WRITE},  // without resize the length follows at close
    };
    for (const Step& step : steps) {
        // Opened for reading as well, so the new content can be locked through the writing handle
        // before it is closed.
        HFile file = FileOpen(path.c_str(), step.flags | FILE_OPEN_READ, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, step.text, uint32_t(strlen(step.text))));
        uint32_t bytes;
        auto* content = static_cast<const char*>(FileLockData(file, &bytes));
        EXPECT_EQ(std::string(content, bytes), step.text);
        FileUnlockData(file, content);
        // A second handle shares the content.
        HFile other = FileOpen(path.c_str(), FILE_OPEN_READ, nullptr);
        ASSERT_TRUE(other);
        HandleClose(HandleRecOf(other));
        HandleClose(HandleRecOf(file));
        // Checked only after both handles are closed, since without FILE_OPEN_RESIZE the length is
        // not settled earlier.
        EXPECT_EQ(DiskLength(path), off_t(strlen(step.text)));
    }
    HFile file = FileOpen(path.c_str(), FILE_OPEN_READ, nullptr);
    uint32_t bytes;
    auto* content = static_cast<const char*>(FileLockData(file, &bytes));
    EXPECT_EQ(std::string(content, bytes), "tiny");
    FileUnlockData(file, content);

    // Open as a disk file: not also an archive, and the reverse.
    uint32_t error = 0;
    // The handle file is still open on this path, and that is what makes the archive call fail; it
    // is closed only after the check.
    EXPECT_FALSE(FileOpenArchive(path.c_str(), FILE_OPEN_WRITE, &error, nullptr, nullptr));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    HandleClose(HandleRecOf(file));
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    EXPECT_FALSE(FileOpen(Path("Hm.dat").c_str(), FILE_OPEN_READ, &error));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    HandleClose(HandleRecOf(archive));
}

// Like Put for stream 0, but the length comes from the string, so zero bytes inside the content
// are stored too. An empty string still creates the stream, with 0 bytes.
void PutBytes(HArchive archive, uint32_t id, const std::string& bytes) {
    HFile file = FileOpenStream(archive, id, 0, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

TEST_F(FileTest, ReadTextInEveryEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;  // mark included
    };
    // Byte strings holding a zero are built with an explicit length, as the zero would otherwise
    // end them. Results always begin with the mark: "ab" becomes 3 units, so 6 bytes, and empty
    // content becomes the mark alone, 2 bytes. In the UTF-8 case C3 A9 turns into the single unit
    // U+00E9, so 5 bytes give 5 units with the mark, 10 bytes.
    const Case cases[] = {
        {"little-endian mark", std::string("\xFF\xFE\x41\x00", 4), u"\uFEFFA"},
        {"big-endian mark", std::string("\xFE\xFF\x00\x41", 4), u"\uFEFFA"},
        {"8-bit text", "ab", u"\uFEFFab"},
        {"empty", "", u"\uFEFF"},
        {"UTF-8 text", "caf\xC3\xA9", u"\uFEFFcaf\u00E9"},
        {"odd trailing byte dropped", std::string("\xFF\xFE\x41\x00\x42", 5), u"\uFEFFA"},
    };
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    uint32_t id = 1;
    for (const Case& c : cases) {
        PutBytes(archive, id, c.bytes);
        std::u16string disk = Path("text.txt");
        // The same disk file serves every case, so FILE_OPEN_RESIZE is needed to fit it to content
        // shorter than the last.
        HFile write = FileOpen(disk.c_str(), FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
        ASSERT_TRUE(write);
        ASSERT_TRUE(FileWrite(write, c.bytes.data(), uint32_t(c.bytes.size())));
        HandleClose(HandleRecOf(write));
        // Opens the id just written and then steps to the next one for the following case. Both
        // kinds of file must give the same text.
        HFile files[] = {FileOpenStream(archive, id++, 0, FILE_OPEN_READ, nullptr),
                         FileOpen(disk.c_str(), FILE_OPEN_READ, nullptr)};
        for (HFile file : files) {
            ASSERT_TRUE(file) << c.name;
            uint32_t bytes = 0;
            const char16_t* text = FileReadText(file, &bytes);
            // bytes counts bytes while text is made of 16-bit units, hence the halving; text[bytes
            // / 2] is the terminator.
            EXPECT_EQ(std::u16string(text, bytes / 2), c.text) << c.name;
            EXPECT_EQ(bytes, c.text.size() * 2) << c.name;
            EXPECT_EQ(text[bytes / 2], 0) << c.name;
            // A second result held at the same time stays valid beside the first.
            uint32_t again;
            const char16_t* second = FileReadText(file, &again);
            EXPECT_EQ(std::u16string(second, again / 2), c.text) << c.name;
            FileUnlockData(file, text);
            EXPECT_EQ(std::u16string(second, again / 2), c.text) << c.name;
            FileUnlockData(file, second);
            HandleClose(HandleRecOf(file));
        }
    }
    HandleClose(HandleRecOf(archive));
}

TEST_F(FileTest, ClosingWithTextHeldIsAProgrammingError) {
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    PutBytes(archive, 5, "text");
    HFile file = FileOpenStream(archive, 5, 0, FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(file);
    uint32_t bytes;
    const char16_t* text = FileReadText(file, &bytes);
    // The failing close happens in the child process that EXPECT_DEATH starts. Here the handle
    // stays open with its text held, so it still has to be released and then closed, in that
    // order.
    EXPECT_DEATH(HandleClose(HandleRecOf(file)), "m_lockCount");
    FileUnlockData(file, text);
    HandleClose(HandleRecOf(file));
    HandleClose(HandleRecOf(archive));
}

TEST_F(FileTest, GetTimeIsTheDiskFilesAtOpen) {
    // 2020-01-01 00:00:00 UTC plus 0.5 s, as seconds since 1970.
    const timespec when[2] = {{1577836800, 500000000}, {1577836800, 500000000}};
    // File times count 100 ns units from 1601, which lies 11644473600 seconds before 1970. The sum
    // is 13222310400 seconds; times 10000000 and with 5000000 units for the half second, that
    // gives 132223104005000000.
    const uint64_t expected = (1577836800ull + 11644473600ull) * 10000000ull + 5000000ull;

    std::u16string disk = Path("Template.txt");
    HFile file = FileOpen(disk.c_str(), FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, "x", 1));
    HandleClose(HandleRecOf(file));
    std::string native(disk.begin(), disk.end());
    // Set after the writing handle is closed, because writing would move the time again, and
    // before the next open, because that is when the time is taken.
    ASSERT_EQ(utimensat(AT_FDCWD, native.c_str(), when, 0), 0);
    file = FileOpen(disk.c_str(), FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(FileGetTime(file), expected);
    HandleClose(HandleRecOf(file));

    // An archive stream gives the archive file's time.
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    Put(archive, 7, 0, "stored");
    ASSERT_TRUE(ExeFileWaitCommitted(FileGetStore(archive)));
    // Closed before its time is set and then opened read-only, so that no later write to the
    // archive changes the time under test.
    HandleClose(HandleRecOf(archive));
    std::string archivePath = m_dir + "/Hm.dat";
    ASSERT_EQ(utimensat(AT_FDCWD, archivePath.c_str(), when, 0), 0);
    archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    file = FileOpenStream(archive, 7, 0, FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(FileGetTime(file), expected);
    HandleClose(HandleRecOf(file));
    HandleClose(HandleRecOf(archive));
}

TEST_F(FileTest, DeletePath) {
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    FileSetDefaultArchive(archive);
    Put(archive, 12, 0, "twelve");
    Put(archive, 12, 3, "another stream");
    auto create = [&](const char* name) {
        HFile file = FileOpen(Path(name).c_str(), FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, "x", 1));
        HandleClose(HandleRecOf(file));
    };
    create("Closed.txt");
    create("Open.txt");
    // Stays open through the whole table; the FILE_ERROR_IN_USE cases for Open.txt depend on it.
    HFile open = FileOpen(Path("Open.txt").c_str(), FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(open);

    char16_t idPath[FILE_ID_MAX_PATH], absentIdPath[FILE_ID_MAX_PATH];
    FileIdStreamToPath(12, 3, idPath);  // the whole id goes, whatever the stream
    FileIdToPath(13, absentIdPath);
    struct Case {
        const char* name;
        std::u16string path;
        bool deleted;
        uint32_t error;
        const char* leftOnDisk;  // a file that must still exist afterwards
    };
    // The cases build on each other and must run in this order: "id again" and "missing disk file"
    // repeat a path that an earlier case deleted. "sub/../Open.txt" shows that names are compared
    // as full paths, so another spelling does not get round the open handle.
    const Case cases[] = {
        {"id", idPath, true, 0, nullptr},
        {"id again", idPath, false, FILE_ERROR_NOT_FOUND, nullptr},
        {"absent id", absentIdPath, false, FILE_ERROR_NOT_FOUND, nullptr},
        {"closed disk file", Path("Closed.txt"), true, 0, nullptr},
        {"missing disk file", Path("Closed.txt"), false, FILE_ERROR_DELETE, nullptr},
        {"open disk file", Path("Open.txt"), false, FILE_ERROR_IN_USE, "Open.txt"},
        {"open disk file by another name", Path("sub/../Open.txt"), false, FILE_ERROR_IN_USE, "Open.txt"},
        {"open archive", Path("Hm.dat"), false, FILE_ERROR_IN_USE, "Hm.dat"},
        {"path too long", u"/" + std::u16string(300, u'x'), false, FILE_ERROR_BAD_PATH, nullptr},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves error unset fails the check,
        // also where 0 is expected after success.
        uint32_t error = 99;
        EXPECT_EQ(FileDeletePath(c.path.c_str(), &error), c.deleted) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (c.leftOnDisk) {
            EXPECT_EQ(access((m_dir + "/" + c.leftOnDisk).c_str(), F_OK), 0) << c.name;
        }
    }
    // The path named stream 3, yet stream 0 is gone too.
    EXPECT_FALSE(FileExistsId(nullptr, 12, 0));
    EXPECT_EQ(access((m_dir + "/Closed.txt").c_str(), F_OK), -1);
    HandleClose(HandleRecOf(open));
    uint32_t error;
    // With the handle closed, the path refused in the table can be deleted.
    EXPECT_TRUE(FileDeletePath(Path("Open.txt").c_str(), &error));
    HandleClose(HandleRecOf(archive));
}

// A file-id path may come from outside before an archive is open: every
// entry that takes one refuses it with a log line.
TEST_F(FileTest, FileIdPathsWithoutAnArchiveAreRefused) {
    // Created before the first refused call so that it collects the log lines of all of them.
    LogQueue* log = LogQueueCreate(0);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(7, 1, path);
    for (uint32_t flags : {FILE_OPEN_READ, FILE_OPEN_WRITE}) {
        uint32_t error = 0;
        EXPECT_FALSE(FileOpen(path, flags, &error));
        EXPECT_EQ(error, FILE_ERROR_NOT_FOUND);
    }
    EXPECT_FALSE(FileExists(nullptr, path));
    uint32_t error = 0;
    EXPECT_FALSE(FileDeletePath(path, &error));
    EXPECT_EQ(error, FILE_ERROR_NOT_FOUND);
    const std::vector<std::string> lines = TestLogTake(log);
    LogQueueDestroy(log);
    // Four calls were refused but three lines are expected: FileExists answers false without
    // logging.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "File 7 stream 1: no archive to read it");
    EXPECT_EQ(lines[1], "File 7 stream 1: no archive to write it");
    EXPECT_EQ(lines[2], "File 7: no archive to delete it from");

    // Reading still finds a read-only archive registered without a default.
    HArchive data = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(data);
    // Names the archive, since no default is set and a null one could not be written to.
    Put(data, 7, 1, "seven");
    // Registered as a secondary archive only, so the open by path below succeeds without a default
    // archive.
    FileAddArchive(data);
    HFile file = FileOpen(path, FILE_OPEN_READ, &error);
    ASSERT_TRUE(file);
    EXPECT_TRUE(FileExists(nullptr, path));
    HandleClose(HandleRecOf(file));
    // The registry still holds the archive after this; TearDown releases it.
    HandleClose(HandleRecOf(data));
}

}  // namespace
