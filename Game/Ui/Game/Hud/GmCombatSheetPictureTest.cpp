// The combat elements of the heads-up display drawn by the OpenGL ES device
// off screen (Mesa's software rasteriser) with the kit's art, forms and
// texts, four tiles in one 2 x 2 sheet, compared with
// Game/Ui/Game/Hud/TestData/CombatSheet.png:
//   1. health bars full, at 0.3, of a dead agent and with the maximum
//      reduced to 0.8, and the target frame with its backdrop;
//   2. effect bars, horizontal and vertical, of six icons each;
//   3. skill bars of 8, 2 and 1 columns: locked at the bottom, unlocked at
//      the top (its art mirrored top to bottom), locked on the right (its
//      art mirrored left to right) and square;
//   4. a warm-up icon, the damage monitor with three entries and the
//      experience bar half way through a level with its help button.
//
// To renew the reference after an intended change of the look: run the test
// with HM_HUD_PICTURES_DUMP=/tmp, then
// convert /tmp/CombatSheet.ppm PNG24:Game/Ui/Game/Hud/TestData/CombatSheet.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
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
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 400;
constexpr uint32_t kClear = 0xFF304050;
constexpr uint32_t kPlayer = 5, kFoe = 9, kDead = 12, kReduced = 13, kLow = 14, kSource = 6;

struct Scene {
    CharBuffModState buffs;
    std::map<uint32_t, GmAgentBarRecord> health;
    uint32_t target = 0;
    uint32_t mapKind = MISSION_MAP_GAME;
};
Scene* s_scene = nullptr;

class GmCombatSheetPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        if (HasFatalFailure())
            return;
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        s_scene = &m_scene;
        GmCombatWorld w{};
        w.nowMs = [] { return 100000u; };
        w.skillType = [](uint32_t skill) { return skill % 25; };
        w.controlledAgent = [] { return kPlayer; };
        w.enumTargets = [](uint32_t a, unsigned* cursor) { return CharBuffEnumTargets(s_scene->buffs, a, cursor); };
        w.agentIsValid = [](uint32_t a) { return a != 0; };
        w.agentIsCharacter = [](uint32_t) { return true; };
        w.agentHasView = [](uint32_t) { return true; };
        w.agentIsDead = [](uint32_t a) { return a == kDead; };
        w.healthRecord = [](uint32_t a, GmAgentBarRecord* out) {
            const auto it = s_scene->health.find(a);
            if (it == s_scene->health.end())
                return false;
            *out = it->second;
            return true;
        };
        w.allegiance = [](uint32_t a) { return a == kFoe ? 3u : 1u; };
        w.teamColor = [](uint32_t) { return 0xA03030u; };
        w.target = [] { return s_scene->target; };
        w.manualTarget = [] { return s_scene->target; };
        w.prefFlag = [](uint32_t flag) { return flag == GM_LEVEL_PREF_HELP; };
        w.stat = [](uint32_t stat) { return stat == 0 ? 1500u : stat == 9 ? 4u : 0u; };
        w.levelRange = [](uint32_t, uint64_t* start, uint64_t* next) {
            *start = 1000;
            *next = 2000;
        };
        GmCombatSetWorld(&w);
        GmSkSlotWorld slots{};
        slots.mapKind = [] { return s_scene->mapKind; };
        GmSkSlotSetWorld(slots);
        m_scene.health = {{kPlayer, {1, 480, 0.01f, 1, 0}},
                          {kLow, {0.3f, 480, 0, 1, 0}},
                          {kDead, {0, 480, 0, 1, 0x10}},
                          {kReduced, {1, 480, 0, 0.8f, 0}},
                          {kFoe, {0.6f, 520, 0, 1, 0}}};
    }
    void TearDown() override {
        GmSkSlotSetWorld(GmSkSlotWorld{});
        GmCombatSetWorld(nullptr);
        s_scene = nullptr;
        if (m_device)
            UiGlTestStopFrames();
        FrameFormClearAll();
        GrRecordTest::TearDown();
        m_archive.reset();
    }
    // Steps the frames for the time given, then until every text is
    // decoded, and keeps the picture in its tile of the sheet.
    void Capture(uint32_t tile, uint32_t ms) {
        for (; ms >= 50; ms -= 50)
            UiGlTestStep(m_device, 50, kClear);
        UiGlTestStepWhileTextDecodes(m_device, 16, 2, kClear);
        UiGlTestStep(m_device, 16, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        const size_t x = (tile % 2) * kWidth, y = (tile / 2) * kHeight;
        for (uint32_t row = 0; row < kHeight; ++row)
            std::copy_n(&pixels[size_t(row) * kWidth], kWidth, &m_sheet[(y + row) * kWidth * 2 + x]);
    }
    static FrameId Screen() { return FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr); }
    static FrameId Child(FrameId parent, FrameProc proc, uint32_t styles, uint32_t code, MathVec2 at,
                         MathVec2 size) {
        const FrameId frame = FrameCreate(parent, styles, code, proc, 0, nullptr);
        FrameSetRect(frame, at, size);
        return frame;
    }
    static void SetAgent(FrameId frame, uint32_t msg, uint32_t agent) {
        uint32_t words[1] = {agent};
        FrameSend(frame, msg, words, nullptr);
    }

    Scene m_scene;
    TestTempFolder m_folder{"hm-combat-sheet"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<uint32_t> m_sheet = std::vector<uint32_t>(size_t(kWidth) * kHeight * 4, 0);
};

TEST_F(GmCombatSheetPictureTest, BarsEffectsSkillBarsAndMonitors) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";

    // 1. Four health bars from the top down, and the target frame.
    FrameId screen = Screen();
    const uint32_t agents[] = {kPlayer, kLow, kDead, kReduced};
    for (unsigned i = 0; i < 4; ++i) {
        const FrameId bar = Child(screen, GmAgentStatusProc, 0xa2000, 120 + i, {40, 330 - 50.0f * i}, {280, 20});
        SetAgent(bar, AGENT_STATUS_MSG_SET_AGENT, agents[i]);
    }
    const FrameId target = Child(screen, GmAgentSelectionProc, 0, 122, {340, 300}, {280, 56});
    m_scene.target = kFoe;
    const uint32_t words[6] = {kFoe, 1, kFoe, 1, kFoe, 1};
    FrameBroadcast(AV_MSG_TARGET_CHANGED, const_cast<uint32_t*>(words), nullptr);
    Capture(0, 500);
    EXPECT_NE(GmAgentSelectionGetBackdrop(target), 0u) << "a foe's backdrop";
    FrameDestroy(screen);

    // 2. Six effects on the player, shown by a wide and a tall bar.
    for (uint32_t k = 0; k < 6; ++k)
        BuffTargetAdd(m_scene.buffs, kPlayer, kSource, 20 + k * 7, 1, 1 + k);
    screen = Screen();
    const FrameId wide = Child(screen, GmEffectBarProc, 0x5000, 77, {40, 320}, {560, 52});
    const FrameId tall = Child(screen, GmEffectBarProc, 0x5000, 78, {560, 20}, {52, 280});
    SetAgent(wide, GM_EFFECT_BAR_MSG_SET_AGENT, kPlayer);
    SetAgent(tall, GM_EFFECT_BAR_MSG_SET_AGENT, kPlayer);
    Capture(1, 1000);
    FrameDestroy(screen);

    // 3. Skill bars: made in a game map they are locked, in an outpost
    // unlocked; each docks to the edge nearest it.
    screen = Screen();
    const FrameId lower = Child(screen, GmSkBarProc, 0x8000, 112, {60, 30}, {400, 50});
    m_scene.mapKind = MISSION_MAP_OUTPOST;
    const FrameId upper = Child(screen, GmSkBarProc, 0x8000, 113, {60, 320}, {400, 50});
    m_scene.mapKind = MISSION_MAP_GAME;
    const FrameId right = Child(screen, GmSkBarProc, 0x8000, 114, {570, 20}, {40, 320});
    const FrameId square = Child(screen, GmSkBarProc, 0x8000, 115, {200, 130}, {120, 120});
    Capture(2, 200);
    EXPECT_EQ(GmSkBarGetMode(lower).edge, 0u);
    EXPECT_EQ(GmSkBarGetMode(upper).edge, 3u);
    EXPECT_EQ(GmSkBarGetMode(upper).type, 1u);
    EXPECT_EQ(GmSkBarGetMode(right).edge, 2u);
    EXPECT_EQ(GmSkBarGetMode(square).edge, 0u);
    FrameDestroy(screen);

    // 4. A warm-up, three hits and the experience bar.
    screen = Screen();
    const FrameId warmup = Child(screen, GmSkWarmupProc, 0, 115, {220, 300}, {200, 40});
    GmSkUse use = {kPlayer, 33, 3};
    FrameBroadcast(GM_SK_MSG_ACTIVATION, &use, nullptr);
    const FrameId damage = Child(screen, GmDmgMonitorProc, 0, 15, {20, 60}, {200, 220});
    UiGlTestStep(m_device, 16, kClear);  // the monitor's first layout gives it room
    for (uint32_t skill : {41u, 42u, 41u, 43u}) {
        GmCombatDamage hit = {12, skill};
        FrameBroadcast(GM_COMBAT_MSG_DAMAGE, &hit, nullptr);
    }
    Child(screen, GmLevelProgressProc, 0, 85, {240, 40}, {360, 10});
    Capture(3, 1500);
    EXPECT_EQ(GmSkIconCount(warmup), 1u);
    EXPECT_EQ(GmDmgMonitorCount(damage), 3u);
    FrameDestroy(screen);

    ImgTestDumpWhenAsked("HM_HUD_PICTURES_DUMP", "CombatSheet", kWidth * 2, kHeight * 2, m_sheet.data());
    EXPECT_TRUE(
        ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/CombatSheet.png", kWidth * 2, kHeight * 2, m_sheet));
}

}  // namespace
