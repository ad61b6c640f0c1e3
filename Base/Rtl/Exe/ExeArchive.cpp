// The archive container's index (ids, stream chains, free space) and its
// shadow commit: every change goes to free space, and a region the durable
// table names is freed only once a later table is on disk.
#include "Base/Rtl/Exe/ExeArchiveInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Log.h"

#include <algorithm>

// Writes the fields at fixed little-endian positions, 24 bytes in all, so the format on disk does
// not depend on struct padding or byte order. ExeEntryDecode reads the same positions; change both
// together.
void ExeEntryEncode(const ExeMftEntry& entry, uint8_t out[MFT_ENTRY_BYTES]) {
    BytePutLe64(out, entry.offset);
    BytePutLe32(out + 8, entry.size);
    BytePutLe16(out + 12, entry.extraBytes);
    out[14] = entry.flags;
    out[15] = entry.stream;
    BytePutLe32(out + 16, entry.nextStream);
    BytePutLe32(out + 20, entry.crc);
}

ExeMftEntry ExeEntryDecode(const uint8_t in[MFT_ENTRY_BYTES]) {
    ExeMftEntry entry;
    entry.offset = ByteGetLe64(in);
    entry.size = ByteGetLe32(in + 8);
    entry.extraBytes = ByteGetLe16(in + 12);
    entry.flags = in[14];
    entry.stream = in[15];
    entry.nextStream = ByteGetLe32(in + 16);
    entry.crc = ByteGetLe32(in + 20);
    return entry;
}

// The part of the header that changes: where the table lies, how long it is, and the flags.
// Pointing these bytes at a new table is what makes a commit take effect.
void ExeArchiveEncodeTail(ExeArchive* a, uint8_t out[16]) {
    BytePutLe64(out, a->mftOffset);
    BytePutLe32(out + 8, a->mftBytes);
    BytePutLe32(out + 12, a->headerFlags);
}

// Rounds up to whole blocks; with 512-byte blocks, 1000 becomes 1024 and 1024 stays. The mask
// works only if blockSize is a power of two, and it is widened before being inverted so that the
// upper half of a large size survives.
uint64_t ExeArchiveRound(const ExeArchive* a, uint64_t bytes) {
    return (bytes + a->blockSize - 1) & ~uint64_t(a->blockSize - 1);
}

// The bytes are encoded into the archive itself, so they outlive this call while the asynchronous
// write is under way.
static void WriteTail(ExeArchive* a) {
    ExeArchiveEncodeTail(a, a->tailBytes);
    a->io.writeAsync(a->io.user, 16, a->tailBytes, 16);
}

// ---- free space ----

static void FreeInsert(ExeArchive* a, uint64_t offset, uint64_t size) {
    // Free space is kept in two views, by size for Allocate and by offset for merging neighbours.
    // Both must change together, so go through FreeInsert and FreeErase.
    a->freeBySize.insert({size, offset});
    a->freeByOffset[offset] = size;
}

// The size must be the span's exact current size, since it is part of the key in freeBySize.
static void FreeErase(ExeArchive* a, uint64_t offset, uint64_t size) {
    a->freeBySize.erase({size, offset});
    a->freeByOffset.erase(offset);
}

// A region of a page or more starts on a page boundary, so that reading it
// whole touches no more pages than its size needs. The few blocks skipped to
// get there stay free space, where smaller streams fill them.
constexpr uint64_t PAGE_BYTES = 4096;

// align must be a power of two.
static uint64_t AlignUp(uint64_t offset, uint64_t align) {
    return (offset + align - 1) & ~(align - 1);
}

// Takes the region out of the free span at offset and returns what is left
// on either side of it to free space.
static uint64_t TakeFromSpan(ExeArchive* a, uint64_t offset, uint64_t spanSize, uint64_t start, uint64_t rounded) {
    // With 512-byte blocks, taking 4096 bytes at 4096 from a span at 512 of 8192 bytes puts back
    // 3584 bytes at 512 and 512 bytes at 8192. The two remainders cannot touch each other, so no
    // merging is needed.
    FreeErase(a, offset, spanSize);
    if (start > offset)
        FreeInsert(a, offset, start - offset);
    if (offset + spanSize > start + rounded)
        FreeInsert(a, start + rounded, offset + spanSize - (start + rounded));
    return start;
}

// Returns the offset of a region of size bytes, rounded up to blocks. It tries snug free spans
// first, then one that is certain to fit, and extends the data only when neither exists. The
// region leaves free space at once, and callers must record it in an entry or it is lost.
static uint64_t Allocate(ExeArchive* a, uint32_t size) {
    ASSERT(size);
    uint64_t rounded = ExeArchiveRound(a, size);
    // Taking the larger of the two keeps regions on block boundaries when a block is bigger than a
    // page.
    uint64_t align = size >= PAGE_BYTES ? std::max<uint64_t>(PAGE_BYTES, a->blockSize) : a->blockSize;
    // Best fit among the spans that might hold the region only when it is
    // shifted onto its boundary (a bounded look); a span of the region plus a
    // boundary's worth of blocks always holds it.
    uint64_t sureFit = rounded + align - a->blockSize;
    uint32_t looked = 0;
    for (auto it = a->freeBySize.lower_bound({rounded, 0});
         it != a->freeBySize.end() && it->first < sureFit && looked < 16; ++it, ++looked) {
        auto [spanSize, offset] = *it;
        uint64_t start = AlignUp(offset, align);
        if (start + rounded <= offset + spanSize)
            return TakeFromSpan(a, offset, spanSize, start, rounded);
    }
    // Sizes sort first and offsets second, so this is the smallest sufficient span, and the lowest
    // one among equals.
    auto it = a->freeBySize.lower_bound({sureFit, 0});
    if (it != a->freeBySize.end()) {
        auto [spanSize, offset] = *it;
        return TakeFromSpan(a, offset, spanSize, AlignUp(offset, align), rounded);
    }
    // Past the end of data no table names anything, so the skipped blocks
    // are free at once.
    uint64_t start = AlignUp(a->endOfData, align);
    if (start > a->endOfData)
        FreeInsert(a, a->endOfData, start - a->endOfData);
    a->endOfData = start + rounded;
    return start;
}

// Puts the region on the pending list instead of into free space, because the table on disk may
// still name it. An empty stream has no region. The size is rounded as Allocate rounded it, so the
// whole region comes back.
static void FreeRegion(ExeArchive* a, const ExeMftEntry& entry) {
    if (entry.size)
        a->pending.push_back({entry.offset, ExeArchiveRound(a, entry.size)});
}

// Returns a region to free space, merging it with free neighbours, or shortens the data when the
// region is the last one. Call it only for regions that no table a restart could load still names.
void ExeArchiveReleaseSpan(ExeArchive* a, const ExeSpan& span) {
    ASSERT(span.size == ExeArchiveRound(a, span.size));
    uint64_t offset = span.offset;
    uint64_t end = offset + span.size;
    ASSERT(end <= a->endOfData);
    if (end < a->endOfData) {
        auto next = a->freeByOffset.lower_bound(offset);
        if (next != a->freeByOffset.begin()) {
            auto prev = std::prev(next);
            // The asserts on both neighbours catch a region released twice or overlapping free
            // space.
            ASSERT(prev->first + prev->second <= offset);
            if (prev->first + prev->second == offset) {
                offset = prev->first;
                FreeErase(a, prev->first, prev->second);
            }
        }
        // Looked up by the original offset, as only the start of the span may have moved.
        // Releasing 1024 to 2048 between free spans at 512 (512 bytes) and 2048 (1024 bytes)
        // leaves one span at 512 of 2560 bytes.
        next = a->freeByOffset.lower_bound(span.offset);
        if (next != a->freeByOffset.end()) {
            ASSERT(end <= next->first);
            if (next->first == end) {
                end += next->second;
                FreeErase(a, next->first, next->second);
            }
        }
        FreeInsert(a, offset, end - offset);
        return;
    }
    // The region was last, so the end moves back to its start, and past a free span that now
    // touches the end. One step is enough, because neighbouring free spans have already been
    // merged.
    a->endOfData = offset;
    if (!a->freeByOffset.empty()) {
        auto last = std::prev(a->freeByOffset.end());
        if (last->first + last->second == a->endOfData) {
            a->endOfData = last->first;
            FreeErase(a, last->first, last->second);
        }
    }
}

// ---- ids and chains ----

void ExeArchiveClearIndex(ExeArchive* a) {
    a->slots.clear();
    a->freeSlots.clear();
    a->slotOfId.Clear();
    a->idsOfMft.clear();
}

// Enters the id in all three places: the slot list that is written as the directory, the lookup by
// id, and the list of ids per table index. Several ids may name one chain, but an id may be
// present only once.
void ExeArchiveAddId(ExeArchive* a, uint32_t fileId, uint32_t mftIndex) {
    ASSERT(fileId != FILE_ID_UNUSED);
    ASSERT(!a->slotOfId.Contains(fileId));
    uint32_t slot;
    if (!a->freeSlots.empty()) {
        slot = a->freeSlots.back();
        a->freeSlots.pop_back();
    } else {
        slot = uint32_t(a->slots.size());
        a->slots.push_back({});
    }
    a->slots[slot] = {fileId, mftIndex};
    a->slotOfId.Add(fileId, slot, mftIndex);
    a->idsOfMft[mftIndex].push_back(fileId);
}

// Removes the id; true when it was the last id naming its table index.
static bool RemoveId(ExeArchive* a, uint32_t fileId, uint32_t* mftIndex) {
    const ExeIdTable::Entry* found = a->slotOfId.Find(fileId);
    ASSERT(found);
    // Copied before Remove, because found points into the table being changed.
    uint32_t slot = found->slot;
    a->slotOfId.Remove(fileId);
    *mftIndex = a->slots[slot].mftIndex;
    // A hole in the middle keeps its place in the directory under the unused id, so the other
    // slots keep their numbers.
    a->slots[slot] = {FILE_ID_UNUSED, 0};
    // Only the removed slot is popped, even if the one before it is a hole too: that hole is still
    // listed in freeSlots, which must not name a slot past the end.
    if (slot + 1 == a->slots.size())
        a->slots.pop_back();
    else
        a->freeSlots.push_back(slot);
    auto ids = a->idsOfMft.find(*mftIndex);
    ASSERT(ids != a->idsOfMft.end());
    auto& list = ids->second;
    list.erase(std::find(list.begin(), list.end(), fileId));
    if (!list.empty())
        return false;
    a->idsOfMft.erase(ids);
    return true;
}

// Drops the id and ignores whether it was the last one, so the chain's entries and regions stay;
// freeing them is left to the caller.
void ExeArchiveRemoveId(ExeArchive* a, uint32_t fileId) {
    uint32_t mftIndex;
    RemoveId(a, fileId, &mftIndex);
}

void ExeArchiveRemoveIdsOf(ExeArchive* a, uint32_t mftIndex) {
    auto ids = a->idsOfMft.find(mftIndex);
    if (ids == a->idsOfMft.end())
        return;
    // Works on a copy, because each removal edits the stored list and the last one erases it.
    std::vector<uint32_t> list = ids->second;
    for (uint32_t id : list)
        ExeArchiveRemoveId(a, id);
    ASSERT(!a->idsOfMft.count(mftIndex));
}

// Clears the entry for reuse. As with the slots, just this one is popped at the end, since earlier
// free entries are still listed in freeEntries.
static void FreeEntry(ExeArchive* a, uint32_t index) {
    ASSERT(index >= INDEX_FIRST_FILE);
    a->entries[index] = {};
    if (index + 1 == a->entries.size())
        a->entries.pop_back();
    else
        a->freeEntries.push_back(index);
}

// Frees each stream's region and entry. The ids that name the chain are not touched, so they must
// be gone already or they would point at freed entries.
void ExeArchiveDeleteChain(ExeArchive* a, uint32_t firstIndex) {
    ASSERT(firstIndex >= INDEX_FIRST_FILE);
    ASSERT(firstIndex < a->entries.size());
    ASSERT(a->entries[firstIndex].flags & FLAG_ENTRY_USED);
    ASSERT(a->entries[firstIndex].flags & FLAG_FIRST_STREAM);
    uint32_t index = firstIndex;
    while (index) {
        ASSERT(index < a->entries.size());
        // A copy, because FreeEntry clears the entry and nextStream is still needed to go on.
        ExeMftEntry entry = a->entries[index];
        FreeRegion(a, entry);
        FreeEntry(a, index);
        index = entry.nextStream;
    }
}

// Returns 0 for an unknown id. That cannot be mistaken for a chain, as files begin at
// INDEX_FIRST_FILE.
static uint32_t FirstIndexOf(ExeArchive* a, uint32_t fileId) {
    const ExeIdTable::Entry* found = a->slotOfId.Find(fileId);
    if (!found)
        return 0;
    uint32_t first = found->mftIndex;
    ASSERT(first >= INDEX_FIRST_FILE);
    ASSERT(first < a->entries.size());
    ASSERT(a->entries[first].flags & FLAG_FIRST_STREAM);
    return first;
}

// Walks the links until nextStream is 0 and returns 0 if no entry has the stream number.
static uint32_t FindInChain(ExeArchive* a, uint32_t first, uint8_t stream) {
    for (uint32_t index = first; index; index = a->entries[index].nextStream) {
        ASSERT(index < a->entries.size());
        if (a->entries[index].stream == stream)
            return index;
    }
    return 0;
}

// Makes an entry that has no region yet. With first 0 it starts a new chain; otherwise it is
// linked in right behind the first entry, so adding C to A, B gives A, C, B and the index the ids
// name stays the same.
static uint32_t NewEntry(ExeArchive* a, uint8_t stream, uint32_t first) {
    uint32_t index;
    if (!a->freeEntries.empty()) {
        index = a->freeEntries.back();
        a->freeEntries.pop_back();
    } else {
        index = uint32_t(a->entries.size());
        a->entries.push_back({});
    }
    // Taken after the vector may have grown, which would have left an earlier reference dangling.
    ExeMftEntry& entry = a->entries[index];
    ASSERT(!(entry.flags & FLAG_ENTRY_USED));
    entry = {};
    entry.stream = stream;
    if (!first) {
        entry.flags = FLAG_ENTRY_USED | FLAG_FIRST_STREAM;
    } else {
        entry.flags = FLAG_ENTRY_USED;
        entry.nextStream = a->entries[first].nextStream;
        a->entries[first].nextStream = index;
    }
    return index;
}

// ---- the commit protocol ----

void ExeArchiveBeginModification(ExeArchive* a) {
    ASSERT(!a->dirty);
    a->dirty = true;
    // During a commit the header already carries the modifying flag, and dirty keeps
    // ExeArchiveNotify from clearing it, so no write is needed.
    if (a->writeState != STATE_READY || a->failed)
        return;
    ASSERT(!(a->headerFlags & ARCHIVE_HEADER_FLAG_MODIFYING));
    a->headerFlags |= ARCHIVE_HEADER_FLAG_MODIFYING;
    WriteTail(a);
}

static void MarkModified(ExeArchive* a) {
    if (!a->dirty)
        ExeArchiveBeginModification(a);
}

// Call this after a change is complete, never halfway: the commit it may start writes out the
// index as it stands.
static void CommitIfDue(ExeArchive* a) {
    if (a->autoCommit && !a->commitHolds && a->dirty && a->writeState == STATE_READY && !a->failed)
        ExeArchiveCommit(a);
}

// Writes the directory and the table to new regions and asks for a flush. The header goes on
// naming the old table until ExeArchiveNotify hears that the flush is done, so an interruption
// before then leaves the old state readable.
void ExeArchiveCommit(ExeArchive* a) {
    ASSERT(a->dirty);
    ASSERT(a->writeState == STATE_READY);
    ASSERT(a->headerFlags & ARCHIVE_HEADER_FLAG_MODIFYING);
    // Cleared at the start, so that a change made while the commit is in flight sets it again and
    // is picked up by a later one.
    a->dirty = false;
    a->committing.insert(a->committing.end(), a->pending.begin(), a->pending.end());
    a->pending.clear();

    // The directory, to a new region.
    uint32_t dirBytes = uint32_t(a->slots.size() * sizeof(ExeDirSlot));
    a->dirBytes.resize(dirBytes);
    for (size_t i = 0; i < a->slots.size(); ++i) {
        BytePutLe32(&a->dirBytes[i * 8], a->slots[i].fileId);
        BytePutLe32(&a->dirBytes[i * 8 + 4], a->slots[i].mftIndex);
    }
    ExeMftEntry& dir = a->entries[INDEX_DIRECTORY];
    // The pending list was emptied just above, so the old directory, and the old table below, wait
    // there and are released by the next commit rather than this one.
    FreeRegion(a, dir);
    dir = {dirBytes ? Allocate(a, dirBytes) : 0,    dirBytes, 0, FLAG_ENTRY_USED | FLAG_FIRST_STREAM, 0, 0,
           CrcCalc(0, a->dirBytes.data(), dirBytes)};
    if (dirBytes)
        a->io.writeAsync(a->io.user, dir.offset, a->dirBytes.data(), dirBytes);

    // The table, to a new region; its own entry carries the CRC of the rest.
    a->generation = a->generation == 0xFFFFFFFFu ? 1 : a->generation + 1;
    // Nothing below adds entries, so the count holds for the whole table. The directory has to be
    // placed first, because its offset and CRC are part of the table.
    uint32_t count = uint32_t(a->entries.size());
    uint32_t tableBytes = count * MFT_ENTRY_BYTES;
    ExeMftEntry& mft = a->entries[INDEX_MFT];
    FreeRegion(a, mft);
    mft.offset = Allocate(a, tableBytes);
    mft.size = tableBytes;
    mft.crc = 0;
    a->mftBytesBuffer.assign(tableBytes, 0);
    uint8_t* table = a->mftBytesBuffer.data();
    // The place of entry 0 holds the signature, the generation and the entry count, which is why
    // the loop starts at 1 and why index 0 can mean "none" in chains.
    BytePutLe32(table, MFT_SIGNATURE);
    BytePutLe32(table + 4, a->generation);
    BytePutLe32(table + 12, count);
    for (uint32_t i = 1; i < count; ++i)
        ExeEntryEncode(a->entries[i], table + i * MFT_ENTRY_BYTES);
    // Two chained calls cover everything before and after the table's own entry. That entry holds
    // the result, so it cannot be part of it, and it is encoded again once the CRC is known.
    uint32_t crc = CrcCalc(0, table, INDEX_MFT * MFT_ENTRY_BYTES);
    crc = CrcCalc(crc, table + (INDEX_MFT + 1) * MFT_ENTRY_BYTES,
                  tableBytes - (INDEX_MFT + 1) * MFT_ENTRY_BYTES);
    mft.crc = crc;
    ExeEntryEncode(mft, table + INDEX_MFT * MFT_ENTRY_BYTES);
    a->io.writeAsync(a->io.user, mft.offset, table, tableBytes);

    // Kept apart from mftOffset and mftBytes, so a header written before the flush completes would
    // still name the old table.
    a->commitMftOffset = mft.offset;
    a->commitMftBytes = tableBytes;
    // The state is set before flush is called, so a notification arriving straight from that call
    // would find it.
    a->writeState = STATE_MFT_FLUSH;
    a->io.flush(a->io.user);
}

static void FailCommit(ExeArchive* a) {
    // The header may or may not name the new table now: keep every region
    // either table names, and change nothing more in this session.
    LogWrite(LOG_ERROR, "Archive commit failed; keeping generation %u", a->durableGeneration);
    // Stops every later change and commit. The regions return to pending, and with no further
    // commit nothing there is released.
    a->failed = true;
    a->pending.insert(a->pending.begin(), a->committing.begin(), a->committing.end());
    a->committing.clear();
    a->writeState = STATE_READY;
}

// Drives a commit through its two waits. Once the table is flushed, the header is pointed at it
// and flushed in turn; once the marker arrives, the replaced regions are freed. A code that does
// not fit the current state is ignored, and so is a failure reported while no commit is running.
void ExeArchiveNotify(ExeArchive* archive, uint32_t code, bool failed) {
    ASSERT(archive);
    ExeArchive* a = archive;
    if (failed) {
        if (a->writeState != STATE_READY)
            FailCommit(a);
        return;
    }
    if (a->writeState == STATE_MFT_FLUSH && code == ARCHIVE_NOTIFY_FLUSH) {
        a->mftOffset = a->commitMftOffset;
        a->mftBytes = a->commitMftBytes;
        WriteTail(a);
        a->writeState = STATE_HEADER_FLUSH;
        a->io.flush(a->io.user);
        a->io.notifyAfter(a->io.user);
        return;
    }
    if (a->writeState == STATE_HEADER_FLUSH && code == ARCHIVE_NOTIFY_MARKER) {
        a->durableGeneration = a->generation;
        // Not earlier: until the header is on disk, a restart could still load the old table, and
        // its regions must not be overwritten.
        for (const ExeSpan& span : a->committing)
            ExeArchiveReleaseSpan(a, span);
        a->committing.clear();
        a->writeState = STATE_READY;
        // Changes made meanwhile keep the modifying flag set, even if the next commit is held
        // back. Otherwise the flag is cleared in a further header write.
        if (a->dirty) {
            CommitIfDue(a);
        } else if (a->headerFlags & ARCHIVE_HEADER_FLAG_MODIFYING) {
            a->headerFlags &= ~ARCHIVE_HEADER_FLAG_MODIFYING;
            WriteTail(a);
        }
    }
}

// ---- operations ----

bool ExeArchiveFind(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* mftIndex) {
    ASSERT(archive);
    ASSERT(fileId != FILE_ID_UNUSED);
    uint32_t first = FirstIndexOf(archive, fileId);
    uint32_t index = first ? FindInChain(archive, first, stream) : 0;
    if (mftIndex)
        *mftIndex = index;
    return index != 0;
}

// All three results are required and become 0 when the stream is not found, whereas ExeArchiveFind
// accepts a null pointer.
bool ExeArchiveFindStream(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* mftIndex,
                          uint32_t* bytes, uint16_t* extraBytes) {
    uint32_t index;
    bool found = ExeArchiveFind(archive, fileId, stream, &index);
    *mftIndex = index;
    *bytes = found ? archive->entries[index].size : 0;
    *extraBytes = found ? archive->entries[index].extraBytes : 0;
    return found;
}

void ExeArchiveGetStream(ExeArchive* archive, uint32_t mftIndex, uint64_t* offset, uint32_t* bytes,
                         uint32_t* crc) {
    ASSERT(archive);
    ASSERT(mftIndex < archive->entries.size());
    const ExeMftEntry& entry = archive->entries[mftIndex];
    *offset = entry.offset;
    *bytes = entry.size;
    *crc = entry.crc;
}

// Replaces or creates one stream without writing over its old data: the new bytes get a fresh
// region and the old one goes to pending. A size of 0 leaves an entry without a region. Returns
// false once a commit has failed.
bool ExeArchiveWriteStream(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* uniqueStreamId,
                           const void* data, uint32_t size, uint16_t extraBytes) {
    ASSERT(archive);
    ASSERT(fileId != FILE_ID_UNUSED);
    ASSERT(archive->writable);
    ASSERT(extraBytes <= size);
    ExeArchive* a = archive;
    if (a->failed)
        return false;
    MarkModified(a);
    uint32_t first = FirstIndexOf(a, fileId);
    uint32_t index;
    if (!first) {
        index = NewEntry(a, stream, 0);
        ExeArchiveAddId(a, fileId, index);
    } else {
        index = FindInChain(a, first, stream);
        if (!index)
            index = NewEntry(a, stream, first);
    }
    // The reference is taken after NewEntry, which may move the entries.
    ExeMftEntry& entry = a->entries[index];
    FreeRegion(a, entry);
    entry.offset = size ? Allocate(a, size) : 0;
    entry.size = size;
    entry.extraBytes = extraBytes;
    entry.crc = CrcCalc(0, data, size);
    if (size)
        a->io.writeAsync(a->io.user, entry.offset, data, size);
    // By now the data write has been issued, so the flush of a commit started here comes after it.
    CommitIfDue(a);
    if (uniqueStreamId)
        *uniqueStreamId = index;
    return true;
}

bool ExeArchiveDelete(ExeArchive* archive, uint32_t fileId) {
    ASSERT(archive);
    ASSERT(fileId != FILE_ID_UNUSED);
    ASSERT(archive->writable);
    ExeArchive* a = archive;
    // Checked before MarkModified, so a call that changes nothing does not make the archive dirty.
    if (a->failed || !a->slotOfId.Contains(fileId))
        return false;
    MarkModified(a);
    uint32_t mftIndex;
    // The chain goes only with its last id; while another id still names it, deleting removes just
    // this name.
    if (RemoveId(a, fileId, &mftIndex))
        ExeArchiveDeleteChain(a, mftIndex);
    CommitIfDue(a);
    return true;
}

// Makes linkFileId another name for the existing file's chain. If 9 was the sole id of chain 30
// and 5 names chain 20, linking 9 to 5 deletes chain 30 and leaves both ids on 20.
bool ExeArchiveLink(ExeArchive* archive, uint32_t linkFileId, uint32_t existingFileId) {
    ASSERT(archive);
    ASSERT(linkFileId != FILE_ID_UNUSED && existingFileId != FILE_ID_UNUSED);
    ASSERT(archive->writable);
    ExeArchive* a = archive;
    uint32_t first = FirstIndexOf(a, existingFileId);
    if (!first || a->failed)
        return false;
    if (linkFileId == existingFileId)
        return true;
    MarkModified(a);
    uint32_t oldIndex;
    // If the link already names the same chain, existingFileId still holds it, so RemoveId returns
    // false and the chain is kept.
    if (a->slotOfId.Contains(linkFileId) && RemoveId(a, linkFileId, &oldIndex) && oldIndex != first)
        ExeArchiveDeleteChain(a, oldIndex);
    ExeArchiveAddId(a, linkFileId, first);
    CommitIfDue(a);
    return true;
}

bool ExeArchiveGetIdRange(ExeArchive* archive, uint32_t fileId, uint32_t* lowestFileId,
                          uint32_t* highestFileId) {
    ASSERT(archive);
    ASSERT(lowestFileId && highestFileId);
    *lowestFileId = *highestFileId = 0;
    uint32_t first = FirstIndexOf(archive, fileId);
    if (!first)
        return false;
    // The list is never empty here, because RemoveId erases it together with its last id, so the
    // results of min_element and max_element can be dereferenced.
    const auto& ids = archive->idsOfMft[first];
    *lowestFileId = *std::min_element(ids.begin(), ids.end());
    *highestFileId = *std::max_element(ids.begin(), ids.end());
    return true;
}

// Appends one record per stream, in order of the chains' first indexes; all streams of a chain
// carry the same lowest and highest id.
void ExeArchiveListFiles(ExeArchive* archive, std::vector<ExeArchiveFileRecord>* records) {
    ASSERT(archive);
    std::vector<uint32_t> firsts;
    for (const auto& [index, ids] : archive->idsOfMft)
        firsts.push_back(index);
    std::sort(firsts.begin(), firsts.end());
    for (uint32_t first : firsts) {
        const auto& ids = archive->idsOfMft[first];
        uint32_t low = *std::min_element(ids.begin(), ids.end());
        uint32_t high = *std::max_element(ids.begin(), ids.end());
        for (uint32_t index = first; index; index = archive->entries[index].nextStream) {
            const ExeMftEntry& entry = archive->entries[index];
            records->push_back({entry.offset, entry.size + entry.extraBytes, entry.stream, 0, 0, low, high});
        }
    }
}

// Outstanding changes are committed at once whichever way the switch is set, unless commits are
// held, one is running, or one has failed.
void ExeArchiveSetAutoCommit(ExeArchive* archive, bool on) {
    ASSERT(archive);
    archive->autoCommit = on;
    if (archive->dirty && !archive->commitHolds && archive->writeState == STATE_READY && !archive->failed)
        ExeArchiveCommit(archive);
}

// Holds nest: after two holds, the second release is the one that may commit. This groups several
// operations into a single commit.
void ExeArchiveHoldCommits(ExeArchive* archive, bool hold) {
    ASSERT(archive);
    if (hold) {
        ++archive->commitHolds;
        return;
    }
    ASSERT(archive->commitHolds);
    if (!--archive->commitHolds)
        CommitIfDue(archive);
}

void ExeArchiveMarkCorrupt(ExeArchive* archive) {
    ASSERT(archive);
    if (!archive->writable)
        return;
    archive->headerFlags |= ARCHIVE_HEADER_FLAG_CORRUPT;
    // While a commit is running the flag is only set in memory, and it goes out with the next
    // header that commit writes.
    if (archive->writeState == STATE_READY && !archive->failed)
        WriteTail(archive);
}

// Frees the archive without committing, so changes still outstanding are dropped from the index on
// disk. The end of data is read first because the object is gone afterwards.
void ExeArchiveClose(ExeArchive* archive, uint64_t* endOfData) {
    ASSERT(archive);
    if (endOfData)
        *endOfData = archive->endOfData;
    delete archive;
}

// The last generation confirmed on disk; a commit in progress already uses a later number.
uint32_t ExeArchiveGetGeneration(const ExeArchive* archive) {
    return archive->durableGeneration;
}
bool ExeArchiveIsCommitting(const ExeArchive* archive) {
    return archive->writeState != STATE_READY;
}
// False during a commit unless something has changed since it began, so ask ExeArchiveIsCommitting
// as well to learn whether everything is on disk.
bool ExeArchiveIsDirty(const ExeArchive* archive) {
    return archive->dirty;
}
bool ExeArchiveHasFailed(const ExeArchive* archive) {
    return archive->failed;
}
uint64_t ExeArchiveGetEndOfData(const ExeArchive* archive) {
    return archive->endOfData;
}
uint32_t ExeArchiveGetBlockSize(const ExeArchive* archive) {
    return archive->blockSize;
}
