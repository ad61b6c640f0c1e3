/*
 * Turns a text colour and four shading thresholds into tables of packed pixels, kept in one linked
 * list. On a miss FntColorGetRamp computes the entries with FntColorRampArgb, which takes opacity
 * from Alpha and colour from ShadeColour, and packs them row by row through the current format
 * function. FntColorAgeRamps deletes ramps, so a ramp pointer is good only until an ageing call
 * frees it. The list and the function pointer are globals without a lock.
 */
#include "Engine/Gr/Font/FntColor.h"

#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

void ImageFormatFunc(uint32_t format, const uint32_t* argb, uint32_t* packed, uint32_t count) {
    if (format == GR_FORMAT_A8R8G8B8) {
        memcpy(packed, argb, count * sizeof(uint32_t));
        return;
    }
    // Converted into a row of its own format, then widened into the entries.
    uint8_t row[256 * 4];
    const uint32_t bytes = ImgFmtGetBitCount(format) / 8;
    const uint8_t* const source[] = {reinterpret_cast<const uint8_t*>(argb)};
    uint8_t* const dest[] = {row};
    memset(row, 0, sizeof(row));
    if (bytes && bytes <= 4 && count <= 256)
        ImgBltLevels(dest, nullptr, format, nullptr, source, nullptr, GR_FORMAT_A8R8G8B8, nullptr, {count, 1},
                     1, 0, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        // Zeroed because a 1 or 2 byte format fills only part of the entry.
        uint32_t value = 0;
        memcpy(&value, row + i * bytes, bytes);
        packed[i] = value;
    }
}

FntFormatFunc s_formatFunc = ImageFormatFunc;
FntRamp* s_ramps;

struct Colour {
    uint32_t b, g, r;
};

// Opacity climbs from 0 at t0 to a at t1: with a 255, t0 0 and t1 128, coverage 64 gives 127. The
// middle case is reached only when t1 is above t0, so the divisor is not 0.
uint32_t Alpha(uint32_t a, const uint8_t t[4], uint32_t i) {
    if (i <= t[0])
        return 0;
    if (i < t[1])
        return a * (i - t[0]) / (t[1] - t[0]);
    return a;
}

// Goes from dark up to t1, through the text colour at t2, to bright from t3. With t1 64, t2 128
// and a channel of 200, dark is 100 and coverage 96 gives 100 + 100 * 32 / 64 = 150.
Colour ShadeColour(const Colour& c, const uint8_t t[4], uint32_t j) {
    // The cap keeps dark at or below the colour, so the unsigned differences below cannot wrap.
    const uint32_t s = std::min(t[1], t[2]);
    const Colour dark = t[2] ? Colour{c.b * s / t[2], c.g * s / t[2], c.r * s / t[2]} : Colour{0, 0, 0};
    const Colour bright = {std::min(255u, (5 * c.b + std::max(c.g, c.r)) / 3),
                           std::min(255u, (5 * c.g + std::max(c.r, c.b)) / 3),
                           std::min(255u, (5 * c.r + std::max(c.b, c.g)) / 3)};
    if (j <= t[1])
        return dark;
    if (j <= t[2]) {
        const uint32_t n = j - t[1], d = t[2] - t[1];
        return {dark.b + (c.b - dark.b) * n / d, dark.g + (c.g - dark.g) * n / d,
                dark.r + (c.r - dark.r) * n / d};
    }
    if (j < t[3]) {
        const uint32_t n = j - t[2], d = t[3] - t[2];
        return {c.b + (bright.b - c.b) * n / d, c.g + (bright.g - c.g) * n / d,
                c.r + (bright.r - c.r) * n / d};
    }
    return bright;
}

}  // namespace

// Ramps already cached keep the pixels packed by the former function. Null restores the default.
void FntColorSetFormatFunc(FntFormatFunc func) {
    s_formatFunc = func ? func : ImageFormatFunc;
}

uint32_t FntColorRampArgb(uint32_t color, const uint8_t shade[4], uint32_t row, uint32_t coverage) {
    const uint32_t a = color >> 24;
    const Colour c = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    const uint32_t alpha = Alpha(a, shade, coverage);
    Colour out = ShadeColour(c, shade, coverage);
    if (!row)
        return (alpha << 24) | (out.r << 16) | (out.g << 8) | out.b;
    // Over a black shadow of opacity as: the blended alpha, and the colour
    // scaled to the share the text has of it.
    const uint32_t as = Alpha(a, shade, 16 * (row - 1));
    // With both opacities 128 the result is 255 - 127 * 127 / 255 = 192, and a channel of 200
    // becomes 200 * 128 / 192 = 133.
    const uint32_t blended = 255 - (255 - as) * (255 - alpha) / 255;
    if (blended)
        out = {out.b * alpha / blended, out.g * alpha / blended, out.r * alpha / blended};
    return (blended << 24) | (out.r << 16) | (out.g << 8) | out.b;
}

const FntRamp* FntColorGetRamp(uint32_t format, uint32_t color, uint32_t shading01, uint32_t shading23) {
    const uint8_t shade[4] = {uint8_t(shading01), uint8_t(shading01 >> 8), uint8_t(shading23),
                              uint8_t(shading23 >> 8)};
    for (FntRamp* ramp = s_ramps; ramp; ramp = ramp->next) {
        if (ramp->format == format && ramp->color == color && !memcmp(ramp->shade, shade, 4)) {
            ramp->idleFrames = 0;
            return ramp;
        }
    }
    FntRamp* ramp = new FntRamp;
    ramp->format = format;
    ramp->color = color;
    memcpy(ramp->shade, shade, 4);
    ramp->idleFrames = 0;
    uint32_t argb[256];
    for (uint32_t row = 0; row < FONT_RAMP_ROWS; ++row) {
        for (uint32_t j = 0; j < 256; ++j)
            argb[j] = FntColorRampArgb(color, shade, row, j);
        s_formatFunc(format, argb, ramp->ramp + row * 256, 256);
    }
    ramp->next = s_ramps;
    s_ramps = ramp;
    return ramp;
}

void FntColorAgeRamps(bool all) {
    // The link is the pointer that leads to the current ramp, be it the list head or a next field,
    // so unlinking needs no special case. It stays put after a removal.
    FntRamp** link = &s_ramps;
    while (FntRamp* ramp = *link) {
        // Counts before comparing: a ramp last fetched at count 0 goes on the 6001st ageing call.
        if (all || ++ramp->idleFrames >= FONT_RAMP_IDLE_FRAMES) {
            *link = ramp->next;
            delete ramp;
        } else {
            link = &ramp->next;
        }
    }
}

uint32_t FntColorRampCount() {
    uint32_t count = 0;
    for (const FntRamp* ramp = s_ramps; ramp; ramp = ramp->next)
        ++count;
    return count;
}
