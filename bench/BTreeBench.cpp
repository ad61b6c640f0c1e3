// The B-tree and the fixed-block pool against their standard peers:
// CBTree against std::multimap (insert, find, remove of random keys) and
// TPool against the heap (allocate and free in batches). Prints the time
// ratio of each pair after the run.
#include "bench/BenchRatio.h"

#include "Base/Rtl/BTree.h"
#include "Base/Rtl/TPool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The benchmarked tree holds whole records of this type and orders them by size alone; offset and
// spare are payload.
struct Region {
    uint64_t offset;
    uint32_t size;
    uint32_t spare;
};

// Records with equal size compare as equal whatever their offset, which lets a probe with offset 0
// match a stored record whose offset is its key. Comparing instead of subtracting keeps the sign
// right: for 1 and 3000000000 the difference would not fit an int.
int CompareSize(const void* a, const void* b, void*) {
    const uint32_t x = static_cast<const Region*>(a)->size;
    const uint32_t y = static_cast<const Region*>(b)->size;
    return x < y ? -1 : x > y ? 1 : 0;
}

// The fixed seed gives both trees the same keys in the same order. Values lie in 0 to 99999, so
// 100000 draws practically always repeat some, and the containers must cope with duplicates.
std::vector<uint32_t> Keys(size_t count) {
    std::mt19937 random(1);
    std::vector<uint32_t> keys(count);
    for (uint32_t& key : keys)
        key = random() % 100000;
    return keys;
}

void BM_BTree(benchmark::State& state) {
    const std::vector<uint32_t> keys = Keys(size_t(state.range(0)));
    CBTree tree(CompareSize, sizeof(Region));
    for (auto _ : state) {
        for (uint32_t key : keys) {
            const Region region{key, key, 0};
            tree.Insert(&region);
        }
        // Flipping the lowest bit looks for a neighbour of each key, 6 for 7 and 7 for 6, so a
        // lookup may hit or miss. The multimap run probes the same values.
        for (uint32_t key : keys) {
            const Region region{0, key ^ 1, 0};
            benchmark::DoNotOptimize(tree.Find(&region));
        }
        for (uint32_t key : keys) {
            const Region region{0, key, 0};
            tree.Remove(&region);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()) * 3);
}

void BM_Multimap(benchmark::State& state) {
    const std::vector<uint32_t> keys = Keys(size_t(state.range(0)));
    std::multimap<uint32_t, Region> tree;
    for (auto _ : state) {
        for (uint32_t key : keys)
            tree.emplace(key, Region{key, key, 0});
        for (uint32_t key : keys)
            benchmark::DoNotOptimize(tree.find(key ^ 1));
        for (uint32_t key : keys) {
            auto it = tree.find(key);
            // Erasing through the iterator takes out one entry. Erasing by key would drop all
            // duplicates at once and leave the later removals of that key with nothing to do.
            if (it != tree.end())
                tree.erase(it);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()) * 3);
}

struct Node {
    void* words[5];
};

void BM_Pool(benchmark::State& state) {
    TPool<Node> pool("Node");
    std::vector<Node*> nodes(size_t(state.range(0)));
    // The pool lives across iterations, so its construction stays outside the timed loop.
    for (auto _ : state) {
        for (Node*& node : nodes)
            node = pool.Alloc();
        // Freeing starts only when the whole batch has been allocated, so up to state.range(0)
        // nodes are live at once.
        for (Node* node : nodes)
            pool.Free(node);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nodes.size()));
}

void BM_Heap(benchmark::State& state) {
    std::vector<Node*> nodes(size_t(state.range(0)));
    for (auto _ : state) {
        for (Node*& node : nodes) {
            node = static_cast<Node*>(malloc(sizeof(Node)));
            // Keeps the compiler from dropping the malloc and free pair, whose memory is otherwise
            // unused.
            benchmark::DoNotOptimize(node);
        }
        for (Node* node : nodes)
            free(node);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nodes.size()));
}

BENCHMARK(BM_BTree)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Multimap)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Pool)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Heap)->Arg(1000)->Arg(100000);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings repeat the Arg sizes registered above; a size changed there has to change here
    // too.
    for (const char* arg : {"1000", "100000"}) {
        reporter.PrintSpeedRatio("BM_BTree", "BM_Multimap", arg);
        reporter.PrintSpeedRatio("BM_Pool", "BM_Heap", arg);
    }
    benchmark::Shutdown();
    return 0;
}
