// Model material sets: acquiring a set the geometry already holds (the
// cache hit every instance of a model takes) beside building one from its
// materials (what the first instance pays). The target: a hit at least 50
// times faster than a build.
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTexture.h"
#include "bench/BenchRatio.h"

#include <memory>

namespace {

// Eight layered materials of two or three layers, two blit slots.
std::unique_ptr<ModelGeometry> MakeGeometry() {
    auto g = std::make_unique<ModelGeometry>();
    g->m_name = u"/bench/hero.mdl";
    g->m_baseTexNames = {u"skin.dds", u"cape.dds", u"glow.dds"};
    for (uint32_t m = 0; m < 8; ++m) {
        const uint32_t shaders = 2 + m % 2;
        g->m_layeredMtls.push_back({0x80, 0, shaders, 0, 0, 0, uint32_t(g->m_shaders.size())});
        for (uint32_t s = 0; s < shaders; ++s)
            g->m_shaders.push_back(ModelShader{s == 0 ? uint32_t(m % 2) : 6u, s ? 0x22u : 0u, 0, 0, 0,
                                               s ? 13u : 0u, s});
    }
    return g;
}

struct Fixture {
    std::unique_ptr<ModelGeometry> geometry = MakeGeometry();
    HGrTexture blit[MODEL_NUM_TEX_BLITIDS] = {};
    Fixture() {
        ModelTexInitialize();
        ModelLoadMtlTextures(geometry.get(), false, blit, 0);
    }
};

Fixture& Input() {
    static Fixture f;
    return f;
}

void BM_MdlMtlsCacheHit(benchmark::State& state) {
    Fixture& f = Input();
    ModelMtls* held = nullptr;
    uint32_t flags = 0;
    ModelMtlsAcquire(f.geometry.get(), 0, f.blit, 0, &held, &flags);
    for (auto _ : state) {
        ModelMtls* set = nullptr;
        uint32_t instanceFlags = 0;
        ModelMtlsAcquire(f.geometry.get(), 0, f.blit, 0, &set, &instanceFlags);
        ModelMtlsRelease(f.geometry.get(), set);
        benchmark::DoNotOptimize(set);
    }
    ModelMtlsRelease(f.geometry.get(), held);
    ModelMtlsFreeUnused();
}
BENCHMARK(BM_MdlMtlsCacheHit);

void BM_MdlMtlsBuild(benchmark::State& state) {
    Fixture& f = Input();
    for (auto _ : state) {
        ModelMtls* set = nullptr;
        uint32_t instanceFlags = 0;
        ModelMtlsAcquire(f.geometry.get(), 0, f.blit, 0, &set, &instanceFlags);
        ModelMtlsRelease(f.geometry.get(), set);
        ModelMtlsFreeUnused();  // the next acquire builds again
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_MdlMtlsBuild);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // At least 50 meets the target.
    reporter.PrintSpeedRatio("BM_MdlMtlsCacheHit", "BM_MdlMtlsBuild");
    benchmark::Shutdown();
    return 0;
}
