// The test realm's game server (protocol 0) on a port of 127.0.0.1: it takes
// a client handed over by the realm's authentication server (the 64-byte
// connect data, then the key exchange), sends a scripted world start, answers
// the client-information and ping messages, echoes every chat line back as a
// chat delivery, keeps the character's preference record (0x45) and hands it
// back (0xb4) to the next client that enters, as the real server does, and
// closes the socket when the client leaves. Bad-input
// modes send what a broken or hostile server would, so the client's handling
// of each can be tested.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Game/Net/Cli/GcProto.h"
#include "Tools/TestRealm/TestGameItem.h"

enum TestGameMode : unsigned {
    TEST_GAME_NORMAL,
    TEST_GAME_BAD_ID,          // after the world start: a message id the protocol does not have
    TEST_GAME_BAD_STRING,      // after the world start: a notice whose text is longer than its field
    TEST_GAME_BAD_FLOOD,       // after the world start: a bad message id, then hundreds more, each sent alone
    TEST_GAME_REASON,          // after the world start: 0xb with reason 23 (the server ends the connection)
    TEST_GAME_CHAT_INVALID,    // each echo is preceded by a line whose coded text is invalid
    TEST_GAME_CHAT_NO_TEXT,    // each echo is preceded by a delivery without its text
    TEST_GAME_BAD_PLAYER,      // each echo is preceded by player records of numbers the client must refuse
    TEST_GAME_MODES,
};

struct TestGameStats {
    unsigned connects = 0;
    unsigned agreed = 0;       // key exchanges completed
    unsigned systemInfos = 0;  // 0xa received
    unsigned clientInfos = 0;  // 0xb received
    unsigned pingReplies = 0;  // 0x9 received
    uint32_t lastFrameTime = 0;
    unsigned leaves = 0;       // 0x8 received
    unsigned chats = 0;        // chat lines received
    std::u16string lastChat;
    uint32_t lastChatParam = 0;
    std::u16string userAgent;
    std::u16string osLabel;
    std::vector<uint8_t> connectData;  // the last client's 64 bytes
    unsigned characterRecords = 0;           // 0x45 received
    std::vector<uint8_t> characterRecord;    // the record kept (at most 256 bytes)
    std::vector<uint32_t> received;    // every message id received, in order
    std::vector<std::vector<uint8_t>> messages;  // and each message as decoded
    // Of every client whose key exchange was done: its connect data's server
    // key and map id (the words after the program id), in order.
    std::vector<uint32_t> connectKeys;
    std::vector<uint32_t> connectMaps;
};

// A scene's answers to a client: called with id 0 once the client's world
// start went out, and with each message the client sends but its message 0
// (its answer to a trade request, which the realm's trade partner takes);
// the messages returned go to that client. connectData: the client's 64
// connect bytes.
using TestGameResponder = std::function<std::vector<std::vector<uint8_t>>(
    uint32_t id, const std::vector<uint8_t>& msg, const std::vector<uint8_t>& connectData)>;

// A scene's clock: called every period for each client whose world
// started, with its connect data; the messages returned go to that client.
using TestGameTicker = std::function<std::vector<std::vector<uint8_t>>(const std::vector<uint8_t>& connectData)>;

struct TestGameServer;

// On loopback address addr (host order, 127.x.y.z); port 0: the system
// chooses. modules: the rows of protocol 0 the server speaks (the client's
// list). Null when the port cannot be listened on.
TestGameServer* TestGameServerStart(uint32_t addr, unsigned port, const GcProtoModule* const modules[],
                                    unsigned count);
unsigned TestGameServerGetPort(const TestGameServer* server);
void TestGameServerSetMode(TestGameServer* server, TestGameMode mode);
// How the scripted trade partner answers the client's trade requests.
void TestGameServerSetTradeMode(TestGameServer* server, TestTradeMode mode);
// Message structs (u32 id, then the fields as the definition gives them)
// sent to each client once its key exchange is done.
void TestGameServerSetWorldStart(TestGameServer* server, const std::vector<std::vector<uint8_t>>& messages);
// Sends a message struct to every client whose key exchange is done; the
// number of clients it went to.
unsigned TestGameServerSendAll(TestGameServer* server, const void* msg, unsigned bytes);
TestGameStats TestGameServerGetStats(TestGameServer* server);
// Another instance of the same server: it listens on the same port of a
// further loopback address (the client keeps its configured port and takes
// the host from the server bytes it is given). False when it cannot listen.
bool TestGameServerListenAlso(TestGameServer* server, uint32_t addr);
// Set before clients connect; null: none.
void TestGameServerSetResponder(TestGameServer* server, TestGameResponder responder);
// Starts the scene's clock (once; a later call replaces the ticker). A
// client busy with a message of its own skips that tick.
void TestGameServerSetTicker(TestGameServer* server, unsigned periodMs, TestGameTicker ticker);
// Closes every client's socket, as a lost connection would.
void TestGameServerDropAll(TestGameServer* server);
void TestGameServerStop(TestGameServer* server);

// The coded text the server delivers for a chat line: text id 8 with the
// line as its first literal parameter.
std::u16string TestGameChatCoded(const std::u16string& line);
// A sent chat line as the server passes it on: without the channel
// designator the client put first (and a whisper's receiver).
std::u16string TestGameChatSpoken(const std::u16string& line);
// The default world start: a ping, a reported value and the player's own
// name and player record.
std::vector<std::vector<uint8_t>> TestGameDefaultWorldStart(const std::u16string& characterName);
