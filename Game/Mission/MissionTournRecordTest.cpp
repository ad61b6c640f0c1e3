// The tournament window's records from the tournament messages: every field
// of a tournament and of a party in its place, the start given back as the
// server sent it, instances as stages, the player's instance from the label.
#include <gtest/gtest.h>

#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"
#include "Game/Mission/MissionTournRecord.h"

namespace {

using MissionTournRecordTest = MissionTest;

// Builds the 23 fields of message 0x170 in the order they are sent; only the id differs between
// callers.
std::vector<uint8_t> Tournament(uint32_t id) {
    MissionMsg m(0x170);
    m.U(id).U(1).U(500).U(501).U(0x12345678).U(0x22222222).U(0x33333333).U(8);
    // From the eighth field on, a value equals its field number, except F12 (2) and F23 (5). An
    // expected 11 therefore points at F11 and an expected 19 at F19.
    m.U(9).U(10).U(11).U(2).U(13);    // bytes F9..F13
    m.U(14).U(15).U(16).U(17).U(18);  // words F14..F18
    m.U(19).U(20).U(21).U(22).U(5);   // F19..F23
    return m.Bytes();
}

// A party message carries no tournament or instance id. Both come from the 0x178 that follows it.
std::vector<uint8_t> Party(const std::u16string& name, uint32_t opponent) {
    MissionMsg m(0x177);
    m.U(1).S(name, 64).S(u"TG", 6).U(opponent);
    // Fields 5 to 20 hold ten times their number, so a misplaced one shows its origin: 170 can
    // only be field 17.
    for (uint32_t i = 5; i <= 20; ++i)
        m.U(i * 10);
    return m.Bytes();
}

TEST_F(MissionTournRecordTest, TournamentFieldsComeFromTheirPlaces) {
    Recv(Tournament(3));
    rec.seconds += 100;  // the start is kept relative to the clock
    MissionTournRecord t = {};
    ASSERT_TRUE(MissionCliGetTournament(3, &t));
    EXPECT_EQ(t.tournamentId, 3u);
    EXPECT_EQ(t.type, 1u);
    EXPECT_EQ(t.nameText, 500u);
    EXPECT_EQ(t.nameFormat, 501u);
    // The clock moved 100 seconds after the message came, and the start read back has grown by the
    // same 100.
    EXPECT_EQ(t.start, 0x12345678u + 100);
    EXPECT_EQ(t.time2, 0x22222222u);
    EXPECT_EQ(t.time3, 0x33333333u);
    EXPECT_EQ(t.rounds, 11u);
    EXPECT_EQ(t.progressKind, 2u);
    EXPECT_EQ(t.round, 13u);
    EXPECT_EQ(t.instanceCount, 14u);
    EXPECT_EQ(t.value1, 15u);
    EXPECT_EQ(t.value2, 16u);
    EXPECT_EQ(t.optionalValue, 19u);
    EXPECT_EQ(t.ticketCount, 20u);
    EXPECT_EQ(t.ticketType, 21u);
    EXPECT_EQ(t.period, 5u);
    // An id that was not received gives false.
    EXPECT_FALSE(MissionCliGetTournament(4, &t));
}

TEST_F(MissionTournRecordTest, InstancesAreStagesAndPartiesTheirMatches) {
    Recv(Tournament(3));
    Recv(Party(u"Alpha", 1));
    Recv(Party(u"Beta", 0xffff));
    // This ties the two waiting parties to tournament 3, instance 2, so it has to come after them.
    Recv(MissionMsg(0x178).U(3).U(2).U(1).Bytes());
    EXPECT_EQ(MissionCliTournGetPartyCount(3, 2), 2u);
    EXPECT_EQ(MissionCliTournGetPartyCount(3, 1), 0u);
    EXPECT_EQ(MissionCliTournGetPartyCount(4, 2), 0u);
    MissionTournParty p = {};
    ASSERT_TRUE(MissionCliTournGetParty(3, 2, 0, &p));
    EXPECT_EQ(std::u16string(p.name), u"Alpha");
    EXPECT_EQ(std::u16string(p.tag), u"TG");
    EXPECT_EQ(p.opponent, 1);
    // The last two of each six are exchanged: field 10 (100) lands at index 4 and field 9 (90) at
    // index 5. The second set does the same with fields 16 and 15.
    const uint32_t set0[6] = {50, 60, 70, 80, 100, 90};
    const uint32_t set1[6] = {110, 120, 130, 140, 160, 150};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(p.stats[0][i], set0[i]) << i;
        EXPECT_EQ(p.stats[1][i], set1[i]) << i;
    }
    EXPECT_EQ(p.rank, 170u);
    EXPECT_EQ(p.active, 180u);
    EXPECT_EQ(p.seed, 190u);
    EXPECT_EQ(p.status, 200u);
    ASSERT_TRUE(MissionCliTournGetParty(3, 2, 1, &p));
    // The 0xffff sent for Beta's opponent reads back as -1.
    EXPECT_EQ(p.opponent, -1);
    EXPECT_FALSE(MissionCliTournGetParty(3, 2, 2, &p));
}

TEST_F(MissionTournRecordTest, PlayerInstanceAndRequests) {
    Recv(Tournament(3));
    // Without a label the player's instance is 0. The 0x174 below names instance 2 for this
    // tournament.
    EXPECT_EQ(MissionCliTournGetPlayerInstance(3), 0u);
    Recv(MissionMsg(0x174).U(3).U(2).U(0).S(u"Us", 64).Bytes());
    EXPECT_EQ(MissionCliTournGetPlayerInstance(3), 2u);
    Recv(MissionMsg(0x178).U(3).U(2).U(1).Bytes());
    // The arrival of a stage also starts the wait, so the clock must pass it before the first
    // request can go out.
    rec.nowMs += 2500;
    EXPECT_TRUE(MissionCliTournRequest(3, 2));
    EXPECT_FALSE(MissionCliTournRequest(3, 2));  // within 2 s
    EXPECT_FALSE(MissionCliTournRequest(9, 1));  // unknown tournament
    EXPECT_EQ(SentWord(MISSION_CLI_TOURN_STAGE, 1), 3u);
    EXPECT_EQ(SentWord(MISSION_CLI_TOURN_STAGE, 2), 2u);
}

}  // namespace
