// Registration of the blit kernel families: each family source file adds its
// kernels, under their keys, to the registry when the registry is built.
#pragma once

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

using ImgBltAddFn = void (*)(uint32_t destFormat, uint32_t sourceFormat, uint32_t bltFlags, ImgBltFn fn);

void ImgBltAddCopyKernels(ImgBltAddFn add);      // copies and plain conversions
void ImgBltAddDxtKernels(ImgBltAddFn add);       // block compression, decompression, transcoding
void ImgBltAddBlendKernels(ImgBltAddFn add);     // blends onto uncompressed formats
void ImgBltAddBlendDxtKernels(ImgBltAddFn add);  // blends onto block formats

// Walks the rows of a rectangle, calling row(dest, source) for each.
template <class Row>
inline void ImgBltForRows(uint8_t* dest, ptrdiff_t destPitch, const uint8_t* source, ptrdiff_t sourcePitch,
                          uint32_t height, Row row) {
    for (uint32_t y = 0; y < height; ++y, dest += destPitch, source += sourcePitch)
        row(dest, source);
}

inline uint32_t ImgBltBlocks(uint32_t pixels) {
    return (pixels + 3) / 4;
}
