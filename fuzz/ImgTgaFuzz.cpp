// TGA files: the probe and reader must stay inside the data and the image
// whatever the bytes say; an image that reads must write and probe again.
#include "Engine/Gr/Img/ImgTga.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t format, levels;
    Coord2u dims;
    if (!ImgTgaProbe(data, size, &format, &dims, &levels))
        return 0;
    uint32_t* palette = nullptr;
    ImgLevelTable bits = ImgMemAlloc(format, dims, levels, &palette);
    uint32_t allocated = 0;
    while (allocated < levels && bits[allocated])
        ++allocated;
    if (ImgTgaRead(data, size, format, dims, allocated, bits, palette)) {
        TArray<uint8_t> out;
        if (ImgTgaWrite(bits, palette, format, dims, allocated, &out)) {
            uint32_t format2, levels2;
            Coord2u dims2;
            if (!ImgTgaProbe(out.Ptr(), out.Count(), &format2, &dims2, &levels2) || dims2.x != dims.x ||
                dims2.y != dims.y)
                __builtin_trap();
        }
    }
    ImgMemFree(bits);
    return 0;
}
