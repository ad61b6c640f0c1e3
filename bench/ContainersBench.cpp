// The containers against their standard-library peers in one run: TArray
// append vs std::vector, THashTable find vs std::unordered_multimap (same hash
// function), TPriQ push/pop vs std::priority_queue (same wrapping order). Each
// case runs as "<case>/hm/<n>" and "<case>/std/<n>"; the last lines print the
// time ratio hm / std of each pair (below 1 means ours is faster).
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TPriQ.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A cheap, well-mixing hash used by both tables.
inline uint32_t MixHash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

std::vector<uint32_t> RandomValues(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> values(count);
    for (uint32_t& value : values)
        value = random();
    return values;
}

// TArray append ---------------------------------------------------------------

void AppendHm(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    for (auto _ : state) {
        TArray<uint32_t> array;
        for (unsigned i = 0; i < n; ++i)
            array.Add(i);
        benchmark::DoNotOptimize(array.Ptr());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void AppendStd(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    for (auto _ : state) {
        std::vector<uint32_t> array;
        for (unsigned i = 0; i < n; ++i)
            array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

// THashTable find -------------------------------------------------------------

struct Key {
    uint32_t value;
    uint32_t GetHash() const { return MixHash(value); }
    bool operator==(const Key& other) const { return value == other.value; }
};

struct Entry : Key {
    explicit Entry(uint32_t v) : Key{v} {}
    THashLink<Entry> m_hashLink;
};

struct StdHash {
    size_t operator()(uint32_t value) const { return MixHash(value); }
};

constexpr unsigned kLookups = 4096;

// The same nodes and lookups for both tables: n entries with random keys and
// kLookups keys of those entries in random order.
struct FindInput {
    explicit FindInput(unsigned n) {
        std::mt19937 random(2);
        for (uint32_t key : RandomValues(n, 1))
            entries.push_back(std::make_unique<Entry>(key));
        lookups.resize(kLookups);
        for (uint32_t& lookup : lookups)
            lookup = entries[random() % n]->value;
    }
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<uint32_t> lookups;
};

// range(0): nodes; range(1): explicit slot count, 0 for automatic growth.
void FindHm(benchmark::State& state) {
    FindInput input(unsigned(state.range(0)));
    HASH_DECLARE(Entry, Key, m_hashLink) table;
    if (state.range(1))
        table.HashSetSlotCount(unsigned(state.range(1)));
    for (auto& entry : input.entries)
        table.Add(entry.get());
    for (auto _ : state) {
        for (uint32_t lookup : input.lookups)
            benchmark::DoNotOptimize(table.Find(Key{lookup}));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void FindStd(benchmark::State& state) {
    FindInput input(unsigned(state.range(0)));
    std::unordered_multimap<uint32_t, Entry*, StdHash> table;
    for (auto& entry : input.entries)
        table.emplace(entry->value, entry.get());
    for (auto _ : state) {
        for (uint32_t lookup : input.lookups)
            benchmark::DoNotOptimize(table.find(lookup));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

// TPriQ push/pop --------------------------------------------------------------

struct Timer : TPriQLink {};

struct StdTimer {
    uint32_t due;
    Timer* timer;
};
struct StdLater {
    bool operator()(const StdTimer& a, const StdTimer& b) const { return int32_t(a.due - b.due) > 0; }
};

// Pushes n timers due within the next minute of a wrapping clock that is about
// to wrap, then pops them all.
void PriQHm(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    const std::vector<uint32_t> dues = RandomValues(n, 3);
    std::vector<Timer> timers(n);
    for (unsigned i = 0; i < n; ++i)
        timers[i].PriQLinkSetPriority(0xFFFF0000u + dues[i] % 60000);
    TPriQ<Timer> queue;
    for (auto _ : state) {
        for (Timer& timer : timers)
            queue.PriQAdd(&timer);
        while (Timer* timer = queue.PriQPop())
            benchmark::DoNotOptimize(timer);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void PriQStd(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    const std::vector<uint32_t> dues = RandomValues(n, 3);
    std::vector<Timer> timers(n);
    for (unsigned i = 0; i < n; ++i)
        timers[i].PriQLinkSetPriority(0xFFFF0000u + dues[i] % 60000);
    std::priority_queue<StdTimer, std::vector<StdTimer>, StdLater> queue;
    for (auto _ : state) {
        for (Timer& timer : timers)
            queue.push({timer.GetPriority(), &timer});
        while (!queue.empty()) {
            benchmark::DoNotOptimize(queue.top().timer);
            queue.pop();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

// Prints each pair's ratio after the normal console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : m_times) {
            const size_t at = name.find("/hm");
            if (at == std::string::npos)
                continue;
            const std::string peer = name.substr(0, at) + "/std" + name.substr(at + 3);
            const auto found = m_times.find(peer);
            if (found != m_times.end() && found->second > 0)
                printf("ratio %-28s hm/std = %.2f\n", name.c_str(), time / found->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    for (int64_t n : {1000, 100000}) {
        benchmark::RegisterBenchmark("append/hm", AppendHm)->Arg(n);
        benchmark::RegisterBenchmark("append/std", AppendStd)->Arg(n);
    }
    // 1000 nodes fit the automatic limit of 1024 slots; 20000 nodes at that
    // limit make slots about 20 long; the third case sets 32768 slots.
    benchmark::RegisterBenchmark("find/hm", FindHm)->Args({1000, 0});
    benchmark::RegisterBenchmark("find/std", FindStd)->Args({1000, 0});
    benchmark::RegisterBenchmark("find/hm", FindHm)->Args({20000, 0});
    benchmark::RegisterBenchmark("find/std", FindStd)->Args({20000, 0});
    benchmark::RegisterBenchmark("find/hm", FindHm)->Args({20000, 32768});
    benchmark::RegisterBenchmark("find/std", FindStd)->Args({20000, 32768});
    for (int64_t n : {1000, 100000}) {
        benchmark::RegisterBenchmark("priq/hm", PriQHm)->Arg(n);
        benchmark::RegisterBenchmark("priq/std", PriQStd)->Arg(n);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
