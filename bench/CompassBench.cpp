// Two measures of the compass, each beside its plain form in one run.
//
// The compass update: 100 agents around (every dot group), 32 map markers
// (two icon pages) and 8 party members' strokes of 16 knots, the followed
// agent walking so that every dot, marker and stroke point moves each step.
// Both sides gather the same dots, markers and stroke points;
// "update/ours" builds them into the compass's one model (CompassBatch,
// CompassBatchModel: a few array copies into its dynamic geometry);
// "update/plain" makes one quad model per dot and per marker from its art,
// and one per stroke of the same ribbon with a quad per piece, as a frame's
// content layers hold them, and lets them go at the next step. It is meant to be at least
// twice as fast.
//
// The map picture refilled after a 300-unit walk. The agent stands on a map of four 512 x 512 world
// minimap chunks and walks 300 units east and back, from a point where both
// edges of the window cross a multiple of 32 pixels, so every step moves the
// window by a stripe. "ring/ours" is CompassMapRing's update, which copies
// the one new 32-pixel stripe of DXT1 blocks from the cached chunks;
// "ring/plain" composes the whole 128 x 128 window from the chunks' decoded
// pixels and encodes it again with libsquish (its quickest, range fit). The
// last line prints the speed ratio ("speed ours / plain" above 1: ours is
// faster); the ring is meant to be at least ten times as fast.
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Game/Compass/Compass.h"
#include "Game/Ui/Game/Compass/CompassBatch.h"
#include "Game/Ui/Game/Compass/CompassBatchModel.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassGeom.h"
#include "Game/Ui/Game/Compass/CompassMapRing.h"
#include "Game/Ui/Game/Compass/CompassMarkers.h"
#include "Game/Ui/Game/Compass/CompassStrokes.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr float kPx = COMPASS_MAP_PIXEL;
constexpr MathRect kMap{0, 0, 1024 * kPx, 1024 * kPx};

struct Chunks {
    std::map<std::pair<int32_t, int32_t>, CompassMapImage> dxt;
    std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> rgba;

    Chunks() {
        std::mt19937 rng{5};
        std::uniform_int_distribution<int> noise(0, 31);
        for (int32_t cy = 0; cy < 2; ++cy)
            for (int32_t cx = 0; cx < 2; ++cx) {
                std::vector<uint8_t> px(512 * 512 * 4);
                for (int y = 0; y < 512; ++y)
                    for (int x = 0; x < 512; ++x) {
                        uint8_t* p = &px[size_t((y * 512 + x) * 4)];
                        p[0] = uint8_t(x / 2 + noise(rng));
                        p[1] = uint8_t(y / 2 + noise(rng));
                        p[2] = uint8_t(cx * 100 + cy * 50 + noise(rng));
                        p[3] = 255;
                    }
                CompassMapImage& im = dxt[{cx, cy}];
                im.width = im.height = 512;
                im.blocks.resize(128 * 128);
                squish::CompressImage(px.data(), 512, 512, im.blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
                std::vector<uint8_t>& decoded = rgba[{cx, cy}];
                decoded.resize(px.size());
                squish::DecompressImage(decoded.data(), 512, 512, im.blocks.data(), squish::kDxt1);
            }
    }
};

const Chunks& TheChunks() {
    static const Chunks chunks;
    return chunks;
}

// Column 526.4 (the window's west edge just short of 480, its east edge
// just short of 576) and 300 units east of it: both edges cross.
const MathVec2 kStops[2] = {{526.4f * kPx, 512 * kPx}, {526.4f * kPx + 300, 512 * kPx}};

void Ours(benchmark::State& state) {
    const Chunks& chunks = TheChunks();
    CompassMapSource s;
    s.mapRect = kMap;
    s.region = {0, 0, 1024, 1024};
    s.loadChunk = [&chunks](int32_t x, int32_t y, CompassMapImage* out) {
        const auto it = chunks.dxt.find({x, y});
        if (it == chunks.dxt.end())
            return false;
        *out = it->second;
        return true;
    };
    CompassMapRing ring{s};
    ring.Update(kStops[1]);
    size_t stop = 0;
    for (auto _ : state) {
        if (!ring.Update(kStops[stop])) {
            state.SkipWithError("the walk filled nothing");
            break;
        }
        stop ^= 1;
        benchmark::DoNotOptimize(ring.Blocks());
    }
}

void Plain(benchmark::State& state) {
    const Chunks& chunks = TheChunks();
    std::vector<uint8_t> window(128 * 128 * 4);
    std::vector<uint64_t> blocks(32 * 32);
    size_t stop = 0;
    for (auto _ : state) {
        CompassMapPixels w;
        CompassMapRing::Window(kMap, kStops[stop], &w);
        stop ^= 1;
        for (int32_t row = w.y0; row < w.y1; ++row)
            for (int32_t col = w.x0; col < w.x1; ++col) {
                const std::vector<uint8_t>& src = chunks.rgba.at({col / 512, row / 512});
                std::memcpy(&window[size_t(((row & 127) * 128 + (col & 127)) * 4)],
                            &src[size_t(((row & 511) * 512 + (col & 511)) * 4)], 4);
            }
        squish::CompressImage(window.data(), 128, 128, blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        benchmark::DoNotOptimize(blocks.data());
    }
}

// The compass update ---------------------------------------------------------------

constexpr uint32_t kAgents = 100, kMarkers = 32, kStrokes = 8;
const MathRect kDisc{0, 20, 200, 220};

struct Scene {
    std::vector<MathVec2> agents;  // agent i + 1
    std::vector<CompassMarkerRecord> markers;
    CompassMarkers shown;
    CompassStrokes strokes;
    uint32_t now = 0;

    Scene() {
        std::mt19937 rng{9};
        std::uniform_real_distribution<float> around(-3000, 3000);
        for (uint32_t i = 0; i < kAgents; ++i)
            agents.push_back({around(rng), around(rng)});
        for (uint32_t i = 0; i < kMarkers; ++i) {
            // Some beyond the range: they stand on the rim.
            const float reach = i % 4 == 0 ? 3 : 1;
            markers.push_back({i + 1, {around(rng) * reach, around(rng) * reach}, COMPASS_MARKER_ON_COMPASS,
                               500000 + i, 0});
            shown.Add(markers.back(), true);
        }
        for (uint32_t s = 0; s < kStrokes; ++s) {
            CompassKnot knots[COMPASS_STROKE_BATCH];
            for (uint32_t k = 0; k < COMPASS_STROKE_BATCH; ++k)
                knots[k] = CompassKnotOf({around(rng) / 2 + float(k) * 60, around(rng) / 2});
            MathVec2 ping;
            strokes.AddRemote(10 + s, 0, knots, COMPASS_STROKE_BATCH, 0, &ping);
        }
        // Every received knot shows.
        now = COMPASS_STROKE_SAMPLE_MS * (COMPASS_STROKE_BATCH + 1);
    }
};

Scene* s_scene = nullptr;

CompassWorld SceneWorld() {
    CompassWorld w{};
    w.agentPos = [](uint32_t agent, MathVec3* out) {
        if (agent == 0 || agent > s_scene->agents.size())
            return false;
        *out = {s_scene->agents[agent - 1].x, s_scene->agents[agent - 1].y, 0};
        return true;
    };
    // Agents fall into the seven groups by their id.
    w.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        for (uint32_t g = 0; g < COMPASS_DOT_GROUPS; ++g)
            if (kCompassDotGroups[g].filter == filter)
                for (uint32_t a = g + 1; a <= s_scene->agents.size(); a += COMPASS_DOT_GROUPS)
                    out->push_back(a);
    };
    w.mapColor = [](uint32_t agent) { return 0xFF000000u | agent * 0x010305u; };
    return w;
}

bool SceneMarker(uint32_t id, CompassMarkerRecord* out) {
    if (id == 0 || id > s_scene->markers.size())
        return false;
    *out = s_scene->markers[id - 1];
    return true;
}

// What both sides gather each step: the followed agent walks a few units.
struct Gathered {
    std::vector<CompassDot> dots;
    std::vector<CompassMarkerShown> markers;
    CompassStrokeDraw strokes;
};

void Gather(const CompassWorld& world, uint32_t step, Gathered* g) {
    const MathVec2 centre{float(step % 64) * 4, 0};
    const MathVec2 rot{0, 1};
    CompassCollectDots(world, kDisc, centre, rot, false, &g->dots);
    s_scene->shown.Update(kDisc, centre, rot, SceneMarker, &g->markers);
    s_scene->strokes.Gather(kDisc, centre, rot, s_scene->now, &g->strokes);
}

bool SceneReady(benchmark::State& state, const Gathered& g) {
    if (g.dots.size() < kAgents / 2 || g.markers.size() != kMarkers || g.strokes.counts.size() != kStrokes) {
        state.SkipWithError("the scene is not what it should be");
        return false;
    }
    return true;
}

void UpdateOurs(benchmark::State& state) {
    Scene scene;
    s_scene = &scene;
    const CompassWorld world = SceneWorld();
    const uint32_t white = 0xFFFFFFFF;
    CompassBatchModel model(GrBuildSolidColorMaterialSimple(&white), GrBuildSolidColorMaterialSimple(&white));
    Gathered g;
    CompassBatch batch;
    uint32_t step = 0;
    Gather(world, step, &g);
    if (!SceneReady(state, g))
        return;
    for (auto _ : state) {
        Gather(world, ++step, &g);
        CompassBatchBuild(g.dots, g.markers, scene.shown.Pages(), g.strokes, kDisc, &batch);
        model.Upload(batch, kDisc);
        benchmark::DoNotOptimize(model.Model());
    }
    state.counters["indices"] = double(model.IndicesShown());
    s_scene = nullptr;
}

HGrModel ArtQuad(uint32_t file, uint32_t dims, const MathRect& rect, uint32_t argb) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    HGrModel m = FrameModelArt(rect, path, {dims, dims}, {0, 0}, {float(dims), float(dims)}, 7, 0x1A);
    GrModelSetColor(m, argb & 0xFFFFFF);
    GrModelSetAlpha(m, argb >> 24);
    return m;
}

void UpdatePlain(benchmark::State& state) {
    Scene scene;
    s_scene = &scene;
    const CompassWorld world = SceneWorld();
    Gathered g;
    std::vector<HGrModel> models;
    std::vector<GrQuad> quads;
    std::vector<CompassRibbonVertex> ribbon;
    std::vector<uint16_t> ribbonIndices;
    uint32_t step = 0;
    Gather(world, step, &g);
    if (!SceneReady(state, g))
        return;
    const float dot = CompassDiscSize(kDisc) * 6 / 256, icon = CompassDiscSize(kDisc) * 16 / 256;
    for (auto _ : state) {
        Gather(world, ++step, &g);
        // The last step's models go as the layers are filled again.
        for (HGrModel m : models)
            GrModelClose(m);
        models.clear();
        for (const CompassDot& d : g.dots) {
            const MathVec2 at{d.pos.x + kDisc.x0, d.pos.y + kDisc.y0};
            models.push_back(ArtQuad(COMPASS_ART_DOT, 32, {at.x - dot, at.y - dot, at.x + dot, at.y + dot}, d.argb));
        }
        for (const CompassMarkerShown& m : g.markers)
            models.push_back(
                ArtQuad(m.icon, 32, {m.at.x - icon, m.at.y - icon, m.at.x + icon, m.at.y + icon}, m.alpha << 24 | 0xFFFFFF));
        // The same ribbon, each stroke's pieces (pair to pair) as the quads
        // that hold them.
        CompassRibbonBuild(g.strokes, kDisc, &ribbon, &ribbonIndices);
        size_t first = 0;
        for (uint32_t n : g.strokes.counts) {
            const size_t end = std::min(ribbon.size(), first + CompassRibbonVertices(n));
            quads.clear();
            for (size_t i = first; i + 3 < end; i += 2) {
                MathRect r{ribbon[i].x, ribbon[i].y, ribbon[i].x, ribbon[i].y};
                for (size_t k = i + 1; k < i + 4; ++k)
                    r = {std::min(r.x0, ribbon[k].x), std::min(r.y0, ribbon[k].y), std::max(r.x1, ribbon[k].x),
                         std::max(r.y1, ribbon[k].y)};
                quads.push_back({r, 0, ribbon[i].v, 0.5f, ribbon[i + 2].v});
            }
            first = end;
            if (!quads.empty())
                models.push_back(GrModelCreateQuads(uint32_t(quads.size()), quads.data(), 0, 0));
        }
        benchmark::DoNotOptimize(models.data());
    }
    for (HGrModel m : models)
        GrModelClose(m);
    state.counters["models"] = double(models.size());
    s_scene = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("update/ours", UpdateOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("update/plain", UpdatePlain)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ring/ours", Ours)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ring/plain", Plain)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("update/ours", "update/plain");
    reporter.PrintSpeedRatio("ring/ours", "ring/plain");
    benchmark::Shutdown();
    return 0;
}
