// The party roster and its rows: rows made from the party client and kept
// from its broadcasts, the counted members and the notifications about
// them, the selection and the automatic choice of received invitations,
// the heroes under their owner's row, and broadcasts in an order that
// disagrees with the rows (logged and ignored).
#include "Game/Ui/Game/Party/PtRoster.h"

#include "Engine/Controls/CtlText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Party/PtTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

class PtRosterTest : public PtTest {
protected:
    FrameId Open(uint32_t styles = 0) {
        m_parent = MakeParent({0, 0}, {300, 600});
        m_roster = Make(m_parent, PtRosterProc, styles, 1, {0, 0}, {300, 600}, 0);
        Pass();
        TakeNotices();
        return m_roster;
    }
    // The roster's notifications of one id, as their parameters.
    std::vector<uintptr_t> Notices(uint32_t id) {
        std::vector<uintptr_t> params;
        for (const CtlNotice& n : m_notices)
            if (n.child == m_roster && n.notifyId == id)
                params.push_back(n.param);
        return params;
    }
    PtSelection Selection() {
        PtSelection s;
        FrameSend(m_roster, PT_ROSTER_MSG_GET_SELECTION, nullptr, &s);
        return s;
    }
    void Click(uint32_t list, uint32_t id, uint32_t type) {
        const PtSelection s{type, 1, id};
        FrameNotify(PtRosterRow(m_roster, list, id), PT_ROW_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&s), nullptr);
    }
    FrameId m_parent = 0, m_roster = 0;
};

TEST_F(PtRosterTest, RowsComeFromThePartyClientAndCountPlayersAndHenchmen) {
    Own(12, {1, 2}, true, {{1, 500, 3}}, {600});
    Open();
    EXPECT_EQ(PtRosterCount(m_roster, PT_MEMBER_PLAYER), 2u);
    EXPECT_EQ(PtRosterCount(m_roster, PT_MEMBER_HENCHMAN), 1u);
    EXPECT_EQ(PtRosterTotal(m_roster), 3u);  // heroes sit in their owner's row
    const FrameId own = PtRosterRow(m_roster, PT_LIST_PLAYERS, 1);
    ASSERT_NE(own, 0u);
    EXPECT_EQ(PtPlayerRowHero(own, 0), 500u);
    EXPECT_EQ(PtPlayerRowHero(PtRosterRow(m_roster, PT_LIST_PLAYERS, 2), 0), 0u);
}

TEST_F(PtRosterTest, TheLastCountedMemberLeavingNotifiesZero) {
    Own(12, {1}, true, {}, {600});
    Open();
    Server(0x1cf, {0, 1});  // the player leaves
    EXPECT_TRUE(Notices(PT_ROSTER_NOTIFY_COUNTED).empty());
    Server(0x1bf, {0, 600});
    EXPECT_EQ(Notices(PT_ROSTER_NOTIFY_COUNTED), std::vector<uintptr_t>{0});
    EXPECT_EQ(PtRosterTotal(m_roster), 0u);
    Server(0x1ca, {0, 7, 0});
    EXPECT_EQ(Notices(PT_ROSTER_NOTIFY_COUNTED), (std::vector<uintptr_t>{0, 1}));
}

TEST_F(PtRosterTest, BroadcastsAboutAnotherPartyAreIgnored) {
    Own(12, {1}, true);
    Other(13, {20});
    Open();
    Server(0x1ca, {13, 21, 0});
    EXPECT_EQ(PtRosterTotal(m_roster), 1u);
    EXPECT_EQ(PtRosterRow(m_roster, PT_LIST_PLAYERS, 21), 0u);
}

// The server's order can name rows the roster lacks or has: each is logged
// and ignored, and the counters never go below zero.
TEST_F(PtRosterTest, RowsAddedTwiceOrRemovedUnknownAreIgnored) {
    Own(12, {1}, true, {}, {600});
    Open();
    const PartyPlayerEntry twice{1, 0, 0};
    const PartyMsgPlayer add{0, &twice};
    FrameBroadcast(PARTY_MSG_PLAYER_ADDED, const_cast<PartyMsgPlayer*>(&add), nullptr);
    const PartyMsgPlayerId gone{0, 99};
    FrameBroadcast(PARTY_MSG_PLAYER_REMOVED, const_cast<PartyMsgPlayerId*>(&gone), nullptr);
    const PartyMsgAgent henchGone{0, 601};
    FrameBroadcast(PARTY_MSG_HENCHMAN_REMOVED, const_cast<PartyMsgAgent*>(&henchGone), nullptr);
    EXPECT_EQ(PtRosterCount(m_roster, PT_MEMBER_PLAYER), 1u);
    EXPECT_EQ(PtRosterTotal(m_roster), 2u);
    Server(0x1c0, {0});  // the henchmen cleared
    FrameBroadcast(PARTY_MSG_HENCHMEN_CLEARED, const_cast<PartyMsgAgent*>(&henchGone), nullptr);
    EXPECT_EQ(PtRosterCount(m_roster, PT_MEMBER_HENCHMAN), 0u);
    EXPECT_EQ(PtRosterTotal(m_roster), 1u);
}

TEST_F(PtRosterTest, ASelectionHighlightsOneRowAtATime) {
    Own(12, {1, 2}, true, {}, {600});
    Open();
    Click(PT_LIST_PLAYERS, 2, PT_MEMBER_PLAYER);
    EXPECT_EQ(Selection(), (PtSelection{PT_MEMBER_PLAYER, 1, 2}));
    EXPECT_TRUE(PtRowIsSelected(PtRosterRow(m_roster, PT_LIST_PLAYERS, 2)));
    Click(PT_LIST_HENCHMEN, 600, PT_MEMBER_HENCHMAN);
    EXPECT_FALSE(PtRowIsSelected(PtRosterRow(m_roster, PT_LIST_PLAYERS, 2)));
    EXPECT_TRUE(PtRowIsSelected(PtRosterRow(m_roster, PT_LIST_HENCHMEN, 600)));
    // The selected member leaving empties the selection.
    Server(0x1bf, {0, 600});
    EXPECT_EQ(Selection(), PtSelection{});
}

// Received invitations: the first is chosen; removing the chosen one
// chooses the next, or the previous when it was the last.
TEST_F(PtRosterTest, RemovingTheChosenInvitationChoosesTheNextElseThePrevious) {
    Own(12, {1}, true);
    for (uint32_t p : {13u, 14u, 15u})
        Other(p, {p + 10});
    Open(PT_ROSTER_STYLE_INCOMING_INVITES_ONLY);
    for (uint32_t p : {13u, 14u, 15u})
        Server(0x1c4, {p});
    EXPECT_EQ(Selection(), (PtSelection{PT_MEMBER_INVITE_IN, 1, 13}));
    Click(PT_LIST_INVITES_IN, 14, PT_MEMBER_INVITE_IN);
    Server(0x1c6, {14});  // declined
    EXPECT_EQ(Selection(), (PtSelection{PT_MEMBER_INVITE_IN, 1, 15}));
    Server(0x1c7, {15});
    EXPECT_EQ(Selection(), (PtSelection{PT_MEMBER_INVITE_IN, 1, 13}));
    Server(0x1c6, {13});
    EXPECT_EQ(Selection(), PtSelection{});
    EXPECT_EQ(PtRosterTotal(m_roster), 0u);
}

TEST_F(PtRosterTest, SentInvitationsListInTheOwnRosterAndGoWhenCancelled) {
    Own(12, {1}, true);
    Other(14, {21});
    Open();
    Server(0x1c3, {14});
    ASSERT_NE(PtRosterRow(m_roster, PT_LIST_INVITES_OUT, 14), 0u);
    EXPECT_EQ(PtRosterCount(m_roster, PT_MEMBER_INVITE_OUT), 1u);
    Server(0x1c5, {14});
    EXPECT_EQ(PtRosterRow(m_roster, PT_LIST_INVITES_OUT, 14), 0u);
}

// Heroes: seven slots filled from the front; an eighth is not shown; a
// removal moves the later ones up and renumbers them.
TEST_F(PtRosterTest, HeroSlotsFillRenumberAndTakeNoEighth) {
    std::vector<std::vector<uint32_t>> heroes;
    for (uint32_t i = 0; i < 8; ++i)
        heroes.push_back({1, 500 + i, 1 + i});
    Own(12, {1}, true, heroes);
    Open();
    const FrameId row = PtRosterRow(m_roster, PT_LIST_PLAYERS, 1);
    for (uint32_t i = 0; i < PT_HERO_SLOTS; ++i)
        EXPECT_EQ(PtPlayerRowHero(row, i), 500 + i);
    EXPECT_EQ(PtPlayerRowHeroRow(row, 507), 0u);
    Server(0x1c2, {0, 1, 501});
    EXPECT_EQ(PtPlayerRowHero(row, 1), 502u);
    EXPECT_EQ(PtHeroRowSlot(PtPlayerRowHeroRow(row, 502)), 1u);
    EXPECT_EQ(PtPlayerRowHero(row, 6), 0u);
    EXPECT_EQ(PtPlayerRowHeroRow(row, 501), 0u);
}

// A hero whose ids do not fit the packed selection is shown but cannot be
// selected.
TEST_F(PtRosterTest, AHeroWithIdsPastSixteenBitsCannotBeSelected) {
    Own(12, {1}, true, {{1, 0xFFFF, 3}, {1, 500, 4}});
    Open();
    const FrameId row = PtRosterRow(m_roster, PT_LIST_PLAYERS, 1);
    const FrameId big = PtPlayerRowHeroRow(row, 0xFFFF);
    ASSERT_NE(big, 0u);
    FrameNotify(FrameGetChild(big, 0), 7, 1, nullptr);
    EXPECT_EQ(Selection(), PtSelection{});
    FrameNotify(FrameGetChild(PtPlayerRowHeroRow(row, 500), 0), 7, 1, nullptr);
    EXPECT_EQ(Selection(), (PtSelection{PT_MEMBER_HERO, 1, 1 << 16 | 500}));
    EXPECT_TRUE(PtRowIsSelected(PtPlayerRowHeroRow(row, 500)));
}

// A leader with two heroes and a henchman: four lines, the heroes under
// their owner; a party of one has no tooltip.
TEST_F(PtRosterTest, TheEntryTooltipListsThePlayerHisHeroesThenTheHenchmen) {
    Own(12, {1}, true);
    Other(13, {20}, {{20, 500, 3}, {20, 501, 4}}, {600});
    Other(14, {21});
    const auto lines = PtPartyEntryTooltipLines(13);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 1), TextWords(TextEncodeId(1222)).substr(0, 1));
    EXPECT_EQ(lines[1].substr(0, 1), TextWords(TextEncodeId(50540)).substr(0, 1));
    EXPECT_EQ(lines[2].substr(0, 1), TextWords(TextEncodeId(50540)).substr(0, 1));
    EXPECT_EQ(lines[3].substr(0, 1), TextWords(TextEncodeId(1222)).substr(0, 1));
    EXPECT_TRUE(PtPartyEntryTooltipLines(14).empty());
}

// A member row names its player through the player's coded name, which
// reads as the name itself in the kit's English texts.
TEST_F(PtRosterTest, AMemberRowShowsThePlayersName) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    CharCliPlayerReset(2, u"Wren Hollis");
    Own(12, {1, 2}, true);
    Open();
    const FrameId bar = FrameGetChild(PtRosterRow(m_roster, PT_LIST_PLAYERS, 2), 0);
    ASSERT_NE(bar, 0u);
    const FrameId name = FrameGetChild(bar, GM_AGENT_STATUS_CODE_NAME);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texts.Decode(CtlTextGetCodedText(name).c_str()), u"Wren Hollis");
}

TEST_F(PtRosterTest, InGameMapsTheRosterListsNoInvitations) {
    m_map.kind = PT_MAP_GAME;
    Own(12, {1}, true);
    Other(14, {21});
    Open();
    Server(0x1c3, {14});
    EXPECT_EQ(PtRosterRow(m_roster, PT_LIST_INVITES_OUT, 14), 0u);
}

}  // namespace
