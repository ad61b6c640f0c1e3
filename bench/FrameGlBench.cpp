// The frame system's render step for 1,000 frames on Mesa's software
// rasteriser (an off-screen OpenGL ES device), in frames per second of the
// whole window, beside the same draw count written directly with GL: per
// frame its viewport and one textured quad drawn with a program of our
// own, its matrix and colour sent as uniforms.
//   hm: tick and render step (content, render cache replay, the device's
//       draw batches and state), each frame a solid quad in its viewport;
//   gl: the same viewports and quads with glViewport, glUniform* and
//       glDrawElements, one vertex array for all.
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kColumns = 40;
constexpr unsigned kRows = 25;
constexpr unsigned kFrames = kColumns * kRows;

uint32_t s_drawsPerStep;

int32_t PaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        if (request->layers & 0x1)
            FrameAddSolidModel(hdr.frameId, {1, 1, request->width - 1, request->height - 1},
                               0xFF000000 | (hdr.frameId * 2654435761u >> 8), 0, nullptr);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

void RenderFrames(benchmark::State& state) {
    HGrDevice device = BenchGlStartDevice(kContextWidth, kContextHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kContextWidth, kContextHeight);
    const MathVec2 screen = FrameGetScreenSize();
    const float w = screen.x / kColumns, h = screen.y / kRows;
    for (unsigned i = 0; i < kFrames; ++i) {
        const FrameId frame = FrameCreate(0, 0, i + 1, PaintProc, 0, nullptr);
        FrameSetRect(frame, {float(i % kColumns) * w, float(i / kColumns) * h}, {w, h});
    }
    BenchUiStep(device);
    s_drawsPerStep = BenchUiCountDraws(device);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    BenchUiStop(device);
}

// The same viewports, one solid-looking quad (a white texture times the
// colour) in each.
void DrawDirect(benchmark::State& state) {
    const GLsizei w = GLsizei(kContextWidth / kColumns), h = GLsizei(kContextHeight / kRows);
    BenchGlQuadPeer(state, kContextWidth, kContextHeight, s_drawsPerStep ? s_drawsPerStep : kFrames, 4, 0xFFFFFFFF,
                    [&](unsigned i, BenchGlQuadDraw* draw) {
                        const unsigned at = i % kFrames;
                        draw->rect = {GLint(at % kColumns) * w, GLint(at / kColumns) * h, w, h};
                    });
}

BENCHMARK(RenderFrames)->Name("render_1000_gl/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("render_1000_gl/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("render_1000_gl/hm/real_time", "render_1000_gl/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
