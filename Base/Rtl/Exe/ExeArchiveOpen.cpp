// Opening an archive file: header checks, loading the table and directory
// with every size, offset, index and CRC checked (the file may be damaged or
// crafted), repair by scanning for the newest intact table and verifying
// every stream, and creating a new archive in an empty file.
#include "Base/Rtl/Exe/ExeArchiveInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// State passed through one open: the archive being filled, the file size that offsets are checked
// against, and whether the disk failed. The loaders return false both for a failed check and for a
// failed read, so ioError is what tells damage, which repair may cure, from a disk error, which
// ends the open. Nothing resets it once set.
struct OpenContext {
    ExeArchive* a;
    uint64_t fileBytes;
    bool ioError;
    // Bytes that loading candidate tables and directories may still read
    // during a scan. Genuine tables do not overlap, so a damaged archive
    // never comes near it; a crafted file full of table lookalikes that each
    // claim the rest of the file would otherwise cost time quadratic in its size.
    uint64_t scanBudget = UINT64_MAX;
};

// Takes bytes from the scan budget; false when it is spent.
bool Spend(OpenContext* c, uint64_t bytes) {
    // A refused request empties the budget, so smaller candidates later in the scan are refused as
    // well instead of using up the remainder.
    if (bytes > c->scanBudget) {
        c->scanBudget = 0;
        return false;
    }
    c->scanBudget -= bytes;
    return true;
}

// Reading zero bytes succeeds without calling the opener. A failed read also sets ioError, which
// ExeArchiveOpen consults before it calls a file damaged.
bool ReadSync(OpenContext* c, uint64_t offset, void* data, uint32_t bytes) {
    if (!bytes)
        return true;
    if (c->a->io.readSync(c->a->io.user, offset, data, bytes))
        return true;
    c->ioError = true;
    return false;
}

// Zero is refused and 1 accepted. Alignment tests mask with blockSize - 1, which works only for a
// power of two: 512 & 511 is 0, while 768 & 767 is 512.
bool IsPow2(uint32_t x) {
    return x && !(x & (x - 1));
}

// Compares by subtraction because offset + bytes could wrap: offset 2^64 - 16 with 32 bytes would
// add up to 16 and seem to fit. An empty range at the very end of the file counts as inside.
bool InFile(uint64_t offset, uint64_t bytes, uint64_t fileBytes) {
    return offset <= fileBytes && bytes <= fileBytes - offset;
}

bool IsFixedEntry(const ExeMftEntry& e) {
    return e.extraBytes == 0 && (e.flags & (FLAG_ENTRY_USED | FLAG_FIRST_STREAM)) == 3 && e.stream == 0 &&
           e.nextStream == 0;
}

// Loads the table at offset o of m bytes into the archive; false when any
// check fails (the archive's index is then to be discarded).
bool LoadMft(OpenContext* c, uint64_t o, uint32_t m, uint32_t* generation) {
    ExeArchive* a = c->a;
    // At least 16 entries, 384 bytes, are required, so the fixed-size reads and the CRC ranges
    // below stay inside the table.
    if (m % MFT_ENTRY_BYTES || m / MFT_ENTRY_BYTES < INDEX_FIRST_FILE || !InFile(o, m, c->fileBytes))
        return false;
    uint32_t n = m / MFT_ENTRY_BYTES;
    // The fixed first 16 entries are checked before anything of the table's
    // claimed size is allocated or read.
    const uint32_t first = INDEX_FIRST_FILE * MFT_ENTRY_BYTES;
    uint8_t head[INDEX_FIRST_FILE * MFT_ENTRY_BYTES];
    if (!Spend(c, first) || !ReadSync(c, o, head, first))
        return false;
    // Entry 0 holds signature, generation, a zero and the entry count instead of a stream. The
    // count must match the size the caller gave: 480 bytes go only with a count of 20.
    if (ByteGetLe32(&head[0]) != MFT_SIGNATURE || ByteGetLe32(&head[8]) != 0 || ByteGetLe32(&head[12]) != n)
        return false;
    *generation = ByteGetLe32(&head[4]);

    ExeMftEntry fixed[INDEX_FIRST_FILE] = {};
    for (uint32_t i = 1; i < INDEX_FIRST_FILE; ++i)
        fixed[i] = ExeEntryDecode(&head[i * MFT_ENTRY_BYTES]);
    for (uint32_t i : {INDEX_HEADER, INDEX_DIRECTORY, INDEX_MFT})
        if (!IsFixedEntry(fixed[i]))
            return false;
    if (fixed[INDEX_HEADER].offset != 0 || fixed[INDEX_HEADER].size != ARCHIVE_HEADER_BYTES)
        return false;
    // The table must name its own place and size. A byte copy of a table lying elsewhere, for
    // instance inside a stored file, still carries the old offset and is refused here.
    if (fixed[INDEX_MFT].offset != o || fixed[INDEX_MFT].size != m)
        return false;
    std::vector<uint8_t> table(m);
    memcpy(table.data(), head, first);
    if (n > INDEX_FIRST_FILE) {
        ASSERT(m > first);
        if (!Spend(c, m - first) || !ReadSync(c, o + first, &table[first], m - first))
            return false;
    }
    std::vector<ExeMftEntry> entries(n);
    std::copy(fixed, fixed + INDEX_FIRST_FILE, entries.begin());
    // The table's CRC is stored in its own entry 3, so that entry is left out: the sum runs over
    // bytes 0 to 71 and continues from byte 96 to the end.
    uint32_t crc = CrcCalc(0, table.data(), INDEX_MFT * MFT_ENTRY_BYTES);
    crc = CrcCalc(crc, &table[(INDEX_MFT + 1) * MFT_ENTRY_BYTES], m - (INDEX_MFT + 1) * MFT_ENTRY_BYTES);
    if (crc != entries[INDEX_MFT].crc)
        return false;

    // Entries 4 to 15 are reserved: whatever they hold is ignored.
    for (uint32_t i = INDEX_MFT + 1; i < INDEX_FIRST_FILE; ++i)
        entries[i] = {};
    for (uint32_t i = INDEX_FIRST_FILE; i < n; ++i)
        entries[i] = ExeEntryDecode(&table[i * MFT_ENTRY_BYTES]);

    // Every chain starts at a used first-stream entry and stays at indexes
    // from 16 below n, on used entries that are not first-stream entries
    // themselves (following one would let deleting this file free entries
    // that another file still links to), and no entry is in two chains.
    std::vector<uint8_t> seen(n, 0);
    // The seen marks also end a looping chain: coming back to an entry already visited fails the
    // load instead of running forever. A next index of 0 ends a chain, which is unambiguous
    // because entry 0 is the descriptor.
    for (uint32_t i = INDEX_FIRST_FILE; i < n; ++i) {
        if ((entries[i].flags & 3) != 3)
            continue;
        seen[i] = 1;
        for (uint32_t next = entries[i].nextStream; next; next = entries[next].nextStream) {
            if (next < INDEX_FIRST_FILE || next >= n || seen[next] ||
                (entries[next].flags & 3) != FLAG_ENTRY_USED)
                return false;
            seen[next] = 1;
        }
    }
    // An entry no chain reaches belongs to no file: it becomes a free entry
    // and its region free space.
    uint32_t orphans = 0;
    for (uint32_t i = INDEX_FIRST_FILE; i < n; ++i) {
        ExeMftEntry& e = entries[i];
        if (!seen[i]) {
            orphans += (e.flags & FLAG_ENTRY_USED) != 0;
            e = {};
            continue;
        }
        if (e.flags & ~(FLAG_ENTRY_USED | FLAG_FIRST_STREAM) || e.extraBytes > e.size)
            return false;
        // An empty stream owns no region, so its offset must be 0. The region checks below skip
        // entries of size 0.
        if (!e.size && e.offset)
            return false;
    }
    if (orphans)
        LogWrite(LOG_ERROR, "Archive table: %u entries belong to no file and become free", orphans);
    // Starts at 1 so that the regions of the header, directory and table are checked along with
    // the files. Entry 0 is skipped because its bytes are not an offset and size.
    for (uint32_t i = 1; i < n; ++i) {
        const ExeMftEntry& e = entries[i];
        if (e.size && (e.offset & (a->blockSize - 1) || !InFile(e.offset, e.size, c->fileBytes)))
            return false;
    }

    // Free space is what no region covers.
    std::vector<uint32_t> order;
    for (uint32_t i = 1; i < n; ++i)
        if (entries[i].size)
            order.push_back(i);
    // In offset order one pass finds both overlaps and gaps. With 512-byte blocks the header
    // occupies 0 to 512; if the next region starts at 1536, the gap is 1024 bytes at 512. The
    // header region at offset 0 also makes any other region in the first block an overlap.
    std::sort(order.begin(), order.end(),
              [&](uint32_t x, uint32_t y) { return entries[x].offset < entries[y].offset; });
    std::vector<ExeSpan> gaps;
    uint64_t end = 0;
    for (uint32_t i : order) {
        const ExeMftEntry& e = entries[i];
        if (e.offset < end)
            return false;
        if (e.offset > end)
            gaps.push_back({end, e.offset - end});
        end = e.offset + ExeArchiveRound(a, e.size);
    }

    // The archive is changed only from here on, after the last check that can fail. A table
    // refused earlier leaves the previously loaded entries and free space in place.
    a->entries = std::move(entries);
    a->freeEntries.clear();
    // Runs from the highest index down, so the lowest free entry ends up at the back of the list.
    for (uint32_t i = n; i-- > INDEX_FIRST_FILE;)
        if (!(a->entries[i].flags & FLAG_ENTRY_USED))
            a->freeEntries.push_back(i);
    a->freeBySize.clear();
    a->freeByOffset.clear();
    a->pending.clear();
    a->committing.clear();
    // The end of the last region rounded up to a block, so it can lie past the end of the file
    // when the last stream does not fill its block.
    a->endOfData = end;
    for (const ExeSpan& gap : gaps) {
        ASSERT(!(gap.size & (a->blockSize - 1)));
        a->freeBySize.insert({gap.size, gap.offset});
        a->freeByOffset[gap.offset] = gap.size;
    }
    a->generation = *generation;
    return true;
}

bool LoadDirectory(OpenContext* c) {
    ExeArchive* a = c->a;
    // Ids from a candidate loaded earlier must go first, or they would count as duplicates of the
    // ones read now.
    ExeArchiveClearIndex(a);
    const ExeMftEntry dir = a->entries[INDEX_DIRECTORY];
    if (dir.size % sizeof(ExeDirSlot))
        return false;
    if (!Spend(c, dir.size))
        return false;
    std::vector<uint8_t> bytes(dir.size);
    if (!ReadSync(c, dir.offset, bytes.data(), dir.size) || CrcCalc(0, bytes.data(), dir.size) != dir.crc)
        return false;
    uint32_t count = dir.size / 8;
    a->slots.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t fileId = ByteGetLe32(&bytes[i * 8]);
        uint32_t mftIndex = ByteGetLe32(&bytes[i * 8 + 4]);
        // A pair with either half zero is an unused slot. Its place in slots is kept, because
        // slotOfId refers to slots by position.
        if (fileId == FILE_ID_UNUSED || !mftIndex)
            continue;
        // One id in two slots would make its file ambiguous, so the whole directory is refused
        // instead of choosing one.
        if (a->slotOfId.Contains(fileId))
            return false;
        a->slots[i] = {fileId, mftIndex};
        a->slotOfId.Add(fileId, i, mftIndex);
        a->idsOfMft[mftIndex].push_back(fileId);
    }
    // Unused slots at the end are dropped; those left in the middle go on the free list, pushed
    // from the highest down.
    while (!a->slots.empty() && a->slots.back().fileId == FILE_ID_UNUSED)
        a->slots.pop_back();
    for (uint32_t i = uint32_t(a->slots.size()); i-- > 0;)
        if (a->slots[i].fileId == FILE_ID_UNUSED)
            a->freeSlots.push_back(i);

    // Table and directory must agree; what only one of them names goes.
    uint32_t n = uint32_t(a->entries.size());
    for (uint32_t i = INDEX_FIRST_FILE; i < n; ++i) {
        if ((a->entries[i].flags & 3) == 3 && !a->idsOfMft.count(i)) {
            LogWrite(LOG_ERROR, "Entry %u exists in mft but not directory", i);
            ExeArchiveDeleteChain(a, i);
        }
    }
    // The indexes are copied out first because removing ids changes the map being walked. Sorting
    // gives a fixed order, which an unordered map does not.
    std::vector<uint32_t> named;
    for (const auto& [index, ids] : a->idsOfMft)
        named.push_back(index);
    std::sort(named.begin(), named.end());
    for (uint32_t index : named) {
        // Indexes from the directory were stored without a range check, so the range is tested
        // here before the entry is looked at.
        if (index < INDEX_FIRST_FILE || index >= a->entries.size() || (a->entries[index].flags & 3) != 3) {
            LogWrite(LOG_ERROR, "Entry %u exists in directory but not mft", index);
            ExeArchiveRemoveIdsOf(a, index);
        }
    }
    return true;
}

bool LoadTableAndDirectory(OpenContext* c, uint64_t o, uint32_t m, uint32_t* generation) {
    if (!LoadMft(c, o, m, generation))
        return false;
    bool anyFile = false;
    // LoadMft has cleared every entry that no chain reaches, so a used flag here means a real
    // file. Without any file the directory is not read, and the table loads whatever its directory
    // entry says.
    for (size_t i = INDEX_FIRST_FILE; i < c->a->entries.size() && !anyFile; ++i)
        anyFile = c->a->entries[i].flags & FLAG_ENTRY_USED;
    if (!anyFile) {
        ExeArchiveClearIndex(c->a);
        return true;
    }
    const ExeMftEntry& dir = c->a->entries[INDEX_DIRECTORY];
    if (!dir.size || dir.extraBytes)
        return false;
    return LoadDirectory(c);
}

struct Progress {
    ExeArchiveProgress callback;
    void* user;
    void Report(uint32_t numerator, uint32_t denominator) const {
        if (callback)
            callback(user, numerator, denominator);
    }
};

// Scans the whole file for tables and keeps the newest that loads with its
// directory. False when none does.
bool ScanForTable(OpenContext* c, uint8_t* buffer, uint32_t chunks, const Progress& progress,
                  uint32_t* numerator, uint32_t denominator) {
    ExeArchive* a = c->a;
    // Four times the file size plus 16 MiB: a 1 MiB file allows 20 MiB of candidate reads. The
    // chunk reads of the scan itself are not charged.
    c->scanBudget = 4 * c->fileBytes + (16u << 20);
    bool found = false;
    uint64_t bestOffset = 0;
    uint32_t bestBytes = 0, bestGeneration = 0;
    uint64_t lastTried = UINT64_MAX;
    for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
        progress.Report(*numerator, denominator);
        ++*numerator;
        uint64_t base = uint64_t(chunk) * ARCHIVE_REPAIR_BUFFER_BYTES;
        uint32_t bytes = uint32_t(std::min<uint64_t>(ARCHIVE_REPAIR_BUFFER_BYTES, c->fileBytes - base));
        if (!ReadSync(c, base, buffer, bytes))
            return false;
        // Only block starts are tried, since LoadMft refuses a table at any other offset. Just the
        // first 24 bytes need to be in the buffer: LoadMft reads the table from the file again, so
        // one that runs on into the next chunk is still found.
        for (uint32_t at = 0; at + MFT_ENTRY_BYTES <= bytes; at += a->blockSize) {
            const uint8_t* p = &buffer[at];
            uint32_t n = ByteGetLe32(p + 12);
            // A cheap test that keeps ordinary data from costing budget. The upper limit on n
            // keeps n * 24 within 32 bits.
            if (ByteGetLe32(p) != MFT_SIGNATURE || ByteGetLe32(p + 8) != 0 || n < INDEX_FIRST_FILE ||
                n > UINT32_MAX / MFT_ENTRY_BYTES)
                continue;
            uint32_t generation;
            // Recorded even when the load fails, because a candidate whose table loads but whose
            // directory does not has already replaced the entries in the archive.
            lastTried = base + at;
            if (!LoadTableAndDirectory(c, base + at, n * MFT_ENTRY_BYTES, &generation))
                continue;
            // Generations are compared by signed difference so that the order survives wraparound:
            // 1 after 0xFFFFFFFF differs by 2 and is newer. Among equal generations the one found
            // first stays.
            if (!found || int32_t(generation - bestGeneration) >= 1) {
                found = true;
                bestOffset = base + at;
                bestBytes = n * MFT_ENTRY_BYTES;
                bestGeneration = generation;
            }
        }
    }
    if (!c->scanBudget)
        LogWrite(LOG_ERROR, "Archive scan stopped reading table candidates: too many");
    // Lifted before the reload below, which would otherwise be refused after a scan that spent its
    // budget.
    c->scanBudget = UINT64_MAX;
    if (!found)
        return false;
    if (bestOffset != lastTried) {
        uint32_t generation;
        if (!LoadTableAndDirectory(c, bestOffset, bestBytes, &generation))
            return false;  // only a disk failure can make a table that loaded fail now
    }
    a->mftOffset = bestOffset;
    a->mftBytes = bestBytes;
    return true;
}

// Finds a table if scan is set, otherwise keeps the one already loaded, then drops every file with
// a bad stream. False means no table was found or a read failed.
bool Repair(OpenContext* c, bool scan, bool create, ExeArchiveProgress callback, void* user) {
    ExeArchive* a = c->a;
    LogWrite(LOG_PERF, "Repairing corrupt archive");
    a->repaired = true;
    Progress progress{callback, user};
    // Chunks must start on block boundaries, or the scan would step past tables in later chunks.
    // The largest block size accepted at open, 65536, divides the 1 MiB chunk.
    ASSERT(!(ARCHIVE_REPAIR_BUFFER_BYTES % a->blockSize));
    // A small file needs no more buffer than its own size.
    std::unique_ptr<uint8_t[]> buffer(
        new uint8_t[std::min<uint64_t>(ARCHIVE_REPAIR_BUFFER_BYTES, ExeArchiveRound(a, c->fileBytes))]);
    uint64_t chunks64 = (c->fileBytes + ARCHIVE_REPAIR_BUFFER_BYTES - 1) / ARCHIVE_REPAIR_BUFFER_BYTES;
    // The cap keeps the sum of both progress parts within 32 bits. A 2.5 MiB file has 3 chunks, so
    // with a scan the total is 3 + 10 = 13 steps, without one 10.
    uint32_t chunks = uint32_t(std::min<uint64_t>(chunks64, UINT32_MAX / 4));
    uint32_t denomScanMft = scan ? chunks : 0;
    uint32_t denomScanFiles = std::max<uint32_t>(chunks, 10);
    uint32_t denom = denomScanMft + denomScanFiles;
    uint32_t numer = 0;
    if (scan && !ScanForTable(c, buffer.get(), chunks, progress, &numer, denom))
        return false;
    ASSERT(numer == denomScanMft);

    // Verify every stream; a bad one takes its whole file and every id with it.
    uint32_t count = uint32_t(a->entries.size());
    // Maps each entry to the first entry of its chain, built while all links are intact. For a
    // chain 20, 35, 41 a bad stream at 35 leads back to 20, and the file goes as a whole.
    std::vector<uint32_t> head(count, 0);
    for (uint32_t i = INDEX_FIRST_FILE; i < count; ++i)
        if ((a->entries[i].flags & 3) == 3)
            for (uint32_t next = i; next; next = a->entries[next].nextStream)
                head[next] = i;
    uint32_t step = 0;
    for (uint32_t i = INDEX_FIRST_FILE; i < count && i < a->entries.size(); ++i) {
        // Compares the share of entries done with the share of steps reported, both scaled to
        // 65536. With 116 entries and 10 steps, entry 16 gives 9039, which passes steps 0 and 1
        // (6553) but not step 2 (13107), so two reports are made at once.
        while (step < denomScanFiles &&
               uint64_t(i) * 65536 / count >= uint64_t(step) * 65536 / denomScanFiles) {
            progress.Report(numer, denom);
            ++numer;
            ++step;
        }
        const ExeMftEntry e = a->entries[i];
        // Skips free entries, including those of a chain deleted earlier in this loop.
        if (!(e.flags & FLAG_ENTRY_USED))
            continue;
        uint32_t crc = 0;
        if (InFile(e.offset, e.size, c->fileBytes)) {
            for (uint32_t done = 0; done < e.size;) {
                uint32_t piece = std::min(e.size - done, ARCHIVE_REPAIR_BUFFER_BYTES);
                if (!ReadSync(c, e.offset + done, buffer.get(), piece))
                    return false;
                crc = CrcCalc(crc, buffer.get(), piece);
                done += piece;
            }
        }
        if (crc != e.crc) {
            uint32_t first = head[i];
            ExeArchiveRemoveIdsOf(a, first);
            ExeArchiveDeleteChain(a, first);
        }
    }
    // Entries may run out before all steps are reported, and a table without files never enters
    // the loop, so completion is reported separately.
    progress.Report(denom, denom);
    a->durableGeneration = a->generation;
    // Without create the write callbacks may be null, so the repaired index stays in memory and
    // the file is left as it was.
    if (create) {
        ExeArchiveBeginModification(a);
        ExeArchiveCommit(a);
    }
    return true;
}

// Writes the header synchronously and then starts the first commit. Also used on a file whose
// earlier creation never reached a commit, so all index and space state is reset first.
bool Create(OpenContext* c) {
    ExeArchive* a = c->a;
    a->blockSize = ARCHIVE_NEW_BLOCK_SIZE;
    a->entries.assign(INDEX_FIRST_FILE, ExeMftEntry{});
    a->freeEntries.clear();
    a->freeBySize.clear();
    a->freeByOffset.clear();
    a->pending.clear();
    a->committing.clear();
    a->endOfData = 0;
    a->generation = 0;
    a->durableGeneration = 0;
    // Both flags are needed here: IsFixedEntry refuses a table whose fixed entries lack them at
    // the next open.
    for (uint32_t i : {INDEX_HEADER, INDEX_MFT, INDEX_DIRECTORY})
        a->entries[i] = {0, 0, 0, FLAG_ENTRY_USED | FLAG_FIRST_STREAM, 0, 0, 0};
    uint8_t header[ARCHIVE_HEADER_BYTES] = {};
    BytePutLe32(header, ARCHIVE_MAGIC);
    BytePutLe32(header + 4, ARCHIVE_HEADER_BYTES);
    BytePutLe32(header + 8, a->blockSize);
    // The CRC covers only the first 12 bytes. The 16-byte tail with table offset, table size and
    // flags lies outside it, so the tail can change without touching this part.
    BytePutLe32(header + 12, CrcCalc(0, header, 12));
    // A table size of 0 marks an archive that was never committed; ExeArchiveOpen recognizes it
    // and may create the archive anew.
    a->mftOffset = 0;
    a->mftBytes = 0;
    a->headerFlags = ARCHIVE_HEADER_FLAG_MODIFYING;
    ExeArchiveEncodeTail(a, header + 16);
    a->entries[INDEX_HEADER].size = ARCHIVE_HEADER_BYTES;
    a->endOfData = ExeArchiveRound(a, ARCHIVE_HEADER_BYTES);
    if (!a->io.writeSync(a->io.user, 0, header, ARCHIVE_HEADER_BYTES)) {
        c->ioError = true;
        return false;
    }
    ExeArchiveClearIndex(a);
    a->dirty = true;
    ExeArchiveCommit(a);
    return true;
}

}  // namespace

// Checks the header, loads the table it names and falls back to Repair when that fails or
// corruption was flagged. The archive belongs to a unique_ptr until it is returned, so each
// failing path frees it; the caller then owns it and ends it with ExeArchiveClose.
ExeArchive* ExeArchiveOpen(uint64_t fileBytes, bool create, const ExeArchiveIo& io,
                           ExeArchiveProgress progress, void* progressUser, EArchiveOpenResult* result) {
    ASSERT(result);
    ASSERT(io.readSync);
    ASSERT(!create || (io.writeSync && io.writeAsync && io.flush && io.notifyAfter));
    auto a = std::make_unique<ExeArchive>();
    a->io = io;
    a->writable = create;
    // The scan budget keeps its unlimited default, so the table named by the header is loaded
    // without a limit; only ScanForTable sets one.
    OpenContext c{a.get(), fileBytes, false};
    *result = ARCHIVE_OPEN_OK;

    if (fileBytes == 0) {
        if (!create) {
            *result = ARCHIVE_OPEN_NOT_ARCHIVE;
            return nullptr;
        }
        if (!Create(&c)) {
            *result = ARCHIVE_OPEN_IO_ERROR;
            return nullptr;
        }
        return a.release();
    }

    uint8_t header[ARCHIVE_HEADER_BYTES] = {};
    uint32_t have = uint32_t(std::min<uint64_t>(fileBytes, ARCHIVE_HEADER_BYTES));
    if (!ReadSync(&c, 0, header, have)) {
        *result = ARCHIVE_OPEN_IO_ERROR;
        return nullptr;
    }
    // A file that starts with the magic but is shorter than 32 bytes passes here and is reported
    // as damaged below, not as a foreign file.
    if (have < 4 || ByteGetLe32(header) != ARCHIVE_MAGIC) {
        LogWrite(LOG_ERROR, "Not an archive file");
        *result = ARCHIVE_OPEN_NOT_ARCHIVE;
        return nullptr;
    }
    uint32_t blockSize = ByteGetLe32(header + 8);
    // A larger header size is accepted, a smaller one is not. Block sizes run from 1 to 65536 in
    // powers of two.
    if (have < ARCHIVE_HEADER_BYTES || ByteGetLe32(header + 4) < ARCHIVE_HEADER_BYTES || !IsPow2(blockSize) ||
        blockSize - 1 > 0xFFFF || ByteGetLe32(header + 12) != CrcCalc(0, header, 12)) {
        LogWrite(LOG_ERROR, "Archive header is damaged");
        *result = ARCHIVE_OPEN_DAMAGED;
        return nullptr;
    }
    a->blockSize = blockSize;
    a->mftOffset = ByteGetLe64(header + 16);
    a->mftBytes = ByteGetLe32(header + 24);
    a->headerFlags = ByteGetLe32(header + 28);
    bool needsRepair =
        !InFile(a->mftOffset, a->mftBytes, fileBytes) || (a->headerFlags & ARCHIVE_HEADER_FLAG_CORRUPT);
    // Cleared only after the corrupt flag was consulted above. The modifying flag alone does not
    // force a repair, since the header still names the last durable table.
    a->headerFlags &= ~(ARCHIVE_HEADER_FLAG_MODIFYING | ARCHIVE_HEADER_FLAG_CORRUPT);

    uint32_t generation = 0;
    bool loaded = a->mftBytes > 0 && LoadTableAndDirectory(&c, a->mftOffset, a->mftBytes, &generation);
    // A failed read says nothing about the file's contents, so the open stops here instead of
    // repairing and perhaps dropping intact files.
    if (c.ioError) {
        *result = ARCHIVE_OPEN_IO_ERROR;
        return nullptr;
    }
    if (loaded && !needsRepair) {
        a->durableGeneration = generation;
        return a.release();
    }
    // Taken before Repair, because a successful scan stores the size of the table it found in
    // mftBytes.
    bool neverCommitted = a->mftBytes == 0;
    // A table that loaded but was flagged corrupt is kept and only its streams are verified; the
    // scan runs when no table loaded.
    if (!Repair(&c, !loaded, create, progress, progressUser)) {
        if (neverCommitted && !c.ioError && create) {
            // Created but stopped before its first commit: it holds nothing.
            ExeArchiveClearIndex(a.get());
            if (Create(&c))
                return a.release();
        }
        LogWrite(LOG_ERROR, "Archive has no usable table");
        *result = c.ioError ? ARCHIVE_OPEN_IO_ERROR : ARCHIVE_OPEN_DAMAGED;
        return nullptr;
    }
    return a.release();
}
