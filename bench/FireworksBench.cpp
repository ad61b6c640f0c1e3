// One frame of a fireworks show at the live-object limit (19 objects in
// flight, the sparks of 19 bursts, 1,900 particles over the four batches):
// FwUpdate (the launchers, the particles' ages and motion, the objects'
// updates and every batch's quads facing the view) beside a plain loop of
// the same particles doing the same motion and quad output, like
// GrCloudBench's: each in a run of its own, and both taken in turn within
// one run.
#include "Engine/Map/Environment/EnvFireworks.h"

#include "Engine/Gr/Effect/GrRand.h"

#include "Base/Rtl/Rand.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr uint32_t kParticles = 1900;
constexpr MathVec3 kView = {0.0f, -0.92f, -0.39f};

// An object in flight that stays in flight, so the show stays at the limit.
class Aloft : public FwObject {
public:
    using FwObject::FwObject;
    bool Update(float) override { return true; }
};

// Sparks that live through the run, spread over the batches as a show's
// are (most in the two spark batches).
std::vector<FwParticle> MakeParticles() {
    GrRandSeed(99);
    std::vector<FwParticle> out(kParticles);
    for (FwParticle& p : out) {
        const MathVec3 d = FwRandomDir();
        p = {{d.x * 14000, d.y * 14000, -std::fabs(d.z) * 14000}, {d.x * 2000, d.y * 2000, d.z * 2000}, {0, 0, 0},
             0.0f, 1e6f, 100.0f, 1000.0f, 0xFF10F7FFu, 0, 0.1f, 0.3f};
    }
    return out;
}

EnvFireworks* MakeShow() {
    RandAttach();
    RandSeed(3, 4);
    const char16_t* textures[FW_BATCHES] = {};
    EnvFireworks* show = FwCreate(textures, nullptr, 0);
    for (float& t : show->timers)
        t = 1e30f;  // the limit is reached: no launch survives anyway
    for (uint32_t i = 0; i + 1 < FW_OBJECT_LIMIT; ++i)
        show->objects.push_back(std::make_unique<Aloft>(show));
    const std::vector<FwParticle> particles = MakeParticles();
    for (uint32_t i = 0; i < kParticles; ++i)
        show->batches[i % 5 == 4 ? 2 : (i & 1)].push_back(particles[i]);
    return show;
}

// The plain loop's frame: age, move, and write each particle's facing quad.
void PlainFrame(std::vector<FwParticle>& particles, std::vector<EnvSkyVertex>& vertices,
                std::vector<uint16_t>& indices) {
    for (size_t i = particles.size(); i-- > 0;) {
        FwParticle& p = particles[i];
        p.age += kDt;
        if (p.age > p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.position = {p.position.x + kDt * p.velocity.x, p.position.y + kDt * p.velocity.y,
                      p.position.z + kDt * p.velocity.z};
    }
    const MathVec3 r = {0.5f, 0, 0}, u = {0, -0.195f, 0.46f};
    vertices.resize(4 * particles.size());
    indices.resize(6 * particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        const FwParticle& p = particles[i];
        const float n = std::fmin(p.age / p.lifetime, 1.0f);
        const float s = p.startSize + n * (p.endSize - p.startSize);
        const float sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1}, uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int c = 0; c < 4; ++c)
            vertices[4 * i + c] = {p.position.x + s * (sx[c] * r.x + sy[c] * u.x),
                                   p.position.y + s * (sx[c] * r.y + sy[c] * u.y),
                                   p.position.z + s * (sx[c] * r.z + sy[c] * u.z), p.color, uv[2 * c], uv[2 * c + 1]};
        const uint16_t b = uint16_t(4 * i);
        const uint16_t q[6] = {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 1),
                               uint16_t(b + 2)};
        std::copy(q, q + 6, indices.begin() + std::ptrdiff_t(6 * i));
    }
}

void BM_FwUpdate(benchmark::State& state) {
    EnvFireworks* show = MakeShow();
    for (auto _ : state) {
        FwUpdate(show, kDt, kView);
        benchmark::DoNotOptimize(show->vertices[0].data());
    }
    FwDestroy(show);
}

void BM_PlainParticleLoop(benchmark::State& state) {
    std::vector<FwParticle> particles = MakeParticles();
    std::vector<EnvSkyVertex> vertices;
    std::vector<uint16_t> indices;
    for (auto _ : state) {
        PlainFrame(particles, vertices, indices);
        benchmark::DoNotOptimize(vertices.data());
    }
}

// The two frames taken in turn within one run, each timed on its own.
double s_alternatingRatio = 0;

void BM_FwUpdateBesidePlainLoop(benchmark::State& state) {
    EnvFireworks* show = MakeShow();
    std::vector<FwParticle> particles = MakeParticles();
    std::vector<EnvSkyVertex> vertices;
    std::vector<uint16_t> indices;
    double showTime = 0, plainTime = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FwUpdate(show, kDt, kView);
        benchmark::DoNotOptimize(show->vertices[0].data());
        const auto t1 = std::chrono::steady_clock::now();
        PlainFrame(particles, vertices, indices);
        benchmark::DoNotOptimize(vertices.data());
        const auto t2 = std::chrono::steady_clock::now();
        showTime += std::chrono::duration<double>(t1 - t0).count();
        plainTime += std::chrono::duration<double>(t2 - t1).count();
    }
    FwDestroy(show);
    s_alternatingRatio = showTime > 0 ? plainTime / showTime : 0;
    state.counters["plain_over_show"] = s_alternatingRatio;
}

BENCHMARK(BM_FwUpdate);
BENCHMARK(BM_PlainParticleLoop);
BENCHMARK(BM_FwUpdateBesidePlainLoop);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_FwUpdate", "BM_PlainParticleLoop");
    // The target: at least 0.8.
    if (s_alternatingRatio > 0)
        printf("speed BM_FwUpdate / BM_PlainParticleLoop, frames taken in turn: %.2f\n", s_alternatingRatio);
    benchmark::Shutdown();
    return 0;
}
