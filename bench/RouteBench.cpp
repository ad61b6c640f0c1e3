// The game view's broadcast routing beside a direct call: every routed id
// that has a handler is broadcast through the frame system ("broadcast":
// the frame system finds the subscribed frames, the game view among its
// heads-up display elements, and the view's procedure finds the id's row
// and runs its handler) beside the same handlers called straight from the
// routing table ("direct"). The payloads are zeroed records large enough
// for every row; the effects count calls and do nothing else. The last line
// prints the speed ratio (direct time / broadcast time; the routing's
// overhead is acceptable at 0.25 or more).
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

unsigned s_effects = 0;

GmRouteEffects CountingEffects() {
    GmRouteEffects e{};
    e.chatLine = [](uint32_t, uint32_t, TextCodedString) { ++s_effects; };
    e.cameraForget = [](uint32_t) { ++s_effects; };
    e.cameraFollow = [](uint32_t) { ++s_effects; };
    e.cameraFollowMarker = [](uint32_t) { ++s_effects; };
    e.cameraRemoveEffect = [](uint32_t) { ++s_effects; };
    e.cameraJitter = [](float, float) { ++s_effects; };
    e.cameraShake = [](float, float, float) { ++s_effects; };
    e.cameraMode = [](uint32_t, bool) { ++s_effects; };
    e.agentViewsShown = [](bool) { ++s_effects; };
    e.worldDarkened = [](bool) { ++s_effects; };
    return e;
}

// The routed ids with a handler, except those that open windows (their
// windows' creation would be most of what is measured).
std::vector<uint32_t> RoutedIds() {
    static const uint32_t kWindowIds[] = {0x10000028, 0x10000040, 0x10000041, 0x10000043, 0x10000044,
                                          0x10000052, 0x100000a4, 0x1000016d, 0x1000018a, 0x10000190,
                                          0x10000193, 0x10000196, 0x10000199, 0x1000019b, 0x1000019c,
                                          0x100001ab};
    uint32_t count = 0;
    const GmRouteRow* rows = GmRouteGetRows(&count);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        bool window = false;
        for (uint32_t id : kWindowIds)
            window |= rows[i].id == id;
        if (rows[i].handler && !window)
            ids.push_back(rows[i].id);
    }
    return ids;
}

FrameId MakeView() {
    static const GmViewServices none{};
    GmViewSetServices(&none);
    const GmRouteEffects effects = CountingEffects();
    GmViewSetRouteEffects(&effects);
    FrameRootCreate();
    return FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
}

void Run(benchmark::State& state, bool broadcast) {
    const FrameId view = MakeView();
    const std::vector<uint32_t> ids = RoutedIds();
    alignas(8) uint32_t payload[32] = {};
    alignas(8) uint32_t answer[8] = {};
    s_effects = 0;
    for (auto _ : state) {
        for (uint32_t id : ids) {
            for (uint32_t& word : payload)
                word = 0;
            if (broadcast)
                FrameBroadcast(id, payload, answer);
            else
                GmViewRouteDispatch(view, id, payload, answer);
        }
        benchmark::DoNotOptimize(answer);
    }
    state.counters["effects/pass"] = double(s_effects) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ids.size()));
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmViewSetRouteEffects(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("route/broadcast", [](benchmark::State& s) { Run(s, true); });
    benchmark::RegisterBenchmark("route/direct", [](benchmark::State& s) { Run(s, false); });
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("route/broadcast", "route/direct");
    benchmark::Shutdown();
    return 0;
}
