// Terrain light baked per sample: how much the sun lights each height
// sample, from the normals of the four triangles around it. The payload
// expansion computes it for the whole terrain once.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

// The intensity (255 fully lit) of one sample of a row-major height grid;
// neighbours outside the grid take the sample's own height.
uint8_t TrnSampleIntensity(const float* rows, uint32_t dimsX, uint32_t dimsY, uint32_t x, uint32_t y,
                           const MathVec3& lightDir);
// The intensity of a whole terrain from its chunk-major heights, appended
// to out in chunk-major order. lightDir.y must be 0.
void TrnComputeIntensity(const uint32_t dims[2], const MathVec3& lightDir, const float* chunkMajorHeights,
                         std::vector<uint8_t>* out);
// The same from the heights in rows (row-major, dims[0] a row).
void TrnComputeIntensityFromRows(const uint32_t dims[2], const MathVec3& lightDir, const float* rows,
                                 std::vector<uint8_t>* out);
