// The compass's command flags: the flag keys (one press picks the flag up
// after the double-press time, a second press within it takes the flag
// away), the rim's flag buttons (pick up, put back, clear every flag,
// unusable buttons), drops on the disc and on the 3-D view, and the flags
// the server places, for the player's heroes only; and the strokes drawn
// on the disc: a click a ping, a drag sent as knots, a party member's
// stroke and the route.
#include "Game/Ui/Game/Compass/Compass.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Compass/CompassButtons.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const CharPoint kNone{kInf, kInf, 0, 0};
constexpr uint32_t kHeroAgents[] = {50, 51, 52, 53, 54, 55, 56};

struct Fake {
    uint32_t mission = 1;
    uint32_t heroes = 2;  // heroes 1 and 2: agents 50 and 51
    bool partyCommandable = false;
    CharPoint partyFlag = kNone;
    std::map<uint32_t, CharPoint> heroFlags;
    std::vector<std::pair<uint32_t, CharPoint>> sent;    // every flag request
    std::vector<std::pair<uint32_t, CharPoint>> placed;  // every flag put in the world
    CharPoint ground{7000, -300, 3, 0};
    std::vector<std::pair<uint32_t, std::vector<CompassKnot>>> knots;  // every batch sent
    std::map<uint32_t, CompassMarkerRecord> markers;
    std::map<uint32_t, std::u16string> markerTexts;
    bool explored = true;
    std::vector<uint32_t> named;  // every agent whose name was asked
    std::u16string heroName;      // hero 1's, coded
};
Fake* s_fake = nullptr;

bool Same(const CharPoint& a, const CharPoint& b) {
    return a.x == b.x && a.y == b.y && a.plane == b.plane;
}

class CompassFlagsTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        m_fake.heroName = TextEncodeId(4242);
        CompassWorld w{};
        w.focusAgent = [] { return 1u; };
        w.agentValid = [](uint32_t a) { return a == 1; };
        w.agentPos = [](uint32_t a, MathVec3* out) {
            *out = {1000, 2000, 0};
            return a == 1;
        };
        w.viewVector = [](MathVec3* out) {
            *out = {0, 1, -0.5f};
            return true;
        };
        w.partyFlag = [](CharPoint* out) {
            *out = s_fake->partyFlag;
            return true;
        };
        w.placeFlag = [](uint32_t flag, const CharPoint& p) { s_fake->placed.emplace_back(flag, p); };
        w.missionMap = [] { return s_fake->mission; };
        w.heroAgent = [](uint32_t n) { return n >= 1 && n <= s_fake->heroes ? kHeroAgents[n - 1] : 0u; };
        w.heroFlag = [](uint32_t agent, CharPoint* out) {
            const auto it = s_fake->heroFlags.find(agent);
            *out = it == s_fake->heroFlags.end() ? kNone : it->second;
            return true;
        };
        w.partyCommandable = [] { return s_fake->partyCommandable; };
        w.sendFlag = [](uint32_t agent, const CharPoint& p) { s_fake->sent.emplace_back(agent, p); };
        w.marker = [](uint32_t id, CompassMarkerRecord* out) {
            const auto it = s_fake->markers.find(id);
            if (it == s_fake->markers.end())
                return false;
            *out = it->second;
            return true;
        };
        w.enumMarkers = [](uint32_t* cursor, CompassMarkerRecord* out) {
            auto it = s_fake->markers.lower_bound(*cursor);
            if (it == s_fake->markers.end())
                return false;
            *out = it->second;
            *cursor = it->first + 1;
            return true;
        };
        w.markerVisibleHere = [](MathVec2) { return s_fake->explored; };
        w.sendKnots = [](uint32_t id, const CompassKnot* k, uint32_t n) {
            s_fake->knots.emplace_back(id, std::vector<CompassKnot>(k, k + n));
        };
        w.groundAt = [](MathVec2, CharPoint* out) {
            *out = s_fake->ground;
            return true;
        };
        w.agentName = [](uint32_t agent) -> const char16_t* {
            s_fake->named.push_back(agent);
            return agent == 50 ? s_fake->heroName.c_str() : nullptr;  // only hero 1 has a name
        };
        w.markerText = [](uint32_t id) -> const char16_t* {
            const auto it = s_fake->markerTexts.find(id);
            return it == s_fake->markerTexts.end() ? nullptr : it->second.c_str();
        };
        CompassSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
        m_compass = Make(m_view, CompassProc, 0, COMPASS_CODE, {800, 500}, {200, 220});
        Pass();
    }
    void TearDown() override {
        FrameDragCancel();
        CompassSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    CompassShown Shown() {
        CompassShown shown{};
        EXPECT_TRUE(CompassGetShown(m_compass, &shown));
        return shown;
    }
    void FlagKey(uint32_t f) { FrameSend(m_compass, COMPASS_MSG_KEY, reinterpret_cast<void*>(uintptr_t(f)), nullptr); }
    bool Carrying() { return FrameIsDragActive() && FrameGetDragSource() == m_compass; }
    // The middle of a rim button of the 200-unit disc.
    static MathVec2 Button(uint32_t b) {
        const float c[] = {-0.386f, -0.099f, 0.195f, 0.479f, 0.753f};
        const float r = 0.42f, dx = c[b] * r, dy = -std::sqrt(r * r - dx * dx);
        return {(dx + 0.5f) * 200, (dy + 0.5f) * 200};
    }
    void DragOver(MathVec2 p) {
        int32_t result = 0;
        FrameDragRec rec{p.x, p.y, 0, nullptr, 0, &result, 0, 0};
        FrameSendSys(m_compass, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    }
    void Drop(MathVec2 p, bool doubleClick = false) {
        int32_t result = 0;
        FrameDragRec rec{p.x, p.y, 0, nullptr, 0, &result, 0, doubleClick ? 1u : 0u};
        FrameSendSys(m_compass, FRAME_MSG_DROP, &rec, nullptr);
    }
    Fake m_fake;
    FrameId m_view = 0, m_compass = 0;
};

TEST_F(CompassFlagsTest, FlagKeysPickUpAfterTheDoublePressTimeAndClearOnASecondPress) {
    enum Op { kKey, kWait };
    struct Step {
        Op op;
        uint32_t value;  // the flag, or milliseconds
    };
    struct Case {
        const char* what;
        bool hero1Placed;
        std::vector<Step> steps;
        uint32_t mode;
        bool carrying;
        bool clearsHero1;
    };
    const Case kCases[] = {
        {"one press picks the flag up after 0.2 s", false, {{kKey, 1}, {kWait, 150}}, 8, false, false},
        {"one press, then the time passes", false, {{kKey, 1}, {kWait, 250}}, 1, true, false},
        {"the party flag's key", false, {{kKey, 0}, {kWait, 250}}, 0, true, false},
        {"two presses clear a placed flag", true, {{kKey, 1}, {kWait, 100}, {kKey, 1}, {kWait, 400}}, 8, false, true},
        {"two presses of a flag not placed", false, {{kKey, 1}, {kWait, 100}, {kKey, 1}, {kWait, 400}}, 8, false,
         false},
        {"two presses too far apart pick up and put back", true,
         {{kKey, 1}, {kWait, 250}, {kKey, 1}, {kWait, 250}}, 8, false, false},
        {"another key within the time waits for its own", true, {{kKey, 1}, {kWait, 100}, {kKey, 2}, {kWait, 250}}, 2,
         true, false},
        {"a hero the player lacks", false, {{kKey, 3}, {kWait, 250}}, 8, false, false},
        {"cancel lets the carried flag go", false, {{kKey, 1}, {kWait, 250}, {kKey, 8}}, 8, false, false},
        {"cancel before the time ends the wait", false, {{kKey, 1}, {kWait, 100}, {kKey, 8}, {kWait, 250}}, 8, false,
         false},
        {"a value beyond the flags", false, {{kKey, 9}, {kWait, 250}, {kKey, 0x7FFFFFFF}, {kWait, 250}}, 8, false,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FrameDragCancel();
        FlagKey(8);
        m_fake.sent.clear();
        m_fake.heroFlags.clear();
        if (c.hero1Placed)
            m_fake.heroFlags[50] = {300, 400, 0, 0};
        for (const Step& s : c.steps) {
            if (s.op == kKey)
                FlagKey(s.value);
            else
                for (uint32_t t = 0; t < s.value; t += 50)
                    Pass(50);
        }
        EXPECT_EQ(Shown().mode, c.mode);
        EXPECT_EQ(Carrying(), c.carrying);
        if (c.clearsHero1) {
            ASSERT_EQ(m_fake.sent.size(), 1u);
            EXPECT_EQ(m_fake.sent[0].first, 50u);
            EXPECT_TRUE(Same(m_fake.sent[0].second, kNone));
        } else {
            EXPECT_TRUE(m_fake.sent.empty());
        }
    }
}

TEST_F(CompassFlagsTest, WithoutAGameMapOrHeroesTheKeysAndButtonsDoNothing) {
    struct Case {
        uint32_t mission, heroes;
        bool partyCommandable;
        bool buttons;
    };
    const Case kCases[] = {{0, 2, true, false}, {1, 0, false, false}, {1, 0, true, true}, {1, 1, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mission << " " << c.heroes << " " << c.partyCommandable);
        m_fake.mission = c.mission;
        m_fake.heroes = c.heroes;
        m_fake.partyCommandable = c.partyCommandable;
        const FrameId compass = Make(m_view, CompassProc, 0, COMPASS_CODE + 1, {0, 0}, {200, 220});
        Pass();
        CompassShown shown{};
        ASSERT_TRUE(CompassGetShown(compass, &shown));
        EXPECT_EQ(shown.buttons, c.buttons);
        FrameSend(compass, COMPASS_MSG_KEY, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
        Pass(300);
        ASSERT_TRUE(CompassGetShown(compass, &shown));
        EXPECT_EQ(shown.mode, c.buttons ? 0u : 8u);
        FrameDragCancel();
        FrameDestroy(compass);
    }
}

TEST_F(CompassFlagsTest, AButtonPicksItsFlagUpAndADropOnTheDiscPlacesIt) {
    MouseUp(m_compass, Button(1).x, Button(1).y);
    EXPECT_EQ(Shown().mode, 1u);
    Pass();
    EXPECT_TRUE(Carrying());
    // The disc's middle is the followed agent; 4500 units reach 0.40625 of
    // the disc, north up.
    Drop({100, 120 + 0.40625f * 200 / 2});
    EXPECT_EQ(Shown().mode, 8u);
    ASSERT_EQ(m_fake.sent.size(), 1u);
    EXPECT_EQ(m_fake.sent[0].first, 50u);
    EXPECT_NEAR(m_fake.sent[0].second.x, 1000, 0.5f);
    EXPECT_NEAR(m_fake.sent[0].second.y, 2000 + 2250, 0.5f);
    // Outside the disc the flag is let go without a request.
    MouseUp(m_compass, Button(0).x, Button(0).y);
    Pass();
    Drop({2, 2});
    EXPECT_EQ(Shown().mode, 8u);
    EXPECT_EQ(m_fake.sent.size(), 1u);
}

TEST_F(CompassFlagsTest, DropsOnTheButtons) {
    struct Case {
        const char* what;
        uint32_t carried;
        uint32_t button;  // 4: the clear button
        bool doubleClick;
        uint32_t mode;
        std::vector<uint32_t> cleared;  // agents whose flag was asked away (0 the party's)
    };
    const Case kCases[] = {
        {"on its own button: put back", 1, 1, false, 8, {}},
        {"on another: changed for that flag", 1, 2, false, 2, {}},
        {"a double click on a button clears its flag", 1, 1, true, 8, {50}},
        {"a double click on the party's", 1, 0, true, 8, {0}},
        {"on the clear button: every flag", 1, COMPASS_BUTTON_CLEAR, false, 8, {0, 50}},
        {"on a hero the player lacks", 1, 3, false, 8, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        m_fake.partyFlag = {10, 10, 0, 0};
        m_fake.heroFlags = {{50, {20, 20, 0, 0}}};
        m_fake.sent.clear();
        FlagKey(c.carried);
        Pass(250);
        ASSERT_EQ(Shown().mode, c.carried);
        Drop(Button(c.button), c.doubleClick);
        EXPECT_EQ(Shown().mode, c.mode);
        std::vector<uint32_t> cleared;
        for (const auto& [agent, p] : m_fake.sent) {
            EXPECT_TRUE(Same(p, kNone));
            cleared.push_back(agent);
        }
        EXPECT_EQ(cleared, c.cleared);
        FrameDragCancel();
    }
}

TEST_F(CompassFlagsTest, TheClearButtonAndUnusableButtons) {
    // Nothing stands: the clear button is unusable and clears nothing.
    MouseUp(m_compass, Button(COMPASS_BUTTON_CLEAR).x, Button(COMPASS_BUTTON_CLEAR).y);
    EXPECT_TRUE(m_fake.sent.empty());
    EXPECT_EQ(Shown().mode, 8u);
    // A flag of a hero without a button (hero 5) makes it usable.
    m_fake.heroes = 5;
    m_fake.heroFlags[54] = {5, 5, 0, 0};
    MouseMove(m_compass, Button(COMPASS_BUTTON_CLEAR).x, Button(COMPASS_BUTTON_CLEAR).y, false);
    EXPECT_TRUE(Shown().overClear);
    MouseUp(m_compass, Button(COMPASS_BUTTON_CLEAR).x, Button(COMPASS_BUTTON_CLEAR).y);
    ASSERT_EQ(m_fake.sent.size(), 1u);
    EXPECT_EQ(m_fake.sent[0].first, 54u);
    // With only the party flag usable, the hero buttons neither light nor pick up.
    m_fake.heroes = 0;
    m_fake.partyCommandable = true;
    for (const uint32_t b : {1u, 2u, 3u}) {
        MouseMove(m_compass, Button(b).x, Button(b).y, false);
        EXPECT_EQ(Shown().hover, 8u) << b;
        MouseUp(m_compass, Button(b).x, Button(b).y);
        EXPECT_EQ(Shown().mode, 8u) << b;
    }
    MouseMove(m_compass, Button(0).x, Button(0).y, false);
    EXPECT_EQ(Shown().hover, 0u);
    // Leaving the frame puts the light out.
    FrameSendSys(m_compass, FRAME_MSG_MOUSE_OVER, nullptr, nullptr);
    EXPECT_EQ(Shown().hover, 8u);
}

// Each flag button's tooltip, as the pointer moves over the rim: the party
// flag's (another text while the party's heroes and henchmen take it), a
// hero's with the hero's name, a standing flag's, the clear button's, and
// none over an unusable button or off the buttons. The tip stands beside
// the buttons, towards the screen's middle.
TEST_F(CompassFlagsTest, TheButtonsTooltips) {
    struct Case {
        const char* what;
        uint32_t button;
        bool partyCommandable;
        bool heroFlagStands;  // hero 1's
        uint32_t tip;         // CompassShown::tipState
    };
    const Case kCases[] = {
        {"the party flag", 0, false, false, 2},
        {"the party flag for the party's heroes and henchmen", 0, true, false, 3},
        {"hero 1", 1, false, false, 4},
        {"hero 1 with a name that is not valid", 1, false, false, 4},
        {"hero 2", 2, false, false, 5},
        {"hero 3: no such hero", 3, false, false, 7},
        {"hero 1's standing flag", 1, false, true, 1},
        {"the clear button with a flag standing", COMPASS_BUTTON_CLEAR, false, true, 0},
        {"the clear button with nothing to clear", COMPASS_BUTTON_CLEAR, false, false, 7},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        m_fake.partyCommandable = c.partyCommandable;
        m_fake.heroName = std::string(c.what).find("not valid") != std::string::npos ? u"\x108\x10a"
                                                                                     : TextEncodeId(4242);
        m_fake.heroName = std::string(c.what).find("not valid") != std::string::npos ? u"\x108\x10a"
                                                                                     : TextEncodeId(4242);
        m_fake.heroFlags.clear();
        if (c.heroFlagStands)
            m_fake.heroFlags[50] = {5, 5, 0, 0};
        MouseMove(m_compass, 100, 120, false);  // the middle: no button
        EXPECT_EQ(Shown().tipState, 7u);
        EXPECT_FALSE(FrameHasTooltip(m_compass));
        m_fake.named.clear();
        MouseMove(m_compass, Button(c.button).x, Button(c.button).y, false);
        EXPECT_EQ(Shown().tipState, c.tip);
        EXPECT_EQ(FrameHasTooltip(m_compass), c.tip != 7);
        EXPECT_EQ(m_fake.named, c.tip == 4 ? std::vector<uint32_t>{50}
                                : c.tip == 5 ? std::vector<uint32_t>{51}
                                             : std::vector<uint32_t>{});
    }
    // The compass stands right of a quarter of the screen: the tip's lower
    // left corner a quarter of the disc right of its upper right one.
    MouseMove(m_compass, Button(0).x, Button(0).y, false);
    FrameTipPlacement tip{};
    ASSERT_TRUE(FrameGetTooltipPlacement(m_compass, &tip));
    EXPECT_EQ(tip.anchorFlags, FRAME_TIP_TOP | FRAME_TIP_RIGHT);
    EXPECT_EQ(tip.alignFlags, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT);
    EXPECT_FLOAT_EQ(tip.offset.x, 50);
    EXPECT_FLOAT_EQ(tip.offset.y, 20);
    // Moving on the same button keeps it; leaving the frame takes it away.
    MouseMove(m_compass, Button(0).x + 1, Button(0).y, false);
    EXPECT_TRUE(FrameHasTooltip(m_compass));
    FrameSendSys(m_compass, FRAME_MSG_MOUSE_OVER, nullptr, nullptr);
    EXPECT_FALSE(FrameHasTooltip(m_compass));
    // A compass at the screen's left edge puts it on the other side.
    const FrameId left = Make(m_view, CompassProc, 0, COMPASS_CODE + 1, {0, 500}, {200, 220});
    Pass();
    MouseMove(left, Button(0).x, Button(0).y, false);
    ASSERT_TRUE(FrameGetTooltipPlacement(left, &tip));
    EXPECT_EQ(tip.anchorFlags, FRAME_TIP_TOP | FRAME_TIP_LEFT);
    EXPECT_EQ(tip.alignFlags, FRAME_TIP_BOTTOM | FRAME_TIP_RIGHT);
    EXPECT_FLOAT_EQ(tip.offset.x, -50);
}

TEST_F(CompassFlagsTest, TheCarriedFlagDroppedOnTheViewGoesWhereThePointerMeetsTheGround) {
    uint32_t out = 7;
    FrameDragRec rec{400, 300, 0, nullptr, 0, nullptr, 0, 0};
    FrameSend(m_compass, COMPASS_MSG_DROP_3D, &rec, &out);
    EXPECT_EQ(out, 0u);
    EXPECT_TRUE(m_fake.sent.empty());
    FlagKey(2);
    Pass(250);
    FrameSend(m_compass, COMPASS_MSG_IS_PLACING, nullptr, &out);
    EXPECT_EQ(out, 1u);
    FrameSend(m_compass, COMPASS_MSG_DROP_3D, &rec, &out);
    EXPECT_EQ(out, 1u);
    ASSERT_EQ(m_fake.sent.size(), 1u);
    EXPECT_EQ(m_fake.sent[0].first, 51u);
    EXPECT_TRUE(Same(m_fake.sent[0].second, m_fake.ground));
    EXPECT_EQ(Shown().mode, 8u);
    // A world point from the view, and a drag that ends without a taker.
    FlagKey(0);
    Pass(250);
    const float point[2] = {-40, 60};
    FrameSend(m_compass, COMPASS_MSG_WORLD_POINT, const_cast<float*>(point), nullptr);
    ASSERT_EQ(m_fake.sent.size(), 2u);
    EXPECT_EQ(m_fake.sent[1].first, 0u);
    EXPECT_TRUE(Same(m_fake.sent[1].second, {-40, 60, 0, 0}));
    FlagKey(1);
    Pass(250);
    EXPECT_TRUE(Carrying());
    FrameDragCancel();
    EXPECT_EQ(Shown().mode, 8u);
    // The party's cancel key asks every standing flag away.
    m_fake.sent.clear();
    m_fake.partyFlag = {1, 1, 0, 0};
    m_fake.heroFlags[51] = {2, 2, 0, 0};
    FrameSend(m_compass, COMPASS_MSG_CANCEL_FLAGS, nullptr, nullptr);
    ASSERT_EQ(m_fake.sent.size(), 2u);
    EXPECT_EQ(m_fake.sent[0].first, 0u);
    EXPECT_EQ(m_fake.sent[1].first, 51u);
}

// The server's points: a hero's flag shows on the disc and stands in the
// world in its hero's slot; a point for an agent that is none of the
// player's heroes is ignored; the point at infinity takes a flag away.
TEST_F(CompassFlagsTest, TheServerPlacesTheHeroesFlags) {
    CharMsgHeroPoint hero{51, 1500, 2500, 4, 0};
    FrameBroadcast(CHAR_MSG_HERO_POINT, &hero, nullptr);
    CompassShown s = Shown();
    EXPECT_EQ(s.flagsShown, 1u << 2);
    EXPECT_FLOAT_EQ(s.flagAt[2][0], 1500);
    ASSERT_EQ(m_fake.placed.size(), 1u);
    EXPECT_EQ(m_fake.placed[0].first, 2u);
    EXPECT_EQ(m_fake.placed[0].second.plane, 4u);
    uint32_t placed = 0;
    FrameSend(m_compass, COMPASS_MSG_IS_FLAG_PLACED, reinterpret_cast<void*>(uintptr_t(2)), &placed);
    EXPECT_EQ(placed, 0u);  // the compass asks the character client, which the fake has not told
    for (const uint32_t stranger : {52u, 999u, 0xFFFFFFFFu}) {
        CharMsgHeroPoint other{stranger, 1, 1, 0, 0};
        FrameBroadcast(CHAR_MSG_HERO_POINT, &other, nullptr);
    }
    EXPECT_EQ(Shown().flagsShown, 1u << 2);
    EXPECT_EQ(m_fake.placed.size(), 1u);
    CharPoint party{-100, 0, 0, 0};
    FrameBroadcast(CHAR_MSG_SHARED_POINT, &party, nullptr);
    EXPECT_EQ(Shown().flagsShown, (1u << 2) | 1u);
    hero.x = hero.y = kInf;
    FrameBroadcast(CHAR_MSG_HERO_POINT, &hero, nullptr);
    EXPECT_EQ(Shown().flagsShown, 1u);
    EXPECT_EQ(m_fake.placed.back().first, 2u);
    EXPECT_FALSE(std::isfinite(m_fake.placed.back().second.x));
    // A compass made while flags stand shows them at once.
    m_fake.heroFlags[50] = {9, 9, 0, 0};
    const FrameId second = Make(m_view, CompassProc, 0, COMPASS_CODE + 1, {0, 0}, {200, 220});
    CompassShown shown{};
    ASSERT_TRUE(CompassGetShown(second, &shown));
    EXPECT_EQ(shown.flagsShown, 1u << 1);
}

// A click on the disc is a red ping and one knot for the party; a drag is
// sampled as the steps go and sent in order; a press on a flag button
// draws nothing.
TEST_F(CompassFlagsTest, StrokesOnTheDisc) {
    const uint32_t pings = Shown().pings;
    // The disc's middle is the followed agent at (1000, 2000).
    MouseDown(m_compass, 100, 120);
    EXPECT_TRUE(Shown().drawing);
    MouseUp(m_compass, 100, 120);
    EXPECT_EQ(Shown().pings, pings + 1);
    Pass(300);
    ASSERT_EQ(m_fake.knots.size(), 1u);
    ASSERT_EQ(m_fake.knots[0].second.size(), 1u);
    EXPECT_EQ(m_fake.knots[0].second[0].x, 10);  // 1000 / 96, rounded
    EXPECT_EQ(m_fake.knots[0].second[0].y, 21);
    m_fake.knots.clear();
    MouseDown(m_compass, 100, 120);
    for (int i = 1; i <= 4; ++i) {
        Pass(30);
        MouseMove(m_compass, 100 + 10.0f * float(i), 120, true);
    }
    MouseUp(m_compass, 150, 120);
    EXPECT_EQ(Shown().pings, pings + 1);  // no click
    EXPECT_GT(Shown().ribbonVertices, 0u);
    Pass(300);
    ASSERT_EQ(m_fake.knots.size(), 1u);
    const std::vector<CompassKnot>& k = m_fake.knots[0].second;
    ASSERT_GE(k.size(), 3u);
    for (size_t i = 1; i < k.size(); ++i)
        EXPECT_GE(k[i].x, k[i - 1].x) << i;
    // The stroke fades out after five seconds.
    for (int i = 0; i < 60; ++i)
        Pass(100);
    EXPECT_EQ(Shown().strokes, 0u);
    EXPECT_EQ(Shown().ribbonVertices, 0u);
    MouseDown(m_compass, Button(1).x, Button(1).y);
    EXPECT_FALSE(Shown().drawing);
}

// A party member's lone knot of a new stroke is a ping; more knots are a
// stroke; the route is one more.
TEST_F(CompassFlagsTest, PartyStrokesAndTheRoute) {
    const uint32_t pings = Shown().pings;
    const CharMsgMinimapKnot one[] = {{11, 22}};
    CharMsgMinimapDraw m{77, 3, 1, one};
    FrameBroadcast(CHAR_MSG_MINIMAP_DRAW, &m, nullptr);
    EXPECT_EQ(Shown().pings, pings + 1);
    EXPECT_EQ(Shown().strokes, 0u);
    const CharMsgMinimapKnot some[] = {{10, 20}, {11, 21}, {12, 21}};
    m = {77, 4, 3, some};
    FrameBroadcast(CHAR_MSG_MINIMAP_DRAW, &m, nullptr);
    EXPECT_EQ(Shown().strokes, 1u);
    const float points[] = {1000, 2000, 1500, 2500, 1800, 2000};
    const CompassRouteRec route{3, points};
    FrameSend(m_compass, COMPASS_MSG_SET_ROUTE, const_cast<CompassRouteRec*>(&route), nullptr);
    EXPECT_EQ(Shown().strokes, 2u);
    Pass(100);
    EXPECT_GT(Shown().ribbonVertices, 0u);
}

// The server's markers show on the disc where explored; a flag dropped on
// one stands on the marker's point; a compass made later shows the markers
// there already.
TEST_F(CompassFlagsTest, MarkersShowAndTakeFlags) {
    m_fake.markers[4] = {4, {1000 + 1000, 2000}, COMPASS_MARKER_ON_COMPASS, 50465, 0};
    m_fake.markers[5] = {5, {1000, 2000 + 9000}, COMPASS_MARKER_ON_COMPASS, 50465, 0};
    m_fake.explored = false;
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(4)), nullptr);
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(5)), nullptr);
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(99)), nullptr);  // gone: nothing
    Pass();
    EXPECT_EQ(Shown().markers, 0u);
    m_fake.explored = true;
    FrameBroadcast(CHAR_MSG_MAP_MARKED, nullptr, nullptr);
    Pass();
    EXPECT_EQ(Shown().markers, 2u);
    // Marker 4 is 1000 units east: 18.06 frame units right of the middle.
    FlagKey(1);
    Pass(250);
    Drop({100 + 18.06f, 120});
    ASSERT_EQ(m_fake.sent.size(), 1u);
    EXPECT_EQ(m_fake.sent[0].first, 50u);
    EXPECT_TRUE(Same(m_fake.sent[0].second, {2000, 2000, 0, 0}));
    const FrameId second = Make(m_view, CompassProc, 0, COMPASS_CODE + 1, {0, 0}, {200, 220});
    Pass();
    CompassShown shown{};
    ASSERT_TRUE(CompassGetShown(second, &shown));
    EXPECT_EQ(shown.markers, 2u);
}

// While a flag is carried over the compass, the marker under the pointer
// lights and its text is the tooltip, beside the marker towards the
// screen's middle; off the marker, or at the drag's end, the tip goes. A
// marker without a text has none.
TEST_F(CompassFlagsTest, ACarriedFlagOverAMarkerShowsItsText) {
    m_fake.markers[4] = {4, {1000 + 1000, 2000}, COMPASS_MARKER_ON_COMPASS, 50465, 0};
    m_fake.markers[6] = {6, {1000, 2000 - 1000}, COMPASS_MARKER_ON_COMPASS, 50465, 0};
    m_fake.markerTexts[4] = TextEncodeId(4243);
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(4)), nullptr);
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(6)), nullptr);
    Pass();
    ASSERT_EQ(Shown().markers, 2u);
    FlagKey(1);
    Pass(250);
    ASSERT_TRUE(Carrying());
    // Marker 4, 1000 units east, is 18.06 units right of the disc's middle.
    const MathVec2 marker4{100 + 18.056f, 120};
    DragOver(marker4);
    EXPECT_EQ(Shown().tipMarker, 4u);
    EXPECT_TRUE(FrameHasTooltip(m_compass));
    // The compass stands in the upper right: the tip 12 units left of and
    // below the marker, measured from the frame's upper right corner.
    FrameTipPlacement tip{};
    ASSERT_TRUE(FrameGetTooltipPlacement(m_compass, &tip));
    EXPECT_EQ(tip.anchorFlags, FRAME_TIP_TOP | FRAME_TIP_RIGHT);
    EXPECT_NEAR(tip.offset.x, marker4.x - 12 - 200, 0.01f);
    EXPECT_NEAR(tip.offset.y, marker4.y - 12 - 220, 0.01f);
    // The lit marker is drawn opaque.
    Pass();
    // Off the marker the tip goes; marker 6 has no text.
    DragOver({40, 60});
    EXPECT_EQ(Shown().tipMarker, 0u);
    EXPECT_FALSE(FrameHasTooltip(m_compass));
    DragOver({100, 120 - 18.056f});
    EXPECT_EQ(Shown().tipMarker, 6u);
    EXPECT_FALSE(FrameHasTooltip(m_compass));
    DragOver(marker4);
    EXPECT_TRUE(FrameHasTooltip(m_compass));
    // A text that is not valid coded text (the server's) shows no tip.
    m_fake.markerTexts[6] = u"\x108\x10a";
    DragOver({100, 120 - 18.056f});
    EXPECT_EQ(Shown().tipMarker, 6u);
    EXPECT_FALSE(FrameHasTooltip(m_compass));
    DragOver(marker4);
    EXPECT_TRUE(FrameHasTooltip(m_compass));
    // The drag leaving the compass takes it away.
    FrameSendSys(m_compass, FRAME_MSG_DRAG_TARGET, nullptr, nullptr);
    EXPECT_EQ(Shown().tipMarker, 0u);
    EXPECT_FALSE(FrameHasTooltip(m_compass));
}

}  // namespace
