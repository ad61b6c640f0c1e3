// The deck builder with 1,000 entries on Mesa's software rasteriser (an
// off-screen OpenGL ES device) beside the same draws written directly with
// GL, in frames per second of the whole window:
//   hm: one UI frame (tick and render step) of the deck builder filling a
//       1280 x 720 window in the list's first view (a grid of icons), its
//       skill list holding the kit's skills of no profession, the primary
//       and the secondary (914 of them, the first 86 learned twice: 1,000
//       entries), with the kit's art, forms and texts;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over a cell of the list's grid, with glViewport, glUniform*
//       and glDrawElements (as FrameGlBench does).
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kAgent = 100, kPrimary = 1, kSecondary = 3;
constexpr size_t kEntries = 1000;
// The list's first view: each entry its icon, in a grid.
constexpr uint32_t kViewMode = 0;

uint32_t s_draws;
uint32_t s_remembered[GM_DECK_REMEMBERED];
const std::vector<uint32_t> kNoUnlocks;

std::vector<std::pair<uint32_t, uint32_t>> Learned() {
    std::vector<std::pair<uint32_t, uint32_t>> learned;
    for (uint32_t skill = 1; skill < SKILLS; ++skill) {
        const ConstSkillData* data = ConstSkillGetData(skill);
        if (data && (data->profession == 0 || data->profession == kPrimary || data->profession == kSecondary))
            learned.push_back({skill, 1});
    }
    size_t entries = learned.size();
    for (auto& [skill, copies] : learned)
        if (entries < kEntries) {
            copies = 2;
            ++entries;
        }
    return learned;
}

size_t EntryCount(const std::vector<std::pair<uint32_t, uint32_t>>& learned) {
    size_t entries = 0;
    for (const auto& entry : learned)
        entries += entry.second;
    return entries;
}

const GmDeckBuilderWorld kWorld = {
    []() -> uint32_t { return kAgent; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t, uint32_t*) { return false; },
    [](uint32_t) -> uint32_t { return kPrimary; },
    [](uint32_t) -> uint32_t { return kSecondary; },
    [](uint32_t) -> uint32_t { return (1u << kSecondary) | (1u << 5); },
    [](uint32_t) { return TextEncodeId(888); },
    [] { return false; },
    [] { return false; },
    [] { return false; },
    []() -> uint32_t { return 0; },
    Learned,
    []() -> const std::vector<uint32_t>& { return kNoUnlocks; },
    [](uint32_t, uint32_t) -> uint32_t { return 0; },
    [](uint32_t) { return true; },  // the skill list, not the bar rows
    [](uint32_t, bool) {},
    [](uint32_t, uint32_t) {},
    []() -> uint32_t* { return s_remembered; },
};

// The peer's quads stand where the list's icons stand: a grid of 40-unit
// cells to the right of the attribute panel.
BenchGlRect CellRect(unsigned i) {
    const unsigned columns = 20, rows = 16;
    return {GLint(420 + (i % columns) * 42), GLint(40 + (i / columns % rows) * 42), 40, 40};
}

void RenderDeckBuilder(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (EntryCount(Learned()) != kEntries) {
        state.SkipWithError("the kit's table no longer gives 1,000 entries");
        return;
    }
    GmSkWorld skills = GmSkWorldDefault();
    skills.prefValue = [](uint32_t pref) -> uint32_t {
        return pref == PREF_VALUE_SKILL_LIST_VIEW_MODE ? kViewMode : 0;
    };
    skills.controlledAgent = []() -> uint32_t { return kAgent; };
    GmSkWorldSet(&skills);
    GmDeckBuilderSetWorld(&kWorld);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId deck = FrameCreate(root, FRAME_STYLE_FILL_PARENT, 2, GmDeckBuilderProc, kAgent, nullptr);
    ui.Settle(2);
    // Every entry is in the list (the frame draws the rows in view).
    const FrameId list = FrameGetChild(FrameGetChild(deck, GM_DECK_CODE_SKILLS), GM_DECK_PANEL_CODE_LIST);
    size_t listed = 0;
    for (const auto& [skill, copies] : Learned()) {
        uint32_t count = 0;
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, reinterpret_cast<void*>(uintptr_t(skill)),
                  &count);
        listed += count;
    }
    if (listed != kEntries) {
        state.SkipWithError("the skill list does not hold the 1,000 entries");
        FrameDestroy(root);
        return;
    }
    BenchUiStep(ui.Device());
    // HM_DECK_BUILDER_BENCH_DUMP=file.ppm: the frame measured, to look at.
    if (const char* dump = getenv("HM_DECK_BUILDER_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    s_draws = BenchUiCountDraws(ui.Device());
    for (auto _ : state)
        BenchUiStep(ui.Device());
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_draws);
    FrameDestroy(root);
    GmDeckBuilderSetWorld(nullptr);
    GmSkWorldSet(nullptr);
}

void DrawDirect(benchmark::State& state) {
    const unsigned draws = s_draws ? s_draws : 400;
    BenchGlQuadPeer(state, kWidth, kHeight, draws, 16, 0xC0FFFFFF,
                    [](unsigned i, BenchGlQuadDraw* draw) { draw->rect = CellRect(i); });
}

BENCHMARK(RenderDeckBuilder)->Name("deck_builder_1000/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("deck_builder_1000/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("deck_builder_1000/hm/real_time", "deck_builder_1000/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
