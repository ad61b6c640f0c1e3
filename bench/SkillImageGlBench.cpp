// The skill images on Mesa's software rasteriser (an off-screen OpenGL ES
// device) beside the same draws written directly with GL, in frames per
// second of the whole window:
//   hm: one UI frame (tick and render step) of 200 skill images of the
//       kit's first skills, each with a running recharge sweep and an
//       animated adrenaline fill over its icon and frame, with the content
//       kit's art and icons (the sweeps and fills change every frame);
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over the rectangle of the image it stands for, with glViewport,
//       glUniform* and glDrawElements (as GameBarsGlBench does).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kColumns = 20, kImages = 200;
constexpr float kSide = 56, kStep = 64;

uint32_t s_drawsPerStep;

BenchGlRect ImageRect(unsigned i) {
    return {GLint(4 + float(i % kColumns) * kStep), GLint(4 + float(i / kColumns) * kStep), GLsizei(kSide),
            GLsizei(kSide)};
}

void RenderImages(benchmark::State& state) {
    BenchArchive art;
    ContentFileSet files;
    std::string error;
    if (!BenchKitArt(&files, true, &error) || !art.Open(files, false, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kContextWidth, kContextHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kContextWidth, kContextHeight);
    GmCtlSkImageCacheAcquire();
    std::vector<FrameId> images;
    const float u = FrameGetUiScale();
    for (unsigned i = 0; i < kImages; ++i) {
        const FrameId image = FrameCreate(0, GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME, i + 1, GmCtlSkImageProc, 0, nullptr);
        const BenchGlRect r = ImageRect(i);
        FrameSetRect(image, {float(r.x) * u, float(r.y) * u}, {float(r.w) * u, float(r.h) * u});
        GmCtlSkImageSetSkill(image, 1 + i % 100);
        // A recharge of 20 to 60 s that runs through the whole benchmark,
        // from every start, and a fill of every share.
        const float total = 20 + float(i % 5) * 10;
        float recharge[2] = {total - float(i % 13), total};
        FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, recharge, nullptr);
        const uint32_t adrenaline[2] = {i % 9, 10};
        FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(adrenaline), nullptr);
        images.push_back(image);
    }
    // The icons are converted as they load: the steps before timing see
    // them drawn.
    for (int i = 0; i < 5; ++i)
        BenchUiStep(device);
    s_drawsPerStep = BenchUiCountDraws(device);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    for (FrameId image : images)
        FrameDestroy(image);
    BenchUiStep(device);
    GmCtlSkImageCacheRelease();
    BenchUiStop(device);
}

// The same number of draws, spread over the images' rectangles.
void DrawDirect(benchmark::State& state) {
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : 4 * kImages;
    BenchGlQuadPeer(state, kContextWidth, kContextHeight, draws, 64, 0xC0FFFFFF, [&](unsigned i, BenchGlQuadDraw* draw) {
        draw->rect = ImageRect(i * kImages / draws);
    });
}

BENCHMARK(RenderImages)->Name("skill_images_200/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("skill_images_200/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("skill_images_200/hm/real_time", "skill_images_200/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
