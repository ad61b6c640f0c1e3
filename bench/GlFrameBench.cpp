// Frames per second clearing and presenting 1280 x 720 through the renderer
// core and the OpenGL ES device (off screen, on Mesa's software rasteriser),
// beside the same clear and present made directly with EGL and GL. Each frame
// ends with a one-pixel read so both sides wait for the frame to be drawn.
// The device puts a window's depth clear off until a draw needs the depths,
// and a frame without draws needs none: the peer clears only the colour too,
// so that both do the same work for the same picture.
#include "bench/BenchRatio.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Window/GrWindow.h"

#include <GLES3/gl3.h>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

void BM_DeviceClearAndPresent(benchmark::State& state) {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    uint32_t frame = 0;
    for (auto _ : state) {
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff000000 | (frame++ & 0xff));
        GrDevEndFrame(device);
        WaitForFrame();
    }
    state.SetItemsProcessed(state.iterations());
    GrDevClose(device);
}

void BM_EglClearAndSwap(benchmark::State& state) {
    GrWindow* window = GrWindowCreateHeadless("bench", kWidth, kHeight, nullptr, nullptr);
    GlEglTarget target;
    target.kind = GL_DISPLAY_HEADLESS;
    if (!GlBindAcquire(target.kind) || !GlEglCreateContext(&target) || !GlEglCreateSurface(&target, window)) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    uint32_t frame = 0;
    for (auto _ : state) {
        glClearColor(0, 0, float(frame++ & 0xff) / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        eglSwapBuffers(target.display, target.surface);
        WaitForFrame();
    }
    state.SetItemsProcessed(state.iterations());
    GlEglDestroy(&target);
    GlBindRelease(target.kind);
    window->Destroy();
}

BENCHMARK(BM_DeviceClearAndPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EglClearAndSwap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_DeviceClearAndPresent", "BM_EglClearAndSwap");
    benchmark::Shutdown();
    return 0;
}
