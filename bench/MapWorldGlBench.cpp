// The world map in detail on Mesa's software rasteriser (an off-screen
// OpenGL ES device of 1280 x 720) beside the same pictures drawn plainly,
// in frames per second of the whole window:
//   hm: one UI frame (tick and render step) of the full-screen world map
//       over the kit's continent 1 (its painted tiles, the kit's art, forms
//       and English texts) with 60 location tags in view, every one a
//       contested town whose open goal pulses (the tags' timers and fades
//       run on the frame clock; the kit has no location icons yet, so the
//       tags' pictures cover no pixels);
//   gl: as many draws as that frame made, each a textured, blended quad
//       (as FrameGlBench does): one per parchment, satellite and chunk tile
//       over its place on the screen, as many more over the whole window as
//       the map view alone draws besides its tiles (its detail and edges, as
//       MapViewGlBench's peer draws them), and the rest (the tags' pictures,
//       the title and the button) as 32 x 32 quads over the tags' places in
//       turn.
// The ratio printed at the end is the share of the plain frame rate the
// world map keeps (the target is 0.5 or more). With HM_BENCH_DUMP=<file> the
// measured frame is written there as a PPM picture.
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "Game/Ui/Game/Map/GmMapWorld.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kContinent = 1;
constexpr uint32_t kTags = 60, kColumns = 10, kRows = 6;
constexpr MapId kFirstMap = 100;
// The map the character was last on, at the continent's corner: culled from
// the detail view.
constexpr MapId kHome = 99;

uint32_t s_draws, s_viewDraws;
MathRect s_visible;
std::vector<MathVec2> s_tagPoints;  // frame units

// The contested region's towns, held by side 0 and not yet completed: each
// open goal pulses.
const GmMapLocationWorld kLocations = {
    nullptr,
    [] { return false; },
    [](MapId, bool) { return 0u; },
    [](MapId, uint32_t) { return false; },
};

const GmMapWorldHooks kHooks = {
    [] { return kHome; },
    [](MathVec2*) { return false; },
    [](unsigned continent, unsigned* count) { return GmMapWorldFakeMaps::s_active->Continent(continent, count); },
    [] { return MAP_ID_NONE; },
    nullptr,
    [] { return false; },
    nullptr,
};

// 60 towns on a 10 x 6 grid round the middle of the continent, where the
// detail level opens (the continent is too small to zoom).
void AddTowns(GmMapWorldFakeMaps* maps) {
    const ConstWorldData* c = ConstWorldGetData(kContinent);
    const float cx = (float(c->originX) + float(c->width)) / 2, cy = (float(c->originY) + float(c->height)) / 2;
    for (uint32_t i = 0; i < kTags; ++i) {
        const float x = cx - 540 + float(i % kColumns) * 1080 / (kColumns - 1);
        const float y = cy - 280 + float(i / kColumns) * 560 / (kRows - 1);
        ConstMissionData& r = maps->Add(kFirstMap + i, kContinent, uint32_t(x), uint32_t(y), 5);
        r.region = 2;
        r.field11 = 0;
    }
}

uint32_t CountPulsingTags(FrameId map) {
    uint32_t pulsing = 0;
    for (uint32_t i = 0; i < kTags; ++i) {
        std::vector<GmMapImageToken> tokens;
        const FrameId tag = FrameGetChild(map, GM_MAP_WORLD_CODE_TAG_FIRST + kFirstMap + i);
        if (tag && GmMapLocationIconGetTokens(FrameGetChild(tag, GM_MAP_TAG_CODE_ICON), &tokens) &&
            std::any_of(tokens.begin(), tokens.end(), [](const GmMapImageToken& t) { return t.pulse != 0; }))
            ++pulsing;
    }
    return pulsing;
}

// The draws of the map view alone over the world map's rectangle (its
// pictures are in the texture cache by now).
uint32_t ViewDraws(HGrDevice device, const MathRect& visible) {
    GmMapView* view = GmMapViewCreate(kContinent, 1, device);
    GmMapViewSetVisibleRect(view, visible);
    GmMapViewSetViewRect(view, visible);
    GmMapViewSetAmount(view, 1);
    for (int i = 0; i < 100; ++i)
        GmMapViewUpdate(view, 0.05f);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    const uint32_t before = context ? context->draw.draws : 0;
    GmMapViewDraw(view, device);
    GrDevFlush(device);
    const uint32_t draws = context ? context->draw.draws - before : 0;
    GrDevEndFrame(device);
    BenchGlWaitForFrame();
    GmMapViewDestroy(view);
    return draws;
}

void RenderWorldMap(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The tags' pulses start at random phases, the same in every run.
    RandAttach();
    RandSeed(7, 11);
    GmMapWorldFakeMaps maps;
    GmMapSetLocationWorld(&kLocations);
    GmMapWorldSetHooks(&kHooks);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const auto open = [&] {
        const FrameId map = FrameCreate(root, 0xA0, 145, GmMapWorldProc, 0, nullptr);
        FrameSend(map, 84, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        // The texts decode and the view's tiles load.
        for (int i = 0; i < 8; ++i) {
            ui.Settle(4);
            GrTextureLoadFiles();
            GrTextureUpdate();
        }
        ui.Settle(4);
        return map;
    };
    const ConstWorldData* c = ConstWorldGetData(kContinent);
    maps.Add(kHome, kContinent, c->originX + 1, c->originY + 1);
    maps.current = kHome;
    AddTowns(&maps);
    const FrameId map = open();
    GmMapWorldInfo info{};
    if (!GmMapWorldGetInfo(map, &info) || info.state != GM_MAP_WORLD_DETAIL) {
        state.SkipWithError("the world map is not in detail");
        FrameDestroy(root);
        return;
    }
    s_visible = info.visible;
    s_tagPoints.clear();
    for (uint32_t i = 0; i < kTags; ++i) {
        const ConstMissionData* r = GmMapGetRecord(kFirstMap + i);
        s_tagPoints.push_back(GmMapWorldMapToFrame(info.visible, info.size, {float(r->iconX), float(r->iconY)}));
    }
    const uint32_t pulsing = CountPulsingTags(map);
    s_viewDraws = ViewDraws(ui.Device(), info.visible);
    s_draws = BenchUiCountDraws(ui.Device());
    if (const char* dump = getenv("HM_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        BenchUiStep(ui.Device());
    BenchCpuCounter(state, cpuStart);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_draws);
    state.counters["pulsing_tags"] = double(pulsing);
    state.counters["view_draws"] = double(s_viewDraws);
    FrameDestroy(root);
    GmMapWorldSetHooks(nullptr);
    GmMapSetLocationWorld(nullptr);
}

// The screen rectangles of the continent's tiles in view, in the order the
// view draws its layers (GL's origin at the bottom left, as the frame's).
std::vector<BenchGlRect> TileRects() {
    std::vector<BenchGlRect> rects;
    const ConstWorldData* r = ConstWorldGetData(kContinent);
    const float w = float(r->chunkCX * 512), h = float(r->chunkCY * 512);
    const MathVec2 frame = {float(kWidth), float(kHeight)};
    const auto add = [&](const char16_t* file, uint32_t cols, uint32_t rows, uint32_t x, uint32_t y) {
        const MathRect t = {w * float(x) / float(cols), h * float(y) / float(rows), w * float(x + 1) / float(cols),
                            h * float(y + 1) / float(rows)};
        if (!file || t.x1 <= s_visible.x0 || t.x0 >= s_visible.x1 || t.y1 <= s_visible.y0 || t.y0 >= s_visible.y1)
            return;
        const MathVec2 a = GmMapWorldMapToFrame(s_visible, frame, {t.x0, t.y1});
        const MathVec2 b = GmMapWorldMapToFrame(s_visible, frame, {t.x1, t.y0});
        rects.push_back({GLint(a.x), GLint(a.y), GLsizei(b.x - a.x), GLsizei(b.y - a.y)});
    };
    for (uint32_t y = 0; y < r->parchmentCY; ++y)
        for (uint32_t x = 0; x < r->parchmentCX; ++x)
            add(ConstWorldMapGetParchmentFile(kContinent, {x, y}), r->parchmentCX, r->parchmentCY, x, y);
    for (uint32_t y = 0; y < r->satelliteCY; ++y)
        for (uint32_t x = 0; x < r->satelliteCX; ++x)
            add(ConstWorldMapGetSatelliteFile(kContinent, {x, y}), r->satelliteCX, r->satelliteCY, x, y);
    for (uint32_t y = 0; y < r->chunkCY; ++y)
        for (uint32_t x = 0; x < r->chunkCX; ++x)
            add(ConstWorldMapGetChunkFile(kContinent, {x, y}), r->chunkCX, r->chunkCY, x, y);
    return rects;
}

void DrawDirect(benchmark::State& state) {
    const std::vector<BenchGlRect> tiles = TileRects();
    const unsigned whole = std::max<unsigned>(s_viewDraws, unsigned(tiles.size()));
    const unsigned draws = std::max<unsigned>(s_draws, whole + kTags);
    BenchGlQuadPeer(state, kWidth, kHeight, draws, 256, 0xC0FFFFFF, [&](unsigned i, BenchGlQuadDraw* draw) {
        if (i < tiles.size()) {
            draw->rect = tiles[i];
            return;
        }
        if (i < whole) {
            draw->rect = {0, 0, GLsizei(kWidth), GLsizei(kHeight)};
            return;
        }
        const MathVec2 p = s_tagPoints.empty() ? MathVec2{0, 0} : s_tagPoints[(i - whole) % kTags];
        draw->rect = {GLint(p.x - 16), GLint(p.y - 16), 32, 32};
    });
    state.counters["tiles"] = double(tiles.size());
}

// The world map runs first: the peer draws as many quads as it counted.
BENCHMARK(RenderWorldMap)->Name("world_map_detail_60_tags/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("world_map_detail_60_tags/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("world_map_detail_60_tags/hm/real_time", "world_map_detail_60_tags/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
