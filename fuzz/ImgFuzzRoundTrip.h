// The round trip every image-file fuzz target runs: the probe and reader
// must stay inside the data and the image whatever the bytes say, and an
// image that reads must write and probe again with the same dimensions.
#pragma once

#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

// Seeds for an empty corpus: the corpus folder named on the command line
// (the first argument that is not an option) gets, when it holds no file,
// small images of every format the codec's writer takes, so that fuzzing
// starts past the header checks instead of searching for them.
inline void ImgFuzzSeed(int argc, char** argv, const ImgFuzzCodec& codec) {
    const char* folder = nullptr;
    for (int i = 1; i < argc && !folder; ++i)
        if (argv[i][0] != '-')
            folder = argv[i];
    DIR* dir = folder ? opendir(folder) : nullptr;
    if (!dir)
        return;
    bool empty = true;
    while (dirent* entry = readdir(dir))
        empty = empty && entry->d_name[0] == '.';
    closedir(dir);
    if (!empty)
        return;
    const Coord2u kSizes[] = {{1, 1}, {8, 4}, {33, 7}};
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        for (const Coord2u& dims : kSizes) {
            for (uint32_t levels : {1u, 0u}) {
                uint32_t* palette = nullptr;
                ImgLevelTable bits = ImgMemAlloc(format, dims, levels, &palette);
                if (!bits)
                    continue;
                uint32_t allocated = 0;
                while (bits[allocated])
                    ++allocated;
                // A pattern that varies across the image and its colours.
                for (uint32_t level = 0; level < allocated; ++level) {
                    const uint64_t bytes = ImgCalcFormatLevelSize(format, dims, level);
                    for (uint64_t i = 0; i < bytes; ++i)
                        bits[level][i] = uint8_t(i * 37 + level * 11);
                }
                if (palette)
                    for (uint32_t i = 0; i < 256; ++i)
                        palette[i] = 0xFF000000u | i * 0x010203u;
                TArray<uint8_t> out;
                if (codec.write(bits, palette, format, dims, allocated, &out) && out.Count()) {
                    const std::string path = std::string(folder) + "/seed-" + std::to_string(format) + "-" +
                                             std::to_string(dims.x) + "x" + std::to_string(dims.y) + "-" +
                                             std::to_string(levels);
                    if (FILE* file = fopen(path.c_str(), "wb")) {
                        fwrite(out.Ptr(), 1, out.Count(), file);
                        fclose(file);
                    }
                }
                ImgMemFree(bits);
            }
        }
    }
}
