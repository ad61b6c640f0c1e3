// The DXT block codec. The colour encoder fits a line through the block's
// colours in a luma-weighted YCbCr space, quantises its ends to R5G6B5 and
// then moves single end-point fields one step at a time while the error falls.
#include "Engine/Gr/Img/ImgDxt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each component must be at most 255, or it spills into its neighbour.
uint32_t DxtArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t DxtWiden(uint32_t c565, uint32_t alpha) {
    return DxtArgb(alpha, ImgPrecUp5(c565 >> 11), ImgPrecUp6((c565 >> 5) & 0x3F), ImgPrecUp5(c565 & 0x1F));
}

uint32_t DxtChannel(uint32_t argb, uint32_t shift) {
    return (argb >> shift) & 0xFF;
}

// Per channel (x * wx + y * wy + bias) / div of two A8R8G8B8 colours.
uint32_t DxtMix(uint32_t x, uint32_t y, uint32_t wx, uint32_t wy, uint32_t div, uint32_t alpha) {
    uint32_t out = alpha << 24;
    for (uint32_t shift = 0; shift < 24; shift += 8)
        out |= ((DxtChannel(x, shift) * wx + DxtChannel(y, shift) * wy + div / 2) / div) << shift;
    return out;
}

// A colour in fixed-point YCbCr. Each component lies in 0 to 0xFFFFFF for 8-bit input, so
// differences, even doubled, fit in 32 bits.
struct DxtYcc {
    int32_t y;
    int32_t cb;
    int32_t cr;
};

DxtYcc DxtToYcc(uint32_t argb) {
    const int32_t r = int32_t(DxtChannel(argb, 16));
    const int32_t g = int32_t(DxtChannel(argb, 8));
    const int32_t b = int32_t(DxtChannel(argb, 0));
    // The luma weights add up to 65793, and 65793 * 255 is 0xFFFFFF. The weights of cb and of cr
    // each add up to 1, so a grey of 128 has both at 0x7FFF80 + 128 = 0x800000, the middle.
    return {13992 * r + 47053 * g + 4748 * b, 32897 * b - 7540 * r - 25356 * g + 0x7FFF80,
            32897 * r - 29881 * g - 3015 * b + 0x7FFF80};
}

int32_t DxtClamp255(int64_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : int32_t(v);
}

// Back from YCbCr; the shifts are divisions by 2^32 rounding toward minus
// infinity.
void DxtFromYcc(const uint32_t ycc[3], int32_t rgb[3]) {
    const int64_t y = int64_t(ycc[0]) * 65536;
    const int64_t cb = ycc[1];
    const int64_t cr = ycc[2];
    // The products need 64 bits. The constants take the chroma's middle value out again: 0x800000
    // * 103197 / 2^32 is about 201.56, which is 202 less the 0.44 added before the shift. The
    // clamp matters even for valid colours, as white reaches 256 in red.
    rgb[0] = DxtClamp255(((y + cr * 103197 + 0x71A00000) >> 32) - 202);
    rgb[1] = DxtClamp255(((y - cb * 12272 - cr * 30688 + 0xE8400000LL) >> 32) + 83);
    rgb[2] = DxtClamp255(((y + cb * 121613 + 0x79B00000) >> 32) - 238);
}

// Sum of absolute differences with luma counted twice. It is at most 4 * 0xFFFFFF, so it fits in
// an int32_t.
uint32_t DxtDistance(const DxtYcc& a, const DxtYcc& b) {
    return uint32_t(2 * std::abs(a.y - b.y) + std::abs(a.cb - b.cb) + std::abs(a.cr - b.cr));
}

uint32_t Dxt565(uint32_t argb) {
    return ImgPrecDn5(DxtChannel(argb, 16)) << 11 | ImgPrecDn6(DxtChannel(argb, 8)) << 5 |
           ImgPrecDn5(DxtChannel(argb, 0));
}

// The decoded alpha values of an explicit or interpolated half.
void DxtExplicitAlphas(uint32_t alphas[16], const uint8_t* half) {
    // Two pixels share a byte, the even one in the low four bits. Multiplying by 17 spreads 0 to
    // 15 over 0 to 255 exactly: 15 gives 255 and 8 gives 136.
    for (int i = 0; i < 16; ++i)
        alphas[i] = ((half[i / 2] >> (4 * (i & 1))) & 0xF) * 17;
}

}  // namespace

// Expands the two end points, first one in the low half, to the four colours that the two-bit
// indices select. Their order as 16-bit numbers picks the mode, so an encoder that swaps the end
// points also changes what indices 2 and 3 mean.
void ImgDxtColorPalette(uint32_t colors[4], uint32_t endpoints, uint32_t opaqueAlpha) {
    const uint32_t c0 = endpoints & 0xFFFF;
    const uint32_t c1 = endpoints >> 16;
    colors[0] = DxtWiden(c0, opaqueAlpha);
    colors[1] = DxtWiden(c1, opaqueAlpha);
    if (c0 > c1) {
        colors[2] = DxtMix(colors[0], colors[1], 2, 1, 3, opaqueAlpha);
        colors[3] = DxtMix(colors[0], colors[1], 1, 2, 3, opaqueAlpha);
    } else {
        // Equal end points land here too. Entry 2 is the midpoint, and entry 3 is the same colour
        // with alpha 0.
        colors[2] = DxtMix(colors[0], colors[1], 1, 1, 2, opaqueAlpha);
        colors[3] = colors[2] & 0xFFFFFF;
    }
}

// The first two bytes of the half are the end values from which the table of eight is made; the
// six bytes after them hold an index for each pixel.
void ImgDxtInterpAlphas(uint32_t alphas[16], const uint8_t* half) {
    uint32_t table[8];
    ImgDxtInterpAlphaTable(table, half[0], half[1]);
    uint8_t indices[16];
    ImgDxtInterpAlphaIndices(indices, half);
    for (int i = 0; i < 16; ++i)
        alphas[i] = table[indices[i]];
}

void ImgDxtInterpAlphaIndices(uint8_t indices[16], const void* half) {
    const auto* p = static_cast<const uint8_t*>(half);
    uint64_t bits = 0;
    // The 16 three-bit indices straddle byte borders, so all 48 bits are gathered first, lowest
    // byte first. Pixel 0 is in the lowest three bits.
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(p[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        indices[i] = uint8_t((bits >> (3 * i)) & 7);
}

// Decodes in three steps whose order matters: colours from the palette, then the alpha half over
// them, then the colour mode, which needs the final alpha.
void ImgDxtDecodeBlock(uint32_t pixels[16], const void* block, uint32_t alphaEnc, uint32_t colorMode) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    // With 1-bit alpha the block is just the colour half. The other encodings put an 8-byte alpha
    // half in front of it.
    const uint8_t* colorHalf = bytes + (alphaEnc == IMG_DXT_ALPHA_1BIT ? 0 : 8);
    uint32_t colors[4] = {};
    uint32_t indexWord = 0;
    // Without colour the colour half is not read, and the pixels stay zero until alpha is added.
    if (colorMode != IMG_DXT_COLOR_NONE) {
        // The palette's alpha is kept for 1-bit blocks alone; the other encodings replace it
        // below.
        ImgDxtColorPalette(colors, ByteGetLe32(colorHalf), alphaEnc == IMG_DXT_ALPHA_1BIT ? 255 : 0);
        indexWord = ByteGetLe32(colorHalf + 4);
    }
    for (int i = 0; i < 16; ++i)
        pixels[i] = colors[(indexWord >> (2 * i)) & 3];

    uint32_t alphas[16];
    switch (alphaEnc) {
        case IMG_DXT_ALPHA_1BIT:
            break;
        case IMG_DXT_ALPHA_EXPLICIT:
            DxtExplicitAlphas(alphas, bytes);
            for (int i = 0; i < 16; ++i)
                pixels[i] = (pixels[i] & 0xFFFFFF) | alphas[i] << 24;
            break;
        case IMG_DXT_ALPHA_INTERP:
            ImgDxtInterpAlphas(alphas, bytes);
            for (int i = 0; i < 16; ++i)
                pixels[i] = (pixels[i] & 0xFFFFFF) | alphas[i] << 24;
            break;
        default:
            FATAL("No valid case for switch variable 'alphaEnc'");
    }

    if (colorMode == IMG_DXT_COLOR_PREMULTIPLIED) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t a = pixels[i] >> 24;
            // Fully transparent pixels stay as they are, since there is no alpha to divide by.
            if (!a)
                continue;
            uint32_t out = a << 24;
            for (uint32_t shift = 0; shift < 24; shift += 8) {
                // Undoes the multiplication by alpha, rounding to nearest: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. A stored colour can be larger than its alpha, hence
                // the clamp on the next line.
                const uint32_t c = (DxtChannel(pixels[i], shift) * 255 + a / 2) / a;
                out |= (c > 255 ? 255 : c) << shift;
            }
            pixels[i] = out;
        }
    } else if (colorMode == IMG_DXT_COLOR_BRIGHTNESS) {
        for (int i = 0; i < 16; ++i) {
            // Here alpha is a common scale for the three channels. It is multiplied in and the
            // pixel becomes opaque.
            const uint32_t a = pixels[i] >> 24;
            uint32_t out = 0xFF000000u;
            for (uint32_t shift = 0; shift < 24; shift += 8)
                out |= ((DxtChannel(pixels[i], shift) * a + 128) / 255) << shift;
            pixels[i] = out;
        }
    }
}

void ImgDxtEncodeExplicitAlpha(uint32_t half[2], const uint32_t pixels[16]) {
    half[0] = half[1] = 0;
    for (int i = 0; i < 16; ++i) {
        // Rounds to the nearest of 16 steps: 128 gives (1920 + 128) / 255 = 8, which decodes to
        // 136. 255 gives 15, so the value stays within four bits.
        const uint32_t value = ((pixels[i] >> 24) * 15 + 128) / 255;
        // Eight pixels to a word, the first in the lowest bits. This is the order
        // DxtExplicitAlphas reads when the words lie in little-endian memory.
        half[i / 8] |= value << (4 * (i % 8));
    }
}

void ImgDxtDecodeExplicitAlpha(uint32_t pixels[16], const void* half) {
    uint32_t alphas[16];
    DxtExplicitAlphas(alphas, static_cast<const uint8_t*>(half));
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) | alphas[i] << 24;
}

void ImgDxtEncodeInterpAlpha(uint32_t half[2], const uint32_t pixels[16]) {
    // lo0 and hi0 are the true extremes. lo and hi leave out 0 and 255, which the six-value mode
    // can store exactly.
    uint32_t lo0 = 255, lo = 255, hi = 0, hi0 = 0;
    for (int i = 0; i < 16; ++i) {
        const uint32_t a = pixels[i] >> 24;
        lo0 = a < lo0 ? a : lo0;
        hi0 = a > hi0 ? a : hi0;
        if (a && a < lo)
            lo = a;
        if (a < 255 && a > hi)
            hi = a;
    }

    uint32_t a0, a1;
    uint64_t bits = 0;
    // Compares the step sizes of the two modes: a seventh of the full range against a fifth of the
    // inner one. Alphas 0, 100, 120 and 255 give 7 * 20 < 5 * 255 and take six values. lo < hi
    // also ensures that the range divided by below is not zero.
    if (lo < hi && 7 * (hi - lo) >= 5 * (hi0 - lo0)) {
        // Eight values between the extremes.
        static const uint8_t remapTable[8] = {1, 7, 6, 5, 4, 3, 2, 0};
        // The larger value first selects the eight-value mode.
        a0 = hi0;
        a1 = lo0;
        const uint32_t range = hi0 - lo0;
        for (int i = 0; i < 16; ++i) {
            const uint32_t v = pixels[i] >> 24;
            // range / 14 is half a step, for rounding. With a range of 140, a value 30 above the
            // low end gives (10 + 30) * 7 / 140 = 2. The low end gives 0 and the high end 7, so q
            // stays inside the table.
            const uint32_t q = (range / 14 + v - lo0) * 7 / range;
            ASSERTMSG(q < 8, "index < arrsize(remapTable)");
            bits |= uint64_t(remapTable[q]) << (3 * i);
        }
    } else {
        // Six values between the inner extremes, plus exact 0 and 255.
        static const uint8_t remapTable[6] = {0, 2, 3, 4, 5, 1};
        // Keeps l below h, which selects the six-value mode and avoids a division by zero. A block
        // that is 100 throughout gets 100 and 101; one made up of 0 and 255 alone gets 254 and
        // 255.
        const uint32_t l = lo < 254 ? lo : 254;
        const uint32_t h = hi > l + 1 ? hi : l + 1;
        a0 = l;
        a1 = h;
        for (int i = 0; i < 16; ++i) {
            const uint32_t v = pixels[i] >> 24;
            uint32_t index;
            // 0 and 255 have their own indices. Any other value lies between l and h, so the
            // subtraction of l below cannot wrap.
            if (v == 0) {
                index = 6;
            } else if (v == 255) {
                index = 7;
            } else {
                const uint32_t q = ((h - l) / 10 + v - l) * 5 / (h - l);
                ASSERTMSG(q <= 5, "index <= 5");
                index = remapTable[q];
            }
            bits |= uint64_t(index) << (3 * i);
        }
    }
    // The two end values fill the low 16 bits, the first 16 index bits go above them, and the
    // other 32 make up the second word.
    half[0] = a0 | a1 << 8 | uint32_t(bits & 0xFFFF) << 16;
    half[1] = uint32_t(bits >> 16);
}

void ImgDxtDecodeInterpAlpha(uint32_t pixels[16], const void* half) {
    uint32_t alphas[16];
    ImgDxtInterpAlphas(alphas, static_cast<const uint8_t*>(half));
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) | alphas[i] << 24;
}

// Fits a colour half to the pixels whose alpha reaches alphaThreshold; the others get index 3,
// which is transparent in three-colour mode. A threshold of 0 makes each pixel opaque and so asks
// for four-colour mode.
void ImgDxtEncodeColor(uint16_t endpoints[2], uint32_t* indexWord, const uint32_t pixels[16],
                       uint32_t alphaThreshold) {
    uint32_t n = 0;
    bool opaque[16];
    for (int i = 0; i < 16; ++i) {
        opaque[i] = (pixels[i] >> 24) >= alphaThreshold;
        n += opaque[i];
    }
    const bool transparent = n < 16;
    if (n == 0) {
        const uint32_t c = Dxt565(pixels[0]);
        // With no opaque pixel the colours hardly matter, but the first end point must be the
        // smaller one so that index 3 is transparent. Black gives 0 and 1.
        endpoints[0] = uint16_t(c ? c - 1 : 0);
        endpoints[1] = uint16_t(c ? c : 1);
        *indexWord = 0xFFFFFFFF;
        return;
    }

    // Entries of transparent pixels are not set, so each later loop has to skip them.
    DxtYcc ycc[16];
    int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    int32_t hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (int i = 0; i < 16; ++i) {
        if (!opaque[i])
            continue;
        ycc[i] = DxtToYcc(pixels[i]);
        const int32_t v[3] = {ycc[i].y, ycc[i].cb, ycc[i].cr};
        for (int c = 0; c < 3; ++c) {
            lo[c] = v[c] < lo[c] ? v[c] : lo[c];
            hi[c] = v[c] > hi[c] ? v[c] : hi[c];
        }
    }

    // The axis is the component of the widest range, luma counted twice.
    int axis = 0;
    // Doubling luma matches its weight in DxtDistance. On a tie luma stays the axis, because the
    // comparisons are strict.
    const int64_t range[3] = {2 * int64_t(hi[0] - lo[0]), hi[1] - lo[1], hi[2] - lo[2]};
    if (range[1] > range[axis])
        axis = 1;
    if (range[2] > range[axis])
        axis = 2;

    uint32_t lowEnd[3], highEnd[3];
    // Along the axis the ends are the real extremes. The other two components are read off a
    // fitted line at those extremes.
    lowEnd[axis] = uint32_t(lo[axis]);
    highEnd[axis] = uint32_t(hi[axis]);
    auto component = [&](int i, int c) { return double(c == 0 ? ycc[i].y : c == 1 ? ycc[i].cb : ycc[i].cr); };
    double sumK = 0;
    for (int i = 0; i < 16; ++i) {
        if (opaque[i])
            sumK += component(i, axis);
    }
    // n is not zero here, thanks to the early return.
    const double meanK = sumK / n;
    for (int j = 0; j < 3; ++j) {
        if (j == axis)
            continue;
        double sxx = 0, sxy = 0, sumJ = 0;
        for (int i = 0; i < 16; ++i) {
            if (!opaque[i])
                continue;
            const double dk = component(i, axis) - meanK;
            sxx += dk * dk;
            // component(i, j) is used without subtracting its mean. The dk values add up to zero,
            // so the mean would cancel out.
            sxy += dk * component(i, j);
            sumJ += component(i, j);
        }
        double slope = sxx >= 1 ? sxy / sxx : 0;
        double offset = (sumJ - slope * sumK) / n;
        // With no spread along the axis, or with a line that is too steep, the component falls
        // back to its mean at both ends. A block of one colour takes this path.
        if (sxx < 1 || slope > 100 || slope < -100) {
            slope = 0;
            offset = sumJ / n;
        }
        auto clampEnd = [](double v) {
            // Converting a negative or too large double to uint32_t is undefined, so the value is
            // limited first.
            return v < 0 ? 0u : v > 4294967295.0 ? 4294967295u : uint32_t(v);
        };
        lowEnd[j] = clampEnd(offset + slope * lo[axis]);
        highEnd[j] = clampEnd(offset + slope * hi[axis]);
    }

    int32_t lowRgb[3], highRgb[3];
    DxtFromYcc(lowEnd, lowRgb);
    DxtFromYcc(highEnd, highRgb);
    // The low end rounds down and the high end up, so that the quantised ends enclose the line. A
    // red of 100 gives 3100 / 255 = 12 as low and 3354 / 255 = 13 as high.
    uint32_t low = uint32_t(lowRgb[0] * 31 / 255) << 11 | uint32_t(lowRgb[1] * 63 / 255) << 5 |
                   uint32_t(lowRgb[2] * 31 / 255);
    uint32_t high = uint32_t((highRgb[0] * 31 + 254) / 255) << 11 | uint32_t((highRgb[1] * 63 + 254) / 255) << 5 |
                    uint32_t((highRgb[2] * 31 + 254) / 255);
    // Equal ends are separated by one blue step, as equality would mean three-colour mode.
    // Stepping down from blue 31 or up from a smaller blue keeps the change out of the green
    // field.
    if (low == high) {
        if ((high & 0x1F) == 0x1F)
            low = (low - 1) & 0xFFFF;
        else
            high = high + 1;
    }
    uint32_t c0 = low > high ? low : high;
    uint32_t c1 = low > high ? high : low;
    // Transparent blocks need the smaller end point first, opaque blocks the larger.
    if (transparent) {
        const uint32_t t = c0;
        c0 = c1;
        c1 = t;
    }

    // Improve the end points one field step at a time.
    const uint32_t entries = n == 16 ? 4 : 3;
    uint64_t bestError = UINT64_MAX;
    uint32_t best0 = c0, best1 = c1, bestIndex = 0;
    int64_t bestSum[3] = {};
    // s numbers the trial steps: s / 2 is the field and s % 2 the end point. A step that helps is
    // tried again, because s goes back by one; a step that fails moves on to the next. The loop
    // ends, since each repeat needs a strictly smaller error.
    int s = 0;
    for (;;) {
        ASSERTMSG(c0 == c1 || (c0 > c1) == !transparent, "(endpoint[0] > endpoint[1]) == (!transparent)");
        uint32_t colors[4];
        colors[0] = DxtWiden(c0, 255);
        colors[1] = DxtWiden(c1, 255);
        // This repeats the mode rule of ImgDxtColorPalette, with opaque entries, to measure what a
        // decoder will produce.
        if (c1 >= c0) {
            colors[2] = colors[3] = DxtMix(colors[0], colors[1], 1, 1, 2, 255);
        } else {
            colors[2] = DxtMix(colors[0], colors[1], 2, 1, 3, 255);
            colors[3] = DxtMix(colors[0], colors[1], 1, 2, 3, 255);
        }
        DxtYcc paletteYcc[4];
        for (int e = 0; e < 4; ++e)
            paletteYcc[e] = DxtToYcc(colors[e]);

        uint64_t error = 0;
        uint32_t index = 0;
        int64_t sum[3] = {};
        for (int i = 0; i < 16; ++i) {
            if (!opaque[i]) {
                index |= 3u << (2 * i);
                continue;
            }
            uint32_t chosen = 0;
            uint32_t chosenDistance = DxtDistance(ycc[i], paletteYcc[0]);
            for (uint32_t e = 1; e < entries; ++e) {
                const uint32_t d = DxtDistance(ycc[i], paletteYcc[e]);
                // The strict comparison keeps the lowest index on a tie. If the end points of an
                // opaque block meet, all entries are equal and index 0 stays, so no pixel gets
                // index 3, which would decode as transparent.
                if (d < chosenDistance) {
                    chosenDistance = d;
                    chosen = e;
                }
            }
            error += chosenDistance;
            index |= chosen << (2 * i);
            // Sums pixel minus palette for blue, green and red. The sign later tells which way to
            // move a field.
            for (int c = 0; c < 3; ++c)
                sum[c] += int64_t(DxtChannel(pixels[i], 8 * c)) - int64_t(DxtChannel(colors[chosen], 8 * c));
        }

        if (error < bestError) {
            bestError = error;
            best0 = c0;
            best1 = c1;
            bestIndex = index;
            memcpy(bestSum, sum, sizeof(sum));
            // Good enough: the mean distance per pixel is below 2^19. One grey level of error
            // costs 131588, so this is just under four levels.
            if (error < (uint64_t(n) << 19))
                break;
            if (s > 0)
                --s;
        }
        // All six steps in a row have failed to improve on the kept end points.
        if (s == 6)
            break;

        // Step one field (blue, green, red) of one kept end point toward the
        // pixels, wrapping within the field.
        const int field = s / 2;
        const uint32_t shift = field == 0 ? 0 : field == 1 ? 5 : 11;
        const uint32_t mask = field == 1 ? 0x3F : 0x1F;
        // Steps start from the best pair so far, not from the last trial, so a failed step is
        // dropped. For example, s = 3 changes green in best1.
        uint32_t value = (s % 2) ? best1 : best0;
        uint32_t f = (value >> shift) & mask;
        f = (bestSum[field] > 0 ? f + 1 : f - 1) & mask;
        value = (value & ~(mask << shift)) | f << shift;
        c0 = (s % 2) ? best0 : value;
        c1 = (s % 2) ? value : best1;
        // A step can reverse the order of the two values, which would switch the mode, so they are
        // swapped back.
        if ((c0 < c1) != transparent) {
            const uint32_t t = c0;
            c0 = c1;
            c1 = t;
        }
        ++s;
    }
    endpoints[0] = uint16_t(best0);
    endpoints[1] = uint16_t(best1);
    *indexWord = bestIndex;
}

// Writes the alpha half, if any, and then the colour half. resultCount ends as the number of words
// written, 2 or 4, and also serves as the write position. pixels is working space and can be
// changed.
void ImgDxtEncodeBlock(uint32_t out[4], uint32_t* resultCount, uint32_t pixels[16], uint32_t alphaEnc,
                       uint32_t colorMode) {
    *resultCount = 0;
    // The largest channel becomes the alpha, the common scale that the decoder multiplies back in.
    if (colorMode == IMG_DXT_COLOR_BRIGHTNESS) {
        for (int i = 0; i < 16; ++i) {
            uint32_t m = DxtChannel(pixels[i], 0);
            m = DxtChannel(pixels[i], 8) > m ? DxtChannel(pixels[i], 8) : m;
            m = DxtChannel(pixels[i], 16) > m ? DxtChannel(pixels[i], 16) : m;
            pixels[i] = (pixels[i] & 0xFFFFFF) | m << 24;
        }
    }

    if (alphaEnc == IMG_DXT_ALPHA_EXPLICIT)
        ImgDxtEncodeExplicitAlpha(out, pixels);
    else if (alphaEnc == IMG_DXT_ALPHA_INTERP)
        ImgDxtEncodeInterpAlpha(out, pixels);
    if (alphaEnc == IMG_DXT_ALPHA_EXPLICIT || alphaEnc == IMG_DXT_ALPHA_INTERP)
        *resultCount = 2;
    if (colorMode == IMG_DXT_COLOR_NONE)
        return;

    // The colours are adjusted to the quantised alpha, not the original, so that the alpha error
    // is not added to the colour error. This is why the alpha half must be encoded first.
    if (colorMode == IMG_DXT_COLOR_PREMULTIPLIED || colorMode == IMG_DXT_COLOR_BRIGHTNESS) {
        // Work with the alpha as it will decode.
        if (alphaEnc == IMG_DXT_ALPHA_EXPLICIT)
            ImgDxtDecodeExplicitAlpha(pixels, out);
        else if (alphaEnc == IMG_DXT_ALPHA_INTERP)
            ImgDxtDecodeInterpAlpha(pixels, out);
        for (int i = 0; i < 16; ++i) {
            const uint32_t a = pixels[i] >> 24;
            uint32_t color = 0;
            for (uint32_t shift = 0; shift < 24; shift += 8) {
                const uint32_t c = DxtChannel(pixels[i], shift);
                uint32_t v;
                // The reverse of ImgDxtDecodeBlock: premultiplied colours are multiplied here and
                // divided there, brightness the other way round. With brightness 100, a channel of
                // 50 is stored as (12750 + 50) / 100 = 128 and decodes to 50. Alpha can decode
                // below the largest channel, so the quotient is limited to 255.
                if (colorMode == IMG_DXT_COLOR_PREMULTIPLIED)
                    v = (c * a + 128) / 255;
                else if (!a)
                    v = 0;
                else
                    v = (c * 255 + a / 2) / a > 255 ? 255 : (c * 255 + a / 2) / a;
                color |= v << shift;
            }
            pixels[i] = (pixels[i] & 0xFF000000u) | color;
        }
    }

    uint16_t endpoints[2];
    uint32_t indexWord;
    // With 1-bit alpha, pixels below 128 become transparent. Otherwise the alpha half carries the
    // alpha and each pixel takes part in the colour fit.
    ImgDxtEncodeColor(endpoints, &indexWord, pixels, alphaEnc == IMG_DXT_ALPHA_1BIT ? 128 : 0);
    out[*resultCount] = uint32_t(endpoints[0]) | uint32_t(endpoints[1]) << 16;
    out[*resultCount + 1] = indexWord;
    *resultCount += 2;
}

// Encodes a block of one colour without a search. Two neighbouring codes per channel are set as
// end points so that one palette entry, used by all 16 pixels, falls close to the colour. dxt1
// allows the three-colour mode with its midpoint.
void ImgDxtEncodeSolidColor(uint32_t half[2], uint32_t argb, bool dxt1) {
    // Per channel (blue 5, green 6, red 5 bits): the code at or below the
    // value, and where between it and the next code the value lies, in twelfths.
    struct Channel {
        uint32_t shift565;
        uint32_t bits;
        uint32_t value;
    };
    const Channel channels[3] = {{0, 5, DxtChannel(argb, 0)}, {5, 6, DxtChannel(argb, 8)},
                                 {11, 5, DxtChannel(argb, 16)}};
    uint32_t u = 0, t = 0, w = 0, positionSum = 0;
    for (const Channel& ch : channels) {
        const uint32_t x = ch.value;
        uint32_t lo, widened, step;
        if (ch.bits == 5) {
            // Subtracting x >> 5 allows for the widened codes, which repeat their top bits at the
            // bottom. 104 gives (104 - 3) >> 3 = 12, which widens to 99.
            lo = (x - (x >> 5)) >> 3;
            widened = EQ_UP(8, 5, lo);
            step = 8 + ((lo + 1) >> 2) - (lo >> 2);
        } else {
            lo = (x - (x >> 6)) >> 2;
            widened = EQ_UP(8, 6, lo);
            step = 4 + ((lo + 1) >> 4) - (lo >> 4);
        }
        // For 104 the step to the next code is 8, so f = 5 * 12 / 8 = 7: a little past the middle.
        const uint32_t f = (x - widened) * 12 / step;
        uint32_t first, second;
        // Values close to a code use that code at both ends. In between, first is the nearer code,
        // so the distance from it is 2 to 6 twelfths in each split channel and one index can suit
        // them all. 104 has first = 13, second = 12 and distance 12 - 7 = 5.
        if (f <= 1) {
            first = second = lo;
        } else if (f <= 5) {
            first = lo;
            second = lo + 1;
        } else if (f <= 9) {
            first = lo + 1;
            second = lo;
        } else {
            first = second = lo + 1;
        }
        u |= first << ch.shift565;
        t |= second << ch.shift565;
        if (first != second) {
            positionSum += first == lo ? f : 12 - f;
            ++w;
        }
    }
    // The rounded mean over the channels that are split, as all channels share one index.
    uint32_t v = w ? (positionSum + w / 2) / w : 0;
    // Position 6 is the exact midpoint, which three-colour mode offers. If no channel is split,
    // both ends are equal and the midpoint is the colour itself.
    const bool threeColor = dxt1 && (v == 5 || v == 6 || w == 0);
    // Four-colour mode needs two different end points, so one is moved by a step and v points at
    // the end that still holds the colour. 0xFFFF cannot be raised, so there the other end is
    // lowered.
    if (!threeColor && w == 0) {
        if (t == 0xFFFF) {
            u -= 1;
            v = 12;
        } else {
            t += 1;
            v = 0;
        }
    }
    uint32_t c0, c1, p;
    // Puts the end points in the order the mode requires. Swapping them mirrors the position, so a
    // distance of 4 becomes 8.
    if (threeColor ? t >= u : t < u) {
        c0 = u;
        c1 = t;
        p = v;
    } else {
        c0 = t;
        c1 = u;
        p = 12 - v;
    }
    // Index 2 is the midpoint in three-colour mode. In four-colour mode the indices 0, 2, 3 and 1
    // stand at 0, 4, 8 and 12 twelfths from c0, and the nearest is taken.
    uint32_t index;
    if (threeColor)
        index = 2;
    else
        index = p <= 1 ? 0 : p <= 5 ? 2 : p <= 9 ? 3 : 1;
    half[0] = c0 | c1 << 16;
    // The multiplication copies the two-bit index to all 16 pixels: 2 gives 0xAAAAAAAA.
    half[1] = index * 0x55555555u;
}

void ImgDxtEncodeSolidAlpha(uint32_t half[2], uint32_t alpha) {
    ASSERT(alpha <= 0xff);
    // Both end values are the alpha itself, and the zero indices select the first, so the value is
    // kept exactly: 0x80 gives 0x8080.
    half[0] = alpha | alpha << 8;
    half[1] = 0;
}
