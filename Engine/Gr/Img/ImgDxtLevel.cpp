// Level loops over the DXT block codec. Decoding builds the four colours and
// eight alphas of a block once and then looks every pixel up, which is the
// hot path of texture upload.
#include "Engine/Gr/Img/ImgDxtLevel.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

namespace {

uint32_t LevelRead32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;  // little-endian host
}

uint64_t LevelRead48(const uint8_t* p) {
    uint64_t v = 0;
    memcpy(&v, p, 6);
    return v;
}

uint32_t LevelUnpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (!a)
        return argb;
    uint32_t out = argb & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (((argb >> shift) & 0xFF) * 255 + a / 2) / a;
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

uint32_t LevelBrighten(uint32_t rgb, uint32_t a) {
    uint32_t out = 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8)
        out |= ((((rgb >> shift) & 0xFF) * a + 128) / 255) << shift;
    return out;
}

// Decodes one block into a 4 x 4 pixel array.
void LevelDecodeBlock(uint32_t out[16], const uint8_t* block, uint32_t format) {
    uint32_t colors[4];
    uint32_t indexWord = 0;
    const uint8_t* alphaHalf = block;
    const uint8_t* colorHalf = format == GR_FORMAT_DXT1 ? block : block + 8;
    if (format != GR_FORMAT_DXTA) {
        ImgDxtColorPalette(colors, LevelRead32(colorHalf), 255);
        indexWord = LevelRead32(colorHalf + 4);
    }
    switch (format) {
        case GR_FORMAT_DXT1:
            for (int i = 0; i < 16; ++i)
                out[i] = colors[(indexWord >> (2 * i)) & 3];
            return;
        case GR_FORMAT_DXT2:
        case GR_FORMAT_DXT3: {
            const uint64_t alphaBits = uint64_t(LevelRead32(alphaHalf)) | uint64_t(LevelRead32(alphaHalf + 4)) << 32;
            for (int i = 0; i < 16; ++i) {
                const uint32_t a = uint32_t((alphaBits >> (4 * i)) & 0xF) * 17;
                out[i] = (colors[(indexWord >> (2 * i)) & 3] & 0xFFFFFF) | a << 24;
            }
            break;
        }
        default: {
            uint32_t table[8];
            ImgDxtInterpAlphaTable(table, alphaHalf[0], alphaHalf[1]);
            const uint64_t alphaBits = LevelRead48(alphaHalf + 2);
            if (format == GR_FORMAT_DXTA) {
                for (int i = 0; i < 16; ++i)
                    out[i] = 0xFFFFFF | table[(alphaBits >> (3 * i)) & 7] << 24;
                return;
            }
            if (format == GR_FORMAT_DXTL) {
                for (int i = 0; i < 16; ++i)
                    out[i] = LevelBrighten(colors[(indexWord >> (2 * i)) & 3], table[(alphaBits >> (3 * i)) & 7]);
                return;
            }
            if (format == GR_FORMAT_DXTN) {
                for (int i = 0; i < 16; ++i) {
                    out[i] = 0xFF000000u | (colors[(indexWord >> (2 * i)) & 3] & 0xFFFF) |
                             table[(alphaBits >> (3 * i)) & 7] << 16;
                }
                return;
            }
            uint32_t alphas[8];
            for (int k = 0; k < 8; ++k)
                alphas[k] = table[k] << 24;
            for (int i = 0; i < 16; ++i)
                out[i] = (colors[(indexWord >> (2 * i)) & 3] & 0xFFFFFF) | alphas[(alphaBits >> (3 * i)) & 7];
            break;
        }
    }
    if (format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT4) {
        for (int i = 0; i < 16; ++i)
            out[i] = LevelUnpremultiply(out[i]);
    }
}

}  // namespace

void ImgDxtGetCodecParams(uint32_t format, uint32_t* alphaEnc, uint32_t* colorMode) {
    switch (format) {
        case GR_FORMAT_DXT1: *alphaEnc = IMG_DXT_ALPHA_1BIT, *colorMode = IMG_DXT_COLOR_PLAIN; return;
        case GR_FORMAT_DXT2: *alphaEnc = IMG_DXT_ALPHA_EXPLICIT, *colorMode = IMG_DXT_COLOR_PREMULTIPLIED; return;
        case GR_FORMAT_DXT3: *alphaEnc = IMG_DXT_ALPHA_EXPLICIT, *colorMode = IMG_DXT_COLOR_PLAIN; return;
        case GR_FORMAT_DXT4: *alphaEnc = IMG_DXT_ALPHA_INTERP, *colorMode = IMG_DXT_COLOR_PREMULTIPLIED; return;
        case GR_FORMAT_DXT5: *alphaEnc = IMG_DXT_ALPHA_INTERP, *colorMode = IMG_DXT_COLOR_PLAIN; return;
        case GR_FORMAT_DXTA: *alphaEnc = IMG_DXT_ALPHA_INTERP, *colorMode = IMG_DXT_COLOR_NONE; return;
        case GR_FORMAT_DXTL: *alphaEnc = IMG_DXT_ALPHA_INTERP, *colorMode = IMG_DXT_COLOR_BRIGHTNESS; return;
        case GR_FORMAT_DXTN: *alphaEnc = IMG_DXT_ALPHA_INTERP, *colorMode = IMG_DXT_COLOR_PLAIN; return;
        default: FATAL("No valid case for switch variable 'format'");
    }
}

void ImgDxtDecodeLevel(uint32_t* dest, size_t destPitch, const void* blocks, size_t srcPitch, uint32_t format,
                       Coord2u dims) {
    ASSERT(ImgFmtClassify(format) & IMG_FMT_COMPRESSED);
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    auto* destRow = reinterpret_cast<uint8_t*>(dest);
    auto* srcRow = static_cast<const uint8_t*>(blocks);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, destRow += 4 * destPitch, srcRow += srcPitch) {
        const uint32_t rows = dims.y - y0 < 4 ? dims.y - y0 : 4;
        const uint8_t* block = srcRow;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            uint32_t pixels[16];
            LevelDecodeBlock(pixels, block, format);
            const uint32_t cols = dims.x - x0 < 4 ? dims.x - x0 : 4;
            for (uint32_t j = 0; j < rows; ++j)
                memcpy(destRow + j * destPitch + 4 * x0, pixels + 4 * j, 4 * cols);
        }
    }
}

void ImgDxtEncodeLevel(void* blocks, size_t destPitch, const uint32_t* src, size_t srcPitch, uint32_t format,
                       Coord2u dims) {
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    auto* destRow = static_cast<uint8_t*>(blocks);
    auto* srcRow = reinterpret_cast<const uint8_t*>(src);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, destRow += destPitch, srcRow += 4 * srcPitch) {
        uint8_t* block = destRow;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            // Gather in row order; a pixel outside the level repeats the last
            // one gathered.
            uint32_t pixels[16];
            uint32_t last = 0;
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t i = 0; i < 4; ++i) {
                    if (y0 + j < dims.y && x0 + i < dims.x) {
                        memcpy(&last, srcRow + j * srcPitch + 4 * (x0 + i), 4);
                        if (format == GR_FORMAT_DXTN)
                            last = ((last >> 16) & 0xFF) << 24 | 0x800000 | (last & 0xFFFF);
                    }
                    pixels[4 * j + i] = last;
                }
            }
            uint32_t words[4];
            uint32_t count;
            ImgDxtEncodeBlock(words, &count, pixels, alphaEnc, colorMode);
            ASSERT(count * 4 == blockBytes);
            memcpy(block, words, blockBytes);
        }
    }
}
