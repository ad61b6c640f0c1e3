// Tournaments: batches, entries sent twice, stage commits and requests, the
// bound of the table, and the notice.
#include <gtest/gtest.h>

#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

using MissionTournament = MissionTest;

// Builds the 23 fields of a tournament entry. The parameters set fields 1, 2, 23, 5 and 8 in that
// order, and msgId lets the same body go out as 0x173, the replace message.
std::vector<uint8_t> Entry(uint32_t id, uint32_t kind = 1, uint32_t phase = 1, uint32_t age = 0, uint32_t delay = 100,
                           uint32_t msgId = 0x170) {
    MissionMsg m(msgId);
    m.U(id).U(kind).U(500).U(4).U(age).U(6).U(7).U(delay);
    for (int i = 0; i < 5; ++i)
        m.U(i);
    for (int i = 0; i < 5; ++i)
        m.U(10 + i);
    m.U(19).U(20).U(21).U(22).U(phase);
    return m.Bytes();
}

// Only the first field differs between matches. Fields 5 to 20 carry their own number, so m9 is
// expected as 9 and m20 as 20.
std::vector<uint8_t> Match(uint32_t m1) {
    MissionMsg m(0x177);
    m.U(m1).S(u"Team", 64).S(u"TAG", 6).U(0xffff);
    for (int i = 5; i <= 20; ++i)
        m.U(i);
    return m.Bytes();
}

TEST_F(MissionTournament, ABatchReplacesTheTableAtItsEnd) {
    Recv(Entry(1));
    // The same id a second time takes the place of the first, so the count stays 1.
    Recv(Entry(1));
    EXPECT_EQ(MissionCliGetTournamentCount(), 1u);
    // After 0x16e, entries are held apart from the table. Until the end message, tournament 1 can
    // still be read and tournament 4 cannot.
    Recv(MissionMsg(0x16e).Bytes());
    Recv(Entry(4));
    Recv(Entry(6));
    EXPECT_TRUE(MissionCliIsTournamentBatching());
    EXPECT_TRUE(MissionCliGetTournament(1));
    EXPECT_FALSE(MissionCliGetTournament(4));
    Recv(MissionMsg(0x16f).Bytes());
    // The end swaps the whole table: 1 was not sent inside the batch, so it is gone.
    EXPECT_FALSE(MissionCliGetTournament(1));
    EXPECT_EQ(MissionCliGetTournamentCount(), 2u);
    // The caller keeps the cursor. It starts at 0, each call moves it on, and null marks the end.
    uint32_t cursor = 0;
    EXPECT_EQ(MissionCliNextTournament(&cursor)->id, 4u);
    EXPECT_EQ(MissionCliNextTournament(&cursor)->id, 6u);
    EXPECT_EQ(MissionCliNextTournament(&cursor), nullptr);
    // An end outside a batch, a begin inside one, a replace of a missing entry
    // and an index beyond the bound are dropped.
    Recv(MissionMsg(0x16f).Bytes());
    Recv(Entry(7, 1, 1, 0, 100, 0x173));
    // The bound itself is the first id refused. The id 0xffffffff is tried as well because adding
    // one to it wraps to 0.
    Recv(Entry(MISSION_TOURNS_MAX));
    Recv(Entry(0xffffffffu));
    Recv(MissionMsg(0x171).U(9).Bytes());
    // Five messages were dropped with one log line each: the stray end, the replace of 7, the two
    // ids out of range and the removal of 9.
    EXPECT_EQ(LogLines().size(), 5u);
    EXPECT_EQ(MissionCliGetTournamentCount(), 2u);
    Recv(MissionMsg(0x171).U(4).Bytes());
    EXPECT_EQ(MissionCliGetTournamentCount(), 1u);
}

TEST_F(MissionTournament, StagesCommitTheirPendingMatches) {
    Recv(Entry(2));
    Recv(Match(10));
    Recv(Match(11));
    Recv(MissionMsg(0x178).U(2).U(3).U(9).Bytes());
    // The match is dereferenced below, so a wrong count has to stop the test here.
    ASSERT_EQ(MissionCliGetTournamentMatchCount(2, 3), 2u);
    const MissionTournMatch* m = MissionCliGetTournamentMatch(2, 3, 1);
    EXPECT_EQ(m->m1, 11u);
    // The sequence counts from 1 in order of arrival, so the match at index 1 has sequence 2.
    EXPECT_EQ(m->sequence, 2u);
    EXPECT_EQ(m->m4, -1);
    EXPECT_EQ(m->m9, 9u);
    EXPECT_EQ(m->m20, 20u);
    EXPECT_EQ(std::u16string(m->tag), u"TAG");
    EXPECT_EQ(LastPayload(MISSION_MSG_TOURN_STAGE), (std::vector<uint32_t>{2, 3}));
    // A commit for a missing entry drops the pending matches.
    Recv(Match(12));
    // Match 12 was waiting when this commit named the unknown tournament 8. Had it survived, the
    // next commit would have given stage 4 of tournament 2 a count of 1 instead of 0.
    Recv(MissionMsg(0x178).U(8).U(0).U(1).Bytes());
    Recv(MissionMsg(0x178).U(2).U(4).U(1).Bytes());
    EXPECT_EQ(MissionCliGetTournamentMatchCount(2, 4), 0u);
    // A stage beyond the bound is dropped.
    Recv(MissionMsg(0x178).U(2).U(0xffff).U(1).Bytes());
    EXPECT_EQ(MissionCliGetTournamentMatchCount(2, 0xffff), 0u);
}

TEST_F(MissionTournament, StageRequestsAreThrottled) {
    Recv(Entry(2));
    // The last word, 9, is what a later request for this stage sends back as its own word 3.
    Recv(MissionMsg(0x178).U(2).U(1).U(9).Bytes());
    rec.nowMs += 1500;
    // A result other than 0 means that nothing was sent. Here it is the 1500 ms since the stage
    // arrived.
    EXPECT_EQ(MissionCliRequestTournamentStage(2, 1), 1500u);
    EXPECT_TRUE(rec.sent.empty());
    rec.nowMs += 1000;
    EXPECT_EQ(MissionCliRequestTournamentStage(2, 1), 0u);
    EXPECT_EQ(SentWord(MISSION_CLI_TOURN_STAGE, 3), 9u);
    rec.nowMs += 70000;
    // The wait is long over, so the request goes out, but after 70 s it carries 0 in place of the
    // 9.
    EXPECT_EQ(MissionCliRequestTournamentStage(2, 1), 0u);
    EXPECT_EQ(SentWord(MISSION_CLI_TOURN_STAGE, 3), 0u);
    // The clock has not moved since the request for stage 1, yet stage 5 goes out: the wait is
    // counted for each stage separately.
    EXPECT_EQ(MissionCliRequestTournamentStage(2, 5), 0u);
    EXPECT_EQ(SentWord(MISSION_CLI_TOURN_STAGE, 2), 5u);
    // An unknown tournament is refused with a result other than 0, and the count of sent messages
    // stays at 3.
    EXPECT_NE(MissionCliRequestTournamentStage(3, 1), 0u);
    EXPECT_EQ(rec.sent.size(), 3u);
}

TEST_F(MissionTournament, TheNoticeNamesTheMostUrgentLabelledTournament) {
    // MISSIONS stands for "none found" and also keeps the loop running, so the search ends at the
    // first map of type 4.
    uint32_t map = MISSIONS;
    for (uint32_t m = 0; m < MISSIONS && map == MISSIONS; ++m)
        if (ConstMissionGetClientData(m)->type == 4)
            map = m;
    ASSERT_LT(map, MISSIONS);
    Connect(map, MISSION_MAP_OUTPOST);
    Recv(Entry(1, 1, 1, 0, 300));
    Recv(Entry(2, 1, 3, 0, 200));
    Recv(Entry(3, 0, 1, 0, 10));  // needs map type 15
    // Entries alone raise no notice; the player needs a label in one of them first.
    EXPECT_EQ(BroadcastCount(MISSION_MSG_TOURN_NOTICE), 0);
    Recv(MissionMsg(0x174).U(1).U(5).U(4).S(u"Mine", 64).Bytes());
    // The third word is the tournament and the fourth the delay its entry was sent with, here 1
    // and 300.
    EXPECT_EQ(LastPayload(MISSION_MSG_TOURN_NOTICE), (std::vector<uint32_t>{1, 4, 1, 300}));
    Recv(MissionMsg(0x174).U(2).U(5).U(7).S(u"Also", 64).Bytes());
    // Tournament 2 takes over the notice with a delay of 200 against 300.
    EXPECT_EQ(LastPayload(MISSION_MSG_TOURN_NOTICE), (std::vector<uint32_t>{1, 4, 2, 200}));
    Recv(MissionMsg(0x174).U(3).U(5).U(4).S(u"Other", 64).Bytes());
    // Tournament 3 has the shortest delay, 10, but its kind does not count on this map, so 2 keeps
    // the notice.
    EXPECT_EQ(LastPayload(MISSION_MSG_TOURN_NOTICE)[2], 2u);
    EXPECT_EQ(MissionCliGetTournamentLabelValue(2), 5u);
    // Labels of kinds that do not count leave no candidate: the notice goes.
    Recv(MissionMsg(0x176).U(1).U(5).U(2).S(u"Mine", 64).Bytes());
    Recv(MissionMsg(0x175).U(2).U(0).Bytes());
    // The end of the notice is itself broadcast, with 0 in the first word where a live notice has
    // 1.
    EXPECT_EQ(LastPayload(MISSION_MSG_TOURN_NOTICE), (std::vector<uint32_t>{0, 0, 0, 0}));
}

}  // namespace
