// The crafter's material cache in one run: 89 material stacks over the 41
// kinds are added, each stack's quantity then changes once, and every kind
// is enumerated in quantity order with its total; beside a std::multimap
// keyed by kind and quantity (equal keys in insertion order, as the cache
// keeps them) with a total per kind, doing the same. Both end with the same
// order and totals, which the run checks. The last line prints the speed
// ratio (peer / ours; above 1 ours is faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t kStacks = 89;
constexpr uint32_t kFirstItem = 1000;

// The stacks: item kFirstItem + i of kind i % 41, its quantity before and
// after the change.
struct Stacks {
    std::vector<uint32_t> before, after;
};
const Stacks& TheStacks() {
    static const Stacks stacks = [] {
        Stacks s;
        uint32_t seed = 2024;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
        for (uint32_t i = 0; i < kStacks; ++i) {
            s.before.push_back(1 + next() % 250);
            s.after.push_back(1 + next() % 250);
        }
        return s;
    }();
    return stacks;
}

// What the cache reads of an item, as the item client would answer.
ItemData s_material{};
std::vector<uint32_t> s_quantity;  // by stack

bool IsStack(uint32_t item) {
    return item >= kFirstItem && item < kFirstItem + kStacks;
}
void UseStacks() {
    s_material.type = VN_ITEM_TYPE_MATERIAL;
    static VnWorld world = VnWorldGet();  // kept: the pages read it through the pointer
    world.validate = IsStack;
    world.data = [](uint32_t) -> const ItemData* { return &s_material; };
    world.quantity = [](uint32_t item) { return s_quantity[item - kFirstItem]; };
    world.damageElement = [](uint32_t item) { return (item - kFirstItem) % VN_ELEMENT_KINDS; };
    world.isFlagged = [](uint32_t) { return true; };  // a stack whose quantity may change
    world.inventoryItems = [](unsigned, uint32_t[], unsigned* count) { *count = 0; };
    VnWorldSet(&world);
}

// Each kind's items in order, then its total.
using Listing = std::vector<std::vector<uint32_t>>;

Listing Ours() {
    const Stacks& s = TheStacks();
    s_quantity = s.before;
    VnElementCacheCreate();
    for (uint32_t i = 0; i < kStacks; ++i)
        VnElementCacheAdd(kFirstItem + i);
    for (uint32_t i = 0; i < kStacks; ++i) {
        s_quantity[i] = s.after[i];
        VnElementCacheUpdate(kFirstItem + i);
    }
    Listing listing(VN_ELEMENT_KINDS);
    for (uint32_t kind = 0; kind < VN_ELEMENT_KINDS; ++kind) {
        int32_t cursor = 0;
        while (const uint32_t item = VnElementCacheEnum(kind, &cursor))
            listing[kind].push_back(item);
        listing[kind].push_back(VnElementCacheGetTotal(kind));
    }
    VnElementCacheDestroy();
    return listing;
}

Listing Peer() {
    const Stacks& s = TheStacks();
    std::multimap<std::pair<uint32_t, uint32_t>, uint32_t> byKind;
    std::vector<decltype(byKind)::iterator> where(kStacks);
    uint32_t totals[VN_ELEMENT_KINDS] = {};
    for (uint32_t i = 0; i < kStacks; ++i) {
        const uint32_t kind = i % VN_ELEMENT_KINDS;
        where[i] = byKind.insert({{kind, s.before[i]}, kFirstItem + i});
        totals[kind] += s.before[i];
    }
    for (uint32_t i = 0; i < kStacks; ++i) {
        const uint32_t kind = i % VN_ELEMENT_KINDS;
        totals[kind] += s.after[i] - where[i]->first.second;
        byKind.erase(where[i]);
        where[i] = byKind.insert({{kind, s.after[i]}, kFirstItem + i});
    }
    Listing listing(VN_ELEMENT_KINDS);
    for (uint32_t kind = 0; kind < VN_ELEMENT_KINDS; ++kind) {
        for (auto it = byKind.lower_bound({kind, 0}); it != byKind.end() && it->first.first == kind; ++it)
            listing[kind].push_back(it->second);
        listing[kind].push_back(totals[kind]);
    }
    return listing;
}

void BM_MaterialCache(benchmark::State& state) {
    for (auto _ : state) {
        Listing listing = Ours();
        benchmark::DoNotOptimize(listing.data());
    }
}

void BM_Multimap(benchmark::State& state) {
    for (auto _ : state) {
        Listing listing = Peer();
        benchmark::DoNotOptimize(listing.data());
    }
}

BENCHMARK(BM_MaterialCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Multimap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    UseStacks();
    if (Ours() != Peer()) {
        fprintf(stderr, "MaterialCacheBench: the cache and the multimap disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_MaterialCache", "BM_Multimap");
    benchmark::Shutdown();
    return 0;
}
