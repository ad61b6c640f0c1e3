// The rolling credits on Mesa's software rasteriser (an off-screen OpenGL ES
// device of 1280 x 720), beside the same texts as plain text controls, in
// frames per second:
//   credits: every row of the credits table (209 rows under its 59 keys),
//            one rolling credits list per key in a grid of 10 x 6 cells,
//            each list rising 16 units a second through its cell;
//   plain:   the same titles as text controls, stacked in the same cells,
//            standing still.
// Each frame is one UI frame (tick and render step) after the texts and
// font pages have arrived. The ratio printed at the end is the share of
// the plain frame rate the rolling credits keep (the target is 0.5 or
// more). The lists' clock moves 16 ms a frame; a list that has risen past
// its end is made again outside the timed part.
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kColumns = 10, kRows = 6;
constexpr float kCellWidth = float(kWidth) / kColumns, kCellHeight = float(kHeight) / kRows;

uint32_t s_nowMs = 0;

// The credits table's keys in table order, each with its rows' titles.
struct Group {
    uint32_t key;
    std::vector<uint32_t> titles;
};
std::vector<Group> Groups() {
    std::vector<Group> groups;
    for (uint32_t key = 0; groups.size() < kColumns * kRows && key < 0x10000; ++key) {
        unsigned cursor = 0;
        Group group = {key, {}};
        while (const ConstGroupText* row = ConstGroupTextEnum(key, &cursor))
            group.titles.push_back(row->textId[0]);
        if (!group.titles.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

FrameId Cell(FrameId parent, size_t index) {
    const FrameId cell = FrameCreate(parent, 0, uint32_t(index), nullptr, 0, nullptr);
    FrameSetRect(cell, {float(index % kColumns) * kCellWidth, float(index / kColumns) * kCellHeight},
                 {kCellWidth, kCellHeight});
    return cell;
}

FrameId MakeRollingList(FrameId cell, uint32_t key) {
    const FrameId list = FrameCreate(cell, FRAME_STYLE_FILL_PARENT, 0, GmCtlCreditsListProc, 0, nullptr);
    FrameSend(list, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(key)), nullptr);
    return list;
}

// Makes the frames (fill), runs frames until the texts have arrived, places
// what needs the texts' sizes (arrange), then measures one UI frame per
// iteration, with renew run outside the timed part after each.
template <typename Fill, typename Arrange, typename Renew>
void Measure(benchmark::State& state, const char* name, Fill fill, Arrange arrange, Renew renew) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = ui.Device();
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    fill(game);
    ui.Settle(0);
    arrange();
    ui.Settle(10);
    const uint32_t draws = BenchUiCountDraws(device);
    if (const char* dump = getenv("HM_CREDITS_BENCH_DUMP"))
        BenchGlDumpPpm((std::string(dump) + "/" + name + ".ppm").c_str(), kWidth, kHeight);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        BenchUiStep(device);
        state.PauseTiming();
        renew();
        state.ResumeTiming();
    }
    BenchCpuCounter(state, cpuStart);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(draws);
    FrameDestroy(game);
}

void Credits(benchmark::State& state) {
    const std::vector<Group> groups = Groups();
    std::vector<FrameId> cells, lists;
    s_nowMs = 1000;
    GmCtlCreditsListSetClock([] { return s_nowMs; });
    Measure(
        state, "credits",
        [&](FrameId game) {
            for (size_t i = 0; i < groups.size(); ++i) {
                cells.push_back(Cell(game, i));
                lists.push_back(MakeRollingList(cells.back(), groups[i].key));
            }
        },
        // Four seconds on, the lists stand well inside their cells.
        [] { s_nowMs += 4000; },
        [&] {
            s_nowMs += 16;
            for (size_t i = 0; i < groups.size(); ++i)
                if (!FrameIsValid(lists[i]))
                    lists[i] = MakeRollingList(cells[i], groups[i].key);
        });
    GmCtlCreditsListSetClock(nullptr);
    uint32_t rows = 0;
    for (const Group& group : groups)
        rows += uint32_t(group.titles.size());
    state.counters["rows"] = double(rows);
}

void Plain(benchmark::State& state) {
    const std::vector<Group> groups = Groups();
    std::vector<std::vector<FrameId>> texts(groups.size());
    Measure(
        state, "plain",
        [&](FrameId game) {
            for (size_t i = 0; i < groups.size(); ++i) {
                const FrameId cell = Cell(game, i);
                for (size_t row = 0; row < groups[i].titles.size(); ++row) {
                    const FrameId text = FrameCreate(cell, 0, uint32_t(row), CtlTextProc, 0, nullptr);
                    CtlTextSetCodedText(text, TextEncodeId(groups[i].titles[row]));
                    texts[i].push_back(text);
                }
            }
        },
        // Stacked by their decoded heights.
        [&] {
            for (const std::vector<FrameId>& column : texts) {
                float y = 0;
                for (FrameId text : column) {
                    const float height = FrameMeasure(text, {kCellWidth, 0}).y;
                    FrameSetRect(text, {0, y}, {kCellWidth, height});
                    y += height;
                }
            }
        },
        [] {});
}

BENCHMARK(Credits)->Name("credits_209/rolling")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Name("credits_209/plain_texts")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("credits_209/rolling", "credits_209/plain_texts");
    return 0;
}
