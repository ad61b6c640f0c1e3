// The deeds a character view plays: skills cast so that their results show
// at the end of the activation, attack skills swung like attacks, and
// emotes over the idles.
#include "Game/AgentView/AvChar.h"

#include <gtest/gtest.h>

#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvCharTestUtil.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr uint32_t kWolf = 41;
constexpr uint32_t kHero = 42;  // the player's own character (player 7)
constexpr uint32_t kEmote = 0x0bad0e11;
constexpr uint32_t kCommonDance = 0x31939cbb;

// The wolf's figure: the cast at a target (51) releases at 0.4 s of 1.0, the
// quick cast (52) at 0.3 s of 0.5, the swing (41) hits at 0.8 s of 1.6; the
// cast starts (36..39) last 5 s, the other casts have no release event; an
// emote and the common dance.
class AvCharDeedsTest : public AvCharTest {
protected:
    std::vector<AvTestSequence> ExtraSequences() const override {
        return {{AvTestSeqU(51), 100000, {{40000, 1}}},
                {AvTestSeqU(52), 50000, {{30000, 1}}},
                {AvTestSeqU(41), 160000, {{80000, 1}}},
                {AvTestSeqU(36), 500000, {}},
                {AvTestSeqU(37), 500000, {}},
                {AvTestSeqU(38), 500000, {}},
                {AvTestSeqU(39), 500000, {}},
                {AvTestSeqU(46), 100000, {}},
                {AvTestSeqU(47), 100000, {}},
                {AvTestSeqU(48), 100000, {}},
                {AvTestSeqU(50), 100000, {}},
                {kEmote, 100000, {}},
                {kCommonDance, 100000, {}}};
    }
    void SetUp() override {
        AvCharTest::SetUp();
        wolf = Add(kWolf, kAvTestWolfClass, 0);
        hero = Add(kHero, kAvTestPlayerClass, 7);
        AvCharSetStatMax(kHero, AV_CHAR_STAT_HEALTH, 200);
        Frame();
    }
    size_t Numbers() const { return world.Broadcasts(AV_MSG_FLOAT_NUMBER).size(); }

    AvChar* wolf = nullptr;
    AvChar* hero = nullptr;
};

// The cast animation by the activation time, the target and the skill's
// own cast animations; a start animation covers the time before the cast's
// release event; the skill's results show at the end of the activation.
TEST_F(AvCharDeedsTest, ASkillCastsSoItsResultsShowAtTheEndOfItsActivation) {
    constexpr uint32_t kNone = 63;  // no start animation: the cast plays at once
    const struct {
        const char* what;
        float activation, override;  // override: the next cast time, NaN for none
        uint32_t target, flags, type;
        uint32_t start, cast;
        float castAt;  // when the cast animation starts
    } kCases[] = {
        {"a cast at a target", 1.0f, NAN, kHero, 0, 0, 37, 51, 0.6f},
        {"a quick cast at itself", 0.5f, NAN, 0, 0, 0, 36, 52, 0.2f},
        {"a quick cast fitting its release", 0.35f, NAN, kWolf, 0, 0, kNone, 52, 0},
        {"a long cast at itself", 2.0f, NAN, 0, 0, 0, 36, 48, 2.0f},
        {"a middle cast at itself", 1.2f, NAN, kWolf, 0, 0, 36, 50, 1.2f},
        {"its own cast animations", 1.0f, NAN, kHero, 0x100, 22, 38, 46, 1.0f},
        {"its own other cast animations", 1.0f, NAN, kHero, 0x100, 5, 39, 47, 1.0f},
        {"a cast time for the next skill", 0.05f, 1.0f, kHero, 0, 0, 37, 51, 0.6f},
    };
    uint32_t skill = 100;
    for (const auto& c : kCases) {
        fw.skills[++skill] = AvCharSkill{c.activation, c.type, c.flags};
        const float t = std::isnan(c.override) ? c.activation : c.override;
        if (!std::isnan(c.override))
            AvCharSetNextCastTime(kWolf, c.override);
        const size_t numbers = Numbers(), activations = world.Broadcasts(AV_MSG_SKILL_ACTIVATED).size();
        AvCharUseSkill(kWolf, c.target, skill);
        AvCharQueueAction(kWolf, 17);
        AvCharDamage(kHero, kWolf, -0.05f, 0, 0);
        Frame(0.01f);
        EXPECT_EQ(wolf->Animation(), c.start == kNone ? c.cast : c.start) << c.what;
        float castAt = c.start == kNone ? 0 : -1, shownAt = -1;
        for (float s = 0.01f; s < t + 0.5f; s += 0.01f) {
            Frame(0.01f);
            if (castAt < 0 && wolf->Animation() == c.cast)
                castAt = s;
            if (shownAt < 0 && Numbers() > numbers)
                shownAt = s;
        }
        EXPECT_NEAR(castAt, c.castAt, 0.025f) << c.what;
        EXPECT_NEAR(shownAt, t, 0.025f) << c.what;
        const std::vector<AvFakeBroadcast> told = world.Broadcasts(AV_MSG_SKILL_ACTIVATED);
        ASSERT_EQ(told.size(), activations + 1) << c.what;
        EXPECT_EQ(told.back().words[0], kWolf) << c.what;
        EXPECT_EQ(told.back().words[1], skill) << c.what;
        EXPECT_FLOAT_EQ(AvCharU2F(told.back().words[3]), t) << c.what;
        AvCharQueueAction(kWolf, 23);  // the skill ends
        Run(0.5f);
        EXPECT_EQ(wolf->QueuedActions() + wolf->SidelinedActions(), 0u) << c.what;
    }
}

// Below 0.1 s, and for a time from the server that is no number, a skill
// shows no cast: its results show after the time (at once for none).
TEST_F(AvCharDeedsTest, AQuickSkillPlaysNoCast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float activation;
        float shownAt;
    } kCases[] = {{0.05f, 0.05f}, {0.0f, 0.0f}, {nan, 0.0f}, {-2.0f, 0.0f}};
    uint32_t skill = 200;
    for (const auto& c : kCases) {
        fw.skills[++skill] = AvCharSkill{c.activation, 0, 0};
        const size_t numbers = Numbers();
        AvCharUseSkill(kWolf, kHero, skill);
        AvCharQueueAction(kWolf, 22);
        AvCharDamage(kHero, kWolf, -0.05f, 0, 0);
        float shownAt = -1;
        for (float s = 0.01f; s < 0.5f; s += 0.01f) {
            Frame(0.01f);
            // No start (36..39) or cast (46..52) animation: idles only.
            EXPECT_FALSE(wolf->Animation() >= 36u && wolf->Animation() <= 52u) << c.activation << " at " << s;
            if (shownAt < 0 && Numbers() > numbers)
                shownAt = s;
        }
        EXPECT_NEAR(shownAt, c.shownAt + 0.01f, 0.025f) << c.activation;
    }
    // A skill the tables do not know is shown as instant.
    AvCharUseSkill(kWolf, kHero, 999);
    Frame();
    EXPECT_TRUE(Logged("skill 999, which is unknown"));
}

// An attack skill swings (animation 45) with the attack's timing: its hit at
// half the skill's activation, or of the attack interval for a skill without
// one; without either it plays at the swing's own speed.
TEST_F(AvCharDeedsTest, AnAttackSkillSwingsLikeAnAttack) {
    const struct {
        float interval, activation;
        float hit;
    } kCases[] = {{1.33f, 0.0f, 0.665f}, {1.33f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.8f}};
    uint32_t skill = 300, agent = 70;
    for (const auto& c : kCases) {
        AvChar* view = Add(++agent, kAvTestWolfClass, 0);
        Frame();
        if (c.interval > 0)
            AvCharSetAttackTiming(agent, c.interval, 1.0f);
        fw.skills[++skill] = AvCharSkill{c.activation, 14, 0};
        AvCharAttackSkill(agent, kHero, skill);
        Frame(0.001f);
        EXPECT_EQ(view->Animation(), 45u) << c.hit;
        EXPECT_NEAR(view->TriggerDelay(AV_CHAR_TRIGGER_HIT), c.hit, 1e-3f) << c.hit;
        EXPECT_FLOAT_EQ(AvCharU2F(world.Broadcasts(AV_MSG_SKILL_ACTIVATED).back().words[2]), c.hit);
    }
}

// Emotes play over idles and movement only; a loop is animation 13, a
// single emote 12; the dance plays the common dance; a figure without the
// sequence plays its default animation.
TEST_F(AvCharDeedsTest, EmotesPlayOverTheIdles) {
    const struct {
        const char* what;
        uint32_t sequence, flags;
        bool attacking;
        uint32_t animation, seqId;
    } kCases[] = {
        {"an emote", kEmote, 0, false, 12, kEmote},
        {"a looping emote", kEmote, AV_CHAR_EMOTE_LOOP, false, 13, kEmote},
        {"the dance", 0x43394f1d, AV_CHAR_EMOTE_LOOP, false, 13, kCommonDance},
        {"a sequence the figure lacks", 0x0bad0e12, 0, false, 2, AvTestSeqU(2)},
        {"an emote while attacking", kEmote, 0, true, 41, AvTestSeqU(41)},
    };
    uint32_t agent = 60;
    for (const auto& c : kCases) {
        AvChar* view = Add(++agent, kAvTestWolfClass, 0);
        Frame();
        if (c.attacking) {
            AvCharSetAttackTiming(agent, 1.33f, 1.0f);
            AvCharAttack(agent, kHero, 0);
            Frame(0.01f);
        }
        AvCharEmote(agent, c.sequence, c.flags, 0);
        Frame(0.01f);
        EXPECT_EQ(view->Animation(), c.animation) << c.what;
        EXPECT_EQ(view->SeqId(), c.seqId) << c.what;
    }
}

}  // namespace
