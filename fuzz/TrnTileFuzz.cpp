// Terrain tile files: any bytes through the tile conversion and through the
// loading of a tile file (converted or raw). Well-formed trailers around
// broken containers and images must give the solid white tile, never a
// crash, a read outside the input or a leak.
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnTile.h"
#include "fuzz/FuzzSeeds.h"

#include <cstring>
#include <vector>

namespace {

// Makes a DDS file in memory with one square level of patterned texels, the same bytes on every
// run.
std::vector<uint8_t> Dds(uint32_t format, uint32_t side) {
    ImgLevelTable bits = GrImageAlloc(format, {side, side}, 1, nullptr);
    // DXT1 takes half a byte per texel and DXT3 a whole one: 8192 bytes for DXT1 at side 128,
    // 65536 for DXT3 at side 256.
    const uint64_t bytes = uint64_t(side) * side * (format == GR_FORMAT_DXT1 ? 1 : 2) / 2;
    for (uint64_t i = 0; i < bytes; ++i)
        bits[0][i] = uint8_t(i * 37 + (i >> 7));
    TArray<uint8_t> out;
    ImgDdsWrite(bits, nullptr, format, {side, side}, 1, &out);
    GrImageFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> Converted() {
    const std::vector<uint8_t> raw = Dds(GR_FORMAT_DXT3, 256);
    TArray<uint8_t> out;
    TrnTileConvert(uint32_t(raw.size()), raw.data(), &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Overwrites the little-endian word 12 bytes before the end, the first of the trailer. A file too
// short for a trailer comes back unchanged.
std::vector<uint8_t> WithTrailerA(std::vector<uint8_t> file, uint32_t a) {
    if (file.size() >= 12)
        BytePutLe32(file.data() + file.size() - 12, a);
    return file;
}

// A converted file whose low-detail image is DXT1.
std::vector<uint8_t> WrongInner() {
    std::vector<uint8_t> good = Converted();
    // The trailer's first word is the length of the part before the container, so that part is
    // kept and only the container is replaced.
    const uint32_t a = ByteGetLe32(good.data() + good.size() - 12);
    std::vector<uint8_t> out(good.begin(), good.begin() + a);
    const std::vector<uint8_t> dxt1 = Dds(GR_FORMAT_DXT1, 128);
    HRiff riff = RiffCreate(RIFF_TYPE_TERRAIN_TILE);
    RiffLockChunkWrite(riff, 1)->Add(dxt1.data(), uint32_t(dxt1.size()));
    RiffUnlockChunkWrite(riff, 1);
    const uint8_t color[2] = {0xFF, 0xFF};
    RiffLockChunkWrite(riff, 2)->Add(color, 2);
    RiffUnlockChunkWrite(riff, 2);
    TArray<uint8_t> bytes;
    RiffSave(riff, &bytes);
    RiffClose(riff);
    out.insert(out.end(), bytes.begin(), bytes.end());
    // The old trailer still gives the right container offset, as the front part kept its length.
    out.insert(out.end(), good.end() - 12, good.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<uint8_t> converted = Converted();
    // Twelve bytes in all: a trailer of two zero words and four letters, with nothing before it.
    std::vector<uint8_t> shortN = {0, 0, 0, 0, 0, 0, 0, 0};
    shortN.insert(shortN.end(), {'X', 'T', 'T', 'O'});
    FuzzWriteSeeds(*argc, *argv,
                   {Dds(GR_FORMAT_DXT3, 256), Dds(GR_FORMAT_DXT3, 128), Dds(GR_FORMAT_DXT1, 256), converted,
                    WithTrailerA(converted, uint32_t(converted.size() + 40)), shortN, WrongInner()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 4 MiB are skipped, which also keeps the casts to uint32_t lossless.
    if (size > (1u << 22))
        return 0;
    TArray<uint8_t> out;
    TrnTileConvert(uint32_t(size), data, &out);
    TrnTexTile tile;
    TArray<uint8_t> converted;
    // The load gets the input itself, not the output of the conversion above, so converted seeds
    // reach the container parsing directly.
    TrnTileLoadMemory(&tile, uint32_t(size), data, &converted);
    TrnTileFree(&tile);
    return 0;
}
