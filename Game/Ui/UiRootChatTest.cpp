// The chat log's feed: nothing is kept before the UI enters a game; then
// every chat broadcast becomes one line with its sender.
#include "Game/Ui/UiRootChat.h"

#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds hand-built messages to the chat feed and reads the log back as decoded text. The feed's
// flag and the log are global, so the teardown shuts them down after each test; otherwise lines
// would carry over into the next one. Tests switch the feed on through the playing-state call, as
// the UI does, then compare channel and text of what was kept.
class UiRootChatTest : public ::testing::Test {
protected:
    UiTestTexts m_texts;
    void SetUp() override { ASSERT_TRUE(m_texts.Ready()); }
    void TearDown() override { UiRootChatShutdown(); }

    std::vector<std::pair<uint32_t, std::u16string>> Lines() {
        std::vector<std::pair<uint32_t, std::u16string>> lines;
        uint32_t index = 0, channel = 0;
        uint64_t time = 0;
        // The call moves the index on and returns null past the last line, which ends the walk.
        // The time is read because the call fills it in, but it is left out of the result.
        while (TextCodedString line = ChatLogGetLine(&index, &channel, &time))
            lines.emplace_back(channel, m_texts.Decode(line));
        return lines;
    }
    // Returns an owning string, because the messages carry bare pointers: the test has to keep it
    // in a local until the broadcast is done.
    static std::u16string Coded(uint32_t textId) { return TextEncodeId(textId); }
};

TEST_F(UiRootChatTest, LinesAreKeptOnlyOnceTheUiPlays) {
    const std::u16string apple = Coded(13);
    CommMsgText early{2, apple.c_str()};
    // True although nothing is kept: the message is a chat message, and the feed is merely off.
    EXPECT_TRUE(UiRootChatOnBroadcast(COMM_MSG_TEXT, &early));
    EXPECT_FALSE(ChatLogExists());

    const uint32_t notPlaying[2] = {0, 0}, playing[2] = {1, 0};
    UiRootChatOnPlayingState(notPlaying);
    EXPECT_FALSE(UiRootChatIsFeeding());
    UiRootChatOnPlayingState(playing);
    ASSERT_TRUE(ChatLogExists());
    CommMsgText line{2, apple.c_str()};
    UiRootChatOnBroadcast(COMM_MSG_TEXT, &line);
    // An id outside the four chat messages gives false and leaves the log alone, so one line is
    // expected below, not two.
    EXPECT_FALSE(UiRootChatOnBroadcast(0x10000001, &line));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 2u);
    EXPECT_EQ(lines[0].second, u"orange");
}

TEST_F(UiRootChatTest, ChatLinesNameTheirSender) {
    const uint32_t playing[2] = {1, 0};
    UiRootChatOnPlayingState(playing);
    const std::u16string pear = Coded(14), sword = Coded(16);
    // The null suffix here and the empty one of badName both lead to the plain line; only
    // "[guild]" takes the suffixed format.
    CharMsgNamedChat plain{3, pear.c_str(), u"Mira", nullptr};
    CharMsgNamedChat suffixed{3, sword.c_str(), u"Tam", u"[guild]"};
    // A name from a server that holds a control unit is shown, not obeyed.
    const char16_t hostile[] = {u'E', 1, u'v', 0};
    CharMsgNamedChat badName{4, pear.c_str(), hostile, u""};
    UiRootChatOnBroadcast(CHAR_MSG_NAMED_CHAT, &plain);
    UiRootChatOnBroadcast(CHAR_MSG_NAMED_CHAT, &suffixed);
    UiRootChatOnBroadcast(CHAR_MSG_NAMED_CHAT, &badName);
    // The fourth message has no text and adds no line, hence three lines from four broadcasts.
    CharMsgNamedChat noText{3, nullptr, u"Mira", nullptr};
    UiRootChatOnBroadcast(CHAR_MSG_NAMED_CHAT, &noText);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, u"Mira: pear");
    EXPECT_EQ(lines[1].second, u"Tam: sword [guild]");
    EXPECT_EQ(lines[2].first, 4u);
    EXPECT_EQ(lines[2].second, u"E\uFFFDv: pear");
}

TEST_F(UiRootChatTest, AgentLinesFromAnAgentWithAnEmptyNameShowAnEmptySender) {
    const uint32_t playing[2] = {1, 0};
    UiRootChatOnPlayingState(playing);
    // A player agent whose player the server never named has the empty name.
    CharCliAgentCreate(40, CHAR_CLASS_PLAYER_BASE | 7);
    ASSERT_EQ(std::u16string(CharCliAgentGetName(40)), u"");
    const std::u16string pear = Coded(14);
    CharMsgAgentChat line{3, pear.c_str(), nullptr, 40, 0};
    UiRootChatOnBroadcast(CHAR_MSG_AGENT_CHAT, &line);
    // The agent goes before the log is read, so the kept line must decode without it.
    CharCliAgentDestroy(40);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, u": pear");
}

TEST_F(UiRootChatTest, ShuttingDownClearsTheLogAndStopsTheFeed) {
    // The second word alone is enough to start the feed; the other tests use the first.
    const uint32_t playing[2] = {0, 1};
    UiRootChatOnPlayingState(playing);
    EXPECT_TRUE(UiRootChatIsFeeding());
    UiRootChatShutdown();
    EXPECT_FALSE(ChatLogExists());
    const std::u16string apple = Coded(13);
    // With the flag down, a late message must not bring the log back.
    CommMsgText line{2, apple.c_str()};
    UiRootChatOnBroadcast(COMM_MSG_TEXT, &line);
    EXPECT_FALSE(ChatLogExists());
}

}  // namespace
