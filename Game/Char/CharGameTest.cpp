// Into the world and back against the test realm: log in, select a
// character, connect to the game server with every module of protocol 0,
// type a chat line and hear it back as the chat broadcast; the server asks
// for a sent line to be passed on to the authentication server; broken chat
// from the server is dropped with a log line while the connection stays
// usable.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::u16string;

TEST(CharGame, AChatLineGoesToTheGameServerAndComesBackAsTheChatBroadcast) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    // Longer than the 137 characters a line may have, with characters the
    // coded form escapes.
    const Words line = u"Well met, [friend] \\ " + Words(150, u'z');
    world.onHeard = [&] {
        // The server asks for the first sent line to go to the
        // authentication server, then reports a value that tells the test
        // the request was handled.
        const uint32_t forward[2] = {COMM_MSG_FORWARD, 0};
        TestGameServerSendAll(world.realm.Game(), forward, sizeof(forward));
        const GameSrvU32 value{GAME_SRV_VALUE, 77};
        TestGameServerSendAll(world.realm.Game(), &value, sizeof(value));
    };
    unsigned selects = 0;
    uint32_t closed = 0;
    ASSERT_TRUE(world.Run([&] { EXPECT_TRUE(CommCliSendChat(line.c_str(), 42)); },
                          [&](const GcTestEvent& event) {
                              uint32_t current, average;
                              GcGameCmdGetValue(&current, &average);
                              if (event.code == NET_EVENT_GAME_VALUE && current == 77) {
                                  // Answered after the forwarded text on the same connection.
                                  NetGameClientCharacterSelect(u"Aria Swift");
                              }
                              if (event.code == NET_EVENT_CHAR_SELECT && ++selects == 1)
                                  NetGameClientGameLeave();
                              if (event.code == NET_EVENT_GAME_CLOSED) {
                                  memcpy(&closed, event.data.data(), 4);
                                  return true;
                              }
                              return false;
                          }));
    const Words sent = line.substr(0, COMM_CHAT_CHARS);
    ASSERT_EQ(world.heard.size(), 1u);
    EXPECT_EQ(world.heard[0], TestGameChatCoded(sent));
    const TestGameStats game = TestGameServerGetStats(world.realm.Game());
    EXPECT_EQ(game.chats, 1u);
    EXPECT_EQ(game.lastChat, sent);
    EXPECT_EQ(game.lastChatParam, 42u);
    EXPECT_EQ(game.leaves, 1u);
    const TestAuthStats auth = TestAuthServerGetStats(world.realm.Auth());
    EXPECT_EQ(auth.texts, 1u);
    EXPECT_EQ(auth.lastText, line);
    EXPECT_EQ(closed, uint32_t(GC_GAME_STATUS_LEFT));
}

struct BadChat {
    TestGameMode mode;
    const char16_t* logged;
};

class CharGameBadChat : public ::testing::TestWithParam<BadChat> {};

TEST_P(CharGameBadChat, IsDroppedWithALogLineAndTheConnectionStaysUsable) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestGameServerSetMode(world.realm.Game(), GetParam().mode);
    GcTestLogCapture log;
    world.onHeard = [] { NetGameClientGameLeave(); };
    uint32_t closed = 0;
    ASSERT_TRUE(world.Run([&] { CommCliSendChat(u"still here", 0); },
                          [&](const GcTestEvent& event) {
                              if (event.code == NET_EVENT_GAME_CLOSED) {
                                  memcpy(&closed, event.data.data(), 4);
                                  return true;
                              }
                              return false;
                          }));
    ASSERT_EQ(world.heard.size(), 1u);
    EXPECT_EQ(world.heard[0], TestGameChatCoded(u"still here"));
    EXPECT_TRUE(log.Contains(GetParam().logged));
    EXPECT_EQ(closed, uint32_t(GC_GAME_STATUS_LEFT));
    EXPECT_EQ(TestGameServerGetStats(world.realm.Game()).leaves, 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, CharGameBadChat,
                         ::testing::Values(BadChat{TEST_GAME_CHAT_INVALID, u"Invalid coded string received from server"},
                                           BadChat{TEST_GAME_CHAT_NO_TEXT, u"Invalid coded string received from server"},
                                           BadChat{TEST_GAME_BAD_PLAYER, u"outside the player table"}));

}  // namespace
