// The avoid sweep of the texts over agents beside its plain form in one run:
// crowds of 50, 200 and 1000 name-tag sized texts heaped around the middle
// of a 1280 x 720 view (most of them overlap), swept by AtAvoidSweep
// ("avoid/ours/<n>") and by std::stable_sort by vertical centre followed by
// the pairwise rule that pushes a text above each overlapping text below it
// and looks again from the nearest after every push ("avoid/plain/<n>").
// Both end with the same rectangles. The last lines print the speed ratio
// of each pair ("speed ours / plain" above 1: ours is faster); the sweep of
// 1000 texts is meant to stay under 2 ms.
#include "Game/Ui/Game/AgentText/AtAvoid.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<AtAvoidText> Crowd(size_t n) {
    std::mt19937 rng{uint32_t(n)};
    std::normal_distribution<float> x(640, 160), y(360, 90);
    std::uniform_real_distribution<float> w(60, 160);
    std::vector<AtAvoidText> texts(n);
    for (AtAvoidText& t : texts) {
        const float cx = x(rng), cy = y(rng), half = w(rng) / 2;
        t = {{cx - half, cy - 10, cx + half, cy + 10}, false};
    }
    return texts;
}

bool Overlap(const MathRect& a, const MathRect& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

void Plain(std::vector<AtAvoidText>* texts, std::vector<uint32_t>* order) {
    std::vector<AtAvoidText>& t = *texts;
    order->clear();
    for (uint32_t i = 0; i < t.size(); ++i)
        if (!t[i].hidden)
            order->push_back(i);
    std::stable_sort(order->begin(), order->end(), [&t](uint32_t a, uint32_t b) {
        return t[a].rect.y0 + t[a].rect.y1 < t[b].rect.y0 + t[b].rect.y1;
    });
    for (size_t k = 1; k < order->size(); ++k) {
        MathRect& r = t[(*order)[k]].rect;
        for (size_t j = k; j-- > 0;) {
            const MathRect& p = t[(*order)[j]].rect;
            if (Overlap(p, r)) {
                const float d = p.y1 - r.y0;
                r.y0 += d;
                r.y1 += d;
                j = k;
            }
        }
    }
}

void Ours(benchmark::State& state) {
    const std::vector<AtAvoidText> crowd = Crowd(size_t(state.range(0)));
    std::vector<AtAvoidText> texts;
    AtAvoidScratch scratch;
    for (auto _ : state) {
        texts = crowd;
        AtAvoidSweep(&texts, &scratch);
        benchmark::DoNotOptimize(texts.data());
    }
}

void PlainForm(benchmark::State& state) {
    const std::vector<AtAvoidText> crowd = Crowd(size_t(state.range(0)));
    std::vector<AtAvoidText> texts;
    std::vector<uint32_t> order;
    for (auto _ : state) {
        texts = crowd;
        Plain(&texts, &order);
        benchmark::DoNotOptimize(texts.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t sizes[] = {50, 200, 1000};
    for (int64_t n : sizes) {
        benchmark::RegisterBenchmark("avoid/ours", Ours)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("avoid/plain", PlainForm)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int64_t n : sizes)
        reporter.PrintSpeedRatio("avoid/ours", "avoid/plain", std::to_string(n));
    benchmark::Shutdown();
    return 0;
}
