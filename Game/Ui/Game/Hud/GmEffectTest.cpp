// The effect bar over the character client's own buff lists and their
// broadcasts, with a world of the test's: instances of one skill, timed
// effects and their blinking, the sort order, the indicators, the filling
// edge and what a click sends.
#include "Game/Ui/Game/Hud/GmEffect.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// Drives the effect bar through a fixture that stands a fake world behind it. SetUp installs
// callbacks that read one Fake through s_fake, so a test shapes what the bar sees by writing
// m_fake and reads back the calls an icon made from the same place. Buffs go through the real list
// functions, whose broadcasts reach a bar that is already up; some tests send those broadcasts by
// hand to control ids and agents. MakeBar creates the bar and gives it its agent, which fills it.
// Results are read from the frame tree, mostly as child codes in child order. The timer, cell and
// text rules are also called directly, without a bar.
constexpr uint32_t kAgent = 5, kOther = 9;

// An id with no entry in these maps gets a default from the callbacks in SetUp: skill type 1,
// neutral morale, counter 0. A test therefore fills in just what it is about.
struct Fake {
    CharBuffModState buffs;
    std::map<uint32_t, uint32_t> skillTypes;
    std::map<uint32_t, int32_t> morale;
    std::map<uint32_t, uint32_t> counter;
    // Milliseconds, and well above zero so that a buff can have begun in the past without the
    // unsigned subtraction wrapping: now - 1000 is 99000, one second ago. Run does not move it.
    uint32_t now = 100000;
    bool callout = false;
    // The outgoing calls share one list as text, so a comparison checks their order across kinds
    // as well as their arguments.
    std::vector<std::string> sent;
    std::vector<GmGameSelect> selected;
};
// The world's callbacks capture nothing and SelectListener is a plain function, so both find the
// running test's state through this pointer. It is set before the world is installed.
Fake* s_fake = nullptr;

// Stores a copy of the selection, so a test can look at it after the sender's data is gone.
// Messages of any kind still go on to FrameCallBase, the selection included.
int32_t SelectListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_MSG_GAME_SELECT && data)
        s_fake->selected.push_back(*static_cast<const GmGameSelect*>(data));
    return FrameCallBase(hdr, data, out);
}

// BuffTargetAddTimed takes its duration as the bit pattern of a float, not as a number: 10.0f goes
// in as 0x41200000, where a plain conversion would pass 10.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

class GmEffectTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.nowMs = [] { return s_fake->now; };
        w.skillType = [](uint32_t skill) {
            auto it = s_fake->skillTypes.find(skill);
            return it == s_fake->skillTypes.end() ? 1u : it->second;
        };
        w.controlledAgent = [] { return kAgent; };
        w.calloutKeyDown = [] { return s_fake->callout; };
        // Both enumerations read the same lists that Buff and the Buff... functions change, so a
        // bar filled by SET_AGENT and one updated by broadcasts work from the same state.
        w.enumTargets = [](uint32_t agent, unsigned* cursor) {
            return CharBuffEnumTargets(s_fake->buffs, agent, cursor);
        };
        w.enumSources = [](uint32_t agent, unsigned* cursor) {
            return CharBuffEnumSources(s_fake->buffs, agent, cursor);
        };
        w.morale = [](uint32_t agent) {
            auto it = s_fake->morale.find(agent);
            return it == s_fake->morale.end() ? CHAR_MORALE_NEUTRAL : it->second;
        };
        w.counter = [](uint32_t agent) {
            auto it = s_fake->counter.find(agent);
            return it == s_fake->counter.end() ? 0u : it->second;
        };
        w.agentIsValid = [](uint32_t agent) { return agent != 0; };
        w.sendSkillCallout = [](uint32_t a, uint32_t s) {
            s_fake->sent.push_back("skill " + std::to_string(a) + " " + std::to_string(s));
        };
        w.sendBuffCallout = [](uint32_t a, uint32_t b) {
            s_fake->sent.push_back("buff " + std::to_string(a) + " " + std::to_string(b));
        };
        w.requestDropBuff = [](uint32_t b) { s_fake->sent.push_back("drop " + std::to_string(b)); };
        w.sendAgentRequest = [](uint32_t k, uint32_t a) {
            s_fake->sent.push_back("request " + std::to_string(k) + " " + std::to_string(a));
        };
        w.setTarget = [](uint32_t a) { s_fake->sent.push_back("target " + std::to_string(a)); };
        GmCombatSetWorld(&w);
        // A click on a skill icon reports its selection as a message and not through a world
        // callback, so a frame registered for that message has to exist before the first click.
        m_listener = FrameCreate(0, 0, 99, SelectListener, 0, nullptr);
        FrameRegisterMsg(m_listener, GM_MSG_GAME_SELECT);
        // The view's size decides which edges a bar counts as nearest; the positions in the
        // filling-edge test are chosen against 1024 x 768.
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        // The world is taken away before s_fake is cleared, because its callbacks dereference the
        // pointer without a check.
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Creating the bar is not enough: it has no agent until SET_AGENT arrives, and that message
    // fills it from the lists. Pass then lays it out, so icon rectangles and clicks work on
    // return. Buffs added before this call show up through the fill, later ones through their
    // broadcasts.
    FrameId MakeBar(uint32_t styles, MathVec2 pos, MathVec2 size, uint32_t agent = kAgent) {
        const FrameId bar = Make(m_view, GmEffectBarProc, styles, 77, pos, size);
        const uint32_t words[1] = {agent};
        FrameSend(bar, GM_EFFECT_BAR_MSG_SET_AGENT, const_cast<uint32_t*>(words), nullptr);
        Pass();
        return bar;
    }
    // Child order is display order, since cells are handed out by child index, so the returned
    // sequence doubles as a check of the sort.
    std::vector<uint32_t> Codes(FrameId bar) {
        std::vector<uint32_t> codes;
        for (FrameId c = FrameGetRelative(bar, FRAME_REL_FIRST_CHILD, 0); c;
             c = FrameGetRelative(bar, FRAME_REL_NEXT_CHILD, c))
            codes.push_back(FrameGetChildCode(c));
        return codes;
    }
    // The source is kOther whatever the agent, so a test that cares who cast the buff calls
    // BuffTargetAdd itself.
    void Buff(uint32_t skill, uint32_t buffId, uint32_t level = 1, uint32_t agent = kAgent) {
        BuffTargetAdd(m_fake.buffs, agent, kOther, skill, level, buffId);
    }
    // Moves the millisecond tick and the frame animation on together, in small steps, so that
    // blinking passes through its phases. The step count and the tick are rounded, so float error
    // cannot drop one: 6.5 s makes 130 steps of 50 ms. A span under half a step runs nothing.
    void Run(float seconds, float step = 0.05f) {
        for (int n = int(seconds / step + 0.5f); n > 0; --n) {
            Tick(uint32_t(step * 1000 + 0.5f));
            Advance(step);
        }
    }
    Fake m_fake;
    FrameId m_listener = 0, m_view = 0;
};

TEST_F(GmEffectTest, ASecondBuffOfASkillIsAnInstanceOfTheSameIcon) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    Buff(30, 1, 3);
    Buff(30, 2, 104);
    const FrameId icon = FrameGetChild(bar, GM_EFFECT_CODE_SKILL_FIRST + 30);
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(Codes(bar).size(), 1u);
    EXPECT_EQ(GmEffectSkillIconInstances(icon), 2u);
    EXPECT_EQ(GmEffectSkillIconLevel(icon), 4u);  // the highest, 100 and above counted from 100
    // Level 104 counted as 4 and was the highest. With it gone the icon has to find the highest
    // again among the instances left, which gives 3.
    BuffTargetRemove(m_fake.buffs, kAgent, 2);
    ASSERT_TRUE(FrameIsValid(icon));
    EXPECT_EQ(GmEffectSkillIconInstances(icon), 1u);
    EXPECT_EQ(GmEffectSkillIconLevel(icon), 3u);
    // The last instance takes the icon with it at once; no pass or tick is run before the check.
    BuffTargetRemove(m_fake.buffs, kAgent, 1);
    EXPECT_FALSE(FrameIsValid(icon));
}

// The bar hands a renewal and a removal to the icons their effect id was
// given to, and to no other; an id the server gave two skills leaves both.
TEST_F(GmEffectTest, RenewalsAndRemovalsReachTheIconsOfTheirEffectOnly) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    Buff(30, 1, 1);
    Buff(31, 2, 1);
    const FrameId first = FrameGetChild(bar, GM_EFFECT_CODE_SKILL_FIRST + 30);
    const FrameId second = FrameGetChild(bar, GM_EFFECT_CODE_SKILL_FIRST + 31);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    CharMsgBuffRenewed renewed{2, 105, 0};
    // Sent by hand, so the lists in m_fake.buffs stay as they were and the bar has just the
    // message to go by. Level 105 reads as 5, and id 2 was given to skill 31, so the first icon
    // keeps level 1.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_RENEWED, &renewed, nullptr);
    EXPECT_EQ(GmEffectSkillIconLevel(first), 1u);
    EXPECT_EQ(GmEffectSkillIconLevel(second), 5u);
    // Effect 1 again, now of skill 32, and one of another agent.
    const CharBuffTarget again{32, 1, 1, kOther, 0, 0};
    CharMsgBuffTarget added{kAgent, &again};
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_ADDED, &added, nullptr);
    const CharBuffTarget elsewhere{31, 1, 9, kOther, 0, 0};
    CharMsgBuffTarget addedElsewhere{kOther, &elsewhere};
    // This bar does have an icon for skill 31, but the effect belongs to kOther. Matching by skill
    // alone would give that icon a second instance.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_ADDED, &addedElsewhere, nullptr);
    const FrameId third = FrameGetChild(bar, GM_EFFECT_CODE_SKILL_FIRST + 32);
    ASSERT_NE(third, 0u);
    EXPECT_EQ(GmEffectSkillIconInstances(second), 1u);
    // The removal message carries the effect id itself in the data pointer, not an address. Id 9
    // was added for the other agent, so it must not have been noted for this bar.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_REMOVED, reinterpret_cast<void*>(uintptr_t(9)), nullptr);
    EXPECT_TRUE(FrameIsValid(second));
    // Id 1 now stands for skill 30 and for skill 32, so this one removal empties both icons and
    // destroys them.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_REMOVED, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_FALSE(FrameIsValid(third));
    ASSERT_TRUE(FrameIsValid(second));
    EXPECT_EQ(GmEffectSkillIconInstances(second), 1u);
    // A renewal of a removed effect changes nothing.
    CharMsgBuffRenewed late{1, 107, 0};
    // Level 107 would show as 7 if the stale id still led to an icon.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_RENEWED, &late, nullptr);
    EXPECT_EQ(GmEffectSkillIconLevel(second), 5u);
    EXPECT_EQ(Codes(bar).size(), 1u);
}

TEST_F(GmEffectTest, ABarFillsFromTheAgentsListsAndIgnoresOtherAgents) {
    Buff(30, 1);
    Buff(31, 2);
    m_fake.morale[kAgent] = 110;
    m_fake.counter[kAgent] = 3;
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    // Codes 34 and 35 are 4 plus skills 30 and 31. The buffs were added before the bar existed, so
    // they can have come just from the enumeration.
    EXPECT_EQ(Codes(bar), (std::vector<uint32_t>{GM_EFFECT_CODE_MORALE, GM_EFFECT_CODE_COUNTER, 34, 35}));
    Buff(32, 3, 1, kOther);
    EXPECT_EQ(Codes(bar).size(), 4u);
    // A new agent rebuilds the bar from that agent's lists.
    const uint32_t other[1] = {kOther};
    FrameSend(bar, GM_EFFECT_BAR_MSG_SET_AGENT, const_cast<uint32_t*>(other), nullptr);
    // Code 36 is skill 32, added to kOther while the bar still showed kAgent. The indicators go
    // too, since kOther has neutral morale and a zero counter.
    EXPECT_EQ(Codes(bar), (std::vector<uint32_t>{36}));
}

TEST_F(GmEffectTest, TimedEffectsBlinkShortlyBeforeTheirEnd) {
    struct Case {
        float seconds;
        float blinkFrom;
    };
    // The lead before the end grows with the duration: 2 s for 10 s and for 3 s, 4 s for 60 s. At
    // 1.5 s the lead is longer than the effect, so it blinks from the start.
    for (const Case& c : {Case{10, 8}, Case{60, 56}, Case{3, 1}, Case{1.5f, 0}}) {
        GmEffectTimer timer;
        ASSERT_TRUE(timer.Start(c.seconds));
        // If the opacity never drops, firstDim stays -1 and the comparison below fails.
        float firstDim = -1, t = 0;
        while (timer.Tick(0.01f)) {
            t += 0.01f;
            if (firstDim < 0 && timer.opacity < 1)
                firstDim = t;
        }
        EXPECT_NEAR(firstDim, c.blinkFrom, 0.02f) << c.seconds;
        EXPECT_EQ(timer.opacity, GM_EFFECT_DIM_OPACITY);
        EXPECT_FALSE(timer.Tick(1));  // stays dim
        EXPECT_EQ(timer.opacity, GM_EFFECT_DIM_OPACITY);
    }
    // A shorter remaining time than what is shown is ignored.
    GmEffectTimer timer;
    ASSERT_TRUE(timer.Start(10));
    // Leaves 9 s showing. A start of 8 s is then refused and one of 9.5 s accepted, while longest
    // keeps the 10 s of the first start.
    timer.Tick(1);
    EXPECT_FALSE(timer.Start(8));
    EXPECT_TRUE(timer.Start(9.5f));
    EXPECT_EQ(timer.longest, 10.0f);
    // A NaN compares false with any number, so Start has to phrase its check such that a failed
    // comparison refuses the value.
    EXPECT_FALSE(timer.Start(std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(GmEffectTest, ATimedIconBlinksThenStaysDimUntilItsBuffGoes) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    BuffTargetAddTimed(m_fake.buffs, kAgent, 30, 1, 7, Bits(10.0f), m_fake.now - 1000);  // 9 s left
    const FrameId icon = FrameGetChild(bar, 34);
    ASSERT_NE(icon, 0u);
    // Stops with 2.5 s of the 9 left, ahead of the blink.
    Run(6.5f);
    EXPECT_EQ(GmEffectIconImageOpacity(icon), 1.0f);
    bool dimmed = false;
    // Samples from 6.5 to 9.5 s after the buff arrived, across the blink and past the end. One
    // sample would not do, because a blinking image keeps returning to full opacity.
    for (int i = 0; i < 30; ++i) {  // 7 s left .. 9.25 s
        Run(0.1f);
        dimmed = dimmed || GmEffectIconImageOpacity(icon) < 1;
    }
    EXPECT_TRUE(dimmed);
    Run(1.0f);
    // The time has run out, yet the icon stays: running out dims it, and just the removal of the
    // buff destroys it.
    EXPECT_EQ(GmEffectIconImageOpacity(icon), GM_EFFECT_DIM_OPACITY);
    ASSERT_TRUE(FrameIsValid(icon));
    BuffTargetRemove(m_fake.buffs, kAgent, 7);
    EXPECT_FALSE(FrameIsValid(icon));
}

TEST_F(GmEffectTest, IconsSortByKindWithUpkeepsRightAfterTheIndicators) {
    // type -> skill id
    const std::pair<uint32_t, uint32_t> kinds[] = {{6, 40}, {12, 41}, {19, 42}, {3, 43}, {10, 44},
                                                   {22, 45}, {4, 46}, {8, 47}, {27, 48}};
    for (const auto& [type, skill] : kinds)
        m_fake.skillTypes[skill] = type;
    m_fake.skillTypes[50] = 5;
    const FrameId bar = MakeBar(0, {0, 600}, {800, 52});
    uint32_t buff = 1;
    // Added in nearly the reverse of the expected order, so icons left in order of arrival would
    // fail.
    for (const auto& [type, skill] : kinds)
        Buff(skill, buff++);
    m_fake.morale[kAgent] = 90;
    CharMsgMorale morale{kAgent, 90};
    // The world's value was set to 90 first, so the message and a look at the world agree
    // whichever the bar uses.
    FrameBroadcast(CHAR_MSG_MORALE, &morale, nullptr);
    // Skill 50 has type 5 and arrives last, after the indicator, but has to land between skills 45
    // and 44.
    Buff(50, buff++);
    const auto S = [](uint32_t skill) { return GM_EFFECT_CODE_SKILL_FIRST + skill; };
    EXPECT_EQ(Codes(bar), (std::vector<uint32_t>{GM_EFFECT_CODE_MORALE, S(47), S(46), S(45), S(50), S(44), S(43),
                                                 S(42), S(41), S(40), S(48)}));
    // The groups behind it, with upkeep buffs between indicators and skills.
    bool unassigned = false;
    EXPECT_EQ(GmEffectSortGroup(GM_EFFECT_CODE_MISSION, 0, &unassigned), 0u);
    EXPECT_EQ(GmEffectSortGroup(GM_EFFECT_CODE_MORALE, 0, &unassigned), 1u);
    EXPECT_EQ(GmEffectSortGroup(GM_EFFECT_CODE_COUNTER, 0, &unassigned), 2u);
    // Upkeep icons and skill icons come from different bar styles, so their relative order is
    // checked on the rule itself.
    EXPECT_EQ(GmEffectSortGroup(GM_EFFECT_CODE_UPKEEP_FIRST + 9, 0, &unassigned), 3u);
    EXPECT_EQ(GmEffectSortGroup(S(1), 8, &unassigned), 4u);
    EXPECT_FALSE(unassigned);
    EXPECT_EQ(GmEffectSortGroup(S(1), 30, &unassigned), GM_EFFECT_GROUP_UNSORTED);
    EXPECT_TRUE(unassigned);
    EXPECT_EQ(GmEffectSortGroup(S(1), 0, &unassigned), GM_EFFECT_GROUP_UNSORTED);
    EXPECT_TRUE(unassigned);
}

TEST_F(GmEffectTest, MoraleShowsItsDistanceFromNeutral) {
    struct Case {
        int32_t morale;
        bool icon;
        uint32_t image;
        const char16_t* text;
    };
    for (const Case& c : {Case{100, false, 0, u""}, Case{110, true, 0, u"+10%"}, Case{85, true, 1, u"-15%"}}) {
        m_fake.morale[kAgent] = c.morale;
        const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
        const FrameId icon = FrameGetChild(bar, GM_EFFECT_CODE_MORALE);
        EXPECT_EQ(icon != 0, c.icon) << c.morale;
        if (icon) {
            uint32_t image[2];
            // In an indicator, child 1 is the image and child 2 the number. The image's first word
            // is the art, its second is 0 for morale above neutral and 1 for below.
            GmPartImageGet(FrameGetChild(icon, 1), image);
            EXPECT_EQ(image[0], c.image ? GM_EFFECT_ART_MORALE_DOWN : GM_EFFECT_ART_MORALE_UP);
            EXPECT_EQ(image[1], c.image);
            EXPECT_EQ(GmEffectMoraleText(c.morale), c.text);
        }
        // The next case makes its bar under the same parent and code, so this one has to go first.
        FrameDestroy(bar);
    }
    // Back to neutral removes the icon.
    m_fake.morale[kAgent] = 120;
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    ASSERT_NE(FrameGetChild(bar, GM_EFFECT_CODE_MORALE), 0u);
    m_fake.morale[kAgent] = 100;
    CharMsgMorale msg{kAgent, 100};
    FrameBroadcast(CHAR_MSG_MORALE, &msg, nullptr);
    EXPECT_EQ(FrameGetChild(bar, GM_EFFECT_CODE_MORALE), 0u);
    // Any server value fits.
    EXPECT_EQ(GmEffectMoraleText(INT32_MIN), u"-2147483748%");
    // The distance from 100 needs more than 32 bits at the low end: INT32_MIN less 100 is
    // -2147483748, which a 32-bit subtraction could not hold. Here 2147483647 less 100 gives
    // 2147483547.
    EXPECT_EQ(GmEffectMoraleText(INT32_MAX), u"+2147483547%");
}

// The view's effect bars make the small icons: their indicator numbers take
// the frame's own text style, since the large icons' header style cuts
// "+10%" to what fits in the cell.
TEST_F(GmEffectTest, TheViewsBarsShowIndicatorNumbersInTheFramesOwnStyle) {
    m_fake.morale[kAgent] = 110;
    m_fake.counter[kAgent] = 12;
    for (uint32_t code : {77u, 114u}) {
        const GmHudRow* row = GmHudFindRow(code);
        ASSERT_NE(row, nullptr);
        // With the upkeep flag masked off, both rows give a bar of effects on the agent, so the
        // indicators are there to look at; the rest of the row's style stays as the view uses it.
        const FrameId bar = MakeBar(GmHudRowStyles(*row, GmHudEnv{}) & ~GM_EFFECT_BAR_STYLE_UPKEEP, {0, 600}, {360, 32});
        for (uint32_t indicator : {uint32_t(GM_EFFECT_CODE_MORALE), uint32_t(GM_EFFECT_CODE_COUNTER)}) {
            const FrameId icon = FrameGetChild(bar, indicator);
            ASSERT_NE(icon, 0u) << code;
            const FrameId text = FrameGetChild(icon, 2);
            ASSERT_NE(text, 0u);
            EXPECT_EQ(FrameGetTextStyle(text), FrameGetTextStyle(icon)) << code << " " << indicator;
        }
        FrameDestroy(bar);
    }
    // The large icons of other bars keep the header style.
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    EXPECT_EQ(FrameGetTextStyle(FrameGetChild(FrameGetChild(bar, GM_EFFECT_CODE_MORALE), 2)), 8u);
}

TEST_F(GmEffectTest, ABarFillsFromTheEdgeNearestTheScreensEdge) {
    struct Case {
        MathVec2 pos;
        bool fromRight;
        bool fromBottom;
    };
    // A 400 wide bar at x 10 has its middle at 210, left of the view's 512; at x 600 the middle is
    // 800. Y counts upward, so y 40 is near the bottom and y 600 near the top.
    for (const Case& c : {Case{{10, 600}, false, false}, Case{{600, 600}, true, false}, Case{{10, 40}, false, true},
                          Case{{600, 40}, true, true}}) {
        const FrameId bar = MakeBar(0, c.pos, {400, 110});
        // Seven 52 wide cells fit in 400, so the three icons share the first line, and the second
        // icon shows which way it runs.
        for (uint32_t s = 0; s < 3; ++s)
            Buff(60 + s, 20 + s);
        Pass();
        Pass();
        const MathRect first = FrameGetOuterRect(FrameGetChild(bar, 64));
        const MathRect second = FrameGetOuterRect(FrameGetChild(bar, 65));
        const MathRect barRect = FrameGetOuterRect(bar);
        EXPECT_EQ(first.x1 - first.x0, 52.0f);
        if (c.fromRight) {
            EXPECT_FLOAT_EQ(first.x1, barRect.x1);
            EXPECT_LT(second.x0, first.x0);
        } else {
            EXPECT_FLOAT_EQ(first.x0, barRect.x0);
            EXPECT_GT(second.x0, first.x0);
        }
        // With y counting upward, y0 is the lower edge: a bar near the bottom starts in its lowest
        // line, one near the top in its highest.
        if (c.fromBottom)
            EXPECT_FLOAT_EQ(first.y0, barRect.y0);
        else
            EXPECT_FLOAT_EQ(first.y1, barRect.y1);
        FrameDestroy(bar);
        // The lists outlive the bar. Buffs left here would fill the next case's bar, and their ids
        // are used again there.
        for (uint32_t s = 0; s < 3; ++s)
            BuffTargetRemove(m_fake.buffs, kAgent, 20 + s);
    }
}

TEST_F(GmEffectTest, CellsAndMeasuredSizes) {
    // Two lines across: a line holds floor(width / cell) icons.
    EXPECT_EQ(GmEffectCellOrigin(0, 160, 104, 52, 0).x, 0.0f);
    EXPECT_EQ(GmEffectCellOrigin(0, 160, 104, 52, 0).y, 52.0f);
    // 160 / 52 gives three icons a line, so index 3 opens the second line at x 0. Lines go
    // downward, from y 52 to y 0.
    EXPECT_EQ(GmEffectCellOrigin(3, 160, 104, 52, 0).x, 0.0f);
    EXPECT_EQ(GmEffectCellOrigin(3, 160, 104, 52, 0).y, 0.0f);
    // One line: everything continues along it.
    EXPECT_EQ(GmEffectCellOrigin(5, 160, 52, 52, 0).x, 260.0f);
    // A vertical bar goes down its column.
    EXPECT_EQ(GmEffectCellOrigin(1, 52, 300, 52, 0).y, 300.0f - 104);
    struct Case {
        float w, h;
        unsigned count;
        MathVec2 size;
    };
    // Six icons in 400 x 110 spread over both lines as three columns, 156 x 104, though seven
    // would fit on one line. In 30 x 20 the cell shrinks to 20 and one column fits, so two icons
    // still measure 20 x 20.
    for (const Case& c : {Case{400, 52, 6, {312, 52}}, Case{52, 400, 6, {52, 312}}, Case{400, 110, 6, {156, 104}},
                          Case{400, 52, 0, {0, 0}}, Case{30, 20, 2, {20, 20}}}) {
        const MathVec2 size = GmEffectMeasure(GM_EFFECT_ICON_SIZE, c.w, c.h, c.count);
        EXPECT_EQ(size.x, c.size.x) << c.w << "x" << c.h << " " << c.count;
        EXPECT_EQ(size.y, c.size.y) << c.w << "x" << c.h << " " << c.count;
    }
}

TEST_F(GmEffectTest, SkillAndBuffIdsBeyondTheCodeRangeShowNoIcon) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    Buff(0x1000000, 1);
    // Adding 4 to this id wraps to 3, the morale indicator's code, and the id before it would land
    // on 0x1000004, the first upkeep code. The id has to be checked before the code is formed.
    Buff(0xFFFFFFFF, 2);
    EXPECT_TRUE(Codes(bar).empty());
    const FrameId upkeep = MakeBar(GM_EFFECT_BAR_STYLE_UPKEEP, {0, 500}, {400, 52});
    // Buff id 0x1000000 would give code 0x2000004, where icon codes end.
    BuffSourceAdd(m_fake.buffs, kOther, kAgent, 30, 1, 0x1000000);
    EXPECT_TRUE(Codes(upkeep).empty());
}

TEST_F(GmEffectTest, UpkeepIconsFollowTheAgentsOwnBuffs) {
    const FrameId bar = MakeBar(GM_EFFECT_BAR_STYLE_UPKEEP, {0, 600}, {400, 52});
    BuffSourceAdd(m_fake.buffs, kOther, kAgent, 30, 1, 4);  // kept up by kAgent on kOther
    Buff(31, 5);  // an effect on the agent: not for an upkeep bar
    // An upkeep icon is coded by buff id, not by skill, so two buffs of one skill would be two
    // icons.
    const FrameId icon = FrameGetChild(bar, GM_EFFECT_CODE_UPKEEP_FIRST + 4);
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(Codes(bar).size(), 1u);
    // Another agent's buff of the same id is not this one.
    CharMsgBuffRemoved other{kOther, 4};
    // Buff id 4 is on show here, so the agent in the message is what has to keep this removal
    // away.
    FrameBroadcast(CHAR_MSG_BUFF_SOURCE_REMOVED, &other, nullptr);
    ASSERT_TRUE(FrameIsValid(icon));
    MouseDown(icon, 5, 5);
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"target 9"}));
    m_fake.sent.clear();
    m_fake.callout = true;
    MouseDown(icon, 5, 5);
    // With the callout key down the click still selects the target, and does so first. The callout
    // then names the agent that keeps the buff up, 5, and buff id 4.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"target 9", "buff 5 4"}));
    BuffSourceRemove(m_fake.buffs, kAgent, 4);
    EXPECT_FALSE(FrameIsValid(icon));
}

TEST_F(GmEffectTest, AClickSelectsTheSourceAndACalloutNamesTheSkill) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    BuffTargetAdd(m_fake.buffs, kAgent, 11, 30, 1, 1);
    BuffTargetAdd(m_fake.buffs, kAgent, 12, 30, 2, 2);
    const FrameId icon = FrameGetChild(bar, 34);
    MouseDown(icon, 5, 5);
    ASSERT_EQ(m_fake.selected.size(), 1u);
    EXPECT_EQ(m_fake.selected[0].flags, 6u);
    EXPECT_EQ(m_fake.selected[0].id, 12u);  // the highest instance's source
    // A skill icon selects through the game select message, so setTarget, which an upkeep icon
    // uses, leaves no entry here.
    EXPECT_TRUE(m_fake.sent.empty());
    m_fake.callout = true;
    MouseDown(icon, 5, 5);
    // One callout for the whole icon, with the bar's agent and the skill, however many instances
    // it holds.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"skill 5 30"}));
}

TEST_F(GmEffectTest, ANewIconFloatsInAndItsImageComesBack) {
    const FrameId bar = MakeBar(0, {0, 600}, {400, 52});
    Buff(30, 1);
    const FrameId icon = FrameGetChild(bar, 34);
    const FrameId image = FrameGetChild(icon, 0);
    // While the new icon floats in, the floater at child 1 stands in for the image at child 0,
    // which stays hidden. After 0.35 s the floater is gone and the image is back, so the two are
    // not seen together at rest.
    EXPECT_FALSE(FrameIsShown(image));
    EXPECT_NE(FrameGetChild(icon, 1), 0u);
    Advance(0.35f);
    EXPECT_TRUE(FrameIsShown(image));
    EXPECT_EQ(FrameGetChild(icon, 1), 0u);
}

}  // namespace
