// Cubic convolution scaling in single precision.
#include "Engine/Gr/Img/ImgScale.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"

namespace {

// Factored, this is -s * t * (1 - t)^2, so the weight is 0 at both ends of the interval and not
// positive for s >= 0. That negative lobe is what sharpens and overshoots.
float ScaleB0(float t, float s) {
    return 2 * s * t * t - s * t * t * t - s * t;
}
// Mirror of ScaleB2: ScaleB1(t) equals ScaleB2(1 - t). It is 1 at t = 0, where the other three
// weights are 0.
float ScaleB1(float t, float s) {
    return (s - 3) * t * t + (2 - s) * t * t * t + 1;
}
float ScaleB2(float t, float s) {
    return (s - 2) * t * t * t + (3 - 2 * s) * t * t + s * t;
}
float ScaleB3(float t, float s) {
    return s * t * t * t - s * t * t;
}

float ScaleClamp(float v) {
    return v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
}

// One destination pixel from 4 rows x 4 columns of taps.
uint32_t ScaleCombine(const uint32_t* const rows[4], const uint32_t columns[4], const float rowWeights[4],
                      const float columnWeights[4]) {
    // Two colour sums run side by side because which one applies depends on the alpha, known only
    // after all 16 taps.
    float alpha = 0, plain[3] = {0, 0, 0}, weighted[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float w = rowWeights[i] * columnWeights[j];
            const uint32_t p = rows[i][columns[j]];
            const float a = float(p >> 24);
            alpha += w * a;
            for (int c = 0; c < 3; ++c) {
                const float v = float((p >> (8 * c)) & 0xFF);
                plain[c] += w * v;
                weighted[c] += w * a * v;
            }
        }
    }
    const float a = ScaleClamp(alpha);
    const uint32_t storedAlpha = MathRoundToUnsigned(a);
    uint32_t out = storedAlpha << 24;
    for (int c = 0; c < 3; ++c) {
        // The division undoes the alpha in the weighted sum. With two taps of weight 0.5, one of
        // value 200 at alpha 255 and one of value 0 at alpha 0, alpha is 127.5 and weighted 25500,
        // which gives 200 where plain would give 100. A stored alpha of 0 has nothing to divide
        // by, so plain is used there.
        const float v = storedAlpha == 0 || storedAlpha == 255 ? plain[c] : weighted[c] / a;
        out |= MathRoundToUnsigned(ScaleClamp(v)) << (8 * c);
    }
    return out;
}

uint32_t ScaleWrap(int64_t v, uint32_t size) {
    // The remainder keeps the sign of v, so a negative one is lifted by size: -1 with size 8 gives
    // 7. Taps more than one image away still land inside, which images 1 or 2 pixels wide need.
    // The size must not be 0.
    const int64_t m = v % int64_t(size);
    return uint32_t(m < 0 ? m + size : m);
}

}  // namespace

// The four weights sum to 1 for any t and sharpness, so a flat area keeps its value.
void ImgScaleWeights(float weights[4], float t, float sharpness) {
    weights[0] = ScaleB0(t, sharpness);
    weights[1] = ScaleB1(t, sharpness);
    weights[2] = ScaleB2(t, sharpness);
    weights[3] = ScaleB3(t, sharpness);
}

void ImgScaleGeneral(uint32_t* dest, Coord2u destDims, const uint32_t* source, Coord2u sourceDims,
                     float sharpness) {
    const float rx = 1.0f / float(destDims.x), ry = 1.0f / float(destDims.y);
    for (uint32_t y = 0; y < destDims.y; ++y) {
        // Maps pixel centre to pixel centre: from 8 rows to 4, row 0 gives 0.5 * 8 / 4 - 0.5 =
        // 0.5, halfway between source rows 0 and 1. When enlarging, the first rows come out
        // negative; the floor, unlike a cast, then keeps the fraction within 0 to 1.
        const float sy = (float(y) + 0.5f) * float(sourceDims.y) * ry - 0.5f;
        const int iy = MathFloorToInt(sy);
        float rowWeights[4];
        ImgScaleWeights(rowWeights, sy - float(iy), sharpness);
        const uint32_t* rows[4];
        for (int i = 0; i < 4; ++i)
            rows[i] = source + size_t(ScaleWrap(int64_t(iy) - 1 + i, sourceDims.y)) * sourceDims.x;
        for (uint32_t x = 0; x < destDims.x; ++x) {
            const float sx = (float(x) + 0.5f) * float(sourceDims.x) * rx - 0.5f;
            const int ix = MathFloorToInt(sx);
            float columnWeights[4];
            ImgScaleWeights(columnWeights, sx - float(ix), sharpness);
            uint32_t columns[4];
            for (int j = 0; j < 4; ++j)
                columns[j] = ScaleWrap(int64_t(ix) - 1 + j, sourceDims.x);
            dest[size_t(y) * destDims.x + x] = ScaleCombine(rows, columns, rowWeights, columnWeights);
        }
    }
}

void ImgScaleHalve(uint32_t* dest, const uint32_t* source, Coord2u sourceDims, float sharpness) {
    // Rounded to float once from double. The asserts demand exact equality with the polynomials at
    // t = 0.5, since equal weights are what make this path match ImgScaleGeneral.
    const float b = float(0.5 + double(sharpness) / 8);
    const float e = float(-double(sharpness) / 8);
    ASSERTMSG(b == ScaleB1(0.5f, sharpness) && b == ScaleB2(0.5f, sharpness), "b12 == B2(0.5f, sharpness)");
    ASSERTMSG(e == ScaleB0(0.5f, sharpness) && e == ScaleB3(0.5f, sharpness), "b03 == B3(0.5f, sharpness)");
    const float weights[4] = {e, b, b, e};
    // Masking stands in for ScaleWrap and works only for powers of two. With 8 columns the mask is
    // 7, and 2 * 0 - 1 wraps in unsigned arithmetic to a value whose low bits are 7, the last
    // column.
    const uint32_t maskX = sourceDims.x - 1, maskY = sourceDims.y - 1;
    const Coord2u destDims{sourceDims.x / 2, sourceDims.y / 2};
    for (uint32_t y = 0; y < destDims.y; ++y) {
        const uint32_t* rows[4];
        for (uint32_t i = 0; i < 4; ++i)
            rows[i] = source + size_t((2 * y + i - 1) & maskY) * sourceDims.x;
        for (uint32_t x = 0; x < destDims.x; ++x) {
            // 2 * x goes unmasked as it is at most sourceDims.x - 2.
            const uint32_t columns[4] = {(2 * x - 1) & maskX, 2 * x, (2 * x + 1) & maskX,
                                         (2 * x + 2) & maskX};
            dest[size_t(y) * destDims.x + x] = ScaleCombine(rows, columns, weights, weights);
        }
    }
}

bool ImgScaleImage(uint32_t* dest, Coord2u destDims, const uint32_t* source, Coord2u sourceDims,
                   float sharpness) {
    // Must come first: ImgScaleGeneral divides by the destination size and ScaleWrap by the source
    // size.
    if (!destDims.x || !destDims.y || !sourceDims.x || !sourceDims.y) {
        LogWrite(LOG_ERROR, "ImgScaleImage: empty image (%u x %u from %u x %u)", destDims.x, destDims.y,
                 sourceDims.x, sourceDims.y);
        return false;
    }
    // Both axes must halve exactly. A power-of-two destination doubled is a power-of-two source,
    // which the masks in ImgScaleHalve rely on.
    if (MathIsPow2(destDims.x) && MathIsPow2(destDims.y) && sourceDims.x == 2 * destDims.x &&
        sourceDims.y == 2 * destDims.y)
        ImgScaleHalve(dest, source, sourceDims, sharpness);
    else
        ImgScaleGeneral(dest, destDims, source, sourceDims, sharpness);
    return true;
}
