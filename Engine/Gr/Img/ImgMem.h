// Image memory: one heap block holding an image's level table, its palette
// (paletted formats only) and the pixel data of every level.
//
// Layout: a table of levelSlots level pointers (entry i points to level i;
// every further entry is null), then 1024 palette bytes for paletted images,
// then the levels, the smallest first and level 0 last, each starting at a
// multiple of 4 bytes. levelSlots = max(levels + 5, 12), so levels can be
// added later without moving the table, and since the smallest level comes
// first a new largest level only appends data. The block is named by its
// first byte, the address of the level-0 pointer; ImgMemFree frees it.
//
// A cube image is one block of six face pointers followed by six face blocks,
// each laid out as above without a palette.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

using ImgLevelTable = uint8_t**;
using ImgCubeTable = uint8_t***;

constexpr uint32_t IMG_PALETTE_BYTES = 1024;
constexpr uint32_t IMG_MIN_LEVEL_SLOTS = 12;
constexpr uint32_t IMG_SPARE_LEVEL_SLOTS = 5;
constexpr uint32_t IMG_CUBE_FACES = 6;
// How much larger than its layout a heap block may be and still validate.
constexpr uint64_t IMG_MEM_SLACK = 4096;

struct ImgMemLayout {
    uint64_t tableBytes;
    uint64_t paletteBytes;
    uint64_t dataBytes;  // every level, each padded to 4 bytes
};

ImgMemLayout ImgMemCalcLayout(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels,
                              uint32_t levelSlots, bool hasPalette);

// Levels 0, or more than the full chain of dims, mean the full chain. With a
// palette pointer, a paletted format gets its palette and the pointer is set
// (null for formats without a palette). Pixel data is left uninitialised.
ImgLevelTable ImgMemAllocLevels(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels,
                                uint32_t** paletteOut);
ImgLevelTable ImgMemAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** paletteOut);
ImgCubeTable ImgMemAllocCubeLevels(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels);
ImgCubeTable ImgMemAllocCube(uint32_t format, Coord2u dims, uint32_t levels);
void ImgMemFree(void* block);

// Changes the level count of an image whose top dimensions become dims: the
// kept levels are the old image's smallest ones (dims doubled and one level
// more adds a new largest level; dims halved and one level fewer removes it).
// Returns the block to use from now on, the same one when it could be
// resized in place.
ImgLevelTable ImgMemSetLevelCountBits(ImgLevelTable block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                                      uint32_t levels);
ImgLevelTable ImgMemSetLevelCount(ImgLevelTable block, uint32_t format, Coord2u dims, uint32_t levels);

// 1 when block is a well-formed image memory block for these parameters.
uint32_t ImgMemValidateBits(const void* block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                            uint32_t levels, bool hasPalette);
uint32_t ImgMemValidate(const void* block, uint32_t format, Coord2u dims, uint32_t levels, bool hasPalette);
uint32_t ImgMemValidateCubeBits(const void* block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                                uint32_t levels);
uint32_t ImgMemValidateCube(const void* block, uint32_t format, Coord2u dims, uint32_t levels);
