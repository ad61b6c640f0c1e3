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

HArchive FileOpenArchive(const char16_t fullPath[], uint32_t flags, uint32_t* error,
                         ExeArchiveProgress progress, void* progressUser);
// Registry changes happen at start-up and shut-down only.
void FileSetDefaultArchive(HArchive archive);  // null clears it
void FileAddArchive(HArchive archive);
void FileClearArchives();

// A file-id path opens that stream; a full path opens a stand-alone disk
// file; anything else is error FILE_ERROR_BAD_PATH.
HFile FileOpen(const char16_t path[], uint32_t flags, uint32_t* error);
HFile FileOpenId(uint32_t fileId, uint32_t flags, uint32_t* error);
// archive null: the default archive, and for reading the secondary ones after it.
HFile FileOpenStream(HArchive archive, uint32_t fileId, uint8_t stream, uint32_t flags, uint32_t* error);

// The whole content followed by two zero bytes; a corrupt stream gives 0 bytes.
const void* FileLockData(HFile file, uint32_t* bytes);
void FileUnlockData(HFile file, const void* data);
bool FileWrite(HFile file, const void* buffer, uint32_t bytes);

bool FileExistsId(HArchive archive, uint32_t fileId, uint8_t stream);
bool FileDelete(HArchive archive, uint32_t fileId);
bool FileGetIdRange(HArchive archive, uint32_t fileId, uint32_t* lowestFileId, uint32_t* highestFileId);
void FileSetAutoCommit(HArchive archive, bool on);
ExeFileArchive* FileGetStore(HArchive archive);
