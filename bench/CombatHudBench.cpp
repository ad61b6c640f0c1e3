// The combat heads-up display through one second of a fight, thirty frames
// of it, on the frame system without a device: the player's effect bar of
// 40 icons takes 1,000 effect broadcasts a second (each effect removed and
// a new one of the same skill added, through the character client's effect
// lists), and the skill monitor follows 200 agents using skills at 2 Hz
// (each icon stays its 5 s and fades over one); every frame moves time on
// and lays out. Beside it, a plain frame tree of the same frames: the bar's
// 40 cells each with an image and an incoming floater, a removal destroying
// its cell and the add after it making a new one, as the bar must; 200
// monitors of 12 icons, each with its image, a use making one and dropping
// the oldest; laid out as often, each frame queueing the same layouts. The
// last line prints the speed of ours beside the plain tree (at least 0.5
// wanted).
#include "BenchRatio.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharBuff.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmSkMonitor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 5, kSource = 6, kFirstAgent = 1000;
constexpr unsigned kSkills = 40, kAgents = 200, kFrames = 30;
constexpr unsigned kBuffChangesPerFrame = 1000 / kFrames / 2 + 1;  // pairs of a removal and an add
constexpr float kFrameSeconds = 1.0f / kFrames;
// Each agent's use comes every half second: an icon lives 5 s, then fades
// over 1, so a monitor holds about 12.
constexpr unsigned kIconsPerMonitor = 12;

struct Scene {
    CharBuffModState buffs;
    uint32_t now = 100000;
    uint32_t nextBuff = 1;
    std::vector<uint32_t> buffOfSkill = std::vector<uint32_t>(kSkills);
};
Scene* s_scene = nullptr;

void Install() {
    static const bool once = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)once;
    GmCombatWorld w{};
    w.nowMs = [] { return s_scene->now; };
    w.skillType = [](uint32_t skill) { return skill % 25; };
    w.controlledAgent = [] { return kPlayer; };
    w.enumTargets = [](uint32_t agent, unsigned* cursor) { return CharBuffEnumTargets(s_scene->buffs, agent, cursor); };
    w.agentIsValid = [](uint32_t agent) { return agent != 0; };
    GmCombatSetWorld(&w);
}

FrameId Make(FrameId parent, FrameProc proc, uint32_t styles, uint32_t code, MathVec2 pos, MathVec2 size) {
    const FrameId f = FrameCreate(parent, styles, code, proc, 0, nullptr);
    FrameSetRect(f, pos, size);
    return f;
}

void Step(float seconds) {
    FrameTimerTick(seconds);
    FrameContentUpdate(seconds);
    FrameRectPass();
}

void CombatHud(benchmark::State& state) {
    Scene scene;
    s_scene = &scene;
    Install();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    const FrameId view = Make(0, nullptr, 0, 1, {0, 0}, {1280, 720});
    const FrameId bar = Make(view, GmEffectBarProc, 0x5000, 77, {560, 620}, {700, 52});
    uint32_t player[1] = {kPlayer};
    FrameSend(bar, GM_EFFECT_BAR_MSG_SET_AGENT, player, nullptr);
    const FrameId monitors = Make(view, GmSkMonitorProc, 0, 113, {8, 384}, {300, 32});
    for (unsigned k = 0; k < kSkills; ++k) {
        scene.buffOfSkill[k] = scene.nextBuff++;
        BuffTargetAdd(scene.buffs, kPlayer, kSource, 10 + k, 1, scene.buffOfSkill[k]);
    }
    unsigned skill = 0, agent = 0;
    auto second = [&] {
        for (unsigned frame = 0; frame < kFrames; ++frame) {
            for (unsigned i = 0; i < kBuffChangesPerFrame; ++i) {
                skill = (skill + 1) % kSkills;
                BuffTargetRemove(scene.buffs, kPlayer, scene.buffOfSkill[skill]);
                scene.buffOfSkill[skill] = scene.nextBuff++;
                BuffTargetAdd(scene.buffs, kPlayer, kSource, 10 + skill, 1, scene.buffOfSkill[skill]);
            }
            for (unsigned i = 0; i < kAgents * 2 / kFrames + 1; ++i) {
                agent = (agent + 1) % kAgents;
                GmSkUse use = {kFirstAgent + agent, 100 + agent % 50, 0};
                FrameBroadcast(GM_SK_MSG_INSTANT, &use, nullptr);
            }
            scene.now += uint32_t(kFrameSeconds * 1000);
            Step(kFrameSeconds);
            FrameReleaseDeadIds();
        }
    };
    // Into the steady state: every monitor holds its icons.
    for (int i = 0; i < 7; ++i)
        second();
    for (auto _ : state)
        second();
    const unsigned shown = GmSkMonitorCount(monitors);
    if (shown != kAgents)
        state.SkipWithError("not every agent has its monitor");
    state.counters["frames"] = double(FrameMsgLiveFrames());
    state.counters["monitors"] = double(shown);
    state.counters["monitor icons"] = double(GmSkIconCount(GmSkMonitorOf(monitors, kFirstAgent)));
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmCombatSetWorld(nullptr);
    s_scene = nullptr;
}

// The plain tree: children placed by their parent at each layout, a row
// of cells or a cell's parts laid over it.
int32_t RowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_LAYOUT) {
        const int32_t r = FrameCallBase(hdr, data, out);
        float x = 0;
        for (FrameId c = FrameGetRelative(hdr.frameId, FRAME_REL_FIRST_CHILD, 0); c;
             c = FrameGetRelative(hdr.frameId, FRAME_REL_NEXT_CHILD, c)) {
            FrameSetRect(c, {x, 0}, {32, 32});
            x += 32;
        }
        return r;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t CellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_LAYOUT) {
        const int32_t r = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            for (FrameId c = FrameGetRelative(hdr.frameId, FRAME_REL_FIRST_CHILD, 0); c;
                 c = FrameGetRelative(hdr.frameId, FRAME_REL_NEXT_CHILD, c))
                FrameSetRect(c, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return r;
    }
    return FrameCallBase(hdr, data, out);
}

// A cell with its parts: an image, and a floater for an effect's icon
// coming in (an effect changes faster than its floater ends).
FrameId MakeCell(FrameId parent, uint32_t code, unsigned parts) {
    const FrameId cell = Make(parent, CellProc, 0, code, {0, 0}, {32, 32});
    for (unsigned p = 0; p < parts; ++p)
        Make(cell, nullptr, 0, p, {0, 0}, {32, 32});
    return cell;
}

void PlainTree(benchmark::State& state) {
    Install();
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);
    const FrameId view = Make(0, nullptr, 0, 1, {0, 0}, {1280, 720});
    const FrameId bar = Make(view, RowProc, 0, 77, {560, 620}, {700, 52});
    std::vector<FrameId> cells(kSkills);
    for (unsigned k = 0; k < kSkills; ++k)
        cells[k] = MakeCell(bar, 4 + k, 2);
    const FrameId monitors = Make(view, RowProc, 0, 113, {8, 384}, {300, 32});
    std::vector<FrameId> monitor(kAgents);
    // Each monitor's icons, the oldest at its index.
    std::vector<std::vector<FrameId>> icons(kAgents, std::vector<FrameId>(kIconsPerMonitor));
    std::vector<unsigned> oldest(kAgents);
    for (unsigned a = 0; a < kAgents; ++a) {
        monitor[a] = Make(monitors, RowProc, 0, 0x1000000 + kFirstAgent + a, {0, 0}, {300, 32});
        for (unsigned i = 0; i < kIconsPerMonitor; ++i)
            icons[a][i] = MakeCell(monitor[a], 0x1000000 + i, 1);
    }
    unsigned skill = 0, agent = 0;
    for (auto _ : state) {
        for (unsigned frame = 0; frame < kFrames; ++frame) {
            // The same frames and layouts: a new cell for each change, laid
            // out with the bar; a new icon for each use, laid out with its
            // monitor.
            for (unsigned i = 0; i < kBuffChangesPerFrame; ++i) {
                skill = (skill + 1) % kSkills;
                FrameDestroy(cells[skill]);
                FrameQueueLayout(bar);
                cells[skill] = MakeCell(bar, 4 + skill, 2);
                FrameQueueLayout(bar);
            }
            for (unsigned i = 0; i < kAgents * 2 / kFrames + 1; ++i) {
                agent = (agent + 1) % kAgents;
                FrameId& slot = icons[agent][oldest[agent]];
                FrameDestroy(slot);
                slot = MakeCell(monitor[agent], 0x1000000 + oldest[agent], 1);
                oldest[agent] = (oldest[agent] + 1) % kIconsPerMonitor;
                FrameQueueLayout(monitor[agent]);
            }
            Step(kFrameSeconds);
            FrameReleaseDeadIds();
        }
    }
    state.counters["frames"] = double(FrameMsgLiveFrames());
    FrameRootDestroy();
    FrameReleaseDeadIds();
    GmCombatSetWorld(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("combathud/elements", CombatHud)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("combathud/plain", PlainTree)->Unit(benchmark::kMillisecond);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("combathud/elements", "combathud/plain");
    benchmark::Shutdown();
    return 0;
}
