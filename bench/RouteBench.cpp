// The game view's broadcast routing beside a direct call: every routed id
// that has a handler is broadcast through the frame system ("broadcast":
// the frame system finds the subscribed frames, the game view among its
// heads-up display elements, and the view's procedure finds the id's row
// and runs its handler) beside the same handlers called straight from the
// routing table ("direct"). The payloads are zeroed records large enough
// for every row, but for the few rows that would drop a zeroed record with
// a logged error (a guild invitation without its record, a trade with no
// agent, a hero without a commander slot), which get a valid one, so that
// every row runs its ordinary path (the "errors/pass" counter shows 0);
// the effects count calls and do nothing else. The last line
// prints the speed ratio (direct time / broadcast time; the routing's
// overhead is acceptable at 0.25 or more).
#include "BenchRatio.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

unsigned s_effects = 0;
unsigned s_errors = 0;

void CountErrors(unsigned severity, const char16_t*) {
    if (severity == LOG_ERROR)
        ++s_errors;
}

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
    e.heroName = [](uint32_t) -> const char16_t* { return u"Wren"; };
    e.searchPartyName = [](uint32_t) -> const char16_t* { return u"Orrin"; };
    e.agentValid = [](uint32_t) { return true; };
    e.playerOfAgent = [](uint32_t agent) { return agent + 1; };
    e.tradeRequest = [](uint32_t) { ++s_effects; };
    return e;
}

constexpr uint32_t kAgent = 5, kHero = 2;

// The payload of a row: the zeroed words, with the few records a zeroed
// one would not do filled in; a row whose payload is the word itself gets
// the word.
void* Payload(uint32_t id, uint32_t (&words)[32]) {
    static GuildInvitation s_invitation = [] {
        GuildInvitation inv{};
        std::memcpy(inv.inviterName, u"Corvin", sizeof u"Corvin");
        return inv;
    }();
    for (uint32_t& word : words)
        word = 0;
    switch (id) {
    case 0x100000d3: {
        const GuildMsgInvitation msg = {&s_invitation};
        std::memcpy(words, &msg, sizeof msg);
        break;
    }
    case 0x100001a3:
        words[0] = kAgent;
        break;
    case 0x1000019a:
        return reinterpret_cast<void*>(uintptr_t(kHero));
    }
    return words;
}

// The routed ids with a handler, except those that open windows (their
// windows' creation would be most of what is measured).
std::vector<uint32_t> RoutedIds() {
    static const uint32_t kWindowIds[] = {0x10000028, 0x10000040, 0x10000041, 0x10000043, 0x10000044,
                                          0x10000052, 0x100000a4, 0x1000016d, 0x1000018a, 0x10000190,
                                          0x10000193, 0x10000196, 0x10000199, 0x1000019b, 0x1000019c,
                                          0x100001ab, 0x100000a3, 0x10000163};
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
    GmContextCreate();
    GmContextAddCommander(kHero)->b = 0;
    FrameRootCreate();
    const FrameId view = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
    // The developer's skill-use lines are subscribed too, so that both sides
    // run every row.
    GmViewRouteSetDeveloper(view, true);
    return view;
}

void Run(benchmark::State& state, bool broadcast) {
    const FrameId view = MakeView();
    const std::vector<uint32_t> ids = RoutedIds();
    alignas(8) uint32_t payload[32] = {};
    alignas(8) uint32_t answer[8] = {};
    s_effects = 0;
    s_errors = 0;
    LogAddSink(CountErrors);
    for (auto _ : state) {
        for (uint32_t id : ids) {
            void* data = Payload(id, payload);
            if (broadcast)
                FrameBroadcast(id, data, answer);
            else
                GmViewRouteDispatch(view, id, data, answer);
        }
        benchmark::DoNotOptimize(answer);
    }
    state.counters["effects/pass"] = double(s_effects) / double(state.iterations());
    state.counters["errors/pass"] = double(s_errors) / double(state.iterations());
    LogRemoveSink(CountErrors);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ids.size()));
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmContextDestroy();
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
