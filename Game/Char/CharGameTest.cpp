// Into the world and back against the test realm: log in, select a
// character, connect to the game server with every module of protocol 0,
// type a chat line and hear it back as the chat broadcast; the server asks
// for a sent line to be passed on to the authentication server; broken chat
// from the server is dropped with a log line while the connection stays
// usable.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharSheet.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

using Words = std::u16string;

// Each step is started by the result of the one before, which fixes the order without any waiting.
// The sent line comes back as a broadcast, onHeard then has the server send the forward request
// and the value 77, the value's event starts a character select, and the select's event leaves the
// game. The closing event ends the run, and only then are the servers' counters checked.
TEST(CharGame, AChatLineGoesToTheGameServerAndComesBackAsTheChatBroadcast) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    // Longer than the 137 characters a line may have, with characters the
    // coded form escapes.
    const Words line = u"Well met, [friend] \\ " + Words(150, u'z');
    // Has to be set before Run, since the broadcast arrives while Run is going.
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
                              // The current value stays readable during later events, so the event
                              // code is tested as well; 77 alone would match again on events that
                              // have nothing to do with it.
                              if (event.code == NET_EVENT_GAME_VALUE && current == 77) {
                                  // Answered after the forwarded text on the same connection.
                                  NetGameClientCharacterSelect(u"Aria Swift");
                              }
                              // Only the first select event leaves, so a repeated one cannot send
                              // a second leave and upset the count of 1 below.
                              if (event.code == NET_EVENT_CHAR_SELECT && ++selects == 1)
                                  NetGameClientGameLeave();
                              if (event.code == NET_EVENT_GAME_CLOSED) {
                                  // The closing event's data begins with the status word, which is
                                  // compared with GC_GAME_STATUS_LEFT at the end.
                                  memcpy(&closed, event.data.data(), 4);
                                  // Returning true ends the run; false keeps it waiting for
                                  // further events.
                                  return true;
                              }
                              return false;
                          }));
    // The line has 21 + 150 = 171 characters, so the game server must see only its beginning.
    const Words sent = line.substr(0, COMM_CHAT_CHARS);
    ASSERT_EQ(world.heard.size(), 1u);
    // The broadcast arrives in coded form, so the expected text is coded too, while the server's
    // own record below is compared as plain text.
    EXPECT_EQ(world.heard[0], TestGameChatCoded(sent));
    const TestGameStats game = TestGameServerGetStats(world.realm.Game());
    EXPECT_EQ(game.chats, 1u);
    EXPECT_EQ(game.lastChat, sent);
    EXPECT_EQ(game.lastChatParam, 42u);
    EXPECT_EQ(game.leaves, 1u);
    const TestAuthStats auth = TestAuthServerGetStats(world.realm.Auth());
    EXPECT_EQ(auth.texts, 1u);
    // The forwarded text is the whole line of 171 characters, not the shortened one the game
    // server received.
    EXPECT_EQ(auth.lastText, line);
    EXPECT_EQ(closed, uint32_t(GC_GAME_STATUS_LEFT));
}

// One way for the test server to send broken chat, with a piece of the log line the client must
// write for it.
struct BadChat {
    TestGameMode mode;
    const char16_t* logged;
};

class CharGameBadChat : public ::testing::TestWithParam<BadChat> {};

TEST_P(CharGameBadChat, IsDroppedWithALogLineAndTheConnectionStaysUsable) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    // The mode is set before Run, so it already applies when the server answers the chat line.
    TestGameServerSetMode(world.realm.Game(), GetParam().mode);
    GcTestLogCapture log;
    // The leave is tied to hearing a good line, so the run can finish this way only if chat still
    // works despite the broken message.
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
    // Just the good line got through; had the broken chat been passed on, it would have been
    // counted here too.
    ASSERT_EQ(world.heard.size(), 1u);
    EXPECT_EQ(world.heard[0], TestGameChatCoded(u"still here"));
    EXPECT_TRUE(log.Contains(GetParam().logged));
    // The status shows that the connection ended by the client's own leave and not because of the
    // broken chat.
    EXPECT_EQ(closed, uint32_t(GC_GAME_STATUS_LEFT));
    EXPECT_EQ(TestGameServerGetStats(world.realm.Game()).leaves, 1u);
}

// The first two modes share one log text, as both fail on the coded string; the third fails on the
// player instead.
INSTANTIATE_TEST_SUITE_P(Modes, CharGameBadChat,
                         ::testing::Values(BadChat{TEST_GAME_CHAT_INVALID, u"Invalid coded string received from server"},
                                           BadChat{TEST_GAME_CHAT_NO_TEXT, u"Invalid coded string received from server"},
                                           BadChat{TEST_GAME_BAD_PLAYER, u"outside the player table"}));

}  // namespace

namespace {

// The facts of the scene as the client keeps them, read on the game thread
// once the scene's last message has been handled.
struct SceneState {
    // The members start as zero, false or empty. A conditional lookup in ReadScene that finds
    // nothing (account, quest log, marker) therefore leaves a value the test does not expect, and
    // the failure names the member.
    std::u16string account;
    uint32_t available = 0;
    uint32_t players = 0;
    std::u16string ownName;
    uint32_t otherStatus = 0;
    float ownPool = 0;
    uint32_t agents = 0;
    bool wolfDisplayed = false;
    std::u16string wolfName;
    uint32_t wolfModel = 0;
    uint32_t quest = 0;
    std::u16string questLog;
    bool completed = false;
    std::u16string marker;
    uint32_t explored = 0;
    uint32_t mission = 0;
    uint32_t stat4 = 0;
    uint32_t title = 0;
    uint32_t agentValue = 0;
};

// Looks up each fact by the identifiers that the scene builder put into f. Texts are copied into
// strings, so the result can still be checked after the game connection has closed.
SceneState ReadScene(const TestGameSceneFacts& f) {
    SceneState s;
    if (const CharAcctName* record = CharCliGetAccountNameData())
        s.account = record->name;
    s.available = AccountCliGetAvailableCount(7);
    s.players = CharCliPlayerCount();
    s.ownName = CharCliCtx().ownName.Str();
    s.otherStatus = CharCliVitalsGetStatus(f.otherAgent);
    s.ownPool = CharCliVitalsGetPool(f.ownAgent, 0);
    // The cursor starts at 0 and is advanced by the call itself until it returns false.
    for (uint32_t cursor = 0; CharCliAgentEnum(&cursor);)
        ++s.agents;
    s.wolfDisplayed = CharCliAgentIsDisplayed(f.wolfAgent);
    s.wolfName = CharCliCtx().visuals.Find(f.wolfAgent)->name.Str();
    s.wolfModel = CharCliAgentGetComposite(f.wolfAgent);
    CharCliQuestGetActive(&s.quest, nullptr, nullptr);
    CharQuestDescription d{};
    if (CharCliQuestGetDescription(f.quest, &d))
        s.questLog = d.log;
    s.completed = CharCliQuestIsCompleted(f.completedQuest);
    CharMarkerInfo marker;
    if (CharCliMarkerGet(f.marker, &marker))
        s.marker = marker.text;
    // The map is a set of words with one bit per explored cell, so the bits are added up: words
    // 0x5 and 0x1 would give 3.
    for (uint32_t word : CharCliGetMapBits())
        s.explored += uint32_t(__builtin_popcount(word));
    s.mission = CharCliGetMissionCompletion(f.mission);
    s.stat4 = CharCliGetStat(4);
    s.title = CharCliTitleGetValue(2);
    s.agentValue = CharCliAgentValueGet(f.wolfAgent);
    return s;
}

TEST(CharGame, AScriptedSceneFromTheGameServerLeavesTheExpectedCharacterState) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestGameSceneFacts facts;
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    // Also fills facts, which the event callback below needs for the end value and for its
    // lookups.
    const std::vector<std::vector<uint8_t>> scene = TestGameCharacterScene(&facts);
    // The scene follows the ordinary world start, so its messages meet a client that has already
    // been given the start messages.
    script.insert(script.end(), scene.begin(), scene.end());
    TestGameServerSetWorldStart(world.realm.Game(), script);
    GcTestLogCapture log;
    SceneState state;
    bool read = false;
    ASSERT_TRUE(world.Run([] {},
                          [&](const GcTestEvent& event) {
                              uint32_t current, average;
                              GcGameCmdGetValue(&current, &average);
                              // The scene's closing value marks the point where its messages have
                              // been handled. The read flag keeps a later event with the same
                              // value from reading the state again and leaving twice.
                              if (event.code == NET_EVENT_GAME_VALUE && current == facts.endValue && !read) {
                                  read = true;
                                  // Read before the leave, while the client still holds the state
                                  // of the scene.
                                  state = ReadScene(facts);
                                  NetGameClientGameLeave();
                              }
                              return event.code == NET_EVENT_GAME_CLOSED;
                          }));
    // The run also ends if the connection closes early, so this tells a scene that never finished
    // from one that left wrong values.
    ASSERT_TRUE(read);
    EXPECT_EQ(state.account, u"Hollow Keeper");
    EXPECT_EQ(state.available, 3u);
    EXPECT_EQ(state.players, 3u);
    EXPECT_EQ(state.ownName, u"Aria Swift");
    EXPECT_EQ(state.otherStatus, 0x10u);
    EXPECT_EQ(state.ownPool, 250.0f);
    EXPECT_EQ(state.agents, 3u);
    EXPECT_TRUE(state.wolfDisplayed);
    EXPECT_EQ(state.wolfName, u"Grey Wolf");
    EXPECT_EQ(state.wolfModel, 777u);
    EXPECT_EQ(state.quest, facts.quest);
    EXPECT_EQ(state.questLog, u"Started");
    EXPECT_TRUE(state.completed);
    EXPECT_EQ(state.marker, u"Gate");
    EXPECT_EQ(state.explored, facts.exploredCells);
    EXPECT_EQ(state.mission, 3u);
    EXPECT_EQ(state.stat4, 40u);
    EXPECT_EQ(state.title, 7u);
    EXPECT_EQ(state.agentValue, 9u);
    // Nothing of the scene was refused.
    for (const std::u16string& line : log.Lines())
        EXPECT_EQ(line.find(u"dropped"), std::u16string::npos) << std::string(line.begin(), line.end());
}

}  // namespace
