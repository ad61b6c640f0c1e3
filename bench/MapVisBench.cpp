// The visibility grid over hilly ground: ours sweeps the horizon over the
// 400 x 400 blocks round the camera each time the camera moves a block (the
// camera steps between two blocks, so every frame sweeps), then clips to
// the frustum's spans and builds the pyramid. Its peers decide the same
// blocks one by one: a brute-force march along each block's sight line over
// the grid's block tops, and Embree's occlusion ray from the eye to each
// block's top over the block tops triangulated. The spans and pyramid
// alone are reported too (a frame whose camera stays in its block pays only
// those).
#include "BenchRatio.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapVis.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kChunks = 25;  // the map's side in chunks
constexpr float kAmplitude = 600;

// Rolling hills with a ridge across them; heights grow downwards.
float Height(uint32_t x, uint32_t y) {
    return -kAmplitude * (1.0f + std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.04f)) -
           0.3f * kAmplitude * std::sin(float(x + 2 * y) * 0.13f);
}

void Heights(uint32_t cellX, uint32_t cellY, float out[MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES]) {
    for (uint32_t r = 0; r < MAP_VIS_CHUNK_SAMPLES; ++r)
        for (uint32_t c = 0; c < MAP_VIS_CHUNK_SAMPLES; ++c)
            out[r * MAP_VIS_CHUNK_SAMPLES + c] = Height(cellX + c, cellY + r);
}

void FullSpans(int32_t, GrCullRange out[MAP_CY]) {
    for (uint32_t i = 0; i < MAP_CY; ++i)
        out[i] = {INT32_MIN / 2, INT32_MAX / 2};
}

struct Scene {
    float x[2], y, z;  // the camera's two places a block apart
    float eyeHeight = 0;
    float ex = 0, ey = 0;  // the eye in blocks
    std::vector<float> tops;  // block tops, row-major
    uint32_t walls = 0;
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

float Top(const Scene& s, uint32_t bx, uint32_t by) {
    return s.tops[size_t(by) * MAP_CX + bx];
}

Scene& Setup() {
    static Scene* s_scene = nullptr;
    if (s_scene)
        return *s_scene;
    s_scene = new Scene;
    Scene& s = *s_scene;
    const MapVisSources sources = {Heights, FullSpans};
    MapVisSetSources(&sources);
    if (!MapCreate(MAP_NULL_NAME, nullptr, 0))
        fprintf(stderr, "MapVisBench: no map\n");
    MapData* map = MapGetCurrent();
    map->params.x0 = 0;
    map->params.y0 = 0;
    map->params.x1 = 3072.0f * kChunks;
    map->params.y1 = 3072.0f * kChunks;
    MapVisReset();
    // The middle of the map, 200 above the highest ground.
    s.x[0] = 3072.0f * kChunks / 2 + 40;
    s.x[1] = s.x[0] + MAP_VIS_BLOCK_SIZE;
    s.y = 3072.0f * kChunks / 2 + 40;
    s.z = -2.0f * kAmplitude - 1.3f * kAmplitude - 200;
    bool changed = false, water = false;
    MapVisUpdate(s.x[0], s.y, s.z, INFINITY, &changed, &water);
    const MapVisState& state = MapVisGetState();
    s.eyeHeight = state.eyeHeight;
    s.ex = float(state.cameraBlock[0]) + 0.5f;
    s.ey = float(state.cameraBlock[1]) + 0.5f;
    s.tops.resize(size_t(MAP_CX) * MAP_CY);
    for (uint32_t by = 0; by < MAP_CY; ++by)
        for (uint32_t bx = 0; bx < MAP_CX; ++bx) {
            float top = 0, bottom = 0;
            MapVisGetBlock(bx, by, &top, &bottom);
            s.tops[size_t(by) * MAP_CX + bx] = top;
            s.walls += !std::isfinite(top);
        }
    // The grid's frame is a wall as high as can be (-inf): no sight line
    // ends on it.
    if (!std::isfinite(s.eyeHeight) || s.walls != 4 * (MAP_CX - 1))
        fprintf(stderr, "MapVisBench: eye %g, %u blocks without a finite top\n", double(s.eyeHeight), s.walls);

    // The block tops as a height field for Embree: a vertex at each block's
    // middle, two triangles a square.
    s.device = rtcNewDevice(nullptr);
    s.scene = rtcNewScene(s.device);
    RTCGeometry g = rtcNewGeometry(s.device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12,
                                                           size_t(MAP_CX) * MAP_CY));
    for (uint32_t by = 0; by < MAP_CY; ++by)
        for (uint32_t bx = 0; bx < MAP_CX; ++bx, vb += 3) {
            vb[0] = float(bx) + 0.5f;
            vb[1] = float(by) + 0.5f;
            vb[2] = std::max(Top(s, bx, by), -1e7f);
        }
    auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12,
                                                              size_t(MAP_CX - 1) * (MAP_CY - 1) * 2));
    for (uint32_t by = 0; by + 1 < MAP_CY; ++by)
        for (uint32_t bx = 0; bx + 1 < MAP_CX; ++bx) {
            const uint32_t a = by * MAP_CX + bx, b = a + 1, c = a + MAP_CX, d = c + 1;
            for (uint32_t v : {a, b, d, a, d, c})
                *ib++ = v;
        }
    rtcCommitGeometry(g);
    rtcAttachGeometry(s.scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(s.scene);
    return s;
}

void BM_HorizonSweep(benchmark::State& state) {
    Scene& s = Setup();
    uint32_t side = 0;
    bool changed = false, water = false;
    for (auto _ : state) {
        side ^= 1;
        MapVisUpdate(s.x[side], s.y, s.z, INFINITY, &changed, &water);
        benchmark::DoNotOptimize(MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, 0, nullptr));
    }
    // Leave the camera where the peers look from.
    MapVisUpdate(s.x[0], s.y, s.z, INFINITY, &changed, &water);
}

void BM_SpansAndPyramid(benchmark::State& state) {
    Setup();
    static GrCullRange spans[MAP_CY];
    FullSpans(0, spans);
    for (auto _ : state) {
        MapVisBuildLevels(spans);
        benchmark::DoNotOptimize(MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, 4, nullptr));
    }
}

// Whether the block's top is seen: the sight line stepped a quarter block
// at a time, every block it passes over asked whether it rises above it.
bool MarchSees(const Scene& s, uint32_t bx, uint32_t by) {
    const float top = Top(s, bx, by);
    if (!std::isfinite(top))
        return false;
    const float dx = float(bx) + 0.5f - s.ex, dy = float(by) + 0.5f - s.ey;
    const int steps = int(std::sqrt(dx * dx + dy * dy) * 4) + 1;
    for (int i = 1; i < steps; ++i) {
        const float f = float(i) / float(steps);
        const uint32_t cx = uint32_t(s.ex + dx * f), cy = uint32_t(s.ey + dy * f);
        if (cx == bx && cy == by)
            break;
        if (Top(s, cx, cy) < s.eyeHeight + (top - s.eyeHeight) * f)
            return false;
    }
    return true;
}

void BM_BruteForceMarch(benchmark::State& state) {
    const Scene& s = Setup();
    uint64_t seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (uint32_t by = 0; by < MAP_CY; ++by)
            for (uint32_t bx = 0; bx < MAP_CX; ++bx)
                seen += MarchSees(s, bx, by);
    }
    state.counters["seen"] = double(seen);
}

void BM_EmbreeOcclusion(benchmark::State& state) {
    const Scene& s = Setup();
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    uint64_t seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (uint32_t by = 0; by < MAP_CY; ++by)
            for (uint32_t bx = 0; bx < MAP_CX; ++bx) {
                if (!std::isfinite(Top(s, bx, by)))
                    continue;
                RTCRay ray = {};
                ray.org_x = s.ex;
                ray.org_y = s.ey;
                ray.org_z = s.eyeHeight;
                ray.dir_x = float(bx) + 0.5f - s.ex;
                ray.dir_y = float(by) + 0.5f - s.ey;
                ray.dir_z = Top(s, bx, by) - s.eyeHeight;
                ray.tnear = 0;
                ray.tfar = 0.999f;  // short of the block's own top
                ray.mask = ~0u;
                rtcOccluded1(s.scene, &context, &ray);
                seen += ray.tfar >= 0;
            }
    }
    state.counters["seen"] = double(seen);
}

uint64_t SweepSeen() {
    uint64_t seen = 0;
    for (uint32_t by = 0; by < MAP_CY; ++by)
        for (uint32_t bx = 0; bx < MAP_CX; ++bx)
            seen += MapVisRawBit(MAP_VIS_TYPE_TERRAIN, bx, by);
    return seen;
}

BENCHMARK(BM_HorizonSweep);
BENCHMARK(BM_SpansAndPyramid);
BENCHMARK(BM_BruteForceMarch);
BENCHMARK(BM_EmbreeOcclusion);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("blocks the sweep marks seen: %llu of %u\n", static_cast<unsigned long long>(SweepSeen()),
           MAP_CX * MAP_CY);
    reporter.PrintSpeedRatio("BM_HorizonSweep", "BM_BruteForceMarch");
    reporter.PrintSpeedRatio("BM_HorizonSweep", "BM_EmbreeOcclusion");
    benchmark::Shutdown();
    return 0;
}
