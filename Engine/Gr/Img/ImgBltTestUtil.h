// Helpers of the blitter tests: buffers of a format with padded rows, random
// content, palettes, and running one kernel or the two-pass route.
#pragma once

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>
#include <random>
#include <vector>

// A rectangle of pixels of one format; rows (of blocks) `pitch` bytes apart
// with padding after each row, sized exactly so that ASan sees overruns.
struct ImgTestSurface {
    uint32_t format;
    Coord2u dims;
    uint32_t pitch;
    std::vector<uint8_t> bytes;

    ImgTestSurface(uint32_t format, Coord2u dims, uint32_t padding = 8);
    uint32_t RowBytes() const;
    uint32_t Rows() const;
    // Random content; random bytes are valid pixels or blocks of every format.
    void Fill(std::mt19937& rng);
    // The surface decoded into A8R8G8B8 (palette for P8).
    std::vector<uint32_t> ToArgb(const uint32_t* palette) const;
    // Bytes of the rows without the padding.
    std::vector<uint8_t> Payload() const;
};

// 256 random entries, at least half of them with alpha 128 or more.
std::vector<uint32_t> ImgTestRandomPalette(std::mt19937& rng);

void ImgTestRunKernel(const ImgBltKernel* kernel, ImgTestSurface* dest, const uint32_t* destPalette,
                      const uint8_t* lookup, const ImgTestSurface& source, const uint32_t* sourcePalette);
