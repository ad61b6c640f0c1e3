// Chat delivery and the player table, driven through the character client's
// operations with a frame that listens to the chat broadcasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::u16string;

// Copies the units, because a broadcast text need not outlive the broadcast. The terminator is not
// part of the copy, and a null text becomes an empty string.
Words WordsOf(TextCodedString text) {
    return text ? Words(text, TextCodedLength(text)) : Words();
}

// A coded text: text id 1 with a literal parameter.
Words Line(const Words& literal) {
    // 0x101 is 0x100 + text id 1, 0x107 introduces the literal and the unit 1 ends it. Line(u"ok")
    // is therefore five units long: 0x101, 0x107, o, k, 1.
    return Words{char16_t(0x101), char16_t(0x107)} + literal + Words{char16_t(1)};
}

// One broadcast as the listener saw it. For agent and named chat, channel holds the payload's
// value; extra is the player or the agent, and 0 for the messages that carry neither.
struct Heard {
    uint32_t msg;
    uint32_t channel;
    Words text;
    uint32_t extra;
};

// Each test feeds pieces and deliveries through the public functions and then checks what the
// listening frame collected in heard. TearDown undoes SetUp in reverse order, so the character
// client stops while the frame test base is still up.
class CharChat : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        CharCliStart();
        listener = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        for (uint32_t msg : {COMM_MSG_TEXT, CHAR_MSG_AGENT_CHAT, CHAR_MSG_NAMED_CHAT, CHAR_MSG_PLAYER_CHAT})
            FrameRegisterMsg(listener, msg);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
            switch (hdr.msgId) {
                case COMM_MSG_TEXT: {
                    const auto* p = static_cast<const CommMsgText*>(data);
                    heard.push_back({hdr.msgId, p->channel, WordsOf(p->text), 0});
                    break;
                }
                case CHAR_MSG_PLAYER_CHAT: {
                    const auto* p = static_cast<const CharMsgPlayerChat*>(data);
                    heard.push_back({hdr.msgId, p->channel, WordsOf(p->text), p->player});
                    break;
                }
                case CHAR_MSG_AGENT_CHAT: {
                    const auto* p = static_cast<const CharMsgAgentChat*>(data);
                    heard.push_back({hdr.msgId, p->value, WordsOf(p->text), p->agent});
                    // Copied into the fixture, as the payload holds only a pointer. The named chat
                    // case below stores its sender in the same member.
                    shortText = p->shortText;
                    break;
                }
                case CHAR_MSG_NAMED_CHAT: {
                    const auto* p = static_cast<const CharMsgNamedChat*>(data);
                    heard.push_back({hdr.msgId, p->value, WordsOf(p->text), 0});
                    shortText = p->sender;
                    break;
                }
            }
            return 0;
        };
    }
    void TearDown() override {
        CharCliStop();
        FrameTest::TearDown();
    }
    // c_str() supplies the terminator that CharCliChatAppend measures the piece by, also for
    // pieces cut with substr.
    void Append(const Words& piece) { CharCliChatAppend(piece.c_str()); }

    FrameId listener = 0;
    std::vector<Heard> heard;
    Words shortText;
};

TEST_F(CharChat, PiecesJoinIntoOneLineDeliveredOnce) {
    const Words line = Line(u"Hello there, traveller");
    // The line has 22 characters and 3 coding units, 25 in all. The cuts at 5 and 12 fall inside
    // the literal, so no piece is a complete coded text by itself; the pending size ends at 26
    // with the terminator.
    Append(line.substr(0, 5));
    Append(line.substr(5, 7));
    Append(line.substr(12));
    EXPECT_EQ(CharCliChatPendingUnits(), line.size() + 1);
    // No own player has been set, so player 0 finds no one to take the mark from and the text
    // arrives exactly as sent.
    CharCliDeliverChat(0, 3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, COMM_MSG_TEXT);
    EXPECT_EQ(heard[0].channel, 3u);
    EXPECT_EQ(heard[0].text, line);
    EXPECT_EQ(CharCliChatPendingUnits(), 0u);

    // Another delivery without pieces has no text: logged and dropped.
    GcTestLogCapture log;
    CharCliDeliverChat(0, 3);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(log.Contains(u"Invalid coded string received from server"));
}

TEST_F(CharChat, AnInvalidTextIsDroppedAndTheNextLineStartsClean) {
    GcTestLogCapture log;
    // Uncoded characters fail the validation. CheckedPending empties them at that moment;
    // otherwise the following line would be joined to them and fail as well.
    Append(u"plain words");
    CharCliDeliverChat(0, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.Contains(u"Invalid coded string received from server"));
    EXPECT_EQ(CharCliChatPendingUnits(), 0u);
    const Words line = Line(u"ok");
    Append(line);
    CharCliDeliverChat(0, 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, line);
}

const char16_t kIgnored[] = u"Grumbler";
bool IgnoreGrumbler(const char16_t name[]) {
    return std::u16string(name) == kIgnored;
}

TEST_F(CharChat, IgnoredPlayersAreDroppedAndTheirTextDoesNotLinger) {
    // The ignore test is a static pointer outside the context. CharCliStop in TearDown sets it
    // back to null, so it does not reach the next test.
    CharCliSetIgnoreTest(IgnoreGrumbler);
    const uint32_t data[4] = {0, 0, 0, 0};
    // Storing player 4 gives the table a count of 5, which is what puts player 900 beyond it
    // further down.
    CharCliPlayerSet(4, 77, data, kIgnored);
    Append(Line(u"noise"));
    CharCliDeliverChat(4, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(CharCliChatPendingUnits(), 0u);
    Append(Line(u"noise"));
    CharCliDeliverPlayerChat(4, 1);
    EXPECT_TRUE(heard.empty());
    Append(Line(u"noise"));
    // Here the sender's own string is tested and the table is not consulted.
    CharCliDeliverNamedChat(kIgnored, u"", 2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(CharCliChatPendingUnits(), 0u);
    // A player beyond the table is neither tested nor marked.
    const Words line = Line(u"far away");
    Append(line);
    // 900 has no name to test, so it is not ignored, and 900 is not below the count of 5, so no
    // mark is joined.
    CharCliDeliverChat(900, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, line);
}

TEST_F(CharChat, TheMarkFollowsTheSendersAppearanceAndPlayerZeroIsTheOwnPlayer) {
    // The first of the four words lands in data word 3, the one the mark is read from.
    const uint32_t marked[4] = {1, 0, 0, 0};  // appearance slot 6 set
    const uint32_t plain[4] = {0, 0, 0, 0};
    CharCliPlayerSet(2, 20, marked, u"Aria");
    CharCliPlayerSet(3, 30, plain, u"Borin");
    const Words line = Line(u"hi");
    Append(line);
    CharCliDeliverChat(2, 0);
    Append(line);
    CharCliDeliverChat(3, 0);
    // With player 2 as the own player, the delivery for player 0 below reads player 2's appearance
    // and must give the same text as the first line.
    CharCliSetOwnPlayer(2);
    Append(line);
    CharCliDeliverChat(0, 0);
    // Without the mark: the player form.
    Append(line);
    CharCliDeliverPlayerChat(2, 5);
    ASSERT_EQ(heard.size(), 4u);
    // The joined part is the unit 2 followed by 0x100 + the mark's id: 10 for the marked player,
    // 11 for the plain one.
    EXPECT_EQ(heard[0].text, (line + Words{2, char16_t(0x100 + 10)}));
    EXPECT_EQ(heard[1].text, (line + Words{2, char16_t(0x100 + 11)}));
    EXPECT_EQ(heard[2].text, heard[0].text);
    EXPECT_EQ(heard[3].msg, CHAR_MSG_PLAYER_CHAT);
    EXPECT_EQ(heard[3].text, line);
    EXPECT_EQ(heard[3].extra, 2u);
}

TEST_F(CharChat, PlayerNumbersInTheTextBecomeNames) {
    const uint32_t data[4] = {};
    // A reset is enough to give player 6 a name, although it leaves the record without an agent.
    CharCliPlayerReset(6, u"Aria");
    CharCliPlayerSet(7, 70, data, u"Borin");
    // Both the own number and the own name must be set before the own name replaces the table's
    // name, here Borin, for player 7.
    CharCliSetOwnPlayer(7);
    CharCliSetOwnName(u"Borin the Bold");
    // Text 1 with player parameters 6 and 7 (kinds 13 and 14).
    Append(Words{char16_t(0x101), char16_t(0x100 + 13), char16_t(0x106), char16_t(0x100 + 14), char16_t(0x107)});
    CharCliDeliverAgentChat(55, u"Say", 9);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, CHAR_MSG_AGENT_CHAT);
    EXPECT_EQ(heard[0].extra, 55u);
    EXPECT_EQ(shortText, u"Say");
    const Words aria = WordsOf(CharCliPlayerGetName(6));
    const Words own = WordsOf(CharCliPlayerGetName(7));
    EXPECT_EQ(aria, WordsOf(TextEncode(CHAR_TEXT_PLAYER_NAME, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Aria")})));
    EXPECT_EQ(own, WordsOf(TextEncode(CHAR_TEXT_PLAYER_NAME,
                                      {TextParam::Str(TEXT_PARAM_LITERAL1, u"Borin the Bold")})));
    // The names are nested coded parameters of the line now.
    EXPECT_NE(heard[0].text.find(aria), Words::npos);
    EXPECT_NE(heard[0].text.find(own), Words::npos);
}

TEST_F(CharChat, ThePendingTextHasABound) {
    GcTestLogCapture log;
    const Words line = Line(Words(120, u'x'));
    // Each piece has 120 units. 34 of them fill 4080 units, 4081 with the terminator; the 35th
    // would need 4201, above 4096, so it is refused and the line counts as broken.
    for (unsigned i = 0; i < 40; ++i)
        Append(line.substr(0, 120));
    EXPECT_LE(CharCliChatPendingUnits(), CHAR_CHAT_PENDING_MAX);
    CharCliDeliverChat(0, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.Contains(u"pending chat text longer than"));
    // The failed delivery has cleared the broken flag with the text, so this line starts from
    // nothing and is delivered.
    Append(Line(u"after"));
    CharCliDeliverChat(0, 0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(CharChat, PlayerNumbersOutsideTheTableAreRefused) {
    GcTestLogCapture log;
    const uint32_t data[4] = {1, 2, 3, 4};
    // The first two numbers have class bits set and the third is exactly one past the last valid
    // number. None may enlarge the table, so the count stays 0.
    CharCliPlayerSet(0x30000005, 1, data, u"Classy");
    CharCliPlayerSet(0x7fffffff, 1, data, u"Huge");
    CharCliPlayerReset(CHAR_PLAYERS_MAX, u"Edge");
    EXPECT_EQ(CharCliPlayerCount(), 0u);
    EXPECT_TRUE(log.Contains(u"outside the player table"));
    // 0xffff is the highest number accepted. Storing it brings the count to 0x10000, one above the
    // number.
    CharCliPlayerSet(CHAR_PLAYERS_MAX - 1, 12, data, u"Last");
    EXPECT_EQ(CharCliPlayerCount(), CHAR_PLAYERS_MAX);
    EXPECT_EQ(CharCliPlayerGetAgent(CHAR_PLAYERS_MAX - 1), 12u);
    EXPECT_EQ(CharCliPlayerGetDataWord(CHAR_PLAYERS_MAX - 1, 3), 1u);
    // The second word sent, 2, lands in data word 4, where CharCliPlayerSet adds the bit 8; the
    // result is 10.
    EXPECT_EQ(CharCliPlayerGetDataWord(CHAR_PLAYERS_MAX - 1, 4), 2u | 8u);
    // Removal empties the record and keeps its names.
    CharCliPlayerRemove(CHAR_PLAYERS_MAX - 1);
    EXPECT_EQ(CharCliPlayerGetAgent(CHAR_PLAYERS_MAX - 1), 0u);
    EXPECT_EQ(Words(CharCliPlayerGetNameText(CHAR_PLAYERS_MAX - 1)), u"Last");
    EXPECT_NE(CharCliPlayerGetName(CHAR_PLAYERS_MAX - 1), nullptr);
    // One past the last record there is nothing to find, and the getter answers null without
    // growing the table.
    EXPECT_EQ(CharCliPlayerGetName(CHAR_PLAYERS_MAX), nullptr);
}

}  // namespace
