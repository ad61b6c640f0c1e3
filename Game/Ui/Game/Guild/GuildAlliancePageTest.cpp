// The alliance tab: entries whose guild record comes later, the groups and
// their hint and invite edit by the player's standing, the buttons of a
// selected guild, a removal through its confirmation, and the incoming
// alliance invitations appearing and going.
#include "Game/Ui/Game/Guild/GuildAlliancePage.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/Guild/GuildAllianceModel.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"

#include <gtest/gtest.h>

namespace {

// Drives a real alliance page through simulated guild messages and frame notifications, then reads
// back its groups, titles and buttons. The fixture helpers set up the own guild and its allies,
// open the page and condense its state into short strings for comparison. Guild records and
// alliance entries are sent before Open where the initial fill is under test, and after it where
// the page must react to a broadcast.
class GuildAlliancePageTest : public GuildWinTest {
protected:
    void SetUp() override {
        GuildWinTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
        GuildTransactionMgrCreate();
    }
    void Own(uint32_t rank, uint32_t progress = 20, uint32_t faction = 0) {
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns", .tag = u"LNT", .progress = progress,
                             .faction = faction});
        GuildTestJoin(3, 3, rank);
    }
    void Ally(uint32_t id, const char16_t* name, uint32_t state) {
        GuildTestRecordSend({.id = id, .key = uint8_t(id), .name = name, .tag = u"ALY", .progress = 40});
        GuildTestAlliance(id, uint8_t(id), state);
    }
    FrameId Open() {
        m_page = Make(m_host, GuildAlliancePageProc, 0, 40, {0, 0}, {600, 500});
        Pass();
        return m_page;
    }
    FrameId Entry(uint32_t position) { return GuildAlliancePageGetEntry(m_page, position); }
    std::u16string Title(uint32_t position) {
        return CtlTextGetCodedText(FrameGetChild(Entry(position), GUILD_ALLIANCE_ENTRY_CODE_TITLE));
    }
    void Select(uint32_t guildId) {
        FrameNotify(FrameGetChild(m_page, GUILD_ALLIANCE_CODE_LIST), GUILD_ALLIANCE_NOTIFY_SELECT, guildId, nullptr);
    }
    // The buttons shown, and those enabled, as "code" lists.
    std::string Buttons(bool enabled) {
        std::string s;
        for (uint32_t code = GUILD_ALLIANCE_BTN_REMOVE; code < GUILD_ALLIANCE_BTN_END; ++code) {
            const FrameId b = FrameGetChild(m_page, code);
            if (b && FrameIsShown(b) && (!enabled || FrameIsEnabled(b)))
                s += std::to_string(code);
        }
        return s;
    }
    std::string Groups() {
        std::string s;
        for (const GuildAllianceCategory& c : GuildAlliancePageGetModel(m_page)->Categories())
            s += std::to_string(c.state) + ":" + std::to_string(c.items.size()) + " ";
        return s;
    }
    FrameId m_host = 0, m_page = 0;
};

// Covers both orders: guild 3 has its record when the page opens, while guild 7 is in the alliance
// without one until later.
TEST_F(GuildAlliancePageTest, AnEntryBeforeItsGuildRecordGetsItsTitleWhenTheRecordArrives) {
    Own(5);
    GuildTestAlliance(3, 3, 3);
    Ally(7, u"Ashfall", 2);
    PartyTestSend(0x11b, {});
    // Leaving a game empties the guild table; the alliance keeps its
    // entries, which regain their guilds as the records arrive again.
    GuildCliClearGuilds();
    Own(5);
    Open();
    // Each item reads state:count, so this is one guild in state 3, one in state 2 and an empty
    // group of state 1, kept because the player may invite.
    ASSERT_EQ(Groups(), "3:1 2:1 1:0 ");
    EXPECT_EQ(TextWords(Title(0).c_str()),
              TextWords(TextEncode(510, {TextParam::Str(7, u"Lanterns"), TextParam::Str(8, u"LNT")})));
    // Only guild 3 got its record again after the clearing, so guild 7 has an entry but no title.
    EXPECT_EQ(Title(1), u"");
    // The tag differs from the one Ally sent, so the title below can only come from this new
    // record.
    GuildTestRecordSend({.id = 7, .key = 7, .name = u"Ashfall", .tag = u"ASH"});
    EXPECT_EQ(TextWords(Title(1).c_str()),
              TextWords(TextEncode(510, {TextParam::Str(7, u"Ashfall"), TextParam::Str(8, u"ASH")})));
}

TEST_F(GuildAlliancePageTest, TheInvitedGroupsHintAndInviteEditFollowTheStanding) {
    struct Case {
        uint32_t rank, progress, faction;
        bool observing;
        uint32_t hint;
        bool edit;
    };
    // The first case meets every condition. Each later one changes a single input: progress one
    // short at 19, the faction, the rank, or observing, which removes the hint altogether.
    const Case cases[] = {
        {5, 20, 0, false, 514, true},     // a leader without allies leads the alliance
        {5, 19, 0, false, 33165, false},  {5, 20, GUILD_FACTION_NONE, false, 33162, false},
        {4, 20, 0, false, 33164, false},  {5, 20, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank * 1000 + c.progress);
        m_world->observing = c.observing;
        Own(c.rank, c.progress, c.faction);
        EXPECT_EQ(GuildAllianceHintText(), c.hint);
        EXPECT_EQ(GuildAllianceHasInviteEdit(), c.edit);
        Open();
        // Progress and faction affect only the hint and the edit; rank and observing decide
        // whether the invited group exists at all.
        const FrameId list = FrameGetChild(m_page, GUILD_ALLIANCE_CODE_LIST);
        // The invited group stays while the player may invite, edit and all.
        EXPECT_EQ(Groups(), c.rank == 5 && !c.observing ? "3:1 1:0 " : "3:1 ");
        EXPECT_EQ(FrameGetChild(list, 0x300) != 0, c.edit);
        // The next case needs a page created under its own settings, so this one is removed first.
        FrameDestroy(m_page);
    }
}

// The expected strings join the child codes of the buttons, one digit each: "47" is buttons 4 and
// 7. The first call lists the shown ones, the second those also enabled.
TEST_F(GuildAlliancePageTest, TheButtonsOfTheSelectedGuild) {
    Own(5);
    GuildTestAlliance(3, 3, 3);
    Ally(7, u"Ashfall", 2);
    Ally(9, u"Brine", 1);
    // Any region other than 1 lets the page create its travel button, which is the 7 in the
    // strings below.
    m_world->mapRegion = 0;
    Open();
    // The first entry, the own leading guild, is selected.
    EXPECT_EQ(GuildAlliancePageGetSelected(m_page), 3u);
    EXPECT_EQ(Buttons(false), "47");
    EXPECT_EQ(Buttons(true), "");
    Select(7);
    EXPECT_EQ(Buttons(false), "37");
    EXPECT_EQ(Buttons(true), "37");
    // An invited guild offers only the cancelling of its invitation.
    Select(9);
    EXPECT_EQ(Buttons(false), "67");
    EXPECT_EQ(Buttons(true), "6");
    // An officer removes nobody.
    PartyTestSend(0x11c, {4});
    Select(7);
    EXPECT_EQ(Buttons(true), "7");
}

// Uses a failing result, and expects the same buttons afterwards as before the request.
TEST_F(GuildAlliancePageTest, ARemovalIsConfirmedAndHoldsTheButtonsUntilItsResult) {
    Own(5);
    GuildTestAlliance(3, 3, 3);
    Ally(7, u"Ashfall", 2);
    Open();
    Select(7);
    // Discards what the setup sent, so the later count covers the removal alone.
    TakeSent();
    FrameNotify(FrameGetChild(m_page, GUILD_ALLIANCE_BTN_REMOVE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    const FrameId confirm = FrameGetChild(m_page, GUILD_ALLIANCE_CODE_CONFIRM);
    ASSERT_NE(confirm, 0u);
    // Opening the confirmation must not send anything yet.
    EXPECT_TRUE(TakeSent().empty());
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xb9u);
    const uint32_t pending = GuildAlliancePageGetPending(m_page);
    ASSERT_NE(pending, 0u);
    // The buttons are held by the pending transaction, though guild 7 is still selected.
    EXPECT_EQ(Buttons(true), "");
    PartyTestSend(0x131, {pending, 13});
    // The result carries the pending number; the page ignores failures with any other.
    GuildTransactionOnResult(pending, 13);
    EXPECT_EQ(GuildAlliancePageGetPending(m_page), 0u);
    EXPECT_EQ(Buttons(true), "37");
}

// The page is already open here, so the list must come and go through broadcasts and not through
// creation.
TEST_F(GuildAlliancePageTest, IncomingAllianceInvitationsComeAndGo) {
    Own(5);
    Open();
    EXPECT_EQ(FrameGetChild(m_page, GUILD_ALLIANCE_CODE_INVITES), 0u);
    GuildTestInvitation(8, 0);
    const FrameId invites = FrameGetChild(m_page, GUILD_ALLIANCE_CODE_INVITES);
    ASSERT_NE(invites, 0u);
    // Guest invitations are not the alliance's.
    GuildTestInvitation(6, 1);
    const GuildTestKey key = GuildTestKeyOf(8);
    // Withdraws the alliance invitation while the guest invitation remains. The list must still
    // go, since the page counts kind 0 alone.
    PartyTestMsg(0x123).B(key.data(), GUILD_KEY_BYTES).U(0).Send();
    EXPECT_EQ(FrameGetChild(m_page, GUILD_ALLIANCE_CODE_INVITES), 0u);
}

}  // namespace
