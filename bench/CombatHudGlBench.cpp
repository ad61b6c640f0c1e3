// The combat heads-up display on Mesa's software rasteriser (an off-screen
// OpenGL ES device) at 1280 x 720 with the kit's art, in frames per second
// of the whole window, beside plain frames drawing textured quads:
//   hm: one UI frame (tick and render step) of the combat elements in their
//       places of the game view: health and energy bars, the target frame
//       with its backdrop, the effect bar of twelve icons, the skill bar,
//       the skill monitor of the target, the warm-up strip, the damage
//       monitor of three entries and the experience bar; an effect comes and
//       goes every frame and the target uses a skill every tenth;
//   plain: as many frames as the UI frame made draws, each drawing one quad
//       of the kit's art over a rectangle of the HUD, through the same frame
//       system and device (as FrameDrawBench's frames do).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Ui/Game/Hud/GmAgentSelection.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmDmgMonitor.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmLevelProgress.h"
#include "Game/Ui/Game/Hud/GmSkMonitor.h"
#include "Game/Ui/Game/Play/GmSkBar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kPlayer = 5, kFoe = 9, kSource = 6;
constexpr unsigned kEffects = 12;
constexpr uint32_t kQuadArt = 151338;  // the small three-state button

struct Scene {
    CharBuffModState buffs;
    uint32_t now = 100000;
    std::map<uint32_t, GmAgentBarRecord> health;
};
Scene* s_scene = nullptr;
uint32_t s_draws = 0;

void SetWorld() {
    GmCombatWorld w{};
    w.nowMs = [] { return s_scene->now; };
    w.skillType = [](uint32_t skill) { return skill % 25; };
    w.controlledAgent = [] { return kPlayer; };
    w.enumTargets = [](uint32_t a, unsigned* cursor) { return CharBuffEnumTargets(s_scene->buffs, a, cursor); };
    w.agentIsValid = [](uint32_t a) { return a != 0; };
    w.agentIsCharacter = [](uint32_t) { return true; };
    w.agentHasView = [](uint32_t) { return true; };
    w.healthRecord = [](uint32_t a, GmAgentBarRecord* out) {
        const auto it = s_scene->health.find(a);
        if (it == s_scene->health.end())
            return false;
        *out = it->second;
        return true;
    };
    w.energyRecord = w.healthRecord;
    w.allegiance = [](uint32_t a) { return a == kFoe ? 3u : 1u; };
    w.teamColor = [](uint32_t) { return 0xA03030u; };
    w.target = [] { return kFoe; };
    w.manualTarget = [] { return kFoe; };
    w.prefFlag = [](uint32_t flag) { return flag == GM_LEVEL_PREF_HELP; };
    w.stat = [](uint32_t stat) { return stat == 0 ? 1500u : stat == 9 ? 4u : 0u; };
    w.levelRange = [](uint32_t, uint64_t* start, uint64_t* next) {
        *start = 1000;
        *next = 2000;
    };
    GmCombatSetWorld(&w);
    GmSkSlotWorld slots{};
    slots.mapKind = [] { return uint32_t(MISSION_MAP_GAME); };
    GmSkSlotSetWorld(slots);
}

// The game view's places of the elements (the kit's forms), bottom up.
struct Place {
    FrameProc proc;
    uint32_t styles, code;
    float x, y, w, h;
};
const Place kPlaces[] = {
    {GmAgentStatusProc, 0x92000, 119, 340, 100, 280, 20},  {GmAgentStatusProc, 0xa2000, 120, 660, 100, 280, 20},
    {GmEffectBarProc, 0x5000, 77, 700, 620, 560, 52},      {GmAgentSelectionProc, 0, 122, 440, 660, 400, 40},
    {GmSkBarProc, 0xc000, 112, 340, 28, 600, 64},          {GmSkMonitorProc, 0, 113, 8, 336, 300, 32},
    {GmSkWarmupProc, 0, 115, 540, 124, 200, 12},           {GmDmgMonitorProc, 0, 15, 8, 340, 200, 220},
    {GmLevelProgressProc, 0, 85, 340, 4, 600, 8},
};

FrameId Make(FrameProc proc, uint32_t styles, uint32_t code, float x, float y, float w, float h) {
    const float u = FrameGetUiScale();
    const FrameId f = FrameCreate(0, styles, code, proc, 0, nullptr);
    FrameSetRect(f, {x * u, y * u}, {w * u, h * u});
    return f;
}

bool OpenArt(benchmark::State& state, BenchArchive* art) {
    ContentFileSet files;
    std::string error;
    if (!BenchKitArt(&files, false, &error) || !art->Open(files, false, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void RenderHud(benchmark::State& state) {
    BenchArchive art;
    if (!OpenArt(state, &art))
        return;
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kWidth, kHeight);
    Scene scene;
    s_scene = &scene;
    scene.health = {{kPlayer, {0.8f, 480, 0.01f, 1, 0}}, {kFoe, {0.6f, 520, 0, 1, 0}}};
    SetWorld();
    for (uint32_t k = 0; k < kEffects; ++k)
        BuffTargetAdd(scene.buffs, kPlayer, kSource, 20 + k * 7, 1, 1 + k);
    std::vector<FrameId> frames;
    for (const Place& p : kPlaces)
        frames.push_back(Make(p.proc, p.styles, p.code, p.x, p.y, p.w, p.h));
    uint32_t player[1] = {kPlayer};
    for (FrameId f : {frames[0], frames[1]})
        FrameSend(f, AGENT_STATUS_MSG_SET_AGENT, player, nullptr);
    FrameSend(frames[2], GM_EFFECT_BAR_MSG_SET_AGENT, player, nullptr);
    FrameSend(frames[4], GM_SK_BAR_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(kPlayer)), nullptr);
    const uint32_t words[6] = {kFoe, 1, kFoe, 1, kFoe, 1};
    FrameBroadcast(AV_MSG_TARGET_CHANGED, const_cast<uint32_t*>(words), nullptr);
    BenchUiStep(device);
    for (uint32_t skill : {41u, 42u, 43u}) {
        GmCombatDamage hit = {12, skill};
        FrameBroadcast(GM_COMBAT_MSG_DAMAGE, &hit, nullptr);
    }
    GmSkUse warmup = {kPlayer, 33, 1e6f};
    FrameBroadcast(GM_SK_MSG_ACTIVATION, &warmup, nullptr);
    for (int i = 0; i < 30; ++i)
        BenchUiStep(device);
    uint32_t frame = 0, nextBuff = 100;
    auto change = [&] {
        // An effect of the player's goes and comes back; the target uses
        // a skill every tenth frame.
        const uint32_t k = frame % kEffects;
        BuffTargetRemove(scene.buffs, kPlayer, 1 + k);
        BuffTargetAdd(scene.buffs, kPlayer, kSource, 20 + k * 7, 1, 1 + k);
        if (frame % 10 == 0) {
            GmSkUse use = {kFoe, 50 + frame % 7, 0};
            FrameBroadcast(GM_SK_MSG_INSTANT, &use, nullptr);
        }
        ++frame;
        scene.now += 16;
        (void)nextBuff;
    };
    change();
    s_draws = BenchUiCountDraws(device);
    // HM_BENCH_DUMP=<file.ppm> keeps the measured picture to look at.
    if (const char* dump = getenv("HM_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    for (auto _ : state) {
        change();
        BenchUiStep(device);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_draws);
    GmCombatSetWorld(nullptr);
    GmSkSlotSetWorld(GmSkSlotWorld{});
    BenchUiStop(device);
    s_scene = nullptr;
}

int32_t QuadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 0x1)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kQuadArt, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {64, 32}, {0, 0}, {32, 16}, 0, 0, 0,
                             nullptr);
        }
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// As many frames as the HUD made draws, each one quad over a rectangle of
// the elements' places in turn; one of them repaints each frame, as an
// element does.
void RenderPlain(benchmark::State& state) {
    BenchArchive art;
    if (!OpenArt(state, &art))
        return;
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kWidth, kHeight);
    const unsigned draws = s_draws ? s_draws : 120;
    std::vector<FrameId> frames;
    const unsigned places = sizeof kPlaces / sizeof kPlaces[0];
    for (unsigned i = 0; i < draws; ++i) {
        const Place& p = kPlaces[i % places];
        const float part = float(i / places % 8);
        frames.push_back(Make(QuadProc, 0, i + 1, p.x + part * p.w / 8, p.y, p.w / 8, p.h));
    }
    for (int i = 0; i < 30; ++i)
        BenchUiStep(device);
    unsigned at = 0;
    for (auto _ : state) {
        FrameInvalidateLayers(frames[at++ % frames.size()], 0x1);
        BenchUiStep(device);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(BenchUiCountDraws(device));
    BenchUiStop(device);
}

BENCHMARK(RenderHud)->Name("combat_hud/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RenderPlain)->Name("combat_hud/plain")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("combat_hud/hm/real_time", "combat_hud/plain/real_time");
    benchmark::Shutdown();
    return 0;
}
