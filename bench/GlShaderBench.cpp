// Shader text production on the CPU: the fixed-function generator's token
// streams translated to GLSL ES 3.00 (what every new vertex-shader key costs
// before the driver compiles it), beside the generator alone, and the
// texture-stage fragment text; and the first use of a key on llvmpipe through
// the cache beside the driver's compile and link of the same texts.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Gles3/GlShaderCache.h"
#include "Engine/Gr/Gles3/GlShaderCompile.h"
#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Window/GrWindow.h"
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

// First use of a shader key on llvmpipe: through the cache (generation,
// translation and compile of the vertex shader, the texture-stage fragment
// shader from the cache, link) beside glCompileShader and glLinkProgram of the very same
// texts made beforehand. Mesa's own shader cache is off, so every compile
// is a real one.
struct GlBenchContext {
    GrWindow* window = nullptr;
    GlEglTarget target;
    bool ok = false;
    GlBenchContext() {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        window = GrWindowCreateHeadless("bench", 16, 16, nullptr, nullptr);
        target.kind = GL_DISPLAY_HEADLESS;
        ok = window && GlBindAcquire(target.kind) && GlEglCreateContext(&target) &&
             GlEglCreateSurface(&target, window);
    }
    ~GlBenchContext() {
        GlEglDestroy(&target);
        if (window) {
            GlBindRelease(target.kind);
            window->Destroy();
        }
    }
};

// Distinct keys: lights, haze and two texture-coordinate words.
std::vector<uint32_t> BenchKeyFlags() {
    std::vector<uint32_t> flags;
    for (uint32_t dir = 0; dir < 8; ++dir)
        for (uint32_t pt = 0; pt < 8; ++pt)
            for (uint32_t haze = 0; haze < 3; ++haze)
                flags.push_back(VS_FLAG_DIFFUSE | dir | pt << VS_FLAG_PT_LIGHTS_SHIFT | haze << VS_FLAG_HAZE_SHIFT);
    return flags;
}
const uint32_t kStageWords[] = {0, 0, 1u << 1 | 1u << 11, 4, 1, 0};
const uint32_t kKeyTexGen[2] = {0x0, 0x1};
constexpr uint32_t kKeyFormat = GLSL_FVF_POSITION | GLSL_FVF_NORMAL | GLSL_FVF_TEXCOORD0 | GLSL_FVF_TEXCOORD0 << 1;

void BM_FirstUseThroughCache(benchmark::State& state) {
    GlBenchContext context;
    if (!context.ok) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    const std::vector<uint32_t> keys = BenchKeyFlags();
    GlShaderCompilerGles gl;
    // The driver's compiler starts on its first use: one key of another
    // cache, untimed, as the raw side compiles one first.
    {
        GlShaderCache warm(&gl);
        const ConstMap* map;
        const uint32_t vs = warm.GetVertexShader(SHADER_INVALID_ID, keys.back(), kKeyFormat, 2, kKeyTexGen, 20, &map);
        const uint32_t fs = warm.GetTssFragmentShader(0, 0, 1, 0, 6, kStageWords);
        gl.DeleteProgram(gl.LinkProgram(vs, fs));
        glFinish();
    }
    auto cache = std::make_unique<GlShaderCache>(&gl);
    size_t next = 0;
    for (auto _ : state) {
        if (next == keys.size()) {
            state.PauseTiming();
            cache = std::make_unique<GlShaderCache>(&gl);
            next = 0;
            state.ResumeTiming();
        }
        const ConstMap* map;
        uint32_t vs = cache->GetVertexShader(SHADER_INVALID_ID, keys[next++], kKeyFormat, 2, kKeyTexGen, 20, &map);
        uint32_t fs = cache->GetTssFragmentShader(0, 0, 1, 0, 6, kStageWords);
        uint32_t program = gl.LinkProgram(vs, fs);
        glFinish();
        state.PauseTiming();
        gl.DeleteProgram(program);
        state.ResumeTiming();
    }
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstUseThroughCache)->Unit(benchmark::kMillisecond);

void BM_FirstUseRawCompileAndLink(benchmark::State& state) {
    GlBenchContext context;
    if (!context.ok) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    std::vector<std::string> texts;
    for (uint32_t flags : BenchKeyFlags()) {
        std::vector<uint32_t> tokens;
        ConstMap map;
        if (!GenerateVertexShader(&tokens, &map, flags, kKeyFormat, 2, kKeyTexGen, 20))
            continue;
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
        src.vertexFormat = kKeyFormat;
        GlslText text;
        if (GlslTranslate(src, &text))
            texts.push_back(text.text);
    }
    std::string fragment;
    GenerateTssFragmentText(0, 0, 1, 0, 6, kStageWords, &fragment);
    auto compile = [](GLenum type, const std::string& text) {
        GLuint shader = glCreateShader(type);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    // The texture-stage shader is made once, as the cache keeps it.
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    // The driver's compiler starts on its first use: one vertex shader,
    // untimed, as the cache side warms up with one key.
    {
        GLuint vs = compile(GL_VERTEX_SHADER, texts.back());
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glFinish();
        glDeleteProgram(program);
        glDeleteShader(vs);
    }
    size_t next = 0;
    for (auto _ : state) {
        GLuint vs = compile(GL_VERTEX_SHADER, texts[next++ % texts.size()]);
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint linked;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        glFinish();
        state.PauseTiming();
        glDeleteProgram(program);
        glDeleteShader(vs);
        state.ResumeTiming();
    }
    glDeleteShader(fs);
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstUseRawCompileAndLink)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_GenerateAndTranslate", "BM_GenerateVertexShader");
    reporter.PrintSpeedRatio("BM_FirstUseThroughCache", "BM_FirstUseRawCompileAndLink");
    benchmark::Shutdown();
    return 0;
}
