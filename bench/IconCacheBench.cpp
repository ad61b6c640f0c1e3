// The skill icons' texture cache under the bars' and lists' use: 100,000
// cycles, each a reference, a texture fetch and a release of one of 500
// icon file ids (drawn from a fixed sequence that favours a few dozen, as
// a bar and its lists do), with a trim to 100 records every 1,000 cycles;
// beside a std::unordered_map of records with a std::list as the use
// order, doing the same over the same ids. Records hold no texture (the
// benchmark measures the bookkeeping, not the loading). Both end with the
// same records, which the run checks. The last line prints the speed ratio
// (peer / ours; above 1 ours is faster).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <set>
#include <unordered_map>
#include <vector>

#include "Game/Ui/Game/Controls/GmCtlTextureCache.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t kCycles = 100000, kIds = 500, kTrimEvery = 1000, kKeep = 100;
constexpr uint32_t kFirstId = 800000;

const std::vector<uint32_t>& Ids() {
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> v(kCycles);
        uint32_t seed = 97;
        for (uint32_t& id : v) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t r = (seed >> 8) & 0xFFFF;
            // Three in four from the 40 ids a bar and its windows show.
            id = kFirstId + (r & 3 ? r % 40 : r % kIds);
        }
        return v;
    }();
    return ids;
}

HGrTexture NoTexture(uint32_t, const GmCtlTextureConversion*) {
    return nullptr;
}

// The peer: records in an unordered_map, each with its place in a list
// ordered by use (most recent at the back), behind the cache's three calls,
// each of which looks its id up.
class Peer {
public:
    void AddReference(uint32_t id) {
        auto [it, made] = m_records.try_emplace(id);
        if (made) {
            it->second.texture = NoTexture(id, nullptr);
            it->second.use = m_uses.insert(m_uses.end(), id);
        }
        ++it->second.references;
    }
    void GetTexture(uint32_t id, HGrTexture* texture) {
        Record& record = m_records.find(id)->second;
        *texture = record.texture;
        m_uses.splice(m_uses.end(), m_uses, record.use);
    }
    void Release(uint32_t id) { --m_records.find(id)->second.references; }
    void Trim(uint32_t keep) {
        for (auto use = m_uses.begin(); m_records.size() > keep && use != m_uses.end();) {
            auto record = m_records.find(*use);
            if (record->second.references) {
                ++use;
                continue;
            }
            use = m_uses.erase(use);
            m_records.erase(record);
        }
    }
    bool Holds(uint32_t id) const { return m_records.count(id) != 0; }

private:
    struct Record {
        HGrTexture texture = nullptr;
        uint32_t references = 0;
        std::list<uint32_t>::iterator use;
    };
    std::unordered_map<uint32_t, Record> m_records;
    std::list<uint32_t> m_uses;
};

// The same cycles over either.
template <class Cache>
std::set<uint32_t> Run(Cache& cache) {
    const std::vector<uint32_t>& ids = Ids();
    for (uint32_t i = 0; i < kCycles; ++i) {
        cache.AddReference(ids[i]);
        HGrTexture texture = nullptr;
        cache.GetTexture(ids[i], &texture);
        benchmark::DoNotOptimize(texture);
        cache.Release(ids[i]);
        if ((i + 1) % kTrimEvery == 0)
            cache.Trim(kKeep);
    }
    std::set<uint32_t> held;
    for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id)
        if (cache.Holds(id))
            held.insert(id);
    return held;
}

std::set<uint32_t> Ours() {
    GmCtlTextureCache cache(NoTexture);
    return Run(cache);
}

std::set<uint32_t> Theirs() {
    Peer peer;
    return Run(peer);
}

void BM_IconCache(benchmark::State& state) {
    for (auto _ : state) {
        std::set<uint32_t> held = Ours();
        benchmark::DoNotOptimize(held.size());
    }
}

void BM_MapAndList(benchmark::State& state) {
    for (auto _ : state) {
        std::set<uint32_t> held = Theirs();
        benchmark::DoNotOptimize(held.size());
    }
}

BENCHMARK(BM_IconCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapAndList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (Ours() != Theirs()) {
        fprintf(stderr, "IconCacheBench: the cache and the map disagree on what a trim keeps\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_IconCache", "BM_MapAndList");
    benchmark::Shutdown();
    return 0;
}
