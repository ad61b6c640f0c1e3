// A whole frame of the world screen on Mesa's software rasteriser, an
// off-screen OpenGL ES device of 1280 x 720: the kit's outpost (terrain,
// sky, water) with the player's character and a few wolves walking about,
// followed by the camera, and the game view's heads-up display over it, as
// the program draws it after Play (Game/Main/MainWorldSceneTestUtil.h).
//   world:    one step of the program's loop (the agents' and frames' tick,
//             the scene, the map and the UI drawn, presented);
//   captured: the same frame's GL work recorded once (bench/BenchGlCapture.h)
//             and drawn again each frame from the recording's own copies
//             of its vertices, indices and uniform values: the renderer's
//             models and the UI's quads with nothing else done.
// Both wait until the rasteriser has drawn the frame. The ratio printed at
// the end is the share of the captured frame's rate that the whole frame
// keeps (the target is 0.8 or more). Each run reports cpu_ms_per_frame, the
// processor time of every thread a frame, and the recording's size.
#include "BenchGl.h"
#include "BenchGlCapture.h"
#include "BenchRatio.h"

#include "Game/Main/MainWorldSceneTestUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameMs = 16;
constexpr uint32_t kWolves = 4;
constexpr unsigned kWanderFrames = 120;  // a new point for each wolf about every 2 s

std::unique_ptr<MainWorldScene> s_scene;

void World(benchmark::State& state) {
    unsigned frame = 0;
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        if (++frame % kWanderFrames == 0)
            s_scene->WanderWolves();
        s_scene->Step(kFrameMs);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, start);
}

// Runs after World: the replay leaves the GL state as its last call set it,
// which the back-end's own record of the state does not know.
void Captured(benchmark::State& state) {
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        BenchGlReplay();
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, start);
    state.counters["draws"] = double(BenchGlCaptureDraws());
    state.counters["calls"] = double(BenchGlCaptureCalls());
}

BENCHMARK(World)->Name("frame_1280x720/world")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Captured)->Name("frame_1280x720/captured")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    s_scene = std::make_unique<MainWorldScene>();
    std::string error;
    if (!s_scene->Start(HM_SOURCE_DIR, kWidth, kHeight, &error)) {
        fprintf(stderr, "WorldFrameGlBench: %s\n", error.c_str());
        return 1;
    }
    s_scene->AddWolves(kWolves, 400, 1);
    // The figures, their textures and the texts arrive; the camera settles.
    if (!s_scene->StepUntilSteady(kFrameMs, 2000))
        fprintf(stderr, "WorldFrameGlBench: the world did not hold still; measuring anyway\n");
    s_scene->WanderWolves();
    for (int i = 0; i < 30; ++i)  // the wolves set off
        s_scene->Step(kFrameMs);
    BenchGlWaitForFrame();
    BenchGlCaptureBegin();
    s_scene->Step(kFrameMs);
    if (!BenchGlCaptureEnd()) {
        fprintf(stderr, "WorldFrameGlBench: the frame drew nothing\n");
        return 1;
    }
    // The frame as drawn, to compare with the replay's picture after the
    // run (the replay leaves the GL state unknown to the back-end, so it
    // runs last).
    const std::vector<uint32_t> recorded = s_scene->Capture();
    printf("recorded %zu draws in %zu calls\n", BenchGlCaptureDraws(), BenchGlCaptureCalls());
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("frame_1280x720/world/real_time", "frame_1280x720/captured/real_time");
    // The replay draws what the frame drew: the share of pixels that differ
    // says whether the peer does the same work.
    BenchGlReplay();
    const std::vector<uint32_t> replayed = s_scene->Capture();
    size_t differ = 0;
    for (size_t i = 0; i < recorded.size() && i < replayed.size(); ++i)
        differ += recorded[i] != replayed[i];
    printf("the replay differs from the recorded frame in %.2f %% of the pixels\n",
           100.0 * double(differ) / double(std::max<size_t>(recorded.size(), 1)));
    BenchGlCaptureRelease();
    s_scene.reset();
    benchmark::Shutdown();
    return 0;
}
