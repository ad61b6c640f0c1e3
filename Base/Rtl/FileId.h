// File ids and file-id paths: a short UTF-16 string whose characters encode
// a stored file's id and stream, accepted wherever a disk path is, so that a
// loader reads from the archive or from disk by the string it is given.
#pragma once

#include <cstdint>

constexpr uint32_t FILE_ID_RESERVED_BIT = 0x80000000u;  // ids never taken from game data
constexpr uint32_t FILE_ID_MAX_PATH = 4;                // units of a file-id path, terminator included
constexpr uint32_t FILE_ID_MAX = 0xFE010000u;           // the highest id a path can name

// out needs 3 units.
void FileIdToPath(uint32_t fileId, char16_t out[]);
// out needs FILE_ID_MAX_PATH units.
void FileIdStreamToPath(uint32_t fileId, uint8_t stream, char16_t out[FILE_ID_MAX_PATH]);
// The id a file-id path names (and its stream when stream is not null), or 0
// for any other string.
uint32_t ExtractArchiveFileId(const char16_t path[], uint8_t* stream);
inline uint32_t FileIdFromPath(const char16_t path[]) {
    return ExtractArchiveFileId(path, nullptr);
}
