// The archive file manager: opens archive disk files through the
// asynchronous file layer and runs the container under the file layer's one
// lock, delivering its I/O completions; stores streams compressed with their
// trailer and reads them back whole by file id, checking their CRC.
#pragma once

#include "Base/Rtl/Exe/ExeArchive.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ExeFileArchive;

// Open flags shared with the file handles.
constexpr uint32_t FILE_OPEN_READ = 1;
constexpr uint32_t FILE_OPEN_WRITE = 2;
constexpr uint32_t FILE_OPEN_RESIZE = 4;
constexpr uint32_t FILE_OPEN_READONLY = 8;

// Error codes of the open functions.
constexpr uint32_t FILE_ERROR_NOT_FOUND = 2;
constexpr uint32_t FILE_ERROR_BAD_PATH = 3;
constexpr uint32_t FILE_ERROR_DELETE = 4;
constexpr uint32_t FILE_ERROR_IN_USE = 5;
constexpr uint32_t FILE_ERROR_NOT_ARCHIVE = 6;

// ExeFileWrite flags: store the bytes as given, without compressing.
constexpr uint32_t EXE_FILE_WRITE_STORED = 1;

// The trailer record that gives a compressed stream's expanded size.
constexpr uint16_t TRAILER_TAG_UNCOMPRESSED_SIZE = 0x8001;
constexpr uint16_t TRAILER_RECORD_BYTES = 8;

enum EExeFileRead : uint32_t {
    EXE_FILE_READ_OK = 0,
    EXE_FILE_READ_NOT_FOUND = 1,
    EXE_FILE_READ_CORRUPT = 2,  // logged; a writable archive is marked for checking at its next open
};

// Opens or creates the archive at a full path, sharing one already open
// there. A writable archive that cannot be repaired is renamed with ".bad"
// appended and a new one created; a file that is not an archive is left
// alone (error FILE_ERROR_NOT_ARCHIVE).
ExeFileArchive* ExeFileArchiveOpen(const char16_t fullPath[], uint32_t flags, uint32_t* error,
                                   ExeArchiveProgress progress, void* progressUser);
void ExeFileArchiveAddRef(ExeFileArchive* archive);
bool ExeFileIsArchivePath(const char16_t fullPath[]);
bool ExeFileArchiveIsWritable(ExeFileArchive* archive);
// The archive file's last-write time when it was opened (100 ns units since 1601).
uint64_t ExeFileArchiveGetTime(ExeFileArchive* archive);
// Drops a reference; the last one waits for the commit in flight and closes
// the file (truncated to the end of data when changed).
void ExeFileArchiveRelease(ExeFileArchive* archive);

bool ExeFileExists(ExeFileArchive* archive, uint32_t fileId, uint8_t stream);
bool ExeFileDelete(ExeFileArchive* archive, uint32_t fileId);
bool ExeFileLink(ExeFileArchive* archive, uint32_t linkFileId, uint32_t existingFileId);
bool ExeFileGetIdRange(ExeFileArchive* archive, uint32_t fileId, uint32_t* lowestFileId,
                       uint32_t* highestFileId);
void ExeFileSetAutoCommit(ExeFileArchive* archive, bool on);
// Changes made between a hold and its end are committed together, in one
// commit at the end (holds nest; ExeArchiveHoldCommits). ExeFileWaitCommitted
// must not be called by the holder.
void ExeFileHoldCommits(ExeFileArchive* archive, bool hold);
void ExeFileListFiles(ExeFileArchive* archive, std::vector<ExeArchiveFileRecord>* records);

// Replaces a stream's whole content; false when the archive no longer takes
// changes after a disk error (logged).
bool ExeFileWrite(ExeFileArchive* archive, uint32_t fileId, uint8_t stream, const void* data, uint32_t bytes,
                  uint32_t flags);
// Reads a stream's whole content, expanded, into content.
EExeFileRead ExeFileRead(ExeFileArchive* archive, uint32_t fileId, uint8_t stream,
                         std::vector<uint8_t>* content);
// The expanded content of a stream followed by two zero bytes, read from
// the disk and expanded once and shared by every reader of the stream until
// it is rewritten. Empty (but for the zero bytes) when not OK.
using ExeFileSharedContent = std::shared_ptr<const std::vector<uint8_t>>;
EExeFileRead ExeFileReadShared(ExeFileArchive* archive, uint32_t fileId, uint8_t stream,
                               ExeFileSharedContent* content);
// A background load of one stream's expanded content: the read is queued at
// once and checked and expanded on an I/O worker when it completes, so that
// whoever started it never waits for the disk unless it asks for the content.
struct ExeFileLoad;
using ExeFileLoadRef = std::shared_ptr<ExeFileLoad>;
// Starts loading; a content another reader holds already is taken as it is.
ExeFileLoadRef ExeFileLoadStart(ExeFileArchive* archive, uint32_t fileId, uint8_t stream);
bool ExeFileLoadIsDone(const ExeFileLoadRef& load);
// Gives the load's content as ExeFileReadShared does: a load still on its
// way, or whose read or check failed, is read here, synchronously, on the
// calling thread.
EExeFileRead ExeFileLoadFinish(const ExeFileLoadRef& load, ExeFileSharedContent* content);
// The stored bytes of a stream as they are (payload and trailer) and the
// trailer's length, CRC-checked but not expanded: for copying between
// archives. A corrupt stream gives no bytes and is reported as ExeFileRead does.
EExeFileRead ExeFileReadStored(ExeFileArchive* archive, uint32_t fileId, uint8_t stream,
                               std::vector<uint8_t>* stored, uint16_t* extraBytes);
// Stores bytes that are already in stored form (extraBytes of trailer at
// their end) as a stream's whole content; false as ExeFileWrite.
bool ExeFileWriteStored(ExeFileArchive* archive, uint32_t fileId, uint8_t stream, const void* data,
                        uint32_t bytes, uint16_t extraBytes);
// Copies a stream's stored bytes from one archive to another under a file id
// of the destination, the bytes read going to the write as they are, with no
// copy between. The read's result as ExeFileReadStored; written says whether
// the destination stored them (false as ExeFileWrite).
EExeFileRead ExeFileCopyStored(ExeFileArchive* src, uint32_t srcFileId, ExeFileArchive* dst, uint32_t dstFileId,
                               uint8_t stream, bool* written);
// Expands stored bytes (payload and trailer of extraBytes): false when the
// trailer or the payload is corrupt.
bool ExeFileExpand(const uint8_t* stored, uint32_t bytes, uint16_t extraBytes, std::vector<uint8_t>* content);
// Waits until every change so far is durable (or the disk failed: false).
bool ExeFileWaitCommitted(ExeFileArchive* archive);
uint32_t ExeFileGetGeneration(ExeFileArchive* archive);

// Bulk copies set a throttle: while stream reads and writes of that many
// bytes are in flight, further ones wait (0 lifts it).
constexpr uint32_t EXE_FILE_BULK_THROTTLE = 0x4000000;  // 64 MiB
void ExeFileSetThrottle(uint32_t bytes);
// Waits while the throttle holds new I/O back (stand-alone disk files call
// it before opening and writing).
void ExeFileWaitThrottle();
// Bytes of stream reads and writes issued and not yet completed (a
// synchronous stream read counts only while a throttle is set).
uint64_t ExeFileGetPendingIo();
