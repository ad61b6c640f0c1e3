// The skill monitor and warm-up display: which activations show, how long
// icons stay, the target's cross-fade, agents leaving, and the server values
// both drop.
#include "Game/Ui/Game/Hud/GmSkMonitor.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmSkIcon.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

// Drives both displays through broadcasts and looks at the frames they make. SetUp puts a fake
// combat world behind the code, so a test sets the target and the callout key in m_fake and reads
// back the noted skills and the requests. Use broadcasts a skill use, Target changes the target,
// and Run advances time in 50 ms passes; icon counts, opacity and layers then show the result. The
// waits are chosen to fall a little before or after the moment a fade or timer ends.
constexpr uint32_t kPlayer = 5, kWolf = 9, kBram = 12;
constexpr uint32_t kSkill = 40, kOther = 41;

struct Fake {
    uint32_t target = 0;
    bool callout = false;
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    std::vector<uint32_t> noted;
};
// The world's functions are lambdas without captures, so they reach the running test's Fake
// through this pointer.
Fake* s_fake = nullptr;

class GmSkMonitorTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.controlledAgent = [] { return kPlayer; };
        w.manualTarget = [] { return s_fake->target; };
        w.target = [] { return s_fake->target; };
        w.calloutKeyDown = [] { return s_fake->callout; };
        w.noteSkill = [](uint32_t skill) { s_fake->noted.push_back(skill); };
        w.sendAgentSkillRequest = [](uint32_t agent, uint32_t skill) {
            s_fake->requests.emplace_back(agent, skill);
        };
        // Set before the frames are made, because Monitors::OnCreate already asks for the manual
        // target.
        GmCombatSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
        m_monitors = Make(m_view, GmSkMonitorProc, 0, 113, {400, 300}, {48, 48});
        m_warmup = Make(m_view, GmSkWarmupProc, 0, 115, {300, 200}, {400, 32});
        Pass();
    }
    void TearDown() override {
        // Taken away before s_fake is cleared, since the lambdas read through that pointer.
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    void Use(uint32_t msg, uint32_t agent, uint32_t skill, float seconds = 0) {
        GmSkUse use = {agent, skill, seconds};
        FrameBroadcast(msg, &use, nullptr);
        Pass();
    }
    void Target(uint32_t agent) {
        // Set before the broadcast: OnTargetChanged asks the world for the target and does not
        // read the words sent. No pass follows, so a test can time the cross-fade itself.
        m_fake.target = agent;
        const uint32_t words[6] = {agent, 1, 0, 0, agent, 1};
        FrameBroadcast(AV_MSG_TARGET_CHANGED, const_cast<uint32_t*>(words), nullptr);
    }
    void Run(float seconds) {
        // Rounds to whole passes: 1.3 s is 26 passes of 50 ms. Without the 0.5 a product just
        // under a whole number would lose a pass.
        for (int i = int(seconds * 20 + 0.5f); i > 0; --i)
            Pass(50);
    }
    unsigned Icons(uint32_t agent) {
        const FrameId monitor = GmSkMonitorOf(m_monitors, agent);
        return monitor ? GmSkIconCount(monitor) : 0;
    }
    Fake m_fake;
    FrameId m_view = 0, m_monitors = 0, m_warmup = 0;
};

// The limit of 1.5 s itself counts as long enough, and NaN fails the comparison with it.
TEST_F(GmSkMonitorTest, OnlyTheControlledCharactersLongActivationsWarmUp) {
    struct Case {
        const char* what;
        uint32_t agent;
        float seconds;
        unsigned icons;
    };
    const Case cases[] = {
        {"1.4 s", kPlayer, 1.4f, 0},
        {"1.5 s", kPlayer, 1.5f, 1},
        {"another agent's", kWolf, 3, 0},
        {"no time", kPlayer, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        // An icon left from the case before would be counted in this one.
        FrameDestroyChildren(m_warmup);
        Use(GM_SK_MSG_ACTIVATION, c.agent, kSkill, c.seconds);
        EXPECT_EQ(GmSkIconCount(m_warmup), c.icons) << c.what;
    }
    // Other agents' activations make monitors in "SkillMonitor" instead.
    EXPECT_NE(GmSkMonitorOf(m_monitors, kWolf), 0u);
}

TEST_F(GmSkMonitorTest, AWarmUpFadesOutAtItsEnd) {
    // The end comes 0.5 s into a 2 s activation. A normal end fades for 1 s and a cancelled one
    // for 2 s, so the waits of 1.3 and 2.3 s leave 0.3 s to spare, and the next round starts with
    // an empty strip.
    for (uint32_t end : {uint32_t(GM_SK_MSG_ACTIVATION_DONE), uint32_t(GM_SK_MSG_ACTIVATION_CANCELLED)}) {
        Use(GM_SK_MSG_ACTIVATION, kPlayer, kSkill, 2);
        Run(0.5f);
        ASSERT_EQ(GmSkIconCount(m_warmup), 1u);
        const FrameId icon = FrameGetRelative(m_warmup, FRAME_REL_FIRST_CHILD, 0);
        Use(end, kPlayer, kSkill);
        EXPECT_TRUE(FrameIsFading(icon)) << "fading out to go";
        Run(end == GM_SK_MSG_ACTIVATION_DONE ? 1.3f : 2.3f);
        EXPECT_EQ(FrameGetRelative(m_warmup, FRAME_REL_FIRST_CHILD, 0), 0u) << "destroyed after its fade";
    }
    // Left without an end, the icon goes when its time is up.
    Use(GM_SK_MSG_ACTIVATION, kPlayer, kSkill, 2);
    const FrameId icon = FrameGetRelative(m_warmup, FRAME_REL_FIRST_CHILD, 0);
    // At 1.9 s the 1 s fade-in is over but the activation is not; at 2.2 s its time is up and the
    // icon is fading; by 3.4 s that 1 s fade is over.
    Run(1.9f);
    EXPECT_FLOAT_EQ(FrameGetOpacity(icon), 1);
    Run(0.3f);
    EXPECT_TRUE(FrameIsFading(icon));
    Run(1.2f);
    EXPECT_FALSE(FrameIsValid(icon));
}

TEST_F(GmSkMonitorTest, IconsStayFiveSecondsPastTheirActivation) {
    struct Case {
        const char* what;
        uint32_t msg;
        float seconds;
        float stays;
    };
    const Case cases[] = {
        {"instant", GM_SK_MSG_INSTANT, 0, 5},
        {"3 s activation", GM_SK_MSG_ACTIVATION, 3, 8},
    };
    for (const Case& c : cases) {
        Use(c.msg, kWolf, kSkill, c.seconds);
        ASSERT_EQ(Icons(kWolf), 1u) << c.what;
        const FrameId icon = FrameGetRelative(GmSkMonitorOf(m_monitors, kWolf), FRAME_REL_FIRST_CHILD, 0);
        // For the instant skill the checks fall at 0.2, 4.8, 5.5 and 6.5 s: after the 0.1 s
        // fade-in, before the 5 s timer, halfway through the 1 s fade and after it. The 3 s
        // activation moves the last three by 3 s.
        Run(0.2f);
        EXPECT_FLOAT_EQ(FrameGetOpacity(icon), 1) << c.what << ": faded in";
        Run(c.stays - 0.4f);
        EXPECT_EQ(Icons(kWolf), 1u) << c.what;
        EXPECT_FLOAT_EQ(FrameGetOpacity(icon), 1) << c.what;
        Run(0.7f);
        EXPECT_LT(FrameGetOpacity(icon), 1) << c.what << ": fading";
        Run(1);
        EXPECT_FALSE(FrameIsValid(icon)) << c.what << ": gone a second later";
    }
    // An activation's end tells its icon, which stays its time.
    Use(GM_SK_MSG_ACTIVATION, kWolf, kOther, 3);
    Use(GM_SK_MSG_ACTIVATION_CANCELLED, kWolf, kOther);
    const FrameId icon = FrameGetRelative(GmSkMonitorOf(m_monitors, kWolf), FRAME_REL_FIRST_CHILD, 0);
    // The icon takes the end, but its timer still runs for 3 + 5 s, so it is there a second later.
    EXPECT_EQ(GmSkIconGetState(icon).end, uint32_t(GM_SK_ICON_ENDED_OTHERWISE));
    Run(1);
    EXPECT_EQ(Icons(kWolf), 1u);
}

TEST_F(GmSkMonitorTest, OnlyTheTargetsMonitorShowsAndASwitchCrossFades) {
    // No monitor exists yet; the selection is remembered, and the wolf's monitor is visible as
    // soon as it is made.
    Target(kWolf);
    Use(GM_SK_MSG_INSTANT, kWolf, kSkill);
    Use(GM_SK_MSG_INSTANT, kBram, kSkill);
    const FrameId wolf = GmSkMonitorOf(m_monitors, kWolf), bram = GmSkMonitorOf(m_monitors, kBram);
    EXPECT_FLOAT_EQ(FrameGetOpacity(wolf), 1);
    EXPECT_FLOAT_EQ(FrameGetOpacity(bram), 0);
    EXPECT_EQ(m_fake.noted, std::vector<uint32_t>{kSkill}) << "the target's skill only";
    Target(kBram);
    Pass();
    // 50 ms is half of the 0.1 s cross-fade, so both monitors are partly visible; the 60 ms below
    // take the sum past its end.
    Pass(50);
    EXPECT_GT(FrameGetOpacity(wolf), 0);
    EXPECT_LT(FrameGetOpacity(wolf), 1);
    EXPECT_GT(FrameGetOpacity(bram), 0);
    EXPECT_LT(FrameGetOpacity(bram), 1);
    Pass(60);
    Pass();
    EXPECT_FLOAT_EQ(FrameGetOpacity(wolf), 0) << "within 0.1 s";
    EXPECT_FLOAT_EQ(FrameGetOpacity(bram), 1);
    // The wolf's monitor got layer 0 when it was made, and the other got layer 1 at the switch.
    EXPECT_GT(FrameGetLayer(bram), FrameGetLayer(wolf)) << "raised to the top";
}

TEST_F(GmSkMonitorTest, ALeavingAgentTakesItsMonitorAndIcons) {
    Use(GM_SK_MSG_INSTANT, kWolf, kSkill);
    Use(GM_SK_MSG_ACTIVATION, kWolf, kOther, 2);
    // Instant and timed icons have separate code ranges, so neither replaces the other.
    EXPECT_EQ(Icons(kWolf), 2u);
    uint32_t agent = kWolf;
    FrameBroadcast(AV_MSG_AGENT_DESTROYED, &agent, nullptr);
    EXPECT_EQ(GmSkMonitorOf(m_monitors, kWolf), 0u);
    EXPECT_EQ(GmSkMonitorCount(m_monitors), 0u);
    Run(7);  // the gone monitor's timers fire nowhere
}

TEST_F(GmSkMonitorTest, ServerValuesTheMonitorsCannotShowAreDropped) {
    struct Case {
        const char* what;
        uint32_t msg, agent, skill;
        float seconds;
    };
    const Case cases[] = {
        {"agent 0", GM_SK_MSG_INSTANT, 0, kSkill, 0},
        {"agent 0xFFFFFF", GM_SK_MSG_ACTIVATION, 0xFFFFFF, kSkill, 2},
        {"agent past the range", GM_SK_MSG_INSTANT, 0xFFFFFFFF, kSkill, 0},
        {"skill 0", GM_SK_MSG_INSTANT, kWolf, 0, 0},
        {"skill 0 activated", GM_SK_MSG_ACTIVATION, kWolf, 0, 2},
        {"an end without an activation", GM_SK_MSG_ACTIVATION_DONE, kWolf, kSkill, 0},
    };
    // The cases share one fixture, and the last one needs the wolf to have no monitor by then:
    // with none in place, an end must not make one.
    for (const Case& c : cases) {
        Use(c.msg, c.agent, c.skill, c.seconds);
        EXPECT_EQ(GmSkMonitorCount(m_monitors), 0u) << c.what;
        EXPECT_EQ(GmSkIconCount(m_warmup), 0u) << c.what;
    }
    // A time no clock can hold shows an icon that runs for none.
    Use(GM_SK_MSG_ACTIVATION, kWolf, kSkill, std::numeric_limits<float>::infinity());
    // Seconds turns infinity into 0, so the icon is due after 5 s and its 1 s fade is over before
    // the 6.5 s waited below.
    EXPECT_EQ(Icons(kWolf), 1u);
    Run(6.5f);
    EXPECT_EQ(Icons(kWolf), 0u);
}

TEST_F(GmSkMonitorTest, AClickWithTheCalloutKeyCallsOutTheSkill) {
    Use(GM_SK_MSG_INSTANT, kWolf, kSkill);
    const FrameId icon = FrameGetRelative(GmSkMonitorOf(m_monitors, kWolf), FRAME_REL_FIRST_CHILD, 0);
    FrameNotify(icon, GM_SK_ICON_NOTIFY_CLICK, 0, nullptr);
    EXPECT_TRUE(m_fake.requests.empty()) << "without the callout key";
    m_fake.callout = true;
    FrameNotify(icon, GM_SK_ICON_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_fake.requests, (std::vector<std::pair<uint32_t, uint32_t>>{{kWolf, kSkill}}));
}

TEST_F(GmSkMonitorTest, AWarmUpIconFillsTheStripWithItsSkillAtTheLeft) {
    Use(GM_SK_MSG_ACTIVATION, kPlayer, kSkill, 3);
    Use(GM_SK_MSG_ACTIVATION, kPlayer, kOther, 3);
    Pass();
    // The first activation has had no end and still runs, so the second takes a new code and both
    // icons are there.
    const FrameId first = FrameGetRelative(m_warmup, FRAME_REL_FIRST_CHILD, 0);
    const FrameId second = FrameGetRelative(m_warmup, FRAME_REL_NEXT_CHILD, first);
    const MathRect strip = FrameGetOuterRect(m_warmup), r = FrameGetOuterRect(second);
    EXPECT_FLOAT_EQ(r.x1 - r.x0, strip.x1 - strip.x0);
    EXPECT_GT(FrameGetLayer(second), FrameGetLayer(first)) << "the newest on top";
    const MathRect image = FrameGetOuterRect(FrameGetChild(second, GM_SK_ICON_CODE_IMAGE));
    // The image is as wide as the strip is high, 32, and starts at the strip's left edge.
    EXPECT_FLOAT_EQ(image.x1 - image.x0, 32);
    EXPECT_FLOAT_EQ(image.x0, strip.x0);
    EXPECT_EQ(GmSkIconGetState(second).skill, kOther);
}

TEST_F(GmSkMonitorTest, TheWarmUpDisplayMeasuresAThinStrip) {
    struct Case {
        float w, h, wantH;
    };
    // The rows reach 8 % of the width, then the available height as the cap, then the minimum of
    // 20 where 8 % would be 8.
    for (const Case& c : {Case{1000, 200, 80}, Case{1000, 50, 50}, Case{100, 200, 20}}) {
        float desired[2] = {0, 0};
        FrameMeasureRec rec = {c.w, c.h, desired};
        FrameSendSys(m_warmup, FRAME_MSG_MEASURE, &rec, nullptr);
        EXPECT_FLOAT_EQ(desired[0], c.w);
        EXPECT_FLOAT_EQ(desired[1], c.wantH) << c.w << " x " << c.h;
    }
}

}  // namespace
