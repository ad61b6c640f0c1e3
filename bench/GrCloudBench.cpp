// One frame of a 10,000-particle cloud (advance, back-to-front sort and quad
// output) beside a plain loop doing the same steps with std::sort: each in a
// run of its own, and both taken in turn within one run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "Engine/Gr/Particle/GrCloudCore.h"

namespace {

// Four vertices per particle make 40,000, which 16-bit indices can still address; the limit is
// 16,384 particles.
constexpr int kParticles = 10000;
constexpr float kDt = 1.0f / 60.0f;

GrMatrix Camera() {
    GrMatrix m;
    GrMatrixIdentity(&m);
    return m;
}

// Reseeding on every call makes each returned cloud identical, so both sides start from the same
// particles.
std::vector<CloudParticle> MakeParticles() {
    GrRandSeed(99);
    std::vector<CloudParticle> out(kParticles);
    for (CloudParticle& p : out) {
        for (int a = 0; a < 3; ++a) {
            // A draw of 0 gives -50 and 32767 gives 50; the velocity line below maps the same
            // draws to -5 and 5.
            p.position[a] = float(GrRand()) / 327.67f - 50.0f;
            p.velocity[a] = float(GrRand()) / 3276.7f - 5.0f;
            p.acceleration[a] = a == 1 ? -9.8f : 0.0f;
        }
        p.inverseMass = 1.0f;
        p.age = 0.0f;
        // A million seconds is 60 million frames at this step, so no particle expires and the
        // amount of work per pass stays constant.
        p.lifetime = 1e6f;
        p.variant = GrRand() & 15;
    }
    return out;
}

void BM_CloudFrame(benchmark::State& state) {
    GrCloudCore cloud;
    GrCloudParams params = {1.0f, {0, 0, 0}, {0, 0, 0}, 0.1f, {1e6f, 1e6f}, GR_CLOUD_QUAD_GEOMETRY};
    GrCloudCoreInit(&cloud, params);
    cloud.particles = MakeParticles();
    // Sized for the full cloud before timing starts, so the loop measures no allocation of these
    // buffers.
    std::vector<CloudVertex> vertices(4 * kParticles);
    std::vector<uint16_t> indices(6 * kParticles);
    GrMatrix camera = Camera();
    for (auto _ : state) {
        GrCloudCoreUpdate(&cloud, kDt, 0, nullptr);
        GrCloudCoreOutput(&cloud, vertices.data(), indices.data(), camera, camera, 0x20000);
        benchmark::DoNotOptimize(vertices.data());
    }
}

// The plain loop's frame: the same steps written out, sorted with std::sort.
void PlainFrame(std::vector<CloudParticle>& particles, std::vector<CloudVertex>& vertices,
                std::vector<uint16_t>& indices) {
    // The same 0.1 appears in the cloud's parameters; changing one alone would make the two sides
    // simulate different motion.
    const float drag = 0.1f;
    // Runs from the end so that removal can fill the gap with the last particle, which has already
    // been advanced. With five particles, if number 2 expires, number 4 moves into its slot and is
    // not advanced twice. An empty vector skips the loop.
    for (size_t i = particles.size(); i-- > 0;) {
        CloudParticle& p = particles[i];
        p.age += kDt;
        if (p.age > p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        for (int a = 0; a < 3; ++a) {
            // The position moves by the average of the old and new velocity, so it must be updated
            // before dv is added. From rest under -9.8, dv is about -0.163 and the particle falls
            // about 0.00136 in one frame.
            float dv = kDt * (p.acceleration[a] - drag * p.velocity[a]);
            p.position[a] += kDt * (p.velocity[a] + dv / 2);
            p.velocity[a] += dv;
        }
    }
    // Larger z comes first, giving back-to-front order under the identity camera. The sort is in
    // place, so the next frame starts from this order.
    std::sort(particles.begin(), particles.end(),
              [](const CloudParticle& a, const CloudParticle& b) { return a.position[2] > b.position[2]; });
    // Corners run round a unit square from the top left, and the uv pairs below follow the same
    // order. With an identity camera the offsets need no rotation.
    const float corner[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (size_t i = 0; i < particles.size(); ++i) {
        for (int j = 0; j < 4; ++j) {
            CloudVertex& v = vertices[4 * i + j];
            v.position[0] = particles[i].position[0] + corner[j][0];
            v.position[1] = particles[i].position[1] + corner[j][1];
            v.position[2] = particles[i].position[2];
            v.color = 0xFFFFFFFFu;
            v.uv[0] = uv[2 * j];
            v.uv[1] = uv[2 * j + 1];
        }
        // The highest base is 4 * 9,999 = 39,996, so the casts lose nothing. Particle 2 has base 8
        // and writes 8, 9, 11, 11, 9, 10 to index slots 12 to 17.
        uint16_t b = uint16_t(4 * i);
        const uint16_t q[6] = {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 1),
                               uint16_t(b + 2)};
        std::copy(q, q + 6, indices.begin() + 6 * i);
    }
}

void BM_PlainLoopFrame(benchmark::State& state) {
    std::vector<CloudParticle> particles = MakeParticles();
    std::vector<CloudVertex> vertices(4 * kParticles);
    std::vector<uint16_t> indices(6 * kParticles);
    for (auto _ : state) {
        PlainFrame(particles, vertices, indices);
        benchmark::DoNotOptimize(vertices.data());
    }
}

// The two frames taken in turn within one run, each timed on its own: a
// load that comes and goes on the machine falls on both alike, so the ratio
// holds still where the two separate runs above drift apart.
double s_alternatingRatio = 0;

void BM_CloudBesidePlainLoop(benchmark::State& state) {
    GrCloudCore cloud;
    GrCloudParams params = {1.0f, {0, 0, 0}, {0, 0, 0}, 0.1f, {1e6f, 1e6f}, GR_CLOUD_QUAD_GEOMETRY};
    GrCloudCoreInit(&cloud, params);
    cloud.particles = MakeParticles();
    // Each side advances and sorts its own copy. The output buffers can be shared because their
    // contents are rewritten by each side and never carried over.
    std::vector<CloudParticle> particles = MakeParticles();
    std::vector<CloudVertex> vertices(4 * kParticles);
    std::vector<uint16_t> indices(6 * kParticles);
    GrMatrix camera = Camera();
    double cloudTime = 0, plainTime = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        GrCloudCoreUpdate(&cloud, kDt, 0, nullptr);
        GrCloudCoreOutput(&cloud, vertices.data(), indices.data(), camera, camera, 0x20000);
        benchmark::DoNotOptimize(vertices.data());
        // One clock reading ends the cloud's span and starts the plain loop's, so no time falls
        // between them.
        const auto t1 = std::chrono::steady_clock::now();
        PlainFrame(particles, vertices, indices);
        benchmark::DoNotOptimize(vertices.data());
        const auto t2 = std::chrono::steady_clock::now();
        cloudTime += std::chrono::duration<double>(t1 - t0).count();
        plainTime += std::chrono::duration<double>(t2 - t1).count();
    }
    // Divides total times instead of averaging per-frame ratios, so one disturbed frame weighs
    // little. A value of 1.5 means the cloud takes half as long again. The library may call this
    // function several times with growing iteration counts, and the last call's ratio is the one
    // kept.
    s_alternatingRatio = plainTime > 0 ? cloudTime / plainTime : 0;
    state.counters["cloud_over_plain"] = s_alternatingRatio;
}

BENCHMARK(BM_CloudFrame);
BENCHMARK(BM_PlainLoopFrame);
BENCHMARK(BM_CloudBesidePlainLoop);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // This ratio comes from the two separate runs. The one below is printed only if the
    // alternating benchmark ran, since the variable otherwise stays 0.
    reporter.PrintSpeedRatio("BM_CloudFrame", "BM_PlainLoopFrame");
    // The target: at most 1.5.
    if (s_alternatingRatio > 0)
        printf("time BM_CloudFrame / BM_PlainLoopFrame, frames taken in turn: %.2f\n", s_alternatingRatio);
    benchmark::Shutdown();
    return 0;
}
