// The in-game store on Mesa's software rasteriser, an off-screen OpenGL ES
// device of 1280 x 720, beside a plain clear and present of the same size
// made directly with GL, in frames per second:
//   upgrades: the store on its upgrades page over its backdrop (the kit's
//             five background models, each drawn every frame at the alpha
//             its weight gives, the clear colour and the panel below the
//             top bar), the page's list, details, tabs and bars laid out by
//             the kit's forms, its texts decoded from the kit;
//   plain:    a clear and a present of the window, each frame read back as
//             the store's is.
// The store's frame is one UI frame (tick and render step) after its texts
// and font pages have arrived and the backdrop's springs have settled (the
// backdrop then stands still, and the device puts back the picture it kept
// of it instead of drawing the models and panel again). The
// ratio printed at the end is the plain frame rate's share the store keeps
// (the target is 0.5 or more). Each run also reports cpu_ms_per_frame, the
// processor time of every thread a frame. HM_STORE_BENCH_DUMP=<folder>
// keeps the measured picture there as store.ppm.
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreOpenTestUtil.h"
#include "Game/Ui/Store/StoreState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

void Upgrades(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = ui.Device();
    StoreTestQuietShopBegin();
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    const FrameId store = StoreTestOpenWithCatalog(game, {0, 0x4, 0});
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    if (!FrameGetChild(store, STORE_CHILD_STORE)) {
        state.SkipWithError("the store did not open its upgrades page");
    } else {
        // Fades end, the models load and the colour settles: its spring
        // still moves it by a step of the 8-bit colour now and then after
        // 5 s, so 15 s, after which the backdrop stands still and is kept.
        ui.Settle(940);
        const uint32_t draws = BenchUiCountDraws(device);
        if (const char* dump = getenv("HM_STORE_BENCH_DUMP"))
            BenchGlDumpPpm((std::string(dump) + "/store.ppm").c_str(), kWidth, kHeight);
        const double cpuStart = BenchProcessCpuSeconds();
        for (auto _ : state)
            BenchUiStep(device);
        BenchCpuCounter(state, cpuStart);
        state.counters["frames_per_second"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draws"] = double(draws);
    }
    FrameDestroy(game);
    StoreTestQuietShopEnd();
}

// A clear and a present of the window: the quad peer with no quads.
void Plain(benchmark::State& state) {
    BenchGlQuadPeer(state, kWidth, kHeight, 0, 16, 0xFFFFFFFF, [](unsigned, BenchGlQuadDraw*) {});
}

BENCHMARK(Upgrades)->Name("store_1280x720/upgrades")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Name("store_1280x720/plain")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("store_1280x720/upgrades/real_time", "store_1280x720/plain/real_time");
    benchmark::Shutdown();
    return 0;
}
