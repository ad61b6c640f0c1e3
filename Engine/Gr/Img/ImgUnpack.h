// Alpha unpacking and sampling. A texture can carry two alpha masks in one
// channel, one in each half of the alpha range; unpacking stretches one half
// to the full range in place. Sampling reads one DXT5 alpha at a texture
// coordinate without decoding the image.
#pragma once

#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// Lower half (lowerHalf non-zero): a < 128 becomes 2a, else 255. Upper half:
// a >= 128 becomes 2(a - 128), else 0. Colours never change. Only
// A8R8G8B8 and DXT5 images; any other format is fatal ("unpack").
void ImgUnpackAlpha(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t lowerHalf);

// The alpha of the DXT5 level at bits (dims pixels) at uv in [0, 1]^2.
uint32_t ImgSampleAlpha(const void* bits, uint32_t format, Coord2u dims, float u, float v);
