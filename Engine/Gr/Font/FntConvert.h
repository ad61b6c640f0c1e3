// The effect converters: each writes a band of glyph coverage into its place
// in a page, one pixel per coverage byte, reading the colour ramp by index.
// Registered by (bytes per pixel, effects); the neighbourhood effects
// (bold, outline, shadows, glow) read only the band's buffer.
#pragma once

#include "Engine/Gr/Font/FntColor.h"

#include <cstdint>

// Text effects (the text-model flags the converters read).
enum : uint32_t {
    FNT_EFFECT_BOLD = 0x1,
    FNT_EFFECT_INVERT = 0x4,
    FNT_EFFECT_OUTLINE = 0x8,
    FNT_EFFECT_SHADOW = 0x10,     // towards the lower right
    FNT_EFFECT_SHADOW_UP = 0x20,  // towards the upper left
    FNT_EFFECT_GLOW = 0x40,
    FNT_EFFECT_CONVERTER_MASK = 0x7D,
};

// Converts levels 0 .. levelCount - 1 of a band (bandBits[l]: its coverage,
// max(1, w >> l) x max(1, h >> l) bytes) to (x, y) of the page's levels
// (destBits[l], rows max(1, pageWidth >> l) pixels apart). An effect
// combination without a converter is logged and converted plainly.
void FontConvert(uint8_t* const destBits[], uint32_t x, uint32_t y, uint32_t pageWidth,
                 const uint8_t* const bandBits[], uint32_t bandWidth, uint32_t bandHeight,
                 uint32_t levelCount, uint32_t effects, const FntRamp* ramp, uint32_t bytesPerPixel);

// Whether a converter is registered for the key (tests).
bool FontConvertHas(uint32_t bytesPerPixel, uint32_t effects);
