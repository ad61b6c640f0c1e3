// The parties of the realm's world: the entry's parties and invitation, and
// the answers to the party window's requests, with the leader's rights
// checked on the realm's side.
#include "Tools/TestRealm/TestWorldParty.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each message's first three words.
std::vector<std::vector<uint32_t>> Heads(const std::vector<std::vector<uint8_t>>& msgs) {
    // Words a message lacks stay 0, so {0x1d1, 12} compares as {0x1d1, 12, 0}. Words past the
    // third are dropped, so the fourth word of a player-add message is not compared.
    std::vector<std::vector<uint32_t>> heads;
    for (const auto& m : msgs) {
        std::vector<uint32_t> words(3, 0);
        // The cap keeps the copy within messages shorter than three words.
        memcpy(words.data(), m.data(), std::min<size_t>(12, m.size()));
        heads.push_back(words);
    }
    return heads;
}

// Copies words in the host's byte order, while the realm reads them as little-endian, so the tests
// rely on a little-endian host.
std::vector<uint8_t> Request(uint32_t id, std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> msg(4 * (words.size() + 1));
    memcpy(msg.data(), &id, 4);
    size_t at = 4;
    for (uint32_t w : words) {
        memcpy(msg.data() + at, &w, 4);
        at += 4;
    }
    return msg;
}

// The zeroed 40 bytes end any name shorter than 20 units. A longer one is cut to 20 and has no end
// mark, where NameOf stops by its own limit.
std::vector<uint8_t> ByName(const std::u16string& name) {
    std::vector<uint8_t> msg(4 + 40, 0);
    msg[0] = 0xa1;
    memcpy(msg.data() + 4, name.data(), 2 * std::min<size_t>(name.size(), 20));
    return msg;
}

using W = std::vector<std::vector<uint32_t>>;

// The comparison covers order as well as content: each party's players stand between its begin and
// end messages, and the invitation follows the description of party 13.
TEST(TestWorldParty, EnterLeadsAPartyOfOneThatBramsPartyInvites) {
    TestWorldParty party;
    EXPECT_EQ(Heads(party.Enter()), (W{{0x1d1, 12, 0},
                                       {0x1ca, 12, 1},
                                       {0x1d2, 12, 0},
                                       {0x1b1, 12, 1},
                                       {0x1d1, 13, 0},
                                       {0x1ca, 13, 2},
                                       {0x1d2, 13, 0},
                                       {0x1c4, 13, 0}}));
}

// The steps build on one another. The unknown name leaves the invitation standing, so Bram's
// joining still has to withdraw it with 0x1c6.
TEST(TestWorldParty, BramInvitedByNameJoinsAndCanBeKickedButNotThePlayer) {
    TestWorldParty party;
    party.Enter();
    EXPECT_TRUE(party.Answer(0xa1, ByName(u"Nobody")).empty());
    EXPECT_EQ(Heads(party.Answer(0xa1, ByName(u"bram"))), (W{{0x1c6, 13, 0}, {0x1ca, 0, 2}}));
    EXPECT_EQ(party.OwnPlayers(), (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(party.Answer(0xa1, ByName(u"Bram")).empty()) << "already in the party";
    EXPECT_TRUE(party.Answer(0xa9, Request(0xa9, {1})).empty()) << "the player cannot kick itself";
    EXPECT_EQ(Heads(party.Answer(0xa9, Request(0xa9, {2}))), (W{{0x1cf, 0, 2}}));
    EXPECT_EQ(party.OwnPlayers(), (std::vector<uint32_t>{1}));
}

// After accepting, the list is {2, 1}. Kicking player 2 would pass the membership and own-player
// checks, so it is the leader check that refuses it.
TEST(TestWorldParty, AcceptingJoinsBramsPartyWhereThePlayerDoesNotLead) {
    TestWorldParty party;
    party.Enter();
    EXPECT_TRUE(party.Answer(0x9c, Request(0x9c, {14})).empty()) << "no invitation of that party";
    EXPECT_EQ(Heads(party.Answer(0x9c, Request(0x9c, {13}))), (W{{0x1c6, 13, 0}, {0x1ca, 13, 1}, {0x1b1, 13, 0}}));
    EXPECT_EQ(party.OwnParty(), 13u);
    // The realm checks the rights again: a player who does not lead kicks
    // and invites nobody.
    EXPECT_TRUE(party.Answer(0xa9, Request(0xa9, {2})).empty());
    EXPECT_TRUE(party.Answer(0xa0, Request(0xa0, {2})).empty());
    // Leaving makes a new party of one that the player leads.
    EXPECT_EQ(Heads(party.Answer(0xa2, Request(0xa2, {}))),
              (W{{0x1cf, 0, 1}, {0x1d1, 20, 0}, {0x1ca, 20, 1}, {0x1d2, 20, 0}, {0x1b1, 20, 1}}));
    // The first leave left a list of one, below the two players that leaving requires.
    EXPECT_TRUE(party.Answer(0xa2, Request(0xa2, {})).empty()) << "alone: nothing to leave";
}

// The first decline clears the invitation flag, and both a second decline and a late accept depend
// on that flag, so each gets an empty reply.
TEST(TestWorldParty, DecliningRemovesTheInvitationOnce) {
    TestWorldParty party;
    party.Enter();
    EXPECT_EQ(Heads(party.Answer(0x9e, Request(0x9e, {13}))), (W{{0x1c6, 13, 0}}));
    EXPECT_TRUE(party.Answer(0x9e, Request(0x9e, {13})).empty());
    EXPECT_TRUE(party.Answer(0x9c, Request(0x9c, {13})).empty());
}

}  // namespace
