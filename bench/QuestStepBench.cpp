// The quest step markup read step by step beside a plain search, in one run:
// - "steps/ours": 64 KB of markup holding 4,000 steps, open and completed
//   ones with keywords in either case, read with QuestStepNext (as the quest
//   log's details pane and the task tracker read a quest's steps).
// - "steps/find": the same text split with std::u16string::find at each
//   "{", the keyword told apart by hand, each step copied out the same way.
// The last line prints the speed ratio (find / ours; above 1 ours is
// faster). Both read the same steps, which the run checks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Game/Ui/Game/Quest/QuestStepMarkup.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned kSteps = 4000;
constexpr size_t kBytes = 64 * 1024;

// 4,000 steps of varied length filling 64 KB (32,768 units).
std::u16string MakeMarkup() {
    const char16_t* keywords[] = {u"{s}", u"{sc}", u"{S}", u"{SC}", u"{Sc}"};
    const std::u16string words = u"Cross the ford and ask the ferryman about the lantern on the far bank ";
    std::u16string text = u"Before the first step ";
    const size_t room = kBytes / sizeof(char16_t);
    for (unsigned i = 0; i < kSteps; ++i) {
        text += keywords[i % 5];
        const size_t left = room > text.size() ? room - text.size() : 0;
        const size_t share = left / (kSteps - i);
        text += words.substr(0, std::min(words.size(), share > 4 ? share - 4 : 1));
    }
    return text;
}

struct Step {
    std::u16string text;
    bool completed;
    bool operator==(const Step&) const = default;
};

std::vector<Step> ReadOurs(const std::u16string& text) {
    std::vector<Step> steps;
    const char16_t* cursor = nullptr;
    Step s;
    // Each step moves into the list, as the find loop's copies do.
    while (QuestStepNext(text.c_str(), &cursor, &s.text, &s.completed))
        steps.push_back(std::move(s));
    return steps;
}

// "{s}" or "{sc}" in any ASCII case at `at`: its length, 0 for none.
size_t Keyword(const std::u16string& text, size_t at, bool* completed) {
    auto is = [&](size_t i, char16_t lower) {
        return i < text.size() && (text[i] == lower || text[i] == lower - 32);
    };
    if (!is(at + 1, u's'))
        return 0;
    if (at + 2 < text.size() && text[at + 2] == u'}') {
        *completed = false;
        return 3;
    }
    if (is(at + 2, u'c') && at + 3 < text.size() && text[at + 3] == u'}') {
        *completed = true;
        return 4;
    }
    return 0;
}

std::vector<Step> ReadFind(const std::u16string& text) {
    std::vector<Step> steps;
    size_t at = 0;
    while (at < text.size()) {
        bool completed = false;
        const size_t keyword = text[at] == u'{' ? Keyword(text, at, &completed) : 0;
        const size_t begin = at + keyword;
        size_t end = text.find(u'{', begin == at ? at + 1 : begin);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > begin || !keyword)
            steps.push_back({text.substr(begin, end - begin), completed});
        at = end;
    }
    return steps;
}

void Steps(benchmark::State& state, bool ours) {
    const std::u16string text = MakeMarkup();
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<Step> steps = ours ? ReadOurs(text) : ReadFind(text);
        count = steps.size();
        benchmark::DoNotOptimize(steps.data());
    }
    state.counters["steps"] = double(count);
}

}  // namespace

int main(int argc, char** argv) {
    const std::u16string text = MakeMarkup();
    const std::vector<Step> ours = ReadOurs(text);
    if (ours != ReadFind(text) || ours.size() != kSteps + 1) {
        fprintf(stderr, "QuestStepBench: the two readings disagree (%zu steps)\n", ours.size());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("steps/ours", [](benchmark::State& s) { Steps(s, true); });
    benchmark::RegisterBenchmark("steps/find", [](benchmark::State& s) { Steps(s, false); });
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("steps/ours", "steps/find");
    benchmark::Shutdown();
    return 0;
}
