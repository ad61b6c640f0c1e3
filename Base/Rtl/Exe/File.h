// The file interface the rest of the program uses for stored files: HFile
// handles to streams of the data archives, named by file id or by file-id
// path, HArchive handles to the archives themselves, and the registry of the
// default archive and the read-only archives searched after it.
#pragma once

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"

#include <cstdint>

HANDLE_DECLARE(HFile);
HANDLE_DECLARE(HArchive);

// Paths are made full (FILE_ERROR_BAD_PATH when they cannot be), so that
// every name of one disk file finds it open.
HArchive FileOpenArchive(const char16_t path[], uint32_t flags, uint32_t* error, ExeArchiveProgress progress,
                         void* progressUser);
// Registry changes happen at start-up and shut-down only.
void FileSetDefaultArchive(HArchive archive);  // null clears it
void FileAddArchive(HArchive archive);
void FileClearArchives();

// A file-id path opens that stream; any other path opens a stand-alone disk
// file by its full path.
HFile FileOpen(const char16_t path[], uint32_t flags, uint32_t* error);
HFile FileOpenId(uint32_t fileId, uint32_t flags, uint32_t* error);
// archive null: the default archive, and for reading the secondary ones after it.
HFile FileOpenStream(HArchive archive, uint32_t fileId, uint8_t stream, uint32_t flags, uint32_t* error);

// The whole content followed by two zero bytes; a corrupt stream gives 0 bytes.
const void* FileLockData(HFile file, uint32_t* bytes);
void FileUnlockData(HFile file, const void* data);
// True when FileLockData would not wait for a read in flight. An archive
// stream opened for reading only (not for writing) starts loading in the
// background when it is opened; loaders on the game thread poll this and
// lock the content once it has arrived. Locking earlier reads on request,
// waiting for the disk.
bool FileIsReady(HFile file);
// The content as UTF-16 text beginning with the byte-order mark, followed by
// a terminator: UTF-16 in either byte order as it is (big-endian swapped),
// anything else read as 8-bit text. bytes: the text's size in bytes, mark
// included, terminator excluded. Release with FileUnlockData.
const char16_t* FileReadText(HFile file, uint32_t* bytes);
bool FileWrite(HFile file, const void* buffer, uint32_t bytes);
// The last-write time (100 ns units since 1601) the disk file had when it was
// opened; for an archive stream, that of the archive file.
uint64_t FileGetTime(HFile file);

bool FileExistsId(HArchive archive, uint32_t fileId, uint8_t stream);
// FileExistsId for the id and stream a file-id path names.
bool FileExists(HArchive archive, const char16_t path[]);
bool FileDelete(HArchive archive, uint32_t fileId);
// A file-id path deletes that id from the default archive (error
// FILE_ERROR_NOT_FOUND when absent); any other path deletes the disk file
// unless it is open in this process (FILE_ERROR_IN_USE), with
// FILE_ERROR_DELETE when the deletion fails and FILE_ERROR_BAD_PATH when the
// path cannot be made full.
bool FileDeletePath(const char16_t path[], uint32_t* error);
bool FileGetIdRange(HArchive archive, uint32_t fileId, uint32_t* lowestFileId, uint32_t* highestFileId);
void FileSetAutoCommit(HArchive archive, bool on);
ExeFileArchive* FileGetStore(HArchive archive);

// Called by the assertion and crash paths before they write their reports.
void FileNotifyFatalError();
