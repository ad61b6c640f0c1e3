// The party handlers: own party and leader, invitations, players and their
// flags, heroes and henchmen, the entry state and the membership lock, and
// server input the client refuses (logged and dropped, the client carries
// on).
#include <gtest/gtest.h>

#include <cstring>

#include "Game/Char/CharCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyCliInt.h"
#include "Game/Party/PartyProto.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

// Feeds decoded server messages to the party dispatcher and checks the client state, broadcasts
// and log lines that result. SetUp gives each test party 5 with players 1 and 2, hero 300 and
// henchman 400, and party 6 with player 3, then makes party 5 the own party without the leader
// flag. Tests register listeners first, send messages by row id and read the state back through
// the PartyCli getters. Party id 0 in these messages, getters and payloads stands for the own
// party.
class PartyMsg : public PartyGuildTest {
protected:
    void SetUp() override {
        PartyGuildTest::SetUp();
        PartyTestDescribe(5, {1, 2}, {{1, 300, 7}}, {400});
        PartyTestDescribe(6, {3});
        PartyTestSend(0x1b1, {5, 0});
        Forget();
        // Errors() returns the lines logged since its last call, so this call drops those of the
        // setup and later counts cover only the test's own messages.
        Errors();
    }
};

TEST_F(PartyMsg, ChoosingTheOwnPartyWithTheLeaderFlagAnnouncesBoth) {
    Listen(PARTY_MSG_OWN_PARTY, 1);
    Listen(PARTY_MSG_LEADER, 0);
    // Id 0 keeps the party already chosen: the id read back below is still 5, while the broadcast
    // carries the 0.
    PartyTestSend(0x1b1, {0, 1});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].msg, PARTY_MSG_OWN_PARTY);
    EXPECT_EQ(heard[0].words, std::vector<uint32_t>{0});
    EXPECT_EQ(heard[1].msg, PARTY_MSG_LEADER);
    EXPECT_TRUE(PartyCliIsLeader());
    EXPECT_EQ(PartyCliGetPartyId(), 5u);
    // 0x1c9 changes only the leader flag; the own party stays chosen.
    PartyTestSend(0x1c9, {0});
    EXPECT_FALSE(PartyCliIsLeader());
}

TEST_F(PartyMsg, InvitationListsLinkAndUnlinkWithTheirReasons) {
    Listen(PARTY_MSG_INVITE_IN, 1);
    Listen(PARTY_MSG_INVITE_OUT, 1);
    Listen(PARTY_MSG_UNLINKED, 2);
    PartyTestSend(0x1c4, {6});
    // Party 5 is the own party, so its broadcasts below carry 0 where those of party 6 carry 6.
    PartyTestSend(0x1c3, {5});
    std::vector<uint32_t> in, outIds;
    PartyCliGetInvitesIn(&in);
    PartyCliGetInvitesOut(&outIds);
    EXPECT_EQ(in, std::vector<uint32_t>{6});
    EXPECT_EQ(outIds, std::vector<uint32_t>{5});
    // Only the list of outgoing invitations counts here: player 2 belongs to party 5, which is in
    // it, while player 3 belongs to party 6, which is only in the incoming list.
    EXPECT_TRUE(PartyCliIsInvitedPlayer(2));
    EXPECT_FALSE(PartyCliIsInvitedPlayer(3));
    PartyTestSend(0x1c7, {6});
    PartyTestSend(0x1c8, {5});
    const auto heardNow = Heard();
    ASSERT_EQ(heardNow.size(), 4u);
    EXPECT_EQ(heardNow[0].words, std::vector<uint32_t>{6});
    EXPECT_EQ(heardNow[1].words, std::vector<uint32_t>{0});  // the own party
    EXPECT_EQ(heardNow[2].words, (std::vector<uint32_t>{6, PARTY_UNLINK_REASON2}));
    EXPECT_EQ(heardNow[3].words, (std::vector<uint32_t>{0, PARTY_UNLINK_REASON3}));
    // Emptied first, so that the 6 from the earlier call cannot be mistaken for a result of the
    // next one.
    in.clear();
    PartyCliGetInvitesIn(&in);
    EXPECT_TRUE(in.empty());
}

TEST_F(PartyMsg, HenchmenAreStoredOnceAndAbsentHeroesChangeNothingVisible) {
    Listen(PARTY_MSG_HENCHMAN_ADDED, 1);
    Listen(PARTY_MSG_HERO_REMOVED, 4);
    PartyTestMsg(0x1be).U(0).U(401).S(u"Ulf the very long named henchman").U(3).U(4).Send();
    // The same agent id again: the count stays at 2 (400 from the setup and 401), there is no
    // second broadcast, and the entry keeps the first, longer name.
    PartyTestMsg(0x1be).U(0).U(401).S(u"Ulf").U(3).U(4).Send();
    EXPECT_EQ(PartyCliGetHenchmanCount(0), 2u);
    ASSERT_EQ(Heard(PARTY_MSG_HENCHMAN_ADDED).size(), 1u);
    const PartyHenchmanEntry* h = PartyCliGetHenchman(0, 1);
    // The field has 20 units, one of them for the terminator, so 19 characters of the name remain.
    EXPECT_EQ(std::u16string(h->name), u"Ulf the very long n");  // cut to its field and terminated
    EXPECT_EQ(h->henchmanValue1, 3u);
    EXPECT_EQ(h->henchmanValue2, 4u);
    // Agent 999 is no hero of the party, so listeners hear nothing.
    PartyTestSend(0x1c2, {0, 1, 999});
    EXPECT_TRUE(Heard(PARTY_MSG_HERO_REMOVED).empty());
    PartyTestSend(0x1c2, {0, 1, 300});
    ASSERT_EQ(Heard(PARTY_MSG_HERO_REMOVED).size(), 1u);
    // The broadcast puts the agent before the player, the reverse of the message's order {0, 1,
    // 300}; the closing 7 is the value the setup gave this hero.
    EXPECT_EQ(Heard(PARTY_MSG_HERO_REMOVED)[0].words, (std::vector<uint32_t>{0, 300, 1, 7}));
    EXPECT_EQ(PartyCliFindMemberByAgent(0, 300), nullptr);
}

// Fills each list of the own party to its maximum and adds one more, which must leave the count as
// it is. The same ids from 1000 up serve all three lists.
TEST_F(PartyMsg, PlayersHeroesAndHenchmenStopAtTheirBounds) {
    struct Case {
        const char* list;
        uint32_t max;
        void (*add)(uint32_t id);
        uint32_t (*count)();
    };
    const Case cases[] = {
        {"heroes", PARTY_HEROES_MAX, [](uint32_t id) { PartyTestSend(0x1c1, {0, 1, id, 1, 0}); },
         [] { return PartyCliGetHeroCount(0); }},
        {"henchmen", PARTY_HENCHMEN_MAX,
         [](uint32_t id) { PartyTestMsg(0x1be).U(0).U(id).S(u"Henchman").U(1).U(2).Send(); },
         [] { return PartyCliGetHenchmanCount(0); }},
        {"players", PARTY_PLAYERS_MAX, [](uint32_t id) { PartyTestSend(0x1ca, {0, id, 0}); },
         [] { return PartyCliGetPlayerCount(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The second condition ends the loop after twice the maximum of attempts, so an add that
        // stops working fails the count check below instead of looping forever.
        for (uint32_t id = 1000; c.count() < c.max && id < 1000 + 2 * c.max; ++id)
            c.add(id);
        // One id past the full list; it lies outside the range used for filling, so a refusal as a
        // duplicate cannot hide a missing bound, and it still fits the rows' 16-bit id field.
        c.add(60000);
        EXPECT_EQ(c.count(), c.max);
    }
    // A hero or henchman that was refused must not be found by its agent id either.
    EXPECT_EQ(PartyCliFindMemberByAgent(0, 60000), nullptr);
}

TEST_F(PartyMsg, ANameWithoutItsTerminatorIsCutAtItsField) {
    // Built as raw bytes with an empty name, so that the field can be overwritten afterwards and
    // the message handed straight to the dispatcher.
    std::vector<uint8_t> msg = PartyTestMsg(0x1be).U(0).U(402).S(u"").U(0).U(0).Data();
    // The name field (20 units at word 3) filled to its end, no terminator.
    for (unsigned i = 0; i < PARTY_HENCHMAN_NAME_CHARS; ++i) {
        const char16_t unit = u'x';
        // Byte 12 is word 3: the message id, the party and the agent take one 4-byte word each.
        // Each name unit is 2 bytes.
        memcpy(msg.data() + 12 + 2 * i, &unit, 2);
    }
    PartyProtoDispatch(msg.data());
    uint32_t position;
    ASSERT_TRUE(PartyCliFindHenchman(0, 402, &position));
    // The last of the 20 units gives way to the terminator, which leaves 19.
    EXPECT_EQ(std::u16string(PartyCliGetHenchman(0, position)->name), std::u16string(19, u'x'));
}

TEST_F(PartyMsg, PlayerFlagsAndAdditions) {
    Listen(PARTY_MSG_PLAYER_ADDED, 1);
    Listen(PARTY_MSG_PLAYER_FLAG1, 1);
    // All eight bits are sent, but only the two flags below are kept from an addition. Player 8
    // comes after player 3, hence index 1.
    PartyTestSend(0x1ca, {6, 8, 0xff});
    EXPECT_EQ(PartyCliGetPlayer(6, 1)->flags, PARTY_PLAYER_FLAG_0 | PARTY_PLAYER_FLAG_1);
    PartyTestSend(0x1d0, {6, 8, 0});
    EXPECT_EQ(PartyCliGetPlayerFlag1(6, 8), 0u);
    PartyTestSend(0x1cc, {6, 8});
    PartyTestSend(0x1ce, {6, 8});
    // Flag 1 went with 0x1d0; the two messages above leave flag 2 as the only one set, so flag 0
    // is gone as well.
    EXPECT_EQ(PartyCliGetPlayer(6, 1)->flags, PARTY_PLAYER_FLAG_2);
    EXPECT_EQ(Heard(PARTY_MSG_PLAYER_ADDED)[0].words, std::vector<uint32_t>{6});
    EXPECT_EQ(Heard(PARTY_MSG_PLAYER_FLAG1).size(), 1u);
}

TEST_F(PartyMsg, EntryStateTakesTheLockOnceAndRepeatsChangeOnlyFlags) {
    Listen(PARTY_MSG_MEMBERSHIP_LOCK, 1);
    Listen(PARTY_MSG_ENTRY_STATE, 1);
    // The text is reduced to its length, which makes it the first word: "vote" is recorded as 4.
    Listen(PARTY_MSG_VOTE, [](const void* d) {
        const auto* v = static_cast<const PartyMsgVote*>(d);
        return std::vector<uint32_t>{uint32_t(std::u16string(v->text).size()), v->active, v->value};
    });
    PartyTestSend(0x1b8, {});
    PartyTestMsg(0x1d8).U(2).U(1).S(u"vote").Send();
    EXPECT_TRUE(PartyCliGetFlags() & PARTY_FLAG_VOTE_ACTIVE);
    // The entry state is 2 as before, so only the vote flag changes; the expected list has no
    // second state or vote broadcast for it.
    PartyTestMsg(0x1d8).U(2).U(0).S(u"").Send();
    EXPECT_FALSE(PartyCliGetFlags() & PARTY_FLAG_VOTE_ACTIVE);
    // Releases the lock of 0x1b8, but the entry state still holds it. It ends only with state 0
    // below, so listeners hear one lock and one release for two holders.
    PartyTestSend(0x1b9, {});
    EXPECT_TRUE(PartyCliIsMembershipLocked());
    PartyTestMsg(0x1d8).U(0).U(0).S(u"").Send();
    EXPECT_FALSE(PartyCliIsMembershipLocked());
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    for (const auto& h : heard)
        seen.emplace_back(h.msg, h.words[0]);
    // The state broadcast carries 1 and 0 for entered and left, not the 2 of the message.
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {PARTY_MSG_MEMBERSHIP_LOCK, 1}, {PARTY_MSG_ENTRY_STATE, 1}, {PARTY_MSG_VOTE, 4},
        {PARTY_MSG_ENTRY_STATE, 0}, {PARTY_MSG_MEMBERSHIP_LOCK, 0}};
    EXPECT_EQ(seen, want);
}

// Server input the client refuses: each is logged and dropped, and the state
// it would have changed stays as it was.
TEST_F(PartyMsg, BadServerInputIsLoggedAndDropped) {
    struct Case {
        const char* what;
        std::vector<uint32_t> msg;
    };
    const Case cases[] = {
        {"own party unknown", {0x1b1, 77, 1}},
        {"player added to an unknown party", {0x1ca, 77, 9, 0}},
        {"flag of an unknown party", {0x1cc, 77, 1}},
        {"flag of a player the party lacks", {0x1cd, 5, 99}},
        {"removal of a player the party lacks", {0x1cf, 5, 99}},
        {"invitation of an unknown party", {0x1c4, 77}},
        {"end of an invitation never made", {0x1c6, 6}},
        {"end of a description never started", {0x1d2, 6}},
        {"battle beyond the table", {0x1b6, 3}},
        {"change of an unknown listing", {0x1df, 40, 1, 2}},
        {"removal of an unknown listing", {0x1de, 40000}},
        {"a lock released that was never taken", {0x1b9}},
        {"a player added twice", {0x1ca, 6, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each as the first of its kind (several share their line's form).
        PartyCliCtx().drops.Summarise();
        TestCharMsg m = PartyTestMsg(c.msg[0]);
        // Only integer fields can be added this way, so a case whose row holds a string would need
        // its own builder calls.
        for (size_t i = 1; i < c.msg.size(); ++i)
            m.U(c.msg[i]);
        m.Send();
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(PartyCliGetPartyId(), 5u);
        // Checked after each case, so a bad message that changed party 5 or 6 is reported under
        // its own trace.
        EXPECT_EQ(PartyCliGetPlayerCount(5), 2u);
        EXPECT_EQ(PartyCliGetPlayerCount(6), 1u);
        EXPECT_EQ(PartyCliGetPlayer(5, 0)->flags, 0u);
    }
    // A second description may not start inside the first; the first goes on.
    PartyTestSend(0x1d1, {8});
    // Refused while 8 is still open: the player added next lands in party 8, and party 9 stays
    // empty.
    PartyTestSend(0x1d1, {9});
    EXPECT_EQ(Errors().size(), 1u);
    PartyTestSend(0x1ca, {8, 20, 0});
    PartyTestSend(0x1d2, {8});
    EXPECT_EQ(PartyCliGetPlayerCount(8), 1u);
    EXPECT_EQ(PartyCliGetPlayerCount(9), 0u);
    // Unknown parties in henchman, hero and value messages are ignored quietly.
    PartyTestSend(0x1bf, {77, 1});
    PartyTestSend(0x1d9, {77, 1});
    // Also covers the rest of the description of party 8, since Errors() was last emptied before
    // it.
    EXPECT_TRUE(Errors().empty());
}

// A server that repeats a faulty message grows the log by one line, and
// the count of the rest is told once.
TEST_F(PartyMsg, RepeatedBadInputIsLoggedOnceAndCounted) {
    // The player ids all differ (100 to 5099), yet the lines count as one kind: the form of the
    // line decides, not its numbers. Of 5000 drops one is logged and 4999 are summed up.
    for (uint32_t i = 0; i < 5000; ++i)
        PartyTestSend(0x1cf, {5, 100 + i});  // removal of a player party 5 lacks
    PartyTestSend(0x1b1, {77, 1});           // another kind: its own first line
    EXPECT_EQ(Errors(), (std::vector<std::u16string>{
                            u"PartyCli: removal of player 100, who is not in party 5; dropped",
                            u"PartyCli: own party 77, which the client does not know; dropped"}));
    PartyCliCtx().drops.Summarise();  // as when the connection ends
    EXPECT_EQ(Errors(),
              (std::vector<std::u16string>{
                  u"4999 more like \"PartyCli: removal of player %u, who is not in party %u; dropped\" "
                  u"were left out of the log"}));
    EXPECT_EQ(PartyCliGetPlayerCount(5), 2u);
}

TEST_F(PartyMsg, ServerErrorsShowTheirTextInChatAndBeyondTheTableTheGenericOne) {
    Listen(PARTY_MSG_ERROR, 1);
    Listen(COMM_MSG_TEXT, 1);
    PartyTestSend(0x1bb, {12});
    // Code 200 lies past the text table: it still reaches the listeners and the chat, with the
    // generic text, and it alone causes the log line counted below.
    PartyTestSend(0x1bb, {200});
    ASSERT_EQ(Heard(PARTY_MSG_ERROR).size(), 2u);
    EXPECT_EQ(Heard(PARTY_MSG_ERROR)[1].words, std::vector<uint32_t>{200});
    EXPECT_EQ(Heard(COMM_MSG_TEXT).size(), 2u);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
