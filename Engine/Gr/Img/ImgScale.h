// Image scaling: resamples an A8R8G8B8 image to other dimensions with a
// 4 x 4-tap cubic convolution (Keys' kernel with a = -sharpness). The image
// is a tile: taps beyond an edge wrap to the opposite edge. Colours are
// weighted by alpha so transparent pixels do not bleed into the result. A
// reduction to exactly half of a power-of-two size has its own path with the
// same results.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// Both images tightly packed (rows of width x 4 bytes), not overlapping.
// Sharpness 0 is smooth, 0.5 Catmull-Rom, 1 sharper. False (and nothing
// written) for a zero dimension.
bool ImgScaleImage(uint32_t* dest, Coord2u destDims, const uint32_t* source, Coord2u sourceDims,
                   float sharpness);

// The 2:1 reduction of a power-of-two image: dest is sourceDims / 2.
void ImgScaleHalve(uint32_t* dest, const uint32_t* source, Coord2u sourceDims, float sharpness);
void ImgScaleGeneral(uint32_t* dest, Coord2u destDims, const uint32_t* source, Coord2u sourceDims,
                     float sharpness);

// The four tap weights at fraction t for the taps at offsets -1, 0, 1, 2.
void ImgScaleWeights(float weights[4], float t, float sharpness);
