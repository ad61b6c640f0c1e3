// The download layer's conversion of a downloaded terrain texture into a
// terrain tile file: the image with its whole mip chain, then a container of
// the terrain's tile chunks, then a trailer pointing at the container.
#include "Engine/Map/Map.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"

#include <cstring>

namespace {

constexpr uint32_t TILE_SIDE = 256;
constexpr uint32_t TRAILER_SIGNATURE = 'X' | 'T' << 8 | 'T' << 16 | 'O' << 24;  // "XTTO"

}  // namespace

bool MapConvertTerrainTile(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out) {
    out->SetCount(0);
    if (!data || !bytes)
        return false;
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    if (!GrImageReadMemory(bytes, data, &bits, nullptr, &format, &dims, &levels))
        return false;
    if (format != GR_FORMAT_DXT3 || dims.x != TILE_SIDE || dims.y != TILE_SIDE || !levels) {
        GrImageFree(bits);
        return false;
    }
    // The tile keeps the first level and makes the rest of its chain.
    const uint32_t chain = GrImageCalcLevels(dims);
    ImgLevelTable full = GrImageAlloc(format, dims, chain, nullptr);
    memcpy(full[0], bits[0], size_t(ImgCalcFormatLevelSize(format, dims, 0)));
    GrImageFree(bits);
    ImgMipGenerate(full, format, dims, nullptr, 1, chain);
    const bool written = GrImageWriteMemory(out, "ottx", full, nullptr, format, dims, chain) != 0;
    GrImageFree(full);
    if (!written) {
        out->SetCount(0);
        return false;
    }
    const uint32_t containerOffset = out->Count();
    // The terrain's two tile chunks join this container once the terrain
    // writes them; until then it is empty.
    HRiff riff = RiffCreate(RIFF_TYPE_TERRAIN_TILE);
    RiffSave(riff, out);
    RiffClose(riff);
    uint8_t trailer[12];
    BytePutLe32(trailer, containerOffset);
    BytePutLe32(trailer + 4, 0);
    BytePutLe32(trailer + 8, TRAILER_SIGNATURE);
    out->Add(trailer, 12);
    return true;
}

bool MapTileDownloadExpand(uint32_t, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void**) {
    return MapConvertTerrainTile(bytes, data, expanded);
}
