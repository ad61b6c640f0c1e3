// The character client: the client's copy of the characters in the world,
// fed by the character protocol. This holds what the chat needs so far: the
// player table (names and character data), the own player and name, and the
// pending chat text; later modules add their state to the same context.
// Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Text/Text.h"

constexpr uint32_t CHAR_CLASS_BASE_MASK = 0xf0000000u;
// Player numbers the table accepts: a server cannot make it grow further.
constexpr uint32_t CHAR_PLAYERS_MAX = 0x10000;
// Text id of a player's coded name: its one literal parameter is the name.
constexpr uint32_t CHAR_TEXT_PLAYER_NAME = 2729;
constexpr unsigned CHAR_DATA_WORDS = 8;
// The pending chat text never grows beyond this many units.
constexpr unsigned CHAR_CHAT_PENDING_MAX = 4096;

// Frame messages the character client broadcasts for chat.
enum : uint32_t {
    COMM_MSG_TEXT = 0x1000007e,         // CommMsgText: a player's line on a channel
    CHAR_MSG_AGENT_CHAT = 0x1000007f,   // CharMsgAgentChat
    CHAR_MSG_NAMED_CHAT = 0x10000080,   // CharMsgNamedChat
    CHAR_MSG_PLAYER_CHAT = 0x10000081,  // CharMsgPlayerChat
};

struct CommMsgText {
    uint32_t channel;
    TextCodedString text;
};
struct CharMsgAgentChat {
    uint32_t value;
    TextCodedString text;
    const char16_t* shortText;
    uint32_t agent;
    uint32_t zero;
};
struct CharMsgNamedChat {
    uint32_t value;
    TextCodedString text;
    const char16_t* sender;
    const char16_t* second;
};
struct CharMsgPlayerChat {
    uint32_t channel;
    TextCodedString text;
    uint32_t player;
};

// Whether the user ignores a sender (by plain name); the friend client's
// answer once it exists. Null: nobody is ignored.
using CharCliIgnoreTest = bool (*)(const char16_t name[]);

// Creates the context and binds the handlers of the rows built so far.
void CharCliStart();
// Unbinds and frees the context.
void CharCliStop();
// Empties the context as a new game connection starts.
void CharCliReset();
void CharCliSetIgnoreTest(CharCliIgnoreTest test);

// Players (messages 0x57, 0x58, 0x59, 0xae).
void CharCliPlayerReset(uint32_t player, const char16_t name[]);
void CharCliPlayerSet(uint32_t player, uint32_t agent, const uint32_t data[4], const char16_t name[]);
void CharCliPlayerRemove(uint32_t player);
void CharCliSetOwnName(const char16_t name[]);
void CharCliSetOwnPlayer(uint32_t player);
uint32_t CharCliGetOwnPlayer();
// The own name when the player is the own one and it is set, else the
// player's coded name; null beyond the table and for a player without a name.
TextCodedString CharCliPlayerGetName(uint32_t player);
// The plain name; null beyond the table.
const char16_t* CharCliPlayerGetNameText(uint32_t player);
uint32_t CharCliPlayerGetAgent(uint32_t player);
// A player's character data word (0 beyond the table).
uint32_t CharCliPlayerGetDataWord(uint32_t player, unsigned word);
uint32_t CharCliPlayerCount();

// Chat delivery (messages 0x5c to 0x60).
void CharCliChatAppend(const char16_t piece[]);
void CharCliDeliverChat(uint32_t player, uint32_t channel);
void CharCliDeliverAgentChat(uint32_t agent, const char16_t shortText[], uint32_t value);
void CharCliDeliverNamedChat(const char16_t sender[], const char16_t second[], uint32_t value);
void CharCliDeliverPlayerChat(uint32_t player, uint32_t channel);
// Units of the pending chat text, its terminator included (0: empty).
unsigned CharCliChatPendingUnits();
