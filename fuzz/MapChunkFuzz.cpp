// Every chunk kind the map owns, fed any payload: the first byte picks the
// kind, the second the length of a dependency record that follows, the rest
// is the payload. A load must end in an object or a refusal, and a bloat in
// output or a refusal; an object that loads is freed.
#include "MapFuzzSeeds.h"

#include "Engine/Map/Collision/CollApi.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Props/PrCollision.h"
#include "Engine/Map/Sight/StBuild.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/Str.h"
#include "Base/Services/Riff.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <iterator>

namespace {

constexpr uint32_t kKinds[] = {MAP_CHUNK_HEADER, MAP_CHUNK_MISSION,  MAP_CHUNK_LOCATIONS, MAP_CHUNK_PARAMS,
                               MAP_CHUNK_COLLISION, MAP_CHUNK_LIGHT, MAP_CHUNK_SOUND, MAP_CHUNK_CUBEMAP,
                               MAP_CHUNK_VISDATA, MAP_CHUNK_PROPS, MAP_CHUNK_SIGHT,
                               MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_ZONES, MAP_CHUNK_PATHENGINE, MAP_CHUNK_WATER,
                               MAP_CHUNK_SHORE};

// The props and sight bloats read model files named by the input: here a
// made-up outline and box stand in, chosen by the name's length, so that
// no input opens a file.
bool FakeOutline(const char16_t name[], TArray<PrOutlinePoint>* points, float* factor) {
    const unsigned n = StrLen(name);
    *factor = float(n % 7);
    if (n % 5 == 4)
        return false;  // as a missing model file
    for (unsigned i = 0; i < n % 9; ++i)
        points->Add({uint8_t(i % 3), uint8_t(i == n % 9 - 1 ? 2 : i % 2), uint8_t(i % 4 == 1), uint8_t(i % 3),
                     float(i * 10), float((i * 37) % 50), 0});
    return true;
}
bool FakeSolids(const char16_t name[], std::vector<uint32_t>* flags, std::vector<uint32_t>* counts,
                std::vector<std::array<float, 4>>* planes) {
    const unsigned n = StrLen(name);
    if (n % 3 == 0)
        return false;
    flags->push_back(8);
    counts->push_back(6);
    for (int axis = 0; axis < 3; ++axis) {
        std::array<float, 4> low = {0, 0, 0, -float(n)}, high = {0, 0, 0, -float(n)};
        low[size_t(axis)] = -1;
        high[size_t(axis)] = 1;
        planes->push_back(low);
        planes->push_back(high);
    }
    return true;
}

// The map's own chunks of the kit's maps, each as an input.
std::vector<std::vector<uint8_t>> ChunkSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::vector<uint8_t>& stripped : mapfuzz::KitMaps()) {
        HRiff riff = RiffOpen(0, uint32_t(stripped.size()), stripped.data());
        if (!riff)
            continue;
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            uint32_t depsBytes = 0, bytes = 0;
            const uint32_t depsId = MapChunkId(kKinds[k], MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_STRIP);
            const uint32_t dataId = MapChunkId(kKinds[k], MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP);
            const uint8_t* deps = RiffLockChunk(riff, depsId, &depsBytes);
            const uint8_t* data = RiffLockChunk(riff, dataId, &bytes);
            if (data && depsBytes < 256) {
                std::vector<uint8_t> seed = {uint8_t(k), uint8_t(depsBytes)};
                if (deps)
                    seed.insert(seed.end(), deps, deps + depsBytes);
                seed.insert(seed.end(), data, data + bytes);
                seeds.push_back(seed);
            }
            if (deps)
                RiffUnlockChunk(riff, depsId);
            if (data)
                RiffUnlockChunk(riff, dataId);
        }
        RiffClose(riff);
    }
    // No kit map has a shore yet: one of two chains (an open one and a
    // loop) naming the second of two textures, and its end.
    const size_t shoreKind = size_t(std::find(std::begin(kKinds), std::end(kKinds), MAP_CHUNK_SHORE) - kKinds);
    char16_t names[2 * FILE_ID_MAX_PATH + 1] = {};
    FileIdToPath(0x3001, names);
    FileIdToPath(0x3002, names + std::char_traits<char16_t>::length(names) + 1);
    TArray<uint8_t> deps;
    MapPathWrite(names, &deps);
    std::vector<uint8_t> shore = {uint8_t(shoreKind), uint8_t(deps.Count())};
    shore.insert(shore.end(), deps.begin(), deps.end());
    auto put = [&shore](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            shore.push_back(uint8_t(v >> (8 * i)));
    };
    auto putF = [&put](float f) {
        uint32_t v;
        memcpy(&v, &f, 4);
        put(v);
    };
    put(0x53484F52);
    put(3);
    put(2);
    for (uint32_t loop = 0; loop < 2; ++loop) {
        put(loop);
        putF(4.0f);
        putF(0.75f);
        putF(0.5f);
        put(3);
        for (float f : {0.0f, 0.0f, 300.0f, 0.0f, 300.0f, 300.0f})
            putF(f);
        put(1);
    }
    shore.push_back(255);
    put(0);
    seeds.push_back(shore);
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    PrSetOutlineReader(FakeOutline);
    StSetSolidReader(FakeSolids);
    FuzzWriteSeeds(*argc, *argv, ChunkSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint32_t kind = kKinds[data[0] % std::size(kKinds)];
    const size_t depsBytes = std::min<size_t>(data[1], size - 2);
    const uint8_t* deps = data + 2;
    const uint8_t* payload = deps + depsBytes;
    const uint32_t payloadBytes = uint32_t(size - 2 - depsBytes);

    TArray<char16_t> list;
    if (depsBytes) {
        if (!MapPathRead(uint32_t(depsBytes), deps, &list))
            return 0;
        list.Add(char16_t(0));
    }
    const char16_t* depList = list.Empty() ? nullptr : list.Ptr();
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2000, path);
    const MapChunkInfo& info = MapChunkGetInfo(kind);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);

    MapData map;
    map.type = MAP_TYPE_CLIENT;
    MapParamsCreate(&map.params, {6144, 6144});
    if (info.load(MAP_STAGE_BLOAT, path, MAP_TYPE_CLIENT, payloadBytes, payloadBytes ? payload : nullptr, depList,
                  &progress, &map) &&
        info.free)
        info.free(MAP_STAGE_BLOAT, &map);
    if (info.bloat && payloadBytes) {
        MapBloatState state;
        TArray<uint8_t> out;
        info.bloat(MAP_STAGE_BLOAT, MAP_TYPE_CLIENT, payloadBytes, payload, depList, &state, &progress, &out);
        if (state.collision)
            CollFree(state.collision);
        if (state.props)
            PrDestroy(state.props);
        if (state.zones)
            ZnDestroy(state.zones);
    }
    ModelSetTexturePref(0);
    return 0;
}
