// The archive container's in-memory state, shared by its index and commit
// half (ExeArchive.cpp) and its open and repair half (ExeArchiveOpen.cpp).
#pragma once

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/ExeArchive.h"
#include "Base/Rtl/Exe/ExeIdTable.h"

#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

enum : uint32_t { STATE_READY = 0, STATE_MFT_FLUSH = 1, STATE_HEADER_FLUSH = 2 };

struct ExeMftEntry {
    uint64_t offset;
    uint32_t size;
    uint16_t extraBytes;
    uint8_t flags;
    uint8_t stream;
    uint32_t nextStream;
    uint32_t crc;
};

struct ExeDirSlot {
    uint32_t fileId;
    uint32_t mftIndex;
};

struct ExeSpan {
    uint64_t offset;
    uint64_t size;  // a multiple of the block size
};

struct ExeArchive {
    ExeArchiveIo io{};
    bool writable = false;

    uint32_t blockSize = ARCHIVE_NEW_BLOCK_SIZE;
    uint64_t endOfData = 0;

    // The header tail as on disk (or about to be): always names the durable table.
    uint64_t mftOffset = 0;
    uint32_t mftBytes = 0;
    uint32_t headerFlags = 0;
    uint32_t durableGeneration = 0;

    // Entry 0 is the descriptor; its fields live in generation and the entry count.
    uint32_t generation = 0;
    std::vector<ExeMftEntry> entries;
    std::vector<uint32_t> freeEntries;  // most recently freed last

    std::vector<ExeDirSlot> slots;
    std::vector<uint32_t> freeSlots;
    ExeIdTable slotOfId;  // file id -> its slot in slots and its first stream
    std::unordered_map<uint32_t, std::vector<uint32_t>> idsOfMft;  // first-stream index -> ids naming it

    std::set<std::pair<uint64_t, uint64_t>> freeBySize;  // (size, offset)
    std::map<uint64_t, uint64_t> freeByOffset;           // offset -> size
    std::vector<ExeSpan> pending;
    std::vector<ExeSpan> committing;

    bool repaired = false;  // the open had to repair the file
    bool autoCommit = true;
    uint32_t commitHolds = 0;  // while above 0, changes wait for the last hold to end
    bool dirty = false;
    bool failed = false;
    uint32_t writeState = STATE_READY;
    uint64_t commitMftOffset = 0;
    uint32_t commitMftBytes = 0;

    // Bytes of the writes a commit queues; kept until the next commit.
    std::vector<uint8_t> dirBytes;
    std::vector<uint8_t> mftBytesBuffer;
    uint8_t tailBytes[16] = {};
};

inline bool ExeIsFixedLocation(uint32_t index) {
    return index < INDEX_FIRST_FILE;
}

void ExeEntryEncode(const ExeMftEntry& entry, uint8_t out[MFT_ENTRY_BYTES]);
ExeMftEntry ExeEntryDecode(const uint8_t in[MFT_ENTRY_BYTES]);
void ExeArchiveEncodeTail(ExeArchive* a, uint8_t out[16]);
uint64_t ExeArchiveRound(const ExeArchive* a, uint64_t bytes);

// Index and space operations used by open and repair.
void ExeArchiveClearIndex(ExeArchive* a);
void ExeArchiveAddId(ExeArchive* a, uint32_t fileId, uint32_t mftIndex);
void ExeArchiveRemoveId(ExeArchive* a, uint32_t fileId);
void ExeArchiveRemoveIdsOf(ExeArchive* a, uint32_t mftIndex);
void ExeArchiveDeleteChain(ExeArchive* a, uint32_t firstIndex);
void ExeArchiveReleaseSpan(ExeArchive* a, const ExeSpan& span);
void ExeArchiveBeginModification(ExeArchive* a);
void ExeArchiveCommit(ExeArchive* a);
