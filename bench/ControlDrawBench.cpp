// One UI frame (tick, prepare and render on a back-end that accepts
// everything) of 1,000 controls in 100 dialogs, a tenth of them animated
// (progress bars counting at a rate), beside 1,000 plain frames drawn as
// in FrameDrawBench (two quads each) of which a tenth are repainted every
// frame.
#include "BenchRatio.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Runs UI steps over two populations of frames that share one lazily made device. Each benchmark
// calls Start, builds its frames, times Step in the loop and ends with FrameShutdown, so the next
// run sets the frame system up afresh. The builders finish with a Step of their own, which keeps
// the first pass over new frames out of the timing. main then compares the two by their registered
// names.
constexpr unsigned kDialogs = 100;
constexpr unsigned kPerDialog = 10;
constexpr unsigned kFrames = kDialogs * kPerDialog;

int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

HGrDevice Device() {
    // Made on the first call and kept for the whole process, while the frame system comes and goes
    // around it. The entry is set before GrDevCreate asks for a device of the same interface.
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        return GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    }();
    return s_device;
}

// Calls the handler directly with a hand-built event, so no message loop takes part in the timing.
// The handled flag is local and its value is dropped.
void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
           void* out = nullptr) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

EventFrameResult s_result;

void Step() {
    const uint32_t ms = 16;
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
}

void Start() {
    static bool s_installed = false;
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so Start can run repeatedly. The flag keeps the input install to once per process,
    // whereas FrameInit pairs with each FrameShutdown.
    if (!s_installed) {
        FrameInputInstall();
        s_installed = true;
    }
    FrameInit(Device());
    const int32_t size[2] = {1920, 1080};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
}

int32_t DialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Names CtlDefDlgProc as the base while the class is being created; the other messages then go
    // on through FrameCallBase.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// Ten controls a dialog: four buttons (one a check box), two scroll bars,
// two sliders and two progress bars, one of which counts.
void BuildControls() {
    for (unsigned d = 0; d < kDialogs; ++d) {
        const FrameId dialog = FrameCreate(0, 0, d + 1, DialogProc, 0, nullptr);
        // Ten columns by ten rows: dialog 37 stands at (1330, 315). The last one ends at (1895,
        // 1045), inside the 1920 x 1080 window.
        FrameSetRect(dialog, {float(d % 10) * 190, float(d / 10) * 105}, {185, 100});
        for (unsigned c = 0; c < 4; ++c) {
            // Child codes stay distinct within a dialog: buttons take 1 to 4, scroll bars 5 and 6,
            // sliders 7 and 8, progress bars 9 and 10.
            const FrameId button = FrameCreate(dialog, c == 3 ? CTL_BTN_STYLE_CHECK : 0u, 1 + c, CtlBtnProc, 0, nullptr);
            FrameSetRect(button, {float(c) * 45, 75}, {40, 20});
        }
        for (unsigned c = 0; c < 2; ++c) {
            const FrameId bar = FrameCreate(dialog, 0, 5 + c, CtlScrollProc, 0, nullptr);
            FrameSetRect(bar, {150 + float(c) * 16, 0}, {12, 70});
            CtlScrollSetRange(bar, 0, 99);
            CtlScrollSetPage(bar, 10);
            const FrameId slider = FrameCreate(dialog, 0, 7 + c, CtlSliderProc, 0, nullptr);
            FrameSetRect(slider, {0, 50 - float(c) * 20}, {140, 16});
            CtlSliderSetRange(slider, 0, 10);
        }
        for (unsigned c = 0; c < 2; ++c) {
            const FrameId bar = FrameCreate(dialog, 0, 9 + c, CtlProgressProc, 0, nullptr);
            FrameSetRect(bar, {0, float(c) * 6}, {140, 5});
            // At 600 a second, counting through this range takes about 1,667 seconds of ticked
            // time, or some 104,000 steps.
            CtlProgressSetMax(bar, 1000000);
            if (c == 0)
                CtlProgressSetIncrementsPerSecond(bar, 600);  // ten steps every 16 ms frame
        }
    }
    Step();
}

int32_t PaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const uint32_t layers = static_cast<const FrameRepaintRec*>(data)->layers;
        // The mask bit matches the layer passed to the call: 0x1 is layer 0 and 0x10 is layer 4. A
        // mask of 0x10 alone adds just the inner quad.
        if (layers & 0x1)
            FrameAddSolidModel(hdr.frameId, {0, 0, 8, 8}, 0xFF336699, 0, nullptr);
        if (layers & 0x10)
            FrameAddSolidModel(hdr.frameId, {2, 2, 6, 6}, 0xFF996633, 4, nullptr);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

std::vector<FrameId> BuildPlain() {
    std::vector<FrameId> frames;
    for (unsigned d = 0; d < kDialogs; ++d) {
        const FrameId window = FrameCreate(0, 0, d + 1, PaintProc, 0, nullptr);
        FrameSetRect(window, {float(d % 10) * 190, float(d / 10) * 105}, {185, 100});
        frames.push_back(window);
        // Starts at 1 because the window itself is the first of its ten frames, which gives 1,000
        // in total.
        for (unsigned c = 1; c < kPerDialog; ++c) {
            const FrameId child = FrameCreate(window, 0, c, PaintProc, 0, nullptr);
            FrameSetRect(child, {float(c % 5) * 36, float(c / 5) * 50}, {34, 45});
            frames.push_back(child);
        }
    }
    Step();
    return frames;
}

void Controls(benchmark::State& state) {
    Start();
    BuildControls();
    for (auto _ : state)
        Step();
    FrameShutdown();
    // Counts the controls only; the 100 dialogs come on top of them.
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void Plain(benchmark::State& state) {
    Start();
    const std::vector<FrameId> frames = BuildPlain();
    for (auto _ : state) {
        // Each window is pushed just before its nine children, so a stride of 10 picks the 100
        // windows, as many as there are counting bars.
        for (size_t i = 0; i < frames.size(); i += 10)
            FrameInvalidateLayers(frames[i], 0x10);
        Step();
    }
    FrameShutdown();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

BENCHMARK(Controls)->Name("ui_frame_1000/controls");
BENCHMARK(Plain)->Name("ui_frame_1000/plain_frames");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("ui_frame_1000/controls", "ui_frame_1000/plain_frames");
    return 0;
}
