// Guild invitations: the guest countdown, the list's buttons by kind, rank
// and region, a guest's accept that only travels, a failed accept freeing
// its entry, and the invite edit's fee, confirmation and empty name.
#include "Game/Ui/Game/Guild/GuildInvitations.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Item/ItemCli.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

namespace {

// Checks the invitation list and the invite edit at two levels: the functions for remaining
// minutes and button states through tables, and the frames through the notifications that clicks
// and edits produce. The fixture empties this vector, makes a parent frame and creates the
// transaction manager before a list or edit is made. Messages sent to the server are read with
// TakeSent, which the tests also call just before a click so that the next result belongs to that
// click. Broadcasts go another way: a recorder frame stores their ids here, where a plain frame
// procedure can reach them.
std::vector<uint32_t> s_broadcasts;

int32_t RecorderProc(const FrameMsgHdr& hdr, void*, void*) {
    // Lower ids that reach this frame are dropped, as they would spoil the exact comparison with a
    // single travel message.
    if (hdr.msgId >= FRAME_MSG_EX)
        s_broadcasts.push_back(hdr.msgId);
    return 1;
}

TEST(GuildInviteCountdownTest, AGuestInvitationCountsDownFromEightHours) {
    struct Case {
        uint32_t age, stamp, now;
        uint32_t remaining, text, shown;
    };
    // Remaining is 480 minutes less the age and the whole minutes since the stamp, and stops at 0:
    // 480 - 400 = 80, and an age of 0xFFFFFFFF gives 0 too. Text 519 takes hours rounded up, so 80
    // minutes show 2 and 450 show 8; text 520 takes the minutes themselves, as with 55. In the
    // last row the unsigned difference of the ticks is 60000 ms, one minute, which leaves 479.
    const Case cases[] = {
        {400, 0, 0, 80, 519, 2},
        {425, 0, 0, 55, 520, 55},
        {480, 0, 0, 0, 520, 0},
        {0xFFFFFFFF, 0, 0, 0, 520, 0},
        {0, 5000, 5000 + 30 * 60000, 450, 519, 8},
        {0, 0xFFFFFFF0, 60000 - 0x10, 479, 519, 8},  // the tick wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(GuildInviteRemainingMinutes(c.age, c.stamp, c.now), c.remaining);
        EXPECT_EQ(TextWords(GuildInviteTimeText(c.remaining)), TextWords(TextEncode(c.text, {TextParam::Num(1, c.shown)})));
    }
}

TEST(GuildInviteButtonsTest, ByKindRankAndRegion) {
    struct Case {
        uint32_t kind, rank, region;
        bool selected, busy, acceptPending;
        GuildInviteButtons b;
    };
    // The four results are accept shown and enabled, then decline shown and enabled. Kind 1 has no
    // decline button, and region 1 hides its accept, while kind 2 stays visible there. Without a
    // selection or while busy both buttons are off; a pending accept turns off accept alone.
    const Case cases[] = {
        {0, 4, 0, true, false, false, {false, false, false, false}},  // an officer sees no buttons
        {0, 5, 0, true, false, false, {true, true, true, true}},
        {1, 3, 0, true, false, false, {true, true, false, false}},
        {1, 3, 1, true, false, false, {false, false, false, false}},  // no travel from region 1
        {2, 0, 1, false, false, false, {true, false, true, false}},
        {2, 0, 0, true, true, false, {true, false, true, false}},
        {2, 0, 0, true, false, true, {true, false, true, true}},
    };
    for (const Case& c : cases) {
        const GuildInviteButtons b = GuildInviteDecideButtons(c.kind, c.rank, c.region, c.selected, c.busy, c.acceptPending);
        // Kind and rank print without a gap, so "20" is kind 2 at rank 0, a label the last three
        // rows share.
        EXPECT_EQ(b.acceptShown, c.b.acceptShown) << c.kind << c.rank;
        EXPECT_EQ(b.acceptEnabled, c.b.acceptEnabled) << c.kind << c.rank;
        EXPECT_EQ(b.declineShown, c.b.declineShown) << c.kind << c.rank;
        EXPECT_EQ(b.declineEnabled, c.b.declineEnabled) << c.kind << c.rank;
    }
    // Kind 3 is one past the kinds in the rows and must give null, not a definition.
    EXPECT_EQ(GuildInviteGetDef(3), nullptr);
}

class GuildInvitationsTest : public GuildWinTest {
protected:
    void SetUp() override {
        GuildWinTest::SetUp();
        // The vector is static and outlives a test, so a travel message left by an earlier one
        // would break the comparison.
        s_broadcasts.clear();
        m_host = MakeParent({0, 0}, {800, 600});
        GuildTransactionMgrCreate();
    }
    // The kind is the list's creation parameter, so one procedure serves guest and member lists.
    FrameId MakeList(uint32_t kind) { return Make(m_host, GuildInvitationListProc, 0, 50, {0, 0}, {400, 300}, kind); }
    FrameId Button(FrameId list, uint32_t code) { return FrameGetChild(list, code); }
    void Click(FrameId button) { FrameNotify(button, CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    // The entry itself sends the notification, as on a real selection, so the list must already
    // hold an entry for the slot.
    void Select(FrameId list, uint32_t slot) {
        FrameNotify(GuildInvitationListGetEntry(list, slot), GUILD_INVITE_NOTIFY_SELECT, slot, nullptr);
    }
    // The guild client assigns the slots, so tests look them up by kind. The position is the
    // cursor of the walk and starts at 0; the first match wins, and 0 comes back when there is
    // none.
    uint32_t Slot(uint32_t kind) {
        uint32_t position = 0;
        while (const GuildInvitation* inv = GuildCliNextInvitation(&position))
            if (inv->kind == kind)
                return inv->slot;
        return 0;
    }
    FrameId m_host = 0;
};

TEST_F(GuildInvitationsTest, AcceptingAGuestInvitationOnlyTravels) {
    // The invitation exists before the list does, so the list has to pick it up at its creation.
    GuildTestInvitation(6, 1);
    const FrameId list = MakeList(GUILD_INVITE_GUEST);
    const FrameId recorder = Make(m_host, RecorderProc, 0, 51, {0, 0}, {1, 1});
    // Must come before the click, or the broadcast would pass unrecorded.
    FrameRegisterMsg(recorder, UI_MSG_TRAVEL_DISTRICT_KEY);
    const uint32_t slot = Slot(1);
    ASSERT_NE(GuildInvitationListGetEntry(list, slot), 0u);
    // Nothing is selected yet, so accept is off; decline is hidden because of the kind, as in the
    // table's kind 1 rows.
    EXPECT_FALSE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT)));
    EXPECT_FALSE(FrameIsShown(Button(list, GUILD_INVITE_LIST_CODE_DECLINE)));
    Select(list, slot);
    ASSERT_TRUE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT)));
    TakeSent();
    Click(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT));
    // No request goes to the server: the click's recorded effect is one travel broadcast.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(s_broadcasts, std::vector<uint32_t>{UI_MSG_TRAVEL_DISTRICT_KEY});
    // Other kinds' invitations are not listed here.
    GuildTestInvitation(7, 2);
    // This invitation arrives while the list is open, so the filter by kind has to hold for
    // updates as well.
    EXPECT_EQ(GuildInvitationListGetEntry(list, Slot(2)), 0u);
}

TEST_F(GuildInvitationsTest, AFailedAcceptFreesTheEntry) {
    GuildTestInvitation(6, 2);
    const FrameId list = MakeList(GUILD_INVITE_MEMBER);
    const uint32_t slot = Slot(2);
    Select(list, slot);
    TakeSent();
    Click(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT));
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xb6u);
    // The entry is busy while its request runs, which turns off both buttons and keeps a second
    // click from starting another request.
    EXPECT_FALSE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT)));
    EXPECT_FALSE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_DECLINE)));
    const uint32_t pending = GuildTransactionPendingCount();
    ASSERT_EQ(pending, 1u);
    // Answers transaction 1 with result 30. A result other than 0 is a failure, so the invitation
    // stays and its buttons come back.
    PartyTestSend(0x131, {1, 30});
    EXPECT_TRUE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_ACCEPT)));
    EXPECT_TRUE(FrameIsEnabled(Button(list, GUILD_INVITE_LIST_CODE_DECLINE)));
    // The invitation's removal takes its entry.
    const GuildTestKey key = GuildTestKeyOf(6);
    PartyTestMsg(0x123).B(key.data(), GUILD_KEY_BYTES).U(2).Send();
    EXPECT_EQ(GuildInvitationListGetEntry(list, slot), 0u);
    // The selection has to go with the entry, or the buttons would act on a slot that is no longer
    // listed.
    EXPECT_EQ(GuildInvitationListGetSelected(list), 0u);
}

TEST_F(GuildInvitationsTest, TheInviteEditChargesItsFee) {
    GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns", .tag = u"LNT", .progress = 20, .faction = 0});
    // The last argument is the player's rank; 5 is the leader's.
    GuildTestJoin(3, 3, 5);
    const FrameId edit = Make(m_host, GuildInviteEditProc, 0, 52, {0, 0}, {400, 24}, GUILD_INVITE_ALLIANCE);
    const FrameId text = FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_EDIT);
    const FrameId button = FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_BUTTON);
    ASSERT_NE(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_GOLD), 0u);
    EXPECT_FALSE(FrameIsEnabled(button));
    // An empty name keeps the button off.
    FrameNotify(text, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(button));
    CtlEditSetText(text, u"Ashfall");
    // The button's state is brought up to date by this notification, sent by hand after the text
    // is set.
    FrameNotify(text, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    ASSERT_TRUE(FrameIsEnabled(button));
    TakeSent();
    // One below the fee of 1000, so the text for too little gold has to name 1000 - 999 = 1.
    m_world->gold = 999;
    EXPECT_EQ(TextWords(GuildInviteShortText(*GuildInviteGetDef(GUILD_INVITE_ALLIANCE), 999, u"Ashfall")),
              TextWords(TextEncode(28231, {TextParam::Coded(10, ItemCliFormatGold(1, false)),
                                           TextParam::Str(8, u"Ashfall")})));
    // With too little gold the click opens the message about the shortage and neither asks for
    // confirmation nor sends a request.
    Click(button);
    EXPECT_NE(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_SHORT), 0u);
    EXPECT_EQ(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_CONFIRM), 0u);
    EXPECT_TRUE(TakeSent().empty());
    // Exactly the fee is enough. The edit gets no notice of the new amount, so it has to read the
    // gold at the click.
    m_world->gold = 1000;
    Click(button);
    // The retry must also remove the earlier shortage message.
    EXPECT_EQ(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_SHORT), 0u);
    const FrameId confirm = FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_CONFIRM);
    ASSERT_NE(confirm, 0u);
    EXPECT_TRUE(TakeSent().empty());
    // The request leaves only on this answer; opening the confirmation sent nothing.
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xb5u);
    // Sending empties the name, which turns the button off again, so a repeated click cannot
    // invite the same guild twice.
    EXPECT_EQ(CtlEditGetTextLength(text), 0u);
    EXPECT_FALSE(FrameIsEnabled(button));
}

}  // namespace
