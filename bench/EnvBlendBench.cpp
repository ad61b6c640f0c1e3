// The environment's blending of 2,000 circle zones on a 64-chunk map as the
// focus walks across it: EnvUpdate (the zones of the partition's cell under
// the focus, blended and handed on) beside weighting every zone and blending
// the fog group without the partition.
#include "Engine/Map/Environment/EnvApi.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kZones = 2000;
// A square map, 196,608 units along each edge.
constexpr float kSide = 64 * 3072.0f;
constexpr int kSteps = 4096;

// The generator's seed is fixed, so both benchmarks blend the same zones. Each caller hands the
// result to EnvFree after its loop.
Environment* MakeEnvironment() {
    std::mt19937 rng(81);
    std::uniform_real_distribution<float> pos(0.0f, kSide), radius(800.0f, 3000.0f), fog(1000.0f, 9000.0f);
    Environment* env = EnvConstruct();
    for (int i = 0; i < kZones; ++i) {
        EnvZone* zone = EnvZoneConstruct();
        zone->record = EnvDefaultRecord();
        zone->record.flags = ENV_GROUP_FOG | ENV_GROUP_POST;
        zone->record.centre[0] = pos(rng);
        zone->record.centre[1] = pos(rng);
        const float outer = radius(rng);
        zone->record.outerSq = outer * outer;
        // A quarter of the squared radius means half the radius: an outer radius of 2000 gives
        // outerSq 4,000,000 and innerSq 1,000,000, an inner radius of 1000.
        zone->record.innerSq = outer * outer / 4;
        zone->record.fogStart = fog(rng);
        env->envArray.Add(zone);
    }
    EnvInit(env, {0, 0, kSide, kSide});
    return env;
}

// A straight walk from x = 0 to the far side while y climbs from a quarter to three quarters of
// the map. Step 2048 gives t = 0.5 and the point (98304, 98304); step 4096 wraps back to the
// start.
MathVec3 Focus(int step) {
    const float t = float(step % kSteps) / kSteps;
    return {kSide * t, kSide * (0.25f + 0.5f * t), 0};
}

void BM_EnvUpdate(benchmark::State& state) {
    Environment* env = MakeEnvironment();
    int step = 0;
    for (auto _ : state) {
        EnvUpdate(env, 0.016f, Focus(step++), {0, 1, 0});
        benchmark::DoNotOptimize(env->m_current.fogStart);
    }
    EnvFree(env);
}

void BM_WeighEveryZone(benchmark::State& state) {
    Environment* env = MakeEnvironment();
    const EnvRecord& global = env->m_global.record;
    int step = 0;
    for (auto _ : state) {
        const MathVec3 f = Focus(step++);
        float total = 0, fogStart = 0, fogEnd = 0;
        for (unsigned i = 0; i < env->envArray.Count(); ++i) {
            const EnvZone& zone = *env->envArray[i];
            float w;
            // w has no initial value, so it is read only after a true return.
            if (!EnvZoneWeight({f.x, f.y}, zone, &w))
                continue;
            total += w;
            fogStart += w * zone.record.fogStart;
            fogEnd += w * zone.record.fogEnd;
        }
        // Weights that sum to less than one leave the rest to the global record: 0.3 + 0.2 gives
        // it a share of 0.5, and the divisor becomes 1. A sum of 1.6 gives it nothing and is
        // divided out below.
        if (total < 1) {
            fogStart += (1 - total) * global.fogStart;
            fogEnd += (1 - total) * global.fogEnd;
            total = 1;
        }
        benchmark::DoNotOptimize(fogStart / total);
        benchmark::DoNotOptimize(fogEnd / total);
    }
    EnvFree(env);
}

BENCHMARK(BM_EnvUpdate);
BENCHMARK(BM_WeighEveryZone);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_EnvUpdate", "BM_WeighEveryZone");
    benchmark::Shutdown();
    return 0;
}
