// The terrain payload: stripped bytes through the expansion and then the
// import of its output, or bloated bytes through the import directly. The
// first byte picks the path (bit 7) and the map rectangle in chunks (bits
// 0-2 across, 3-5 down, one to eight each); bad data must fail a step,
// never crash, read outside the input or leak.
#include "Base/Rtl/Log.h"
#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"
#include "fuzz/FuzzSeeds.h"

#include <cmath>

namespace {

MathRect RectFromByte(uint8_t b) {
    const float w = float((b & 7) + 1) * CHUNK_WORLD_SIZE, h = float(((b >> 3) & 7) + 1) * CHUNK_WORLD_SIZE;
    return {-w, 0, 0, h};
}

std::vector<uint8_t> Seed(uint32_t gx, uint32_t gy, bool bloated) {
    TrnStripSource s;
    s.dims[0] = gx * 32;
    s.dims[1] = gy * 32;
    const size_t n = size_t(s.dims[0]) * s.dims[1];
    for (size_t i = 0; i < n; ++i) {
        s.heights.push_back(float(int(std::sin(float(i % 97)) * 300)));
        s.tileIds.push_back(uint8_t(i % 2));
    }
    s.tileBytes = {1, 2};
    s.tileTypes = {3, 4};
    s.blend.assign(n / 4, 0x1B);
    s.hasShine = gx == 2;
    s.elevationByte = 80;
    std::vector<uint8_t> strip;
    TrnStripWrite(s, &strip);
    std::vector<uint8_t> out = {uint8_t((gx - 1) | (gy - 1) << 3 | (bloated ? 0x80 : 0))};
    if (!bloated) {
        out.insert(out.end(), strip.begin(), strip.end());
        return out;
    }
    std::vector<uint8_t> bloat;
    TrnDataBloat(RectFromByte(out[0]), strip.size(), strip.data(), nullptr, &bloat);
    out.insert(out.end(), bloat.begin(), bloat.end());
    return out;
}

const char16_t kPaths[] = u"tile-a\0tile-b\0";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, {Seed(1, 1, false), Seed(2, 1, false), Seed(1, 1, true), Seed(2, 1, true)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const MathRect rect = RectFromByte(data[0]);
    const uint32_t flags = data[0] & 0x40 ? TERRAIN_FLAG_SHINE_PATH | TERRAIN_FLAG_ZERO_FLOOR : 0;
    if (data[0] & 0x80) {
        if (TrnTerrain* t = TrnDataImport(rect, flags, size - 1, data + 1, kPaths, nullptr))
            TrnDestroy(t);
        return 0;
    }
    std::vector<uint8_t> bloat;
    if (TrnDataBloat(rect, size - 1, data + 1, nullptr, &bloat)) {
        if (TrnTerrain* t = TrnDataImport(rect, flags, bloat.size(), bloat.data(), kPaths, nullptr))
            TrnDestroy(t);
    }
    return 0;
}
