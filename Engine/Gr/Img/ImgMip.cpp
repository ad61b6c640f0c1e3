// Mip filters by format family. Uncompressed formats filter their raw
// channel fields in place; block formats decode up to four source blocks per
// destination block, filter into 16 pixels and encode them again.
#include "Engine/Gr/Img/ImgMip.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

namespace {

// MIP_PLAIN averages each field independently. MIP_WEIGHTED weights colours by alpha, so
// transparent pixels do not bleed into the result. MIP_OPAQUE_COUNT serves one-bit alpha,
// averaging opaque pixels and letting their number decide the result's alpha.
enum MipRule { MIP_PLAIN, MIP_WEIGHTED, MIP_OPAQUE_COUNT };
// Names the axes that halve. MIP_X and MIP_Y apply once the other side has reached 1.
enum MipMode { MIP_XY, MIP_X, MIP_Y };

// Channel fields of a pixel word; `alpha` indexes the alpha field, or -1.
struct MipFields {
    uint32_t count;
    uint32_t shift[4];
    uint32_t width[4];
    // Must be a real index for the two alpha rules, which use it to address the arrays; -1 is
    // valid with MIP_PLAIN only.
    int alpha;
};

// The order of the colour fields does not matter to the filter, only the place of alpha, so ARGB
// and ABGR share this table.
constexpr MipFields MIP_8888{4, {0, 8, 16, 24}, {8, 8, 8, 8}, 3};
constexpr MipFields MIP_4444{4, {0, 4, 8, 12}, {4, 4, 4, 4}, 3};
constexpr MipFields MIP_1555{4, {0, 5, 10, 15}, {5, 5, 5, 1}, 3};
constexpr MipFields MIP_888{3, {0, 8, 16}, {8, 8, 8}, -1};
constexpr MipFields MIP_565{3, {0, 5, 11}, {5, 6, 5}, -1};
constexpr MipFields MIP_555{3, {0, 5, 10}, {5, 5, 5}, -1};
constexpr MipFields MIP_88{2, {0, 8}, {8, 8}, 1};
constexpr MipFields MIP_44{2, {0, 4}, {4, 4}, 1};
constexpr MipFields MIP_8{1, {0}, {8}, -1};
constexpr MipFields MIP_ALPHA8{1, {24}, {8}, -1};  // DXTA: only the alpha byte, colour 0

template <const MipFields& F>
uint32_t MipField(uint32_t pixel, uint32_t c) {
    return (pixel >> F.shift[c]) & ((1u << F.width[c]) - 1);
}

// One destination pixel from n = 2 or 4 source pixels.
template <const MipFields& F, MipRule R>
uint32_t MipReduce(const uint32_t v[], uint32_t n) {
    uint32_t out = 0;
    bool equalAlpha = true;
    // Equal alphas make the weights cancel out, so the plain average is used. This also takes care
    // of pixels that are all transparent, which is why the divisors alphaSum and opaque further
    // down cannot be zero.
    if (R != MIP_PLAIN) {
        for (uint32_t k = 1; k < n; ++k)
            equalAlpha = equalAlpha && MipField<F>(v[k], F.alpha) == MipField<F>(v[0], F.alpha);
    }
    if (R == MIP_PLAIN || equalAlpha) {
        for (uint32_t c = 0; c < F.count; ++c) {
            // The shared alpha is copied as it is.
            if (R != MIP_PLAIN && int(c) == F.alpha) {
                out |= MipField<F>(v[0], c) << F.shift[c];
                continue;
            }
            uint32_t sum = 0;
            for (uint32_t k = 0; k < n; ++k)
                sum += MipField<F>(v[k], c);
            // Rounds to nearest: 10 and 11 give (21 + 1) / 2 = 11. The result cannot spill into
            // the next field, since four values of 255 give 1022 / 4 = 255.
            out |= ((sum + n / 2) / n) << F.shift[c];
        }
        return out;
    }
    const uint32_t a = uint32_t(F.alpha);
    if (R == MIP_WEIGHTED) {
        uint32_t alphaSum = 0;
        for (uint32_t k = 0; k < n; ++k)
            alphaSum += MipField<F>(v[k], a);
        ASSERTMSG(alphaSum, "a");
        for (uint32_t c = 0; c < F.count; ++c) {
            if (c == a)
                continue;
            uint32_t sum = 0;
            // At most 4 * 255 * 255 = 260100, well within 32 bits. Colour 200 at alpha 255 with
            // colour 100 at alpha 0 gives 51000 / 255 = 200, and the alpha becomes 255 / 2 = 127.
            // Both divisions truncate, unlike the plain average.
            for (uint32_t k = 0; k < n; ++k)
                sum += MipField<F>(v[k], c) * MipField<F>(v[k], a);
            out |= (sum / alphaSum) << F.shift[c];
        }
        return out | (alphaSum / n) << F.shift[a];
    }
    // Opaque count: colours of the opaque pixels only.
    uint32_t opaque = 0;
    // The alphas differ here, so at least one pixel counts as opaque.
    for (uint32_t k = 0; k < n; ++k)
        opaque += MipField<F>(v[k], a) ? 1 : 0;
    // With one-bit alpha exactly one of the two pixels is opaque, and it is taken whole, alpha
    // included.
    if (n == 2) {
        const uint32_t pick = MipField<F>(v[0], a) ? v[0] : v[1];
        for (uint32_t c = 0; c < F.count; ++c)
            out |= MipField<F>(pick, c) << F.shift[c];
        return out;
    }
    for (uint32_t c = 0; c < F.count; ++c) {
        if (c == a)
            continue;
        uint32_t sum = 0;
        for (uint32_t k = 0; k < n; ++k)
            sum += MipField<F>(v[k], a) ? MipField<F>(v[k], c) : 0;
        out |= (sum / opaque) << F.shift[c];
    }
    // Two opaque pixels out of four are enough for an opaque result. With just one, the colour is
    // still written but alpha stays 0.
    if (opaque >= 2)
        out |= ((1u << F.width[a]) - 1) << F.shift[a];
    return out;
}

template <uint32_t Bytes>
uint32_t MipLoad(const uint8_t* p) {
    // Cleared first because pixels of 1 to 3 bytes leave the upper bytes untouched. The copy needs
    // no alignment, which matters for 3-byte pixels, and puts the bytes at the low end of the word
    // on a little-endian machine.
    uint32_t v = 0;
    memcpy(&v, p, Bytes);
    return v;
}
template <uint32_t Bytes>
void MipStore(uint8_t* p, uint32_t v) {
    memcpy(p, &v, Bytes);
}

using MipShrinkFn = void (*)(uint8_t* dest, uint32_t destPitch, Coord2u next, const uint8_t* source,
                             uint32_t sourcePitch, MipMode mode);

template <const MipFields& F, MipRule R, uint32_t Bytes>
void MipShrinkPixels(uint8_t* dest, uint32_t destPitch, Coord2u next, const uint8_t* source,
                     uint32_t sourcePitch, MipMode mode) {
    // The loops run over destination pixels. The source side is exactly twice as long on each
    // halved axis, which MipRun asserts, so 2 * x + 1 stays inside the source row.
    for (uint32_t y = 0; y < next.y; ++y) {
        uint8_t* d = dest + size_t(y) * destPitch;
        const uint8_t* s0 = source + size_t(mode == MIP_X ? y : 2 * y) * sourcePitch;
        // Read only in the modes that halve the height.
        const uint8_t* s1 = s0 + sourcePitch;
        for (uint32_t x = 0; x < next.x; ++x) {
            uint32_t v[4];
            uint32_t n = 2;
            if (mode == MIP_XY) {
                v[0] = MipLoad<Bytes>(s0 + 2 * x * Bytes);
                v[1] = MipLoad<Bytes>(s0 + (2 * x + 1) * Bytes);
                v[2] = MipLoad<Bytes>(s1 + 2 * x * Bytes);
                v[3] = MipLoad<Bytes>(s1 + (2 * x + 1) * Bytes);
                n = 4;
            } else if (mode == MIP_X) {
                v[0] = MipLoad<Bytes>(s0 + 2 * x * Bytes);
                v[1] = MipLoad<Bytes>(s0 + (2 * x + 1) * Bytes);
            } else {
                v[0] = MipLoad<Bytes>(s0 + x * Bytes);
                v[1] = MipLoad<Bytes>(s1 + x * Bytes);
            }
            MipStore<Bytes>(d + x * Bytes, MipReduce<F, R>(v, n));
        }
    }
}

// The top-left source pixel of each destination pixel.
template <uint32_t Bytes>
void MipShrinkPoint(uint8_t* dest, uint32_t destPitch, Coord2u next, const uint8_t* source,
                    uint32_t sourcePitch, MipMode mode) {
    // Copies whole pixels without looking at their fields, so it works for formats whose channel
    // layout has no MipFields entry.
    for (uint32_t y = 0; y < next.y; ++y) {
        const uint8_t* s = source + size_t(mode == MIP_X ? y : 2 * y) * sourcePitch;
        for (uint32_t x = 0; x < next.x; ++x)
            memcpy(dest + size_t(y) * destPitch + x * Bytes, s + (mode == MIP_Y ? x : 2 * x) * Bytes, Bytes);
    }
}

// Block families: how source blocks decode for filtering and how the result
// encodes.
struct MipBlockFamily {
    // Must equal the size the encoder produces, which MipShrinkBlocks asserts for each block.
    uint32_t blockBytes;
    uint32_t alphaEnc;
    uint32_t decodeColorMode;  // raw decode: colours as stored
    uint32_t encodeColorMode;
    // Set for DXT2 and DXT4, whose stored colours are already multiplied by alpha. Dividing it out
    // before the weighted filter keeps alpha from counting twice; the premultiplied encode mode is
    // its counterpart.
    bool unpremultiply;
};

template <const MipBlockFamily& B, const MipFields& F, MipRule R>
void MipShrinkBlocks(uint8_t* dest, uint32_t destPitch, Coord2u next, const uint8_t* source,
                     uint32_t sourcePitch, MipMode mode) {
    // Rounds up, so a level 2 pixels wide still gets one block.
    const uint32_t blocksX = (next.x + 3) / 4;
    const uint32_t blocksY = (next.y + 3) / 4;
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            uint32_t pixels[16];
            // Lives across the quadrant loops on purpose: a quadrant without a source block of its
            // own filters the last decoded one again.
            uint32_t decoded[16] = {};
            // Each source block fills one part of the destination block: a 2x2 quadrant in MIP_XY,
            // two columns in MIP_X, two rows in MIP_Y.
            for (uint32_t i = 0; i < (mode == MIP_X ? 1u : 2u); ++i) {
                for (uint32_t j = 0; j < (mode == MIP_Y ? 1u : 2u); ++j) {
                    const uint32_t fedX = 4 * bx + (mode == MIP_Y ? 0 : 2 * j);
                    const uint32_t fedY = 4 * by + (mode == MIP_X ? 0 : 2 * i);
                    // Tests the first destination pixel this source block would feed. If it lies
                    // outside the level, the source block does not exist and must not be read. For
                    // a 2-pixel-wide result, j = 1 gives fedX = 2, so block 0 is reused and the
                    // padding repeats real colours. The first quadrant always passes, so something
                    // is decoded before any reuse.
                    if (fedX < next.x && fedY < next.y) {
                        const uint32_t sbx = mode == MIP_Y ? bx : 2 * bx + j;
                        const uint32_t sby = mode == MIP_X ? by : 2 * by + i;
                        ImgDxtDecodeBlock(decoded,
                                          source + size_t(sby) * sourcePitch + size_t(sbx) * B.blockBytes,
                                          B.alphaEnc, B.decodeColorMode);
                        // Done only right after a decode; a reused block has been divided already
                        // and must not be divided again.
                        if (B.unpremultiply) {
                            for (uint32_t& p : decoded)
                                p = ImgMipUnpremultiply(p);
                        }
                    }
                    uint32_t v[4];
                    if (mode == MIP_XY) {
                        for (uint32_t v2 = 0; v2 < 2; ++v2) {
                            for (uint32_t u = 0; u < 2; ++u) {
                                // Filters a 2x2 group of the source block. With i = 1, j = 0, v2 =
                                // 1, u = 0, the entries 8, 9, 12 and 13 are reduced to pixels[12].
                                v[0] = decoded[4 * (2 * v2) + 2 * u];
                                v[1] = decoded[4 * (2 * v2) + 2 * u + 1];
                                v[2] = decoded[4 * (2 * v2 + 1) + 2 * u];
                                v[3] = decoded[4 * (2 * v2 + 1) + 2 * u + 1];
                                pixels[4 * (2 * i + v2) + 2 * j + u] = MipReduce<F, R>(v, 4);
                            }
                        }
                    } else if (mode == MIP_X) {
                        // The height is 1 in this mode, but all four rows are filtered because the
                        // encoder takes a full block of 16 pixels.
                        for (uint32_t row = 0; row < 4; ++row) {
                            for (uint32_t u = 0; u < 2; ++u) {
                                v[0] = decoded[4 * row + 2 * u];
                                v[1] = decoded[4 * row + 2 * u + 1];
                                pixels[4 * row + 2 * j + u] = MipReduce<F, R>(v, 2);
                            }
                        }
                    } else {
                        // Pairs of rows merge while the four columns stay in place.
                        for (uint32_t v2 = 0; v2 < 2; ++v2) {
                            for (uint32_t u = 0; u < 4; ++u) {
                                v[0] = decoded[4 * (2 * v2) + u];
                                v[1] = decoded[4 * (2 * v2 + 1) + u];
                                pixels[4 * (2 * i + v2) + u] = MipReduce<F, R>(v, 2);
                            }
                        }
                    }
                }
            }
            uint32_t out[4];
            uint32_t resultCount;
            ImgDxtEncodeBlock(out, &resultCount, pixels, B.alphaEnc, B.encodeColorMode);
            // The encoder counts 32-bit words, so 2 stand for an 8-byte block and 4 for a 16-byte
            // one.
            ASSERT(resultCount * 4 == B.blockBytes);
            memcpy(dest + size_t(by) * destPitch + size_t(bx) * B.blockBytes, out, B.blockBytes);
        }
    }
}

constexpr MipBlockFamily MIP_DXT1{8, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN, IMG_DXT_COLOR_PLAIN, false};
constexpr MipBlockFamily MIP_DXT2{16, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN,
                                  IMG_DXT_COLOR_PREMULTIPLIED, true};
constexpr MipBlockFamily MIP_DXT3{16, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN, IMG_DXT_COLOR_PLAIN,
                                  false};
constexpr MipBlockFamily MIP_DXT4{16, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN, IMG_DXT_COLOR_PREMULTIPLIED,
                                  true};
constexpr MipBlockFamily MIP_DXT5{16, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN, IMG_DXT_COLOR_PLAIN, false};
// Has no colour half; it goes with MIP_ALPHA8, which reads and writes the top byte only.
constexpr MipBlockFamily MIP_DXTA{8, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_NONE, IMG_DXT_COLOR_NONE, false};

// The filter of a format, or null.
MipShrinkFn MipFind(uint32_t format) {
    switch (format) {
        case GR_FORMAT_A8R8G8B8:
        case GR_FORMAT_A8B8G8R8:
        // The unused byte is treated as alpha here: pixels where it is equal get the plain
        // average.
        case GR_FORMAT_X8R8G8B8:
            return MipShrinkPixels<MIP_8888, MIP_WEIGHTED, 4>;
        case GR_FORMAT_A4R4G4B4:
            return MipShrinkPixels<MIP_4444, MIP_WEIGHTED, 2>;
        case GR_FORMAT_A1R5G5B5:
            // One alpha bit cannot hold an average, so the opaque pixels are counted instead; DXT1
            // below uses the same rule.
            return MipShrinkPixels<MIP_1555, MIP_OPAQUE_COUNT, 2>;
        case GR_FORMAT_R8G8B8:
        case GR_FORMAT_B8G8R8:
            return MipShrinkPixels<MIP_888, MIP_PLAIN, 3>;
        case GR_FORMAT_R5G6B5:
            return MipShrinkPixels<MIP_565, MIP_PLAIN, 2>;
        case GR_FORMAT_X1R5G5B5:
            return MipShrinkPixels<MIP_555, MIP_PLAIN, 2>;
        case GR_FORMAT_A8L8:
            return MipShrinkPixels<MIP_88, MIP_WEIGHTED, 2>;
        case GR_FORMAT_A4L4:
            return MipShrinkPixels<MIP_44, MIP_WEIGHTED, 1>;
        case GR_FORMAT_I8:
        case GR_FORMAT_L8:
        case GR_FORMAT_A8:
            return MipShrinkPixels<MIP_8, MIP_PLAIN, 1>;
        case GR_FORMAT_DXT1:
            return MipShrinkBlocks<MIP_DXT1, MIP_8888, MIP_OPAQUE_COUNT>;
        case GR_FORMAT_DXT2:
            return MipShrinkBlocks<MIP_DXT2, MIP_8888, MIP_WEIGHTED>;
        case GR_FORMAT_DXT3:
            return MipShrinkBlocks<MIP_DXT3, MIP_8888, MIP_WEIGHTED>;
        case GR_FORMAT_DXT4:
            return MipShrinkBlocks<MIP_DXT4, MIP_8888, MIP_WEIGHTED>;
        case GR_FORMAT_DXT5:
            return MipShrinkBlocks<MIP_DXT5, MIP_8888, MIP_WEIGHTED>;
        case GR_FORMAT_DXTA:
            return MipShrinkBlocks<MIP_DXTA, MIP_ALPHA8, MIP_PLAIN>;
        // The brightness factor stays in the alpha half and is averaged like
        // any other channel.
        case GR_FORMAT_DXTL:
            return MipShrinkBlocks<MIP_DXT5, MIP_8888, MIP_PLAIN>;
        default:
            return nullptr;
    }
}

// Stand-ins for the formats without a filter, used only to rebuild parts of
// levels the blitter could not convert directly.
MipShrinkFn MipFindFallback(uint32_t format) {
    // Decodes and encodes like DXT5 but averages all four channels independently, without alpha
    // weighting.
    if (format == GR_FORMAT_DXTN)
        return MipShrinkBlocks<MIP_DXT5, MIP_8888, MIP_PLAIN>;
    // Chosen by pixel size alone; sizes other than 8, 16 and 24 bits are copied as 4 bytes.
    switch (ImgFmtGetBitCount(format)) {
        case 8:
            return MipShrinkPoint<1>;
        case 16:
            return MipShrinkPoint<2>;
        case 24:
            return MipShrinkPoint<3>;
        default:
            return MipShrinkPoint<4>;
    }
}

// A null array or a zero entry means tightly packed rows. For compressed formats a row is a row of
// blocks: DXT1 at width 10 gives 3 * 8 = 24 bytes, while 24-bit pixels at width 5 give 15.
uint32_t MipPitch(const uint32_t* pitches, uint32_t level, uint32_t format, uint32_t width) {
    if (pitches && pitches[level])
        return pitches[level];
    if (ImgFmtClassify(format) & IMG_FMT_COMPRESSED)
        return ((width + 3) / 4) * ImgFmtGetBlockBytes(format);
    return width * ImgFmtGetBitCount(format) / 8;
}

// Builds each level from the one directly above it, so the last provided level must already hold
// pixels. From 16x4 with one level provided, the steps are 8x2 and 4x1 in MIP_XY, then 2x1 and 1x1
// in MIP_X.
void MipRun(MipShrinkFn shrink, uint8_t* const levels[], uint32_t format, Coord2u dims,
            const uint32_t* pitches, uint32_t levelsProvided, uint32_t levelsRequested) {
    // Needs levelsProvided to be at least 1, as 0 would wrap around.
    Coord2u prevDims = ImgCalcLevelDims(dims, levelsProvided - 1);
    uint32_t prevPitch = MipPitch(pitches, levelsProvided - 1, format, prevDims.x);
    for (uint32_t i = levelsProvided; i < levelsRequested; ++i) {
        // An odd side above 1 has no exact half. 6x6 can still produce 3x3, but going on from 3x3
        // stops here.
        ASSERT((prevDims.x == 1) || !(prevDims.x & 1));
        ASSERT((prevDims.y == 1) || !(prevDims.y & 1));
        const Coord2u nextDims{prevDims.x > 1 ? prevDims.x >> 1 : 1, prevDims.y > 1 ? prevDims.y >> 1 : 1};
        const uint32_t nextPitch = MipPitch(pitches, i, format, nextDims.x);
        MipMode mode;
        if (prevDims.x > nextDims.x) {
            mode = prevDims.y > nextDims.y ? MIP_XY : MIP_X;
        } else {
            // Fails when both sides are already 1, so levelsRequested must not go past the end of
            // the chain.
            ASSERT(prevDims.y > nextDims.y);
            mode = MIP_Y;
        }
        shrink(levels[i], nextPitch, nextDims, levels[i - 1], prevPitch, mode);
        prevDims = nextDims;
        prevPitch = nextPitch;
    }
}

}  // namespace

// False also for formats that only the fallback handles, such as DXTN, so a true result means that
// ImgMipGenerate accepts the format.
bool ImgMipHasFilter(uint32_t format) {
    return MipFind(format) != nullptr;
}

void ImgMipGenerate(uint8_t* const levels[], uint32_t format, Coord2u dims, const uint32_t* pitches,
                    uint32_t levelsProvided, uint32_t levelsRequested) {
    // Palette indices are not colours, and their average would point at an unrelated entry.
    ASSERT(!(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    ASSERT(levelsProvided);
    // Equal counts are allowed and generate nothing.
    ASSERT(levelsProvided <= levelsRequested);
    const MipShrinkFn shrink = MipFind(format);
    ASSERTMSG(shrink, "shrink");
    MipRun(shrink, levels, format, dims, pitches, levelsProvided, levelsRequested);
}

// Rebuilds levels[1] from levels[0], with dims giving the size of levels[0]. Unlike ImgMipGenerate
// it takes formats without a filter, since the fallback always supplies a function. A pitches
// array needs two entries.
void ImgMipRefilter(uint8_t* const levels[2], uint32_t format, Coord2u dims, const uint32_t* pitches) {
    MipShrinkFn shrink = MipFind(format);
    if (!shrink)
        shrink = MipFindFallback(format);
    MipRun(shrink, levels, format, dims, pitches, 1, 2);
}

// Uses the same weighting as the mip filter: 0xFF0000C8 and 0x00000064 give 0x7F0000C8, as the
// transparent pixel adds nothing to the colour but halves the alpha.
uint32_t ImgMipAverage2(uint32_t a, uint32_t b) {
    const uint32_t v[2] = {a, b};
    return MipReduce<MIP_8888, MIP_WEIGHTED>(v, 2);
}

uint32_t ImgMipAverage4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t v[4] = {a, b, c, d};
    return MipReduce<MIP_8888, MIP_WEIGHTED>(v, 4);
}

uint32_t ImgMipUnpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    // Alpha 0 leaves nothing to divide by, so the pixel is returned unchanged.
    if (!a)
        return argb;
    uint32_t out = argb & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        // At alpha 128, a channel of 64 becomes 64 * 255 / 128 = 127. A channel larger than its
        // alpha exceeds the range, as 200 gives 398, and without the clamp to 255 the extra bit
        // would run into the next channel.
        const uint32_t c = ((argb >> shift) & 0xFF) * 255 / a;
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}
