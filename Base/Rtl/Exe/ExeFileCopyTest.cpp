/*
 * Runs whole-archive copies between real archive files in a temporary folder and compares what
 * every tested id reads back with the content expected for it. Content is never stored in the
 * tests: a small seed stands for it and is expanded again wherever bytes are written or compared.
 * Archives are built, committed and released, then copied by the fixture, which releases both
 * sides so that the checks reopen the destination from disk. The cancel and disk-failure tests
 * first make an undisturbed copy to count its steps, then restore the destination's saved image
 * and stop or fail the copy at each step in turn.
 */
#include "Base/Rtl/Exe/ExeFileCopy.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include "Base/Os/IoFile.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Streams = std::map<uint8_t, std::vector<uint8_t>>;

// Content by a seed: text-like (compresses) or random (stored as is), empty now and then.
std::vector<uint8_t> Content(uint32_t seed) {
    // The generator is seeded afresh on each call, so the same seed gives the same bytes in Put
    // and in Expected. The order of the draws matters: the length is drawn first, then one value
    // for each byte.
    std::mt19937 rng(seed);
    // Seeds divisible by 11 give an empty stream, others 0 to 2999 bytes. Odd seeds pick from the
    // 18 characters of the phrase below, even ones give random bytes: seed 9 is text, seed 22 is
    // empty.
    std::vector<uint8_t> data(seed % 11 == 0 ? 0 : rng() % 3000);
    bool text = seed % 2;
    for (auto& b : data)
        b = uint8_t(text ? "archive copy test "[rng() % 18] : rng());
    return data;
}

// A stored file to put into an archive: its ids (the first one written,
// the others linked) and the seeds of its streams' content.
struct FileSpec {
    // The first id must be the lowest for checks that look up ids[0] as the low end of the range;
    // the others may come in any order.
    std::vector<uint32_t> ids;
    std::map<uint8_t, uint32_t> seeds;
};

Streams Expected(const FileSpec& spec) {
    Streams out;
    for (auto [stream, seed] : spec.seeds)
        out[stream] = Content(seed);
    return out;
}

// Writes all streams under the first id before linking the others to it, so that each id names the
// complete set.
void Put(ExeFileArchive* archive, const FileSpec& spec) {
    for (auto [stream, seed] : spec.seeds) {
        auto data = Content(seed);
        // Seeds divisible by 3 bypass compression, whatever kind of content they give: seed 9 is
        // text stored as it is, while seed 2 is random data handed to the compressor.
        uint32_t flags = seed % 3 == 0 ? EXE_FILE_WRITE_STORED : 0;
        ASSERT_TRUE(ExeFileWrite(archive, spec.ids[0], stream, data.data(), uint32_t(data.size()), flags));
    }
    for (size_t i = 1; i < spec.ids.size(); ++i)
        ASSERT_TRUE(ExeFileLink(archive, spec.ids[i], spec.ids[0]));
}

// Every stream an id names, read back (and CRC-checked) by id.
Streams Read(ExeFileArchive* archive, uint32_t id) {
    // An empty map means that the id names nothing, which callers compare against to check that an
    // id is absent.
    Streams out;
    uint32_t low, high;
    if (!ExeFileGetIdRange(archive, id, &low, &high))
        return out;
    std::vector<ExeArchiveFileRecord> records;
    ExeFileListFiles(archive, &records);
    for (const auto& r : records) {
        // Records carry only the lowest and highest id of a file, so the id is first turned into
        // its file's lowest one: with a file 10 to 12, id 12 finds the records listed under 10.
        if (r.lowestFileId != low)
            continue;
        std::vector<uint8_t> content;
        // The read goes through the id asked for and not through the lowest, so it also checks
        // that this id leads to the data.
        EXPECT_EQ(ExeFileRead(archive, id, r.stream, &content), EXE_FILE_READ_OK) << id;
        out[r.stream] = content;
    }
    return out;
}

// Collects files whose highest id has the reserved bit, as the copy's temporary ids do. An empty
// set after a copy shows that no temporary data was left behind.
std::set<uint32_t> ReservedIds(ExeFileArchive* archive) {
    std::vector<ExeArchiveFileRecord> records;
    ExeFileListFiles(archive, &records);
    std::set<uint32_t> out;
    for (const auto& r : records)
        if (r.highestFileId & FILE_ID_RESERVED_BIT)
            out.insert(r.highestFileId);
    return out;
}

// State that Count keeps over one copy. A new one is needed for each copy, because calls and
// lastDone must start at zero.
struct Counter {
    uint32_t calls = 0;
    uint32_t cancelAt = 0;  // 0: never
    uint64_t lastDone = 0, total = 0;
};

// Progress callback: checks that the bytes done never go back or pass the total, and cancels at a
// chosen call.
uint32_t Count(void* context, uint32_t doneLow, uint32_t doneHigh, uint32_t totalLow, uint32_t totalHigh) {
    auto* c = static_cast<Counter*>(context);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Halves 5 and 1 join to 0x100000005.
    uint64_t done = doneLow | (uint64_t(doneHigh) << 32);
    EXPECT_GE(done, c->lastDone);
    c->lastDone = done;
    c->total = totalLow | (uint64_t(totalHigh) << 32);
    EXPECT_LE(done, c->total);
    // Returns 0, which cancels, only when the call's number equals cancelAt. With cancelAt 2 the
    // first call returns 1 and the second 0; calls is at least 1 after the increment, so 0 never
    // matches.
    return ++c->calls != c->cancelAt;
}

class ExeFileCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        m_dir = m_folder.Path();
    }
    // A test may end, or leave early through a failed ASSERT, with its hook still set; clearing it
    // here keeps the faults out of the next test's I/O.
    void TearDown() override { IoFileSetFaultHook(nullptr); }
    TestTempFolder m_folder{"hm_exefilecopy"};
    // The caller owns the reference returned and must release it. An archive still open at the
    // path would be shared, so a test that wants to see the disk's state releases first.
    ExeFileArchive* Open(const char* name, uint32_t flags = FILE_OPEN_WRITE) {
        return ExeFileArchiveOpen(TestWide(m_dir + "/" + name).c_str(), flags, nullptr, nullptr, nullptr);
    }
    // Builds an archive in one commit. The wait comes before the release and the file is closed on
    // return, so its bytes can then be saved or changed directly.
    void Make(const char* name, const std::vector<FileSpec>& files) {
        ExeFileArchive* archive = Open(name);
        ASSERT_TRUE(archive);
        ExeFileSetAutoCommit(archive, false);
        for (const FileSpec& f : files)
            Put(archive, f);
        ExeFileSetAutoCommit(archive, true);
        ASSERT_TRUE(ExeFileWaitCommitted(archive));
        ExeFileArchiveRelease(archive);
    }
    std::vector<uint8_t> Bytes(const char* name) {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Truncates first, so that an image shorter than the present file leaves no old tail behind
    // it. Called only while no archive is open on the file, as the archive layer would not know of
    // the change.
    void SetBytes(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_dir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Copies all of src into dst; the source opens read-only.
    bool Copy(const char* src, const char* dst, Counter* counter, uint32_t* canceled,
              uint32_t* corrupt = nullptr) {
        ExeFileArchive* from = Open(src, FILE_OPEN_READ | FILE_OPEN_READONLY);
        ExeFileArchive* to = Open(dst);
        EXPECT_TRUE(from && to);
        std::vector<ExeArchiveFileRecord> list;
        ExeFileListFiles(from, &list);
        bool ok = ExeFileCopyArchive(from, to, list, Count, counter, canceled, corrupt);
        // Both archives are closed before returning, since callers go on to reopen the destination
        // or overwrite its file.
        ExeFileArchiveRelease(to);
        ExeFileArchiveRelease(from);
        return ok;
    }

    std::string m_dir;
};

// A varied source: several streams per id, linked ids, compressed, stored
// and empty streams, many files.
std::vector<FileSpec> VariedFiles() {
    std::vector<FileSpec> files;
    for (uint32_t n = 0; n < 150; ++n) {
        FileSpec f;
        // Bases lie 10 apart and the extra ids add at most 7, so no two files share an id.
        uint32_t base = 1000 + n * 10;
        f.ids.push_back(base);
        if (n % 3 == 0)
            f.ids.push_back(base + 7);  // a version id linked to its base
        // Added after base + 7 on purpose of the checks below: file 15 has the ids 1150, 1157,
        // 1153, so its highest id is not the last in the list.
        if (n % 5 == 0)
            f.ids.push_back(base + 3);
        // One to four streams, numbered 0, 37, 74 and 111. Seeds step by 7 from file to file and
        // by 1 within one, so none is used twice: file 3 takes 21 to 24, and its stream 37, with
        // seed 22, is empty.
        for (uint32_t s = 0; s <= n % 4; ++s)
            f.seeds[uint8_t(s * 37 % 256)] = n * 7 + s;
        files.push_back(f);
    }
    return files;
}

TEST_F(ExeFileCopyTest, VariedArchiveArrivesWholeByEveryId) {
    auto files = VariedFiles();
    Make("src.dat", files);
    Counter counter;
    // Starts at a value the copy never sets, so the check for 0 shows that the copy wrote it.
    uint32_t canceled = 7;
    ASSERT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled));
    EXPECT_EQ(canceled, 0u);
    EXPECT_GT(counter.calls, 150u);
    EXPECT_EQ(counter.lastDone, counter.total);

    ExeFileArchive* src = Open("src.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ExeFileArchive* dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(src && dst);
    for (const FileSpec& f : files) {
        // The copy has the lowest and the highest id; ids in between are not listed.
        uint32_t highest = *std::max_element(f.ids.begin(), f.ids.end());
        // For file 15 this expects content under 1150 and 1157 and nothing under 1153, because the
        // copy learns of a file's ids only from its listing records.
        for (uint32_t id : f.ids)
            ASSERT_EQ(Read(dst, id), id == f.ids[0] || id == highest ? Expected(f) : Streams{}) << id;
        // Stored bytes travel as they are: neither expanded nor recompressed.
        for (auto [stream, seed] : f.seeds) {
            std::vector<uint8_t> a, b;
            uint16_t extraA, extraB;
            ASSERT_EQ(ExeFileReadStored(src, f.ids[0], stream, &a, &extraA), EXE_FILE_READ_OK);
            ASSERT_EQ(ExeFileReadStored(dst, f.ids[0], stream, &b, &extraB), EXE_FILE_READ_OK);
            EXPECT_EQ(a, b);
            EXPECT_EQ(extraA, extraB);
        }
        uint32_t low, high;
        ASSERT_TRUE(ExeFileGetIdRange(dst, f.ids[0], &low, &high));
        EXPECT_EQ(low, f.ids[0]);
        EXPECT_EQ(high, highest);
    }
    EXPECT_TRUE(ReservedIds(dst).empty());
    ExeFileArchiveRelease(dst);
    ExeFileArchiveRelease(src);
}

TEST_F(ExeFileCopyTest, CopyOverExistingIds) {
    // What an id must name after the copy: the source's content, the destination's earlier
    // content, or nothing.
    enum Want { SRC, DST, GONE };
    struct Case {
        const char* name;
        FileSpec src;
        FileSpec dst;  // no ids: absent
        std::vector<std::pair<uint32_t, Want>> want;
    };
    // Each case uses ids of its own, so that one pair of archives holds them all. With 40 to 45
    // over 40 to 43, stream 3 is missing and the copy goes ahead; 43 is deleted and 40 and 45 name
    // the new data. With 85 to 88 over 81 to 85, only 85 is taken off the old data, which 81
    // keeps.
    const Case cases[] = {
        {"absent", {{10, 12}, {{0, 1}, {1, 2}}}, {}, {{10, SRC}, {12, SRC}}},
        {"same version, every stream there",
         {{20, 22}, {{0, 3}, {1, 4}}},
         {{20, 22}, {{0, 5}, {1, 6}, {2, 7}}},
         {{20, DST}, {22, DST}}},
        {"same version, a stream missing",
         {{30, 32}, {{0, 8}, {1, 9}}},
         {{30, 32}, {{0, 10}}},
         {{30, SRC}, {32, SRC}}},
        {"older version in the destination",
         {{40, 45}, {{0, 11}, {3, 12}}},
         {{40, 43}, {{0, 13}, {2, 14}}},
         {{40, SRC}, {45, SRC}, {43, GONE}, {43 | FILE_ID_RESERVED_BIT, GONE}}},
        {"newer version in the destination",
         {{50, 53}, {{0, 15}, {1, 16}}},
         {{50, 55}, {{0, 17}}},
         {{50, DST}, {55, DST}, {53, GONE}}},
        {"newer version, no stream in common",
         {{60, 63}, {{1, 18}}},
         {{60, 65}, {{0, 19}}},
         {{60, DST}, {65, DST}, {63, GONE}}},
        {"the highest id names another file",
         {{70, 78}, {{0, 20}}},
         {{78, 79}, {{0, 21}}},
         {{70, SRC}, {78, SRC}, {79, DST}}},
        {"the lowest id shares data with a lower one",
         {{85, 88}, {{0, 23}}},
         {{81, 85}, {{0, 24}}},
         {{81, DST}, {85, SRC}, {88, SRC}}},
    };
    std::vector<FileSpec> srcFiles, dstFiles;
    for (const Case& c : cases) {
        srcFiles.push_back(c.src);
        if (!c.dst.ids.empty())
            dstFiles.push_back(c.dst);
    }
    // The delta base an older version kept under a reserved id.
    dstFiles.push_back({{43 | FILE_ID_RESERVED_BIT}, {{0, 22}}});
    Make("src.dat", srcFiles);
    Make("dst.dat", dstFiles);
    Counter counter;
    uint32_t canceled;
    ASSERT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled));

    ExeFileArchive* dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(dst);
    for (const Case& c : cases) {
        for (auto [id, want] : c.want) {
            Streams now = Read(dst, id);
            if (want == GONE) {
                EXPECT_TRUE(now.empty()) << c.name << ", id " << id;
            } else {
                EXPECT_EQ(now, Expected(want == SRC ? c.src : c.dst)) << c.name << ", id " << id;
            }
        }
    }
    // Covers the delta base put in under 43 as well as the temporary ids: moving the ids of file
    // 40 must delete both.
    EXPECT_TRUE(ReservedIds(dst).empty());
    ExeFileArchiveRelease(dst);
}

TEST_F(ExeFileCopyTest, CancelAtAnyPointLeavesEveryIdOldOrNew) {
    // Files with several streams, over existing ids and new ones.
    std::vector<FileSpec> srcFiles = {
        {{100, 104}, {{0, 30}, {1, 31}, {2, 32}}},
        {{110}, {{0, 33}, {5, 34}}},
        {{120, 121}, {{0, 35}}},
        {{130, 139}, {{0, 36}, {1, 37}}},
        {{140}, {{0, 38}, {1, 39}, {2, 40}, {3, 41}}},
    };
    // Covers an older version (100), a missing stream (110), a highest id that another file holds
    // (139) and a file the source does not have (200).
    std::vector<FileSpec> dstFiles = {
        {{100, 102}, {{0, 50}, {7, 51}}},
        {{110}, {{0, 52}}},
        {{131, 139}, {{0, 53}}},
        {{200}, {{0, 54}}},
    };
    Make("src.dat", srcFiles);
    Make("dst.dat", dstFiles);
    const std::vector<uint8_t> before = Bytes("dst.dat");

    // All five source files are wanted, giving 3 + 2 + 1 + 2 + 4 = 12 progress calls, one for each
    // stream; this count bounds the cancel loop.
    Counter full;
    uint32_t canceled;
    ASSERT_TRUE(Copy("src.dat", "dst.dat", &full, &canceled));
    ASSERT_GT(full.calls, 5u);

    // What each id names after a full copy and what it named before.
    std::set<uint32_t> ids;
    for (const auto* files : {&srcFiles, &dstFiles})
        for (const FileSpec& f : *files)
            ids.insert(f.ids.begin(), f.ids.end());
    auto snapshot = [&] {
        std::map<uint32_t, Streams> out;
        ExeFileArchive* dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
        EXPECT_TRUE(dst);
        for (uint32_t id : ids)
            out[id] = Read(dst, id);
        ExeFileArchiveRelease(dst);
        return out;
    };
    std::map<uint32_t, Streams> newData = snapshot();
    // The full copy has changed the file, so the saved image goes back before the old state is
    // read.
    SetBytes("dst.dat", before);
    std::map<uint32_t, Streams> oldData = snapshot();

    for (uint32_t k = 1; k <= full.calls; ++k) {
        SetBytes("dst.dat", before);
        Counter counter;
        counter.cancelAt = k;
        // A canceled copy still returns true: it commits the files already moved. At the last k
        // everything has arrived, yet canceled is 1, because progress is called after the ids have
        // moved.
        ASSERT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled));
        EXPECT_EQ(canceled, 1u) << k;
        ExeFileArchive* dst = Open("dst.dat");
        ASSERT_TRUE(dst);
        for (uint32_t id : ids) {
            Streams now = Read(dst, id);
            // An id that a full copy keeps is never missing, and no id names a
            // mix of old and new streams.
            EXPECT_TRUE(now == oldData[id] || now == newData[id]) << "cancel at " << k << ", id " << id;
        }
        ExeFileArchiveRelease(dst);

        // Copying again completes the job and leaves no temporary ids.
        Counter again;
        // Starts from what the canceled run left: files already moved are skipped, and a
        // half-copied one has its temporary id deleted before its streams are written again.
        ASSERT_TRUE(Copy("src.dat", "dst.dat", &again, &canceled));
        dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
        ASSERT_TRUE(dst);
        for (uint32_t id : ids)
            EXPECT_EQ(Read(dst, id), newData[id]) << "after cancel at " << k << ", id " << id;
        EXPECT_TRUE(ReservedIds(dst).empty()) << k;
        ExeFileArchiveRelease(dst);
    }
}

TEST_F(ExeFileCopyTest, CorruptSourceStreamLeavesItsFileOut) {
    std::vector<FileSpec> srcFiles = {
        {{300, 305}, {{0, 60}, {1, 61}, {2, 62}}},
        {{310}, {{0, 63}}},
    };
    FileSpec old = {{300, 302}, {{0, 64}}};
    Make("src.dat", srcFiles);
    Make("dst.dat", {old});

    // Damage stream 1 of the first file on disk.
    ExeFileArchive* src = Open("src.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(src);
    std::vector<ExeArchiveFileRecord> list;
    ExeFileListFiles(src, &list);
    ExeFileArchiveRelease(src);
    // 0 stands for not found; the ASSERT below stops the test before it would damage the start of
    // the file instead.
    uint64_t victim = 0;
    for (const auto& r : list)
        if (r.lowestFileId == 300 && r.stream == 1)
            victim = r.offset;
    ASSERT_NE(victim, 0u);
    auto image = Bytes("src.dat");
    // One flipped bit in the stream's first stored byte is enough to fail its CRC check.
    image[victim] ^= 0x40;
    SetBytes("src.dat", image);

    Counter counter;
    uint32_t canceled, corrupt = 0;
    ASSERT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled, &corrupt));
    // Counts files, not streams: after the first bad stream the rest of the file is passed over.
    // The copy itself still succeeds.
    EXPECT_EQ(corrupt, 1u);
    ExeFileArchive* dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(dst);
    EXPECT_EQ(Read(dst, 300), Expected(old));
    EXPECT_EQ(Read(dst, 302), Expected(old));
    EXPECT_FALSE(ExeFileExists(dst, 305, 0));
    EXPECT_EQ(Read(dst, 310), Expected(srcFiles[1]));
    // Streams of file 300 copied before the damaged one was met must have gone together with their
    // temporary id.
    EXPECT_TRUE(ReservedIds(dst).empty());
    ExeFileArchiveRelease(dst);
}

// The hook takes no context pointer, so its settings are globals; they are atomic because it may
// run on a thread other than the test's.
std::atomic<uint32_t> s_faultType{0};
std::atomic<uint32_t> s_faultAt{0};  // 0: count only
std::atomic<uint32_t> s_seen{0};
// Fails exactly one operation of the chosen type and lets later ones pass. With s_faultAt 3, the
// first two succeed, the third gets EIO and the fourth succeeds again.
int FailNth(IoFile*, uint32_t type, uint64_t, uint32_t) {
    if (type != s_faultType)
        return 0;
    return ++s_seen == s_faultAt ? EIO : 0;
}

std::atomic<uint64_t> s_failReadAt{0};
int FailReadAt(IoFile*, uint32_t type, uint64_t offset, uint32_t) {
    return type == OP_FILE_READ && offset == s_failReadAt ? EIO : 0;
}

TEST_F(ExeFileCopyTest, DiskFailureLeavesAllOrNothingOfTheCopy) {
    std::vector<FileSpec> srcFiles = {
        {{400, 404}, {{0, 70}, {1, 71}}},
        {{410}, {{0, 72}}},
        {{420, 429}, {{0, 73}, {4, 74}}},
    };
    std::vector<FileSpec> dstFiles = {
        {{400, 401}, {{0, 75}}},
        {{420, 422}, {{0, 76}, {1, 77}}},
    };
    Make("src.dat", srcFiles);
    Make("dst.dat", dstFiles);
    const std::vector<uint8_t> before = Bytes("dst.dat");
    // Holds ids that stay (400, 420), go (401, 422) and arrive (404, 410, 429), so a partly
    // applied copy shows up in at least one of them.
    const uint32_t ids[] = {400, 401, 404, 410, 420, 422, 429};
    std::map<uint32_t, Streams> oldData;
    ExeFileArchive* dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(dst);
    for (uint32_t id : ids)
        oldData[id] = Read(dst, id);
    ExeFileArchiveRelease(dst);

    // Every write and every flush of the copy, failed in turn. When the copy
    // reports success the reopened destination holds all of it (the last
    // header write only clears the busy flag and is never waited for). A
    // failed write leaves it as it was; a failed flush may come after the
    // header's write reached the file, so it holds all or nothing of the copy.
    IoFileSetFaultHook(FailNth);
    std::map<uint32_t, Streams> newData;
    for (uint32_t type : {OP_FILE_WRITE, OP_FILE_FLUSH}) {
        SetBytes("dst.dat", before);
        s_faultType = type;
        // Counting run: no operation fails, and s_seen ends as the number of operations of this
        // type in one copy, including those of opening and closing.
        s_faultAt = 0;
        s_seen = 0;
        Counter counter;
        uint32_t canceled;
        ASSERT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled));
        uint32_t operations = s_seen;
        ASSERT_GT(operations, 0u);
        dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
        ASSERT_TRUE(dst);
        for (uint32_t id : ids)
            newData[id] = Read(dst, id);
        ExeFileArchiveRelease(dst);
        uint32_t failures = 0;
        for (uint32_t k = 1; k <= operations; ++k) {
            SetBytes("dst.dat", before);
            s_seen = 0;
            s_faultAt = k;
            Counter again;
            bool ok = Copy("src.dat", "dst.dat", &again, &canceled);
            failures += !ok;
            // Switched off before the reopen, so that a count not yet reached cannot fail an
            // operation of the check itself.
            s_faultAt = 0;
            dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
            ASSERT_TRUE(dst);
            // The first id decides which state the destination is in, and the loop below holds
            // every id to that same state; a mix of files from both would fail.
            bool isNew = Read(dst, ids[0]) == newData[ids[0]];
            // Three cases: a reported success must show the new data, a failed write the old, and
            // a failed flush may show either.
            EXPECT_TRUE(ok ? isNew : type == OP_FILE_FLUSH || !isNew) << type << " " << k;
            for (uint32_t id : ids)
                EXPECT_EQ(Read(dst, id), isNew ? newData[id] : oldData[id]) << "failed " << type << " " << k;
            EXPECT_TRUE(ReservedIds(dst).empty());
            ExeFileArchiveRelease(dst);
        }
        // At most one failed operation of each type may go unreported: of 9, at least 8 must make
        // the copy return false.
        EXPECT_GE(failures + 1, operations) << type;
    }

    // A source read that fails leaves that file out, like a corrupt stream.
    ExeFileArchive* src = Open("src.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(src);
    std::vector<ExeArchiveFileRecord> list;
    ExeFileListFiles(src, &list);
    ExeFileArchiveRelease(src);
    // File 410 has a single stream, so exactly one offset is picked.
    for (const auto& r : list)
        if (r.lowestFileId == 410)
            s_failReadAt = r.offset;
    SetBytes("dst.dat", before);
    IoFileSetFaultHook(FailReadAt);
    Counter counter;
    uint32_t canceled, corrupt = 0;
    EXPECT_TRUE(Copy("src.dat", "dst.dat", &counter, &canceled, &corrupt));
    EXPECT_EQ(corrupt, 1u);
    dst = Open("dst.dat", FILE_OPEN_READ | FILE_OPEN_READONLY);
    ASSERT_TRUE(dst);
    // The destination never had 410, so leaving it out means that the id names nothing, while the
    // other files still arrive.
    EXPECT_TRUE(Read(dst, 410).empty());
    EXPECT_EQ(Read(dst, 429), newData[429]);
    ExeFileArchiveRelease(dst);
}

}  // namespace
