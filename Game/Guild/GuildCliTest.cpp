// Guild records and their getters, the key index, the own membership with
// joining, leaving and the resets, and the map holders.
#include <gtest/gtest.h>

#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

class GuildState : public PartyGuildTest {};

// The own guild id is 0 here, so an argument of 0 ends up at table slot 0: null at first, then the
// record stored under id 0.
TEST_F(GuildState, WithoutAGuildIdZeroReadsSlotZero) {
    EXPECT_EQ(GuildCliGetName(0), nullptr);
    EXPECT_EQ(GuildCliGetGuildStatD(0), 7u);
    uint32_t faction, points;
    GuildCliGetGuildFaction(5, &faction, &points);
    EXPECT_EQ(faction, GUILD_FACTION_NONE);
    EXPECT_EQ(points, 0u);
    GuildTestRecordSend({.id = 0, .name = u"Zero"});
    EXPECT_EQ(std::u16string(GuildCliGetName(0)), u"Zero");
}

TEST_F(GuildState, CapeAndHallMapShowFromTheirProgress) {
    struct Case {
        uint32_t progress;
        bool cape;
        uint32_t hall;
    };
    // The rows sit on both sides of the two limits, 20 for the cape and 40 for the hall map.
    const Case cases[] = {{0, false, GUILD_NO_MAP}, {19, false, GUILD_NO_MAP}, {20, true, GUILD_NO_MAP},
                          {39, true, GUILD_NO_MAP}, {40, true, 120}};
    GuildTestRecordSend({.id = 3, .key = 3});
    GuildTestJoin(3, 3, 5);
    // The hall map is sent once, before the loop. The rows change only the progress, so the last
    // one shows that the stored map comes into view by itself.
    PartyTestSend(0x12d, {120});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        PartyTestSend(0x125, {3, c.progress});
        EXPECT_EQ(GuildCliGetCape(3) != nullptr, c.cape);
        EXPECT_EQ(GuildCliGetHallMap(), c.hall);
    }
    // After joining guild 3, an argument of 0 means that guild, whose progress the last row left
    // at 40.
    EXPECT_EQ(GuildCliGetCape(0)->emblem, 60u);
}

TEST_F(GuildState, ARecordOfAnotherKeyStartsAgainAndTheSameKeyKeepsItsValues) {
    GuildTestRecordSend({.id = 2, .key = 7, .flags = 1}, true);
    ASSERT_EQ(GuildCliGetGuildStatA(2), 4u);
    // The same id and key again, in the shorter form: the values and flags from the full
    // description must survive.
    GuildTestRecordSend({.id = 2, .key = 7});
    EXPECT_EQ(GuildCliGetGuildStatA(2), 4u);
    EXPECT_EQ(GuildCliGetGuildStatB(2), 3u);
    EXPECT_EQ(GuildCliGetGuildStatC(2), 0u);
    EXPECT_EQ(GuildCliGetGuildStatD(2), 1u);
    // The message's flag bits are not the record's: flag 1 sent above reads back as GUILD_FLAG_2,
    // which is 0x4.
    EXPECT_TRUE(GuildCliHasFlag2(2));
    EXPECT_EQ(GuildCliGetGuild(2)->flags & GUILD_FLAG_COMPLETE, GUILD_FLAG_COMPLETE);
    // A new key under id 2 means a different guild, so nothing may carry over: the stats return to
    // their initial values, 7 for stat D, and the flags to 0.
    GuildTestRecordSend({.id = 2, .key = 8});
    EXPECT_EQ(GuildCliGetGuildStatA(2), 0u);
    EXPECT_EQ(GuildCliGetGuildStatB(2), 0u);
    EXPECT_EQ(GuildCliGetGuildStatD(2), 7u);
    EXPECT_EQ(GuildCliGetGuild(2)->flags, 0u);
    // The key index follows the record's key.
    const GuildTestKey seven = GuildTestKeyOf(7), eight = GuildTestKeyOf(8);
    EXPECT_EQ(GuildCliFindByKey(seven.data()), nullptr);
    // Comparing pointers shows that the index leads to the very record in slot 2, not to a
    // leftover one.
    EXPECT_EQ(GuildCliFindByKey(eight.data()), GuildCliGetGuild(2));
    // A marked record becomes the marked guild.
    GuildTestRecordSend({.id = 4, .key = 4, .flags = 2});
    EXPECT_EQ(GuildCliGetMarkedGuild(), 4u);
}

TEST_F(GuildState, JoiningLeavingAndTheServersReset) {
    // The payload holds a borrowed name, so the listener reduces it to plain numbers during the
    // broadcast: the name's length and the cape's pattern.
    Listen(GUILD_MSG_JOINED, [](const void* d) {
        const auto* j = static_cast<const GuildMsgJoined*>(d);
        return std::vector<uint32_t>{uint32_t(std::u16string(j->name).size()), j->cape.pattern};
    });
    Listen(GUILD_MSG_LEFT, 0);
    GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns"});
    // One invitation of kind 2 and one of kind 1, to show that joining drops only the first.
    GuildTestInvitation(9, 2);
    GuildTestInvitation(9, 1);
    GuildTestJoin(3, 3, 4);
    EXPECT_EQ(GuildCliGetPlayerGuild(), 3u);
    EXPECT_EQ(GuildCliGetRank(), 4u);
    EXPECT_EQ(GuildCliGetInvitationCount(2), 0u);  // dropped on joining
    EXPECT_EQ(GuildCliGetInvitationCount(1), 1u);
    // "Lanterns" has 8 characters, and 70 is the cape pattern of the test record.
    EXPECT_EQ(Heard(GUILD_MSG_JOINED)[0].words, (std::vector<uint32_t>{8, 70}));
    GuildTestMember(u"Ann", 5);
    PartyTestMsg(0x12e).S(u"Hello").S(u"Ann").Send();
    PartyTestSend(0x132, {10});
    // An ordinary leave: the roster and message go, while the kind 1 invitation and the max value
    // of 10 remain.
    PartyTestSend(0x118, {});
    EXPECT_EQ(GuildCliGetPlayerGuild(), 0u);
    EXPECT_EQ(GuildCliGetRosterSize(), 0u);
    EXPECT_EQ(std::u16string(GuildCliGetMotd()), u"");
    EXPECT_EQ(GuildCliGetInvitationCount(1), 1u);  // invitations survive leaving
    EXPECT_EQ(GuildCliGetMaxValue(), 10u);
    // The server's reset clears those two as well and broadcasts GUILD_MSG_LEFT a second time.
    PartyTestSend(0x130, {});
    EXPECT_EQ(GuildCliGetInvitationCount(1), 0u);
    EXPECT_EQ(GuildCliGetMaxValue(), 0u);
    EXPECT_EQ(Heard(GUILD_MSG_LEFT).size(), 2u);
    // The records stay until the guilds are cleared.
    EXPECT_NE(GuildCliGetName(3), nullptr);
    GuildCliClearGuilds();
    EXPECT_EQ(GuildCliGetName(3), nullptr);
}

TEST_F(GuildState, TheMaxValueKeepsTheLargestUntilZero) {
    // The smaller 7 after 10 must change nothing; only a 0 brings the value down.
    for (uint32_t v : {10u, 7u})
        PartyTestSend(0x132, {v});
    EXPECT_EQ(GuildCliGetMaxValue(), 10u);
    PartyTestSend(0x132, {0});
    EXPECT_EQ(GuildCliGetMaxValue(), 0u);
}

void Holder(uint32_t map, uint32_t side) {
    // The map id comes first in the message although it is the last field of GuildMapHolder. The
    // final seven numbers fill the cape.
    PartyTestMsg(0x119).U(map).U(1).U(side).U(3).S(u"Holder").S(u"HLD").U(1).U(2).U(3).U(4).U(5).U(6).U(7).Send();
}

TEST_F(GuildState, MapHoldersAreSortedWhenCompleteAndASecondListStartsAgain) {
    // Sent out of order on purpose: the lookups below can find all four maps only if the list is
    // sorted on completion.
    Holder(30, 0);
    Holder(10, 1);
    Holder(20, 1);
    Holder(40, 9);  // no side: counted on neither
    // Completes the list; the second word, 5, is what GuildCliGetMapHolderValue returns.
    PartyTestSend(0x11a, {77, 5});
    EXPECT_EQ(GuildCliGetMapHolderValue(), 5u);
    EXPECT_EQ(GuildCliGetMapHolderCount(0), 1u);
    EXPECT_EQ(GuildCliGetMapHolderCount(1), 2u);
    for (uint32_t map : {10u, 20u, 30u, 40u})
        ASSERT_NE(GuildCliFindMapHolder(map), nullptr) << map;
    EXPECT_EQ(GuildCliFindMapHolder(25), nullptr);
    // The first holder after a completed list begins a new one, so map 10 disappears and the count
    // of side 1 falls from 2 to 0.
    Holder(50, 0);
    PartyTestSend(0x11a, {0, 0});
    EXPECT_EQ(GuildCliFindMapHolder(10), nullptr);
    EXPECT_NE(GuildCliFindMapHolder(50), nullptr);
    EXPECT_EQ(GuildCliGetMapHolderCount(1), 0u);
}

TEST_F(GuildState, TheFullResetForgetsEverything) {
    GuildTestRecordSend({.id = 3, .key = 3});
    GuildTestJoin(3, 3, 5);
    PartyTestSend(0x11b, {});
    GuildTestMember(u"Ann", 5);
    PartyTestMsg(0x128).S(u"New").Send();
    GuildCliReset();
    EXPECT_EQ(GuildCliGetPlayerGuild(), 0u);
    EXPECT_EQ(GuildCliGetName(3), nullptr);
    EXPECT_FALSE(GuildCliHasSeenStatus());
    EXPECT_FALSE(GuildCliHasPendingUpdate());
    // The reset empties the name, and the getter reports an empty name as null.
    EXPECT_EQ(GuildCliGetCharacterName(), nullptr);
    // The own guild's record is gone too, and without it the getter gives GUILD_NO_MAP.
    EXPECT_EQ(GuildCliGetHallMap(), GUILD_NO_MAP);
}

}  // namespace
