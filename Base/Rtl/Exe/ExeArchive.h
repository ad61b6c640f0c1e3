// The data archive container: one disk file holding thousands of stored
// files, each named by a file id and holding up to 256 streams. This unit
// keeps the in-memory index (master file table, directory of ids, free
// space), makes changes durable with a shadow commit and opens, checks and
// repairs archive files. It does no I/O of its own: the opener hands it
// callbacks and delivers their completions through ExeArchiveNotify, and
// calls every operation under one lock.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t ARCHIVE_MAGIC = 0x1A564F32u + 1u;  // "3OV" 0x1A: base value plus program id 1
constexpr uint32_t ARCHIVE_HEADER_BYTES = 32;
constexpr uint32_t ARCHIVE_NEW_BLOCK_SIZE = 512;
constexpr uint32_t ARCHIVE_HEADER_FLAG_MODIFYING = 1;  // modification in progress
constexpr uint32_t ARCHIVE_HEADER_FLAG_CORRUPT = 2;    // corrupt data seen: verify every stream at open

constexpr uint32_t MFT_SIGNATURE = 0x1A74664Du;  // "Mft" 0x1A
constexpr uint32_t MFT_ENTRY_BYTES = 24;
constexpr uint32_t INDEX_DESCRIPTOR = 0;
constexpr uint32_t INDEX_HEADER = 1;
constexpr uint32_t INDEX_DIRECTORY = 2;
constexpr uint32_t INDEX_MFT = 3;
constexpr uint32_t INDEX_FIRST_FILE = 16;
constexpr uint8_t FLAG_ENTRY_USED = 1;
constexpr uint8_t FLAG_FIRST_STREAM = 2;
constexpr uint32_t FILE_ID_UNUSED = 0;

constexpr uint32_t ARCHIVE_REPAIR_BUFFER_BYTES = 1u << 20;

// Completion codes given to ExeArchiveNotify.
constexpr uint32_t ARCHIVE_NOTIFY_FLUSH = 0;
constexpr uint32_t ARCHIVE_NOTIFY_MARKER = 2;

// Why ExeArchiveOpen gave no archive.
enum EArchiveOpenResult : uint32_t {
    ARCHIVE_OPEN_OK = 0,
    ARCHIVE_OPEN_NOT_ARCHIVE = 1,  // the file does not start like an archive: never touched
    ARCHIVE_OPEN_DAMAGED = 2,      // an archive whose header or every table is unusable
    ARCHIVE_OPEN_IO_ERROR = 3,     // the disk failed while opening or creating
};

// The opener's I/O. Reads and writes that fail return false (sync) or report
// failure through the flush or marker completion that follows them (async).
// writeAsync copies the data or writes it before returning.
struct ExeArchiveIo {
    void* user;
    bool (*readSync)(void* user, uint64_t offset, void* data, uint32_t bytes);
    bool (*writeSync)(void* user, uint64_t offset, const void* data, uint32_t bytes);
    void (*writeAsync)(void* user, uint64_t offset, const void* data, uint32_t bytes);
    void (*flush)(void* user);        // completes with ARCHIVE_NOTIFY_FLUSH after every earlier write
    void (*notifyAfter)(void* user);  // completes with ARCHIVE_NOTIFY_MARKER after every earlier operation
};
// The write callbacks are null for an archive opened read-only.

using ExeArchiveProgress = void (*)(void* user, uint32_t numerator, uint32_t denominator);

struct ExeArchive;

// One record per stored stream, for copying between archives.
struct ExeArchiveFileRecord {
    uint64_t offset;
    uint32_t bytes;
    uint8_t stream;
    uint8_t flags;
    uint16_t reserved;
    uint32_t lowestFileId;
    uint32_t highestFileId;
};
static_assert(sizeof(ExeArchiveFileRecord) == 24);

// Opens the archive in a file of fileBytes bytes, repairing it when needed.
// With create set, an empty file becomes a new archive; a file that is not
// an archive, or one that cannot be repaired, is never rewritten here: the
// result says which, and the opener decides (moving a damaged file aside).
ExeArchive* ExeArchiveOpen(uint64_t fileBytes, bool create, const ExeArchiveIo& io,
                           ExeArchiveProgress progress, void* progressUser, EArchiveOpenResult* result);
// Frees the archive; gives the end of data, to which a changed file is truncated.
void ExeArchiveClose(ExeArchive* archive, uint64_t* endOfData);

bool ExeArchiveFind(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* mftIndex);
bool ExeArchiveFindStream(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* mftIndex,
                          uint32_t* bytes, uint16_t* extraBytes);
// Where the entry's stored bytes lie and the CRC-32 they must have.
void ExeArchiveGetStream(ExeArchive* archive, uint32_t mftIndex, uint64_t* offset, uint32_t* bytes,
                         uint32_t* crc);
// Stores a stream and gives its unique stream id; false (nothing changed)
// once a commit has failed in this session.
bool ExeArchiveWriteStream(ExeArchive* archive, uint32_t fileId, uint8_t stream, uint32_t* uniqueStreamId,
                           const void* data, uint32_t size, uint16_t extraBytes);
bool ExeArchiveDelete(ExeArchive* archive, uint32_t fileId);
bool ExeArchiveLink(ExeArchive* archive, uint32_t linkFileId, uint32_t existingFileId);
bool ExeArchiveGetIdRange(ExeArchive* archive, uint32_t fileId, uint32_t* lowestFileId,
                          uint32_t* highestFileId);
void ExeArchiveListFiles(ExeArchive* archive, std::vector<ExeArchiveFileRecord>* records);
void ExeArchiveSetAutoCommit(ExeArchive* archive, bool on);
// Holds back commits while a group of changes that belong together is made
// (holds nest); the last hold's end commits them at once when auto-commit is
// on, so that they become durable together in one commit.
void ExeArchiveHoldCommits(ExeArchive* archive, bool hold);
void ExeArchiveMarkCorrupt(ExeArchive* archive);
// A flush or marker queued by the container completed; failed is set when
// it, or a write before it, did not reach the disk.
void ExeArchiveNotify(ExeArchive* archive, uint32_t code, bool failed);

// State for callers and tests.
uint32_t ExeArchiveGetGeneration(const ExeArchive* archive);  // of the last durable table
bool ExeArchiveIsCommitting(const ExeArchive* archive);
bool ExeArchiveIsDirty(const ExeArchive* archive);
bool ExeArchiveHasFailed(const ExeArchive* archive);  // the last commit did not reach the disk
uint64_t ExeArchiveGetEndOfData(const ExeArchive* archive);
uint32_t ExeArchiveGetBlockSize(const ExeArchive* archive);
