// DirectDraw Surface files: textures in the block formats and most packed
// formats with their mip levels, and six-face cube maps. Level data is
// stored exactly as the image memory holds it, so reading and writing copy
// whole levels.
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

enum : uint32_t {
    DDS_KIND_PLAIN = 0,
    DDS_KIND_VOLUME = 1,
    DDS_KIND_CUBE = 2,
};

constexpr uint32_t DDS_HEADER_BYTES = 124;

// 1 with the format, the dimensions, the number of complete levels (of one
// chain) and the kind (DDS_KIND_*).
uint32_t ImgDdsProbeKind(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels,
                         uint32_t* kind);
// The probe chain's form, without the kind.
uint32_t ImgDdsProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
// Copies the first levels levels (of the first face of a cube map).
uint32_t ImgDdsRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
// Copies six chains of levels levels into the faces. 0 when the file does
// not hold all six.
uint32_t ImgDdsReadCube(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                        ImgCubeTable faces);
// Refuses paletted formats.
uint32_t ImgDdsWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);
