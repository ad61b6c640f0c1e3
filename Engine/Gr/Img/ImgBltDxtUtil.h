// Block helpers shared by the DXT blit kernels and blends: little-endian
// field access, whole-block decode and encode by format, the 4 x 4 gather
// with edge repetition, and walks over pairs of blocks.
#pragma once

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgBltFamily.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

inline uint32_t ImgBltRead16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
inline uint32_t ImgBltRead32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline uint64_t ImgBltRead48(const uint8_t* p) {
    uint64_t v = 0;
    memcpy(&v, p, 6);
    return v;
}
inline void ImgBltWrite16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void ImgBltWrite32(uint8_t* p, uint32_t v) {
    memcpy(p, &v, 4);
}

// A block decoded as the format's pixels (un-premultiplied, brightened,
// DXTN red from the alpha half, DXTA white).
inline void ImgBltDxtDecode(uint32_t pixels[16], const uint8_t* block, uint32_t format) {
    ImgDxtDecodeLevel(pixels, 16, block, 0, format, Coord2u{4, 4});
}

// A block decoded with the format's codec pair (the form blends work on).
inline void ImgBltDxtDecodePair(uint32_t pixels[16], const uint8_t* block, uint32_t format) {
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
    ImgDxtDecodeBlock(pixels, block, alphaEnc, colorMode);
}

// Encodes with explicit codec arguments; the encoder must return `words`.
inline void ImgBltDxtEncodeRaw(uint8_t* block, uint32_t pixels[16], uint32_t alphaEnc, uint32_t colorMode,
                               uint32_t words) {
    uint32_t out[4];
    uint32_t resultCount;
    ImgDxtEncodeBlock(out, &resultCount, pixels, alphaEnc, colorMode);
    ASSERT(resultCount == words);
    memcpy(block, out, 4 * words);
}

// Encodes with the format's codec pair and stores the first storeWords words
// (all of them, or only the alpha half).
inline void ImgBltDxtEncodeStore(uint8_t* block, uint32_t pixels[16], uint32_t format, uint32_t storeWords) {
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
    uint32_t out[4];
    uint32_t resultCount;
    ImgDxtEncodeBlock(out, &resultCount, pixels, alphaEnc, colorMode);
    ASSERT(resultCount == ImgFmtGetBlockBytes(format) / 4);
    memcpy(block, out, 4 * storeWords);
}

// 255 when an interpolated alpha half means 255 at every pixel, 0 when it
// means 0 at every pixel, else -1. Only the forms the encoders write for a
// uniform block are recognised.
inline int ImgBltDxtInterpUniform(const uint8_t* half) {
    const uint64_t indices = ImgBltRead48(half + 2);
    const uint32_t a0 = half[0], a1 = half[1];
    constexpr uint64_t ALL_7 = 0xFFFFFFFFFFFFull;
    constexpr uint64_t ALL_1 = 0x249249249249ull;
    if ((a0 == 255 && indices == 0) || (a0 <= a1 && indices == ALL_7))
        return 255;
    if ((a1 == 0 && indices == ALL_1) || (a0 == 0 && indices == 0))
        return 0;
    return -1;
}

// For every destination block, gathers 16 source pixels (read with S, rows
// top first) and hands them to block(destBlock, pixels, palette). A pixel
// outside the rectangle repeats the last pixel gathered before it in the
// block, 0 when there is none.
template <class S, class BlockFn>
void ImgBltDxtGather(uint8_t* dest, ptrdiff_t destPitch, uint32_t destBlockBytes, const uint8_t* source,
                     ptrdiff_t sourcePitch, Coord2u dims, const uint32_t* palette, BlockFn block) {
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, dest += destPitch, source += 4 * sourcePitch) {
        uint8_t* at = dest;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, at += destBlockBytes) {
            uint32_t pixels[16];
            uint32_t last = 0;
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t i = 0; i < 4; ++i) {
                    if (y0 + j < dims.y && x0 + i < dims.x)
                        last = S::Read(source + j * sourcePitch + (x0 + i) * S::kBytes, palette);
                    pixels[4 * j + i] = last;
                }
            }
            block(at, pixels, palette);
        }
    }
}

// As ImgBltDxtGather, but each pixel inside the rectangle is
// combine(sourcePixel, decodedDestPixel) over the destination block decoded
// with its codec pair; the edge rule applies to the combined pixels.
template <class S, class Combine, class BlockFn>
void ImgBltDxtGatherCombined(uint8_t* dest, ptrdiff_t destPitch, uint32_t destFormat, const uint8_t* source,
                             ptrdiff_t sourcePitch, Coord2u dims, Combine combine, BlockFn block) {
    const uint32_t destBlockBytes = ImgFmtGetBlockBytes(destFormat);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, dest += destPitch, source += 4 * sourcePitch) {
        uint8_t* at = dest;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, at += destBlockBytes) {
            uint32_t decoded[16];
            ImgBltDxtDecodePair(decoded, at, destFormat);
            uint32_t pixels[16];
            uint32_t last = 0;
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t i = 0; i < 4; ++i) {
                    if (y0 + j < dims.y && x0 + i < dims.x)
                        last = combine(S::Read(source + j * sourcePitch + (x0 + i) * S::kBytes, nullptr),
                                       decoded[4 * j + i]);
                    pixels[4 * j + i] = last;
                }
            }
            block(at, pixels);
        }
    }
}

// Calls fn(destBlock, sourceBlock) for every pair of blocks of the rectangle.
template <class Fn>
void ImgBltDxtForBlocks(uint8_t* dest, ptrdiff_t destPitch, uint32_t destBlockBytes, const uint8_t* source,
                        ptrdiff_t sourcePitch, uint32_t sourceBlockBytes, Coord2u dims, Fn fn) {
    const uint32_t columns = ImgBltBlocks(dims.x);
    const uint32_t rows = ImgBltBlocks(dims.y);
    for (uint32_t y = 0; y < rows; ++y, dest += destPitch, source += sourcePitch) {
        for (uint32_t x = 0; x < columns; ++x)
            fn(dest + x * destBlockBytes, source + x * sourceBlockBytes);
    }
}
