/*
 * Runs the archive code against CMemDisk, a disk held in memory that can crash or fail a write at
 * a chosen point, and compares the outcome with Model, which keeps the expected contents in plain
 * maps. The usual path is to open an archive, change it, pump the disk so that commits become
 * durable, close it, then open a second disk built from the resulting bytes and check that with
 * ExpectHolds. Other tests edit the image by hand first and fix whichever CRCs would otherwise
 * hide the damage under test. Turning auto commit off gathers changes into one commit, and turning
 * it on again starts that commit. CWorkload draws its operations from a seed alone, which lets the
 * crash test repeat one run and stop it at a different write or flush.
 */
#include "Base/Rtl/Exe/ExeArchive.h"
#include "Base/Rtl/Exe/ExeArchiveInt.h"
#include "Base/Rtl/Exe/ExeMemDiskTestUtil.h"

#include "Base/Rtl/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// The expected content of one stream: its bytes and the 16-bit value handed to
// ExeArchiveWriteStream with them.
struct Blob {
    std::vector<uint8_t> data;
    uint16_t extra = 0;
    bool operator==(const Blob&) const = default;
};

// What the archive should hold: ids name groups, groups hold streams.
struct Model {
    // Several ids may map to one group, which is how a link is modelled. Each group named here has
    // an entry in groups, and a group leaves groups together with its last id.
    std::map<uint32_t, uint32_t> groupOfId;
    std::map<uint32_t, std::map<uint8_t, Blob>> groups;
    // Group numbers are not reused after a drop, so a new id cannot pick up the streams of a
    // deleted group.
    uint32_t nextGroup = 1;

    // Writes to the group rather than to the id, so each linked id sees the change. If ids 10 and
    // 20 share group 1, writing stream 4 through 20 also changes stream 4 of 10.
    void Write(uint32_t id, uint8_t stream, Blob blob) {
        auto found = groupOfId.find(id);
        if (found == groupOfId.end())
            found = groupOfId.emplace(id, nextGroup++).first;
        groups[found->second][stream] = std::move(blob);
    }
    // The id must exist: operator[] would otherwise insert it with group 0. Delete and Link both
    // check before they call.
    void Drop(uint32_t id) {
        uint32_t group = groupOfId[id];
        groupOfId.erase(id);
        // The streams stay while another id still names the group; the erase below the loop is
        // reached only when the last one has gone.
        for (auto& [other, g] : groupOfId)
            if (g == group)
                return;
        groups.erase(group);
    }
    // Returns false for an unknown id, which CWorkload::Step compares with the result of
    // ExeArchiveDelete.
    bool Delete(uint32_t id) {
        if (!groupOfId.count(id))
            return false;
        Drop(id);
        return true;
    }
    bool Link(uint32_t link, uint32_t existing) {
        if (!groupOfId.count(existing))
            return false;
        // Has to come before the drop: with a single id on both sides, Drop would erase the very
        // group that is to be shared.
        if (link == existing)
            return true;
        // If link already shares this group, Drop(link) leaves the group alone because existing
        // still names it, and link is then simply added back.
        uint32_t group = groupOfId[existing];
        if (groupOfId.count(link))
            Drop(link);
        groupOfId[link] = group;
        return true;
    }
    // Counts by group, so a stream shared by three linked ids counts once. ExeArchiveListFiles is
    // expected to give one record per stream in the same way.
    size_t StreamCount() const {
        size_t count = 0;
        for (const auto& [group, streams] : groups)
            count += streams.size();
        return count;
    }
};

// Advances the caller's generator by one draw per byte, so changing n changes everything drawn
// after it from the same seed.
std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng() % 7);  // few values, so repeats are common
    return v;
}

// Checks that the archive holds exactly the model, reading every stream from
// the image and checking its CRC.
void ExpectHolds(ExeArchive* archive, const std::vector<uint8_t>& image, const Model& model) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on with its next line.
    for (const auto& [id, group] : model.groupOfId) {
        for (const auto& [stream, blob] : model.groups.at(group)) {
            uint32_t index, bytes;
            uint16_t extra;
            ASSERT_TRUE(ExeArchiveFindStream(archive, id, stream, &index, &bytes, &extra))
                << id << ":" << +stream;
            uint64_t offset;
            uint32_t crc;
            ExeArchiveGetStream(archive, index, &offset, &bytes, &crc);
            ASSERT_EQ(bytes, blob.data.size());
            // Checked before the CRC, so that a wrong offset fails the test here instead of making
            // CrcCalc read past the end of the image.
            ASSERT_LE(offset + bytes, image.size());
            ASSERT_EQ(CrcCalc(0, image.data() + offset, bytes), crc);
            // An empty vector may return a null data pointer, which memcmp must not be given even
            // for zero bytes.
            if (bytes) {
                ASSERT_EQ(0, memcmp(image.data() + offset, blob.data.data(), bytes)) << id << ":" << +stream;
            }
            ASSERT_EQ(extra, blob.extra);
        }
    }
    // The loops above show that nothing is missing; the equal count shows that the archive holds
    // nothing more than the model does.
    std::vector<ExeArchiveFileRecord> records;
    ExeArchiveListFiles(archive, &records);
    EXPECT_EQ(records.size(), model.StreamCount());
}

// A random workload of writes, deletes and links in batches, each batch
// committed; every generation that a commit starts is recorded with the
// model it must hold.
class CWorkload {
public:
    // The draws do not depend on what the archive returns, so two runs with equal seed and ids
    // attempt the same operations up to the point where one of them crashes.
    CWorkload(uint32_t seed, uint32_t ids) : m_rng(seed), m_ids(ids) {}

    // Runs until done or the disk crashes. Returns the durable generation the
    // archive knew of at the end.
    void Run(CMemDisk* disk, ExeArchive* archive, unsigned batches, unsigned opsPerBatch) {
        // Records the generation the archive was opened with before any change, so that a crash
        // during the first commit still has a model to compare with.
        Record(archive);
        for (unsigned b = 0; b < batches && !disk->Crashed(); ++b) {
            ExeArchiveSetAutoCommit(archive, b % 3 == 2);  // some batches commit after every change
            for (unsigned i = 0; i < opsPerBatch && !disk->Crashed(); ++i) {
                Step(archive);
                Record(archive);
                // Pumping after only about one step in four leaves commits in flight while further
                // changes arrive, which is where mistakes in ordering would show.
                if (m_rng() % 4 == 0)
                    disk->Pump();
                Record(archive);
            }
            // For a batch that ran with auto commit off, this starts the one commit that holds all
            // its changes; the pump below then lets it finish.
            ExeArchiveSetAutoCommit(archive, true);
            Record(archive);
            disk->Pump();
            Record(archive);
        }
    }

    // The expected contents by generation number. The crash test puts in the starting generation
    // itself and later looks up whichever generation the reopened archive reports.
    std::map<uint32_t, Model> m_snapshots;
    Model m_model;

private:
    // Called after every change and every pump: a commit started in between
    // holds the model as it is now (a pump changes nothing, and a change
    // starts at most one commit).
    void Record(ExeArchive* archive) {
        // The map is sorted, so its last key is the highest generation recorded. Starting above it
        // keeps later changes out of snapshots already taken.
        uint32_t last = m_snapshots.empty() ? 0 : m_snapshots.rbegin()->first;
        // The bound is the field and not ExeArchiveGetGeneration, because a crash may leave a
        // generation one past what the getter returns, and the crash test needs to find that one
        // here too.
        for (uint32_t g = last + 1; g <= archive->generation; ++g)
            m_snapshots[g] = m_model;
    }

    void Step(ExeArchive* archive) {
        uint32_t id = 1 + m_rng() % m_ids;
        // Of ten values, 0 to 6 write, 7 and 8 delete, and 9 links: 70, 20 and 10 percent of the
        // steps.
        uint32_t op = m_rng() % 10;
        if (op < 7) {
            // A third of the writes may use any of the 256 stream numbers; the others use 0 or 1,
            // so that existing streams are often rewritten.
            uint8_t stream = uint8_t(m_rng() % 3 == 0 ? m_rng() % 256 : m_rng() % 2);
            Blob blob;
            // A quarter of the writes are deliberately empty; the others have 0 to 2999 bytes.
            blob.data = RandomBytes(m_rng, m_rng() % 4 == 0 ? 0 : m_rng() % 3000);
            // Keeps extra below the stream size and at most 8: a 5-byte stream gets 0 to 4, a
            // 3000-byte one 0 to 8. The test for empty data also avoids a modulo by zero.
            blob.extra = uint16_t(blob.data.empty() ? 0 : m_rng() % std::min<size_t>(blob.data.size(), 9));
            // The model follows only when the archive accepted the write, so a write refused after
            // the disk has failed does not end up in a snapshot.
            if (ExeArchiveWriteStream(archive, id, stream, nullptr, blob.data.data(),
                                      uint32_t(blob.data.size()), blob.extra))
                m_model.Write(id, stream, blob);
        } else if (op < 9) {
            bool done = ExeArchiveDelete(archive, id);
            // Once the archive has failed, its result says nothing about whether the id existed,
            // so the model is left as it was. Otherwise the Delete inside the check is also what
            // updates the model, so the check cannot be removed on its own.
            if (!ExeArchiveHasFailed(archive)) {
                EXPECT_EQ(done, m_model.Delete(id));
            }
        } else {
            // May equal id or name an id that does not exist, so linking to itself and refused
            // links occur in the workload as well.
            uint32_t existing = 1 + m_rng() % m_ids;
            if (ExeArchiveLink(archive, id, existing))
                m_model.Link(id, existing);
        }
    }

    std::mt19937 m_rng;
    uint32_t m_ids;
};

// Pins the bytes of an empty archive: the header in the first 512-byte block and the table in the
// second. A change to the file format shows up here first.
TEST(ExeArchive, NewArchiveLayout) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    EXPECT_EQ(ExeArchiveGetGeneration(archive), 1u);
    const auto& image = disk.Cache();
    // 384 bytes are the 16 table entries of 24 bytes that a new archive starts with.
    ASSERT_GE(image.size(), 512u + 384u);
    EXPECT_EQ(0, memcmp(image.data(), "3OV\x1A", 4));
    EXPECT_EQ(ByteGetLe32(&image[4]), 32u);
    EXPECT_EQ(ByteGetLe32(&image[8]), 512u);
    // The header CRC covers only the 12 bytes before it. The table's offset, its size and the
    // flags, from byte 16 on, can therefore change without a new header CRC.
    EXPECT_EQ(ByteGetLe32(&image[12]), CrcCalc(0, image.data(), 12));
    EXPECT_EQ(ByteGetLe64(&image[16]), 512u);
    EXPECT_EQ(ByteGetLe32(&image[24]), 384u);
    EXPECT_EQ(ByteGetLe32(&image[28]), 0u);  // no change left in progress
    EXPECT_EQ(ByteGetLe32(&image[512]), MFT_SIGNATURE);
    EXPECT_EQ(ByteGetLe32(&image[512 + 4]), 1u);
    EXPECT_EQ(ByteGetLe32(&image[512 + 12]), 16u);
    // Entry 2 of the table describes the directory, which takes no space while there are no files.
    ExeMftEntry dir = ExeEntryDecode(&image[512 + 2 * 24]);
    EXPECT_EQ(dir.offset, 0u);
    EXPECT_EQ(dir.size, 0u);
    EXPECT_EQ(dir.flags, 3);
    // The table ends at 512 + 384 = 896, which rounds up to the next block boundary, 1024.
    EXPECT_EQ(ExeArchiveGetEndOfData(archive), 1024u);
    ExeArchiveClose(archive, nullptr);
}

TEST(ExeArchive, ThousandsOfStreamsSurviveReopen) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    // With auto commit off, all the writes below go into a single commit, which is why the
    // generation moves just from 1 to 2.
    ExeArchiveSetAutoCommit(archive, false);
    std::mt19937 rng(7);
    Model model;
    for (uint32_t id = 1; id <= 1500; ++id) {
        // Each id gets one, two or three streams depending on id % 3, with 500 ids of each kind:
        // 500 * (1 + 2 + 3) = 3000 streams.
        for (uint8_t stream = 0; stream < 1 + id % 3; ++stream) {
            Blob blob{RandomBytes(rng, rng() % 1500), 0};
            ASSERT_TRUE(ExeArchiveWriteStream(archive, id * 7919, stream, nullptr, blob.data.data(),
                                              uint32_t(blob.data.size()), 0));
            model.Write(id * 7919, stream, blob);
        }
    }
    ExeArchiveSetAutoCommit(archive, true);
    disk.Pump();
    EXPECT_EQ(ExeArchiveGetGeneration(archive), 2u);
    EXPECT_GE(model.StreamCount(), 3000u);
    uint64_t endOfData;
    ExeArchiveClose(archive, &endOfData);
    // The end of data is a whole number of blocks, while the file may stop inside its last block.
    // A file of 1300 bytes, for example, allows an end of data up to 1536.
    EXPECT_LE(endOfData, (disk.Cache().size() + 511) / 512 * 512);

    // A new disk built from the bytes alone, so the check depends on nothing the first archive
    // held in memory.
    CMemDisk reopened(disk.Cache());
    archive = reopened.Open(false, &result);
    ASSERT_TRUE(archive);
    EXPECT_EQ(ExeArchiveGetGeneration(archive), 2u);
    ExpectHolds(archive, reopened.Cache(), model);
    ExeArchiveClose(archive, nullptr);
}

TEST(ExeArchive, RewrittenRegionIsFreedOnlyAfterTheNextCommit) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    uint8_t one = 1;
    uint32_t index;
    // Auto commit has not been turned off yet, so this write starts a commit, and the pump below
    // makes the region at first part of the durable table.
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 5, 0, &index, &one, 1, 0));
    uint64_t first = archive->entries[index].offset;
    disk.Pump();
    std::vector<uint8_t> big(600, 2);
    // Holds the commit back so that the state between the rewrite and its commit can be examined.
    ExeArchiveSetAutoCommit(archive, false);
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 5, 0, &index, big.data(), 600, 0));
    uint64_t second = archive->entries[index].offset;
    // A rewrite goes to another region. Overwriting the old one in place would destroy data that a
    // reopen after a crash still needs.
    EXPECT_NE(second, first);
    EXPECT_EQ(archive->freeByOffset.count(first), 0u);  // still named by the durable table
    ExeArchiveSetAutoCommit(archive, true);
    disk.Pump();
    EXPECT_FALSE(ExeArchiveIsCommitting(archive));
    // The old block became free (alone or merged with its neighbours).
    bool covered = false;
    // Looks for first inside each half-open span instead of as a key, since merging with a lower
    // neighbour changes the offset the span is stored under.
    for (auto [offset, size] : archive->freeByOffset)
        covered |= offset <= first && first < offset + size;
    // If the old region lay at the end of the data, freeing it lowers the end instead of leaving a
    // free span, so that outcome counts too.
    EXPECT_TRUE(covered || ExeArchiveGetEndOfData(archive) <= first);
    ExeArchiveClose(archive, nullptr);
}

// Works on a bare ExeArchive with no disk behind it; only the block size and the end of data are
// set.
TEST(ExeArchive, FreeSpaceBestFitMergeAndEndOfData) {
    ExeArchive a;
    a.blockSize = 512;
    a.endOfData = 10 * 512;
    // A span is an offset and a size in bytes. This frees blocks 1 and 2, and the next call frees
    // blocks 5 to 8.
    ExeArchiveReleaseSpan(&a, {1 * 512, 2 * 512});
    ExeArchiveReleaseSpan(&a, {5 * 512, 4 * 512});
    EXPECT_EQ(a.freeByOffset.size(), 2u);
    // Best fit: one block comes out of the 2-block span.
    auto it = a.freeBySize.lower_bound({512, 0});
    // freeBySize is ordered by size, then offset, so lower_bound with one block finds the smallest
    // span that fits: the 1024 bytes at 512, not the 2048 bytes at 2560.
    ASSERT_NE(it, a.freeBySize.end());
    EXPECT_EQ(it->second, 512u);
    // Releasing the span between two free ones merges all three.
    ExeArchiveReleaseSpan(&a, {3 * 512, 2 * 512});
    // Blocks 1-2, 3-4 and 5-8 now touch, giving one span of 8 blocks at 512.
    ASSERT_EQ(a.freeByOffset.size(), 1u);
    EXPECT_EQ(a.freeByOffset.begin()->first, 512u);
    EXPECT_EQ(a.freeByOffset.begin()->second, 8u * 512);
    // Freeing the last region lowers the end of data past the free span below it.
    ExeArchiveReleaseSpan(&a, {9 * 512, 512});
    // Block 9 ends at 5120, the old end of data, so the end first falls to 4608. The free span
    // from 512 to 4608 then touches it, which takes the end down to 512.
    EXPECT_EQ(a.endOfData, 512u);
    // Both maps describe the same spans, so a span absorbed into the end of data has to leave
    // both.
    EXPECT_TRUE(a.freeByOffset.empty());
    EXPECT_TRUE(a.freeBySize.empty());
}

// Streams of a page or more start on a page boundary; the blocks skipped to
// get there are free space that smaller streams fill, and a reopen finds the
// same layout.
TEST(ExeArchive, PageSizedStreamsStartOnAPage) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    ExeArchiveSetAutoCommit(archive, false);
    // One stream of exactly 4096 bytes tests the threshold itself, one lies above it and one well
    // below.
    std::vector<uint8_t> page(4096, 7), more(5000, 8), small(100, 9);
    uint32_t index;
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 1, 0, &index, small.data(), uint32_t(small.size()), 0));
    uint64_t firstSmall = archive->entries[index].offset;
    // Confirms that the data is not on a page boundary at this point, since otherwise the next
    // stream would be aligned without skipping anything.
    EXPECT_NE(firstSmall % 4096, 0u);
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 2, 0, &index, page.data(), uint32_t(page.size()), 0));
    EXPECT_EQ(archive->entries[index].offset % 4096, 0u);
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 3, 0, &index, more.data(), uint32_t(more.size()), 0));
    EXPECT_EQ(archive->entries[index].offset % 4096, 0u);
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 4, 0, &index, small.data(), uint32_t(small.size()), 0));
    EXPECT_LT(archive->entries[index].offset, 4096u);  // fills the skipped blocks
    ExeArchiveSetAutoCommit(archive, true);
    disk.Pump();
    ExeArchiveClose(archive, nullptr);

    CMemDisk reopened(disk.Cache());
    archive = reopened.Open(false, &result);
    ASSERT_TRUE(archive);
    // Reads all four streams back through the reopened archive; the two small ones need a correct
    // CRC but no alignment.
    for (uint32_t id = 1; id <= 4; ++id) {
        uint32_t mftIndex;
        ASSERT_TRUE(ExeArchiveFind(archive, id, 0, &mftIndex));
        uint64_t offset;
        uint32_t bytes, crc;
        ExeArchiveGetStream(archive, mftIndex, &offset, &bytes, &crc);
        EXPECT_EQ(CrcCalc(0, &reopened.Cache()[offset], bytes), crc);
        if (bytes >= 4096) {
            EXPECT_EQ(offset % 4096, 0u);
        }
    }
    ExeArchiveClose(archive, nullptr);
}

TEST(ExeArchive, LinksDeletesAndIdRanges) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    uint8_t data[3] = {1, 2, 3};
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 10, 0, nullptr, data, 3, 0));
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 10, 4, nullptr, data, 2, 0));
    // Linking an id to itself succeeds and changes nothing, while linking to an id that does not
    // exist fails.
    EXPECT_TRUE(ExeArchiveLink(archive, 10, 10));
    EXPECT_FALSE(ExeArchiveLink(archive, 11, 12));
    EXPECT_TRUE(ExeArchiveLink(archive, 30, 10));
    EXPECT_TRUE(ExeArchiveLink(archive, 20, 10));
    uint32_t low, high;
    // The range spans all the ids that share the data, whichever one is asked: 10, 20 and 30 give
    // 10 to 30 when asked through 20.
    ASSERT_TRUE(ExeArchiveGetIdRange(archive, 20, &low, &high));
    EXPECT_EQ(low, 10u);
    EXPECT_EQ(high, 30u);
    EXPECT_TRUE(ExeArchiveFind(archive, 30, 4, nullptr));
    // Deletes the id the data was first written under, which must have no special standing among
    // the linked ids.
    EXPECT_TRUE(ExeArchiveDelete(archive, 10));
    EXPECT_TRUE(ExeArchiveFind(archive, 20, 4, nullptr));  // shared data stays while an id names it
    EXPECT_TRUE(ExeArchiveDelete(archive, 20));
    EXPECT_TRUE(ExeArchiveDelete(archive, 30));
    EXPECT_FALSE(ExeArchiveFind(archive, 30, 0, nullptr));
    EXPECT_FALSE(ExeArchiveDelete(archive, 30));
    disk.Pump();
    // With the last of the three ids gone, no stream may be left behind without an owner.
    std::vector<ExeArchiveFileRecord> records;
    ExeArchiveListFiles(archive, &records);
    EXPECT_TRUE(records.empty());
    ExeArchiveClose(archive, nullptr);
}

TEST(ExeArchive, GenerationWrapsToOne) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    // Puts the counter at its highest value by hand. Adding one in 32 bits would give 0, but the
    // commit has to skip 0 and arrive at 1.
    archive->generation = 0xFFFFFFFFu;
    uint8_t byte = 9;
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 1, 0, nullptr, &byte, 1, 0));
    disk.Pump();
    EXPECT_EQ(ExeArchiveGetGeneration(archive), 1u);
    ExeArchiveClose(archive, nullptr);
}

// Every reopen after a crash at any write or flush of a representative run
// finds the last durable generation or the one in flight, holding exactly
// what was committed.
TEST(ExeArchive, CrashAtEveryWriteAndFlush) {
    // Each run below uses this seed, so crash point k cuts the same sequence of operations that
    // the full run completed.
    const uint32_t seed = 11;
    CMemDisk reference;
    EArchiveOpenResult result;
    ExeArchive* archive = reference.Open(true, &result);
    ASSERT_TRUE(archive);
    // The image of a new, empty archive, from which the full run and each crash run start.
    std::vector<uint8_t> start = reference.Cache();
    uint32_t startGeneration = ExeArchiveGetGeneration(archive);
    ExeArchiveClose(archive, nullptr);
    CMemDisk full(start);
    archive = full.Open(true, &result);
    CWorkload run(seed, 40);
    run.Run(&full, archive, 8, 12);
    // Read before the close, so that whatever the close does adds no crash points.
    uint64_t writes = full.Writes(), flushes = full.Flushes();
    ExeArchiveClose(archive, nullptr);
    // Guards the test itself: if the workload shrank to a few writes, the loops below would pass
    // while proving little.
    ASSERT_GT(writes, 50u);
    ASSERT_GT(flushes, 10u);

    std::mt19937 rng(3);
    for (int kind = 0; kind < 2; ++kind) {
        uint64_t limit = kind == 0 ? writes : flushes;
        for (uint64_t k = 1; k <= limit; ++k) {
            CMemDisk disk(start);
            ExeArchive* a = disk.Open(true, &result);
            ASSERT_TRUE(a);
            // Counts from the state after the open, so that k = 1 is the first write, or flush, of
            // the workload and not one made while opening.
            if (kind == 0)
                disk.CrashAfterWrite(disk.Writes() + k);
            else
                disk.CrashAfterFlush(disk.Flushes() + k);
            CWorkload work(seed, 40);
            // The starting generation holds no files; Record carries on with the generation after
            // it.
            work.m_snapshots[startGeneration] = Model{};
            work.Run(&disk, a, 8, 12);
            uint32_t known = ExeArchiveGetGeneration(a);
            ExeArchiveClose(a, nullptr);
            for (auto mode :
                 {CMemDisk::CRASH_FLUSHED_ONLY, CMemDisk::CRASH_ALL_WRITES, CMemDisk::CRASH_RANDOM_WRITES}) {
                // One crash can leave the disk in several states, so each crash point is reopened
                // from three images: one with only what was flushed, one with all writes, and one
                // with a random choice of writes.
                CMemDisk after(disk.CrashImage(mode, &rng));
                uint32_t found = 0;
                ExeArchive* reopened = after.Open(true, &result, &found);
                ASSERT_TRUE(reopened) << "kind " << kind << " k " << k << " mode " << mode;
                EXPECT_FALSE(reopened->repaired) << "the header always names an intact table";
                // The commit in flight may or may not have reached the disk in full, so either
                // generation is right, but an older one would mean that a durable commit was lost.
                EXPECT_TRUE(found == known || found == known + 1) << found << " vs " << known << " k " << k;
                ASSERT_TRUE(work.m_snapshots.count(found))
                    << found << " known " << known << " kind " << kind << " k " << k << " mode " << mode
                    << " keys " << [&] {
                           std::string t;
                           // Lists the recorded generations for the failure message; the lambda
                           // runs only when the assertion fails.
                           for (auto& [g, m] : work.m_snapshots)
                               t += std::to_string(g) + ",";
                           return t;
                       }();
                // The generation number alone proves little, so the contents are also compared
                // with the model as it was when that commit started.
                ExpectHolds(reopened, after.Cache(), work.m_snapshots[found]);
                ExeArchiveClose(reopened, nullptr);
            }
        }
    }
}

// A failed write is reported through the commit: the archive keeps its last
// durable generation, takes no more changes, and reopens with it intact.
TEST(ExeArchive, DiskErrorKeepsLastDurableGeneration) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    uint8_t data[100];
    memset(data, 5, sizeof data);
    ASSERT_TRUE(ExeArchiveWriteStream(archive, 1, 0, nullptr, data, 100, 0));
    disk.Pump();
    uint32_t generation = ExeArchiveGetGeneration(archive);
    disk.FailWrite(disk.Writes() + 2);  // the second write of the next change
    memset(data, 6, sizeof data);
    // The result is not checked here, because the disk error may come to light only during the
    // pump below.
    ExeArchiveWriteStream(archive, 2, 0, nullptr, data, 100, 0);
    disk.Pump();
    EXPECT_TRUE(ExeArchiveHasFailed(archive));
    EXPECT_EQ(ExeArchiveGetGeneration(archive), generation);
    EXPECT_FALSE(ExeArchiveWriteStream(archive, 3, 0, nullptr, data, 100, 0));
    ExeArchiveClose(archive, nullptr);

    // The bytes of the second change that did reach the disk are part of this image, and the
    // reopened archive must not take them for file 2.
    CMemDisk after(disk.Cache());
    uint32_t found;
    archive = after.Open(true, &result, &found);
    ASSERT_TRUE(archive);
    EXPECT_EQ(found, generation);
    EXPECT_TRUE(ExeArchiveFind(archive, 1, 0, nullptr));
    EXPECT_FALSE(ExeArchiveFind(archive, 2, 0, nullptr));
    ExeArchiveClose(archive, nullptr);
}

// Returns the image of an archive with ids 1 to 20, each with a stream 0 of 700 + id bytes, which
// takes two blocks. Each id has its own commit, so repair tests have older tables to fall back on.
// The expected contents go into model.
std::vector<uint8_t> SmallArchive(Model* model) {
    CMemDisk disk;
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ExeArchiveSetAutoCommit(archive, false);
    std::mt19937 rng(5);
    for (uint32_t id = 1; id <= 20; ++id) {
        Blob blob{RandomBytes(rng, 700 + id), 0};
        ExeArchiveWriteStream(archive, id, 0, nullptr, blob.data.data(), uint32_t(blob.data.size()), 0);
        model->Write(id, 0, blob);
        ExeArchiveSetAutoCommit(archive, true);  // one generation per id: old tables stay behind in the file
        disk.Pump();
        ExeArchiveSetAutoCommit(archive, false);
    }
    ExeArchiveClose(archive, nullptr);
    return disk.Cache();
}

void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    BytePutLe32(&image[at], value);
}

// Checks that an unreadable header is refused with the right reason. Each case also runs with
// create set, since asking for creation must not replace a file that already holds something.
TEST(ExeArchive, DamagedHeadersAreRejected) {
    Model model;
    const std::vector<uint8_t> good = SmallArchive(&model);
    // Takes a copy, leaving the caller's image alone, and makes the header CRC match again, so
    // that the open gets past the CRC and has to reject the bad field itself.
    auto withCrc = [](std::vector<uint8_t> image) {
        PutU32(image, 12, CrcCalc(0, image.data(), 12));
        return image;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        EArchiveOpenResult expected;
    };
    std::vector<uint8_t> wrongMagic = good, badCrc = good, block0 = good, block3 = good, block128k = good,
                         shortHeader(good.begin(), good.begin() + 31), small = good;
    wrongMagic[0] = 'X';
    // Changes the stored CRC and leaves the bytes it covers intact.
    badCrc[13] ^= 1;
    PutU32(block0, 8, 0);
    PutU32(block3, 8, 3);
    // Unlike 0 and 3 this is a power of two, so it tests the upper limit on the block size.
    PutU32(block128k, 8, 131072);
    PutU32(small, 4, 16);
    const Case cases[] = {
        {"wrong magic", wrongMagic, ARCHIVE_OPEN_NOT_ARCHIVE},
        {"text file", std::vector<uint8_t>(100, 'a'), ARCHIVE_OPEN_NOT_ARCHIVE},
        {"bad header crc", badCrc, ARCHIVE_OPEN_DAMAGED},
        {"block size 0", withCrc(block0), ARCHIVE_OPEN_DAMAGED},
        {"block size 3", withCrc(block3), ARCHIVE_OPEN_DAMAGED},
        {"block size 131072", withCrc(block128k), ARCHIVE_OPEN_DAMAGED},
        {"31 bytes", shortHeader, ARCHIVE_OPEN_DAMAGED},
        {"header size 16", withCrc(small), ARCHIVE_OPEN_DAMAGED},
    };
    for (const Case& c : cases) {
        for (bool create : {false, true}) {
            CMemDisk disk(c.image);
            EArchiveOpenResult result;
            EXPECT_FALSE(disk.Open(create, &result)) << c.name;
            EXPECT_EQ(result, c.expected) << c.name;
            EXPECT_EQ(disk.Cache(), c.image) << c.name << ": never rewritten";
        }
    }
}

TEST(ExeArchive, RepairFindsNewestTableAndDropsBadStreams) {
    Model model;
    const std::vector<uint8_t> good = SmallArchive(&model);
    uint64_t mftOffset = ByteGetLe64(&good[16]);
    uint32_t generation = ByteGetLe32(&good[mftOffset + 4]);

    // The table pointer beyond the end of the file: the scan finds the newest table.
    {
        std::vector<uint8_t> image = good;
        // The header CRC stops at byte 12, so the header still passes and only the pointer to the
        // table is wrong.
        BytePutLe64(&image[16], image.size() + 4096);
        CMemDisk disk(image);
        EArchiveOpenResult result;
        uint32_t found;
        ExeArchive* archive = disk.Open(true, &result, &found);
        ASSERT_TRUE(archive);
        // found reports the table the open picked. The repair then commits its result as a new
        // generation, hence the + 1 below.
        EXPECT_EQ(found, generation);
        EXPECT_EQ(ExeArchiveGetGeneration(archive), generation + 1);  // the repair committed
        ExpectHolds(archive, disk.Cache(), model);
        ExeArchiveClose(archive, nullptr);
    }
    // A damaged table: an older one is used, holding only streams that are still intact.
    {
        std::vector<uint8_t> image = good;
        // Flips one bit in the first entry after the 16 fixed ones, so the table no longer matches
        // its CRC although the header still points to it.
        image[mftOffset + 16 * 24 + 8] ^= 0x40;
        CMemDisk disk(image);
        EArchiveOpenResult result;
        uint32_t found;
        ExeArchive* archive = disk.Open(true, &result, &found);
        ASSERT_TRUE(archive);
        EXPECT_LT(found, generation);
        std::vector<ExeArchiveFileRecord> records;
        ExeArchiveListFiles(archive, &records);
        // Blocks an older table names may have been reused by later commits, so each stream still
        // listed has its CRC checked against the bytes on disk.
        for (const auto& record : records) {
            uint32_t index, bytes;
            uint16_t extra;
            ASSERT_TRUE(ExeArchiveFindStream(archive, record.lowestFileId, 0, &index, &bytes, &extra));
            uint64_t offset;
            uint32_t crc;
            ExeArchiveGetStream(archive, index, &offset, &bytes, &crc);
            EXPECT_EQ(CrcCalc(0, &disk.Cache()[offset], bytes), crc);
        }
        ExeArchiveClose(archive, nullptr);
    }
    // The corrupt flag: every stream is verified, a bad one goes with its ids.
    {
        std::vector<uint8_t> image = good;
        PutU32(image, 28, ARCHIVE_HEADER_FLAG_CORRUPT);
        // Opened only to learn where the stream of file 7 lies, so that one byte of it can be
        // damaged in image.
        CMemDisk probe(image);
        EArchiveOpenResult result;
        ExeArchive* archive = probe.Open(false, &result);
        ASSERT_TRUE(archive);
        uint32_t index, bytes;
        uint16_t extra;
        ASSERT_TRUE(ExeArchiveFindStream(archive, 7, 0, &index, &bytes, &extra));
        uint64_t offset;
        uint32_t crc;
        ExeArchiveGetStream(archive, index, &offset, &bytes, &crc);
        ExeArchiveClose(archive, nullptr);
        // Hits the stream's data, so the table's CRC still holds. Only the full check that the
        // flag asks for can notice it.
        image[offset + 3] ^= 0xFF;
        CMemDisk disk(image);
        uint32_t found;
        archive = disk.Open(true, &result, &found);
        ASSERT_TRUE(archive);
        // The newest table is still the one used: a bad stream costs its own file and not a whole
        // generation.
        EXPECT_EQ(found, generation);
        EXPECT_FALSE(ExeArchiveFind(archive, 7, 0, nullptr));
        model.Delete(7);
        ExpectHolds(archive, disk.Cache(), model);
        ExeArchiveClose(archive, nullptr);
        // The flag must be cleared on disk once the repair is done, or each later open would
        // verify all streams again.
        EXPECT_EQ(ByteGetLe32(&disk.Cache()[28]) & ARCHIVE_HEADER_FLAG_CORRUPT, 0u);
    }
}

TEST(ExeArchive, ModificationFlagAloneOpensWithoutRepair) {
    Model model;
    std::vector<uint8_t> image = SmallArchive(&model);
    // Sets this flag alone; the table pointer and the table stay valid, so there is nothing to
    // search for or rebuild.
    PutU32(image, 28, ARCHIVE_HEADER_FLAG_MODIFYING);
    CMemDisk disk(image);
    EArchiveOpenResult result;
    ExeArchive* archive = disk.Open(true, &result);
    ASSERT_TRUE(archive);
    EXPECT_EQ(disk.Writes(), 0u);  // no repair commit
    ExpectHolds(archive, disk.Cache(), model);
    ExeArchiveClose(archive, nullptr);
}

// Random damage anywhere in the file: opening never crashes, and what opens
// is internally consistent and can be changed and committed.
TEST(ExeArchive, RandomDamageNeverCrashes) {
    Model model;
    const std::vector<uint8_t> good = SmallArchive(&model);
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> image = good;
        int flips = 1 + int(rng() % 8);
        // Even rounds damage only the current table, where a few bytes matter most; odd rounds
        // damage any byte of the file.
        bool inTable = round % 2 == 0;
        uint64_t mftOffset = ByteGetLe64(&good[16]);
        for (int i = 0; i < flips; ++i) {
            size_t at = inTable ? size_t(mftOffset + rng() % (ByteGetLe32(&good[24]))) : rng() % image.size();
            // The value is 1 to 255 and not 0, so each hit changes its byte, although a second hit
            // on that byte can undo the first.
            image[at] ^= uint8_t(1 + rng() % 255);
        }
        CMemDisk disk(image);
        EArchiveOpenResult result;
        ExeArchive* archive = disk.Open(true, &result);
        // Refusing a damaged file is a valid outcome. An archive that does open must take a
        // change, commit it and open again.
        if (!archive)
            continue;
        uint8_t byte = 1;
        ExeArchiveWriteStream(archive, 12345, 0, nullptr, &byte, 1, 0);
        disk.Pump();
        ExeArchiveClose(archive, nullptr);
        CMemDisk again(disk.Cache());
        archive = again.Open(false, &result);
        ASSERT_TRUE(archive) << round;
        EXPECT_TRUE(ExeArchiveFind(archive, 12345, 0, nullptr));
        ExeArchiveClose(archive, nullptr);
    }
}

}  // namespace

namespace {

// Recomputes the CRC of the image's current table after an edit.
void FixTableCrc(std::vector<uint8_t>& image) {
    uint64_t mftOffset = ByteGetLe64(&image[16]);
    uint32_t mftBytes = ByteGetLe32(&image[24]);
    uint8_t* table = &image[mftOffset];
    // The table's CRC is stored in the table's own entry, so the sum has to leave that entry out.
    ExeMftEntry mft = ExeEntryDecode(table + INDEX_MFT * MFT_ENTRY_BYTES);
    uint32_t crc = CrcCalc(0, table, INDEX_MFT * MFT_ENTRY_BYTES);
    // Continues from the first result, which gives the CRC of the two parts as if they were
    // joined, with the entry at INDEX_MFT cut out.
    mft.crc =
        CrcCalc(crc, table + (INDEX_MFT + 1) * MFT_ENTRY_BYTES, mftBytes - (INDEX_MFT + 1) * MFT_ENTRY_BYTES);
    ExeEntryEncode(mft, table + INDEX_MFT * MFT_ENTRY_BYTES);
}

// Finds the current table through the pointer at header byte 16. The index is not checked and must
// lie inside the table.
ExeMftEntry GetEntry(const std::vector<uint8_t>& image, uint32_t index) {
    return ExeEntryDecode(&image[ByteGetLe64(&image[16]) + index * MFT_ENTRY_BYTES]);
}

// Replaces entry index of the current table, keeping its CRC valid.
void PutEntry(std::vector<uint8_t>& image, uint32_t index, const ExeMftEntry& entry) {
    // The entry has to be in place before the CRC is recomputed, since the CRC covers it.
    ExeEntryEncode(entry, &image[ByteGetLe64(&image[16]) + index * MFT_ENTRY_BYTES]);
    FixTableCrc(image);
}

// The table index the directory names for fileId; 0 when none.
uint32_t EntryOfId(const std::vector<uint8_t>& image, uint32_t fileId) {
    ExeMftEntry dir = GetEntry(image, INDEX_DIRECTORY);
    // A directory slot has 8 bytes, the file id and then the table index. Index 0 can stand for
    // none because file entries start at INDEX_FIRST_FILE.
    for (uint32_t at = 0; at < dir.size; at += 8)
        if (ByteGetLe32(&image[dir.offset + at]) == fileId)
            return ByteGetLe32(&image[dir.offset + at + 4]);
    return 0;
}

// Rewrites the directory slot of fileId in an image, fixing both CRCs so
// that only the disagreement between table and directory remains.
void EditDirectory(std::vector<uint8_t>& image, uint32_t fileId, uint32_t newFileId, uint32_t newMftIndex) {
    uint8_t* table = &image[ByteGetLe64(&image[16])];
    ExeMftEntry dir = ExeEntryDecode(table + INDEX_DIRECTORY * MFT_ENTRY_BYTES);
    for (uint32_t at = 0; at < dir.size; at += 8) {
        if (ByteGetLe32(&image[dir.offset + at]) == fileId) {
            // Passing 0 for both values blanks the slot, which removes the id but leaves its table
            // entry in use.
            BytePutLe32(&image[dir.offset + at], newFileId);
            BytePutLe32(&image[dir.offset + at + 4], newMftIndex);
        }
    }
    // The order matters: the directory's CRC is stored in its table entry, and that entry is
    // covered by the table's CRC, so the table's comes last.
    dir.crc = CrcCalc(0, &image[dir.offset], dir.size);
    ExeEntryEncode(dir, table + INDEX_DIRECTORY * MFT_ENTRY_BYTES);
    FixTableCrc(image);
}

// A table whose CRC holds loads as it is when only what the load ignores is
// odd: reserved entries are not looked at and an entry no file's chain
// reaches becomes free. A chain that runs into another file's first entry
// is refused (deleting one file would free the other's entries), so the
// open falls back to the scan.
TEST(ExeArchive, TableLoadIgnoresReservedAndUnreachedEntries) {
    Model model;
    const std::vector<uint8_t> good = SmallArchive(&model);
    const uint32_t fifth = EntryOfId(good, 5), sixth = EntryOfId(good, 6), seventh = EntryOfId(good, 7);
    ASSERT_TRUE(fifth && sixth && seventh);

    std::vector<uint8_t> reserved = good;
    // Entries 5 and 15 are among the 16 that even an empty archive has, so no file uses them.
    PutEntry(reserved, 5, ExeMftEntry{4096, 100, 0, FLAG_ENTRY_USED | 0x40, 0, 9, 0});
    PutEntry(reserved, 15, ExeMftEntry{0, 0, 0, FLAG_ENTRY_USED, 0, 0, 0});

    std::vector<uint8_t> unreached = good;
    ExeMftEntry orphan = GetEntry(good, fifth);
    orphan.flags = FLAG_ENTRY_USED;  // no longer the start of a chain
    PutEntry(unreached, fifth, orphan);
    // The directory slot has to go as well, or id 5 would still point to an entry that no longer
    // starts a chain.
    EditDirectory(unreached, 5, 0, 0);

    std::vector<uint8_t> crossed = good;
    ExeMftEntry link = GetEntry(good, sixth);
    // Makes the chain of file 6 continue into the first entry of file 7, so both files would claim
    // the same stream.
    link.nextStream = seventh;
    PutEntry(crossed, sixth, link);

    struct Case {
        const char* name;
        // Refers to the vectors above, which must therefore outlive the cases.
        const std::vector<uint8_t>& image;
        bool repaired;
        uint32_t gone;  // an id that must have gone, or 0
    };
    const Case kCases[] = {
        {"reserved entries in use", reserved, false, 0},
        {"used entry reached by no chain", unreached, false, 5},
        {"chain into another file's first entry", crossed, true, 0},
    };
    for (const Case& c : kCases) {
        CMemDisk disk(c.image);
        EArchiveOpenResult result;
        ExeArchive* archive = disk.Open(true, &result);
        ASSERT_TRUE(archive) << c.name;
        EXPECT_EQ(archive->repaired, c.repaired) << c.name;
        if (c.repaired) {
            // The table before the newest one, which never saw file 20.
            EXPECT_TRUE(ExeArchiveFind(archive, 7, 0, nullptr)) << c.name;
            EXPECT_FALSE(ExeArchiveFind(archive, 20, 0, nullptr)) << c.name;
            ExeArchiveClose(archive, nullptr);
            // The model describes the newest table, and this case fell back to an older one, so
            // the full comparison below does not apply.
            continue;
        }
        Model expected = model;
        if (c.gone)
            expected.Delete(c.gone);
        ExpectHolds(archive, disk.Cache(), expected);
        // The freed entry and region are reused; the next table reopens.
        for (uint32_t id = 100; id < 104; ++id) {
            // 900 bytes need two blocks, as did the 705 bytes of file 5, so the region it left is
            // large enough to be reused.
            std::vector<uint8_t> data(900, uint8_t(id));
            ASSERT_TRUE(ExeArchiveWriteStream(archive, id, 0, nullptr, data.data(), uint32_t(data.size()), 0));
            expected.Write(id, 0, Blob{data, 0});
        }
        disk.Pump();
        ExeArchiveClose(archive, nullptr);
        CMemDisk again(disk.Cache());
        archive = again.Open(false, &result);
        ASSERT_TRUE(archive) << c.name;
        // The open must not need a repair now: the commit has written a table without the oddity
        // that was put in.
        EXPECT_FALSE(archive->repaired) << c.name;
        ExpectHolds(archive, again.Cache(), expected);
        ExeArchiveClose(archive, nullptr);
    }
}

TEST(ExeArchive, TableAndDirectoryDisagreementsAreRemoved) {
    Model model;
    const std::vector<uint8_t> good = SmallArchive(&model);
    struct Case {
        const char* name;
        // The slot of fileId is overwritten with newFileId and newMftIndex by EditDirectory, which
        // keeps both CRCs valid.
        uint32_t fileId, newFileId, newMftIndex;
        uint32_t gone;  // the id that must have disappeared
    };
    const Case cases[] = {
        {"table entry no id names", 5, 0, 0, 5},
        {"id naming a fixed entry", 6, 6, 2, 6},
        {"id naming an entry past the table", 7, 7, 100000, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = good;
        EditDirectory(image, c.fileId, c.newFileId, c.newMftIndex);
        CMemDisk disk(image);
        EArchiveOpenResult result;
        ExeArchive* archive = disk.Open(true, &result);
        ASSERT_TRUE(archive) << c.name;
        // With valid CRCs, a directory that disagrees with the table is settled while loading, by
        // dropping the id, and does not count as a repair.
        EXPECT_FALSE(archive->repaired) << c.name;
        EXPECT_FALSE(ExeArchiveFind(archive, c.gone, 0, nullptr)) << c.name;
        Model expected = model;
        expected.Delete(c.gone);
        ExpectHolds(archive, disk.Cache(), expected);
        // The next change commits the cleaned index; the freed regions are reusable.
        uint8_t byte = 1;
        ASSERT_TRUE(ExeArchiveWriteStream(archive, 999, 0, nullptr, &byte, 1, 0));
        disk.Pump();
        ExeArchiveClose(archive, nullptr);
        CMemDisk again(disk.Cache());
        archive = again.Open(false, &result);
        ASSERT_TRUE(archive) << c.name;
        expected.Write(999, 0, Blob{{1}, 0});
        ExpectHolds(archive, again.Cache(), expected);
        ExeArchiveClose(archive, nullptr);
    }
}

}  // namespace

namespace {

struct ProgressLog {
    std::vector<std::pair<uint32_t, uint32_t>> calls;
};

// user must point to a ProgressLog, which the tests pass to ExeArchiveOpen next to this function.
void RecordProgress(void* user, uint32_t numerator, uint32_t denominator) {
    static_cast<ProgressLog*>(user)->calls.push_back({numerator, denominator});
}

// Counts what the open reads through the disk's own callback.
struct CountingIo {
    // The disk's own callbacks, to which the counted reads are passed on together with the disk's
    // own user pointer.
    ExeArchiveIo inner;
    uint64_t bytesRead = 0;
    static bool ReadSync(void* user, uint64_t offset, void* data, uint32_t bytes) {
        auto* self = static_cast<CountingIo*>(user);
        // Counts the bytes asked for, whether or not the read succeeds.
        self->bytesRead += bytes;
        return self->inner.readSync(self->inner.user, offset, data, bytes);
    }
    // The result points back to this object, which must stay in place for as long as the archive
    // is open. The callbacks for writing, flushing and notification are null, so the archive can
    // only read.
    ExeArchiveIo Io() {
        ExeArchiveIo io = inner;
        io.user = this;
        io.readSync = ReadSync;
        io.writeSync = nullptr;
        io.writeAsync = nullptr;
        io.flush = nullptr;
        io.notifyAfter = nullptr;
        return io;
    }
};

}  // namespace

TEST(ExeArchive, RepairReportsProgressInSteps) {
    Model model;
    std::vector<uint8_t> good = SmallArchive(&model);
    // The added bytes are zeros and hold no table; they only give the scan more to read.
    good.resize((5u << 20) / 2);  // 2.5 MiB: three scan chunks
    struct Case {
        const char* name;
        bool scan;
        // With three chunks, a scan gives 3 + max(3, 10) = 13 steps. The corrupt flag alone needs
        // no scan, which leaves max(3, 10) = 10.
        uint32_t denominator;  // scan chunks + max(chunks, 10)
    } cases[] = {
        {"table pointer past the end", true, 3 + 10},
        {"corrupt flag", false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = good;
        if (c.scan)
            BytePutLe64(&image[16], image.size() + 4096);
        else
            PutU32(image, 28, ARCHIVE_HEADER_FLAG_CORRUPT);
        CMemDisk disk(image);
        ProgressLog log;
        EArchiveOpenResult result;
        ExeArchive* archive =
            ExeArchiveOpen(image.size(), false, disk.Io(false), RecordProgress, &log, &result);
        ASSERT_TRUE(archive);
        ExpectHolds(archive, disk.Cache(), model);
        ExeArchiveClose(archive, nullptr);

        ASSERT_GE(log.calls.size(), 2u);
        EXPECT_EQ(log.calls.front(), std::make_pair(0u, c.denominator));
        EXPECT_EQ(log.calls.back(), std::make_pair(c.denominator, c.denominator));
        // One call per step, counting up by one, then the end.
        for (size_t i = 0; i + 1 < log.calls.size(); ++i) {
            EXPECT_EQ(log.calls[i].first, i);
            EXPECT_EQ(log.calls[i].second, c.denominator);
        }
        EXPECT_LE(log.calls.size(), c.denominator + 1);
    }
    // An archive that needs no repair reports nothing.
    CMemDisk disk(good);
    ProgressLog log;
    EArchiveOpenResult result;
    ExeArchive* archive = ExeArchiveOpen(good.size(), false, disk.Io(false), RecordProgress, &log, &result);
    ASSERT_TRUE(archive);
    ExeArchiveClose(archive, nullptr);
    EXPECT_TRUE(log.calls.empty());
}

// A file crafted with a table lookalike in every block, each claiming the
// rest of the file, must not make the scan read quadratically much; the
// genuine tables before them are still found.
TEST(ExeArchive, ScanOfTableLookalikesStaysBounded) {
    Model model;
    std::vector<uint8_t> image = SmallArchive(&model);
    // Read before the next line overwrites the pointer that leads to the current table.
    uint32_t generation = ByteGetLe32(&image[ByteGetLe64(&image[16]) + 4]);
    BytePutLe64(&image[16], 1ull << 40);  // the table pointer is lost: scan
    // Rounds up to a block boundary, so that each lookalike starts where a real table could.
    const uint64_t junkStart = (image.size() + 511) / 512 * 512;
    const uint32_t lookalikes = 4096;
    // The 4096 extra bytes leave room for many entries after the start of even the last lookalike.
    image.resize(junkStart + uint64_t(lookalikes) * 512 + 4096, 0x5A);
    for (uint32_t k = 0; k < lookalikes; ++k) {
        uint64_t o = junkStart + uint64_t(k) * 512;
        // The number of whole entries that fit between this block and the end of the file, so the
        // claimed table covers nearly all of the rest.
        uint32_t n = uint32_t((image.size() - o) / MFT_ENTRY_BYTES);
        uint8_t* p = &image[o];
        memset(p, 0, INDEX_FIRST_FILE * MFT_ENTRY_BYTES);
        BytePutLe32(p, MFT_SIGNATURE);
        // Gives each lookalike a newer generation than the genuine tables, so a scan that prefers
        // the newest has reason to try them first.
        BytePutLe32(p + 4, generation + 1 + k);
        BytePutLe32(p + 12, n);
        ExeEntryEncode({0, ARCHIVE_HEADER_BYTES, 0, 3, 0, 0, 0}, p + INDEX_HEADER * MFT_ENTRY_BYTES);
        ExeEntryEncode({0, 0, 0, 3, 0, 0, 0}, p + INDEX_DIRECTORY * MFT_ENTRY_BYTES);
        // The entry agrees with the lookalike's real position and size, so the claim fails only
        // once the CRC over its bytes is compared.
        ExeEntryEncode({o, n * MFT_ENTRY_BYTES, 0, 3, 0, 0, 0}, p + INDEX_MFT * MFT_ENTRY_BYTES);
    }
    CMemDisk disk(image);
    CountingIo counting{disk.Io(false)};
    EArchiveOpenResult result;
    ExeArchive* archive = ExeArchiveOpen(image.size(), false, counting.Io(), nullptr, nullptr, &result);
    ASSERT_TRUE(archive);
    // The newest genuine table must win over 4096 lookalikes with higher generations.
    EXPECT_EQ(ExeArchiveGetGeneration(archive), generation);
    ExpectHolds(archive, disk.Cache(), model);
    ExeArchiveClose(archive, nullptr);
    // Without a bound this would be about lookalikes * size / 2 (about 4 GiB).
    EXPECT_LT(counting.bytesRead, 8 * image.size() + (32u << 20));
}
