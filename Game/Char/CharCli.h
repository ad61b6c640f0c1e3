// The character client: the client's copy of the characters in the world,
// fed only by the character protocol. Its state is one context per property
// context (slot 11); the windows read it through getters whose pointers stay
// valid until the next character message. Game thread only.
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

// Creates the context and binds the handlers of the character rows.
void CharCliStart();
// Unbinds the handlers and frees the context of the current property context.
void CharCliStop();
void CharCliSetIgnoreTest(CharCliIgnoreTest test);

// The slot-11 lifecycle. Create and destroy run with the property context;
// the reset runs when the client leaves a game: it empties what belongs to
// the game and keeps what belongs to the account (completed quests, the
// explored map, mission completion, title texts, the extra bits, the sheet
// value of 0xec and the live character objects).
uintptr_t CharCliContextCreate();
void CharCliContextDestroy(uintptr_t context);
void CharCliContextReset();

// What the character client asks of the modules around it; each may be null
// while that module does not exist, and then the answer is "none".
struct CharCliWorld {
    // The mission client: the kind of the current map (MISSION_MAP_*) and
    // the i-th party of a party key (false when there is none).
    uint32_t (*mapKind)() = nullptr;
    bool (*findParty)(uint32_t partyKey, uint32_t i, uint32_t* party) = nullptr;
    // The party client.
    void (*partyAddAgent)(uint32_t party, uint32_t agent) = nullptr;
    void (*partyRemoveAgent)(uint32_t party, uint32_t agent) = nullptr;
    bool (*partyHasAgent)(uint32_t agent) = nullptr;
    bool (*partyHasPlayer)(uint32_t player) = nullptr;
    // The agent subsystem: an agent's team token.
    uint32_t (*teamToken)(uint32_t agent) = nullptr;
    // The agent view.
    void (*characterRemoved)(uint32_t agent) = nullptr;
    void (*setCharacterLook)(uint32_t agent, uint32_t word5, uint32_t word6) = nullptr;
    // The agent view's event and status operations, and the agent clock.
    void (*view)(const struct CharViewCall& call) = nullptr;
    uint32_t (*syncTime)() = nullptr;
    // The agent view's deferred call (once per frame); null: at once.
    void (*callLater)(void (*func)()) = nullptr;
    // The download of a data file the server asks for (flags 0x14).
    void (*requestFile)(uint32_t fileId) = nullptr;
    // Sounds kept on the server's request.
    void (*soundStop)(uint32_t handle, uint32_t fadeMs) = nullptr;
    // The item client: the player's own equipment slot as a packed model
    // (model value << 16 | model index) and dye; false when it is empty.
    bool (*ownEquipment)(uint32_t slot, uint32_t* model, uint32_t* dye) = nullptr;
    // The mission client: the account name of the own player.
    const char16_t* (*ownAccountName)() = nullptr;
};
void CharCliSetWorld(const CharCliWorld& world);
const CharCliWorld& CharCliGetWorld();

// The agent subsystem's factory for agent definition 1 (a character): each
// new character agent gets a character object, linked at the tail of the
// context's object list; its status starts as the agent's vitals status when
// a vitals message has named the agent. Null (logged) for an agent that has
// one already. The destroy ends the object with its agent.
struct CharObject;
CharObject* CharCliAgentCreate(uint32_t agent, uint32_t classId);
void CharCliAgentDestroy(uint32_t agent);
// The character object of an agent; null for agent 0 or one without.
CharObject* CharCliObjectFind(uint32_t agent);
// Called after an object is created and before it is destroyed (the
// character object module's own state); null: none.
using CharObjectHook = void (*)(CharObject* object);
void CharCliSetObjectHooks(CharObjectHook created, CharObjectHook destroyed);

// Steps the cursor through the constant skill table from the skill after it:
// 1 at the first skill of kind 1 whose key word (bytes 8 to 11) is key and
// whose profession, attribute and title bytes with the zero byte after them
// read as secondKey; 0 at the end.
uint32_t CharCliFindSkill(uint32_t key, uint32_t secondKey, uint32_t* cursor);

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
