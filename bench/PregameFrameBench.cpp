// Frames per second of the pre-game scene at 1280 x 720 through the frame
// system and the OpenGL ES device (off screen, on Mesa's software
// rasteriser): the scene's frame alone (its backdrop pass; the backdrop
// models are not in the kit, so it is the fog colour), and with a card
// carousel of five cards over it, each stepped, drawn and presented, beside a
// plain clear and present made directly with EGL and GL as in GlFrameBench.
// Each frame ends with a one-pixel read so both sides wait for the frame to
// be drawn.
// The counter cpu_ms_per_frame is the processor time of every thread (the
// rasteriser's included), steadier than wall time on a loaded machine.
#include "bench/BenchGl.h"
#include "bench/BenchRatio.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Window/GrWindow.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/PreGame/UiPregame.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kCards = 5;

// An empty data archive of the run's own: the cards' border art is asked of
// it (and found missing).
struct BenchArchive {
    BenchArchive() {
        char folder[] = "/tmp/hm-pregame-bench-XXXXXX";
        if (!mkdtemp(folder))
            return;
        m_folder = folder;
        const std::string path = m_folder + "/Hm.dat";
        char16_t wide[512];
        StrFromUtf8(wide, path.c_str(), 512);
        HArchive archive = FileOpenArchive(wide, FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            return;
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        m_made = true;
    }
    ~BenchArchive() {
        if (m_made)
            FileSetDefaultArchive(nullptr);
        if (!m_folder.empty())
            std::system(("rm -rf " + m_folder).c_str());
    }
    std::string m_folder;
    bool m_made = false;
};

void Step(uint32_t ms) {
    uint32_t handled = 0;
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
    FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
}

// The scene frame with a carousel of state.range(0) cards over it.
void BM_PregameFrame(benchmark::State& state) {
    const uint32_t cardCount = uint32_t(state.range(0));
    BenchArchive archive;
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    if (!device || !archive.m_made) {
        state.SkipWithError("no OpenGL ES 3 device or no archive");
        return;
    }
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(device);
    const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
    uint32_t handled = 0;
    FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
    FrameShowCursor(false);
    const UiPregameServices services = {[] {}, [](uint32_t) { return false; }, nullptr, nullptr};
    UiPregameSetServices(&services);

    const FrameId scene = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 5, UiPregameProc, 0, nullptr);
    const UiCardSelectParams params = {0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 5};
    const FrameId cards =
        FrameCreate(scene, FRAME_STYLE_FILL_PARENT, 10, UiCardSelectProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    const float whole[4] = {0, 0, 1, 1};
    for (uint32_t i = 0; i < cardCount; ++i) {
        const uint32_t colour = 0xFF203040 + i * 0x00201008;
        HGrMaterial material = GrBuildSolidColorMaterialSimple(&colour);
        UiCardSelectAdd(cards, true, material, whole);
        GrMaterialClose(material);
    }
    UiCardSelectSetSelected(cards, 2);
    for (int i = 0; i < 30; ++i)  // the cards have faded in
        Step(100);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        Step(16);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, cpuStart);
    state.SetItemsProcessed(state.iterations());
    FrameDestroy(scene);
    FrameShutdown();
    UiPregameSetServices(nullptr);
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
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        glClearColor(0, 0, float(frame++ & 0xff) / 255.0f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        eglSwapBuffers(target.display, target.surface);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, cpuStart);
    state.SetItemsProcessed(state.iterations());
    GlEglDestroy(&target);
    GlBindRelease(target.kind);
    window->Destroy();
}

BENCHMARK(BM_PregameFrame)->Arg(0)->Arg(kCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EglClearAndSwap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_PregameFrame/0", "BM_EglClearAndSwap");
    reporter.PrintSpeedRatio("BM_PregameFrame/5", "BM_EglClearAndSwap");
    benchmark::Shutdown();
    return 0;
}
