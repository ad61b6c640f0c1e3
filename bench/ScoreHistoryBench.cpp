// The score history chart's lines while the player scrolls across a long
// match: 4 teams of 4,096 samples in a 512-pixel chart, scrolled from the
// start to the end in steps of 64 pixels. "history/visible" builds each
// team's ribbon of the visible samples only, as the chart does;
// "history/every" builds the ribbon of every sample at each step, the plain
// way. The last line prints the speed ratio ("speed visible / every" above
// 1: the chart's way is faster; it is meant to stay at 5 or more).
#include "Game/Ui/Game/Score/ScoreHistoryGeom.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kTeams = 4, kSamples = 4096;
constexpr float kWidth = 512, kHeight = 256;
constexpr uint32_t kStep = 64;

std::vector<std::vector<uint32_t>> Histories() {
    std::mt19937 rng{4096};
    std::uniform_int_distribution<int> walk(-6, 6);
    std::vector<std::vector<uint32_t>> teams(kTeams, std::vector<uint32_t>(kSamples));
    for (auto& team : teams) {
        int v = 128;
        for (uint32_t& s : team) {
            v = std::clamp(v + walk(rng), 0, 255);
            s = uint32_t(v);
        }
    }
    return teams;
}

void Scroll(benchmark::State& state, bool visibleOnly) {
    const auto teams = Histories();
    std::vector<ScoreHistoryVertex> vertices(ScoreHistoryVertexCount(kSamples));
    std::vector<uint16_t> indices(ScoreHistoryIndexCount(kSamples));
    const uint32_t end = ScoreHistoryExtent(kSamples, kWidth);
    for (auto _ : state) {
        for (uint32_t scroll = 0; scroll <= end; scroll += kStep)
            for (const auto& team : teams) {
                const uint32_t first = visibleOnly ? ScoreHistoryFirstSample(scroll) : 0;
                const uint32_t count = visibleOnly ? ScoreHistoryVisibleCount(kSamples, scroll, kWidth) : kSamples;
                ScoreHistoryBuildRibbon(team.data(), first, count, kHeight, vertices.data(), indices.data());
                benchmark::DoNotOptimize(vertices.data());
            }
    }
}

void Visible(benchmark::State& state) {
    Scroll(state, true);
}
void Every(benchmark::State& state) {
    Scroll(state, false);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("history/visible", Visible)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("history/every", Every)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("history/visible", "history/every");
    benchmark::Shutdown();
    return 0;
}
