// The round trip every image-file fuzz target runs: the probe and reader
// must stay inside the data and the image whatever the bytes say, and an
// image that reads must write and probe again with the same dimensions.
#pragma once

#include "Engine/Gr/Img/ImgMem.h"

#include <cstddef>
#include <cstdint>

struct ImgFuzzCodec {
    uint32_t (*probe)(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
    uint32_t (*read)(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                     ImgLevelTable bits, uint32_t* palette);
    uint32_t (*write)(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                      TArray<uint8_t>* out);
    bool readsPalette;  // false: the reader is given no palette
};

inline int ImgFuzzRoundTrip(const uint8_t* data, size_t size, const ImgFuzzCodec& codec) {
    uint32_t format, levels;
    Coord2u dims;
    if (!codec.probe(data, size, &format, &dims, &levels))
        return 0;
    uint32_t* palette = nullptr;
    ImgLevelTable bits = ImgMemAlloc(format, dims, levels, &palette);
    uint32_t allocated = 0;
    while (allocated < levels && bits[allocated])
        ++allocated;
    if (codec.read(data, size, format, dims, allocated, bits, codec.readsPalette ? palette : nullptr)) {
        TArray<uint8_t> out;
        if (codec.write(bits, palette, format, dims, allocated, &out)) {
            uint32_t format2, levels2;
            Coord2u dims2;
            if (!codec.probe(out.Ptr(), out.Count(), &format2, &dims2, &levels2) || dims2.x != dims.x ||
                dims2.y != dims.y)
                __builtin_trap();
        }
    }
    ImgMemFree(bits);
    return 0;
}
