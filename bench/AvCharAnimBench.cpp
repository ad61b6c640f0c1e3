// Character animation lookups: which sequence plays animation A in stance S
// for a model's animation set, as every character view asks each time it
// starts an animation. Sixteen model files, each holding the animation
// table's base sequences in a few stances of its own (so many answers come
// from a fall-back stance, some animations are missing, a few have variants);
// after a warm-up that asks every (model, stance, animation) once, the same
// stream of 4,096 random keys is answered by AvCharAnimLookup beside an
// absl::flat_hash_map from (model, stance, animation) to the same answers,
// which picks a variant the same way. The run prints how many answers agree.
#include "BenchRatio.h"

#include "Base/Rtl/Rand.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvUtil.h"

#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModels = 16;
constexpr uint32_t kKeys = 4096;

struct Key {
    const AvCharAnimSet* set;
    uint32_t stance;
    uint32_t animation;
    bool operator==(const Key& o) const { return set == o.set && stance == o.stance && animation == o.animation; }
    template <typename H>
    friend H AbslHashValue(H h, const Key& k) {
        return H::combine(std::move(h), k.set, k.stance, k.animation);
    }
};

// One answer as the peer keeps it: the sequence id and its variants' first
// index and count (count 0: the model plays nothing for the key).
struct Answer {
    uint32_t id, first, count;
};

struct Fixture {
    std::vector<AvCharAnimSet*> sets;
    std::vector<std::vector<uint32_t>> sequences;  // by model, ascending
    std::vector<Key> keys;
    absl::flat_hash_map<Key, Answer, absl::Hash<Key>> peer;
};

// Model m holds every base sequence of the table in three stances of its
// own, leaves out every seventh animation, and has two variants of every
// fifth sequence.
std::vector<uint32_t> SequencesOf(uint32_t m) {
    std::vector<uint32_t> ids;
    const uint32_t stances[3] = {m % AV_CHAR_STANCES, (m * 5 + 3) % AV_CHAR_STANCES, (m * 7 + 8) % AV_CHAR_STANCES};
    for (uint32_t a = 0; a < CHAR_ANIMATIONS; ++a) {
        if ((a + m) % 7 == 0)
            continue;
        const AvCharAnimRow& row = AvCharAnimGetRow(a);
        for (uint32_t base : row.base) {
            if (base == AV_SEQ_NONE || base >= 0xfffffff0u)
                continue;
            for (uint32_t s : stances)
                ids.push_back(AvCharSequenceId(base, AvCharStanceLetter(s)));
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<uint32_t> withVariants;
    for (size_t i = 0; i < ids.size(); ++i) {
        withVariants.push_back(ids[i]);
        if (i % 5 == 0)
            withVariants.push_back(ids[i]);
    }
    return withVariants;
}

Answer GroupOf(const std::vector<uint32_t>& sequences, uint32_t id) {
    const auto range = std::equal_range(sequences.begin(), sequences.end(), id);
    return {id, uint32_t(range.first - sequences.begin()), uint32_t(range.second - range.first)};
}

Fixture& Setup() {
    static Fixture* s_fixture = nullptr;
    if (s_fixture)
        return *s_fixture;
    s_fixture = new Fixture;
    Fixture& f = *s_fixture;
    AvSeqInit();
    RandSeed(7, 11);
    for (uint32_t m = 0; m < kModels; ++m) {
        f.sequences.push_back(SequencesOf(m));
        const std::string name = "bench_figure_" + std::to_string(m) + ".model";
        f.sets.push_back(AvCharAnimSetGetFromIds(std::u16string(name.begin(), name.end()), f.sequences.back(), {}, false));
    }
    // The warm-up: every key once, its answer kept for the peer.
    for (uint32_t m = 0; m < kModels; ++m)
        for (uint32_t s = 0; s < AV_CHAR_STANCES; ++s)
            for (uint32_t a = 0; a < CHAR_ANIMATIONS; ++a) {
                uint32_t id = 0, index = 0;
                const Answer answer = AvCharAnimLookup(f.sets[m], s, a, &id, &index)
                                          ? GroupOf(f.sequences[m], id)
                                          : Answer{AV_SEQ_NONE, 0, 0};
                f.peer.emplace(Key{f.sets[m], s, a}, answer);
            }
    std::mt19937 rng(5);
    for (uint32_t k = 0; k < kKeys; ++k)
        f.keys.push_back({f.sets[rng() % kModels], uint32_t(rng() % AV_CHAR_STANCES), uint32_t(rng() % CHAR_ANIMATIONS)});
    return f;
}

bool PeerLookup(const Fixture& f, const Key& key, uint32_t* sequenceId, uint32_t* index) {
    const auto it = f.peer.find(key);
    if (it == f.peer.end() || it->second.count == 0) {
        *sequenceId = AV_SEQ_NONE;
        *index = 0;
        return false;
    }
    const Answer& a = it->second;
    *sequenceId = a.id;
    *index = a.first + (a.count >= 2 ? RandGetU32() % a.count : 0);
    return true;
}

void BM_AvCharAnimLookup(benchmark::State& state) {
    Fixture& f = Setup();
    uint64_t sum = 0;
    for (auto _ : state)
        for (const Key& k : f.keys) {
            uint32_t id = 0, index = 0;
            AvCharAnimLookup(const_cast<AvCharAnimSet*>(k.set), k.stance, k.animation, &id, &index);
            sum += id + index;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}

void BM_AbslFlatHashMap(benchmark::State& state) {
    Fixture& f = Setup();
    uint64_t sum = 0;
    for (auto _ : state)
        for (const Key& k : f.keys) {
            uint32_t id = 0, index = 0;
            PeerLookup(f, k, &id, &index);
            sum += id + index;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
}

// Both sides answer the key stream alike: the same sequence, an index among
// its variants, and no search once warm.
void PrintAgreement() {
    Fixture& f = Setup();
    const uint64_t searches = AvCharAnimSearchCount();
    uint32_t same = 0, found = 0, fallbacks = 0;
    for (const Key& k : f.keys) {
        uint32_t ours = 0, oursIndex = 0, peer = 0, peerIndex = 0;
        const bool a = AvCharAnimLookup(const_cast<AvCharAnimSet*>(k.set), k.stance, k.animation, &ours, &oursIndex);
        const bool b = PeerLookup(f, k, &peer, &peerIndex);
        const Answer group = GroupOf(f.sequences[size_t(std::find(f.sets.begin(), f.sets.end(), k.set) - f.sets.begin())], ours);
        same += a == b && ours == peer && (!a || (oursIndex >= group.first && oursIndex < group.first + group.count));
        found += a;
        fallbacks += a && ours != AvCharSequenceId(AvCharAnimGetRow(k.animation).base[0], AvCharStanceLetter(k.stance));
    }
    printf("animation lookups: %u of %u keys answered alike (%u found, %u from another stance or base), "
           "%llu searches after the warm-up\n",
           same, kKeys, found, fallbacks, static_cast<unsigned long long>(AvCharAnimSearchCount() - searches));
}

BENCHMARK(BM_AvCharAnimLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbslFlatHashMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_AvCharAnimLookup", "BM_AbslFlatHashMap");
    PrintAgreement();
    benchmark::Shutdown();
    return 0;
}
