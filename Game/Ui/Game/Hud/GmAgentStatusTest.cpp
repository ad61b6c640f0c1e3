// The agent status control and the target frame over a world of the
// test's: the bar arithmetic (numbers, marks, regeneration, reduced
// maximum, server fractions out of range), dead and targeted agents, what a
// click sends, and when the target frame shows, what its button clears and
// which targets get a backdrop.
#include "Game/Ui/Game/Hud/GmAgentSelection.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/View/GmViewInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// The tests run controls over one in-memory Fake, which the world's callbacks read through s_fake
// whenever a control asks. The order is to change the fake first and signal afterwards, by a Pass,
// a target broadcast or an agent state broadcast, since the fake itself announces nothing. What
// the controls do in return is read back from the fake as well: the new manual target, the
// requests sent and the selections caught by a listener frame. The target frame's tests inherit
// the same fixture and so see the same two agents. The bar, colour, measuring and backdrop
// functions are also called directly, where tables of cases cover their edges.
constexpr uint32_t kAgent = 5, kFoe = 9;
// NaN compares false with everything, so a clamp built from plain comparisons can let it through;
// the bar cases feed it in as a fraction for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An agent exists exactly while it has a health entry. Absence from the other maps has a meaning
// too: no energy record, not dead, allegiance 1, team colour and token 0, no name.
struct Fake {
    std::map<uint32_t, GmAgentBarRecord> health, energy;
    std::map<uint32_t, bool> dead;
    std::map<uint32_t, uint32_t> allegiance, teamColor, teamToken;
    std::map<uint32_t, std::u16string> names;  // coded
    // 0 in manual or automatic means no target of that kind.
    uint32_t manual = 0, automatic = 0, mapFlags = 0;
    bool outpost = false, callout = false;
    std::vector<std::string> sent;
    std::vector<GmGameSelect> selected;
};
// The world's callbacks capture nothing and SelectListener is a plain function, so this pointer is
// their way to the running test's fake. It is set only between SetUp and TearDown.
Fake* s_fake = nullptr;

// Stores a copy of the selection, because the data belongs to the sender, and still hands the
// message to the base procedure.
int32_t SelectListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_MSG_GAME_SELECT && data)
        s_fake->selected.push_back(*static_cast<const GmGameSelect*>(data));
    return FrameCallBase(hdr, data, out);
}

// Returns by value, so the result never refers to the fallback parameter. The fallback's type is
// taken from the map and not deduced, which lets a plain literal be passed.
template <class M>
auto Find(const M& map, uint32_t key, typename M::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// Supplies two living agents: kAgent at half health and half energy, and kFoe at full health with
// no energy record.
class GmAgentStatusTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.inOutpost = [] { return s_fake->outpost; };
        w.calloutKeyDown = [] { return s_fake->callout; };
        // Validity, character and view all hang on the health entry, so an id such as 77 or 44
        // fails all three at once.
        w.agentIsValid = [](uint32_t a) { return s_fake->health.count(a) != 0; };
        w.agentIsCharacter = [](uint32_t a) { return s_fake->health.count(a) != 0; };
        w.agentHasView = [](uint32_t a) { return s_fake->health.count(a) != 0; };
        w.agentIsDead = [](uint32_t a) { return Find(s_fake->dead, a, false); };
        w.healthRecord = [](uint32_t a, GmAgentBarRecord* out) {
            auto it = s_fake->health.find(a);
            // The comma expression copies the record and yields true only on a hit; on a miss *out
            // stays untouched.
            return it != s_fake->health.end() && (*out = it->second, true);
        };
        w.energyRecord = [](uint32_t a, GmAgentBarRecord* out) {
            auto it = s_fake->energy.find(a);
            return it != s_fake->energy.end() && (*out = it->second, true);
        };
        w.allegiance = [](uint32_t a) { return Find(s_fake->allegiance, a, 1u); };
        w.teamColor = [](uint32_t a) { return Find(s_fake->teamColor, a, 0u); };
        w.teamToken = [](uint32_t a) { return Find(s_fake->teamToken, a, 0u); };
        w.mapProfessionFlags = [] { return s_fake->mapFlags; };
        w.agentName = [](uint32_t a) -> TextCodedString {
            auto it = s_fake->names.find(a);
            // The pointer leads into the map's own string and holds until that entry is changed or
            // erased.
            return it == s_fake->names.end() ? nullptr : it->second.c_str();
        };
        // A manual target hides the automatic one. manualTarget below never reports the automatic
        // one, which is how the target frame can tell them apart.
        w.target = [] { return s_fake->manual ? s_fake->manual : s_fake->automatic; };
        w.manualTarget = [] { return s_fake->manual; };
        // Changes the fake without broadcasting, so a test must call TargetChanged before it looks
        // at the result.
        w.setTarget = [](uint32_t a) { s_fake->manual = a; };
        // Kept as text, so one comparison checks kind, agent and order: kind 1 for agent 5 becomes
        // "request 1 5".
        w.sendAgentRequest = [](uint32_t k, uint32_t a) {
            s_fake->sent.push_back("request " + std::to_string(k) + " " + std::to_string(a));
        };
        GmCombatSetWorld(&w);
        m_listener = FrameCreate(0, 0, 99, SelectListener, 0, nullptr);
        // The listener stands outside m_view's tree and gets the selection only because it
        // registers for that message.
        FrameRegisterMsg(m_listener, GM_MSG_GAME_SELECT);
        m_view = MakeParent({0, 0}, {1024, 768});
        // A record reads as fraction, maximum, regeneration per second as a fraction, usable part
        // of the maximum, and flags. Half of 480 therefore shows as 240.
        m_fake.health[kAgent] = {0.5f, 480, 0, 1, 0};
        m_fake.energy[kAgent] = {0.5f, 30, 0, 1, 0};
        m_fake.health[kFoe] = {1, 600, 0, 1, 0};
    }
    // The listener and the world both reach through s_fake, so they go before the pointer is
    // cleared.
    void TearDown() override {
        FrameDestroy(m_listener);
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Returns the control after a Pass, so its bars already reflect the agent's records when a
    // test reads them.
    FrameId MakeStatus(uint32_t styles, uint32_t agent) {
        const FrameId status = Make(m_view, GmAgentStatusProc, styles, 120, {100, 100}, {300, 36});
        FrameSend(status, AGENT_STATUS_MSG_SET_AGENT, &agent, nullptr);
        Pass();
        return status;
    }
    // Stands for the game's announcement of a new target; the Pass afterwards lets the frames
    // settle before a test looks at them.
    void TargetChanged() {
        FrameBroadcast(AV_MSG_TARGET_CHANGED, nullptr, nullptr);
        Pass();
    }
    Fake m_fake;
    FrameId m_listener = 0, m_view = 0;
};

TEST_F(GmAgentStatusTest, FilledBarsShowNumbersMarksAndRegeneration) {
    struct Case {
        const char* what;
        GmAgentBarRecord rec;
        float divisor, minimum, scale;
        bool dead;
        uint32_t value, number, mark;
        int32_t marks;
    };
    // Bars have 2048 units: 0.3 gives 614 and the number 144, and 0.01 of 480 is 4.8, which at 2
    // per mark makes 2 marks. With a maximum cut to 0.8, a fraction of 0.9 is held to it: bar and
    // mark 1638, number 384. Marks round to the nearest, so -9.6 / 2 = -4.8 gives -5. A scale of
    // 0.8 shrinks the bar to 819 and its mark to 1638 but leaves the number at 240. Infinite
    // regeneration gives 0 marks, while a huge finite one stops at 100.
    const Case kCases[] = {
        {"0.3 of 480", {0.3f, 480, 0.01f, 1, 0}, 2, 1, 0, false, 614, 144, 2048, 2},
        {"maximum reduced to 0.8", {0.9f, 480, 0, 0.8f, 0}, 2, 1, 0, false, 1638, 384, 1638, 0},
        {"dead", {0, 480, 0, 1, 0x10}, 2, 1, 0, true, 0, 0, 2048, 0},
        {"living at 0 shows the minimum", {0, 480, 0, 1, 0}, 2, 1, 0, false, 0, 1, 2048, 0},
        {"degeneration", {1, 480, -0.02f, 1, 0}, 2, 1, 0, false, 2048, 480, 2048, -5},
        {"energy", {0.5f, 30, 0.011f, 1, 0}, 0.33f, 0, 0, false, 1024, 15, 2048, 1},
        {"scaled bar", {0.5f, 480, 0, 1, 0x20}, 2, 1, 0.8f, false, 819, 240, 1638, 0},
        {"NaN fractions", {kNaN, 480, kNaN, kNaN, 0}, 2, 1, 0, false, 0, 1, 0, 0},
        {"fractions past 1", {7, 480, 0, 3, 0}, 2, 1, 0, false, 2048, 480, 2048, 0},
        {"negative fractions", {-1, 480, 0, -4, 0}, 2, 1, 0, false, 0, 1, 0, 0},
        {"endless regeneration",
         {1, 480, std::numeric_limits<float>::infinity(), 1, 0},
         2,
         1,
         0,
         false,
         2048,
         480,
         2048,
         0},
        {"the largest maximum", {1, UINT32_MAX, 1e30f, 1, 0}, 2, 1, 0, false, 2048, UINT32_MAX, 2048, 100},
    };
    for (const Case& c : kCases) {
        const GmAgentStatusBar bar =
            GmAgentStatusFilled(c.rec, true, c.divisor, c.minimum, c.scale, 5, 8, c.dead);
        EXPECT_EQ(bar.value, c.value) << c.what;
        EXPECT_TRUE(bar.hasText) << c.what;
        // The last case needs the full 32-bit range: a float cannot hold UINT32_MAX exactly and
        // rounds it up to 2^32, which no longer fits the number.
        EXPECT_EQ(bar.number, c.number) << c.what;
        EXPECT_EQ(bar.mark, c.mark) << c.what;
        EXPECT_EQ(bar.regenMarks, c.marks) << c.what;
        // The fill must never pass the mark of the usable maximum, whatever the record says.
        EXPECT_LE(bar.value, bar.mark) << c.what;
    }
    // Outside the heads-up display: no number and no marks.
    const GmAgentStatusBar plain = GmAgentStatusFilled({0.3f, 480, 0.01f, 1, 0}, false, 2, 1, 0, 5, 8, false);
    EXPECT_FALSE(plain.hasText);
    EXPECT_EQ(plain.regenMarks, 0);
}

TEST_F(GmAgentStatusTest, HealthColoursAndNameColours) {
    struct Case {
        uint32_t flags, color;
        float scale;
    };
    // Flag 0x1 picks different colours by its company: 7 together with 0x40, 0 together with
    // 0x100. 0x100 alone gives 1. 0x20 keeps colour 5 and changes only the scale.
    for (const Case& c : {Case{0, 5, 0}, Case{0x40 | 0x1, 7, 0}, Case{0x1 | 0x100, 0, 0}, Case{0x100, 1, 0},
                          Case{0x20, 5, 0.8f}}) {
        // A start value that no case expects proves that the function writes the scale even when
        // the answer is 0.
        float scale = -1;
        EXPECT_EQ(GmAgentStatusHealthColor(c.flags, &scale), c.color) << c.flags;
        EXPECT_EQ(scale, c.scale) << c.flags;
    }
    using S = uint32_t;
    struct Name {
        S state, styles, color;
    };
    // The pairs of bits fix the precedence: hidden beats dead, dead beats no view, and no view
    // beats targeted. Targeted colours the name only with the highlight style, 0x8000.
    for (const Name& n :
         {Name{0, 0, GM_AGENT_STATUS_NAME_NORMAL},
          Name{GM_AGENT_STATUS_HIDDEN | GM_AGENT_STATUS_DEAD, 0, GM_AGENT_STATUS_NAME_HIDDEN},
          Name{GM_AGENT_STATUS_DEAD | GM_AGENT_STATUS_NO_VIEW, 0, GM_AGENT_STATUS_NAME_DEAD},
          Name{GM_AGENT_STATUS_NO_VIEW | GM_AGENT_STATUS_TARGETED, 0x8000, GM_AGENT_STATUS_NAME_NO_VIEW},
          Name{GM_AGENT_STATUS_TARGETED, 0x8000, GM_AGENT_STATUS_NAME_TARGETED},
          Name{GM_AGENT_STATUS_TARGETED, 0, GM_AGENT_STATUS_NAME_NORMAL}})
        EXPECT_EQ(GmAgentStatusNameColor(n.state, n.styles), n.color) << n.state << " " << n.styles;
}

TEST_F(GmAgentStatusTest, MeasuresLongBarsByTheirLength) {
    struct Case {
        uint32_t styles;
        MathVec2 offered, size;
    };
    const uint32_t both = AGENT_STATUS_STYLE_SHOW_ENERGY | AGENT_STATUS_STYLE_SHOW_HEALTH;
    // A long bar keeps the longer side and holds the other to 4..40, so 500x100 becomes 500x40 and
    // 100x500, an upright bar, becomes 40x500. Without the long style the height is 22. Showing
    // both bars adds 12 to either: 52 and 34.
    for (const Case& c : {Case{0x2000, {500, 100}, {500, 40}}, Case{0x2000, {500, 20}, {500, 20}},
                          Case{0x2000, {30, 2}, {30, 4}}, Case{0x2000, {40, 500}, {40, 500}},
                          Case{0x2000, {100, 500}, {40, 500}}, Case{0, {300, 80}, {300, 22}},
                          Case{0x2000 | both, {500, 100}, {500, 52}}, Case{both, {300, 80}, {300, 34}}}) {
        const MathVec2 size = GmAgentStatusMeasure(c.styles, c.offered.x, c.offered.y);
        EXPECT_FLOAT_EQ(size.x, c.size.x) << c.styles << " " << c.offered.x << "x" << c.offered.y;
        EXPECT_FLOAT_EQ(size.y, c.size.y) << c.styles << " " << c.offered.x << "x" << c.offered.y;
    }
}

TEST_F(GmAgentStatusTest, TheHudBarsFollowTheirRecordsEachFrame) {
    // 0x92000 is the heads-up, long and energy styles together; 0xA2000 swaps energy for health.
    const FrameId energy = MakeStatus(0x92000, kAgent);
    const FrameId health = MakeStatus(0xA2000, kAgent);
    EXPECT_EQ(GmAgentStatusGetBar(health, GM_AGENT_STATUS_CODE_HEALTH).number, 240u);
    EXPECT_EQ(GmAgentStatusGetBar(energy, GM_AGENT_STATUS_CODE_ENERGY).number, 15u);
    EXPECT_EQ(GmAgentStatusGetBar(energy, GM_AGENT_STATUS_CODE_ENERGY).colorCode, 3u);
    m_fake.health[kAgent] = {0.3f, 480, 0.01f, 1, 0};
    // No message tells the control about the new record; a Pass alone has to pick it up.
    Pass();
    const FrameId bar = FrameGetChild(health, GM_AGENT_STATUS_CODE_HEALTH);
    EXPECT_EQ(CtlProgressGetPos(bar), 614u);
    EXPECT_EQ(CtlProgressGetMax(bar), GM_AGENT_STATUS_BAR_MAX);
    EXPECT_EQ(GmAgentStatusGetBar(health, GM_AGENT_STATUS_CODE_HEALTH).number, 144u);
    EXPECT_EQ(GmAgentStatusGetBar(health, GM_AGENT_STATUS_CODE_HEALTH).regenMarks, 2);
    // Server values out of range reach the bar held to 0..1.
    m_fake.health[kAgent] = {kNaN, 480, kNaN, 2, 0};
    Pass();
    EXPECT_EQ(CtlProgressGetPos(bar), 0u);
    // An agent without records shows the empty bar.
    const uint32_t none = 77;
    // Agent 77 has no health entry. The earlier fill must give way to the empty bar, recognised by
    // colour code 8.
    FrameSend(health, AGENT_STATUS_MSG_SET_AGENT, const_cast<uint32_t*>(&none), nullptr);
    Pass();
    EXPECT_EQ(CtlProgressGetPos(bar), 0u);
    EXPECT_EQ(GmAgentStatusGetBar(health, GM_AGENT_STATUS_CODE_HEALTH).colorCode, 8u);
}

TEST_F(GmAgentStatusTest, ADeadAgentShowsEmptyBarsZeroAndAGreyName) {
    m_fake.dead[kAgent] = true;
    m_fake.health[kAgent] = {0, 480, 0, 1, 0x10};
    m_fake.energy[kAgent] = {0, 30, 0, 1, 0x10};
    const FrameId hud = MakeStatus(0xA2000, kAgent);
    EXPECT_EQ(CtlProgressGetPos(FrameGetChild(hud, GM_AGENT_STATUS_CODE_HEALTH)), 0u);
    // The least number of 1 for a living agent must not apply here, or a dead one would show 1.
    EXPECT_EQ(GmAgentStatusGetBar(hud, GM_AGENT_STATUS_CODE_HEALTH).number, 0u);
    const FrameId named = MakeStatus(0x38000, kAgent);  // a party window's: name and both bars
    EXPECT_NE(FrameGetChild(named, GM_AGENT_STATUS_CODE_NAME), 0u);
    EXPECT_EQ(GmAgentStatusGetNameColor(named), GM_AGENT_STATUS_NAME_DEAD);
    // Raised: the state broadcast clears the mark.
    m_fake.dead[kAgent] = false;
    // Bit 0x10 is clear in the second word for a raised agent; the click test sets it for a dead
    // one. The third word is 0x10 in both.
    GmCombatAgentState state{kAgent, 0, 0x10};
    FrameBroadcast(GM_COMBAT_MSG_AGENT_STATE, &state, nullptr);
    // Checked without a Pass, so the control has to recolour the name while it handles the
    // broadcast.
    EXPECT_EQ(GmAgentStatusGetNameColor(named), GM_AGENT_STATUS_NAME_NORMAL);
}

TEST_F(GmAgentStatusTest, TargetingLightsTheBarAndAClickSelectsOrCallsOut) {
    const FrameId named = MakeStatus(0x38000, kFoe);
    EXPECT_EQ(GmAgentStatusGetState(named) & GM_AGENT_STATUS_TARGETED, 0u);
    m_fake.manual = kFoe;
    TargetChanged();
    EXPECT_NE(GmAgentStatusGetState(named) & GM_AGENT_STATUS_TARGETED, 0u);
    EXPECT_EQ(GmAgentStatusGetNameColor(named), GM_AGENT_STATUS_NAME_TARGETED);
    m_fake.manual = 0;
    // Outside an outpost the highlight follows the world's target and goes out with it.
    TargetChanged();
    EXPECT_EQ(GmAgentStatusGetState(named) & GM_AGENT_STATUS_TARGETED, 0u);

    // In an outpost the highlight stays until the owner clears it.
    m_fake.outpost = true;
    m_fake.manual = kFoe;
    TargetChanged();
    // Becoming the target in an outpost notifies the parent as well. Dropping those notices here
    // leaves only the click's own for the check below.
    TakeNotices();
    m_fake.manual = kAgent;
    TargetChanged();
    EXPECT_NE(GmAgentStatusGetState(named) & GM_AGENT_STATUS_TARGETED, 0u);
    const uint32_t zero = 0;
    FrameSend(named, AGENT_STATUS_MSG_SET_TARGETED, const_cast<uint32_t*>(&zero), nullptr);
    EXPECT_EQ(GmAgentStatusGetState(named) & GM_AGENT_STATUS_TARGETED, 0u);
    MouseDown(named, 5, 5);
    // Becoming the target has posted no selection; the one entry comes from the click.
    ASSERT_EQ(m_fake.selected.size(), 1u);
    EXPECT_EQ(m_fake.selected[0].flags, 6u);
    EXPECT_EQ(m_fake.selected[0].id, kFoe);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:1"}));
    m_fake.outpost = false;

    // The heads-up bars call out with the callout key held.
    const FrameId health = MakeStatus(0xA2000, kAgent);
    const FrameId energy = MakeStatus(0x92000, kAgent);
    MouseDown(health, 5, 5);
    // Without the callout key, a click on a heads-up bar sends no request.
    EXPECT_TRUE(m_fake.sent.empty());
    m_fake.callout = true;
    MouseDown(health, 5, 5);
    MouseDown(energy, 5, 5);
    m_fake.dead[kAgent] = true;
    GmCombatAgentState state{kAgent, 0x10, 0x10};
    FrameBroadcast(GM_COMBAT_MSG_AGENT_STATE, &state, nullptr);
    MouseDown(health, 5, 5);
    // The kind depends on the bar and on the agent's state: 1 for health, 5 for energy, and 0 for
    // the health bar once the agent is dead.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"request 1 5", "request 5 5", "request 0 5"}));
}

// Adds the target frame to the same world and agents.
class GmAgentSelectionTest : public GmAgentStatusTest {
protected:
    FrameId MakeTarget(uint32_t styles = 0) {
        const FrameId frame = Make(m_view, GmAgentSelectionProc, styles, 122, {300, 600}, {300, 60});
        Pass();
        return frame;
    }
    // Both children must show; the frame's own visibility is not asked.
    static bool Shown(FrameId frame) {
        return FrameIsShown(FrameGetChild(frame, GM_TARGET_CODE_STATUS)) &&
               FrameIsShown(FrameGetChild(frame, GM_TARGET_CODE_CLEAR));
    }
};

TEST_F(GmAgentSelectionTest, ShowsOnlyAManualTargetAndTheButtonClearsIt) {
    const FrameId frame = MakeTarget();
    EXPECT_FALSE(Shown(frame));
    // Now target() answers kFoe while manualTarget() still answers 0, the one case that separates
    // the two.
    m_fake.automatic = kFoe;
    TargetChanged();
    EXPECT_FALSE(Shown(frame)) << "an automatic target alone";
    m_fake.manual = kFoe;
    TargetChanged();
    EXPECT_TRUE(Shown(frame));
    const FrameId status = FrameGetChild(frame, GM_TARGET_CODE_STATUS);
    EXPECT_EQ(GmAgentStatusGetAgent(status), kFoe);
    EXPECT_EQ(GmAgentStatusGetBar(status, GM_AGENT_STATUS_CODE_HEALTH).value, GM_AGENT_STATUS_BAR_MAX);
    // The click reaches the world through setTarget, but the frame hides only after the target
    // broadcast.
    CtlBtnClick(FrameGetChild(frame, GM_TARGET_CODE_CLEAR));
    EXPECT_EQ(m_fake.manual, 0u);
    TargetChanged();
    EXPECT_FALSE(Shown(frame));
}

// The target's name stands on its bar, and goes with the target.
TEST_F(GmAgentSelectionTest, TheBarNamesTheTarget) {
    CtlTestTexts texts;
    m_fake.names[kFoe] = texts.Coded(u"Ember Hound");
    const FrameId frame = MakeTarget();
    // The name child is there before any target is, so the same frame can be watched through all
    // the changes.
    const FrameId name = FrameGetChild(FrameGetChild(frame, GM_TARGET_CODE_STATUS), GM_AGENT_STATUS_CODE_NAME);
    ASSERT_NE(name, 0u);
    m_fake.manual = kFoe;
    TargetChanged();
    texts.Pump();
    EXPECT_EQ(CtlTextGetText(name), u"Ember Hound");
    m_fake.manual = kAgent;  // an agent without a name
    TargetChanged();
    texts.Pump();
    EXPECT_EQ(CtlTextGetText(name), u"");
    m_fake.manual = kFoe;
    TargetChanged();
    // The target goes before the texts are pumped, so a name that is still on its way must not
    // appear afterwards.
    m_fake.manual = 0;
    TargetChanged();
    texts.Pump();
    EXPECT_EQ(CtlTextGetText(name), u"");
}

TEST_F(GmAgentSelectionTest, OnlyOpposingCharactersGetABackdrop) {
    // With a team colour set throughout, a result of 0 can come only from a rule that refuses the
    // backdrop.
    m_fake.teamColor[kFoe] = 0x3050A0;
    m_fake.allegiance[kFoe] = 3;
    struct Case {
        const char* what;
        bool outpost;
        uint32_t mapFlags, allegiance, token, target, color;
    };
    // The backdrop is the team colour under an alpha of 0x80: 0x3050A0 becomes 0x803050A0. Agent
    // 44 has no health entry and so is not a character. The foes-only flag refuses allegiance 1
    // and lets 3 through.
    const Case kCases[] = {
        {"a foe", false, 0, 3, 0, kFoe, 0x803050A0},
        {"in an outpost", true, 0, 3, 0, kFoe, 0},
        {"not a character", false, 0, 3, 0, 44, 0},
        {"foes only, an ally", false, GM_TARGET_MAP_FOES_ONLY, 1, 0, kFoe, 0},
        {"foes only, a foe", false, GM_TARGET_MAP_FOES_ONLY, 3, 0, kFoe, 0x803050A0},
        {"neutral token c", false, 0, 3, GM_TARGET_TEAM_NONE_C, kFoe, 0},
        {"neutral token n", false, 0, 3, GM_TARGET_TEAM_NONE_N, kFoe, 0},
    };
    for (const Case& c : kCases) {
        m_fake.outpost = c.outpost;
        m_fake.mapFlags = c.mapFlags;
        m_fake.allegiance[kFoe] = c.allegiance;
        m_fake.teamToken[kFoe] = c.token;
        EXPECT_EQ(GmAgentSelectionBackdrop(c.target), c.color) << c.what;
    }
    m_fake.outpost = true;
    // The last row leaves allegiance 3 and no map flags behind. With the token cleared too, the
    // outpost is the only thing still holding the backdrop back.
    m_fake.teamToken[kFoe] = 0;
    m_fake.manual = kFoe;
    const FrameId frame = MakeTarget();
    EXPECT_TRUE(Shown(frame));
    EXPECT_EQ(GmAgentSelectionGetBackdrop(frame), 0u) << "no backdrop in an outpost";
    m_fake.outpost = false;
    // The target is still kFoe, so the backdrop has to be worked out again even when the broadcast
    // brings no new target.
    TargetChanged();
    EXPECT_EQ(GmAgentSelectionGetBackdrop(frame), 0x803050A0u);
}

}  // namespace
