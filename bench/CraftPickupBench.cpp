// The crafter's limits as material stacks are picked up, in one run:
// - "pickups/ours": 60 craftable items, each with a formula of one to four
//   material rows; 200 stacks picked up, and after each only the entries
//   whose formula uses the stack's element work out their limit again (as
//   the crafter page does).
// - "pickups/all": the same pickups, every entry working out its limit
//   again after each.
// The last line prints the speed ratio (all / ours; above 1 ours is
// faster). Both end with the same limits, which the run checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "Game/Ui/Game/Vendor/VnCraftRules.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t kItems = 60;
constexpr uint32_t kPickups = 200;

struct Page {
    std::vector<VnCraftFormula> formulas;
    std::vector<uint32_t> limits;
    uint32_t totals[VN_ELEMENT_KINDS] = {};
};

Page MakePage() {
    Page page;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (uint32_t i = 0; i < kItems; ++i) {
        VnCraftFormula f{next() % 200, 0, {}};
        const uint32_t rows = 1 + next() % 4;
        for (uint32_t r = 0; r < rows; ++r)
            f.rows.push_back({next() % VN_ELEMENT_KINDS, 1 + next() % 20});
        page.formulas.push_back(std::move(f));
    }
    page.limits.assign(kItems, 0);
    return page;
}

std::vector<VnStack> Pickups() {
    std::vector<VnStack> pickups;
    for (uint32_t i = 0; i < kPickups; ++i)
        pickups.push_back({(i * 7919) % VN_ELEMENT_KINDS, 1 + (i * 31) % 250});
    return pickups;
}

void Evaluate(Page& page, uint32_t i) {
    const VnCraftHoldings held{100000, 0, page.totals};
    page.limits[i] = VnCraftLimit(&page.formulas[i], 1, 0x80000, held);
}

void Run(Page& page, const std::vector<VnStack>& pickups, bool everyEntry) {
    for (const VnStack& p : pickups) {
        page.totals[p.item] += p.quantity;
        for (uint32_t i = 0; i < kItems; ++i)
            if (everyEntry || VnCraftUsesElement(page.formulas[i], p.item))
                Evaluate(page, i);
    }
}

void Pickups(benchmark::State& state, bool everyEntry) {
    Page page = MakePage();
    const std::vector<VnStack> pickups = Pickups();
    for (auto _ : state) {
        // A fresh inventory each round; the formulas stay.
        std::fill(std::begin(page.totals), std::end(page.totals), 0u);
        Run(page, pickups, everyEntry);
        benchmark::DoNotOptimize(page.limits.data());
    }
}

// Both ways end with the same limits.
bool SameLimits() {
    Page a = MakePage(), b = MakePage();
    const std::vector<VnStack> pickups = Pickups();
    for (uint32_t i = 0; i < kItems; ++i) {
        Evaluate(a, i);
        Evaluate(b, i);
    }
    Run(a, pickups, false);
    Run(b, pickups, true);
    return a.limits == b.limits;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameLimits()) {
        fprintf(stderr, "CraftPickupBench: the two ways disagree on the limits\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("pickups/ours", [](benchmark::State& s) { Pickups(s, false); });
    benchmark::RegisterBenchmark("pickups/all", [](benchmark::State& s) { Pickups(s, true); });
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("pickups/ours", "pickups/all");
    benchmark::Shutdown();
    return 0;
}
