// The game's animated controls on Mesa's software rasteriser (an off-screen
// OpenGL ES device) beside the same draws written directly with GL, in
// frames per second of the whole window:
//   hm: one UI frame (tick and render step) of 1,000 stat bars counting at
//       a rate in the game look (border, fill with its head, rate arrows;
//       the fills move every frame) and 100 animated selection rings
//       scrolling their texture, with the content kit's art;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over the rectangle of the bar or ring it stands for, with
//       glViewport, glUniform* and glDrawElements (as FrameGlBench does).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Controls/UiCtlAnimSelection.h"
#include "Game/Ui/Controls/UiCtlProgress.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kBarColumns = 20, kBarRows = 50, kBars = kBarColumns * kBarRows;
constexpr unsigned kRingColumns = 10, kRings = 100;
constexpr float kRingSide = 64;

uint32_t s_drawsPerStep;
uint32_t s_ringDrawsPerStep;

BenchGlRect BarRect(unsigned i) {
    const float w = float(kContextWidth) / kBarColumns, h = float(kContextHeight) / kBarRows;
    return {GLint(float(i % kBarColumns) * w + 2), GLint(float(i / kBarColumns) * h + 1), GLsizei(w - 4),
            GLsizei(h - 2)};
}
BenchGlRect RingRect(unsigned i) {
    return {GLint(40 + float(i % kRingColumns) * (kRingSide + 56)), GLint(40 + float(i / kRingColumns) * kRingSide),
            GLsizei(kRingSide), GLsizei(kRingSide)};
}

void Place(FrameId frame, const BenchGlRect& r) {
    const float u = FrameGetUiScale();
    FrameSetRect(frame, {float(r.x) * u, float(r.y) * u}, {float(r.w) * u, float(r.h) * u});
}

void RenderBars(benchmark::State& state) {
    // The controls' art from the kit's sources (no icons are drawn).
    BenchArchive art;
    ContentFileSet files;
    std::string error;
    if (!BenchKitArt(&files, false, &error) || !art.Open(files, false, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kContextWidth, kContextHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kContextWidth, kContextHeight);
    std::vector<FrameId> rings;
    for (unsigned i = 0; i < kRings; ++i) {
        rings.push_back(FrameCreate(0, 0, kBars + i + 1, UiCtlAnimSelectionProc, 0, nullptr));
        Place(rings.back(), RingRect(i));
    }
    BenchUiStep(device);
    s_ringDrawsPerStep = BenchUiCountDraws(device);
    for (unsigned i = 0; i < kBars; ++i) {
        const FrameId bar = FrameCreate(0, 0, i + 1, UiCtlProgressStatProc, 0, nullptr);
        Place(bar, BarRect(i));
        CtlProgressSetMax(bar, 1000);
        CtlProgressSetPos(bar, (i * 37) % 1000);
        // Counting up and down so that every fill moves each frame.
        CtlProgressSetIncrementsPerSecond(bar, i % 2 ? 300.0f : -300.0f);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(i % 9)), nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS, reinterpret_cast<void*>(uintptr_t(uint32_t(int32_t(i % 7) - 3))),
                  nullptr);
    }
    BenchUiStep(device);
    s_drawsPerStep = BenchUiCountDraws(device);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    BenchUiStop(device);
}

// The same number of draws, each over the rectangle of its bar or ring:
// the rings' draws first (they were counted alone), the bars' after.
void DrawDirect(benchmark::State& state) {
    const unsigned ringDraws = s_ringDrawsPerStep ? s_ringDrawsPerStep : 2 * kRings;
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : ringDraws + 3 * kBars;
    BenchGlQuadPeer(state, kContextWidth, kContextHeight, draws, 16, 0xC0FFFFFF, [&](unsigned i, BenchGlQuadDraw* draw) {
        draw->rect =
            i < ringDraws ? RingRect(i * kRings / ringDraws) : BarRect((i - ringDraws) * kBars / (draws - ringDraws));
    });
}

BENCHMARK(RenderBars)->Name("bars_1000_rings_100/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("bars_1000_rings_100/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("bars_1000_rings_100/hm/real_time", "bars_1000_rings_100/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
