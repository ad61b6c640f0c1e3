// The renderer's image entry points: reading an image file from memory,
// writing one by extension, allocating, converting and scaling images. They
// are thin wrappers over the image library, used by the renderer core and by
// the texture-file expansion.
//
// The readers and writers here are the ones the library has so far (the
// texture files).
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

// Decodes an image file. On success the outputs hold a new image (free it
// with GrImageFree) with its format, dimensions and level count; on failure
// bits is null, format GR_FORMATS and the result 0.
uint32_t GrImageReadMemory(size_t bytes, const void* data, ImgLevelTable* bits, uint32_t** palette,
                           uint32_t* format, Coord2u* dims, uint32_t* levels);

// Writes an image with the writer named by the path's extension (or by the
// whole string when it has none), compared without regard to case. 0 when no
// writer takes the extension or the writer refuses the image.
uint32_t GrImageWriteFile(TArray<uint8_t>* fileData, const char* pathOrExtension, ImgLevelTable bits,
                          const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels);

// Level count 0 means the full chain.
ImgLevelTable GrImageAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** palette);
void GrImageFree(ImgLevelTable bits);
uint32_t GrImageCalcLevelCount(Coord2u dims);

// Converts levels 0 to levels - 1 from one format to another through the
// blitter. Returns 0 (and logs) when the blitter refuses the arguments.
uint32_t GrImageBlt(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, ImgLevelTable sourceBits,
                    const uint32_t* sourcePalette, uint32_t sourceFormat, Coord2u dims, uint32_t levels,
                    uint32_t flags);

// Resamples one level into another through A8R8G8B8.
uint32_t GrImageScale(uint8_t* destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destDims,
                      const uint8_t* sourceBits, const uint32_t* sourcePalette, uint32_t sourceFormat,
                      Coord2u sourceDims, float sharpness);
