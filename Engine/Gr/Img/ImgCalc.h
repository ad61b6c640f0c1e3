// Mip level rules: how many levels an image has, and the byte size and row
// pitch of each level. Sizes are 64-bit: a level of the largest images does
// not fit in 32 bits.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// Full level count of an image; both dimensions must be non-zero.
uint32_t ImgCalcLevelCount(Coord2u dims);

// Width or height of a level: the top size shifted right, never below 1.
inline uint32_t ImgCalcLevelDim(uint32_t top, uint32_t level) {
    const uint32_t v = level < 32 ? top >> level : 0;
    return v ? v : 1;
}
inline Coord2u ImgCalcLevelDims(Coord2u dims, uint32_t level) {
    return {ImgCalcLevelDim(dims.x, level), ImgCalcLevelDim(dims.y, level)};
}

// Bytes of one level: its size rounded up to whole blocks, times bitCount / 8.
// Block dimensions must be non-zero powers of two.
uint64_t ImgCalcLevelSize(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t level);
uint64_t ImgCalcFormatLevelSize(uint32_t format, Coord2u dims, uint32_t level);

// Bytes of one row of blocks (one row of pixels for 1 x 1 blocks) of levels
// 0 to levels - 1.
void ImgCalcLevelPitches(uint32_t format, uint32_t width, uint32_t levels, uint32_t pitches[]);
