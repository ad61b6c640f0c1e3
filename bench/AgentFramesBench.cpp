// The game view's per-agent frames (a name label per agent, child code
// 0x3000000 + agent) replaced by code, as the routing does when an agent's
// label comes again, with 100, 1,000 and 10,000 agents holding a frame each,
// beside std::unordered_map erasing and inserting the same agent ids. A
// replace finds the old frame by its code and files the new one by depth and
// code; neither may walk the view's children, so the time per replace must
// stay within 2x from 100 to 10,000 frames. The last lines print that growth
// for both and the speed ratio at each size.
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>

namespace {

constexpr uint32_t kFirstAgent = 1000;
const int kSizes[] = {100, 1000, 10000};

int32_t LabelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

FrameId MakeView() {
    static const GmViewServices none{};
    GmViewSetServices(&none);
    GmViewSetRouteProc(GM_ROUTE_PROC_NAME_LABEL, LabelProc);
    FrameRootCreate();
    return FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
}

void ReplaceFrames(benchmark::State& state) {
    const uint32_t count = uint32_t(state.range(0));
    const FrameId view = MakeView();
    for (uint32_t i = 0; i < count; ++i)
        GmViewAddAgentFrame(view, GM_ROUTE_NAME_LABEL, kFirstAgent + i, 0, GM_ROUTE_PROC_NAME_LABEL);
    uint32_t next = 0;
    for (auto _ : state) {
        GmViewAddAgentFrame(view, GM_ROUTE_NAME_LABEL, kFirstAgent + next, 0, GM_ROUTE_PROC_NAME_LABEL);
        if (++next == count) {
            next = 0;
            FrameReleaseDeadIds();  // as the frame tick does, so ids are reused
        }
    }
    if (!FrameGetChild(view, GM_ROUTE_NAME_LABEL + kFirstAgent + count - 1))
        state.SkipWithError("the last agent's label is missing");
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmViewSetRouteProc(GM_ROUTE_PROC_NAME_LABEL, nullptr);
}

struct Label {
    uint32_t code;
    uintptr_t record;
};

void ReplaceMap(benchmark::State& state) {
    const uint32_t count = uint32_t(state.range(0));
    std::unordered_map<uint32_t, Label> labels;
    for (uint32_t i = 0; i < count; ++i)
        labels.emplace(kFirstAgent + i, Label{GM_ROUTE_NAME_LABEL + kFirstAgent + i, 0});
    uint32_t next = 0;
    for (auto _ : state) {
        const uint32_t agent = kFirstAgent + next;
        labels.erase(agent);
        benchmark::DoNotOptimize(labels.emplace(agent, Label{GM_ROUTE_NAME_LABEL + agent, 0}));
        if (++next == count)
            next = 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int size : kSizes) {
        benchmark::RegisterBenchmark("agentframes/frames", ReplaceFrames)->Arg(size);
        benchmark::RegisterBenchmark("agentframes/unordered_map", ReplaceMap)->Arg(size);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int size : kSizes)
        reporter.PrintSpeedRatio("agentframes/frames", "agentframes/unordered_map", std::to_string(size));
    reporter.PrintGrowth("agentframes/frames", "100", "10000");
    reporter.PrintGrowth("agentframes/unordered_map", "100", "10000");
    benchmark::Shutdown();
    return 0;
}
