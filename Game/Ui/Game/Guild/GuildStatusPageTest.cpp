// The guild status tab: the message panel's buttons by rank and state,
// editing, cancelling and submitting the message of the day, messages that
// arrive while editing, losing the rank while editing, and the history
// newest first.
#include "Game/Ui/Game/Guild/GuildStatusPage.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Drives the status tab through the frame system: clicks go in as button notifications, guild
// changes as hand-built server messages, and the controls are then read back. Guild runs before
// Open, so the page finds a guild, a rank and a message when it is created; messages sent after
// Open reach the panels as broadcasts instead. The button rules are also tested directly, without
// any frame.
class GuildStatusPageTest : public GuildWinTest {
protected:
    // Joins a guild at the given rank and then delivers its message of the day. Message 0x12e
    // carries the text first and the author second.
    void Guild(uint32_t rank) {
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns"});
        GuildTestJoin(3, 3, rank);
        PartyTestMsg(0x12e).S(u"Meet at dusk").S(u"Wren").Send();
    }
    void Open() {
        m_host = MakeParent({0, 0}, {800, 600});
        m_page = Make(m_host, GuildStatusPageProc, 0, 1, {10, 10}, {400, 500});
        Pass();
    }
    FrameId Motd(uint32_t code) { return FrameGetChild(FrameGetChild(m_page, GUILD_STATUS_CODE_MOTD), code); }
    FrameId History() { return FrameGetChild(m_page, GUILD_STATUS_CODE_HISTORY); }
    void Click(uint32_t code) { FrameNotify(Motd(code), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    std::u16string EditText() {
        char16_t text[GUILD_MOTD_CHARS] = {};
        CtlEditGetText(Motd(GUILD_MOTD_CODE_EDIT), text, GUILD_MOTD_CHARS);
        return text;
    }
    std::u16string Author() { return CtlTextGetCodedText(Motd(GUILD_MOTD_CODE_AUTHOR)); }
    // No text becomes an empty string, because a std::u16string must not be built from a null
    // pointer.
    static std::u16string Coded(TextCodedString coded) { return coded ? std::u16string(coded) : u""; }
    FrameId m_host = 0, m_page = 0;
};

TEST(GuildMotdButtons, ByRankAndState) {
    struct Case {
        uint32_t rank;
        bool editing;
        GuildMotdButtons b;
    };
    // Ranks 3 and 4 lie on either side of the officer limit. Rank 3 is also tried while editing,
    // to show that the rank outweighs the state.
    const Case cases[] = {{3, false, {false, false, false, false}}, {3, true, {false, false, false, false}},
                          {4, false, {true, true, false, false}},   {5, true, {true, false, true, true}}};
    for (const Case& c : cases) {
        const GuildMotdButtons b = GuildMotdDecideButtons(c.rank, c.editing);
        EXPECT_EQ(b.shown, c.b.shown);
        EXPECT_EQ(b.editEnabled, c.b.editEnabled);
        EXPECT_EQ(b.cancelEnabled, c.b.cancelEnabled);
        EXPECT_EQ(b.submitEnabled, c.b.submitEnabled);
    }
}

TEST_F(GuildStatusPageTest, AnOfficerEditsAndSubmits) {
    Guild(4);
    Open();
    EXPECT_EQ(EditText(), u"Meet at dusk");
    EXPECT_EQ(Author(), Coded(GuildMotdAuthorText(u"Wren")));
    EXPECT_TRUE(CtlEditIsReadOnly(Motd(GUILD_MOTD_CODE_EDIT)));
    Click(GUILD_MOTD_CODE_EDIT_BTN);
    EXPECT_FALSE(CtlEditIsReadOnly(Motd(GUILD_MOTD_CODE_EDIT)));
    // 578 repeats the page's kTextEditing, which is private to its source, so the two must change
    // together.
    EXPECT_EQ(Author(), Coded(TextEncodeId(578)));
    CtlEditSetText(Motd(GUILD_MOTD_CODE_EDIT), u"Raid at noon");
    // Throws away whatever joining and opening have sent, so that the count below covers the
    // submit alone.
    TakeSent();
    Click(GUILD_MOTD_CODE_SUBMIT);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // Word 0 is the request's id and word 1 its transaction.
    EXPECT_EQ(sent[0][0], 0xbeu);
    EXPECT_EQ(sent[0][1], 0u);  // no transaction: nothing is shown for it
    EXPECT_TRUE(CtlEditIsReadOnly(Motd(GUILD_MOTD_CODE_EDIT)));
    EXPECT_TRUE(FrameIsEnabled(Motd(GUILD_MOTD_CODE_EDIT_BTN)));
    // An empty message clears the author line.
    Click(GUILD_MOTD_CODE_EDIT_BTN);
    CtlEditSetText(Motd(GUILD_MOTD_CODE_EDIT), u"");
    Click(GUILD_MOTD_CODE_SUBMIT);
    EXPECT_EQ(Author(), u"");
}

TEST_F(GuildStatusPageTest, AMessageArrivingWhileEditingWaitsForCancel) {
    Guild(5);
    Open();
    Click(GUILD_MOTD_CODE_EDIT_BTN);
    CtlEditSetText(Motd(GUILD_MOTD_CODE_EDIT), u"Half typed");
    PartyTestMsg(0x12e).S(u"Gates close early").S(u"Ash").Send();
    // The panel returns from the broadcast before it touches the edit, so the typed text survives.
    EXPECT_EQ(EditText(), u"Half typed");
    Click(GUILD_MOTD_CODE_CANCEL);
    // Cancel reads the message from the guild client, so this also shows that the client stored it
    // while the panel was passing it over.
    EXPECT_EQ(EditText(), u"Gates close early");
    EXPECT_EQ(Author(), Coded(GuildMotdAuthorText(u"Ash")));
}

TEST_F(GuildStatusPageTest, LosingTheRankWhileEditingLeavesEditing) {
    Guild(4);
    Open();
    Click(GUILD_MOTD_CODE_EDIT_BTN);
    // Lowers the rank from 4 to 3 while Cancel is enabled, which takes the panel through its own
    // Cancel and brings the stored message back.
    PartyTestSend(0x11c, {3});
    EXPECT_TRUE(CtlEditIsReadOnly(Motd(GUILD_MOTD_CODE_EDIT)));
    EXPECT_FALSE(FrameIsShown(Motd(GUILD_MOTD_CODE_EDIT_BTN)));
    EXPECT_FALSE(FrameIsShown(Motd(GUILD_MOTD_CODE_SUBMIT)));
    // A member never sees the buttons.
    EXPECT_EQ(EditText(), u"Meet at dusk");
}

TEST_F(GuildStatusPageTest, NewEventsComeFirst) {
    Guild(3);
    const std::u16string first = TextEncodeId(1), second = TextEncodeId(2);
    // Sent before Open, this event comes in through the panel's loading loop; the one sent after
    // Open comes in as a broadcast. Both ways of adding a line are covered.
    PartyTestMsg(0x11e).U(100).S(first).Send();
    Open();
    ASSERT_EQ(GuildHistoryGetLineCount(History()), 1u);
    PartyTestMsg(0x11e).U(200).S(second).Send();
    ASSERT_EQ(GuildHistoryGetLineCount(History()), 2u);
    EXPECT_EQ(CtlTextGetCodedText(GuildHistoryGetLine(History(), 0)), Coded(GuildHistoryEventText(200, second.c_str())));
    EXPECT_EQ(CtlTextGetCodedText(GuildHistoryGetLine(History(), 1)), Coded(GuildHistoryEventText(100, first.c_str())));
    // A text that is not coded reads as empty.
    EXPECT_EQ(Coded(GuildHistoryEventText(1, u"plain")), Coded(GuildHistoryEventText(1, nullptr)));
}

}  // namespace
