// Score lines with timers, the match's team parties, and the party events'
// status texts.
#include <gtest/gtest.h>

#include "Engine/Text/Text.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

using MissionTeam = MissionTest;

// Feeds raw messages through the dispatcher and checks what the getters and the recorded
// broadcasts then report. The score test moves the recorded clock by hand, so every remaining time
// is exact. The party tests share a fixture that connects to a game map and adds three parties,
// two of them under one key. The event test runs a table of kinds and viewers and compares the
// broadcast count and the colour.
std::vector<uint8_t> Score(uint32_t index, uint32_t flags, uint32_t limit, const std::u16string& text) {
    return MissionMsg(0x1a5).U(index).U(flags).U(limit).S(text, 122).U(1).S(u"", 122).U(2).U(3).U(4).Bytes();
}

TEST_F(MissionTeam, AScoreTimerCountsDownStopsAndResumes) {
    Recv(Score(2, MISSION_SCORE_TIMER, 30000, u"Time"));
    EXPECT_EQ(MissionCliGetScoreTime(2), 30000u);
    // The recorder keeps no words for this message, so the payload is empty. The check still fails
    // if nothing was broadcast.
    EXPECT_EQ(LastPayload(MISSION_MSG_SCORE_SET), std::vector<uint32_t>{});
    rec.nowMs += 10000;
    EXPECT_EQ(MissionCliGetScoreTime(2), 20000u);
    EXPECT_EQ(MissionCliGetTimerMs(2), 20000u);  // the score boxes' countdown
    // Stops the line at 12000 although 10000 have passed, which shows that the message's time
    // wins. The next 5000 must not count: 30000 - 12000 = 18000.
    Recv(MissionMsg(0x1a8).U(2).U(12000).Bytes());
    rec.nowMs += 5000;
    EXPECT_EQ(MissionCliGetScoreTime(2), 18000u);
    // Resuming carries on from 12000 elapsed, so 3000 later 15000 of the 30000 remain.
    Recv(MissionMsg(0x1a7).U(2).U(0).Bytes());
    rec.nowMs += 3000;
    EXPECT_EQ(MissionCliGetScoreTime(2), 15000u);
    // Now 45000 have elapsed, past the limit, and the result must be 0 rather than a wrapped
    // number.
    rec.nowMs += 30000;
    EXPECT_EQ(MissionCliGetScoreTime(2), 0u);
    // A line without a timer, a missing line, a replaced line.
    Recv(Score(3, 0, 0, u"Kills"));
    EXPECT_EQ(MissionCliGetScoreTime(3), 0u);
    EXPECT_EQ(MissionCliGetScoreTime(200), 0u);
    // The new line has no timer flag, so nothing of the old countdown may remain under index 2.
    Recv(Score(2, 0, 0, u"Replaced"));
    EXPECT_EQ(MissionCliGetScoreTime(2), 0u);
    Recv(MissionMsg(0x1a6).U(2).Bytes());
    EXPECT_EQ(LastPayload(MISSION_MSG_SCORE_REMOVED), std::vector<uint32_t>{2});
}

// Parties 1 and 2 share key 0xaa to exercise duplicates; party 3 has no flags and no team colour.
class MissionTeamParties : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // The team getters assert a game map, so the connection comes before any of them is
        // called.
        Connect(5, MISSION_MAP_GAME);
        Team(1, 0xaa, TEAM_PARTY_FLAG_ACCOUNT, 2, u"Ravens");
        Team(2, 0xaa, TEAM_PARTY_FLAG_GUILD | TEAM_PARTY_FLAG_CAPE, 3, u"Wolves");
        Team(3, 0xbb, 0, 0, u"Foxes");
    }
    void Team(uint32_t id, uint32_t key, uint32_t flags, uint32_t color, const std::u16string& name) {
        Recv(MissionMsg(0x1ac).U(id).U(key).U(flags).U(color).U(4).S(name, 20).Bytes());
    }
};

TEST_F(MissionTeamParties, PartiesByIdAndKey) {
    EXPECT_EQ(MissionCliGetPartyCount(), 3u);
    EXPECT_EQ(MissionCliFindParty(0xaa, 0), 1u);
    EXPECT_EQ(MissionCliFindParty(0xaa, 1), 2u);
    // Only two parties have this key, so the third lookup finds none.
    EXPECT_EQ(MissionCliFindParty(0xaa, 2), 0u);
    EXPECT_TRUE(MissionCliValidateTeam(0xbb));
    EXPECT_FALSE(MissionCliValidateTeam(0xcc));
    std::vector<uint32_t> keys;
    MissionCliListPartyKeys(&keys);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0xaa, 0xaa, 0xbb}));
    EXPECT_EQ(MissionCliGetPartyTeamColor(2), 3u);
    // No party has id 9, and the territory getter then answers 7, not 0.
    EXPECT_EQ(MissionCliGetPartyTerritory(9), 7u);
    // Ranks arrive with the information records.
    EXPECT_EQ(MissionCliGetPartyRank(1), 0u);
    Recv(MissionMsg(0x1ab).U(1).U(12).U(1500).S(u"Aria", 20).Bytes());
    EXPECT_EQ(MissionCliGetPartyRank(1), 12u);
    EXPECT_EQ(MissionCliGetPartyRating(1), 1500u);
    // The cape flag alone is not enough; the tabard waits for the guild record.
    EXPECT_EQ(MissionCliGetPartyTabard(2), nullptr);
    Recv(MissionMsg(0x1ad).U(2).U(1).U(2).U(3).U(4).U(5).U(6).U(7).U(30).U(1800).S(u"Guild", 32).S(u"TAG", 6).Bytes());
    ASSERT_TRUE(MissionCliGetPartyTabard(2));
    EXPECT_EQ(MissionCliGetPartyTabard(2)[6], 7u);
    EXPECT_EQ(MissionCliGetPartyRating(2), 1800u);
    EXPECT_TRUE(TextValidateCoded(MissionCliGetPartyName(1)));
    EXPECT_TRUE(TextValidateCoded(MissionCliGetPartyName(2)));
    EXPECT_TRUE(TextValidateCoded(MissionCliGetPartyName(3)));
    // An id without a party still gives a valid coded text.
    EXPECT_TRUE(TextValidateCoded(MissionCliGetPartyName(40)));
    // Breaches: a party id taken, information for a party without the flag
    // or without a party.
    Team(3, 0xcc, 0, 0, u"Again");
    Recv(MissionMsg(0x1ab).U(3).U(1).U(1).S(u"X", 20).Bytes());
    Recv(MissionMsg(0x1ab).U(30).U(1).U(1).S(u"X", 20).Bytes());
    // One line each for the taken id 3, for party 3 without the account flag and for the absent
    // party 30.
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_EQ(MissionCliGetPartyCount(), 3u);
    // The reset forgets them.
    MissionCliContextReset();
    EXPECT_FALSE(MissionCliValidateTeam(0xaa));
}

TEST_F(MissionTeamParties, PartyEvents) {
    static uint32_t s_ownParty;
    MissionCliWorld world;
    // The variable is static so that the lambda can read it without a capture, and each case can
    // change the player's party.
    world.partyId = [] { return s_ownParty; };
    MissionCliSetWorld(world);
    struct Case {
        const char* name;
        uint32_t kind, key, ownParty;
        bool observer;
        bool shown;
        uint32_t colour;
    };
    // Own party 1 has key 0xaa and party 3 has 0xbb, so they make the viewer own or other for an
    // 0xaa event. Kind 11 to another party is green because its line overrides the usual red.
    const Case cases[] = {
        {"kind 0 to its own party", 0, 0xaa, 1, false, true, 0xffff0000u},
        {"kind 0 to another party", 0, 0xaa, 3, false, false, 0},
        {"kind 0 to an observer", 0, 0xaa, 0, true, false, 0},
        {"a key without a party", 2, 0xdd, 1, false, false, 0},
        {"kind 2 to another party", 2, 0xaa, 3, false, true, 0xffff0000u},
        {"kind 2 to its own party", 2, 0xaa, 1, false, true, 0xff00ff00u},
        {"kind 7 to anyone", 7, 0, 0, false, true, 0xffffffffu},
        {"kind 11 to another party", 11, 0xaa, 3, false, true, 0xff00ff00u},
        {"kind 13", 13, 0xaa, 1, false, false, 0},
        {"kind 18", 18, 0xaa, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_ownParty = c.ownParty;
        const int before = BroadcastCount(MISSION_MSG_STATUS_TEXT);
        // The last word makes the player an observer or not. It is sent again for each case, and
        // the parties must survive it, as later cases still look up 0xaa.
        Recv(MissionMsg(0x198).U(3).U(5).U(MISSION_MAP_GAME).U(1).U(0).U(c.observer ? 1 : 0).Bytes());
        Recv(MissionMsg(0x18f).U(c.kind).U(c.key).Bytes());
        // Broadcasts pile up over the loop, so only the difference from the count before counts.
        EXPECT_EQ(BroadcastCount(MISSION_MSG_STATUS_TEXT), before + (c.shown ? 1 : 0));
        if (c.shown) {
            EXPECT_EQ(LastPayload(MISSION_MSG_STATUS_TEXT)[0], c.colour);
            EXPECT_TRUE(TextValidateCoded(rec.texts.back().c_str()));
        }
    }
    // Kind 14 carries a second text.
    Recv(MissionMsg(0x18f).U(14).U(0).Bytes());
    // The recorder stores 1 here when the second text is not null.
    EXPECT_EQ(LastPayload(MISSION_MSG_STATUS_TEXT)[1], 1u);
}

}  // namespace
