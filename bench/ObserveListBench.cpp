// The observer browser's refresh over 500 observed games (every 15 s the
// table arrives anew; here it is unchanged, so the list only checks its keys
// against the table and the picker its visible games), beside the bare work
// it cannot do without: sorting the 500 table keys and taking the set
// difference with the 500 listed keys both ways.
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameSelect.h"
#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kGames = 500;

void Setup() {
    static const bool ready = [] {
        ParamParseText(u"");
        PrefHooks hooks = {};
        hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
        PrefSetHooks(hooks);
        PrefLoad();
        return true;
    }();
    (void)ready;
}

std::vector<uint32_t> ShuffledKeys() {
    std::vector<uint32_t> keys(kGames);
    for (uint32_t i = 0; i < kGames; ++i)
        keys[i] = 1000 + 7 * i;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

void Refresh(benchmark::State& state) {
    Setup();
    // The browser's texts and rows need the whole frame system (its content
    // and text decoding), which starts on a device; nothing is drawn.
    HGrDevice device = BenchGlStartDevice(1280, 720);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, 1280, 720);
    ObTestWorldInstall();
    for (uint32_t key : ShuffledKeys())
        ObTestWorldAddGame(key, key % 10, 0, key % 90);
    const FrameId browser = FrameCreate(0, 0, 1, ObserveSelectProc, 0, nullptr);
    FrameBroadcast(UI_MSG_OBSERVE_LIST, nullptr, nullptr);
    for (auto _ : state) {
        FrameBroadcast(UI_MSG_OBSERVE_LIST, nullptr, nullptr);
        TextRecycleBuffers();
    }
    benchmark::DoNotOptimize(ObGameListKeys(FrameGetChild(browser, OB_SELECT_CODE_LIST), 3).size());
    FrameDestroy(browser);
    BenchUiStop(device);
    ObTestWorldRemove();
    state.SetItemsProcessed(int64_t(state.iterations()) * kGames);
}

void SortAndDiff(benchmark::State& state) {
    const std::vector<uint32_t> table = ShuffledKeys();
    std::vector<uint32_t> listed = table;
    std::sort(listed.begin(), listed.end());
    for (auto _ : state) {
        std::vector<uint32_t> keys = table;
        std::sort(keys.begin(), keys.end());
        std::vector<uint32_t> removed, added;
        std::set_difference(listed.begin(), listed.end(), keys.begin(), keys.end(),
                            std::back_inserter(removed));
        std::set_difference(keys.begin(), keys.end(), listed.begin(), listed.end(),
                            std::back_inserter(added));
        benchmark::DoNotOptimize(removed.size() + added.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kGames);
}

BENCHMARK(Refresh)->Name("observe_500/refresh")->Unit(benchmark::kMicrosecond);
BENCHMARK(SortAndDiff)->Name("observe_500/sort_set_difference")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("observe_500/refresh", "observe_500/sort_set_difference");
    return 0;
}
