// Blit kernels: the per-pixel work of the blitter. Every supported
// combination of destination format, source format and blit flags has one
// kernel that converts (or blends) one rectangle of one mip level; the
// registry finds a kernel by that exact key. Pairs without a kernel are
// blitted in two passes through A8R8G8B8 by the blitter.
#pragma once

#include "Base/Rtl/THashTable.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

// Blit flags; the flag word is the third part of a kernel key.
enum : uint32_t {
    GR_BLT_BLEND = 1,                // draw the source over the destination by its alpha
    GR_BLT_PRESERVE_DEST_ALPHA = 2,  // write colour only
    GR_BLT_PRESERVE_DEST_RGB = 4,    // write alpha only
};

// Converts one rectangle of dims pixels. destBits and sourceBits point at the
// rectangle's first pixel (first block for block formats); pitches are the
// signed byte distances between rows (rows of blocks). destPalette and
// destPaletteLookup (the inverse of the destination palette) are set only for
// a paletted destination, sourcePalette only for a paletted source. A kernel
// of a block format covers ceil(width / 4) x ceil(height / 4) blocks.
using ImgBltFn = void (*)(uint8_t* destBits, const uint32_t* destPalette, const uint8_t* destPaletteLookup,
                          ptrdiff_t destPitch, const uint8_t* sourceBits, const uint32_t* sourcePalette,
                          ptrdiff_t sourcePitch, Coord2u dims);

struct ImgBltKey {
    uint32_t destFormat;
    uint32_t sourceFormat;
    uint32_t bltFlags;

    // The fields overlap in the hash, so equal hashes do not mean equal keys.
    uint32_t GetHash() const { return ((sourceFormat << 3) | destFormat) << 3 | bltFlags; }
};

struct ImgBltKernel : ImgBltKey {
    ImgBltFn Blt;
    THashLink<ImgBltKernel> m_hashLink;

    bool operator==(const ImgBltKey& key) const {
        return destFormat == key.destFormat && sourceFormat == key.sourceFormat && bltFlags == key.bltFlags;
    }
};

// The kernel of exactly this key, or null.
const ImgBltKernel* ImgBltFindKernel(const ImgBltKey& key);

// Every registered kernel, in registration order.
const ImgBltKernel* ImgBltGetKernels(uint32_t* count);
