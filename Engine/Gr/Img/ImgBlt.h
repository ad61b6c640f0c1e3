// The software blitter: copies, converts and blends a rectangle of one image
// into another across their mip chains, in any pair of pixel formats. A pair
// with a direct kernel takes one pass; any other pair converts through a
// temporary A8R8G8B8 buffer. Lower levels whose rectangle falls between
// blocks (or drifts off the source's alignment) are rebuilt from the level
// above with the format's mip filter.
//
// Arguments are checked: a rectangle outside either image, misaligned to the
// formats' blocks, more levels than the images have, a missing palette or
// level, or a pair no kernel route serves is refused with a log line and a
// false result before anything is written.
#pragma once

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// A rectangle in pixels, x1 and y1 exclusive.
struct ImgRect {
    uint32_t x0;
    uint32_t y0;
    uint32_t x1;
    uint32_t y1;
};

// Blits sourceRect of the source (level-0 pixels) to destPos of the
// destination for levels 0 to levels - 1. The rectangle is clipped to the
// destination; it must lie inside the source. Both images must have
// power-of-two sides that are multiples of their block size. Pitch arrays may
// be null (rows tightly packed). passesOut, when given, receives 1 or 2.
bool ImgBlt(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat, Coord2u destPos,
            Coord2u destDims, const uint32_t* destPitches, const uint8_t* const sourceBits[],
            const uint32_t* sourcePalette, uint32_t sourceFormat, ImgRect sourceRect, Coord2u sourceDims,
            const uint32_t* sourcePitches, uint32_t levels, uint32_t bltFlags, uint32_t* passesOut);

// Converts whole levels 0 to levels - 1 between two images of the same
// dimensions (any sizes).
bool ImgBltLevels(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat,
                  const uint32_t* destPitches, const uint8_t* const sourceBits[],
                  const uint32_t* sourcePalette, uint32_t sourceFormat, const uint32_t* sourcePitches,
                  Coord2u dims, uint32_t levels, uint32_t bltFlags, uint32_t* passesOut);

// The direct kernel of the key, or the pair through A8R8G8B8 (passTwo set).
// A format copied to itself with two different palettes always goes through
// colours. False when neither route exists.
bool ImgBltSelectKernels(uint32_t destFormat, uint32_t sourceFormat, uint32_t bltFlags, bool palettesSame,
                         const ImgBltKernel** passOne, const ImgBltKernel** passTwo);

// Rebuilds the block rectangle rect (in blocks of level `level`, x1 and y1
// exclusive) of the destination's level from level - 1 with the format's mip
// filter (a point sample for formats without one).
void ImgBltRefilterRect(uint8_t* const destBits[], uint32_t destFormat, Coord2u destDims,
                        const uint32_t* destPitches, Coord2u blockSize, uint32_t bytesPerBlock, ImgRect rect,
                        uint32_t level);
