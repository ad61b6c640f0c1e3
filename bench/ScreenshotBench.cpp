// A 1280 x 720 screenshot of a drawn window on Mesa's software rasteriser
// (an off-screen OpenGL ES device), beside the same picture read and
// compressed directly:
//   hm: UiScreenCaptureRequest and UiScreenCaptureSave after the render
//       step, as the root frame runs them (file name, read-back through the
//       device, JPEG at quality 95, file written, chat line);
//   peer: glReadPixels of the same pixels, libjpeg-turbo's tjCompress2 at
//       quality 95 with 4:2:0 sampling, the file written.
// Both flush the frame's drawing before their clock starts and delete the
// file after it stops, so each iteration times one whole capture.
#include "BenchRatio.h"

#include "Base/Os/OsPath.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Ui/UiScreenCapture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr unsigned kColumns = 40;
constexpr unsigned kRows = 25;

enum Mode { MODE_NONE, MODE_HM, MODE_PEER };
Mode s_mode;
double s_seconds;
HGrDevice s_device;
std::string s_folder;
std::u16string s_folderWide;
tjhandle s_turbo;
std::vector<uint8_t> s_pixels;
std::vector<uint8_t> s_jpeg;

void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
           void* out = nullptr) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

void PeerCapture() {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(kWidth), GLsizei(kHeight), GL_RGBA, GL_UNSIGNED_BYTE, s_pixels.data());
    unsigned char* out = s_jpeg.data();
    unsigned long bytes = s_jpeg.size();
    if (tjCompress2(s_turbo, s_pixels.data(), int(kWidth), 0, int(kHeight), TJPF_RGBA, &out, &bytes, TJSAMP_420, 95,
                    TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
        return;
    const std::string path = s_folder + "/Screens/peer.jpg";
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(out, 1, bytes, file);
        fclose(file);
    }
}

// Colourful cells with a gradient inside each, so the encoder has edges
// and slopes to work on as in a game's picture.
int32_t CellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        if (request->layers & 0x1) {
            const uint32_t base = 0xFF000000 | (hdr.frameId * 2654435761u >> 8);
            FrameAddSolidModel(hdr.frameId, {1, 1, request->width - 1, request->height / 2}, base, 0, nullptr);
            FrameAddSolidModel(hdr.frameId, {1, request->height / 2, request->width - 1, request->height - 1},
                               base ^ 0x00405060, 0, nullptr);
        }
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_POST_RENDER && s_mode != MODE_NONE) {
        GrDevFlush(s_device);
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        if (s_mode == MODE_HM) {
            UiScreenCaptureRequest(true);
            UiScreenCaptureSave();
        } else {
            PeerCapture();
        }
        s_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

bool Start() {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    s_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!s_device)
        return false;
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    GrDevSetMode(s_device, GR_MODE_WINDOWED);
    FrameInstallRendererHooks();
    FrameInit(s_device);
    const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    const MathVec2 screen = FrameGetScreenSize();
    const float w = screen.x / kColumns, h = screen.y / kRows;
    for (unsigned i = 0; i < kColumns * kRows; ++i) {
        const FrameId frame = FrameCreate(0, 0, i + 1, CellProc, 0, nullptr);
        FrameSetRect(frame, {float(i % kColumns) * w, float(i / kColumns) * h}, {w, h});
        if (i == 0)
            FrameRegisterMsg(frame, FRAME_MSG_POST_RENDER);
    }
    char folder[] = "/tmp/hm-screenshot-bench-XXXXXX";
    if (!mkdtemp(folder))
        return false;
    s_folder = folder;
    s_folderWide.assign(s_folder.begin(), s_folder.end());
    UiScreenSetUserDataFolder(s_folderWide.c_str());
    s_turbo = tjInitCompress();
    s_pixels.resize(size_t(kWidth) * kHeight * 4);
    s_jpeg.resize(tjBufSize(int(kWidth), int(kHeight), TJSAMP_420));
    return true;
}

void Step() {
    const uint32_t ms = 16;
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &result);
}

void RemovePictures() {
    for (const char* name : {"/Screens/hm001.jpg", "/Screens/peer.jpg"})
        unlink((s_folder + name).c_str());
}

void Capture(benchmark::State& state, Mode mode) {
    if (!s_device && !Start()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    // Warm: the first read-back and the first encode set their buffers up.
    s_mode = mode;
    Step();
    RemovePictures();
    for (auto _ : state) {
        Step();
        state.SetIterationTime(s_seconds);
        RemovePictures();
    }
    s_mode = MODE_NONE;
}

void Hm(benchmark::State& state) {
    Capture(state, MODE_HM);
}
void Peer(benchmark::State& state) {
    Capture(state, MODE_PEER);
}

}  // namespace

BENCHMARK(Hm)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Peer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("Hm/min_time:2.000/manual_time", "Peer/min_time:2.000/manual_time");
    if (s_device) {
        UiScreenSetUserDataFolder(nullptr);
        FrameShutdown();
        FrameSetTextureHooks(nullptr);
        GrDevClose(s_device);
        tjDestroy(s_turbo);
        rmdir((s_folder + "/Screens").c_str());
        rmdir(s_folder.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
