// CPU skinning: ConvertFvf placing 100k vertices (position, group, normal,
// one texture set) by 4 matrices into position, normal, texture set, beside
// a plain GLM loop doing the same work on the same vertices.
#include "Engine/Gr/GrFvf.h"
#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kCount = 100000;
// Position 12, group 4, normal 12 and texture set 8 make 36 bytes; the destination drops the group
// and has 32. These sizes are repeated as plain numbers below, so a changed format has to be
// followed there.
constexpr uint32_t kSource = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_NORMAL | GR_FVF_TEXCOORD0;  // 36 bytes
constexpr uint32_t kDest = GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_TEXCOORD0;                   // 32 bytes

struct Input {
    std::vector<uint8_t> vertices;
    GrMatrix matrices[4];
    glm::mat4 glmMatrices[4];
};

// Built on the first call and kept until the process ends, so both benchmarks read the same
// vertices. The fixed seed gives the same input on each run.
const Input& Data() {
    static const Input* const s_input = [] {
        auto* in = new Input;
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> value(-1, 1);
        in->vertices.resize(size_t(kCount) * 36);
        for (uint32_t v = 0; v < kCount; ++v) {
            float f[9];
            for (float& x : f)
                x = value(rng);
            const uint32_t group = rng() % 4;
            uint8_t* p = &in->vertices[size_t(v) * 36];
            memcpy(p, f, 12);
            memcpy(p + 12, &group, 4);
            // Five floats, f[3] to f[7]: the normal lands at offset 16 and the texture set at 28.
            memcpy(p + 16, f + 3, 20);
        }
        for (int m = 0; m < 4; ++m) {
            in->glmMatrices[m] = glm::mat4(1.0f);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    in->matrices[m].m[r][c] = value(rng);
                    // GLM indexes the column first, so m[1][3], the y translation, goes to [3][1].
                    // The bottom row keeps the identity's 0, 0, 0, 1.
                    in->glmMatrices[m][c][r] = in->matrices[m].m[r][c];
                }
            in->matrices[m].flags = GR_MATRIX_ROTATION;
        }
        return in;
    }();
    return *s_input;
}

void BM_ConvertFvfSkin(benchmark::State& state) {
    const Input& in = Data();
    std::vector<uint8_t> out(size_t(kCount) * 32);
    for (auto _ : state) {
        ConvertFvf(out.data(), 0, kDest, in.vertices.data(), kSource, kCount, in.matrices, 4, true);
        // Keeps the compiler from dropping writes to a buffer that nothing reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one vertex, so the reported rate is vertices per second.
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_GlmSkin(benchmark::State& state) {
    const Input& in = Data();
    std::vector<uint8_t> out(size_t(kCount) * 32);
    for (auto _ : state) {
        const uint8_t* s = in.vertices.data();
        uint8_t* d = out.data();
        for (uint32_t v = 0; v < kCount; ++v, s += 36, d += 32) {
            glm::vec3 p, n;
            memcpy(&p, s, 12);
            const glm::mat4& m = in.glmMatrices[s[12] & 3];
            memcpy(&n, s + 16, 12);
            const glm::vec3 tp = glm::vec3(m * glm::vec4(p, 1.0f));
            // The 3 x 3 part leaves the translation out of the normal, while w = 1 above brings it
            // into the position. The result is not normalised.
            const glm::vec3 tn = glm::mat3(m) * n;
            memcpy(d, &tp, 12);
            memcpy(d + 12, &tn, 12);
            memcpy(d + 24, s + 28, 8);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_ConvertFvfSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmSkin)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ConvertFvfSkin", "BM_GlmSkin");
    benchmark::Shutdown();
    return 0;
}
