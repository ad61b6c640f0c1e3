// Mip-map generation: fills the missing levels of a chain from the level
// above with a 2 x 2 box filter (2 x 1 or 1 x 2 once a side is one pixel),
// in the image's own pixel format. Colours are weighted by alpha where the
// format has a multi-level alpha, averaged over the opaque pixels where its
// alpha is on or off, and plainly averaged otherwise; block formats are
// decoded, filtered and re-encoded one destination block at a time.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// Writes levels levelsProvided to levelsRequested - 1 of the chain `levels`
// (level 0 of dims pixels) from the levels above. pitches may be null and any
// entry 0, meaning tightly packed rows. Formats without a filter (paletted,
// R32F, V8U8, DXTN, the depth format, G8R8_SIGNED) are a programming error.
void ImgMipGenerate(uint8_t* const levels[], uint32_t format, Coord2u dims, const uint32_t* pitches,
                    uint32_t levelsProvided, uint32_t levelsRequested);

bool ImgMipHasFilter(uint32_t format);

// Makes levels[1] from levels[0] (dims pixels) for any format: the format's
// filter where it has one; otherwise the top-left pixel of each 2 x 2 (an
// average cannot be formed of palette indices or signed pairs), or for DXTN
// the plain average of its decoded halves.
void ImgMipRefilter(uint8_t* const levels[2], uint32_t format, Coord2u dims, const uint32_t* pitches);

// The weighted rule over two and four A8R8G8B8 pixels, and a premultiplied
// pixel turned back into a straight one (truncating).
uint32_t ImgMipAverage2(uint32_t a, uint32_t b);
uint32_t ImgMipAverage4(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t ImgMipUnpremultiply(uint32_t argb);
