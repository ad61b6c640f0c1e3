#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvCharTestUtil.h"

#include <limits>
#include <string>

namespace {

constexpr uint32_t kWolf = 41;
constexpr uint32_t kHero = 42;  // the player's own character (player 7)

// The wolf's swing (animation 41) hits at 0.8 s of 1.6; its variant swing
// (43) at 0.5 of 1.0. The flinch, the wind-up and the knock-back fall and
// rise exist too.
class AvCharQueueTest : public AvCharTest {
protected:
    std::vector<AvTestSequence> ExtraSequences() const override {
        return {{AvTestSeqU(41), 160000, {{80000, 1}}},
                {AvTestSeqU(43), 100000, {{50000, 1}}},
                {AvTestSeqU(35), 50000, {}},
                {AvTestSeqU(53), 30000, {}},
                {AvTestSeqU(56), 50000, {}},
                {AvTestSeqU(58), 50000, {}}};
    }
    void SetUp() override {
        AvCharTest::SetUp();
        log = LogQueueCreate(0);
        wolf = Add(kWolf, kAvTestWolfClass, 0);
        hero = Add(kHero, kAvTestPlayerClass, 7);
        AvCharSetStatMax(kHero, AV_CHAR_STAT_HEALTH, 200);
        Frame();
        AvCharSetAttackTiming(kWolf, 1.33f, 1.0f);
    }
    void TearDown() override {
        LogQueueDestroy(log);
        AvCharTest::TearDown();
    }
    // The wolf swings at the hero; the hero's results are tied to the
    // swing's skill-result action.
    void Swing(uint32_t variant = 0, uint32_t resultCode = 17) {
        AvCharAttack(kWolf, kHero, variant);
        AvCharQueueAction(kWolf, resultCode);
    }
    uint32_t LogLines(const char* text) {
        uint32_t n = 0;
        unsigned severity = 0;
        while (const char16_t* line = LogQueueGet(log, &severity)) {
            std::string narrow;
            for (const char16_t* c = line; *c; ++c)
                narrow += char(*c);
            n += narrow.find(text) != std::string::npos;
        }
        return n;
    }
    size_t Numbers() const { return world.Broadcasts(AV_MSG_FLOAT_NUMBER).size(); }

    LogQueue* log = nullptr;
    AvChar* wolf = nullptr;
    AvChar* hero = nullptr;
};

TEST_F(AvCharQueueTest, AttackTiming) {
    struct Case {
        const char* name;
        uint32_t variant;
        uint32_t animation;      // right after the swing starts
        float scale;             // of the swing's sequence
        float swingDelay;        // trigger 4: the wind-up's end
    } kCases[] = {
        {"event 1 at 0.8: sped up", 0, 41, 1.0f / 0.83125f, AV_CHAR_INFINITE},
        {"event 1 at 0.5: wound up", 1, 35, 1.0f, 0.165f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Swing(c.variant);
        Frame(0.001f);
        EXPECT_EQ(wolf->Animation(), c.animation);
        if (c.animation == 41) {
            EXPECT_NEAR(wolf->AnimScale(), c.scale, 1e-4f);
        }
        EXPECT_NEAR(wolf->TriggerDelay(AV_CHAR_TRIGGER_SWING_SOUND), 0.565f, 1e-4f);
        EXPECT_NEAR(wolf->TriggerDelay(AV_CHAR_TRIGGER_IMPACT), 0.615f, 1e-4f);
        EXPECT_NEAR(wolf->TriggerDelay(AV_CHAR_TRIGGER_HIT), 0.665f, 1e-4f);
        if (c.swingDelay != AV_CHAR_INFINITE) {
            EXPECT_NEAR(wolf->TriggerDelay(AV_CHAR_TRIGGER_SWING), c.swingDelay, 1e-4f);
            Run(0.2f, 0.01f);
            EXPECT_EQ(wolf->Animation(), 43u);
            EXPECT_NEAR(wolf->AnimScale(), 1.0f, 1e-6f);
        }
        Run(1.0f, 0.05f);
        for (uint32_t code : {AV_CHAR_TRIGGER_SWING, AV_CHAR_TRIGGER_SWING_SOUND, AV_CHAR_TRIGGER_IMPACT,
                              AV_CHAR_TRIGGER_HIT})
            EXPECT_EQ(wolf->TriggerDelay(code), AV_CHAR_INFINITE) << code;
        EXPECT_FALSE(wolf->QueueBlocked());
        EXPECT_EQ(wolf->SidelinedActions(), 0u);
    }
}

TEST_F(AvCharQueueTest, BadAttackTimingsKeepThePreviousOne) {
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), AV_CHAR_INFINITE}) {
        AvCharSetAttackTiming(kWolf, bad, 1.0f);
        AvCharSetAttackTiming(kWolf, 1.0f, bad);
    }
    EXPECT_EQ(wolf->AttackInterval(), 1.33f);
    // A timing for an agent without a view is dropped.
    AvCharSetAttackTiming(77, 1.0f, 1.0f);
    // An attack before any timing plays at its sequence's own speed, its
    // hit at the sequence's hit event.
    AvChar* other = Add(43, kAvTestWolfClass, 0);
    Frame();
    AvCharAttack(43, kHero, 0);
    Frame(0.001f);
    EXPECT_EQ(other->Animation(), 41u);
    EXPECT_NEAR(other->AnimScale(), 1.0f, 1e-6f);
    EXPECT_NEAR(other->TriggerDelay(AV_CHAR_TRIGGER_HIT), 0.8f, 1e-4f);
}

TEST_F(AvCharQueueTest, AnUntiedResultRunsNextFrame) {
    AvCharDamage(kHero, 0, -0.1f, 0, 0);
    EXPECT_EQ(hero->QueuedEffects(), 1u);
    Frame();
    EXPECT_EQ(hero->QueuedEffects(), 0u);
    EXPECT_TRUE(hero->StateFlags() & AV_CHAR_HIT_FLASH);
    EXPECT_TRUE(hero->StateFlags() & AV_CHAR_COMBAT);
    EXPECT_EQ(Numbers(), 1u);
    EXPECT_EQ(int32_t(world.Broadcasts(AV_MSG_FLOAT_NUMBER)[0].words[9]), -20);
    EXPECT_NEAR(hero->GetShownHealth(), 0.9f, 1e-6f);
    // The hit turned idle 2 into the combat idle until four seconds after it.
    EXPECT_EQ(hero->Animation(), 3u);
    Run(3.8f);
    EXPECT_TRUE(hero->Animation() == 3u || hero->Animation() == 7u);
    Run(0.3f);
    EXPECT_EQ(hero->Animation(), 2u);
}

TEST_F(AvCharQueueTest, TwoResultsOfOneAttackShowAtItsHit) {
    Swing();
    AvCharDamage(kHero, kWolf, -0.1f, 0, 0);
    AvCharDamage(kHero, kWolf, -0.05f, 0, 0);
    float shownAt = -1, flinchAt = -1;
    for (float t = 0.01f; t < 1.5f; t += 0.01f) {
        Frame(0.01f);
        if (shownAt < 0 && Numbers() > 0) {
            shownAt = t;
            EXPECT_EQ(Numbers(), 2u) << "both at once";
        }
        if (flinchAt < 0 && hero->FlinchCount() > 0)
            flinchAt = t;
    }
    // The swing starts in the first frame (0.01): its impact 0.615 and its
    // hit 0.665 after that.
    EXPECT_NEAR(shownAt, 0.675f, 0.0105f);
    EXPECT_NEAR(flinchAt, 0.625f, 0.0105f);
    EXPECT_EQ(hero->FlinchCount(), 1u);  // the impact's, not again when the damage shows
    EXPECT_EQ(hero->QueuedEffects(), 0u);
    EXPECT_EQ(wolf->SidelinedActions(), 0u);
}

TEST_F(AvCharQueueTest, NoFlinchForDamageThatKillsOrKnocksBack) {
    struct Case {
        const char* name;
        bool dies;
    } kCases[] = {{"death", true}, {"knock-back", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const uint32_t flinches = hero->FlinchCount();
        Swing();
        AvCharDamage(kHero, kWolf, -0.1f, 0, 0);
        if (c.dies)
            AvCharSetStatusChange(kHero, AV_CHAR_STATUS_DEAD);
        else
            AvCharKnockBack(kHero, 2.0f);
        Run(1.0f, 0.05f);
        EXPECT_EQ(hero->FlinchCount(), flinches);
        EXPECT_EQ(hero->QueuedEffects(), 0u);
        if (c.dies) {
            EXPECT_TRUE(hero->StateFlags() & AV_CHAR_DEAD);
            AvCharSetStatusChange(kHero, 0);
            Run(3.0f);
        } else {
            EXPECT_EQ(hero->Animation(), 56u);
        }
    }
}

TEST_F(AvCharQueueTest, ASlowClientCatchesUp) {
    Swing();
    AvCharDamage(kHero, kWolf, -0.1f, 0, 0);
    Frame(0.01f);  // the first swing is under way
    Swing();
    AvCharDamage(kHero, kWolf, -0.05f, 0, 0);
    // The third swing's result is a skill effect (action 0), so it ties to
    // its own deed.
    Swing(0, 0);
    AvCharDamage(kHero, kWolf, -0.05f, 0, 0);
    // One long frame: the first swing's hit is simply due; then the queue's
    // head is 3 s old, so the second swing's moments come at once and the
    // third starts and waits for its hit.
    Frame(3.0f);
    EXPECT_EQ(Numbers(), 2u);
    EXPECT_EQ(hero->QueuedEffects(), 1u);
    EXPECT_EQ(wolf->QueuedActions(), 0u);
    EXPECT_TRUE(wolf->QueueBlocked());
    Run(1.0f, 0.05f);
    EXPECT_EQ(Numbers(), 3u);
    EXPECT_FALSE(wolf->QueueBlocked());
}

TEST_F(AvCharQueueTest, ABlockedQueueIsFreedAfterSixSeconds) {
    AvCharSetAttackTiming(kWolf, 20.0f, 1.0f);  // the hit comes at 10 s
    Swing();
    AvCharDamage(kHero, kWolf, -0.1f, 0, 0);
    AvCharQueueAction(kWolf, 2);  // waits behind the block
    Frame(0.05f);
    EXPECT_TRUE(wolf->QueueBlocked());
    Run(5.8f, 0.05f);
    EXPECT_TRUE(wolf->QueueBlocked());
    EXPECT_EQ(wolf->QueuedActions(), 1u);
    EXPECT_EQ(LogLines("ActionChar queue congestion"), 0u);
    Run(0.4f, 0.05f);
    EXPECT_FALSE(wolf->QueueBlocked());
    EXPECT_EQ(wolf->QueuedActions(), 0u);  // the stop ran
    EXPECT_EQ(LogLines("ActionChar queue congestion"), 1u);
}

TEST_F(AvCharQueueTest, AFlushEmptiesEverything) {
    Swing();
    AvCharDamage(kHero, kWolf, -0.1f, 0, 0);
    AvCharAttack(kWolf, kHero, 0);
    Frame(0.05f);
    wolf->FlushSequences();
    EXPECT_EQ(wolf->QueuedActions(), 0u);
    EXPECT_EQ(wolf->SidelinedActions(), 0u);
    EXPECT_EQ(wolf->PendingTriggers(), 0u);
    EXPECT_FALSE(wolf->QueueBlocked());
    EXPECT_EQ(hero->QueuedEffects(), 0u);
    EXPECT_EQ(Numbers(), 1u);
    EXPECT_EQ(AvCharGlobalQueued(), 0u);
    EXPECT_EQ(AvCharRecordsInUse(), 0u);
}

TEST_F(AvCharQueueTest, AllegianceAndMarkerChangesShowAtTheirMoment) {
    // Queued after the swing's result, they show at its hit.
    Swing();
    AvCharSetAllegiance(kHero, 3);
    AvCharSetMarker(kHero, 4);
    AvCharSetAllegiance(kHero, 9);  // no such allegiance: dropped when it runs
    Frame(0.05f);
    EXPECT_EQ(hero->Allegiance(), 1u);
    Run(1.0f, 0.05f);
    EXPECT_EQ(hero->Allegiance(), 3u);
    EXPECT_EQ(hero->GetNameColor(false), 0xffff0000u);
    EXPECT_EQ(hero->Marker(), 4u);
    ASSERT_EQ(world.Broadcasts(0x1000000a).size(), 1u);
    EXPECT_EQ(world.Broadcasts(0x1000000a)[0].words[1], 4u);
}

TEST_F(AvCharQueueTest, ABurstRunsFiveHundredAPass) {
    // Deeds that end at once; more than a pass may run.
    for (int i = 0; i < 1200; ++i)
        AvCharQueueAction(kWolf, 20);
    Frame(0.01f);
    EXPECT_EQ(wolf->QueuedActions(), 700u);
    Frame(0.01f);
    Frame(0.01f);
    EXPECT_EQ(wolf->QueuedActions(), 0u);
    EXPECT_EQ(AvCharGlobalQueued(), 0u);
}

}  // namespace
