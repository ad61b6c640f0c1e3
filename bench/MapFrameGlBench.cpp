// A frame of the kit's first map (the outpost, 0x2000) at 1280 x 720 on
// Mesa's software rasteriser, from the world screen's camera (800 south of
// the spawn point and 600 up): ours runs the map's whole frame, the update
// of every module, the reflection step, the gathering of the models and
// their drawing; the peer draws the same renderer models from a list
// captured once after the map had settled. The ratio is how much of the
// frame the drawing leaves to the map's own work.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapFrame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;
// The spawn point of the realm's map load and the world screen's camera.
constexpr MathVec3 kTarget = {1, 2, 0};
constexpr MathVec3 kEye = {1, 2 - 800, -600};

struct Frame {
    BenchArchive kit;
    HGrDevice device = nullptr;
    std::string error;
};

// The kit's archive, the device and the map made current; null with the
// reason in error.
bool Start(Frame* f) {
    if (!f->kit.OpenKit(&f->error))
        return false;
    f->device = BenchGlStartDevice(kWidth, kHeight);
    if (!f->device) {
        f->error = "no OpenGL ES 3 device";
        return false;
    }
    GrModelInstall();
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2000, path);
    if (!MapCreate(path, nullptr, 0)) {
        f->error = "the kit's map 0x2000 does not load";
        return false;
    }
    return true;
}

// The camera as the game view sets it before the map's frame.
void SetCamera() {
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 60000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, MAP_UP);
}

void Stop(Frame* f) {
    MapDestroy();
    if (f->device)
        GrDevClose(f->device);
}

// One whole frame of the map, drawn and waited for.
void MapFrame(HGrDevice device) {
    SetCamera();
    MathVec3 dir;
    MapComputeView(kDt, kEye, kTarget, &dir);
    MapRender(kDt, nullptr);
    MapRenderPlain(nullptr);
    BenchGlWaitForFrame();
    GrDevEndFrame(device);
}

void BM_MapFrameGl(benchmark::State& state) {
    Frame f;
    if (!Start(&f)) {
        state.SkipWithError(f.error.c_str());
        Stop(&f);
        return;
    }
    // The terrain's level of detail settles over the first frames.
    for (int i = 0; i < 120; ++i)
        MapFrame(f.device);
    // The frame as a picture, to look at what is measured.
    if (const char* dump = getenv("HM_MAP_FRAME_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        MapFrame(f.device);
    BenchCpuCounter(state, start);
    Stop(&f);
}

void BM_CapturedListGl(benchmark::State& state) {
    Frame f;
    if (!Start(&f)) {
        state.SkipWithError(f.error.c_str());
        Stop(&f);
        return;
    }
    for (int i = 0; i < 120; ++i)
        MapFrame(f.device);
    // The models of one more frame, kept.
    SetCamera();
    MathVec3 dir;
    MapComputeView(kDt, kEye, kTarget, &dir);
    MapRender(kDt, nullptr);
    MapData* map = MapGetCurrent();
    const std::vector<HGrModel> models(map->frameModels.begin(), map->frameModels.end());
    const bool clear = map->frameClear;
    const uint32_t clearColor = map->frameClearColor;
    MapRenderPlain(nullptr);
    BenchGlWaitForFrame();
    GrDevEndFrame(f.device);
    state.counters["models"] = double(models.size());
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        SetCamera();
        GrDevClear(f.device, clear ? DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH : DDI_CLEAR_DEPTH, clearColor);
        GrDevDrawModels(f.device, uint32_t(models.size()), models.data(), 0);
        GrDevFlush(f.device);
        BenchGlWaitForFrame();
        GrDevEndFrame(f.device);
    }
    BenchCpuCounter(state, start);
    Stop(&f);
}

BENCHMARK(BM_MapFrameGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapturedListGl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_MapFrameGl", "BM_CapturedListGl");
    benchmark::Shutdown();
    return 0;
}
