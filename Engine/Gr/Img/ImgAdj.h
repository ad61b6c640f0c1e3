// Colour services: converting one pixel value between packed formats, and
// colour matrices (brightness, contrast, per-channel scale, hue, saturation
// and value) applied in place to every level of an image.
#pragma once

#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// The value of destFormat that represents `value` of sourceFormat. Both must
// be packed colour or packed luminance formats. The swapped formats
// A8B8G8R8 and B8G8R8 convert by position, like their unswapped twins.
uint32_t ImgFmtConvertColor(uint32_t destFormat, uint32_t sourceFormat, uint32_t value);

// Three rows (blue, green, red) of four: three factors on blue, green and red
// (0 to 255) and an offset. Alpha never takes part.
struct ImgAdjMatrix {
    float m[3][4];
};

void ImgAdjIdentity(ImgAdjMatrix* matrix);
// Contrast scales around grey 128; brightness adds 256 per unit. Each
// builder concatenates its matrix after the given one (matrix = L x matrix).
void ImgAdjBrightnessContrastBgr(float brightness0, float brightness1, float brightness2, float contrast,
                                 ImgAdjMatrix* matrix);
void ImgAdjBrightnessContrast(float brightness, float contrast, ImgAdjMatrix* matrix);
void ImgAdjScale(float scale0, float scale1, float scale2, ImgAdjMatrix* matrix);
// Rotates the chroma by angle (radians), scales it by saturation and the
// grey axis by value.
void ImgAdjHueSaturation(float angle, float saturation, float value, ImgAdjMatrix* matrix);
// second = first x second (affine 3 x 4 product).
void ImgAdjConcat(const ImgAdjMatrix& first, ImgAdjMatrix* second);

// Applies the matrix to levels 0 to levels - 1 of the level table, level 0
// being dims pixels; levels tightly packed. Formats: the packed colour and
// luminance formats except A8, and DXT1 to DXT5 and DXTL.
void ImgAdjApply(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                 const ImgAdjMatrix* matrix);
