// A roster entry's menu: the items by the player's and the member's ranks,
// the own entry's leave and disband, and the transaction a choice begins.
#include "Game/Ui/Game/Guild/GuildMemberMenu.h"

#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"

#include <gtest/gtest.h>

namespace {

// Checks the menu first as a function of plain facts, then against the guild client and the
// transaction manager. This helper reduces a menu to its item numbers and keeps separators as 0,
// so the tables test grouping and order as well; texts and enabled flags are compared separately
// in the disband test. The last test feeds a guild, two members and an alliance into the client,
// derives the facts from them and follows two choices to their requests and chat lines.
std::vector<uint32_t> Items(const GuildMenuFacts& f) {
    std::vector<uint32_t> items;
    for (const GuildMenuItem& i : GuildMemberMenuBuild(f))
        items.push_back(i.item);
    return items;
}

TEST(GuildMemberMenu, ItemsByRank) {
    struct Case {
        // The last two facts matter only on a leader's own entry, which this table leaves out, so
        // their values have no effect here.
        GuildMenuFacts facts;
        std::vector<uint32_t> items;
    };
    // {own, online, member rank, player rank, leads with others, members of rank 3 up}
    const Case cases[] = {
        {{false, true, 4, 4, false, 3}, {19}},                 // an officer on another officer
        {{false, false, 4, 5, false, 3}, {13, 2, 1}},          // the leader on an officer
        {{false, true, 3, 5, false, 3}, {19, 0, 16, 13, 2}},   // the leader on a member
        {{false, true, 3, 4, false, 3}, {19, 0, 16, 13}},
        {{false, true, 2, 4, false, 3}, {19, 0, 11}},
        {{false, true, 1, 4, false, 3}, {19, 0, 18}},
        {{false, true, 1, 3, false, 3}, {19}},
        {{false, false, 3, 3, false, 3}, {}},
        {{true, true, 3, 3, false, 3}, {15}},
        {{true, true, 2, 2, false, 3}, {}},
    };
    // Whisper depends on the online flag and not on rank, so it can stand alone, and without it no
    // leading 0 may appear. The empty results cover a member looking at an offline member and a
    // guest's own entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facts.memberRank << " by " << c.facts.playerRank);
        EXPECT_EQ(Items(c.facts), c.items);
    }
}

TEST(GuildMemberMenu, TheLeaderMayLeaveOnlyAlone) {
    struct Case {
        bool leads;
        uint32_t members;
        uint32_t text;
        bool enabled;
    };
    // A count of 1 is the leader alone, who may disband; 2 refuses with text 641. In the last row
    // the alliance refuses although the count alone would allow it.
    const Case cases[] = {{false, 1, 567, true}, {false, 2, 641, false}, {true, 1, 1852, false}};
    for (const Case& c : cases) {
        const std::vector<GuildMenuItem> menu = GuildMemberMenuBuild({true, true, 5, 5, c.leads, c.members});
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_EQ(menu[0].item, uint32_t(GUILD_TRANSACTION_DISBAND));
        EXPECT_EQ(menu[0].text, c.text);
        EXPECT_EQ(menu[0].enabled, c.enabled);
        // Just the two refusals put the guild's name into parameter 7.
        EXPECT_EQ(menu[0].guildNameParam, !c.enabled);
    }
}

TEST(GuildMemberMenu, TheButtonIsEnabledForOnlineLowerRankedOrOwnEntries) {
    // Being online is enough, even for a member who outranks the player.
    EXPECT_TRUE(GuildMemberMenuEnabled({false, true, 5, 3, false, 1}));
    EXPECT_TRUE(GuildMemberMenuEnabled({false, false, 3, 4, false, 1}));
    EXPECT_FALSE(GuildMemberMenuEnabled({false, false, 4, 4, false, 1}));
    // Rank 3 is above rank 1 but is not an officer's, so outranking alone does not help.
    EXPECT_FALSE(GuildMemberMenuEnabled({false, false, 1, 3, false, 1}));
    EXPECT_TRUE(GuildMemberMenuEnabled({true, false, 3, 3, false, 1}));
}

class GuildMemberMenuChoice : public GuildUiTest {};

TEST_F(GuildMemberMenuChoice, FactsComeFromTheGuildClientAndAChoiceBeginsItsTransaction) {
    // The manager must exist before a choice can begin a transaction.
    GuildTransactionMgrCreate();
    GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns"});
    GuildTestJoin(3, 3, 5);
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Mo", 3);
    const GuildMember& mo = *GuildCliFindMember(u"Mo");
    const GuildMenuFacts f = GuildMemberMenuFacts(mo);
    EXPECT_FALSE(f.ownEntry);
    EXPECT_EQ(f.playerRank, 5u);
    // Boss and Mo, of ranks 5 and 3.
    EXPECT_EQ(f.membersOfRank3Up, 2u);
    EXPECT_FALSE(f.leadsAllianceWithOthers);
    GuildTestRecordSend({.id = 4, .key = 4});
    GuildTestAlliance(4, 4, 1);
    // The facts are a snapshot, so they are read again after the second guild has joined the
    // alliance; f still holds the old answer.
    EXPECT_TRUE(GuildMemberMenuFacts(mo).leadsAllianceWithOthers);
    // Drops what the setup sent, so that the count of 2 below covers the choices alone.
    Forget();
    EXPECT_NE(GuildMemberMenuChoose(GUILD_TRANSACTION_REMOVE_MEMBER, mo), 0u);
    // Mo is only passed along here: the chat line expected for this transaction names the guild
    // Lanterns.
    EXPECT_NE(GuildMemberMenuChoose(GUILD_TRANSACTION_DISBAND, mo), 0u);
    EXPECT_EQ(GuildMemberMenuChoose(GUILD_MENU_WHISPER, mo), 0u);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 0xbau);
    EXPECT_EQ(sent[1][0], 0xbbu);
    // Each reply carries a transaction id and a result, 0 being success. The ids 1 and 2 follow
    // the order of the choices, and so do the two chat lines.
    PartyTestSend(0x131, {1, 0});
    PartyTestSend(0x131, {2, 0});
    EXPECT_EQ(TakeShown(), (std::vector<std::u16string>{Chat(TextEncode(1849, {TextParam::Str(7, u"Mo")})),
                                                          Chat(TextEncode(27934, {TextParam::Str(7, u"Lanterns")}))}));
    // The literal 13 ties the confirmation text to the item number the tables above use; whisper
    // acts at once and has none.
    EXPECT_EQ(GuildMemberMenuConfirmText(13), 613u);
    EXPECT_EQ(GuildMemberMenuConfirmText(19), 0u);
}

}  // namespace
