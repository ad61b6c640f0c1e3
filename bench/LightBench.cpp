// Light selection for 1000 model bounds among 500 attenuated omni lights
// spread over a 20000-unit map: through the zone's spatial partition beside
// the brute-force test of every light, with the same lights bound.
#include "BenchRatio.h"

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrLight.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Answers DDI_RESULT_OK to every call and ignores its arguments, so the device runs without a GL
// context and no driver work enters the times.
int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

struct Scene {
    HGrDevice device;
    HGrLightZone zone;
    std::vector<HGrLight> lights;
    std::vector<GrBound> bounds;
};

// Builds the scene on the first call and hands the same one to both benchmarks; it is never freed.
// Select asks for it before its timed loop, so the set-up is not in the figures.
const Scene& Data() {
    static const Scene* const s_scene = [] {
        auto* s = new Scene;
        // In place before GrDevCreate, which makes a device for this same interface.
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        s->device = GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
        s->zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
        GrLightZoneSetPartition(s->zone, {0, 0, 20000, 20000}, 16);
        // A fixed seed gives the same layout in each run of a build. The braces below evaluate
        // left to right, so x is drawn before y.
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> where(0, 20000);
        const uint8_t white[3] = {255, 255, 255};
        for (int i = 0; i < 500; ++i) {
            HGrLight light = GrLightCreate(s->zone, GR_LIGHT_OMNI, white, 1);
            GrLightSetPosition(light, {where(rng), where(rng), 0}, false);
            GrLightSetRange(light, 100, 300);
            s->lights.push_back(light);
        }
        for (int i = 0; i < 1000; ++i)
            s->bounds.push_back({{where(rng), where(rng), 0}, 170, {100, 100, 100}});
        return s;
    }();
    return *s_scene;
}

template <bool Partitioned>
void Select(benchmark::State& state) {
    const Scene& s = Data();
    const uint32_t deviceId = GrDevGetId(s.device);
    uint32_t total = 0;
    for (auto _ : state) {
        for (const GrBound& b : s.bounds) {
            uint32_t mask, used = 0;
            if (Partitioned)
                GrLightSelectForDraw(deviceId, s.zone, nullptr, b, true, &mask, &used);
            else
                GrLightSelectForDrawBruteForce(deviceId, s.zone, nullptr, b, true, &mask, &used);
            total += uint32_t(__builtin_popcount(mask));
        }
        // Runs once per pass over the 1000 bounds, inside the timed loop of both variants alike.
        GrDevFlush(s.device);
    }
    benchmark::DoNotOptimize(total);
    // Mean count of set mask bits per bound: 2500 bits in one pass over 1000 bounds give 2.5. Both
    // benchmarks should report the same figure, as they select from the same scene.
    state.counters["lights_per_draw"] = double(total) / double(state.iterations() * s.bounds.size());
}

void BM_LightSelectPartition(benchmark::State& state) {
    Select<true>(state);
}

void BM_LightSelectBruteForce(benchmark::State& state) {
    Select<false>(state);
}

BENCHMARK(BM_LightSelectPartition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LightSelectBruteForce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_LightSelectPartition", "BM_LightSelectBruteForce");
    benchmark::Shutdown();
    return 0;
}
