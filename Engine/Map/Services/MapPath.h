// Dependency lists of map chunks: the names of the files a chunk needs
// (textures, sounds, models), stored beside the chunk as a small record and
// held in memory as one UTF-16 buffer of zero-terminated names followed by an
// extra zero. A name is a file-id path or a disk path.
//
// Record: u32 signature 0x29939830 (0x76981124 also read), u8 version 1, then
// the names, each UTF-16 and zero-terminated, 1 to 259 characters, up to the
// end of the chunk.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr uint32_t MAP_PATH_SIGNATURE = 0x29939830;
constexpr uint32_t MAP_PATH_SIGNATURE_OLD = 0x76981124;
constexpr uint8_t MAP_PATH_VERSION = 1;
constexpr unsigned MAP_PATH_MAX_CHARS = 259;  // a name's characters, terminator excluded

// Appends the record's names (each with its terminator, without the list's
// final extra zero, which the caller adds). False, with a log line and the
// list cut back to its length before the call, for a record that is too
// short, of another signature or version, or holding a name of 0 or more
// than 259 characters (or one that the chunk's end cuts off).
bool MapPathRead(uint32_t bytes, const uint8_t data[], TArray<char16_t>* list);
// Appends the record of a double-zero-terminated list. Every name must be
// 1 to 259 characters long (a programming error otherwise).
void MapPathWrite(const char16_t list[], TArray<uint8_t>* buffer);

// A file name as messages show it: a file-id path as its id ("0x002000"),
// anything else as it is, cut to fit. out needs at least 12 units.
void MapPathPrintable(const char16_t name[], char16_t out[], unsigned chars);
