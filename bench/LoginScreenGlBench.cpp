// The login screen on Mesa's software rasteriser (an off-screen OpenGL ES
// device) beside the same draws written directly with GL, in frames per
// second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the login screen as the
//       player sees it: the login frame with its dialog, fields, check
//       boxes, links and buttons laid out by the kit's forms, the message of
//       the day from the kit's server profile, every text decoded from the
//       kit's English string files and drawn in its font pages;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       with glViewport, glUniform* and glDrawElements, after a clear (as
//       the other UI benchmarks do).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchLoginShell.h"
#include "BenchRatio.h"

#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

uint32_t s_drawsPerStep;

void RenderLoginScreen(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = ui.Device();
    ActShellSet(&kBenchLoginShell);
    FrameCreate(0, FRAME_STYLE_FILL_PARENT, 30, ActFrLoginProc, 0, u"ActFrLogin");
    ui.Settle(4);
    s_drawsPerStep = BenchUiCountDraws(device);
    // HM_LOGIN_BENCH_DUMP=<file.ppm> keeps the measured picture for a look.
    if (const char* dump = getenv("HM_LOGIN_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    ActShellSet(nullptr);
}

// The same number of draws, each a textured, blended quad; the rectangles
// are rows of text-sized strips over the window.
void DrawDirect(benchmark::State& state) {
    BenchGlQuadPeer(state, kWidth, kHeight, s_drawsPerStep ? s_drawsPerStep : 60, 256, 0xC0FFFFFF,
                    [](unsigned i, BenchGlQuadDraw* draw) {
                        draw->rect = {GLint(20 + (i % 4) * 310), GLint(20 + (i / 4 % 30) * 22), 290, 18};
                    });
}

BENCHMARK(RenderLoginScreen)->Name("login_screen_1280x720/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("login_screen_1280x720/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("login_screen_1280x720/hm/real_time", "login_screen_1280x720/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
