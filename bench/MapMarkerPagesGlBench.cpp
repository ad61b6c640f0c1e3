// The map window's server markers after a zoom on Mesa's software rasteriser
// (an off-screen OpenGL ES device of 1280 x 720), per zoom step, the
// rebuild alone (argument 0) and the rebuild with the frame drawn (1):
//   hm:    the markers layer with 512 markers (32 pages of 16 cells) is told
//          the zoom changed, rebuilds every page's quads (the markers keep
//          their size on the screen) and draws its one model;
//   quads: the same 512 markers as one quad model each, sharing one page's
//          material: every model's quad rebuilt for the new zoom (its own
//          geometry, as the page does for 16) and the 512 models drawn.
// Both read every marker from the character client the same way; a drawn
// frame waits until the rasteriser has drawn it. The ratios printed at the
// end are how many times faster the pages are (the target is 3 or more).
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kMarkers = 512;
constexpr uint32_t kFirstMarker = 1;
// The current map: 128 x 128 map units of 96 world units each.
constexpr float kMapSide = 128 * 96;

// The markers stand on a 32 x 16 grid over the map, every one always shown
// (flag bit 0), without an icon file (the cells stay as they are).
CharMarkerInfo MarkerOf(uint32_t id) {
    const uint32_t i = id - kFirstMarker;
    CharMarkerInfo m{};
    m.markerId = id;
    m.point = {float(i % 32) * kMapSide / 32 + 100, float(i / 32) * kMapSide / 16 + 100, 0, 0};
    m.b = 1;
    return m;
}

uint32_t MarkerGet(uint32_t marker, CharMarkerInfo* out) {
    if (marker < kFirstMarker || marker >= kFirstMarker + kMarkers)
        return 0;
    *out = MarkerOf(marker);
    return 1;
}

uint32_t MarkerEnum(uint32_t* cursor, CharMarkerInfo* out) {
    if (*cursor >= kMarkers)
        return 0;
    *out = MarkerOf(kFirstMarker + (*cursor)++);
    return 1;
}

GmMapWindowClient Client() {
    GmMapWindowClient c{};
    c.markerGet = MarkerGet;
    c.markerEnum = MarkerEnum;
    return c;
}
const GmMapWindowClient s_client = Client();

GmMapWorld World() {
    GmMapWorld w{};
    w.mapRect = [](MathRect* rect) {
        *rect = {0, 0, kMapSide, kMapSide};
        return true;
    };
    return w;
}
const GmMapWorld s_world = World();

// The device, the hooks and a camera over the map at the window's size.
struct Setup {
    HGrDevice device = nullptr;
    GmMapWindowCamera camera;

    bool Start() {
        device = BenchGlStartDevice(kWidth, kHeight);
        if (!device)
            return false;
        GrDevUpdate(device);
        GrModelInstall();
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD, GR_TRANSFORM_TEXTURE})
            GrTransformIdentity(stack);
        GmMapSetWorld(&s_world);
        GmMapWindowSetClient(&s_client);
        camera.size = {float(kWidth), float(kHeight)};
        const uint32_t r[4] = {0, 0, 128, 128};
        for (int i = 0; i < 4; ++i)
            camera.mission[i] = camera.bounds[i] = r[i];
        GmMapSetPanelZoom(1);
        camera.SetCenter({64, 64}, true);
        return true;
    }
    void Stop() {
        GmMapWindowSetClient(nullptr);
        GmMapSetWorld(nullptr);
        GrModelShutdown();
        GrDevClose(device);
    }
    // The zoom of step i: between 1 and 1.5 and back, so every step changes it.
    static void Zoom(uint64_t i) { GmMapSetPanelZoom(i % 2 ? 1.5f : 1.0f); }
    void Present() {
        GrDevFlush(device);
        GrDevEndFrame(device);
        BenchGlWaitForFrame();
    }
};

void Pages(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    std::unique_ptr<GmMapWindowLayer> layer(GmMapWindowLayerMarkersCreate(&s.camera));
    layer->Prepare(0);
    GmMapWindowLayerInfo info;
    layer->Describe(&info);
    state.counters["pages"] = double(info.markerPages);
    state.counters["markers"] = double(info.markers.size());
    uint64_t step = 0;
    const auto frame = [&] {
        Setup::Zoom(step++);
        layer->OnZoomChanged();
        layer->Prepare(0);
        if (!draw)
            return;
        GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
        layer->Draw(s.device);
        s.Present();
    };
    frame();
    frame();
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, cpuStart);
    layer.reset();
    s.Stop();
}

// One quad model per marker: its geometry rebuilt for each zoom as the
// layer builds a page's, from the same marker records.
void Quads(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    HGrTexture texture = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {128, 128}, 0, 0x70);
    const uint32_t op = 7, param = 0x42;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &param, nullptr, nullptr, 0x20003E0, 0);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::vector<HGrModel> models(kMarkers, nullptr);
    std::vector<HGrGeoset> geosets(kMarkers, nullptr);
    const auto build = [&](uint32_t i) {
        CharMarkerInfo m{};
        MarkerGet(kFirstMarker + i, &m);
        const MathVec2 at = s.camera.WorldToMap({m.point.x, m.point.y});
        const float col = float(i % 16 % 4), row = float(i % 16 / 4);
        GmMapVertexCuv v[4];
        GmMapWindowQuad(v, {at.x, -at.y}, 16 / s.camera.Zoom(), 0xFFFFFFFF, col / 4, row / 4, 0.25f, 0.25f);
        HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0, v, 6, indices, 0);
        if (models[i]) {
            GrModelSetGeometry(models[i], 0, HandleRecOf(geoset));
        } else {
            const HandleRec* geometry = HandleRecOf(geoset);
            models[i] = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
            GrModelSetLayer(models[i], 6);
            GmMapWindowPlaceIdentity(models[i]);
        }
        if (geosets[i])
            GrGeosetClose(geosets[i]);
        geosets[i] = geoset;
    };
    for (uint32_t i = 0; i < kMarkers; ++i)
        build(i);
    uint64_t step = 0;
    const auto frame = [&] {
        Setup::Zoom(step++);
        for (uint32_t i = 0; i < kMarkers; ++i)
            build(i);
        if (!draw)
            return;
        GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
        s.camera.ViewPush();
        GmMapWindowDrawModels(s.device, kMarkers, models.data());
        GmMapWindowCamera::ViewPop();
        s.Present();
    };
    frame();
    frame();
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, cpuStart);
    state.counters["models"] = double(kMarkers);
    for (uint32_t i = 0; i < kMarkers; ++i) {
        GrModelClose(models[i]);
        GrGeosetClose(geosets[i]);
    }
    GrMaterialClose(material);
    GrTextureClose(texture);
    s.Stop();
}

// Argument 0: the rebuild alone; 1: the rebuild and the frame drawn.
BENCHMARK(Pages)->Name("marker_pages_512/hm")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Quads)->Name("marker_pages_512/quads")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0/real_time", "1/real_time"})
        reporter.PrintSpeedRatio("marker_pages_512/hm", "marker_pages_512/quads", arg);
    benchmark::Shutdown();
    return 0;
}
