// The roster tab's entries and categories as frames: the member menu's
// button, its confirmation and transaction, whisper, the tooltip's lines,
// and the hints and invite edits of the invited and guest categories.
#include "Game/Ui/Game/Guild/GuildRosterPage.h"

#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/Guild/GuildMemberMenu.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"
#include "Game/Ui/Game/Guild/GuildMemberTip.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives the roster page through real frames: a test sets up a guild record and members, opens the
// page, sends notifications or clicks to its children and checks the resulting frames, sent
// messages and whispers. Members are added before the page opens, so they reach the list through
// its first fill. The whisper recorder collects names in a static list that SetUp empties. The
// tooltip test needs no page and calls the line builder directly.
std::vector<std::u16string> s_whispers;

// Stands in for the chat as receiver of the whisper broadcast. It copies the name, because data is
// merely a pointer handed over with the message.
int32_t WhisperRecorderProc(const FrameMsgHdr& hdr, void* data, void*) {
    if (hdr.msgId == GUILD_UI_MSG_CHAT_WHISPER && data)
        s_whispers.push_back(static_cast<const char16_t*>(data));
    return 1;
}

// Holds one page at a time under a common host frame; EntryOf works on the page Open made last.
class GuildRosterPageTest : public GuildWinTest {
protected:
    void SetUp() override {
        GuildWinTest::SetUp();
        // The list is static and would otherwise carry whispers over from an earlier test.
        s_whispers.clear();
        m_host = MakeParent({0, 0}, {800, 600});
        GuildTransactionMgrCreate();
    }
    // Makes guild 3 known and joins the player to it at the given rank. The default progress of 40
    // is the value that goes with a guest invite edit in the category test below.
    void Own(uint32_t rank, uint32_t progress = 40) {
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns", .tag = u"LNT", .progress = progress});
        GuildTestJoin(3, 3, rank);
    }
    FrameId Open() {
        m_page = Make(m_host, GuildRosterPageProc, 0, 60, {0, 0}, {600, 500});
        Pass();
        return GuildRosterPageGetList(m_page);
    }
    // Goes from name to slot and from slot to frame, as the page does for broadcasts; 0 if the
    // member is unknown or has no row.
    FrameId EntryOf(const char16_t* name) {
        const GuildMember* m = GuildCliFindMember(name);
        return m ? GuildMemberListGetEntry(GuildRosterPageGetList(m_page), m->slot) : 0;
    }
    FrameId m_host = 0, m_page = 0;
};

TEST_F(GuildRosterPageTest, AConfirmedMenuItemBeginsItsTransaction) {
    Own(5);
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Mo", 4);
    Open();
    const FrameId entry = EntryOf(u"Mo");
    ASSERT_NE(entry, 0u);
    const FrameId menu = FrameGetChild(entry, GUILD_ENTRY_CODE_MENU);
    ASSERT_NE(menu, 0u);
    EXPECT_TRUE(FrameIsEnabled(menu));
    // Discards what the setup sent, so the later checks see just the messages caused by the menu.
    TakeSent();
    // Removing the officer asks first; No forgets the choice.
    FrameNotify(menu, UI_CTL_DROP_MENU_NOTIFY_CHOSEN, GUILD_TRANSACTION_REMOVE_MEMBER, nullptr);
    FrameId confirm = FrameGetChild(entry, GUILD_ENTRY_CODE_CONFIRM);
    ASSERT_NE(confirm, 0u);
    FrameNotify(confirm, DLG_MSG_NOTIFY_NO, 0, nullptr);
    // The entry cleared its choice on No without starting a transaction, so nothing went out.
    EXPECT_TRUE(TakeSent().empty());
    FrameNotify(menu, UI_CTL_DROP_MENU_NOTIFY_CHOSEN, GUILD_TRANSACTION_REMOVE_MEMBER, nullptr);
    // Fetched again because choosing an item destroys any earlier confirmation and creates a new
    // one; the old frame id must not be reused.
    confirm = FrameGetChild(entry, GUILD_ENTRY_CODE_CONFIRM);
    ASSERT_NE(confirm, 0u);
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xbau);
    // The transaction has been sent but not answered, so it still counts as pending.
    EXPECT_EQ(GuildTransactionPendingCount(), 1u);
    // Whisper acts at once.
    const FrameId recorder = Make(m_host, WhisperRecorderProc, 0, 61, {0, 0}, {1, 1});
    FrameRegisterMsg(recorder, GUILD_UI_MSG_CHAT_WHISPER);
    FrameNotify(menu, UI_CTL_DROP_MENU_NOTIFY_CHOSEN, GUILD_MENU_WHISPER, nullptr);
    EXPECT_EQ(s_whispers, std::vector<std::u16string>{u"Mo"});
    // A whisper is a broadcast between frames and sends no message of its own.
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(GuildRosterPageTest, TheMenuButtonIsOffWhenNothingApplies) {
    Own(3);
    GuildTestMember(u"Boss", 5, 0);
    GuildTestMember(u"Mo", 3, 1);
    Open();
    // A member sees nothing to do on an offline leader, and whispers an
    // online member.
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(EntryOf(u"Boss"), GUILD_ENTRY_CODE_MENU)));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(EntryOf(u"Mo"), GUILD_ENTRY_CODE_MENU)));
    // The list opens and fills itself from the entry.
    const FrameId menu = FrameGetChild(EntryOf(u"Mo"), GUILD_ENTRY_CODE_MENU);
    MouseDown(UiCtlDropMenuGetButton(menu), 5, 5);
    EXPECT_TRUE(UiCtlDropMenuIsOpen(menu));
}

TEST_F(GuildRosterPageTest, InvitedAndGuestCategoriesCarryHintsAndInviteEdits) {
    struct Case {
        uint32_t rank, progress;
        bool observing;
        uint32_t invitedHint, guestHint;
        bool invitedEdit, guestEdit;
    };
    // Rank 5 at progress 40 gets both edits. Rank 4 at 39 still gets the invited edit, but the
    // guest category has a different hint and no edit. Observing removes hints and edits even at
    // rank 5.
    const Case cases[] = {
        {5, 40, false, 516, 515, true, true},
        {4, 39, false, 516, 36695, true, false},
        {5, 40, true, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        // Labels a failure with rank and progress in one number: rank 4 at progress 39 reads 439.
        SCOPED_TRACE(c.rank * 100 + c.progress);
        m_world->observing = c.observing;
        Own(c.rank, c.progress);
        GuildTestMember(u"Newt", 1, 0);
        GuildTestMember(u"Gus", 2, 0);
        const FrameId list = Open();
        const FrameId invitedHint = GuildMemberListGetHint(list, 1), guestHint = GuildMemberListGetHint(list, 2);
        // Compares presence alone: a nonzero text number in the table means that a hint frame must
        // exist.
        EXPECT_EQ(invitedHint != 0, c.invitedHint != 0);
        EXPECT_EQ(guestHint != 0, c.guestHint != 0);
        EXPECT_EQ(GuildMemberListGetInviteEdit(list, 1) != 0, c.invitedEdit);
        EXPECT_EQ(GuildMemberListGetInviteEdit(list, 2) != 0, c.guestEdit);
        // The next case opens its page under the same host and child code, so this one has to go
        // first.
        FrameDestroy(m_page);
    }
    // Losing the rank takes the edits away.
    m_world->observing = false;
    Own(5, 40);
    const FrameId list = Open();
    ASSERT_NE(GuildMemberListGetInviteEdit(list, 1), 0u);
    // Lowers the player's rank to 3 while the page is open. The rank broadcast makes the page
    // resend the invite flag, the list syncs, and AddInviteRows destroys both edits without the
    // page being reopened.
    PartyTestSend(0x11c, {3});
    EXPECT_EQ(GuildMemberListGetInviteEdit(list, 1), 0u);
    EXPECT_EQ(GuildMemberListGetInviteEdit(list, 2), 0u);
}

TEST_F(GuildRosterPageTest, TheTooltipsLinesByRankNamesAndLastSeen) {
    GuildMember m;
    // The sizes are in bytes and include the terminator: four characters and a zero take 10, the
    // five of the note below take 12.
    std::memcpy(m.memberName, u"Wren", 10);
    std::memcpy(m.displayName, u"Wren", 10);
    std::memcpy(m.memberText, u"Third", 12);
    m.rank = 3;
    m.memberStatus = 1;
    m.memberValue2 = 6;
    // Reduces coded lines to comparable words, so both sides of a comparison must go through
    // TextWords.
    auto words = [](const std::vector<std::u16string>& lines) {
        std::vector<std::u16string> w;
        for (const std::u16string& l : lines)
            w.push_back(TextWords(l.c_str()));
        return w;
    };
    const TextCodedString date = GuildDateText(6);
    // Keeps the characters in place for the parameters that point at them, here and in the last
    // check.
    const std::u16string dateCopy = date;
    // Key name and display name are equal here, so no line for a second name appears and four
    // remain.
    std::vector<std::u16string> expected = {
        TextWords(TextEncode(8, {TextParam::Str(7, u"Wren")})),
        TextWords(TextEncode(554, {TextParam::Coded(10, dateCopy.c_str())})),
        TextWords(TextEncode(555, {TextParam::Str(7, u"Third")})),
        TextWords(TextEncode(557, {TextParam::Coded(10, TextEncodeId(494))})),
    };
    EXPECT_EQ(words(GuildMemberTipLines(m, 1000)), expected);
    // Another character of the member's, last seen two hours ago.
    std::memcpy(m.displayName, u"Alto", 10);
    m.memberStatus = 0;
    // The value is in minutes, 120 for two hours. The update time equals the current 1000, so no
    // further time is added.
    m.memberValue1 = 120;
    m.updateTime = 1000;
    const std::vector<std::u16string> lines = words(GuildMemberTipLines(m, 1000));
    // The differing display name adds one line, with the key name, right after the first.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], TextWords(TextEncode(559, {TextParam::Str(7, u"Wren")})));
    const std::u16string ago = GuildLastSeenText(GuildMemberLastSeen(1000, 1000, 120));
    EXPECT_EQ(lines[4], TextWords(TextEncode(38395, {TextParam::Coded(10, TextEncodeId(493)),
                                                     TextParam::Coded(11, ago.c_str())})));
    // Invited members and guests show neither note nor state.
    m.rank = 1;
    EXPECT_EQ(GuildMemberTipLines(m, 1000).size(), 4u);
    // The names still differ, so the date line stays at index 2; for an invited member it uses
    // text 553 instead of 554.
    EXPECT_EQ(words(GuildMemberTipLines(m, 1000))[2],
              TextWords(TextEncode(553, {TextParam::Coded(10, dateCopy.c_str())})));
}

}  // namespace
