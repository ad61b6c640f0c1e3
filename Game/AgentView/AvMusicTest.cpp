/*
 * Plays small fights through whole frames and reads back the battle flag, the intensity, the sound
 * system's music state and its global values. The fixture sets one player against one wolf of
 * equal level and changes only the wolf's distance, the boss and party flags, the alert and the
 * time since the last blow. Every frame run by a helper also moves the music's clocks, so the time
 * checks depend on the sum of all frames since a blow or an event. Further tests cover the
 * server's settings and the event records.
 */
#include "Engine/Sound/Snd.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvMusic.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kPlayer = 41, kWolf = 60;

class AvMusicTest : public AvCharTest {
protected:
    void SetUp() override {
        // Music state and values live in the sound system, so they are cleared before the base
        // fixture starts and nothing from an earlier test shows through.
        SndSetMusicState(0, 0);
        for (uint32_t key : {AV_MUSIC_KEY_BATTLE, AV_MUSIC_KEY_BOSS, AV_MUSIC_KEY_INTENSE})
            SndSetValue(key, 0);
        AvCharTest::SetUp();
        // With the camera at the origin, the wolf's x is its distance from the camera.
        AvSetCamera({0, 0, 0}, {1, 0, 0});
    }
    void TearDown() override {
        // Alerts are counted, so they are released until none is left, also after a test that
        // stopped early at an assertion.
        while (AvIsAlert())
            AvAlertRelease();
        AvCharTest::TearDown();
        SndSetMusicState(0, 0);
    }
    // The player in the party, a wolf of the same level (12) at a distance.
    AvChar* AddFight(float wolfDistance, bool party = true, bool boss = false) {
        AvChar* player = Add(kPlayer, kAvTestPlayerClass, 7);
        player->SetStateFlag(AV_CHAR_PARTY, party);
        fw.allegiance[kWolf] = 3;
        AvChar* wolf = Add(kWolf, kAvTestWolfClass, 0);
        wolf->SetStateFlag(AV_CHAR_BOSS, boss);
        MoveWolf(wolfDistance);
        return wolf;
    }
    void MoveWolf(float distance) {
        world.agents[kWolf].point.x = distance;
        // The short frame lets the view take over its new position before the next scan. It adds
        // 0.01 s to every clock.
        Frame(0.01f);
    }
    // One scan of the strengths.
    float Scan() {
        // A full second reaches the scan period whatever the timer held, so one call makes one
        // scan. It also ages the last blow by a second.
        Frame(1.0f);
        return AvMusicGetIntensity();
    }
};

TEST_F(AvMusicTest, TheServersSettingsAndNoneBeyondThem) {
    struct Case {
        uint32_t index;
        int32_t state;
        uint32_t flags;
    };
    // The order matters: the two indexes out of range come last and must leave the state and flags
    // that setting 0 has just set.
    const Case kCases[] = {{22, 0, 0x3000074B}, {3, 4, 0x301455B5}, {0, 4, 0x3060A72D}, {23, 4, 0x3060A72D},
                           {0xffffffffu, 4, 0x3060A72D}};
    for (const Case& c : kCases) {
        AvMusicSetSetting(c.index);
        EXPECT_EQ(SndGetMusicState(), c.state) << c.index;
        EXPECT_EQ(uint32_t(SndGetValue(SND_KEY_MUSIC_FLAGS)), c.flags) << c.index;
    }
}

TEST_F(AvMusicTest, FoesNearTheCameraAgainstThePartysLevels) {
    struct Case {
        float distance;
        bool party, boss;
        float intensity;
    };
    const Case kCases[] = {
        {600, true, false, 1.0f},           // 12 against 12
        {1500, true, false, 4.0f / 12},     // beyond 1200 a third (integer division)
        {1500, true, true, 16.0f / 12},     // a boss counts four times: 48 / 3
        {2400, true, true, 0},              // out of reach
        {600, false, false, 12.0f},         // no party: strength 1
    };
    for (const Case& c : kCases) {
        AddFight(c.distance, c.party, c.boss);
        EXPECT_FLOAT_EQ(Scan(), c.intensity) << c.distance << " " << c.party << " " << c.boss;
        // Both views go, so that the next case can add the same agents again with other flags.
        AvDestroyView(kPlayer);
        AvDestroyView(kWolf);
    }
}

TEST_F(AvMusicTest, NoBattleInAnOutpost) {
    AddFight(600);
    AvMapInit(AV_MAP_OUTPOST, 0, 0);
    // Alert and a fresh blow are both given, which leaves the outpost as the one thing that holds
    // the battle back.
    AvAlertAdd();
    AvMusicResetCombatTime();
    EXPECT_FLOAT_EQ(Scan(), 0);
    EXPECT_FALSE(AvMusicInBattle());
    EXPECT_EQ(SndGetMusicState(), 0);
}

TEST_F(AvMusicTest, TheBattleRisesWithTheAlertAndHoldsThirtySeconds) {
    AddFight(600);
    Scan();
    EXPECT_FALSE(AvMusicInBattle());  // no alert yet
    AvAlertAdd();
    AvMusicResetCombatTime();
    // Too short for a new scan: the battle starts from the stored intensity of 12 / 12 = 1, above
    // the 0.5 needed.
    Frame(0.1f);
    EXPECT_TRUE(AvMusicInBattle());
    Frame(0.1f);
    EXPECT_EQ(SndGetMusicState(), int32_t(AV_MUSIC_STATE_BATTLE));
    EXPECT_EQ(SndGetValue(AV_MUSIC_KEY_BATTLE), 1);
    // The alert ends but the foe stays: the battle holds until 30 s
    // have passed since the last blow.
    AvAlertRelease();
    Run(28.0f, 0.5f);
    // 0.2 s of single frames and 28 s make 28.2 s since the blow, still under 30; the next run
    // brings it to 30.7.
    EXPECT_TRUE(AvMusicInBattle());
    Run(2.5f, 0.5f);
    EXPECT_FALSE(AvMusicInBattle());
    Frame(0.1f);
    EXPECT_EQ(SndGetMusicState(), int32_t(AV_MUSIC_STATE_PEACE));
    EXPECT_EQ(SndGetValue(AV_MUSIC_KEY_BATTLE), 0);
}

TEST_F(AvMusicTest, AQuietBattleEndsAfterFiveSecondsOrByTheScript) {
    AddFight(600, true, true);
    AvAlertAdd();
    AvMusicResetCombatTime();
    Scan();
    Frame(0.1f);
    ASSERT_EQ(SndGetMusicState(), int32_t(AV_MUSIC_STATE_BATTLE));
    // The script's call changes nothing while the foe is strong.
    SndInvokeCallback(AV_MUSIC_CALLBACK_KEY);
    // The boss gives 48 / 12 = 4, far above the 0.2 at which the callback may end a battle.
    EXPECT_TRUE(AvMusicInBattle());
    MoveWolf(3000);
    Scan();
    SndInvokeCallback(AV_MUSIC_CALLBACK_KEY);
    // Only 1 + 0.1 + 0.01 + 1 = 2.11 s have passed since the blow, short of the 5 s of the
    // update's quiet rule, so it was the callback that ended the battle.
    EXPECT_FALSE(AvMusicInBattle());
    EXPECT_EQ(SndGetMusicState(), int32_t(AV_MUSIC_STATE_PEACE));
    // Again, ended by time: intensity 0 and 5 s without blows.
    MoveWolf(600);
    AvMusicResetCombatTime();
    Scan();
    Frame(0.1f);
    ASSERT_EQ(SndGetMusicState(), int32_t(AV_MUSIC_STATE_BATTLE));
    MoveWolf(3000);
    Run(3.5f, 0.5f);  // 4.6 s since the blow
    EXPECT_TRUE(AvMusicInBattle());
    Run(2.0f, 0.5f);
    // About 6.6 s since the blow. The alert is still on, so this is the quiet rule and not the 30
    // s hold.
    EXPECT_FALSE(AvMusicInBattle());
    Frame(0.1f);
    EXPECT_EQ(SndGetValue(AV_MUSIC_KEY_INTENSE), 0);
}

TEST_F(AvMusicTest, EventRecordsWhileTheMusicListens) {
    const MathVec3 near = {100, 0, 0}, far = {1900, 0, 0};
    AvMusicRecordEvent(1, 0x363540B9, near);  // state 0: nothing kept
    EXPECT_EQ(AvMusicEventCount(0), 0u);
    SndSetMusicState(1, 0);
    AvMusicRecordEvent(1, 0x363540B9, far);
    AvMusicRecordEvent(1, 0x12345678, near);
    EXPECT_EQ(AvMusicEventCount(0), 0u);
    // Four a category, the oldest giving way; one an agent.
    for (uint32_t agent = 1; agent <= 5; ++agent)
        AvMusicRecordEvent(agent, 0x31939CBB, near);
    // The fifth event finds four records in the category and drops the oldest, agent 1's.
    EXPECT_EQ(AvMusicEventCount(2), 4u);
    EXPECT_FALSE(AvMusicHasEvent(1));
    AvMusicRecordEvent(5, 0x36B83630, near);
    // Agent 5 moved to category 3 with its new event, which leaves agents 2, 3 and 4 here.
    EXPECT_EQ(AvMusicEventCount(2), 3u);
    EXPECT_EQ(AvMusicEventCount(3), 1u);
    AvMusicForgetAgent(5);
    EXPECT_EQ(AvMusicEventCount(3), 0u);
    // Twelve seconds later they are gone.
    Run(11.5f, 0.5f);
    EXPECT_EQ(AvMusicEventCount(2), 3u);
    // Brings the event clock to 12.1 s after the recording, past the life of 12 s.
    Run(0.6f, 0.3f);
    EXPECT_EQ(AvMusicEventCount(2), 0u);
}

}  // namespace
