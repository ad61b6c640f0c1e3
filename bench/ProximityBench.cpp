// The proximity tracker's scan with 500 usable agents in range (every one
// already tracked, as in a crowded outpost between changes) beside a
// std::unordered_set difference of the same ids (the agents gathered this
// scan against those of the last one, both ways). Both sides get the same
// gathered ids from the same stand-in world. The last line prints the speed
// ratio (the set's time / the scan's time; the tracker's bookkeeping is
// acceptable at 0.5 or more).
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmProximity.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kFocus = 1;
constexpr uint32_t kFirstAgent = 100;
constexpr uint32_t kAgents = 500;

// Positions by agent id; the usable agents stand on a ring of 100 units
// around the focus, well inside the joining distance.
struct World {
    std::vector<MathVec3> at;
    std::vector<uint32_t> near;
    World() : at(kFirstAgent + kAgents) {
        at[kFocus] = {0, 0, 0};
        for (uint32_t i = 0; i < kAgents; ++i) {
            const float angle = 6.2831853f * float(i) / float(kAgents);
            at[kFirstAgent + i] = {100 * std::cos(angle), 0, 100 * std::sin(angle)};
            near.push_back(kFirstAgent + i);
        }
    }
};
World* s_world = nullptr;

GmCombatWorld StandIn() {
    GmCombatWorld w{};
    w.agentIsValid = [](uint32_t a) { return a == kFocus || (a >= kFirstAgent && a < kFirstAgent + kAgents); };
    w.focusAgent = [] { return kFocus; };
    w.focusPosition = [](MathVec3* out) { return *out = s_world->at[kFocus], true; };
    w.agentPosition = [](uint32_t a, MathVec3* out) {
        if (a >= s_world->at.size())
            return false;
        *out = s_world->at[a];
        return true;
    };
    w.agentsNear = [](const MathVec3&, float, std::vector<uint32_t>* out) {
        out->insert(out->end(), s_world->near.begin(), s_world->near.end());
    };
    w.interactionKind = [](uint32_t) { return 2u; };
    return w;
}

void BM_ProximityScan(benchmark::State& state) {
    World world;
    s_world = &world;
    const GmCombatWorld w = StandIn();
    GmCombatSetWorld(&w);
    FrameRootCreate();
    GmProximityTick(GM_PROXIMITY_SCAN_SECONDS);  // every agent joins once
    if (GmProximityTrackedCount() != kAgents)
        state.SkipWithError("the agents in range were not all tracked");
    for (auto _ : state)
        GmProximityTick(GM_PROXIMITY_SCAN_SECONDS);
    if (GmProximityTrackedCount() != kAgents)
        state.SkipWithError("the tracker lost agents while scanning");
    state.SetItemsProcessed(int64_t(state.iterations()) * kAgents);
    GmProximityClear(true);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmCombatSetWorld(nullptr);
    s_world = nullptr;
}
BENCHMARK(BM_ProximityScan);

void BM_UnorderedSetDifference(benchmark::State& state) {
    World world;
    s_world = &world;
    const GmCombatWorld w = StandIn();
    std::vector<uint32_t> gathered;
    std::unordered_set<uint32_t> last, current;
    std::vector<uint32_t> joined, left;
    w.agentsNear({}, GM_PROXIMITY_LEAVE, &gathered);
    last.insert(gathered.begin(), gathered.end());
    for (auto _ : state) {
        gathered.clear();
        joined.clear();
        left.clear();
        current.clear();
        w.agentsNear({}, GM_PROXIMITY_LEAVE, &gathered);
        for (uint32_t agent : gathered) {
            current.insert(agent);
            if (!last.count(agent))
                joined.push_back(agent);
        }
        for (uint32_t agent : last)
            if (!current.count(agent))
                left.push_back(agent);
        last.swap(current);
        benchmark::DoNotOptimize(joined.data());
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAgents);
    s_world = nullptr;
}
BENCHMARK(BM_UnorderedSetDifference);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ProximityScan", "BM_UnorderedSetDifference");
    benchmark::Shutdown();
    return 0;
}
