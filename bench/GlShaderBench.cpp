// Shader text production on the CPU: the fixed-function generator's token
// streams translated to GLSL ES 3.00 (what every new vertex-shader key costs
// before the driver compiles it), beside the generator alone, and the
// texture-stage fragment text.
#include <benchmark/benchmark.h>

#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "bench/BenchRatio.h"

namespace {

using namespace IGles3;

constexpr uint32_t kFormat = GLSL_FVF_POSITION | GLSL_FVF_GROUP | GLSL_FVF_NORMAL | GLSL_FVF_TEXCOORD0;
constexpr uint32_t kFlags = VS_FLAG_DIFFUSE | VS_FLAG_DUAL_LIGHTING | 4 | 3 << 3;  // distance haze
const uint32_t kTexGen[3] = {0x0, 0x3B | 0x2000, 0x18 | 0x10000};

void BM_GenerateVertexShader(benchmark::State& state) {
    std::vector<uint32_t> tokens;
    ConstMap map;
    for (auto _ : state) {
        tokens.clear();
        map.clear();
        benchmark::DoNotOptimize(GenerateVertexShader(&tokens, &map, kFlags, kFormat, 3, kTexGen, 20));
    }
}
BENCHMARK(BM_GenerateVertexShader);

void BM_GenerateAndTranslate(benchmark::State& state) {
    std::vector<uint32_t> tokens;
    ConstMap map;
    GlslText text;
    size_t bytes = 0;
    for (auto _ : state) {
        tokens.clear();
        map.clear();
        GenerateVertexShader(&tokens, &map, kFlags, kFormat, 3, kTexGen, 20);
        std::vector<const char*> names;
        std::vector<uint32_t> regs;
        for (const ConstPair& p : map) {
            names.push_back(GrConstName(p.id));
            regs.push_back(p.regWord);
        }
        GlslSource src;
        src.tokens = tokens.data();
        src.tokenCount = tokens.size();
        src.constCount = uint32_t(names.size());
        src.names = names.data();
        src.regWords = regs.data();
        src.vertexFormat = kFormat;
        benchmark::DoNotOptimize(GlslTranslate(src, &text));
        bytes += text.text.size();
    }
    state.counters["translations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_GenerateAndTranslate);

void BM_TssFragmentText(benchmark::State& state) {
    const uint32_t words[] = {0, 0, 1u << 1 | 1u << 2 | 1u << 3, 4, 2, 1, 0};
    std::string text;
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateTssFragmentText(0, 0, 1, 0, 7, words, &text));
}
BENCHMARK(BM_TssFragmentText);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_GenerateAndTranslate", "BM_GenerateVertexShader");
    benchmark::Shutdown();
    return 0;
}
