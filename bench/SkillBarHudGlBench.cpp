// The heads-up skill bars and the weapon bar on Mesa's software rasteriser
// (an off-screen OpenGL ES device) beside the same draws written directly
// with GL, in frames per second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the player's and two heroes'
//       skill bars (24 slots, every skill recharging with its sweep, the
//       player's with their adrenaline fills, in a game map) and the weapon
//       bar, whose sets switch every eighth frame so that one tile always
//       grows and one shrinks, with the kit's art, forms and texts;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over a slot or a tile, with glViewport, glUniform* and
//       glDrawElements (as FrameGlBench does).
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kPlayer = 100, kHeroes[2] = {200, 201};
constexpr unsigned kBars = 3, kSlots = kBars * GM_SK_SLOT_HOTKEYS;
constexpr float kSlotSide = 48;
constexpr BenchGlRect kWeaponBar = {300, 20, 96, 96};
constexpr unsigned kSwitchEvery = 8;  // frames of 16 ms: longer than a tile's 125 ms growth

uint32_t s_draws;
uint32_t s_skills[kSlots];
uint32_t s_weaponSet;

// Skills of the kit's table with a recharge and an icon in the kit (its
// first 120 skills have one), those with an adrenaline cost first, so that
// the player's bar shows fills; each bar holds eight different ones.
constexpr uint32_t kSkillsWithIcons = 120;
bool PickSkills() {
    std::vector<uint32_t> adrenaline, plain;
    for (uint32_t id = 1; id < kSkillsWithIcons; ++id)
        if (const ConstSkillData* d = ConstSkillGetData(id); d && d->recharge && d->recharge != 0x7FFFFFFF)
            (d->adrenaline ? adrenaline : plain).push_back(id);
    adrenaline.insert(adrenaline.end(), plain.begin(), plain.end());
    if (adrenaline.size() < GM_SK_SLOT_HOTKEYS)
        return false;
    for (unsigned i = 0; i < kSlots; ++i)
        s_skills[i] = adrenaline[i % adrenaline.size()];
    return true;
}

unsigned BarOf(uint32_t agent) {
    return agent == kPlayer ? 0 : agent == kHeroes[0] ? 1 : 2;
}

GmSkSlotWorld SlotWorld() {
    GmSkSlotWorld w;
    w.getHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
        *skill = hotkey < GM_SK_SLOT_HOTKEYS ? s_skills[BarOf(agent) * GM_SK_SLOT_HOTKEYS + hotkey] : 0;
        *copy = 0;
    };
    w.isControlled = [](uint32_t agent) { return agent == kPlayer; };
    w.isHero = [](uint32_t agent) { return agent != kPlayer; };
    w.mapKind = []() -> uint32_t { return MISSION_MAP_GAME; };
    // Long recharges, each at another point of its sweep: every sweep moves
    // every frame of the run.
    w.rechargeMs = [](uint32_t agent, uint32_t hotkey) -> uint32_t {
        return 600000 + (BarOf(agent) * GM_SK_SLOT_HOTKEYS + hotkey) * 7000;
    };
    w.adrenaline = [](uint32_t, uint32_t hotkey) -> uint32_t { return 1 + hotkey * 2; };
    return w;
}

GmWeaponBarWorld WeaponWorld() {
    GmWeaponBarWorld w;
    w.setVisible = [](uint32_t) { return true; };
    w.activeSet = [] { return s_weaponSet; };
    w.sendWeaponSet = [](uint32_t set) { s_weaponSet = set; };
    return w;
}

BenchGlRect SlotRect(unsigned i) {
    const unsigned bar = i / GM_SK_SLOT_HOTKEYS, slot = i % GM_SK_SLOT_HOTKEYS;
    return {GLint(420 + float(slot) * kSlotSide), GLint(20 + float(bar) * (kSlotSide + 8)), GLsizei(kSlotSide),
            GLsizei(kSlotSide)};
}
BenchGlRect TileRect(unsigned set) {
    const GLsizei side = kWeaponBar.w * 4 / 7;
    const GLint step = side * 3 / 4;
    return {GLint(kWeaponBar.x + step * GLint(set % 2)), GLint(kWeaponBar.y + step * GLint(set / 2)), side, side};
}

void Place(FrameId frame, const BenchGlRect& r) {
    const float u = FrameGetUiScale();
    FrameSetRect(frame, {float(r.x) * u, float(r.y) * u}, {float(r.w) * u, float(r.h) * u});
}

// The weapon bar switches to its next set, and the server agrees at once.
void SwitchWeapons(FrameId bar) {
    GmWeaponBarSendWord(bar, GM_WEAPON_BAR_MSG_CYCLE_SET, 1);
    const uint32_t changed[2] = {1, s_weaponSet};
    FrameBroadcast(ITEM_MSG_SET_SELECTED, const_cast<uint32_t*>(changed), nullptr);
}

void RenderBars(benchmark::State& state) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The adrenaline fills start at a random frame of their animation.
    RandAttach();
    if (!PickSkills()) {
        state.SkipWithError("the kit's table has too few skills with a recharge");
        return;
    }
    GmSkSlotSetWorld(SlotWorld());
    GmWeaponBarSetWorld(WeaponWorld());
    s_weaponSet = 0;
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const uint32_t agents[kBars] = {kPlayer, kHeroes[0], kHeroes[1]};
    for (unsigned b = 0; b < kBars; ++b) {
        const FrameId bar = FrameCreate(root, GM_SK_BAR_STYLE_SINGLE_ROW | GM_SK_SLOT_STYLE_USE_ON_CLICK, 10 + b,
                                        GmSkBarProc, 0, nullptr);
        const BenchGlRect first = SlotRect(b * GM_SK_SLOT_HOTKEYS);
        Place(bar, {first.x, first.y, GLsizei(kSlotSide * GM_SK_SLOT_HOTKEYS), first.h});
        FrameSend(bar, GM_SK_BAR_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(agents[b])), nullptr);
    }
    const FrameId weapons = FrameCreate(root, 0, GM_WEAPON_BAR_HUD_CODE, GmWeaponBarProc, 0, nullptr);
    Place(weapons, kWeaponBar);
    // The skills' icons arrive from the archive over the first frames.
    ui.Settle(60);
    SwitchWeapons(weapons);
    BenchUiStep(ui.Device());
    // HM_SKILL_BAR_BENCH_DUMP=file.ppm: the frame measured, to look at.
    if (const char* dump = getenv("HM_SKILL_BAR_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    s_draws = BenchUiCountDraws(ui.Device());
    unsigned frame = 0;
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        if (++frame % kSwitchEvery == 0)
            SwitchWeapons(weapons);
        BenchUiStep(ui.Device());
    }
    BenchCpuCounter(state, cpuStart);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_draws);
    FrameDestroy(root);
    GmWeaponBarSetWorld(GmWeaponBarWorld{});
    GmSkSlotSetWorld(GmSkSlotWorld{});
}

// The same number of draws, over the slots and the tiles in turn.
void DrawDirect(benchmark::State& state) {
    const unsigned draws = s_draws ? s_draws : 8 * kSlots;
    constexpr unsigned kPlaces = kSlots + GM_WEAPON_SETS;
    BenchGlQuadPeer(state, kWidth, kHeight, draws, 16, 0xC0FFFFFF, [](unsigned i, BenchGlQuadDraw* draw) {
        const unsigned place = i % kPlaces;
        draw->rect = place < kSlots ? SlotRect(place) : TileRect(place - kSlots);
    });
}

BENCHMARK(RenderBars)->Name("skill_bars_24_weapon_bar/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("skill_bars_24_weapon_bar/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("skill_bars_24_weapon_bar/hm/real_time", "skill_bars_24_weapon_bar/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
