// Heroes and pets. The hero pool holds one record per hero the player owns
// (level, disabled flag, its own equipment look and name); while a hero is
// in the world an activation record ties it to its agent with its AI mode,
// target and commanded point. Pets are agents that follow a character.
// Messages 0x61, 0x62, 0x65, 0x71 to 0x78 and 0xb1 to 0xb3. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Char/CharSorted.h"

constexpr uint32_t CHAR_HERO_POOL_MAX = 256;  // hero ids the pool holds at most
constexpr unsigned CHAR_HERO_NAME_UNITS = 20;  // 19 characters and the terminator
constexpr unsigned CHAR_HERO_LOOK_PIECES = 5;
constexpr uint32_t CHAR_HERO_FLAG_DISABLED = 1;

enum : uint32_t {
    CHAR_MSG_HERO_ACTIVATED = 0x10000038,    // const CharHeroActive*
    CHAR_MSG_HERO_ADDED = 0x10000039,        // const CharHeroData*
    CHAR_MSG_HERO_AI_MODE = 0x1000003a,      // const CharHeroActive*
    CHAR_MSG_HERO_DEACTIVATED = 0x1000003b,  // const CharHeroActive* (a copy)
    CHAR_MSG_HERO_DISABLED = 0x1000003c,     // const CharHeroData*
    CHAR_MSG_HERO_ENABLED = 0x1000003d,      // const CharHeroData*
    CHAR_MSG_HERO_VALUE = 0x1000003e,        // const CharHeroData*
    CHAR_MSG_HERO_TARGET = 0x1000003f,       // const CharHeroActive*
    CHAR_MSG_PET_ADDED = 0x10000049,         // CharMsgAgentValue {agent, AI mode}
    CHAR_MSG_PET_REMOVED = 0x1000004a,       // data word: the agent
    CHAR_MSG_PET_AI_MODE = 0x1000004b,       // CharMsgAgentValue
    CHAR_MSG_PET_TARGET = 0x1000004c,        // CharMsgAgentValue
    CHAR_MSG_HERO_POINT = 0x1000009e,        // CharMsgHeroPoint
    CHAR_MSG_PET_RENAMED = 0x100000ab,       // data word: the agent
};

struct CharHeroData {
    uint32_t hero;
    uint32_t agent;  // while activated, else 0
    uint32_t level;
    uint32_t value1, value2, value3, value4, value5;
    uint32_t flags;  // CHAR_HERO_FLAG_DISABLED
    uint32_t hasLook;
    uint32_t model[CHAR_HERO_LOOK_PIECES];  // item model value << 16 | model index
    uint32_t dye[CHAR_HERO_LOOK_PIECES];
    char16_t name[CHAR_HERO_NAME_UNITS];
};

struct CharHeroActive {
    uint32_t hero;
    uint32_t agent;
    uint32_t inventory;
    uint32_t aiMode;
    float x, y;  // the commanded point, +infinity when none
    uint32_t plane;
    uint32_t spare;
    uint32_t target;
};

struct CharPet {
    uint32_t agent;
    uint32_t owner;
    std::u16string name;
    uint32_t value1;
    uint32_t value2;
    uint32_t aiMode;
    uint32_t target;
};

struct CharMsgAgentValue {
    uint32_t agent;
    uint32_t value;
};
struct CharMsgHeroPoint {
    uint32_t agent;
    float x, y;
    uint32_t plane;
    uint32_t spare;
};

struct CharHeroState {
    std::vector<CharHeroData> pool;  // sorted by hero id
    CharSorted<CharHeroActive> active{CHAR_HERO_POOL_MAX, "hero activation"};
    CharSorted<CharPet> pets{1024, "pet"};
};

void CharHeroReset(CharHeroState& state);

// The values of a pool message: the five further values, the disabled flag
// and (message 0x73) the look.
struct CharHeroAdd {
    uint32_t hero;
    uint32_t level;
    uint32_t values[5];
    uint32_t disabled;
    bool withLook;
    uint32_t hasLook;
    uint32_t model[CHAR_HERO_LOOK_PIECES];
    uint32_t dye[CHAR_HERO_LOOK_PIECES];
    const char16_t* name;
};
void HeroDataAdd(CharHeroState& state, const CharHeroAdd& add);
void HeroActivate(CharHeroState& state, uint32_t hero, uint32_t agent, uint32_t inventory, uint32_t aiMode);
void HeroDeactivate(CharHeroState& state, uint32_t agent);
void HeroDisable(CharHeroState& state, uint32_t hero);
void HeroEnable(CharHeroState& state, uint32_t hero);
void HeroSetPoolValue(CharHeroState& state, uint32_t hero, uint32_t value);
void HeroSetLevel(CharHeroState& state, uint32_t agent, uint32_t level);
void CharHeroSetAiMode(CharHeroState& state, uint32_t agent, uint32_t mode);
void CharHeroSetTarget(CharHeroState& state, uint32_t agent, uint32_t target);
void CommandMoveToPoint(CharHeroState& state, uint32_t agent, float x, float y, uint32_t plane);
void PetAdd(CharHeroState& state, uint32_t agent, uint32_t owner, const char16_t name[], uint32_t value1,
            uint32_t value2, uint32_t aiMode);
void PetRemove(CharHeroState& state, uint32_t agent);
void PetRename(CharHeroState& state, uint32_t agent, const char16_t name[]);
// The agent's character data is gone: its activation and pet records end as
// by 0x74 and 0xb2; an agent with neither changes nothing.
void CharHeroRemoveAgent(CharHeroState& state, uint32_t agent);

// The look a hero takes from the player's equipment (the pool record's own
// look, applied before the request that changes it is sent).
struct CharHeroLook {
    uint32_t flags;  // 0: no own look
    uint32_t model[CHAR_HERO_LOOK_PIECES];
    uint32_t dye[CHAR_HERO_LOOK_PIECES];
    const char16_t* name;  // the account's name for the hero record
};
bool CharHeroSetLook(CharHeroState& state, uint32_t hero, const CharHeroLook& look);

// Bits of the character client's flag word (message 0x5a) that dress a
// hero's look in the costume the player wears instead of the armour below.
constexpr uint32_t CHAR_CLIENT_FLAG_BODY_COSTUME = 0x10;
constexpr uint32_t CHAR_CLIENT_FLAG_HAT_COSTUME = 0x40;
// The player's own equipment slot: the item's packed model (model value <<
// 16 | model index) and its dye; false for an empty slot.
using CharOwnEquipment = bool (*)(uint32_t slot, uint32_t* model, uint32_t* dye);
// The look a hero takes from the player's equipment. A flag word of 0 is no
// own look (every piece 0). Otherwise pieces 0-4 are the armour of slots 2-6;
// with CHAR_CLIENT_FLAG_BODY_COSTUME a body costume in slot 7 replaces pieces
// 0, 1, 3 and 4 by its set's parts 3, 1, 0 and 2 for the primary profession,
// with CHAR_CLIENT_FLAG_HAT_COSTUME a headgear costume in slot 8 replaces
// piece 2; costume pieces keep the worn item's model value and dye. The name
// is the account's, cut to the record.
CharHeroLook CharHeroBuildLook(uint32_t flagWord, uint32_t clientFlags, uint32_t primaryProfession,
                               CharOwnEquipment equipment, const char16_t* accountName);

// Getters: cursor enumeration (start 0, null at the end) and lookups.
const CharHeroActive* CharHeroEnumActive(const CharHeroState& state, unsigned* cursor);
const CharHeroData* CharHeroEnumPool(const CharHeroState& state, unsigned* cursor);
const CharHeroData* CharHeroFind(const CharHeroState& state, uint32_t hero);
bool CharHeroIsDisabled(const CharHeroState& state, uint32_t hero);
const CharHeroActive* CharHeroFindActive(const CharHeroState& state, uint32_t agent);
const CharPet* CharPetFind(const CharHeroState& state, uint32_t agent);
// The character client's own hero records: its active heroes in turn
// (cursor from 0, null at the end) and the active hero of an agent (null
// for none). Null without a character client.
const CharHeroActive* CharCliHeroEnumActive(unsigned* cursor);
const CharHeroActive* CharCliHeroFindByAgent(uint32_t agent);
// The character client's pet record of an agent; null for none.
const CharPet* CharCliPetFindByAgent(uint32_t agent);
