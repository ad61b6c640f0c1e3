// The frame system's tick and render step for a tree of 500 frames (50
// windows of 9 children), each frame drawing two quads, beside the same
// draws written directly: one viewport and two model draws per frame, in the
// same order, on a back-end that accepts everything. "steady" replays the
// recorded command list; "change" repaints one frame and records again.
#include "BenchRatio.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Drives the frame system by hand, without a window or event loop: Event wraps a payload as an
// engine event, and Step sends one tick and one render. StartTree builds the tree and takes the
// first step, after which the two frame cases differ only in whether something is invalidated
// before each step. The direct case issues its draws on the same device, so the back-end costs the
// same on both sides.
constexpr unsigned kWindows = 50;
constexpr unsigned kChildren = 9;
constexpr unsigned kFrames = kWindows * (kChildren + 1);

int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

HGrDevice Device() {
    // Made on the first call and kept for the whole run, so all cases share one device. The entry
    // is set before the device is created on that interface.
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        return GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    }();
    return s_device;
}

int32_t PaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        // Bit n of the mask asks for layer n: 0x1 goes with layer 0 and 0x10 with layer 4 in the
        // calls below. A request for 0x10 alone therefore adds only the second quad.
        const uint32_t layers = static_cast<const FrameRepaintRec*>(data)->layers;
        if (layers & 0x1)
            FrameAddSolidModel(hdr.frameId, {0, 0, 8, 8}, 0xFF336699, 0, nullptr);
        if (layers & 0x10)
            FrameAddSolidModel(hdr.frameId, {2, 2, 6, 6}, 0xFF996633, 4, nullptr);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
           void* out = nullptr) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

EventFrameResult s_result;

void Step() {
    // A fixed step, so the time the frames see does not depend on how fast the loop runs.
    const uint32_t ms = 16;
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
}

std::vector<FrameId> StartTree() {
    FrameInit(Device());
    const int32_t size[2] = {1920, 1080};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    std::vector<FrameId> frames;
    for (unsigned w = 0; w < kWindows; ++w) {
        const FrameId window = FrameCreate(0, 0, w + 1, PaintProc, 0, nullptr);
        // Ten windows to a row: the last, w = 49, starts at (1620, 800) and ends at (1790, 990),
        // inside the 1920 x 1080 screen.
        FrameSetRect(window, {float(w % 10) * 180, float(w / 10) * 200}, {170, 190});
        frames.push_back(window);
        for (unsigned c = 0; c < kChildren; ++c) {
            const FrameId child = FrameCreate(window, 0, c + 1, PaintProc, 0, nullptr);
            FrameSetRect(child, {float(c % 3) * 55 + 5, float(c / 3) * 60 + 5}, {50, 55});
            frames.push_back(child);
        }
    }
    // The first step paints and records everything, which keeps that one-time work out of the
    // timed loops.
    Step();
    return frames;
}

void RenderSteady(benchmark::State& state) {
    StartTree();
    for (auto _ : state)
        Step();
    // Undoes StartTree's FrameInit. The library may call this function several times while it
    // settles the iteration count, and each call builds a new tree.
    FrameShutdown();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void RenderChange(benchmark::State& state) {
    const std::vector<FrameId> frames = StartTree();
    unsigned at = 0;
    for (auto _ : state) {
        // Walks the tree in creation order, one frame per step: window 0, its nine children,
        // window 1, and back to the start after 500 steps. Only the layer 4 quad is invalidated.
        FrameInvalidateLayers(frames[at++ % frames.size()], 0x10);
        Step();
    }
    FrameShutdown();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

// The same draws written directly: per frame its viewport and its two
// models.
void RenderDirect(benchmark::State& state) {
    HGrDevice device = Device();
    GrModelInstall();
    struct Item {
        MathRect viewport;
        HGrModel models[2];
    };
    std::vector<Item> items(kFrames);
    for (unsigned i = 0; i < kFrames; ++i) {
        const GrQuad quads[2] = {{{0, 0, 8, 8}, 0, 0, 1, 1}, {{2, 2, 6, 6}, 0, 0, 1, 1}};
        // Viewports are fractions of the screen, in 40 columns and 13 rows, since 500 / 40 = 12.5.
        // Frame 499 gets column 19 of row 12.
        items[i].viewport = {float(i % 40) / 40, float(i / 40) / 13, float(i % 40 + 1) / 40, float(i / 40 + 1) / 13};
        items[i].models[0] = GrModelCreateQuads(1, &quads[0], 0, 0);
        items[i].models[1] = GrModelCreateQuads(1, &quads[1], 0, 0);
    }
    const auto frame = [&] {
        GrDevUpdate(device);
        for (const Item& item : items) {
            GrDevSetViewport(device, item.viewport);
            // Two calls with one model each, not one call with two, to match the two separate
            // quads PaintProc adds.
            GrDevDrawModels(device, 1, &item.models[0], GR_DRAW_KEEP_DEPTHS);
            GrDevDrawModels(device, 1, &item.models[1], GR_DRAW_KEEP_DEPTHS);
        }
        GrDevSetViewport(device, {0, 0, 1, 1});
        GrDevEndFrame(device);
    };
    // Warmed up as ours is: the first frames make the device's objects.
    frame();
    frame();
    for (auto _ : state)
        frame();
    for (Item& item : items) {
        GrModelClose(item.models[0]);
        GrModelClose(item.models[1]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

BENCHMARK(RenderSteady)->Name("render_500/hm_steady");
BENCHMARK(RenderChange)->Name("render_500/hm_change");
BENCHMARK(RenderDirect)->Name("render_500/direct");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("render_500/hm_steady", "render_500/direct");
    reporter.PrintSpeedRatio("render_500/hm_change", "render_500/direct");
    return 0;
}
