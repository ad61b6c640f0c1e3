// Input routing beside a linear scan of the same rectangles: a tree of 1,000
// frames (20 windows of 48 buttons and one label strip each) takes a stream of
// pointer moves and clicks. Ours finds the frame under the pointer in
// drawing order from the top (from the kept hit areas of the frames, each
// frame whose area holds the point asked to refine its hit), keeps the
// hover and delivers the frame messages; the peer keeps the same
// rectangles in one array in drawing order, scans it from the top for the
// first that contains the point and takes the mouse, and calls one procedure
// per delivery. The last line prints the speed ratio.
#include "BenchRatio.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the render cache's draw list without a device
#include "Engine/Frame/FrameRect.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr unsigned kWindows = 20;
constexpr unsigned kGrid = 7;     // buttons per row
constexpr unsigned kButtons = 48;  // per window: 20 x (1 + 1 + 48) = 1,000 frames
constexpr float kScreenW = 1920, kScreenH = 1080;
constexpr unsigned kEvents = 512;

unsigned s_deliveries = 0;

int32_t CountProc(const FrameMsgHdr& hdr, void*, void*) {
    if (hdr.msgId == FRAME_MSG_MOUSE_MOVE || hdr.msgId == FRAME_MSG_MOUSE_DOWN || hdr.msgId == FRAME_MSG_MOUSE_UP ||
        hdr.msgId == FRAME_MSG_MOUSE_OVER)
        ++s_deliveries;
    return 0;
}

struct Layout {
    MathRect rect;
    bool takesMouse;
};

// Windows in a 5 x 4 grid, each with a label strip (no mouse) and a 7 x 7
// grid of buttons (one cell left empty), in drawing order.
std::vector<Layout> BuildLayout() {
    std::vector<Layout> frames;
    for (unsigned w = 0; w < kWindows; ++w) {
        const float x0 = float(w % 5) * 380 + 10, y0 = float(w / 5) * 265 + 10;
        frames.push_back({{x0, y0, x0 + 360, y0 + 250}, true});
        frames.push_back({{x0, y0 + 230, x0 + 360, y0 + 250}, false});
        for (unsigned i = 0; i < kButtons; ++i) {
            const float bx = x0 + 5 + float(i % kGrid) * 50, by = y0 + 5 + float(i / kGrid) * 31;
            frames.push_back({{bx, by, bx + 45, by + 28}, true});
        }
    }
    return frames;
}

std::vector<MathVec2> Points() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<MathVec2> points(kEvents);
    for (MathVec2& p : points)
        p = {unit(random), unit(random)};
    return points;
}

void BuildTree(const std::vector<Layout>& layout) {
    FrameInputInstall();
    FrameCacheRegister();
    FrameRootCreate();
    FrameApplyScreenSize(uint32_t(kScreenW), uint32_t(kScreenH), 1);
    FrameId window = 0;
    unsigned code = 0;
    for (const Layout& item : layout) {
        const bool isWindow = item.rect.x1 - item.rect.x0 == 360 && item.rect.y1 - item.rect.y0 == 250;
        const FrameId parent = isWindow ? 0 : window;
        const FrameId frame = FrameCreate(parent, 0, ++code, CountProc, 0, nullptr);
        const MathRect origin = parent ? FrameGetOuterRect(parent) : MathRect{};
        FrameSetRect(frame, {item.rect.x0 - origin.x0, item.rect.y0 - origin.y0},
                     {item.rect.x1 - item.rect.x0, item.rect.y1 - item.rect.y0});
        if (item.takesMouse)
            FrameSetMouseFlags(frame, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
        if (isWindow) {
            window = frame;
            FrameRectPass();
        }
    }
    FrameRectPass();
}

void Route(benchmark::State& state) {
    const std::vector<Layout> layout = BuildLayout();
    BuildTree(layout);
    const std::vector<MathVec2> points = Points();
    s_deliveries = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < kEvents; ++i) {
            const MathVec2 p = points[i];
            EventMouseData event = {5, 0, p.x, p.y, 0, 0};
            FrameInputOnMouse(EVENT_MOUSE_MOVE, &event, sizeof(event));
            if (i % 8 == 0) {
                event = {0, 0, p.x, p.y, 1, 0};
                FrameInputOnMouse(EVENT_BUTTON_DOWN, &event, sizeof(event));
                event.buttons = 0;
                FrameInputOnMouse(EVENT_BUTTON_UP, &event, sizeof(event));
            }
        }
    }
    state.counters["deliveries/event"] = double(s_deliveries) / double(state.iterations()) / kEvents;
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
    FrameRootDestroy();
    FrameReleaseDeadIds();
}

// The peer: the same rectangles in drawing order, scanned from the top.
struct PlainRouter {
    std::vector<Layout> frames;
    int hover = -1;
    int pressed = -1;
    void (*proc)(int frame, uint32_t msgId) = nullptr;

    int HitTest(MathVec2 p) const {
        for (size_t i = frames.size(); i-- > 0;) {
            const Layout& f = frames[i];
            if (f.takesMouse && f.rect.x0 <= p.x && p.x < f.rect.x1 && f.rect.y0 <= p.y && p.y < f.rect.y1)
                return int(i);
        }
        return -1;
    }
    void MoveTo(MathVec2 p) {
        const int under = HitTest(p);
        if (under != hover) {
            if (hover >= 0)
                proc(hover, FRAME_MSG_MOUSE_OVER);
            hover = under;
            if (hover >= 0)
                proc(hover, FRAME_MSG_MOUSE_OVER);
        }
        if (hover >= 0)
            proc(hover, FRAME_MSG_MOUSE_MOVE);
    }
    void Click(MathVec2 p) {
        pressed = HitTest(p);
        if (pressed >= 0)
            proc(pressed, FRAME_MSG_MOUSE_DOWN);
        if (pressed >= 0)
            proc(pressed, FRAME_MSG_MOUSE_UP);
        pressed = -1;
    }
};

void PlainProc(int, uint32_t) {
    ++s_deliveries;
}

void Linear(benchmark::State& state) {
    PlainRouter router;
    router.frames = BuildLayout();
    router.proc = PlainProc;
    const std::vector<MathVec2> points = Points();
    s_deliveries = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < kEvents; ++i) {
            const MathVec2 p = {points[i].x * kScreenW, points[i].y * kScreenH};
            router.MoveTo(p);
            if (i % 8 == 0)
                router.Click(p);
        }
        benchmark::DoNotOptimize(router.hover);
    }
    state.counters["deliveries/event"] = double(s_deliveries) / double(state.iterations()) / kEvents;
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
}

BENCHMARK(Route)->Name("route/hm");
BENCHMARK(Linear)->Name("route/linear");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("route/hm", "route/linear");
    benchmark::Shutdown();
    return 0;
}
