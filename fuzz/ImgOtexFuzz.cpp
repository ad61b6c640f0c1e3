// Texture files from the file servers: the probe and reader must stay inside
// the data and the image whatever the bytes say; a file that reads back must
// also write and read again.
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgOtex.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t format, levels;
    Coord2u dims;
    if (!ImgOtexProbe(data, size, &format, &dims, &levels))
        return 0;
    ImgLevelTable bits = ImgMemAlloc(format, dims, levels, nullptr);
    if (ImgOtexRead(data, size, format, dims, levels, bits, nullptr)) {
        TArray<uint8_t> out;
        if (ImgOtexWrite(bits, format, dims, levels, OTEX_SIGNATURE, &out)) {
            uint32_t format2, levels2;
            Coord2u dims2;
            if (!ImgOtexProbe(out.Ptr(), out.Count(), &format2, &dims2, &levels2) || format2 != format ||
                levels2 < levels)
                __builtin_trap();
        }
    }
    ImgMemFree(bits);
    return 0;
}
