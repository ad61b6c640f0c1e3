// The world screen on Mesa's software rasteriser, an off-screen OpenGL ES
// device of 1280 x 720, as the program shows it after Play: the kit's
// outpost with the player's character as the kit's doll figure, followed by
// the camera, drawn by the game view through the program's map and agent
// view connections (Game/Main/MainWorldSceneTestUtil.h), in frames per
// second:
//   hud:    the frame with the view's heads-up display over the world (its
//           bars, chat, start button and every other element the view
//           makes);
//   hidden: the same frame in hide-UI mode, the view's elements hidden and
//           the world alone drawn.
// Each frame is one step of the program's loop (the agents' and frames'
// tick and the render, 16 ms) and waits until the rasteriser has drawn it.
// The ratio printed at the end is the share of the plain world's frame rate
// the HUD keeps (the target is 0.8 or more). Each run also reports
// cpu_ms_per_frame, the processor time of every thread a frame.
#include "BenchGl.h"
#include "BenchRatio.h"
#include "BenchWorldScene.h"

#include "Game/Main/MainWorldSceneTestUtil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameMs = 16;

std::unique_ptr<MainWorldScene> s_scene;

void Frames(benchmark::State& state, bool hidden) {
    s_scene->HideUi(hidden);
    for (int i = 0; i < 3; ++i) {  // the change settles
        s_scene->Step(kFrameMs);
        BenchGlWaitForFrame();
    }
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        s_scene->Step(kFrameMs);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, start);
}

void WithHud(benchmark::State& state) {
    Frames(state, false);
}
void Hidden(benchmark::State& state) {
    Frames(state, true);
}

BENCHMARK(WithHud)->Name("world_1280x720/hud")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Hidden)->Name("world_1280x720/hidden")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    s_scene = std::make_unique<MainWorldScene>();
    if (!BenchStartWorldScene(s_scene.get(), "WorldViewGlBench", kWidth, kHeight, kFrameMs))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("world_1280x720/hud/real_time", "world_1280x720/hidden/real_time");
    s_scene.reset();
    benchmark::Shutdown();
    return 0;
}
