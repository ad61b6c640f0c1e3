// Stand-alone disk files: read whole into memory at open and rewritten whole
// by each write, the writes reaching the disk in order and the length
// changed so that a crash leaves the old length or a consistent new one.
#pragma once

#include <cstdint>

struct ExeFileDisk;

// Opens or shares the disk file at a full path (FILE_OPEN_* flags); with
// FILE_OPEN_READ its whole content is loaded. error: the open's code, or 5
// when the path is open as an archive.
ExeFileDisk* ExeFileDiskOpen(const char16_t fullPath[], uint32_t flags, uint32_t* error);
// The current content (valid until the next write or the release).
const uint8_t* ExeFileDiskLockData(ExeFileDisk* disk, uint32_t* bytes);
// Replaces the content; with resize the file's length follows at once.
void ExeFileDiskWrite(ExeFileDisk* disk, const void* data, uint32_t bytes, bool resize);
uint64_t ExeFileDiskGetTime(ExeFileDisk* disk);
// The last release waits for the writes and closes the file, cut to the content's length.
void ExeFileDiskRelease(ExeFileDisk* disk);
bool ExeFileDiskIsOpen(const char16_t fullPath[]);
// Deletes the disk file at a full path. False with error 5 when the path is
// open in this process (as a disk file or an archive), 4 when the deletion fails.
bool ExeFileDiskDelete(const char16_t fullPath[], uint32_t* error);
