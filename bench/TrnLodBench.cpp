// The terrain's level of detail beside a plain height-field mesh build, on
// the same chunks in one run: the frame after a camera jump (17 x 17 chunks
// built, their error fields computed, boxes selected, triangulated, indexed
// and installed) beside building the same chunks as plain meshes (33 x 33
// vertices with normals and the full 6144-index list each, as geosets);
// the same frame's geometry alone beside that build (the frame also lights
// and textures the chunks, which a plain mesh build does not);
// the cost units of that frame per microsecond and of each kind of task; a
// walking frame within the normal budget of 3,000 units, and the same walk
// once the map has set budget setting 0 (as it does when a cinematic ends:
// 3,000,000 units a frame, so a frame that crosses into a new half-chunk
// cell builds its whole strip at once); and, on Mesa's software rasteriser at
// 1280 x 720, a frame of the level-of-detail chunks beside the same chunks
// drawn at full detail as plain geosets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "bench/BenchGl.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t kChunks = 48;

TrnTerrain* HillTerrain() {
    static TrnTerrain* s_terrain = [] {
        const float side = float(kChunks) * CHUNK_WORLD_SIZE;
        TrnTerrain* t = TrnCreate({0, 0, side, side}, 0);
        for (uint32_t y = 0; y <= kChunks * 32; ++y)
            for (uint32_t x = 0; x <= kChunks * 32; ++x)
                *t->mapMgr.heights.At(x, y) = std::round(-600 * std::sin(float(x) / 37) * std::cos(float(y) / 53) -
                                                         200 * std::sin(float(x + y) / 11));
        return t;
    }();
    return s_terrain;
}

MathVec3 ChunkCentre(float cx, float cy) {
    const float side = float(kChunks) * CHUNK_WORLD_SIZE;
    return {(cx + 0.5f) * CHUNK_WORLD_SIZE, side - (cy + 0.5f) * CHUNK_WORLD_SIZE, -900};
}

// Each iteration jumps between two places whose rectangles do not meet, so
// every iteration builds 17 x 17 new chunks in one frame.
void BM_TrnJumpFrame(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    TrnUpdateFrame(t, ChunkCentre(10, 10), {}, true);
    bool far = true;
    uint64_t units = 0, chunks = 0;
    for (auto _ : state) {
        const uint64_t before = t->updater.unitsSpent;
        TrnUpdateFrame(t, far ? ChunkCentre(34, 34) : ChunkCentre(10, 10), {}, true);
        TrnRunTasks(t, 1);  // the installs at the generation's end
        units += t->updater.unitsSpent - before;
        chunks += uint64_t(t->updater.visible.x1 - t->updater.visible.x0) *
                  (t->updater.visible.y1 - t->updater.visible.y0);
        far = !far;
    }
    state.counters["chunks"] = double(chunks) / double(state.iterations());
    state.counters["units"] = double(units) / double(state.iterations());
    state.counters["us_per_1000_units"] =
        benchmark::Counter(double(units) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The jump frame's geometry alone: the same jumps run 1,000 units at a
// time, and only the runs that start on a build, pre-decimation or
// decimation task (the installs at the generation's end included) are
// timed. The chunks' light maps and low-detail images, which the jump
// frame also makes, have no part in a plain mesh build.
void BM_TrnJumpGeometry(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    TrnUpdateFrame(t, ChunkCentre(10, 10), {}, true);
    bool far = true;
    for (auto _ : state) {
        TrnTrackCamera(t, far ? ChunkCentre(34, 34) : ChunkCentre(10, 10), {}, true);
        far = !far;
        double seconds = 0;
        for (int guard = 0; guard < 100000 && TrnTaskCount(t->taskMgr); ++guard) {
            TrnTaskCurrentKey(&t->taskMgr);
            const uint32_t kind = t->taskMgr.m_activeTask;
            const auto start = std::chrono::steady_clock::now();
            TrnRunTasks(t, 1);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (kind != TASK_LIGHT && kind != TASK_TEXTURE)
                seconds += took.count();
        }
        const auto start = std::chrono::steady_clock::now();
        TrnRunTasks(t, 1);  // the installs
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
}

// The peer: the same chunks as plain meshes with normals and full index
// lists, one geoset each.
void BM_PlainMeshBuild(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    std::vector<TrnVertex> vertices(CHUNK_VERTS);
    std::vector<uint16_t> indices;
    for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            const uint16_t a = uint16_t(row * 33 + col), b = uint16_t(a + 1), c = uint16_t(a + 33), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, c, d, c, b});
        }
    bool far = true;
    for (auto _ : state) {
        const uint32_t base = far ? 26 : 2;
        for (uint32_t cy = base; cy < base + 17; ++cy)
            for (uint32_t cx = base; cx < base + 17; ++cx) {
                for (uint32_t row = 0; row <= CHUNK_SIZE; ++row)
                    for (uint32_t col = 0; col <= CHUNK_SIZE; ++col) {
                        const int32_t sx = int32_t(cx * 32 + col), sy = int32_t(cy * 32 + row);
                        const MathVec3 n = TrnSampleNormal(t, sx, sy);
                        vertices[row * 33 + col] = {float(sx) * XY_DIST, float(sy) * XY_DIST,
                                                    TrnSampleHeight(t, sx, sy), n.x, n.y, n.z, 0, 0};
                    }
                HGrGeoset g = GrGeosetCreate(CHUNK_VERTS, TRN_VERTEX_FVF, vertices.data(), uint32_t(indices.size()),
                                             indices.data(), 0);
                benchmark::DoNotOptimize(g);
                GrGeosetClose(g);
            }
        far = !far;
    }
}

// Walking: the camera moves 40 units a frame; each frame spends at most the
// normal budget of 3,000 units.
void BM_TrnWalkFrame(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    MathVec3 p = ChunkCentre(10, 24);
    TrnUpdateFrame(t, p, {}, true);
    for (int i = 0; i < 200; ++i)
        TrnRunTasks(t, 100000);
    uint64_t units = 0;
    for (auto _ : state) {
        p.x += 40;
        if (p.x > ChunkCentre(38, 24).x)
            p.x = ChunkCentre(10, 24).x;
        const uint64_t before = t->updater.unitsSpent;
        TrnUpdateFrame(t, p, {}, true);
        units += t->updater.unitsSpent - before;
    }
    state.counters["units"] = double(units) / double(state.iterations());
}

// Walking after a cinematic: budget setting 0 gives every frame 3,000 x
// 1,000 units, which outweighs the pacing, so each frame runs everything
// queued. The slowest frame is the one that matters (the goal: under 50 ms
// on the software rasteriser's machine), timed by this thread's processor
// time so that a loaded machine does not make it.
void BM_TrnWalkFrameAfterCinematic(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    TrnSetBudget(0);
    MathVec3 p = ChunkCentre(10, 24);
    TrnUpdateFrame(t, p, {}, true);
    for (int i = 0; i < 200; ++i)
        TrnRunTasks(t, 100000);
    uint64_t units = 0, worstUnits = 0;
    double worst = 0;
    for (auto _ : state) {
        p.x += 40;
        if (p.x > ChunkCentre(38, 24).x)
            p.x = ChunkCentre(10, 24).x;
        const uint64_t before = t->updater.unitsSpent;
        const double start = BenchThreadCpuSeconds();
        TrnUpdateFrame(t, p, {}, true);
        const double took = BenchThreadCpuSeconds() - start;
        const uint64_t spent = t->updater.unitsSpent - before;
        units += spent;
        worstUnits = std::max(worstUnits, spent);
        worst = std::max(worst, took * 1000);
    }
    TrnPrefsReset();
    state.counters["units"] = double(units) / double(state.iterations());
    state.counters["worst_units"] = double(worstUnits);
    state.counters["worst_cpu_ms"] = worst;
}

// What each kind of task costs per 1,000 cost units: jumps build the
// rectangle anew, run 1,000 units at a time; each run is charged to the
// kind that was active when it started (a run rarely crosses kinds).
void BM_TrnStepCosts(benchmark::State& state) {
    TrnTerrain* t = HillTerrain();
    static const char* const kNames[TASKS] = {"build", "predecimate", "decimate", "light", "texture"};
    double seconds[TASKS] = {}, units[TASKS] = {};
    bool far = true;
    for (auto _ : state) {
        TrnTrackCamera(t, far ? ChunkCentre(34, 10) : ChunkCentre(10, 34), {}, true);
        far = !far;
        for (int guard = 0; guard < 100000 && TrnTaskCount(t->taskMgr); ++guard) {
            TrnTaskCurrentKey(&t->taskMgr);
            const uint32_t kind = t->taskMgr.m_activeTask;
            const uint64_t before = t->updater.unitsSpent;
            const auto start = std::chrono::steady_clock::now();
            TrnRunTasks(t, 1);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (kind < TASKS) {
                seconds[kind] += took.count();
                units[kind] += double(t->updater.unitsSpent - before);
            }
        }
        TrnRunTasks(t, 1);
    }
    std::vector<double> rates;
    for (uint32_t k = 0; k < TASKS; ++k)
        if (units[k] > 0) {
            state.counters[std::string("us_per_1000_") + kNames[k]] = seconds[k] * 1e9 / units[k];
            rates.push_back(seconds[k] * 1e9 / units[k]);
        }
    if (rates.empty())
        return;
    // The cost table is fair when no kind costs more than 3 times the
    // median per unit, and the normal budget of 3,000 units stays under
    // 3 ms of the slowest kind.
    std::sort(rates.begin(), rates.end());
    const size_t n = rates.size();
    const double median = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
    state.counters["slowest_over_median"] = rates.back() / median;
    state.counters["ms_per_3000_slowest"] = rates.back() * 3 / 1000;
}

// The drawn frame: the chunks round the camera as the level of detail
// gives them, or every one of them at full detail (one geoset of 1089
// vertices and 6144 indices each, the same material).
constexpr uint32_t kGlWidth = 1280, kGlHeight = 720;

void DrawFrames(benchmark::State& state, bool fullDetail) {
    HGrDevice device = BenchGlStartDevice(kGlWidth, kGlHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrModelInstall();
    TrnTerrain* t = HillTerrain();
    const MathVec3 eye = ChunkCentre(24, 30), target = ChunkCentre(24, 20);
    TrnUpdateFrame(t, eye, target, true);
    for (int i = 0; i < 400 && TrnTaskCount(t->taskMgr); ++i)
        TrnRunTasks(t, 100000);
    TrnRunTasks(t, 100000);
    TArray<HGrModel> models;
    TrnGetModels(t, nullptr, 1, &models);
    std::vector<HGrModel> own;
    if (fullDetail) {
        std::vector<uint16_t> indices;
        const TrnTables& tab = TrnTab();
        for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
            for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
                auto v = [&](uint32_t c, uint32_t r) { return uint16_t(tab.s_vertIndex[r * 33 + c]); };
                indices.insert(indices.end(), {v(col, row), v(col + 1, row), v(col, row + 1), v(col + 1, row + 1),
                                               v(col, row + 1), v(col + 1, row)});
            }
        const uint32_t white = 0xFFFFFFFF;
        HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
        const TrnRect& r = t->updater.visible;
        for (uint32_t cy = r.y0; cy < r.y1; ++cy)
            for (uint32_t cx = r.x0; cx < r.x1; ++cx) {
                t->updater.vertexChunk[0] = -1;
                TrnBuildVertices(t, {cx, cy});
                HGrGeoset g = GrGeosetCreate(CHUNK_VERTS, TRN_VERTEX_FVF, t->updater.vertices.get(),
                                             uint32_t(indices.size()), indices.data(), 0);
                const HandleRec* geometry[1] = {HandleRecOf(g)};
                HGrModel m = GrModelCreate(1, geometry, &material, nullptr, nullptr);
                GrGeosetClose(g);
                GrTransformIdentity(GR_TRANSFORM_WORLD);
                GrModelSetTransform(m, 0);
                own.push_back(m);
            }
        GrMaterialClose(material);
        models.Clear();
        for (HGrModel m : own)
            models.Add(m);
    }
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 60000, float(kGlWidth) / float(kGlHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
    uint64_t triangles = 0;
    for (uint32_t i = 0; i < models.Count(); ++i)
        triangles += IGrGeosetGetIndexCount(GrModelGetSubmodelGeoset(models[i], 0)) / 3;
    // One frame first: it uploads the chunks' textures, which the first
    // frame after their installation pays for once.
    for (uint32_t i = 0; i < models.Count(); ++i)
        GrModelCaptureTransform(models[i]);
    GrDevDrawModels(device, models.Count(), models.Ptr(), 0);
    GrDevFlush(device);
    BenchGlWaitForFrame();
    GrDevEndFrame(device);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        for (uint32_t i = 0; i < models.Count(); ++i)
            GrModelCaptureTransform(models[i]);
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF405068);
        GrDevDrawModels(device, models.Count(), models.Ptr(), 0);
        GrDevFlush(device);
        BenchGlWaitForFrame();
        GrDevEndFrame(device);
    }
    BenchCpuCounter(state, start);
    state.counters["triangles"] = double(triangles);
    for (HGrModel m : own)
        GrModelClose(m);
    GrDevClose(device);
}

void BM_TrnLodDrawGl(benchmark::State& state) {
    DrawFrames(state, false);
}

void BM_FullDetailDrawGl(benchmark::State& state) {
    DrawFrames(state, true);
}

BENCHMARK(BM_TrnJumpFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrnJumpGeometry)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PlainMeshBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrnWalkFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrnWalkFrameAfterCinematic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrnStepCosts)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_TrnLodDrawGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDetailDrawGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_TrnJumpFrame", "BM_PlainMeshBuild");
    reporter.PrintSpeedRatio("BM_TrnJumpGeometry/manual_time", "BM_PlainMeshBuild");
    reporter.PrintSpeedRatio("BM_TrnLodDrawGl/real_time", "BM_FullDetailDrawGl/real_time");
    benchmark::Shutdown();
    return 0;
}
