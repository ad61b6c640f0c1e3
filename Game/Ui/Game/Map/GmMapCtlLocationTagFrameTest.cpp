// The location tag frames over made-up maps: pictures kept and dropped as
// the image set changes, the pulse of an open goal on the frame clock with
// its phase from the seeded generator, clicks, tooltips and the quest's
// green name.
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

uint32_t s_completion = 0;

const GmMapLocationWorld kLocations = {
    nullptr,
    [] { return false; },
    [](MapId, bool) { return s_completion; },
    [](MapId, uint32_t) { return false; },
};

class GmMapLocationTagTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_completion = 0;
        m_maps.emplace();
        GmMapSetLocationWorld(&kLocations);
        m_parent = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        GmMapSetLocationWorld(nullptr);
        m_maps.reset();
        GmViewTest::TearDown();
    }
    FrameId Tag(MapId map) { return FrameCreate(m_parent, 0x100, 9 + map, GmMapLocationTagProc, map, nullptr); }
    static FrameId Icon(FrameId tag) { return FrameGetChild(tag, GM_MAP_TAG_CODE_ICON); }
    static FrameId Picture(FrameId tag, uint32_t i) { return FrameGetChild(Icon(tag), GM_MAP_TAG_PICTURE_FIRST + i); }
    static std::vector<GmMapImageToken> Tokens(FrameId tag) {
        std::vector<GmMapImageToken> t;
        EXPECT_TRUE(GmMapLocationIconGetTokens(Icon(tag), &t));
        return t;
    }
    // Frame time in small steps: the timers, then the fades.
    static void Run(float seconds, float step = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            FrameTimerTick(step);
            FrameContentUpdate(step);
        }
    }
    // A town of the contested region (world 2) held by side 0: its open
    // goal pulses.
    ConstMissionData& ContestedTown(MapId map) {
        ConstMissionData& r = m_maps->Add(map, 2, 1000, 1000, 5);
        r.region = 2;
        r.field11 = 0;
        return r;
    }
    std::optional<GmMapWorldFakeMaps> m_maps;
    FrameId m_parent = 0;
};

// Four pictures (base, the owner's background and emblem, the pulsing open
// goal) become two when the town loses its owner: the first picture's frame
// stays, the second is updated in place, the third and fourth go.
TEST_F(GmMapLocationTagTest, AShrinkingSetKeepsTheFirstPicturesAndDropsTheRest) {
    ContestedTown(30);
    const FrameId tag = Tag(30);
    ASSERT_TRUE(Icon(tag));
    ASSERT_EQ(Tokens(tag).size(), 4u);
    const FrameId first = Picture(tag, 0), second = Picture(tag, 1);
    ASSERT_TRUE(Picture(tag, 3));
    ConstMissionData& r = ContestedTown(30);
    r.field11 = 4;  // no owner now
    FrameBroadcast(0x10000118, nullptr, nullptr);
    const std::vector<GmMapImageToken> now = Tokens(tag);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1].pulse, 1u);
    EXPECT_EQ(Picture(tag, 0), first);
    EXPECT_EQ(Picture(tag, 1), second);
    EXPECT_FALSE(Picture(tag, 2));
    EXPECT_FALSE(Picture(tag, 3));
}

// An open goal's picture rests at 0.2, rises to 0.5 in 0.2 s and falls back
// in 1.1 s; the first rise waits a random part of the 1.3 s period, so two
// tags pulse out of step.
TEST_F(GmMapLocationTagTest, OpenGoalsPulseOnTheFrameClockOutOfStep) {
    ContestedTown(30);
    ContestedTown(31);
    RandSeed(7, 11);
    const float delayA = RandGetFloat() * 1.3f, delayB = RandGetFloat() * 1.3f;
    RandSeed(7, 11);
    const FrameId a = Tag(30), b = Tag(31);
    ASSERT_EQ(Tokens(a).size(), 4u);
    ASSERT_EQ(Tokens(a)[3].pulse, 1u);
    const FrameId pa = Picture(a, 3), pb = Picture(b, 3);
    Run(0.01f);
    EXPECT_NEAR(FrameGetOpacity(pa), 0.2f, 0.001f);
    EXPECT_NEAR(FrameGetOpacity(Picture(a, 0)), 1.0f, 0.001f) << "only the goal pulses";
    ASSERT_GT(std::fabs(delayA - delayB), 0.1f) << "the seed gives two phases apart";
    const FrameId first = delayA < delayB ? pa : pb;
    const float delay = std::min(delayA, delayB);
    Run(delay - 0.01f);
    EXPECT_NEAR(FrameGetOpacity(first), 0.2f, 0.02f);
    Run(0.21f);
    EXPECT_NEAR(FrameGetOpacity(first), 0.5f, 0.02f) << "0.2 s after its start";
    Run(0.55f);
    EXPECT_NEAR(FrameGetOpacity(first), 0.35f, 0.02f) << "half way down";
    Run(0.55f);
    EXPECT_NEAR(FrameGetOpacity(first), 0.2f, 0.02f) << "1.1 s down";
    Run(0.1f);
    EXPECT_NEAR(FrameGetOpacity(first), 0.35f, 0.03f) << "the next pulse";
    EXPECT_GT(std::fabs(FrameGetOpacity(pa) - FrameGetOpacity(pb)), 0.01f);
    // The goal reached: the pulse stops.
    s_completion = 1;
    FrameBroadcast(0x10000118, nullptr, nullptr);
    for (const GmMapImageToken& t : Tokens(a))
        EXPECT_EQ(t.pulse, 0u);
}

// A press notifies 7, a double click 8, through the tag to its parent.
TEST_F(GmMapLocationTagTest, AClickReachesTheParentAsSevenOrEight) {
    m_maps->Add(30, 0, 1000, 1000);
    const FrameId tag = Tag(30);
    ASSERT_TRUE(Icon(tag));
    TakeNotices();
    for (uint32_t flags : {0u, uint32_t(FRAME_CLICK_DOUBLE)}) {
        FrameMouseRec m{};
        m.clickFlags = flags;
        FrameSendSys(Icon(tag), FRAME_MSG_MOUSE_DOWN, &m, nullptr);
    }
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0", "8:0"}));
    EXPECT_EQ(GmMapLocationTagGetMap(tag), 30u);
    EXPECT_EQ(GmMapLocationTagGetMap(Icon(tag)), 30u);
}

// The name's tooltip only on an icon shown without its name.
TEST_F(GmMapLocationTagTest, OnlyAnIconWithoutItsNameCarriesATooltip) {
    struct Case {
        const char* what;
        uint32_t type;
        bool icon, name, tooltip;
    } cases[] = {
        {"name and icon", 1, true, true, false},
        {"name only", 2, false, true, false},
        {"icon only", 17, true, false, true},
    };
    MapId map = 40;
    for (const Case& c : cases) {
        m_maps->Add(map, 0, 1000, 1000, c.type);
        const FrameId tag = Tag(map);
        EXPECT_EQ(Icon(tag) != 0, c.icon) << c.what;
        EXPECT_EQ(FrameGetChild(tag, GM_MAP_TAG_CODE_NAME) != 0, c.name) << c.what;
        if (Icon(tag)) {
            EXPECT_EQ(FrameHasTooltip(Icon(tag)), c.tooltip) << c.what;
        }
        ++map;
    }
}

// The active quest's map shows its tag's name green; map 17 also for a
// quest on map 837; compact hides the name.
TEST_F(GmMapLocationTagTest, TheQuestsMapHasAGreenNameAndCompactHidesIt) {
    m_maps->Add(17, 0, 1000, 1000);
    m_maps->Add(30, 0, 1200, 1000);
    const FrameId alias = Tag(17), other = Tag(30);
    const FrameId aliasName = FrameGetChild(alias, GM_MAP_TAG_CODE_NAME);
    const FrameId otherName = FrameGetChild(other, GM_MAP_TAG_CODE_NAME);
    ASSERT_TRUE(aliasName && otherName);
    EXPECT_EQ(CtlTextGetColor(aliasName), 0u);
    m_maps->quest = 837;
    m_maps->Add(837, 0, 0, 0);
    FrameBroadcast(0x10000151, nullptr, nullptr);
    EXPECT_EQ(CtlTextGetColor(aliasName), GM_MAP_TAG_NAME_QUEST_COLOR);
    EXPECT_EQ(CtlTextGetColor(otherName), 0u);
    m_maps->quest = 30;
    FrameBroadcast(0x10000151, nullptr, nullptr);
    EXPECT_EQ(CtlTextGetColor(aliasName), 0u);
    EXPECT_EQ(CtlTextGetColor(otherName), GM_MAP_TAG_NAME_QUEST_COLOR);
    FrameSend(other, GM_MAP_TAG_MSG_COMPACT, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_FALSE(FrameIsShown(otherName));
    FrameSend(other, GM_MAP_TAG_MSG_COMPACT, nullptr, nullptr);
    EXPECT_TRUE(FrameIsShown(otherName));
    // A tag for a map id past the table refuses it and shows nothing.
    TakeLog("");
    const FrameId bad = Tag(900);
    EXPECT_FALSE(Icon(bad));
    EXPECT_EQ(GmMapLocationTagGetMap(bad), MAP_ID_NONE);
    EXPECT_EQ(TakeLog("no location tag for map 900").size(), 1u);
}

}  // namespace
