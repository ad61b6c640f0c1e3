// The terrain's light maps: each chunk's baked light (the intensity of its
// corner samples, interpolated across each cell) darkened by its shadow
// bitmap of 8 x 8 sub-samples per cell, then encoded as a DXT5 image whose
// colour is the shadow colour and whose alpha is the darkness to lay over
// the ground. The texture task shades and encodes a chunk at its texture
// level L (0..3): n = 8 >> L light texels per cell side, 256 >> L a side.
// Also the light constants the ground's materials read.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <cstdint>

struct TrnTerrain;

constexpr uint32_t TRN_TEX_LEVELS = 4;
constexpr uint32_t TRN_SHADOW_ROW_BYTES = 34;  // 32 cells of 8 sub-samples and a byte each side
constexpr uint32_t TRN_SHADOW_ROWS = 272;      // 256 sub-sample rows and 8 each side
constexpr uint32_t TRN_SHADOW_BITMAP_BYTES = TRN_SHADOW_ROW_BYTES * TRN_SHADOW_ROWS;
constexpr uint32_t TRN_LIGHT_BUFFER_BYTES = 256 * 256;

// The light texels of cell rows [row0, row1) of a chunk at level L into
// buffer (256 >> L bytes a row). corners: the chunk's 33 x 33 sample
// intensities, row-major; shadow: its 272 x 34-byte bitmap (a set bit is a
// shadowed sub-sample); cellMask: 1024 bits, rows of 4 bytes, most
// significant bit first (a set bit is a cell wholly in shadow).
void TrnLightShadeRows(uint32_t level, const uint8_t corners[33 * 33], const uint8_t* shadow,
                       const uint8_t cellMask[128], uint32_t row0, uint32_t row1, uint8_t* buffer);

// The DXT5 light map (256 >> L a side, full chain) of a shaded buffer; the
// buffer is reduced in place level by level.
ImgLevelTable TrnLightEncode(uint32_t level, uint8_t* buffer, uint32_t shadowColorWord);

// Recomputes the intensity layer over a rectangle of samples [x0, x1) x
// [y0, y1) (clipped to the layer's samples) from the heights around it.
void TrnRelightRect(TrnTerrain* terrain, const MathRectI& rect);

// The renderer's ground light: ambient = ambientScale x the ambient colour,
// diffusePlusAmbient = ambient + sunDir.z x diffuseScale x the diffuse
// colour, capped at 1 (colours as 0xRRGGBB).
struct TrnLightConstants {
    float ambient[4];
    float diffusePlusAmbient[4];
};
TrnLightConstants TrnComputeLightConstants(uint32_t diffuseBgr, float diffuseScale, uint32_t ambientBgr,
                                           float ambientScale, const MathVec3& sunDir);
// Stores them under "lightAmbient" and "lightDiffusePlusAmbient".
void TrnSetLightConstants(uint32_t diffuseBgr, float diffuseScale, uint32_t ambientBgr, float ambientScale,
                          const MathVec3& sunDir);
