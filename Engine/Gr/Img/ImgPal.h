// Palettes: the inverse lookup from colours to palette indices that every
// blit into a paletted image uses, and the transparency test of a palette.
#pragma once

#include <cstdint>

constexpr uint32_t IMG_PAL_ENTRIES = 256;

// The inverse of a palette: bytes 0 to 65535 give the palette index for a
// colour key laid out as R5G6B5; byte IMG_PAL_INVERSE_TRANSPARENT gives the
// most transparent entry.
constexpr uint32_t IMG_PAL_INVERSE_TRANSPARENT = 65536;
constexpr uint32_t IMG_PAL_INVERSE_BYTES = 65537;

// Builds the lookup for 256 A8R8G8B8 entries. Colours map to the nearest
// entry among those with alpha 128 or more; a palette without such an entry
// maps them among all entries.
uint8_t* ImgPalCreateInverse(const uint32_t palette[IMG_PAL_ENTRIES]);
void ImgPalFreeInverse(uint8_t* inverse);

// 1 when any entry's alpha is not 255.
uint32_t ImgPalHasAlpha(const uint32_t palette[IMG_PAL_ENTRIES]);
