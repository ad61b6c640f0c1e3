// Map loading: bloating the kit's first map and loading the bloated file
// (the map's own kinds: header, parameters, mission, lights, visibility
// heights, collision, locations and sound; its cube samples, terrain, path
// data, environment and props left out, since decoding images, building
// terrain and path data, importing the environment and reading the props'
// models are their own modules' costs)
// beside the container's floor: opening the same
// stripped file, locking every chunk and copying it out.
//
// The first figure runs with the other modules' rows (terrain, zones, props,
// water, path data, environment, shore, sight, occluders, ground mesh) in
// their interim form, so that it holds the map's own work only: a module's
// default creation when its chunk is absent is that module's cost, as its
// import is. The second runs the whole chunk table, for comparison.
#include "bench/BenchRatio.h"

#include "Engine/Map/Map.h"
#include "Tools/Content/ContentMap.h"

#include "Base/Rtl/FileId.h"
#include "Base/Services/Riff.h"

#include <cstdio>
#include <vector>

namespace {

struct Fixture {
    std::vector<uint8_t> stripped;
    char16_t path[FILE_ID_MAX_PATH];
};

const Fixture& Kit() {
    static Fixture fixture = [] {
        Fixture f;
        std::vector<ContentMap> maps;
        std::string error;
        if (!ContentMapCollect(std::string(HM_SOURCE_DIR) + "/Content/Maps", &maps, &error))
            fprintf(stderr, "MapLoadBench: %s\n", error.c_str());
        for (ContentMap& map : maps)
            if (map.fileId == 0x2000) {
                map.cubes.clear();
                map.terrain.clear();
                map.terrainStripped.clear();
                map.terrainTiles.clear();
                map.path = false;
                map.environment = false;
                map.props.clear();
                ContentMapWrite(map, &f.stripped, &error);
                FileIdToPath(map.fileId, f.path);
            }
        return f;
    }();
    return fixture;
}

// Puts the interim operations into the rows of the modules that are not the
// map's own while alive.
class OwnKindsOnly {
public:
    OwnKindsOnly() {
        const MapChunkInfo interim = {nullptr, MapChunkInterimCreate, MapChunkInterimFree,
                                      MapChunkInterimLoad, MapChunkInterimBloat};
        for (uint32_t kind : kOtherModules) {
            MapChunkInfo row = interim;
            row.name = MapChunkGetInfo(kind).name;
            m_saved.push_back(MapChunkSwapInfoForTest(kind, row));
        }
    }
    ~OwnKindsOnly() {
        for (size_t i = 0; i < m_saved.size(); ++i)
            MapChunkSwapInfoForTest(kOtherModules[i], m_saved[i]);
    }

private:
    static constexpr uint32_t kOtherModules[] = {
        MAP_CHUNK_TERRAIN,     MAP_CHUNK_ZONES, MAP_CHUNK_PROPS, MAP_CHUNK_WATER,     MAP_CHUNK_PATH,
        MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_SHORE, MAP_CHUNK_SIGHT, MAP_CHUNK_OCCLUDERS, MAP_CHUNK_PATHENGINE};
    std::vector<MapChunkInfo> m_saved;
};

void BloatAndLoad(benchmark::State& state) {
    const Fixture& f = Kit();
    if (f.stripped.empty()) {
        state.SkipWithError("no kit map 0x2000");
        return;
    }
    TArray<uint8_t> bloated;
    for (auto _ : state) {
        MsProgress progress;
        MsProgressInit(&progress, nullptr, 0);
        bloated.SetCount(0);
        if (!MapDataBloat(f.path, uint32_t(f.stripped.size()), f.stripped.data(), MAP_TYPE_CLIENT,
                          MAP_STAGE_BLOAT, &progress, &bloated, nullptr, 0)) {
            state.SkipWithError("bloat failed");
            return;
        }
        MsProgressInit(&progress, nullptr, 0);
        MapData* map = MapDataLoad(MAP_TYPE_CLIENT, f.path, bloated.Count(), bloated.Ptr(), &progress);
        if (!map) {
            state.SkipWithError("load failed");
            return;
        }
        MapDataFree(map);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * f.stripped.size()));
}

void BM_MapBloatAndLoad(benchmark::State& state) {
    OwnKindsOnly own;
    BloatAndLoad(state);
}

void BM_MapBloatAndLoadEveryModule(benchmark::State& state) {
    BloatAndLoad(state);
}

// The floor: what any reader of the container pays to reach every chunk.
void BM_RiffCopyChunks(benchmark::State& state) {
    const Fixture& f = Kit();
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, uint32_t(f.stripped.size()), f.stripped.data());
        copy.clear();
        for (uint32_t kind = 0; kind < MAP_CHUNK_KINDS; ++kind)
            for (uint32_t type = 0; type < MAP_CHUNK_TYPES; ++type) {
                const uint32_t id = MapChunkId(kind, type, MAP_STAGE_STRIP);
                uint32_t bytes = 0;
                if (const uint8_t* data = RiffLockChunk(riff, id, &bytes)) {
                    copy.insert(copy.end(), data, data + bytes);
                    RiffUnlockChunk(riff, id);
                }
            }
        RiffClose(riff);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * f.stripped.size()));
}

BENCHMARK(BM_MapBloatAndLoad);
BENCHMARK(BM_MapBloatAndLoadEveryModule);
BENCHMARK(BM_RiffCopyChunks);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"", "real_time_median"}) {
        reporter.PrintSpeedRatio("BM_MapBloatAndLoad", "BM_RiffCopyChunks", arg);
        reporter.PrintSpeedRatio("BM_MapBloatAndLoadEveryModule", "BM_RiffCopyChunks", arg);
    }
    benchmark::Shutdown();
    return 0;
}
