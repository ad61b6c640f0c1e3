// Colour ramps: the table that turns 8-bit glyph coverage into pixels of a
// texture format for one text colour and one shading (t0..t3). Row 0 is the
// plain ramp; rows 1 to 16 are the ramp blended over a black shadow of
// increasing opacity, for the shadow, outline and glow converters. Ramps are
// cached by (format, colour, shading) and freed after 6000 frames unused.
#pragma once

#include <cstdint>

constexpr uint32_t FONT_RAMP_ROWS = 17;
constexpr uint32_t FONT_RAMP_NORMAL = 0;
constexpr uint32_t FONT_RAMP_BLENDED_BLACK = 256;  // start of row 1
constexpr uint32_t FONT_RAMP_IDLE_FRAMES = 6001;

struct FntRamp {
    uint32_t format;
    uint32_t color;    // ARGB
    uint8_t shade[4];  // t0, t1, t2, t3
    uint32_t ramp[FONT_RAMP_ROWS * 256];
    uint32_t idleFrames;
    FntRamp* next;
};

// Packs A8R8G8B8 colours into a texture format, count at a time.
using FntFormatFunc = void (*)(uint32_t format, const uint32_t* argb, uint32_t* packed, uint32_t count);
// The image library's conversion is the default.
void FntColorSetFormatFunc(FntFormatFunc func);

// The cached ramp, built on a miss. shading01 holds t0 in its low byte and
// t1 above it; shading23 t2 and t3 likewise.
const FntRamp* FntColorGetRamp(uint32_t format, uint32_t color, uint32_t shading01, uint32_t shading23);
// Ages every ramp by one frame and frees those unused for 6000 frames; with
// all, frees every ramp.
void FntColorAgeRamps(bool all);
uint32_t FntColorRampCount();

// The unpacked A8R8G8B8 entry of a ramp row, before the format function:
// exposed for tests.
uint32_t FntColorRampArgb(uint32_t color, const uint8_t shade[4], uint32_t row, uint32_t coverage);
