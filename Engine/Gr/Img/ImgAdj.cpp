// Colour conversion of single values and the colour adjusters. The matrix is
// applied in 16.16 fixed point; block formats adjust their end points (DXTL
// decodes and encodes each block).
#include "Engine/Gr/Img/ImgAdj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/Img/ImgBltPixel.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cmath>
#include <cstring>

namespace {

// Brings a field of the given width to 0-255. A channel the format lacks reads as 255, so a format
// without alpha counts as opaque. A single bit becomes 0 or 255.
uint32_t AdjWiden(uint32_t v, uint32_t width) {
    switch (width) {
        case 0:
            return 255;
        case 1:
            return v ? 255 : 0;
        case 8:
            return v;
        default:
            return EQ_UP(8, width, v);
    }
}

// The way back from 0-255. A single bit takes the upper half of the range: 127 gives 0, 128 gives
// 1.
uint32_t AdjNarrow(uint32_t v, uint32_t width) {
    switch (width) {
        case 0:
            return 0;
        case 1:
            return v >> 7;
        case 8:
            return v;
        default:
            return EQ_DN(width, 8, v);
    }
}

// Channel fields in the order blue, green, red, alpha.
void AdjFields(uint32_t format, uint32_t shift[4], uint32_t width[4]) {
    ImgFmtMasks masks;
    ImgFmtGetMasks(format, &masks);
    const uint32_t m[4] = {masks.blue, masks.green, masks.red, masks.alpha};
    for (int c = 0; c < 4; ++c) {
        // Width and shift both come from the mask: green of R5G6B5, mask 0x07E0, has width 6 and
        // shift 5. An empty mask has no lowest bit, so its shift is set to 0 without asking.
        width[c] = MathBitCount(m[c]);
        shift[c] = m[c] ? MathLowBitPos(m[c]) : 0;
    }
    if (format == GR_FORMAT_I8)
        width[3] = 0;  // its one byte is the luminance; alpha is read from it, never packed apart
}

// --- Fixed-point matrix ---------------------------------------------------

struct AdjFixed {
    // Row k produces output channel k in the order blue, green, red. Columns 0 to 2 weight the
    // input channels in the same order and column 3 is an offset in steps of the 0-255 scale. 1.0
    // is stored as 65536.
    int32_t m[3][4];
};

// The limits are tested before the cast because converting a double outside the int32_t range is
// undefined. The first test is negated so that a NaN, which fails every comparison, ends as
// INT32_MIN too.
int32_t AdjToFixed(float v) {
    const double f = double(v) * 65536.0;
    if (!(f > -2147483648.0))
        return INT32_MIN;
    if (f >= 2147483647.0)
        return INT32_MAX;
    return int32_t(f);  // toward zero
}

// Summed in 64 bits, since a weight times 255 can exceed 32. The clamp comes before the shift,
// which keeps the result in 0-255: weight 1.5 on 200 gives 300 * 65536, is cut to 0xFFFFFF and
// returns 255. The fraction is dropped.
uint32_t AdjChannel(const AdjFixed& fm, int k, uint32_t b, uint32_t g, uint32_t r) {
    int64_t v = int64_t(fm.m[k][0]) * b + int64_t(fm.m[k][1]) * g + int64_t(fm.m[k][2]) * r + fm.m[k][3];
    if (v > 0xFFFFFF)
        v = 0xFFFFFF;
    if (v < 0)
        v = 0;
    return uint32_t(v >> 16);
}

// B, G, R (bits 0-23 of an A8R8G8B8 word) through the matrix; alpha kept.
uint32_t AdjColor(const AdjFixed& fm, uint32_t argb) {
    // All three channels are taken out first, so each row works on the old colour and not on a
    // result of another row.
    const uint32_t b = ImgPixB(argb), g = ImgPixG(argb), r = ImgPixR(argb);
    return (argb & 0xFF000000u) | AdjChannel(fm, 2, b, g, r) << 16 | AdjChannel(fm, 1, b, g, r) << 8 |
           AdjChannel(fm, 0, b, g, r);
}

// Treats the luminance as a grey colour, runs it through the matrix and weighs the three results
// back into one value. The weights add up to 65793, slightly above 65536, so that rounding down
// loses nothing: equal channels of 255 give 0xFFFFFF >> 16 = 255, and an identity matrix returns
// every luminance unchanged.
uint32_t AdjLuminance(const AdjFixed& fm, uint32_t l) {
    const uint32_t b = AdjChannel(fm, 0, l, l, l), g = AdjChannel(fm, 1, l, l, l),
                   r = AdjChannel(fm, 2, l, l, l);
    return (r * 14443 + g * 46649 + b * 4701) >> 16;
}

// --- Adjusters --------------------------------------------------------------

using AdjFn = void (*)(uint8_t* bits, Coord2u dims, const AdjFixed& fm);

size_t AdjPixels(Coord2u dims) {
    return size_t(dims.x) * dims.y;
}
// Partial blocks count as whole ones: 5 x 3 takes 2 x 1 blocks, and a 1 x 1 level still takes one.
size_t AdjBlocks(Coord2u dims) {
    return size_t((dims.x + 3) / 4) * ((dims.y + 3) / 4);
}

void AdjArgb(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i)
        ImgPixStore32(bits + 4 * i, AdjColor(fm, ImgPixLoad32(bits + 4 * i)));
}

void AdjRgb(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i)
        ImgPixR8G8B8::Write(bits + 3 * i, AdjColor(fm, ImgPixR8G8B8::Read(bits + 3 * i, nullptr)), nullptr);
}

// 16-bit formats: fields widened, adjusted, narrowed; bits outside the
// colour fields kept (or cleared).
template <class Pix, uint32_t KeepMask>
void AdjPacked16(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i) {
        // Saved before Write replaces the word, because the kept bits must come back exactly as
        // stored.
        const uint32_t old = ImgPixLoad16(bits + 2 * i);
        Pix::Write(bits + 2 * i, AdjColor(fm, Pix::Read(bits + 2 * i, nullptr)), nullptr);
        ImgPixStore16(bits + 2 * i, (ImgPixLoad16(bits + 2 * i) & ~KeepMask) | (old & KeepMask));
    }
}

// Luminance is the first byte of each pair; the alpha byte after it is not touched.
void AdjA8L8(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i)
        bits[2 * i] = uint8_t(AdjLuminance(fm, bits[2 * i]));
}

void AdjA4L4(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i) {
        // Luminance is the low four bits. It is widened for the matrix and narrowed again, while
        // the alpha in the high four bits stays as it was.
        const uint32_t l = AdjLuminance(fm, EQ_UP(8, 4, bits[i] & 0xFu));
        bits[i] = uint8_t((bits[i] & 0xF0) | EQ_DN(4, 8, l));
    }
}

void AdjL8(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjPixels(dims); ++i)
        bits[i] = uint8_t(AdjLuminance(fm, bits[i]));
}

// One 5:6:5 end point through the matrix.
uint32_t Adj565(const AdjFixed& fm, uint32_t c) {
    return ImgPix565(AdjColor(fm, ImgPixFrom565(c)));
}

// In DXT1 the order of the end points selects the mode: first above second means four colours,
// otherwise three colours and transparent. The matrix can reverse that order, so the mode is noted
// from the old end points, the new ones are put back in the matching order, and the indices are
// renumbered to keep each texel on its colour.
void AdjDxt1(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjBlocks(dims); ++i) {
        uint8_t* block = bits + 8 * i;
        const uint32_t c0 = ImgPixLoad16(block), c1 = ImgPixLoad16(block + 2);
        const bool fourColor = c0 > c1;
        uint32_t p = Adj565(fm, c0), q = Adj565(fm, c1);
        const bool swap = (fourColor && p < q) || (!fourColor && p >= q);
        if (swap)
            std::swap(p, q);
        ImgPixStore16(block, p);
        ImgPixStore16(block + 2, q);
        uint32_t indices = ImgPixLoad32(block + 4);
        // Equal end points cannot express the four-colour mode. The block would be read as
        // three-colour and index 3 would turn transparent, so every texel is sent to index 0,
        // which holds the one remaining colour.
        if (fourColor && p == q) {
            indices = 0;
        } else if (swap && fourColor) {
            // Flips the low bit of all sixteen indices: 0 and 1 trade places, and so do 2 and 3,
            // the two blends lying nearer to one end point or the other.
            indices ^= 0x55555555u;
        } else if (swap) {
            // Three colours: 0 and 1 trade places; 2 (the midpoint) and 3
            // (transparent) stay.
            uint32_t out = 0;
            for (int k = 0; k < 16; ++k) {
                uint32_t idx = (indices >> (2 * k)) & 3;
                if (idx < 2)
                    idx ^= 1;
                out |= idx << (2 * k);
            }
            indices = out;
        }
        ImgPixStore32(block + 4, indices);
    }
}

// For 16-byte blocks: the first eight bytes hold alpha and are left alone. The colour half is
// treated as four-colour whatever the order of its end points, so there is no mode to preserve as
// in AdjDxt1, and exchanging the end points needs only the index flip.
void AdjDxtColorHalf(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjBlocks(dims); ++i) {
        uint8_t* half = bits + 16 * i + 8;
        uint32_t p = Adj565(fm, ImgPixLoad16(half)), q = Adj565(fm, ImgPixLoad16(half + 2));
        uint32_t indices = ImgPixLoad32(half + 4);
        if (p < q) {
            std::swap(p, q);
            indices ^= 0x55555555u;
        }
        // All four colours are the same here, so any index would do; 0 is the plain choice.
        if (p == q)
            indices = 0;
        ImgPixStore16(half, p);
        ImgPixStore16(half + 2, q);
        ImgPixStore32(half + 4, indices);
    }
}

// The end points cannot be adjusted by themselves here, so each block is decoded to sixteen
// pixels, adjusted and encoded again in the same alpha and colour modes. The encoder must report
// four words, the 16 bytes copied back over the block.
void AdjDxtl(uint8_t* bits, Coord2u dims, const AdjFixed& fm) {
    for (size_t i = 0; i < AdjBlocks(dims); ++i) {
        uint8_t* block = bits + 16 * i;
        uint32_t pixels[16];
        ImgDxtDecodeBlock(pixels, block, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_BRIGHTNESS);
        for (uint32_t& p : pixels)
            p = AdjColor(fm, p);
        uint32_t out[4];
        uint32_t count;
        ImgDxtEncodeBlock(out, &count, pixels, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_BRIGHTNESS);
        ASSERT(count == 4);
        memcpy(block, out, 16);
    }
}

// Null means the format has no adjuster, which ImgAdjApply turns into an assertion. The mask given
// to AdjPacked16 is the alpha field; a mask of 0 keeps no old bits.
AdjFn AdjFind(uint32_t format) {
    switch (format) {
        case GR_FORMAT_A8R8G8B8:
        case GR_FORMAT_X8R8G8B8:
            return AdjArgb;
        case GR_FORMAT_A4R4G4B4:
            return AdjPacked16<ImgPixA4R4G4B4, 0xF000>;
        case GR_FORMAT_A1R5G5B5:
            return AdjPacked16<ImgPixA1R5G5B5, 0x8000>;
        case GR_FORMAT_R8G8B8:
            return AdjRgb;
        case GR_FORMAT_R5G6B5:
            return AdjPacked16<ImgPixR5G6B5, 0>;
        case GR_FORMAT_X1R5G5B5:
            return AdjPacked16<ImgPixX1R5G5B5, 0>;
        case GR_FORMAT_A8L8:
            return AdjA8L8;
        case GR_FORMAT_A4L4:
            return AdjA4L4;
        case GR_FORMAT_I8:
        case GR_FORMAT_L8:
            return AdjL8;
        case GR_FORMAT_DXT1:
            return AdjDxt1;
        case GR_FORMAT_DXT2:
        case GR_FORMAT_DXT3:
        case GR_FORMAT_DXT4:
        case GR_FORMAT_DXT5:
            return AdjDxtColorHalf;
        case GR_FORMAT_DXTL:
            return AdjDxtl;
        default:
            return nullptr;
    }
}

// Writes all twelve entries, so the matrix may be uninitialised on entry. Each output channel
// depends on its own input only.
void AdjSetDiagonal(ImgAdjMatrix* m, const float diagonal[3], const float offsets[3]) {
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j)
            m->m[k][j] = k == j ? diagonal[k] : 0.0f;
        m->m[k][3] = offsets[k];
    }
}

}  // namespace

// Converts one packed value by widening each channel to 0-255 and narrowing it to the target's
// fields. R8G8B8 0x123456 becomes A8R8G8B8 0xFF123456, as the absent alpha widens to 255.
uint32_t ImgFmtConvertColor(uint32_t destFormat, uint32_t sourceFormat, uint32_t value) {
    ASSERT(destFormat < GR_FORMATS);
    ASSERT(sourceFormat < GR_FORMATS);
    constexpr uint32_t PACKED = IMG_FMT_PACKED_COLOR | IMG_FMT_PACKED_LUMINANCE;
    ASSERT(ImgFmtClassify(destFormat) & PACKED);
    ASSERT(ImgFmtClassify(sourceFormat) & PACKED);
    uint32_t shift[4], width[4];
    AdjFields(sourceFormat, shift, width);
    uint32_t c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = AdjWiden(width[k] ? (value >> shift[k]) & ((1u << width[k]) - 1) : 0, width[k]);
    // AdjFields hides the alpha of I8, which therefore widened to 255; its real value is the
    // luminance, held in the red slot.
    if (sourceFormat == GR_FORMAT_I8)
        c[3] = c[2];
    const bool sourceLum = ImgFmtClassify(sourceFormat) & IMG_FMT_PACKED_LUMINANCE;
    const bool destLum = ImgFmtClassify(destFormat) & IMG_FMT_PACKED_LUMINANCE;
    if (sourceLum && !destLum) {
        c[0] = c[1] = c[2];
    } else if (destLum && !sourceLum) {
        // A plain average, not the weighted sum of AdjLuminance: pure red 255 gives 85. Alpha is
        // left out of it.
        c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) / 3;
    }
    // The arrays are reused for the target's fields, so everything taken from the source must be
    // in c by now.
    AdjFields(destFormat, shift, width);
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        if (width[k])
            out |= AdjNarrow(c[k], width[k]) << shift[k];
    }
    return out;
}

void ImgAdjIdentity(ImgAdjMatrix* matrix) {
    const float one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    AdjSetDiagonal(matrix, one, zero);
}

void ImgAdjBrightnessContrastBgr(float brightness0, float brightness1, float brightness2, float contrast,
                                 ImgAdjMatrix* matrix) {
    ImgAdjMatrix l;
    const float diagonal[3] = {contrast, contrast, contrast};
    // Contrast pivots on 128: with brightness 0 and contrast 2 the offset is -128, so 128 stays,
    // 64 falls to 0 and 200 reaches 272, cut to 255 when applied. Brightness 0 with contrast 1
    // changes nothing, and brightness 0.5 adds 128.
    const float offsets[3] = {(2 * brightness0 + 1 - contrast) * 128, (2 * brightness1 + 1 - contrast) * 128,
                              (2 * brightness2 + 1 - contrast) * 128};
    AdjSetDiagonal(&l, diagonal, offsets);
    // The new step takes effect after whatever the matrix already holds, so the order of calls
    // matters.
    ImgAdjConcat(l, matrix);
}

void ImgAdjBrightnessContrast(float brightness, float contrast, ImgAdjMatrix* matrix) {
    ImgAdjBrightnessContrastBgr(brightness, brightness, brightness, contrast, matrix);
}

void ImgAdjScale(float scale0, float scale1, float scale2, ImgAdjMatrix* matrix) {
    ImgAdjMatrix l;
    const float diagonal[3] = {scale0, scale1, scale2}, zero[3] = {0, 0, 0};
    AdjSetDiagonal(&l, diagonal, zero);
    ImgAdjConcat(l, matrix);
}

void ImgAdjHueSaturation(float angle, float saturation, float value, ImgAdjMatrix* matrix) {
    const float r2 = 0.707107f, r6 = 0.408248f, r6x2 = 0.816497f, r3 = 0.577350f;
    // The rows are two colour axes and the grey axis, all of unit length and at right angles. That
    // makes b, the transpose, the way back to blue, green and red.
    const ImgAdjMatrix a{{{r2, 0, -r2, 0}, {-r6, r6x2, -r6, 0}, {r3, r3, r3, 0}}};
    const ImgAdjMatrix b{{{r2, -r6, r3, 0}, {0, r6x2, r3, 0}, {-r2, -r6, r3, 0}}};
    const float c = std::cos(angle) * saturation, s = std::sin(angle) * saturation;
    // Turns the two colour axes by the angle, in radians, and scales them by saturation; value
    // scales the grey axis alone. Saturation 0 with value 1 leaves the average of the three
    // channels in each.
    const ImgAdjMatrix h{{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, value, 0}}};
    // Into the axes, turn and scale, then back: each call acts after the ones before it, so this
    // order cannot be changed.
    ImgAdjConcat(a, matrix);
    ImgAdjConcat(h, matrix);
    ImgAdjConcat(b, matrix);
}

// Despite its name, first is applied after second: the result is the product first * second.
// Scaling by 2 a matrix that holds offset 10 gives offset 20. The product is built in a local
// because second is read until the last entry is done.
void ImgAdjConcat(const ImgAdjMatrix& first, ImgAdjMatrix* second) {
    ImgAdjMatrix out;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 4; ++j) {
            float v = 0.0f;
            for (int i = 0; i < 3; ++i)
                v += first.m[k][i] * second->m[i][j];
            // The missing fourth row counts as 0, 0, 0, 1, so only the offset column gains the
            // offset of first.
            out.m[k][j] = j == 3 ? v + first.m[k][3] : v;
        }
    }
    *second = out;
}

// Adjusts the levels in place. Unlike the GrImage calls, levels of 0 is not taken as the full
// chain but asserts. Paletted formats are refused, since their bytes are indices and not colours.
void ImgAdjApply(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                 const ImgAdjMatrix* matrix) {
    ASSERT(ImgFmtClassify(format) & (IMG_FMT_COLOR | IMG_FMT_LUMINANCE));
    ASSERT(!(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    ASSERT(levels);
    ASSERT(matrix);
    const AdjFn adjust = AdjFind(format);
    ASSERTMSG(adjust, "adj");
    AdjFixed fixed;
    // Converted to fixed point once, ahead of the level loop, so all levels get the same rounding.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j)
            fixed.m[k][j] = AdjToFixed(matrix->m[k][j]);
    for (uint32_t level = 0; level < levels; ++level)
        adjust(bits[level], ImgCalcLevelDims(dims, level), fixed);
}
