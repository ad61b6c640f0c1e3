// Characters in the world: the non-player class table, the per-agent visual
// records, the display entries of party members that are not players, the
// set of character agents the server announced, and the getters with which
// the agent view, the game view and the windows read names, character data,
// appearance and allegiance. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Text/Text.h"

constexpr uint32_t CHAR_CLASS_MONSTER_BASE = 0x20000000u;
constexpr uint32_t CHAR_CLASS_PLAYER_BASE = 0x30000000u;
constexpr uint32_t CHAR_CLASS_INDEX_MASK = 0x0fffffffu;
constexpr uint32_t CHAR_TEXT_NO_AGENT = 3;  // the name of an agent that does not exist
constexpr uint32_t CHAR_TEAM_ANIMAL = 0x616e696d;   // 'anim'
constexpr uint32_t CHAR_TEAM_NONC = 0x6e6f6e63;     // 'nonc'
constexpr uint32_t CHAR_TEAM_NONN = 0x6e6f6e6e;     // 'nonn'

enum : uint32_t {
    CHAR_MSG_VISUAL_NAME = 0x1000001e,   // CharMsgAgentName
    CHAR_MSG_AGENT_ADDED = 0x10000036,   // {u32 agent}
    CHAR_MSG_AGENT_REMOVED = 0x10000037, // {u32 agent}
    CHAR_MSG_PLAYER_VALUE = 0x10000064,  // {u32 player, u32 value}
};

struct CharMsgAgentName {
    uint32_t agent;
    const char16_t* name;
};

// Updates of the character messages.
void CharCliClassSet(uint32_t index, const uint32_t data[8], const char16_t name[]);
void CharCliClassSetComposite(uint32_t index, uint32_t count, const uint32_t values[]);
void CharCliAgentAdd(uint32_t agent);
void CharCliAgentRemove(uint32_t agent);
void CharCliVisualSetScale(uint32_t agent, uint32_t value);
void CharCliVisualSetName(uint32_t agent, const char16_t name[]);
void CharCliDisplayAdd(uint32_t agent, uint32_t partyKey, uint32_t classId);
void CharCliPlayerSetValue(uint32_t player, uint32_t value);
void CharCliSetOwnTeamToken(uint32_t token);

// Getters. An agent, player or class the tables do not hold reads as empty
// (0, null or an empty name), never as a fault.
uint32_t CharCliAgentGetControlled();
const uint32_t* CharCliPlayerGetData(uint32_t player);
uint32_t CharCliPlayerFindByName(const char16_t name[]);
uint32_t CharCliPlayerGetValue(uint32_t player);
// Bit 11 of data word 4 of the own player's record, or the played
// character is a competitive character (CharCliSetOwnCompetitive): the
// player record carries that word as one byte, so its bit 11 never arrives
// from the server, and the character's own summary says it instead.
uint32_t CharCliPlayerHasFlag11();
// Whether the character chosen to play is a competitive character (the
// competitive bit of its summary's appearance record); kept until the next.
void CharCliSetOwnCompetitive(bool competitive);
const char16_t* CharCliPlayerLookupNameText(uint32_t player);
TextCodedString CharCliAgentGetName(uint32_t agent);
const uint32_t* CharCliAgentGetData(uint32_t agent);
const uint32_t* CharCliAgentGetBaseData(uint32_t agent);
const uint32_t* CharCliClassGetData(uint32_t classId);
uint32_t CharCliAgentGetScaleWord(uint32_t agent);
uint32_t CharCliAgentGetDataWord7(uint32_t agent);
uint32_t CharCliAgentGetComposite(uint32_t agent);
uint32_t CharCliAgentGetEquipModel(uint32_t agent, uint32_t slot);
// The item in visible equipment slot 0 to 8 of a character; 0 for an empty
// slot, another slot or an agent without a character.
uint32_t CharCliAgentGetEquipItem(uint32_t agent, uint32_t slot);
// The bundle a character carries (its first item when that is a bundle),
// else 0; the same for the controlled character.
uint32_t CharCliAgentGetBundle(uint32_t agent);
uint32_t CharCliGetControlledBundle();
uint32_t CharCliAgentGetEquipDye(uint32_t agent, uint32_t slot);
uint32_t CharCliCharacterEnumCompositeData(uint32_t agent, uint32_t* cursor, uint32_t* out);
uint32_t CharCliAgentEnum(uint32_t* cursor);
uint32_t CharCliAgentGetAllegiance(uint32_t agent);
bool CharCliAllegianceIsFriendly(uint32_t allegiance);
bool CharCliAgentIsDisplayed(uint32_t agent);
// The non-player class of the agent's display entry, as its class id; 0 without one.
uint32_t CharCliDisplayGetClass(uint32_t agent);
// Whether the agent is a valid target of the type for the controlled
// character; false for an unknown type.
bool CharCliTestTarget(uint32_t targetType, uint32_t agent);
uint32_t CharCliAppearanceGet(uint32_t slot, uint32_t word);
uint32_t CharCliAppearanceSet(uint32_t slot, uint32_t value);

// Binds (true) or unbinds the rows of this module.
void CharCliAgentBind(bool bind);
