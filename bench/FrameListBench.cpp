// 5,000 items added to a sorted frame list one by one (each goes to its
// sorted place as it is added), beside creating the same 5,000 item frames
// in the same order unsorted and sorting them once. Items carry their key
// in their user data; the keys are a fixed shuffle.
#include "BenchRatio.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Builds the same list in two ways that differ in when the sort function is set: before the first
// item or after the last. Keys reach the items through s_nextKey, which each loop writes just
// before adding an item and ItemProc copies into the new frame. Only making and filling the list
// is timed, and each pass starts with an empty one.
constexpr uint32_t kItems = 5000;

std::vector<uint32_t> Keys(bool ascending) {
    std::vector<uint32_t> keys(kItems);
    for (uint32_t i = 0; i < kItems; ++i)
        keys[i] = i;
    if (!ascending)
        std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

uint32_t s_nextKey;

int32_t ItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameSetUserData(hdr.frameId, s_nextKey);
    return FrameCallBase(hdr, data, out);
}

uint32_t ByKey(FrameId a, FrameId b) {
    // Keys 7 and 3 give 1, 3 and 7 give 0. The keys are 0 to 4,999 without repeats, so two
    // different items never tie.
    return FrameGetUserData(a) > FrameGetUserData(b) ? 1 : 0;
}

void SortedAdds(benchmark::State& state, bool ascending) {
    const std::vector<uint32_t> keys = Keys(ascending);
    FrameRootCreate();
    for (auto _ : state) {
        const FrameId list = FrameCreate(0, 0, 1, CtlFrameListProc, 0, nullptr);
        CtlFrameListSetSortFunc(list, ByKey);
        for (uint32_t i = 0; i < kItems; ++i) {
            s_nextKey = keys[i];
            CtlFrameListAddItem(list, 0, i + 1, ItemProc, 0);
        }
        // Teardown is left out of the time. It has to happen in each pass, since the next one
        // creates its list under the same parent with the same code, 1.
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

void CreateThenSort(benchmark::State& state, bool ascending) {
    const std::vector<uint32_t> keys = Keys(ascending);
    FrameRootCreate();
    for (auto _ : state) {
        const FrameId list = FrameCreate(0, 0, 1, CtlFrameListProc, 0, nullptr);
        for (uint32_t i = 0; i < kItems; ++i) {
            s_nextKey = keys[i];
            CtlFrameListAddItem(list, 0, i + 1, ItemProc, 0);
        }
        // Set inside the timed part, so the one sort of all 5,000 items counts towards the result.
        CtlFrameListSetSortFunc(list, ByKey);
        state.PauseTiming();
        FrameDestroy(list);
        FrameReleaseDeadIds();
        state.ResumeTiming();
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

// The last argument is the ascending flag, so false means shuffled keys. Name replaces the
// generated name, and main looks the results up by these strings.
BENCHMARK_CAPTURE(SortedAdds, shuffled, false)->Name("framelist_5000/sorted_adds/shuffled")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateThenSort, shuffled, false)->Name("framelist_5000/create_then_sort/shuffled")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedAdds, ascending, true)->Name("framelist_5000/sorted_adds/ascending")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateThenSort, ascending, true)->Name("framelist_5000/create_then_sort/ascending")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("framelist_5000/sorted_adds/shuffled", "framelist_5000/create_then_sort/shuffled");
    reporter.PrintSpeedRatio("framelist_5000/sorted_adds/ascending", "framelist_5000/create_then_sort/ascending");
    return 0;
}
