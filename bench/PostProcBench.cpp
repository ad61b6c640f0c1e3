// One 1280 x 720 frame through the full post-processing chain (motion blur,
// HD bloom pyramid, colour grading with tint, FXAA) on the OpenGL ES device
// over Mesa's software rasteriser, beside the same scene drawn plainly, in
// one run. Each frame is finished (glFinish) before the next, so the times
// are the device's work, not the queueing. The target: the chain's frame
// within 3 x the plain frame. Beside the wall time each run reports the
// processor time of every thread per frame (cpu_ms), steadier on a loaded
// machine.
#include "bench/BenchRatio.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kBackground = 0xff202428;

struct Scene {
    HGrDevice device = nullptr;
    TArray<HGrModel> world;
    std::vector<HGrGeoset> geosets;
    std::vector<HGrMaterial> materials;
};

Scene& S() {
    static Scene s;
    return s;
}

// 200 coloured squares turned at random angles: edges for FXAA, bright
// parts for the bloom.
bool Setup() {
    Scene& s = S();
    if (s.device)
        return true;
    GlDdiSetHeadless(true);
    GlDdiInstall();
    s.device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!s.device)
        return false;
    GrDevSetModeMetric(s.device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(s.device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    GrDevUpdate(s.device);
    GrModelInstall();
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
        GrTransformIdentity(stack);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {-1, -1, 1, 1}, 1);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 200; ++i) {
        const float cx = next() * 2 - 1, cy = next() * 2 - 1, r = 0.02f + next() * 0.08f, a = next() * 6.28f;
        const float c = std::cos(a), sn = std::sin(a);
        float v[4][5];
        const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        for (int k = 0; k < 4; ++k) {
            v[k][0] = cx + (corners[k][0] * c - corners[k][1] * sn) * kHeight / kWidth;
            v[k][1] = cy + corners[k][0] * sn + corners[k][1] * c;
            v[k][2] = 0.5f;
            v[k][3] = v[k][4] = 0;
        }
        const uint16_t index[6] = {0, 2, 1, 0, 3, 2};
        HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, v, 6, index, 0);
        const uint32_t argb = 0xff000000u | uint32_t(next() * 0xFFFFFF);
        HGrMaterial material = GrBuildSolidColorMaterial(&argb, 0x80, 0);
        const HandleRec* geometry = HandleRecOf(geoset);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrModelSetTransform(model, 0);
        GrModelCaptureTransform(model);
        s.geosets.push_back(geoset);
        s.materials.push_back(material);
        s.world.Add(model);
    }
    return true;
}

// The process's processor time in ms, every thread's (Mesa's rasteriser
// threads included): the work a frame takes, which a loaded machine
// stretches far less than the wall time.
double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Per frame, of the last run of each.
double s_plainCpuMs = 0, s_chainCpuMs = 0;

void Finish() {
    GrDevEndFrame(S().device);
    glFinish();
}

// Every feature but the distortion and ambient occlusion: motion blur, HD
// bloom, grading with tint, FXAA. False when the device does not offer them.
bool EnableFullChain() {
    PostProcEnable(POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_OVERLAY | POST_FEATURE_MOTION_BLUR |
                   POST_FEATURE_COLOR | POST_FEATURE_FXAA);
    PostProcSetBloom(0.8f, 0);
    const uint8_t warm[4] = {0x60, 0xa0, 0xff, 0xff};
    PostProcSetColor(0.3f, warm, 0.8f);
    PostProcOverrideMotionBlur(0.3f, 1.0f);
    PostProcBlendIn(0.001f);
    for (int i = 0; i < 10; ++i)
        PostProcUpdate(0.016f);
    return PostProcGetState()->activePasses == (POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_MOTION_BLUR |
                                                POST_FEATURE_COLOR | POST_FEATURE_FXAA);
}

// Frames drawn before the timed ones: the first frames of a scene (or of a
// chain just enabled) make its programs, upload its buffers and textures and
// fault in their memory. In a short run those frames were most of the plain
// frame's time, while the chain's run, which comes later, had them behind it.
constexpr int kWarmUpFrames = 5;

void DrawPlain(Scene& s) {
    GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
    GrDevDrawModels(s.device, s.world.Count(), s.world.Ptr(), 0);
    GrDevFlush(s.device);
    Finish();
}

void BM_PlainFrame(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    Scene& s = S();
    for (int i = 0; i < kWarmUpFrames; ++i)
        DrawPlain(s);
    const double start = CpuMs();
    for (auto _ : state)
        DrawPlain(s);
    s_plainCpuMs = (CpuMs() - start) / double(state.iterations());
    state.counters["cpu_ms"] = s_plainCpuMs;
}

void BM_FullChainFrame(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    Scene& s = S();
    if (!EnableFullChain()) {
        state.SkipWithError("the device does not offer the full chain");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        PostProcManagerRender(s.world, nullptr, true, &kBackground);
        Finish();
    }
    const double start = CpuMs();
    for (auto _ : state) {
        PostProcManagerRender(s.world, nullptr, true, &kBackground);
        Finish();
    }
    s_chainCpuMs = (CpuMs() - start) / double(state.iterations());
    state.counters["cpu_ms"] = s_chainCpuMs;
    state.counters["passes"] = double(PostProcGetFrameStats().passes);
    PostProcDisable();
}

double s_alternatingWall = 0, s_alternatingCpu = 0;

double WallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds summed over a run that draws a plain frame and then the same
// frame through the chain as it is set, in turn, every iteration.
struct AlternatingTimes {
    double plainWall = 0, chainWall = 0, plainCpu = 0, chainCpu = 0;
};

AlternatingTimes RunAlternating(benchmark::State& state, Scene& s) {
    AlternatingTimes t;
    for (auto _ : state) {
        const double w0 = WallMs(), c0 = CpuMs();
        GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        GrDevDrawModels(s.device, s.world.Count(), s.world.Ptr(), 0);
        GrDevFlush(s.device);
        Finish();
        const double w1 = WallMs(), c1 = CpuMs();
        PostProcManagerRender(s.world, nullptr, true, &kBackground);
        Finish();
        const double w2 = WallMs(), c2 = CpuMs();
        t.plainWall += w1 - w0;
        t.chainWall += w2 - w1;
        t.plainCpu += c1 - c0;
        t.chainCpu += c2 - c1;
    }
    return t;
}

// The two frames taken in turn, a plain one and one through the full chain:
// the load that comes and goes on a shared machine falls on both alike, so
// their ratio holds steadier than that of two separate runs.
void BM_AlternatingFrames(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    Scene& s = S();
    if (!EnableFullChain()) {
        state.SkipWithError("the device does not offer the full chain");
        return;
    }
    const AlternatingTimes t = RunAlternating(state, s);
    s_alternatingWall = t.plainWall > 0 ? t.chainWall / t.plainWall : 0;
    s_alternatingCpu = t.plainCpu > 0 ? t.chainCpu / t.plainCpu : 0;
    state.counters["chain_over_plain"] = s_alternatingWall;
    state.counters["cpu_chain_over_plain"] = s_alternatingCpu;
    PostProcDisable();
}

// The chain built up one feature at a time (1: motion blur, 2: + HD bloom,
// 3: + grading, 4: + FXAA), to show what each pass costs.
void BM_ChainStage(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    Scene& s = S();
    const uint32_t stages[4] = {POST_FEATURE_MOTION_BLUR, POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD,
                                POST_FEATURE_COLOR, POST_FEATURE_FXAA};
    uint32_t features = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        features |= stages[i];
    PostProcEnable(features | POST_FEATURE_OVERLAY);
    if (features & POST_FEATURE_BLOOM)
        PostProcSetBloom(0.8f, 0);
    if (features & POST_FEATURE_COLOR) {
        const uint8_t warm[4] = {0x60, 0xa0, 0xff, 0xff};
        PostProcSetColor(0.3f, warm, 0.8f);
    }
    PostProcOverrideMotionBlur(0.3f, 1.0f);
    PostProcBlendIn(0.001f);
    for (int i = 0; i < 10; ++i)
        PostProcUpdate(0.016f);
    const double start = CpuMs();
    for (auto _ : state) {
        PostProcManagerRender(s.world, nullptr, true, &kBackground);
        Finish();
    }
    state.counters["cpu_ms"] = (CpuMs() - start) / double(state.iterations());
    state.counters["passes"] = double(PostProcGetFrameStats().passes);
    PostProcDisable();
}

// The pre-game scene's chain: ambient occlusion and HD bloom, beside plain
// frames taken in turn (ratios as in the alternating run above).
void BM_OcclusionAndBloomFrames(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    Scene& s = S();
    PostProcEnable(POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_OVERLAY | POST_FEATURE_SSAO);
    PostProcSetBloom(0.8f, 0);
    for (int i = 0; i < 10; ++i)
        PostProcUpdate(0.016f);
    if (PostProcGetState()->activePasses != (POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_SSAO)) {
        state.SkipWithError("the device does not offer ambient occlusion and HD bloom");
        PostProcDisable();
        return;
    }
    const AlternatingTimes t = RunAlternating(state, s);
    const double n = double(state.iterations());
    state.counters["chain_cpu_ms"] = t.chainCpu / n;
    state.counters["chain_over_plain"] = t.plainWall > 0 ? t.chainWall / t.plainWall : 0;
    state.counters["cpu_chain_over_plain"] = t.plainCpu > 0 ? t.chainCpu / t.plainCpu : 0;
    state.counters["passes"] = double(PostProcGetFrameStats().passes);
    PostProcDisable();
}

BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullChainFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainStage)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcclusionAndBloomFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Below 1: the chain's frame takes longer; the target is at least 1/3.
    reporter.PrintSpeedRatio("BM_FullChainFrame", "BM_PlainFrame");
    if (s_chainCpuMs > 0)
        printf("processor time BM_PlainFrame / BM_FullChainFrame: %.2f\n", s_plainCpuMs / s_chainCpuMs);
    // Above 1: the chain's frame takes longer; the target is at most 3.
    if (s_alternatingWall > 0)
        printf("frames taken in turn, chain / plain: time %.2f, processor time %.2f\n", s_alternatingWall,
               s_alternatingCpu);
    benchmark::Shutdown();
    return 0;
}
