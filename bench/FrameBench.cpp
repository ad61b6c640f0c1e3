// The frame system beside a plain walk over a vector holding the same tree:
// 10,000 frames (fan-out 8) created and destroyed, laid out (every rect
// recomputed after a screen reset) and sent one broadcast each. The peer
// keeps each node's placement in a vector in creation order, computes the
// same rects from its parent's, and calls one procedure per node through a
// function pointer. Each case runs as "<case>/hm" and "<case>/vector"; the
// last lines print time hm / vector per frame (above 1: the frame system
// costs that many times the bare walk).
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned kFrames = 10000;
constexpr unsigned kFanOut = 8;
constexpr uint32_t kBroadcast = UI_MSG_FIRST + 1;

unsigned s_calls = 0;

int32_t CountProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == kBroadcast) {
        ++s_calls;
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// Frame i (from 1) has parent (i - 1) / kFanOut, 0 being the root.
unsigned ParentOf(unsigned index) {
    return (index - 1) / kFanOut;
}

MathVec2 PositionOf(unsigned index) {
    return {float(index % 7), float(index % 5)};
}

std::vector<FrameId> BuildTree(bool subscribe) {
    std::vector<FrameId> ids(kFrames + 1);
    ids[0] = FrameRootCreate();
    FrameApplyScreenSize(1920, 1080, 1);
    for (unsigned i = 1; i <= kFrames; ++i) {
        ids[i] = FrameCreate(ids[ParentOf(i)], 0, i, CountProc, 0, nullptr);
        FrameSetRect(ids[i], PositionOf(i), {64, 32});
        if (subscribe)
            FrameRegisterMsg(ids[i], kBroadcast);
    }
    return ids;
}

void DestroyTree() {
    FrameRootDestroy();
    FrameReleaseDeadIds();
}

// The peer: nodes in creation order, each after its parent.
struct PlainNode {
    unsigned parent;
    float x, y, w, h;
    MathRect rect;
    int32_t (*proc)(unsigned node, uint32_t msgId, void* data);
};

int32_t PlainProc(unsigned, uint32_t msgId, void*) {
    if (msgId == kBroadcast)
        ++s_calls;
    return 0;
}

std::vector<PlainNode> BuildPlain() {
    std::vector<PlainNode> nodes(kFrames + 1);
    nodes[0] = {0, 0, 0, 1920, 1080, {0, 0, 1920, 1080}, PlainProc};
    for (unsigned i = 1; i <= kFrames; ++i) {
        const MathVec2 p = PositionOf(i);
        nodes[i] = {ParentOf(i), p.x, p.y, 64, 32, {}, PlainProc};
    }
    return nodes;
}

void CreateHm(benchmark::State& state) {
    for (auto _ : state) {
        BuildTree(false);
        DestroyTree();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void CreateVector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<PlainNode> nodes = BuildPlain();
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void LayoutHm(benchmark::State& state) {
    BuildTree(false);
    FrameRectPass();
    for (auto _ : state) {
        FrameResetGeometry();
        FrameRectPass();
    }
    DestroyTree();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void LayoutVector(benchmark::State& state) {
    std::vector<PlainNode> nodes = BuildPlain();
    for (auto _ : state) {
        for (unsigned i = 1; i <= kFrames; ++i) {
            PlainNode& node = nodes[i];
            const MathRect& parent = nodes[node.parent].rect;
            node.rect = {parent.x0 + node.x, parent.y0 + node.y, parent.x0 + node.x + node.w,
                         parent.y0 + node.y + node.h};
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void BroadcastHm(benchmark::State& state) {
    BuildTree(true);
    for (auto _ : state)
        FrameBroadcast(kBroadcast, nullptr, nullptr);
    DestroyTree();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void BroadcastVector(benchmark::State& state) {
    std::vector<PlainNode> nodes = BuildPlain();
    for (auto _ : state) {
        for (unsigned i = 1; i <= kFrames; ++i)
            nodes[i].proc(i, kBroadcast, nullptr);
        benchmark::DoNotOptimize(s_calls);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)  // nanoseconds per iteration
            m_times[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    void Print(const char* name) {
        const std::string hm = std::string(name) + "/hm", peer = std::string(name) + "/vector";
        if (m_times.count(hm) && m_times.count(peer) && m_times[peer] > 0)
            printf("%s per frame: hm %.1f ns, vector %.1f ns, hm / vector %.2f\n", name,
                   m_times[hm] / kFrames, m_times[peer] / kFrames, m_times[hm] / m_times[peer]);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

BENCHMARK(CreateHm)->Name("Create/hm")->Unit(benchmark::kMicrosecond);
BENCHMARK(CreateVector)->Name("Create/vector")->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutHm)->Name("Layout/hm")->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutVector)->Name("Layout/vector")->Unit(benchmark::kMicrosecond);
BENCHMARK(BroadcastHm)->Name("Broadcast/hm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BroadcastVector)->Name("Broadcast/vector")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print("Create");
    reporter.Print("Layout");
    reporter.Print("Broadcast");
    benchmark::Shutdown();
    return 0;
}
