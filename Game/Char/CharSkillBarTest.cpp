// Skill bars and the skill inventory: adrenaline, recharge ticks against a
// fake clock, pending uses, bar edits and skill exchanges.
#include "Game/Char/CharSkillBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstSkill.h"

namespace {

// Exercises one skill bar state by feeding it the server's messages and the player's requests as
// direct calls, then checking the getters, the broadcasts that were heard and the packets that
// were sent. The fixture registers a listener for each broadcast the tests read and makes AGENT
// the controlled character in a game map. Most tests build a bar first, since messages and
// requests for an agent without one have no effect. Time is a tick passed by hand, so no test
// waits on a real clock. Forget drops what was recorded during setup, so that a later check sees
// just the calls under test.
constexpr uint32_t AGENT = 12;

// The first skills of the table that gather adrenaline / that can be used
// and send 0x46.
uint32_t SkillWith(bool (*test)(const ConstSkillData&), uint32_t after = 0) {
    for (uint32_t s = after + 1; s < SKILLS; ++s)
        if (test(*ConstSkillGetData(s)))
            return s;
    return 0;
}
bool GathersAdrenaline(const ConstSkillData& d) {
    // The floor of 100 gives the tests room: max - 50 can't go below zero, and two gains of 30
    // stay under the maximum.
    return d.adrenaline >= 100;
}
bool NoAdrenaline(const ConstSkillData& d) {
    return d.adrenaline == 0;
}
bool UsableNot14(const ConstSkillData& d) {
    // Type 14 is left out because such a skill is sent as 0x27, while the use test reads 0x46.
    return d.type != 0 && d.type != 17 && d.type != 14;
}

class CharSkillBarFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        // The second argument of Listen matches the number of 32-bit members in the message's
        // struct; these two carry just the agent. Keep it in step with the struct, or checks that
        // read words by index will miss members.
        for (uint32_t msg : {CHAR_MSG_ADRENALINE, CHAR_MSG_SKILL_BAR})
            Listen(msg, 1);
        Listen(CHAR_MSG_ADRENALINE_GAIN, 2);
        Listen(CHAR_MSG_HOTKEY_DISABLED, 3);
        Listen(CHAR_MSG_SKILL_PENDING, 4);
        Listen(CHAR_MSG_SKILL_ACTIVE, 4);
        Listen(CHAR_MSG_RECHARGE, 5);
        Listen(CHAR_MSG_SKILL_OWNED, 3);
        Listen(CHAR_MSG_SKILL_COPY_LOST, 3);
        // 0 because this message has no struct: its data word is itself the target skill, which
        // the exchange test reads as words[0].
        Listen(CHAR_MSG_SKILL_EXCHANGED, 0);
        env.mapKind = MISSION_MAP_GAME;
        env.controlledAgent = AGENT;
    }
    void TearDown() override {
        // The bar is reset while the base fixture is still up, the reverse of the order in SetUp.
        CharSkillBarReset(bar);
        CharModTest::TearDown();
    }
    // Installs a bar for AGENT through the server message. Without copies the copy count is 0 and
    // the tests then address each skill as copy 0; fresh = 1 discards what the hotkeys held
    // before. Bar({}) still creates a bar, with eight empty hotkeys.
    void Bar(std::vector<uint32_t> skills, std::vector<uint32_t> copies = {}, uint32_t fresh = 1) {
        CharSkillBarSetBar(bar, env, AGENT, uint32_t(skills.size()), skills.data(), uint32_t(copies.size()),
                           copies.data(), fresh);
    }
    // Dereferences without a check, so the bar must exist and hotkey must be at most 7; the getter
    // returns null otherwise.
    const CharHotKey& Key(uint32_t hotkey) { return *CharSkillBarGetHotkey(bar, AGENT, hotkey); }

    CharSkillBarState bar;
    CharSkillEnv env;
};

TEST_F(CharSkillBarFixture, AdrenalineGainStopsAtTheSkillsMaximumAndSkipsRechargingHotkeys) {
    const uint32_t s = SkillWith(GathersAdrenaline);
    ASSERT_NE(s, 0u);
    const uint32_t max = ConstSkillGetData(s)->adrenaline;
    Bar({s, s}, {0, 1});
    // Hotkey 0 starts 50 below its maximum, so a gain of 100 must be cut to 50.
    CharSkillBarAdrenalineSet(bar, AGENT, s, 0, max - 50);
    // The gain call takes no tick, so hotkey 1 is skipped because a recharge end is set on it, not
    // because of a time comparison.
    CharSkillBarRechargeStart(bar, env, AGENT, s, 1, 10, 1000);
    Forget();
    CharSkillBarAdrenalineGain(bar, env, AGENT, 100);
    EXPECT_EQ(Key(0).adrenaline, max);
    EXPECT_EQ(Key(0).adrenalineShown, max);  // refreshed at once without an agent view
    EXPECT_EQ(Key(1).adrenaline, 0u);
    ASSERT_EQ(Heard(CHAR_MSG_ADRENALINE_GAIN).size(), 1u);
    // The word holds the bits of a float and has to be converted back before comparing.
    EXPECT_EQ(CharBitsFloat(Heard(CHAR_MSG_ADRENALINE_GAIN)[0].words[1]), 25.0f);
    // Nothing more to gain: nothing broadcast.
    Forget();
    // Hotkey 0 is full and hotkey 1 is recharging, so no hotkey can take anything.
    CharSkillBarAdrenalineGain(bar, env, AGENT, 100);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CharSkillBarFixture, ShownAdrenalineWaitsForTheEndOfTheFrame) {
    const uint32_t s = SkillWith(GathersAdrenaline);
    // callLater is a plain function pointer, so the lambda can't capture and the counter must be
    // static. It is set to 0 by hand because a static keeps its value if the test is repeated in
    // one process.
    static int calls;
    calls = 0;
    env.callLater = [] { ++calls; };
    Bar({s});
    CharSkillBarAdrenalineGain(bar, env, AGENT, 30);
    CharSkillBarAdrenalineGain(bar, env, AGENT, 30);
    EXPECT_EQ(Key(0).adrenaline, 60u);
    EXPECT_EQ(Key(0).adrenalineShown, 0u);
    // The second gain finds the agent already queued and asks for no further refresh. The callback
    // here only counts, so the test has to run the refresh itself.
    EXPECT_EQ(calls, 1);  // one refresh per bar and frame
    CharSkillBarAdrenalineRefresh(bar);
    EXPECT_EQ(Key(0).adrenalineShown, 60u);
    CharSkillBarAdrenalineRefresh(bar);  // an empty queue does nothing
}

TEST_F(CharSkillBarFixture, AdrenalineSpentTakesTwentyFiveAndAllOfTheUsedSkill) {
    const uint32_t a = SkillWith(GathersAdrenaline), b = SkillWith(GathersAdrenaline, a);
    // Skill a sits on hotkeys 0 and 2, told apart by copy, so the spent call must match both skill
    // and copy to find the one that was used.
    Bar({a, b, a}, {0, 0, 1});
    CharSkillBarAdrenalineSet(bar, AGENT, a, 0, 25);
    CharSkillBarAdrenalineSet(bar, AGENT, b, 0, 26);
    CharSkillBarAdrenalineSet(bar, AGENT, a, 1, 200);
    // The used hotkey 2 drops from 200 to 0, not to 175. The others lose 25 each: 25 becomes 0 and
    // 26 becomes 1, even though hotkey 0 holds the same skill.
    CharSkillBarAdrenalineSpent(bar, AGENT, a, 1);
    EXPECT_EQ(Key(0).adrenaline, 0u);
    EXPECT_EQ(Key(1).adrenaline, 1u);
    EXPECT_EQ(Key(2).adrenaline, 0u);
    // The spent call gets no environment, so it can't defer through callLater; the shown value
    // follows at once.
    EXPECT_EQ(Key(1).adrenalineShown, 1u);
}

TEST_F(CharSkillBarFixture, RechargeTicksFollowTheClock) {
    const uint32_t s = SkillWith(NoAdrenaline);
    Bar({s});
    struct Case {
        uint32_t now;
        uint32_t seconds;
        uint32_t readAt;
        uint32_t left;
    };
    // The end is now + seconds * 1000 in wrapping 32-bit arithmetic. In the first rows it is 6000,
    // leaving 2500 at tick 3500. In the fifth, 0xffffff00 is 256 below the wrap, so the end is
    // 2000 - 256 = 1744, and 1744 - 16 leaves 1728.
    const Case cases[] = {
        {1000, 5, 1000, 5000},
        {1000, 5, 3500, 2500},
        {1000, 5, 6000, 1},       // past its end: recharging until the server ends it
        {0xfffffc18, 1, 0, 1},    // the end would be tick 0: moved to 1
        {0xffffff00, 2, 0x10, 1728},
        {1000, 0, 1000, 0},       // 0 seconds: ready
    };
    for (const Case& c : cases) {
        // Each row restarts the same hotkey, so a start must replace the end set by the row
        // before.
        CharSkillBarRechargeStart(bar, env, AGENT, s, 0, c.seconds, c.now);
        EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, c.readAt), c.left) << c.now << " " << c.seconds;
        // 0xffffffff is reserved for a recharge without end, so a timed one must not be stored as
        // that value.
        EXPECT_NE(Key(0).rechargeEnd, CHAR_RECHARGE_ENDLESS);
    }
    CharSkillBarRechargeEndless(bar, AGENT, s, 0);
    // The stored marker 0xffffffff is reported as INT32_MAX, whatever tick is passed.
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 5), uint32_t(INT32_MAX));
    CharSkillBarRechargeEnd(bar, AGENT, s, 0);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 5), 0u);
}

TEST_F(CharSkillBarFixture, TimedRechargeRoundsAndRefusesWhatIsNotADuration) {
    const uint32_t s = SkillWith(NoAdrenaline);
    Bar({s});
    // 2.4996 s is 2499.6 ms, which rounds to 2500 where truncation would give 2499.
    CharSkillBarRechargeTimed(bar, AGENT, s, 0, 7, 2.4996f, 100);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 100), 2500u);
    ASSERT_EQ(Heard(CHAR_MSG_RECHARGE).size(), 1u);
    // Word 4 is the value member, sent as an integer 7 and broadcast as a float.
    EXPECT_EQ(CharBitsFloat(Heard(CHAR_MSG_RECHARGE)[0].words[4]), 7.0f);
    CharSkillBarRechargeTimed(bar, AGENT, s, 0, 0, 0.0f, 100);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 100), 0u);
    CharSkillBarRechargeTimed(bar, AGENT, s, 0, 0, -3.0f, 100);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 100), 0u);
    // Far more milliseconds than 32 bits hold: the remaining time is capped rather than converted
    // out of range.
    CharSkillBarRechargeTimed(bar, AGENT, s, 0, 0, 1e30f, 100);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 100), 0x7fffffffu);
    // NaN comes after the huge duration on purpose: the hotkey is at 0x7fffffff, so "unchanged"
    // can be told from "set to ready".
    CharSkillBarRechargeTimed(bar, AGENT, s, 0, 0, NAN, 100);
    EXPECT_EQ(CharSkillBarGetRecharge(bar, AGENT, 0, 100), 0x7fffffffu);  // unchanged
}

TEST_F(CharSkillBarFixture, ABarChangeKeepsARechargingSkillsState) {
    const uint32_t a = SkillWith(NoAdrenaline), b = SkillWith(NoAdrenaline, a);
    Bar({a, b});
    CharSkillBarRechargeStart(bar, env, AGENT, a, 0, 8, 0);
    const uint32_t end = Key(0).rechargeEnd;
    // With fresh = 0 the recharge follows the skill and its copy, not the position: skill a takes
    // its end at tick 8000 along to hotkey 1, and hotkey 0 doesn't inherit it.
    Bar({b, a}, {0, 0}, 0);
    EXPECT_EQ(Key(1).skill, a);
    EXPECT_EQ(Key(1).rechargeEnd, end);
    EXPECT_EQ(Key(0).rechargeEnd, 0u);
    // A fresh bar starts clean; a non-fresh one for an unknown agent is ignored.
    Bar({b, a}, {0, 0}, 1);
    EXPECT_EQ(Key(1).rechargeEnd, 0u);
    uint32_t skills[] = {a};
    CharSkillBarSetBar(bar, env, AGENT + 1, 1, skills, 0, nullptr, 0);
    EXPECT_EQ(CharSkillBarGetHotkey(bar, AGENT + 1, 0), nullptr);
}

TEST_F(CharSkillBarFixture, PendingUsesCountUpAndDownAndUnknownEndsAreLogged) {
    const uint32_t s = SkillWith(NoAdrenaline);
    Bar({s});
    // Must differ from the controlled agent, whose pending starts from the server are ignored, as
    // the end of this test checks.
    const uint32_t other = 99;
    uint32_t otherSkills[] = {s};
    CharSkillBarSetBar(bar, env, other, 1, otherSkills, 0, nullptr, 1);
    CharSkillBarPendingStart(bar, env, other, s, 0);
    CharSkillBarPendingStart(bar, env, other, s, 0);
    EXPECT_EQ(CharSkillBarPendingCount(bar, other, s, 0), 2u);
    CharSkillBarPendingEnd(bar, other, s, 0);
    // Uses of one skill and copy are counted, so after two starts and one end it is still pending.
    EXPECT_TRUE(CharSkillBarIsPending(bar, other, 0));
    CharSkillBarPendingEnd(bar, other, s, 0);
    EXPECT_FALSE(CharSkillBarIsPending(bar, other, 0));
    // An end the client never saw start (out of order): logged, nothing changes.
    CharSkillBarPendingEnd(bar, other, s, 0);
    // Both starts broadcast, the two matched ends give one message together, and the unmatched end
    // gives none.
    EXPECT_EQ(Heard(CHAR_MSG_SKILL_PENDING).size(), 3u);  // on, on, off
    // The controlled character's uses start with its own request only.
    CharSkillBarPendingStart(bar, env, AGENT, s, 0);
    EXPECT_EQ(CharSkillBarPendingCount(bar, AGENT, s, 0), 0u);
}

TEST_F(CharSkillBarFixture, UsingASkillMarksItPendingUntilTheServerEndsIt) {
    const uint32_t s = SkillWith(UsableNot14);
    ASSERT_NE(s, 0u);
    Bar({s});
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 0, 33, 0x1ff, 0), 0u);
    ASSERT_EQ(Sent(0x46).size(), 1u);
    // The words are skill, copy, then the two arguments; the last one was passed as 0x1ff and goes
    // out as 0xff.
    EXPECT_EQ(Sent(0x46)[0], (std::vector<uint32_t>{0x46, s, 0, 33, 0xff}));
    EXPECT_TRUE(CharSkillBarIsPending(bar, AGENT, 0));
    CharSkillBarPendingEnd(bar, AGENT, s, 0);  // the server confirms the use
    EXPECT_FALSE(CharSkillBarIsPending(bar, AGENT, 0));
    // Refusals, in the order they are tested.
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 1, 0, 0, 0), CHAR_SKILL_USE_NO_SKILL);
    CharSkillBarRechargeStart(bar, env, AGENT, s, 0, 4, 0);
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 0, 0, 0, 0), CHAR_SKILL_USE_RECHARGING);
    // The recharge is still running, yet the dead status answers. From here each new condition is
    // added on top of the earlier ones, so the results fix the precedence: map kind, then
    // controlled character, then death, then recharge.
    env.controlledStatus = CHAR_STATUS_DEAD;
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 0, 0, 0, 0), ~(CHAR_STATUS_DEAD >> 4));
    env.controlledAgent = 0;
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 0, 0, 0, 0), 1u);
    env.mapKind = MISSION_MAP_OUTPOST;
    EXPECT_EQ(CharSkillBarUseSkill(bar, env, 0, 0, 0, 0), MISSION_MAP_OUTPOST);
    // Still the single packet of the first use: none of the refusals sent anything.
    EXPECT_EQ(Sent(0x46).size(), 1u);
}

TEST_F(CharSkillBarFixture, ActiveHotkeyBroadcastsTheOldOneOffAndTheNewOneOn) {
    const uint32_t a = SkillWith(NoAdrenaline), b = SkillWith(NoAdrenaline, a);
    Bar({a, b});
    CharSkillBarSetActive(bar, AGENT, a, 0);
    CharSkillBarSetActive(bar, AGENT, a, 0);  // already: nothing
    CharSkillBarSetActive(bar, AGENT, b, 0);
    // An unknown copy leaves b active, which is why the clear below still broadcasts b going off.
    CharSkillBarSetActive(bar, AGENT, b, 5);  // no hotkey holds it
    CharSkillBarClearActive(bar, AGENT);
    CharSkillBarClearActive(bar, AGENT);
    std::vector<std::vector<uint32_t>> got;
    for (const CharModHeard& h : Heard(CHAR_MSG_SKILL_ACTIVE))
        got.push_back(h.words);
    // On a switch, the old skill's off message comes before the new one's on message. The repeated
    // set and the repeated clear add nothing.
    EXPECT_EQ(got, (std::vector<std::vector<uint32_t>>{
                       {AGENT, a, 0, 1}, {AGENT, a, 0, 0}, {AGENT, b, 0, 1}, {AGENT, b, 0, 0}}));
}

TEST_F(CharSkillBarFixture, DisabledMaskBroadcastsEachChangedHotkey) {
    Bar({1});
    // 0x105 sets bits 0, 2 and 8. Hotkeys 0 and 2 are announced, although hotkey 2 holds no skill:
    // the mask belongs to positions.
    CharSkillBarSetDisabledMask(bar, AGENT, 0x105);  // bit 8 is no hotkey
    // Bit 2 stays set and bit 0 clears, so only hotkey 0 is announced, with value 0.
    CharSkillBarSetDisabledMask(bar, AGENT, 0x04);
    CharSkillBarSetDisabled(bar, AGENT, 9, 1);  // dropped
    std::vector<std::vector<uint32_t>> got;
    for (const CharModHeard& h : Heard(CHAR_MSG_HOTKEY_DISABLED))
        got.push_back(h.words);
    EXPECT_EQ(got, (std::vector<std::vector<uint32_t>>{{AGENT, 0, 1}, {AGENT, 2, 1}, {AGENT, 0, 0}}));
    EXPECT_TRUE(CharSkillBarIsDisabled(bar, AGENT, 2));
}

TEST_F(CharSkillBarFixture, BarEditsNumberCopiesAndWaitForAnOutpost) {
    // An empty bar is enough for edits, but without a bar each request would return false.
    Bar({});
    const uint32_t skills[] = {5, 9, 5, 5};
    EXPECT_FALSE(CharSkillBarRequestSetBar(bar, env, AGENT, 4, skills));  // in a game
    env.mapKind = MISSION_MAP_OUTPOST;
    ASSERT_TRUE(CharSkillBarRequestSetBar(bar, env, AGENT, 4, skills));
    // The request changes the local bar at once, with no server answer in between. Copies are
    // numbered per skill from the left: 5, 9, 5, 5 become copies 0, 0, 1, 2.
    EXPECT_EQ(Key(0).copy, 0u);
    EXPECT_EQ(Key(2).copy, 1u);
    EXPECT_EQ(Key(3).copy, 2u);
    // The skill list is padded with zeros to eight entries behind the count of 4; the copy numbers
    // are not sent.
    EXPECT_EQ(Sent(0x5d)[0], (std::vector<uint32_t>{0x5d, AGENT, 4, 5, 9, 5, 5, 0, 0, 0, 0}));
    // Swapping a skill with an empty hotkey moves it (0x5f); two skills trade (0x5e).
    CharSkillBarSetDisabled(bar, AGENT, 1, 1);
    ASSERT_TRUE(CharSkillBarRequestSwap(bar, env, AGENT, 1, 6));
    // The words are agent, skill, copy and the destination hotkey.
    EXPECT_EQ(Sent(0x5f)[0], (std::vector<uint32_t>{0x5f, AGENT, 9, 0, 6}));
    EXPECT_EQ(Key(6).skill, 9u);
    // The disabled flag moves along with the skill from hotkey 1 to 6.
    EXPECT_TRUE(CharSkillBarIsDisabled(bar, AGENT, 6));
    EXPECT_FALSE(CharSkillBarIsDisabled(bar, AGENT, 1));
    ASSERT_TRUE(CharSkillBarRequestSwap(bar, env, AGENT, 0, 6));
    // A trade names the two skills with their copies and carries no hotkey numbers.
    EXPECT_EQ(Sent(0x5e)[0], (std::vector<uint32_t>{0x5e, AGENT, 5, 0, 9, 0}));
    EXPECT_FALSE(CharSkillBarRequestSwap(bar, env, AGENT, 1, 7));  // both empty
    ASSERT_TRUE(CharSkillBarRequestSetHotkey(bar, env, AGENT, 7, 44, 0));
    EXPECT_EQ(Sent(0x5c)[0], (std::vector<uint32_t>{0x5c, AGENT, 7, 44, 0}));
    EXPECT_FALSE(CharSkillBarRequestSetHotkey(bar, env, AGENT, 8, 44, 0));
}

TEST_F(CharSkillBarFixture, HotkeyRequestsGoOutOnlyInAGame) {
    Bar({5, 9});
    ASSERT_TRUE(CharSkillBarRequestHotkeyTarget(bar, env, AGENT, 1, 77));
    ASSERT_TRUE(CharSkillBarRequestHotkey(bar, env, AGENT, 0));
    // The caller gives hotkey 1, but the packet carries the skill and copy found there, 9 and 0,
    // followed by the target.
    EXPECT_EQ(Sent(0x1c)[0], (std::vector<uint32_t>{0x1c, AGENT, 9, 0, 77}));
    EXPECT_EQ(Sent(0x1d)[0], (std::vector<uint32_t>{0x1d, AGENT, 5, 0}));
    env.mapKind = MISSION_MAP_OUTPOST;
    EXPECT_FALSE(CharSkillBarRequestHotkey(bar, env, AGENT, 0));
    EXPECT_FALSE(CharSkillBarRequestHotkey(bar, env, AGENT + 1, 0));
}

TEST_F(CharSkillBarFixture, InventoryCountsCopies) {
    CharSkillInvAdd(bar, 30, 3);
    CharSkillInvAdd(bar, 31, 1);
    CharSkillInvAdd(bar, 32, 0);        // dropped
    CharSkillInvAdd(bar, 0x10000, 1);   // beyond the skill ids: dropped
    EXPECT_EQ(CharSkillInvGetCopies(bar, 30), 3u);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 31), 1u);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 32), 0u);
    CharSkillInvSetCopies(bar, 30, 1);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 30), 1u);
    // Adding 31 with one copy kept a count entry, while setting 30 to one copy removed its entry.
    // Code reading this array can't assume that each entry is above one.
    ASSERT_EQ(bar.m_inventoryCountSortArray.size(), 1u);  // 31's, as the server set it
    EXPECT_EQ(bar.m_inventoryCountSortArray[0].skill, 31u);
    CharSkillInvSetCopies(bar, 31, 4);
    // Setting 0 copies ends ownership, so the enumeration below finds only skill 31.
    CharSkillInvSetCopies(bar, 30, 0);
    uint32_t cursor = 0, skill, copies;
    std::vector<std::pair<uint32_t, uint32_t>> owned;
    while (CharSkillInvEnum(bar, &cursor, &skill, &copies))
        owned.emplace_back(skill, copies);
    EXPECT_EQ(owned, (std::vector<std::pair<uint32_t, uint32_t>>{{31, 4}}));
    Forget();
    CharSkillInvRemove(bar, 31);
    std::vector<uint32_t> lost;
    for (const CharModHeard& h : Heard(CHAR_MSG_SKILL_COPY_LOST))
        lost.push_back(h.words[1]);
    // Four copies are announced lost from the highest number down.
    EXPECT_EQ(lost, (std::vector<uint32_t>{3, 2, 1, 0}));
    EXPECT_EQ(CharSkillInvGetCopies(bar, 31), 0u);
}

// The server's count of copies is announced lost only for the copy numbers
// a bar can hold: a count of billions once held the game thread for hours.
TEST_F(CharSkillBarFixture, RemovingASkillAnnouncesOnlyTheCopiesABarCanHold) {
    // The number announced is the count held between 1 and 8, the hotkeys of a bar: 9 copies give
    // 7 down to 0, the same as 8. The last row would run for billions of steps without that limit.
    const struct {
        uint32_t copies;
        std::vector<uint32_t> lost;
    } cases[] = {
        {0, {0}},  // not owned: one copy lost, as the server means it
        {3, {2, 1, 0}},
        {8, {7, 6, 5, 4, 3, 2, 1, 0}},
        {9, {7, 6, 5, 4, 3, 2, 1, 0}},
        {1000, {7, 6, 5, 4, 3, 2, 1, 0}},
        {0xdd00dd00, {7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        CharSkillInvSetCopies(bar, 60, c.copies);
        // Drops whatever setting the copies broadcast, so only the removal is measured.
        Forget();
        CharSkillInvRemove(bar, 60);
        std::vector<uint32_t> lost;
        for (const CharModHeard& h : Heard(CHAR_MSG_SKILL_COPY_LOST)) {
            EXPECT_EQ(h.words[0], 60u);
            lost.push_back(h.words[1]);
        }
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(CharSkillInvGetCopies(bar, 60), 0u);
    }
}

TEST_F(CharSkillBarFixture, ExchangeMovesTheControlledBarToTheNewSkill) {
    CharSkillInvAdd(bar, 40, 3);
    Bar({40, 40, 40}, {0, 1, 2});
    Forget();
    // Only copy 1 of skill 40 turns into 50. The former copy 2 on hotkey 2 is renumbered to 1, so
    // the remaining copies stay numbered 0 and 1 without a gap.
    CharSkillInvExchange(bar, env, 50, 40, 1);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 40), 2u);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 50), 1u);
    EXPECT_EQ(Key(0).skill, 40u);
    EXPECT_EQ(Key(1).skill, 50u);
    EXPECT_EQ(Key(2).copy, 1u);
    ASSERT_EQ(Heard(CHAR_MSG_SKILL_EXCHANGED).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_SKILL_EXCHANGED)[0].words[0], 50u);
    // Impossible exchanges are dropped.
    Forget();
    CharSkillInvExchange(bar, env, 40, 40, 0);
    CharSkillInvExchange(bar, env, 60, 40, 2);  // only copies 0 and 1 remain
    // The largest copy number must be refused too; adding one to it before comparing would wrap to
    // 0.
    CharSkillInvExchange(bar, env, 60, 40, 0xffffffff);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CharSkillBarFixture, SkillSetAndOwnedSkillsAreBoundedBitArrays) {
    std::vector<uint32_t> words(4096, 0xffffffff);
    CharSkillInvSetSkillSet(bar, uint32_t(words.size()), words.data());
    // 4096 words cover 131072 ids, twice the limit; only the first 65536 / 32 = 2048 words are
    // kept.
    EXPECT_EQ(bar.skillSet.size(), CHAR_SKILL_IDS_MAX / 32);
    EXPECT_TRUE(CharSkillInvInSkillSet(bar, 100));
    // One word covers ids 0 to 31. Skill 31 is owned and, having no count entry, reads as one
    // copy; 32 lies beyond the array and must read as not owned.
    CharSkillInvSetOwned(bar, 1, words.data());
    EXPECT_EQ(CharSkillInvGetCopies(bar, 31), 1u);
    EXPECT_EQ(CharSkillInvGetCopies(bar, 32), 0u);
}

}  // namespace
