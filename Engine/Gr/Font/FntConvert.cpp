/*
 * Writes the coverage of one band into a page as texture pixels, level by level. FontConvert looks
 * up a converter by pixel size and effects, and ConvertLevel asks its pick function for a ramp row
 * and a coverage at each pixel; together they index the packed pixel in the ramp. The picks that
 * look at neighbours see only the band's own buffer.
 */
#include "Engine/Gr/Font/FntConvert.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// Picks the ramp entry of one pixel: its row and coverage.
using PickFunc = void (*)(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
                          uint32_t* coverage);

// Takes signed coordinates so that a neighbour at -1 can be asked for; outside the buffer the
// coverage is 0.
uint32_t At(const uint8_t* src, uint32_t w, uint32_t h, int x, int y) {
    return (x < 0 || y < 0 || uint32_t(x) >= w || uint32_t(y) >= h) ? 0 : src[size_t(y) * w + uint32_t(x)];
}

void PickPlain(const uint8_t* src, uint32_t w, uint32_t, uint32_t x, uint32_t y, uint32_t* row, uint32_t* c) {
    *row = 0;
    *c = src[size_t(y) * w + x];
}

// Taking the larger of a pixel and its left neighbour widens each stroke by one pixel to the
// right.
void PickBold(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
              uint32_t* c) {
    *row = 0;
    *c = std::max(At(src, w, h, int(x), int(y)), At(src, w, h, int(x) - 1, int(y)));
}

void PickInvert(const uint8_t* src, uint32_t w, uint32_t, uint32_t x, uint32_t y, uint32_t* row,
                uint32_t* c) {
    *row = 0;
    *c = 255 - src[size_t(y) * w + x];
}

// The 3 x 3 coverage sum picks the shadow row: 100 gives 100 / 32 + 1 = 4, and 511 already gives
// 16. The cap is needed because a full block sums to 2295; a sum of 1 is dropped as noise-level
// coverage.
void PickOutline(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
                 uint32_t* c) {
    uint32_t s = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            s += At(src, w, h, int(x) + dx, int(y) + dy);
    *row = s >= 512 ? 16 : s >= 2 ? s / 32 + 1 : 0;
    *c = src[size_t(y) * w + x];
}

// Reads the upper left neighbour, so the shadow falls to the lower right. Coverage 1 gives row 1
// and 255 gives row 16, the last one.
void PickShadow(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
                uint32_t* c) {
    const uint32_t b = At(src, w, h, int(x) - 1, int(y) - 1);
    *row = b ? 1 + b / 16 : 0;
    *c = src[size_t(y) * w + x];
}

// The mirror case: the lower right neighbour throws the shadow to the upper left.
void PickShadowUp(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
                  uint32_t* c) {
    const uint32_t b = At(src, w, h, int(x) + 1, int(y) + 1);
    *row = b ? 1 + b / 16 : 0;
    *c = src[size_t(y) * w + x];
}

// Sums 5 x 5 pixels and divides by 12, not 25, which makes the glow stronger than an average. A
// sum of 600 gives 50 and row 4; sums below 12 give no glow.
void PickGlow(const uint8_t* src, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t* row,
              uint32_t* c) {
    uint32_t s = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            s += At(src, w, h, int(x) + dx, int(y) + dy);
    s /= 12;
    *row = s >= 256 ? 16 : s >= 1 ? 1 + s / 16 : 0;
    *c = src[size_t(y) * w + x];
}

struct Converter {
    uint32_t bytesPerPixel;
    uint32_t effects;
    PickFunc pick;
};

// Effects are matched as a whole value, so a combination needs an entry of its own. The plain
// entries for 1, 2 and 4 bytes are also the fallback in FontConvert and must stay.
const Converter kConverters[] = {
    {1, 0, PickPlain},
    {2, 0, PickPlain},
    {4, 0, PickPlain},
    {2, FNT_EFFECT_BOLD, PickBold},
    {1, FNT_EFFECT_INVERT, PickInvert},
    {2, FNT_EFFECT_INVERT, PickInvert},
    {4, FNT_EFFECT_INVERT, PickInvert},
    {2, FNT_EFFECT_OUTLINE, PickOutline},
    {1, FNT_EFFECT_SHADOW, PickShadow},
    {2, FNT_EFFECT_SHADOW, PickShadow},
    {4, FNT_EFFECT_SHADOW, PickShadow},
    {2, FNT_EFFECT_SHADOW_UP, PickShadowUp},
    {2, FNT_EFFECT_GLOW, PickGlow},
};

const Converter* Find(uint32_t bytesPerPixel, uint32_t effects) {
    for (const Converter& conv : kConverters)
        if (conv.bytesPerPixel == bytesPerPixel && conv.effects == effects)
            return &conv;
    return nullptr;
}

template <uint32_t BYTES>
void Write(uint8_t* dest, uint32_t value) {
    if constexpr (BYTES == 1)
        *dest = uint8_t(value);
    else if constexpr (BYTES == 2)
        memcpy(dest, &value, 2);  // the entry's low 16 bits (little-endian)
    else
        memcpy(dest, &value, 4);
}

template <uint32_t BYTES>
void ConvertLevel(const Converter& conv, uint8_t* dest, uint32_t destStride, const uint8_t* src, uint32_t w,
                  uint32_t h, const FntRamp* ramp) {
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* out = dest + size_t(y) * destStride * BYTES;
        // The plain case reads row 0 directly and saves an indirect call per pixel.
        if (conv.pick == PickPlain) {
            const uint8_t* in = src + size_t(y) * w;
            for (uint32_t x = 0; x < w; ++x)
                Write<BYTES>(out + x * BYTES, ramp->ramp[in[x]]);
            continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t row, coverage;
            conv.pick(src, w, h, x, y, &row, &coverage);
            // Rows end at 16 and coverage at 255, so the index stays inside the 17 * 256 entries;
            // a new pick function must keep to that.
            Write<BYTES>(out + x * BYTES, ramp->ramp[row * 256 + coverage]);
        }
    }
}

}  // namespace

// False does not mean that FontConvert refuses the effects: it logs an error and draws plain text.
bool FontConvertHas(uint32_t bytesPerPixel, uint32_t effects) {
    return Find(bytesPerPixel, effects) != nullptr;
}

void FontConvert(uint8_t* const destBits[], uint32_t x, uint32_t y, uint32_t pageWidth,
                 const uint8_t* const bandBits[], uint32_t bandWidth, uint32_t bandHeight,
                 uint32_t levelCount, uint32_t effects, const FntRamp* ramp, uint32_t bytesPerPixel) {
    ASSERTMSG(pageWidth >= bandWidth, "destWidth >= bandDims.x");
    const uint32_t masked = effects & FNT_EFFECT_CONVERTER_MASK;
    const Converter* conv = Find(bytesPerPixel, masked);
    if (!conv) {
        LogWrite(LOG_ERROR, "FontConvert(): No converter available for effects 0x%x", masked);
        // Falls back to the plain converter of the same pixel size; a size without one stops at
        // the assertion.
        conv = Find(bytesPerPixel, 0);
        ASSERTMSG(conv, "conv");
    }
    for (uint32_t level = 0; level < levelCount; ++level) {
        // Strides count pixels, not bytes. On a 256 wide page, a band at y 64 starts at row 16 of
        // level 2, where the stride is 64, so 1024 pixels in.
        const uint32_t stride = std::max(1u, pageWidth >> level);
        uint8_t* dest = destBits[level] + size_t(bytesPerPixel) * ((y >> level) * stride + (x >> level));
        // A side that shifts down to 0 still has one pixel, so long bands fill their smallest
        // levels too.
        const uint32_t w = std::max(1u, bandWidth >> level), h = std::max(1u, bandHeight >> level);
        // Choosing the pixel size here makes it a template constant and keeps the test out of the
        // pixel loops.
        switch (bytesPerPixel) {
            case 1:
                ConvertLevel<1>(*conv, dest, stride, bandBits[level], w, h, ramp);
                break;
            case 2:
                ConvertLevel<2>(*conv, dest, stride, bandBits[level], w, h, ramp);
                break;
            default:
                ConvertLevel<4>(*conv, dest, stride, bandBits[level], w, h, ramp);
                break;
        }
    }
}
