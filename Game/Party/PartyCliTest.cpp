// The party records and their derived member list: building, lookups,
// getters of unknown parties, the agent order and minions, and the member
// list against a brute-force rebuild after every message of random
// sequences.
#include <gtest/gtest.h>

#include <random>

#include "Game/Char/CharCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyProto.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

class PartyState : public PartyGuildTest {};

// The member list as the rules give it, from the party's raw arrays.
std::vector<PartyMemberEntry> BruteMembers(uint32_t party) {
    std::vector<PartyMemberEntry> out;
    auto add = [&](uint32_t kind, uint32_t id) { out.push_back({uint32_t(out.size()), kind, id}); };
    for (uint32_t i = 0; const PartyPlayerEntry* p = PartyCliGetPlayer(party, i); ++i) {
        add(PARTY_MEMBER_PLAYER, p->playerId);
        for (uint32_t h = 0; const PartyHeroEntry* hero = PartyCliGetHero(party, h); ++h)
            if (hero->ownerPlayerId == p->playerId)
                add(PARTY_MEMBER_AGENT, hero->agentId);
    }
    for (uint32_t i = 0; const PartyHenchmanEntry* h = PartyCliGetHenchman(party, i); ++i)
        add(PARTY_MEMBER_AGENT, h->agentId);
    for (uint32_t i = 0; const uint32_t* m = PartyCliGetMinion(party, i); ++i)
        add(PARTY_MEMBER_AGENT, *m);
    return out;
}

// Compares the client's member list and both indexes with the brute-force
// rebuild; an empty string when they agree.
std::string CheckMembers(uint32_t party, uint32_t maxKey) {
    const std::vector<PartyMemberEntry> want = BruteMembers(party);
    if (PartyCliGetMemberCount(party) != want.size())
        return "count of party " + std::to_string(party);
    for (uint32_t i = 0; i < want.size(); ++i) {
        const PartyMemberEntry* got = PartyCliGetMember(party, i);
        if (!got || got->position != i || got->kind != want[i].kind || got->id != want[i].id)
            return "member " + std::to_string(i) + " of party " + std::to_string(party);
    }
    for (uint32_t key = 0; key <= maxKey; ++key)
        for (uint32_t kind : {PARTY_MEMBER_PLAYER, PARTY_MEMBER_AGENT}) {
            bool present = false;
            for (const PartyMemberEntry& m : want)
                present |= m.kind == kind && m.id == key;
            const PartyMemberEntry* found = kind == PARTY_MEMBER_PLAYER ? PartyCliFindMemberByPlayer(party, key)
                                                                        : PartyCliFindMemberByAgent(party, key);
            if (present != (found != nullptr))
                return "lookup of key " + std::to_string(key) + " in party " + std::to_string(party);
            if (found && (found->kind != kind || found->id != key ||
                          PartyCliGetMember(party, found->position) != found))
                return "lookup result of key " + std::to_string(key);
        }
    return "";
}

TEST_F(PartyState, ADescribedPartyOrdersPlayersWithTheirHeroesThenHenchmenThenMinions) {
    PartyTestDescribe(7, {30, 10, 20}, {{10, 501, 1}, {99, 502, 2}, {30, 503, 3}, {10, 504, 4}}, {601, 602});
    PartyCliAddMinion(7, 700);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {PARTY_MEMBER_PLAYER, 30}, {PARTY_MEMBER_AGENT, 503}, {PARTY_MEMBER_PLAYER, 10}, {PARTY_MEMBER_AGENT, 501},
        {PARTY_MEMBER_AGENT, 504}, {PARTY_MEMBER_PLAYER, 20}, {PARTY_MEMBER_AGENT, 601}, {PARTY_MEMBER_AGENT, 602},
        {PARTY_MEMBER_AGENT, 700}};
    ASSERT_EQ(PartyCliGetMemberCount(7), want.size());
    for (uint32_t i = 0; i < want.size(); ++i) {
        const PartyMemberEntry* m = PartyCliGetMember(7, i);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->position, i);
        EXPECT_EQ(m->kind, want[i].first) << i;
        EXPECT_EQ(m->id, want[i].second) << i;
    }
    // The hero of player 99, who is not in the party, is kept but has no member.
    EXPECT_EQ(PartyCliGetHeroCount(7), 4u);
    EXPECT_EQ(PartyCliFindMemberByAgent(7, 502), nullptr);
    uint32_t owner = 0;
    EXPECT_TRUE(PartyCliFindHero(7, 502, &owner));
    EXPECT_EQ(owner, 99u);
    EXPECT_EQ(PartyCliFindMemberByPlayer(7, 20)->position, 5u);
    EXPECT_EQ(PartyCliFindMemberByAgent(7, 602)->position, 7u);
    EXPECT_EQ(CheckMembers(7, 1000), "");
    // Nothing is announced while a party is being described.
    EXPECT_TRUE(Heard().empty());
}

// An agent id the server gives twice (a hero and a minion) finds its first
// member, whether the party is small enough to be walked or is searched by
// its indexes; a player's lookup never answers an agent of the same id.
TEST_F(PartyState, ARepeatedAgentIdFindsItsFirstMemberInSmallAndLargeParties) {
    for (uint32_t minions : {2u, 20u}) {
        SCOPED_TRACE(minions);
        PartyCliReset();
        PartyTestDescribe(7, {10, 20}, {{20, 501, 1}}, {601});
        for (uint32_t i = 0; i < minions; ++i)
            PartyCliAddMinion(7, 700 + i);
        PartyCliAddMinion(7, 501);  // the hero's agent id again, last of all
        ASSERT_EQ(PartyCliGetMemberCount(7), 5 + minions);
        ASSERT_TRUE(PartyCliFindMemberByAgent(7, 501));
        EXPECT_EQ(PartyCliFindMemberByAgent(7, 501)->position, 2u);
        EXPECT_EQ(PartyCliFindMemberByAgent(7, 700 + minions - 1)->position, 3 + minions);
        EXPECT_EQ(PartyCliFindMemberByPlayer(7, 20)->position, 1u);
        EXPECT_EQ(PartyCliFindMemberByPlayer(7, 501), nullptr);
        EXPECT_EQ(PartyCliFindMemberByAgent(7, 20), nullptr);
        EXPECT_EQ(CheckMembers(7, 800), "");
    }
}

TEST_F(PartyState, UnknownPartiesGiveNothingAndTheOwnPartyIsZero) {
    EXPECT_EQ(PartyCliGetPartyId(), 0u);
    PartyTestDescribe(3, {1});
    for (uint32_t party : {0u, 4u, 70000u}) {
        SCOPED_TRACE(party);
        uint32_t out = 5;
        EXPECT_EQ(PartyCliGetPlayerCount(party), 0u);
        EXPECT_EQ(PartyCliGetPlayer(party, 0), nullptr);
        EXPECT_FALSE(PartyCliFindPlayer(party, 1, &out));
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(PartyCliGetMember(party, 0), nullptr);
        EXPECT_EQ(PartyCliFindMemberByPlayer(party, 1), nullptr);
        EXPECT_EQ(PartyCliGetPartyValue(party), 0u);
        EXPECT_EQ(PartyCliGetPlayerFlag1(party, 1), 1u);
    }
    PartyTestSend(0x1b1, {3, 0});
    EXPECT_EQ(PartyCliGetPartyId(), 3u);
    EXPECT_EQ(PartyCliGetPlayerCount(0), 1u);
    EXPECT_EQ(PartyCliGetPlayer(0, 1), nullptr);
}

TEST_F(PartyState, ADescriptionOfAKnownPartyReplacesItsMembersAndKeepsMinionsAndValue) {
    PartyTestDescribe(4, {1, 2}, {{1, 50, 1}});
    PartyCliAddMinion(4, 90);
    PartyTestSend(0x1d9, {4, 6});
    ASSERT_EQ(PartyCliGetMemberCount(4), 4u);
    PartyTestDescribe(4, {3}, {}, {70});
    EXPECT_EQ(PartyCliGetPlayerCount(4), 1u);
    EXPECT_EQ(PartyCliGetHeroCount(4), 0u);
    EXPECT_EQ(PartyCliGetMinionCount(4), 1u);
    EXPECT_EQ(PartyCliGetPartyValue(4), 6u);
    ASSERT_EQ(PartyCliGetMemberCount(4), 3u);
    EXPECT_EQ(PartyCliGetMember(4, 0)->id, 3u);
    EXPECT_EQ(PartyCliGetMember(4, 1)->id, 70u);
    EXPECT_EQ(PartyCliGetMember(4, 2)->id, 90u);
}

TEST_F(PartyState, TheRecentPlayerFollowsTheAgentOrderAcrossClearsAndDepartures) {
    Listen(PARTY_MSG_PLAYER_AGENT, 3);
    PartyTestDescribe(2, {11, 12, 13});
    PartyTestSend(0x1b1, {2, 1});
    PartyCliSetPlayerAgent(11, 101);
    PartyCliSetPlayerAgent(12, 102);
    EXPECT_EQ(PartyCliGetRecentPlayer(0)->playerId, 12u);
    EXPECT_EQ(PartyCliGetRecentPlayer(1)->playerId, 11u);
    EXPECT_EQ(PartyCliGetRecentPlayer(2), nullptr);
    PartyCliSetPlayerAgent(12, 0);
    EXPECT_EQ(PartyCliGetRecentPlayer(0)->playerId, 11u);
    const auto heard = Heard(PARTY_MSG_PLAYER_AGENT);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{11, 101, 0}));
    // Clearing the newest names the new newest with the cleared player.
    EXPECT_EQ(heard[2].words, (std::vector<uint32_t>{11, 101, 12}));
    // A departure before a player with an agent keeps the order on that player.
    PartyCliSetPlayerAgent(13, 103);
    PartyTestSend(0x1cf, {2, 12});
    EXPECT_EQ(PartyCliGetRecentPlayer(0)->playerId, 13u);
    EXPECT_EQ(PartyCliGetRecentPlayer(1)->playerId, 11u);
    PartyTestSend(0x1cf, {2, 13});
    EXPECT_EQ(PartyCliGetRecentPlayer(0)->playerId, 11u);
    EXPECT_EQ(PartyCliGetRecentPlayer(1), nullptr);
    // Players outside the own party are not followed.
    PartyCliSetPlayerAgent(99, 5);
    EXPECT_EQ(PartyCliGetRecentPlayer(1), nullptr);
    // Another own party starts the order again from its players with agents;
    // clearing an agent there never reads the old party's positions.
    PartyTestDescribe(3, {21});
    PartyTestSend(0x1b1, {3, 0});
    EXPECT_EQ(PartyCliGetRecentPlayer(0), nullptr);
    PartyCliSetPlayerAgent(21, 201);
    PartyCliSetPlayerAgent(21, 0);
    EXPECT_EQ(PartyCliGetRecentPlayer(0), nullptr);
    EXPECT_EQ(Heard(PARTY_MSG_PLAYER_AGENT).back().words, (std::vector<uint32_t>{0, 0, 21}));
}

TEST_F(PartyState, MinionsMakeUnknownPartiesAndAreStoredOnce) {
    Listen(PARTY_MSG_MINION_ADDED, 1);
    Listen(PARTY_MSG_MINION_REMOVED, 2);
    PartyCliAddMinion(9, 40);
    PartyCliAddMinion(9, 40);
    PartyCliAddMinion(9, 41);
    EXPECT_EQ(PartyCliGetMinionCount(9), 2u);
    EXPECT_EQ(Heard(PARTY_MSG_MINION_ADDED).size(), 2u);
    PartyCliRemoveMinion(9, 40);
    PartyCliRemoveMinion(9, 40);
    EXPECT_EQ(PartyCliGetMinionCount(9), 1u);
    ASSERT_EQ(Heard(PARTY_MSG_MINION_REMOVED).size(), 1u);
    EXPECT_EQ(Heard(PARTY_MSG_MINION_REMOVED)[0].words, (std::vector<uint32_t>{9, 40}));
    EXPECT_EQ(PartyCliFindMemberByAgent(9, 41)->position, 0u);
    // The own party cannot be made by a minion.
    PartyCliAddMinion(0, 42);
    EXPECT_EQ(PartyCliGetMinionCount(0), 0u);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PartyState, TheResetForgetsPartiesFlagsAndLockButKeepsTheServerStatus) {
    PartyTestDescribe(2, {1});
    PartyTestSend(0x1b1, {2, 1});
    PartyTestSend(0x1bc, {1});
    PartyTestSend(0x1b8, {});
    PartyTestSend(0x1dd, {5});
    ASSERT_TRUE(PartyCliIsMembershipLocked());
    PartyCliReset();
    EXPECT_EQ(PartyCliGetPartyId(), 0u);
    EXPECT_EQ(PartyCliGetPlayerCount(2), 0u);
    EXPECT_EQ(PartyCliGetFlags(), 0u);
    EXPECT_FALSE(PartyCliIsMembershipLocked());
    EXPECT_TRUE(PartyCliIsEntryReady());  // bit 0 of the server status stays
    EXPECT_EQ(PartySearchGetOwnId(), 5u);
}

// Random sequences of membership messages, fair and hostile, through the
// real handlers: after each one the member list and both indexes equal a
// rebuild from the party records.
TEST_F(PartyState, TheMemberListEqualsABruteForceRebuildAfterEveryMessage) {
    std::mt19937 random(63);
    auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
    for (int round = 0; round < 20; ++round) {
        PartyCliReset();
        for (int step = 0; step < 300; ++step) {
            const uint32_t party = pick(5);
            const uint32_t player = 1 + pick(6);
            const uint32_t agent = 1 + pick(12);
            switch (pick(12)) {
                case 0: PartyTestSend(0x1ca, {party, player, pick(4)}); break;
                case 1: PartyTestSend(0x1cf, {party, player}); break;
                case 2: PartyTestSend(0x1c1, {party, player, agent, pick(3), 0}); break;
                case 3: PartyTestSend(0x1c2, {party, player, agent}); break;
                case 4: PartyTestMsg(0x1be).U(party).U(agent).S(u"H").U(0).U(0).Send(); break;
                case 5: PartyTestSend(0x1bf, {party, agent}); break;
                case 6: PartyTestSend(0x1c0, {party}); break;
                case 7: PartyTestSend(0x1d1, {party}); break;
                case 8: PartyTestSend(0x1d2, {party}); break;
                case 9: PartyCliAddMinion(party, agent); break;
                case 10: PartyCliRemoveMinion(party, agent); break;
                case 11: PartyTestSend(0x1b1, {party, pick(2)}); break;
            }
            for (uint32_t p = 0; p < 5; ++p) {
                const std::string fault = CheckMembers(p, 14);
                ASSERT_EQ(fault, "") << "round " << round << " step " << step;
            }
        }
    }
}

}  // namespace

namespace {

TEST_F(PartyState, TheChatReadsTheOwnPartysNamesAndTheRosters) {
    CharCliPlayerReset(1, u"Aria Swift");
    CharCliPlayerReset(2, u"Bo Lind");
    CharCliPlayerReset(3, u"Cy Moor");
    CharCliSetOwnPlayer(1);
    PartyTestSend(0x1d1, {5});
    for (uint32_t p : {1u, 2u, 3u})
        PartyTestSend(0x1ca, {5, p, p == 3 ? 0u : 1u});
    PartyTestSend(0x1d2, {5});
    EXPECT_FALSE(PartyCliOwnPartyHasName(u"Bo Lind"));  // no own party yet
    PartyTestSend(0x1b1, {5, 0});
    EXPECT_TRUE(PartyCliOwnPartyHasName(u"Bo Lind"));
    EXPECT_TRUE(PartyCliOwnPartyHasName(u"Cy Moor"));
    EXPECT_FALSE(PartyCliOwnPartyHasName(u"Bo"));
    std::vector<std::u16string> names;
    auto collect = [](const char16_t* name, void* param) {
        static_cast<std::vector<std::u16string>*>(param)->emplace_back(name);
    };
    // The player's own name and players without flag 0 are not offered.
    PartyCliForEachChatName(collect, &names);
    EXPECT_EQ(names, std::vector<std::u16string>{u"Bo Lind"});
    names.clear();
    PartyTestMsg(0x126).S(u"Ann").S(u"Annie").S(u"").S(u"").U(0).U(0).U(0).U(1).U(3).Send();
    PartyTestMsg(0x126).S(u"Dee").S(u"").S(u"").S(u"").U(0).U(0).U(0).U(0).U(3).Send();
    GuildCliForEachChatName(collect, &names);
    EXPECT_EQ(names, std::vector<std::u16string>{u"Annie"});
    CharCliContextReset();
}

}  // namespace
