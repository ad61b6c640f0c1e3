// Flipping images in place: every level mirrored horizontally, vertically or
// both (a half turn). Uncompressed formats move whole pixels; block formats
// move whole 4 x 4 blocks and rewrite the index fields inside each block, so
// nothing is re-encoded. Only levels that suit neither whole blocks nor a
// single block are decoded to A8R8G8B8, flipped and encoded again.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// levels: the level pointers, level 0 of width x height pixels, levelCount
// levels, tightly packed. flipX and flipY are 0 or 1.
void ImgFlipImage(uint8_t* const levels[], uint32_t format, uint32_t width, uint32_t height,
                  uint32_t levelCount, uint32_t flipX, uint32_t flipY);

// Flips the pixels of a level of at most one block (dims up to 4 x 4) inside
// its single block; pixels outside the level keep their fields.
void ImgFlipSubBlock(uint8_t* block, uint32_t format, Coord2u dims, uint32_t flipX, uint32_t flipY);
