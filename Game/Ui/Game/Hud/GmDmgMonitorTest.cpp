// The damage monitor: hits of one skill gather in one entry, skill 0 is
// ignored, a full monitor reuses its oldest entry, entries fade after their
// last hit unless the pointer rests on them or the character is dead, and a
// smaller monitor drops the entries it cannot show.
#include "Game/Ui/Game/Hud/GmDmgMonitor.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 5;

struct Fake {
    bool dead = false;
    std::vector<uint32_t> noted;
};
Fake* s_fake = nullptr;

class GmDmgMonitorTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.controlledAgent = [] { return kPlayer; };
        w.agentIsDead = [](uint32_t a) { return a == kPlayer && s_fake->dead; };
        w.noteSkill = [](uint32_t skill) { s_fake->noted.push_back(skill); };
        GmCombatSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // A monitor with room for `entries` whole entries.
    FrameId MakeMonitor(float entries) {
        const FrameId probe = Make(m_view, GmDmgMonitorProc, 0, 14, {0, 0}, {10, 10});
        m_entry = GmDmgEntryHeight(FrameGetFontHeight(probe));
        FrameDestroy(probe);
        const FrameId monitor = Make(m_view, GmDmgMonitorProc, 0, 15, {100, 200}, {300, entries * m_entry});
        Pass();
        return monitor;
    }
    void Hit(float damage, uint32_t skill) {
        GmCombatDamage hit{damage, skill};
        FrameBroadcast(GM_COMBAT_MSG_DAMAGE, &hit, nullptr);
        Pass();
    }
    void Run(float seconds) {
        for (int i = int(seconds * 10 + 0.5f); i > 0; --i)
            Pass(100);
    }
    std::vector<uint32_t> Skills(FrameId monitor) {
        std::vector<uint32_t> skills;
        for (unsigned i = 0; i < GmDmgMonitorCount(monitor); ++i)
            skills.push_back(GmDmgEntryGet(GmDmgMonitorEntry(monitor, i)).skill);
        return skills;
    }
    void HoverOver(FrameId frame) {
        const MathRect r = FrameGetOuterRect(frame);
        const MathVec2 screen = FrameGetScreenSize();
        const EventMouseData event = {
            BUTTON_NONE, 0, (r.x0 + r.x1) / 2 / screen.x, (r.y0 + r.y1) / 2 / screen.y, 0, 0};
        FrameInputOnMouse(EVENT_MOUSE_MOVE, &event, sizeof event);
    }
    Fake m_fake;
    FrameId m_view = 0;
    float m_entry = 0;
};

TEST_F(GmDmgMonitorTest, HitsOfOneSkillGatherInOneEntry) {
    const FrameId monitor = MakeMonitor(4);
    Hit(10, 30);
    Hit(12, 30);
    Hit(5, 30);
    ASSERT_EQ(GmDmgMonitorCount(monitor), 1u);
    const FrameId entry = GmDmgMonitorEntry(monitor, 0);
    const GmDmgEntryInfo info = GmDmgEntryGet(entry);
    EXPECT_EQ(info.skill, 30u);
    EXPECT_EQ(info.hits, 3u);
    EXPECT_FLOAT_EQ(info.damage, 27);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(entry, GM_DMG_ENTRY_CODE_COUNT)));
    EXPECT_EQ(m_fake.noted, (std::vector<uint32_t>{30, 30, 30}));
    // A second skill gets an entry of its own with the count hidden.
    Hit(7, 31);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 31}));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(GmDmgMonitorEntry(monitor, 1), GM_DMG_ENTRY_CODE_COUNT)));
}

TEST_F(GmDmgMonitorTest, SkillZeroAndBadDamageChangeNothing) {
    const FrameId monitor = MakeMonitor(4);
    Hit(10, 0);
    EXPECT_EQ(GmDmgMonitorCount(monitor), 0u);
    EXPECT_TRUE(m_fake.noted.empty());
    Hit(std::numeric_limits<float>::quiet_NaN(), 30);
    Hit(4, 30);
    EXPECT_FLOAT_EQ(GmDmgEntryGet(GmDmgMonitorEntry(monitor, 0)).damage, 4);
    // A skill past the skill table (a server's id) gets a nameless entry.
    Hit(2, 0xFFFFFF);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 0xFFFFFF}));
}

// A hit can come before the monitor's first layout (or to a monitor too
// small for one entry): it shows in a first entry instead of failing the
// search for an oldest one.
TEST_F(GmDmgMonitorTest, AHitBeforeTheFirstLayoutTakesAFirstEntry) {
    for (const float height : {0.0f, 4.0f}) {
        const FrameId monitor = Make(m_view, GmDmgMonitorProc, 0, 15, {100, 200}, {300, height});
        Hit(5, 30);
        Hit(6, 31);
        EXPECT_EQ(Skills(monitor), std::vector<uint32_t>{31}) << height << ": the second replaces the first";
        FrameDestroy(monitor);
        Pass();
    }
}

TEST_F(GmDmgMonitorTest, AFullMonitorReusesItsOldestEntry) {
    const FrameId monitor = MakeMonitor(2);
    Hit(1, 30);
    Run(0.5f);
    Hit(1, 31);
    Run(0.5f);
    Hit(1, 30);  // a hit makes its entry young again
    Run(0.5f);
    Hit(1, 32);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 32}));
    const GmDmgEntryInfo info = GmDmgEntryGet(GmDmgMonitorEntry(monitor, 1));
    EXPECT_EQ(info.hits, 1u) << "a reused entry counts afresh";
    EXPECT_FLOAT_EQ(info.damage, 1);
}

TEST_F(GmDmgMonitorTest, EntriesFadeAfterTheirLastHitAndAreReused) {
    const FrameId monitor = MakeMonitor(4);
    Hit(1, 30);
    Hit(1, 31);
    const FrameId first = GmDmgMonitorEntry(monitor, 0);
    Run(4.5f);
    EXPECT_EQ(FrameGetOpacity(first), 1.0f);
    Run(1.0f);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{0, 0}));
    // The first free entry takes the next skill.
    Hit(1, 33);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{33, 0}));
    EXPECT_EQ(GmDmgMonitorEntry(monitor, 0), first);
    Run(0.3f);
    EXPECT_EQ(FrameGetOpacity(first), 1.0f);
}

TEST_F(GmDmgMonitorTest, NoFadeUnderThePointerOrWhileTheCharacterIsDead) {
    const FrameId monitor = MakeMonitor(4);
    Hit(1, 30);
    Hit(1, 31);
    HoverOver(FrameGetChild(GmDmgMonitorEntry(monitor, 0), GM_DMG_ENTRY_CODE_ICON));
    m_fake.dead = true;
    Run(6);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 31}));
    m_fake.dead = false;
    Run(1);
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 0}));
}

TEST_F(GmDmgMonitorTest, ASmallerMonitorKeepsOneEntryMoreThanFitsWhole) {
    const FrameId monitor = MakeMonitor(4);
    for (uint32_t s = 30; s < 34; ++s)
        Hit(1, s);
    ASSERT_EQ(GmDmgMonitorCount(monitor), 4u);
    FrameSetRect(monitor, {100, 200}, {300, 1.5f * m_entry});
    Pass();
    Pass();
    EXPECT_EQ(Skills(monitor), (std::vector<uint32_t>{30, 31}));
}

}  // namespace
