// Level loops over the DXT block codec. Decoding builds the four colours and
// eight alphas of a block once and then looks every pixel up, which is the
// hot path of texture upload.
#include "Engine/Gr/Img/ImgDxtLevel.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cstring>

namespace {

// A block pointer is a byte pointer with no alignment promise, so the word is copied out and not
// read through a cast.
uint32_t LevelRead32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;  // little-endian host
}

// Just six bytes are copied, so the top 16 bits stay 0. An eight-byte read from offset 2 would run
// past a block that consists of an alpha half alone.
uint64_t LevelRead48(const uint8_t* p) {
    uint64_t v = 0;
    memcpy(&v, p, 6);
    return v;
}

// Divides each colour channel by alpha, rounding to nearest: channel 123 with alpha 136 gives (123
// * 255 + 68) / 136 = 231. Alpha 0 returns the pixel as it is, since there is nothing to divide
// by.
uint32_t LevelUnpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (!a)
        return argb;
    uint32_t out = argb & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        // Colour and alpha are quantised separately, so a stored channel can exceed its alpha: 200
        // with alpha 100 gives 510. Without the clamp the excess bits would spill into the next
        // channel.
        const uint32_t c = (((argb >> shift) & 0xFF) * 255 + a / 2) / a;
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

// Scales each channel by a / 255, rounded, and returns an opaque pixel; the alpha byte of rgb is
// ignored. Channel 123 with factor 136 gives (123 * 136 + 128) / 255 = 66. With a at most 255 no
// channel can grow, so no clamp is needed.
uint32_t LevelBrighten(uint32_t rgb, uint32_t a) {
    uint32_t out = 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8)
        out |= ((((rgb >> shift) & 0xFF) * a + 128) / 255) << shift;
    return out;
}

// The four colours of a colour half, opaque, by the decoding rules: with
// c0 > c1 two thirds mixes, otherwise the midpoint and a transparent midpoint.
inline void LevelPalette(uint32_t colors[4], uint32_t endpoints) {
    // The mode is chosen by comparing the raw 16-bit codes, not the widened colours, so equal
    // codes select the three-colour mode.
    const uint32_t c0 = endpoints & 0xFFFF, c1 = endpoints >> 16;
    // The end points are widened to 8 bits before mixing, so the mixes below are rounded at 8-bit
    // precision.
    const uint32_t r0 = ImgPrecUp5(c0 >> 11), g0 = ImgPrecUp6((c0 >> 5) & 0x3F), b0 = ImgPrecUp5(c0 & 0x1F);
    const uint32_t r1 = ImgPrecUp5(c1 >> 11), g1 = ImgPrecUp6((c1 >> 5) & 0x3F), b1 = ImgPrecUp5(c1 & 0x1F);
    colors[0] = 0xFF000000u | r0 << 16 | g0 << 8 | b0;
    colors[1] = 0xFF000000u | r1 << 16 | g1 << 8 | b1;
    if (c0 > c1) {
        colors[2] = 0xFF000000u | ((2 * r0 + r1 + 1) / 3) << 16 | ((2 * g0 + g1 + 1) / 3) << 8 | (2 * b0 + b1 + 1) / 3;
        colors[3] = 0xFF000000u | ((r0 + 2 * r1 + 1) / 3) << 16 | ((g0 + 2 * g1 + 1) / 3) << 8 | (b0 + 2 * b1 + 1) / 3;
    } else {
        // Entry 3 is built first with alpha 0, then entry 2 copies it and adds the opaque alpha
        // byte.
        colors[3] = ((r0 + r1 + 1) / 2) << 16 | ((g0 + g1 + 1) / 2) << 8 | (b0 + b1 + 1) / 2;
        colors[2] = 0xFF000000u | colors[3];
    }
}

// Decodes one block into 4 rows of 4 pixels, rows `stride` pixels apart.
void LevelDecodeBlock(uint32_t* out, size_t stride, const uint8_t* block, uint32_t format) {
    uint32_t colors[4];
    uint32_t indexWord = 0;
    const uint8_t* alphaHalf = block;
    // DXT1 has the colour half alone; where a block has both halves, the alpha half comes first.
    const uint8_t* colorHalf = format == GR_FORMAT_DXT1 ? block : block + 8;
    if (format != GR_FORMAT_DXTA) {
        LevelPalette(colors, LevelRead32(colorHalf));
        indexWord = LevelRead32(colorHalf + 4);
    }
    uint32_t alphas[16];
    switch (format) {
        case GR_FORMAT_DXT1:
            // Each row takes the low byte of the index word, two bits per pixel from the left, and
            // the shift brings down the next row. The palette's own alpha is kept, which makes
            // index 3 transparent in three-colour mode.
            for (int j = 0; j < 4; ++j, out += stride, indexWord >>= 8) {
                out[0] = colors[indexWord & 3];
                out[1] = colors[(indexWord >> 2) & 3];
                out[2] = colors[(indexWord >> 4) & 3];
                out[3] = colors[(indexWord >> 6) & 3];
            }
            return;
        case GR_FORMAT_DXT2:
        case GR_FORMAT_DXT3: {
            // The two words are joined so that pixel i's alpha lies at bits 4i to 4i + 3. The
            // looked-up values are later ORed into pixels unshifted, so the table has to hold them
            // in the top byte.
            const uint64_t alphaBits = uint64_t(LevelRead32(alphaHalf)) | uint64_t(LevelRead32(alphaHalf + 4)) << 32;
            for (int i = 0; i < 16; ++i)
                alphas[i] = g_alphaExpandTable[(alphaBits >> (4 * i)) & 0xF];
            break;
        }
        // Every remaining compressed format, DXT4, DXT5, DXTA, DXTL and DXTN, starts with an
        // interpolated alpha half.
        default: {
            uint32_t table[8];
            ImgDxtInterpAlphaTable(table, alphaHalf[0], alphaHalf[1]);
            // Moving the eight table entries to the top byte here saves a shift for each of the 16
            // pixels.
            for (uint32_t& t : table)
                t <<= 24;
            uint64_t alphaBits = LevelRead48(alphaHalf + 2);
            for (int i = 0; i < 16; ++i, alphaBits >>= 3)
                alphas[i] = table[alphaBits & 7];
            break;
        }
    }
    if (format == GR_FORMAT_DXT3 || format == GR_FORMAT_DXT5) {
        // The palette's alpha has to be cleared before the alpha half is ORed in, or opaque
        // entries would force 255. It also means that index 3 of a three-colour half is not
        // transparent here: it gives the midpoint with the alpha half's value.
        for (uint32_t& c : colors)
            c &= 0xFFFFFF;
        for (int j = 0; j < 4; ++j, out += stride, indexWord >>= 8) {
            out[0] = colors[indexWord & 3] | alphas[4 * j];
            out[1] = colors[(indexWord >> 2) & 3] | alphas[4 * j + 1];
            out[2] = colors[(indexWord >> 4) & 3] | alphas[4 * j + 2];
            out[3] = colors[(indexWord >> 6) & 3] | alphas[4 * j + 3];
        }
        return;
    }
    // The other formats need work per pixel. The index word is not shifted per row in this loop,
    // so pixel p is read at bit 2p.
    for (int j = 0; j < 4; ++j, out += stride) {
        for (int i = 0; i < 4; ++i) {
            const int p = 4 * j + i;
            const uint32_t color = colors[(indexWord >> (2 * p)) & 3];
            uint32_t pixel;
            switch (format) {
                case GR_FORMAT_DXTA:
                    pixel = 0xFFFFFF | alphas[p];
                    break;
                case GR_FORMAT_DXTL:
                    // The alpha value is moved back down to 0..255 to serve as the factor.
                    pixel = LevelBrighten(color, alphas[p] >> 24);
                    break;
                case GR_FORMAT_DXTN:
                    // The alpha value sits in bits 24 to 31, so a shift by 8 puts it in red. Green
                    // and blue come from the colour half, whose own red is dropped.
                    pixel = 0xFF000000u | (color & 0xFFFF) | (alphas[p] >> 8);
                    break;
                case GR_FORMAT_DXT2:
                case GR_FORMAT_DXT4:
                    // The alpha must be merged in before the call, which takes its divisor from
                    // the pixel's top byte.
                    pixel = LevelUnpremultiply((color & 0xFFFFFF) | alphas[p]);
                    break;
                default:
                    pixel = (color & 0xFFFFFF) | alphas[p];
                    break;
            }
            out[i] = pixel;
        }
    }
}

}  // namespace

// DXTN gets the same arguments as DXT5, because the block codec knows nothing of its channel swap.
// The level functions below do the swap, and a caller that uses the block codec directly has to do
// it too.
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
    // dest advances in whole pixels, so a pitch that is not a multiple of 4 could not be expressed
    // as a stride.
    ASSERT(destPitch % 4 == 0);
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    const size_t stride = destPitch / 4;
    auto* srcRow = static_cast<const uint8_t*>(blocks);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, dest += 4 * stride, srcRow += srcPitch) {
        // The last row of blocks may be partly outside: a height of 6 gives 4 rows, then 2. The
        // columns work the same way.
        const uint32_t rows = dims.y - y0 < 4 ? dims.y - y0 : 4;
        const uint8_t* block = srcRow;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            const uint32_t cols = dims.x - x0 < 4 ? dims.x - x0 : 4;
            // A block wholly inside the level is decoded straight into dest, without the scratch
            // copy.
            if (rows == 4 && cols == 4) {
                LevelDecodeBlock(dest + x0, stride, block, format);
                continue;
            }
            // An edge block: only the pixels inside the level are written.
            uint32_t pixels[16];
            LevelDecodeBlock(pixels, 4, block, format);
            for (uint32_t j = 0; j < rows; ++j)
                memcpy(dest + j * stride + x0, pixels + 4 * j, 4 * cols);
        }
    }
}

void ImgDxtEncodeLevel(void* blocks, size_t destPitch, const uint32_t* src, size_t srcPitch, uint32_t format,
                       Coord2u dims) {
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    auto* destRow = static_cast<uint8_t*>(blocks);
    // The source is walked in bytes because srcPitch is a byte count and, unlike the decoder's
    // destPitch, is not required to be a multiple of 4.
    auto* srcRow = reinterpret_cast<const uint8_t*>(src);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, destRow += destPitch, srcRow += 4 * srcPitch) {
        uint8_t* block = destRow;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            // Gather in row order; a pixel outside the level repeats the last
            // one gathered.
            uint32_t pixels[16];
            // The first pixel of a block is always inside the level, so this 0 is replaced before
            // it is stored.
            uint32_t last = 0;
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t i = 0; i < 4; ++i) {
                    if (y0 + j < dims.y && x0 + i < dims.x) {
                        memcpy(&last, srcRow + j * srcPitch + 4 * (x0 + i), 4);
                        // Red moves to alpha, red becomes 0x80 and the source alpha is dropped.
                        // This must stay inside the bounds check: a repeated pixel is already
                        // converted, and a second pass would put 0x80 into its alpha.
                        if (format == GR_FORMAT_DXTN)
                            last = ((last >> 16) & 0xFF) << 24 | 0x800000 | (last & 0xFFFF);
                    }
                    pixels[4 * j + i] = last;
                }
            }
            uint32_t words[4];
            uint32_t count;
            ImgDxtEncodeBlock(words, &count, pixels, alphaEnc, colorMode);
            // The copy below takes blockBytes from words, of which the encoder has filled count
            // entries, so the two sizes must agree.
            ASSERT(count * 4 == blockBytes);
            memcpy(block, words, blockBytes);
        }
    }
}
