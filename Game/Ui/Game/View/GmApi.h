// The game-UI API: small services through which the UI core and the game
// windows reach game-UI behaviour without knowing the windows: the skill
// icon cache's references, the camera preferences, the display order of
// some option choices, how long a text stays shown, a map's state for the
// world map, the description text of an unlockable item, and whether the
// player may ask the server to focus the camera on another agent or
// player. What these read of the rest of the client (progress bits, party
// members, agent views) comes through GmApiWorld. Game thread only.
#pragma once

#include <cstdint>

// What the API reads of the world; any member may be null (it then answers
// "none", "no" or 0).
struct GmApiWorld {
    bool (*isObserving)();
    uint32_t (*localPlayerId)();
    uint32_t (*controlledAgentId)();
    // The player an agent belongs to (0: not a player's).
    uint32_t (*agentPlayerId)(uint32_t agentId);
    // The local player's own agent exists and is dead.
    bool (*ownAgentDead)();
    bool (*controlledAgentDead)();
    bool (*partyHasPlayer)(uint32_t playerId);
    bool (*partyHasHero)(uint32_t agentId);
    // The character's bit sets: 0 and 1 the two progress sets, 2 the
    // unlocked maps. Words and count of the set; false when there is none.
    bool (*getBitSet)(uint32_t set, const uint32_t** words, uint32_t* count);
    bool (*isMapCompleted)(uint32_t mapId);
    // The constant map record's fields the world map state reads.
    bool (*getMapRecord)(uint32_t mapId, uint32_t* kind, uint32_t* flags, uint32_t* unlockBit,
                         uint32_t* windowState);
    // The skill icon cache (the skill image control's): made on the first
    // reference, dropped at the last.
    void (*iconCacheCreate)();
    void (*iconCacheDestroy)();
    void (*iconCacheAdd)(uint32_t fileId);
    void (*iconCacheTrim)(uint32_t maxEntries);
};
void GmApiSetWorld(const GmApiWorld* world);

// The skill icon cache's references.
void GmApiSkillIconCacheAcquire();
void GmApiSkillIconCacheRelease();
void GmApiSkillIconCachePreload(uint32_t count, const uint32_t fileIds[]);
void GmApiSkillIconCacheTrim();
uint32_t GmApiSkillIconCacheReferences();

// Camera preferences (the options window's hooks).
void GmApiSetCameraFov(float degrees);
void GmApiSetCameraRotationSpeed(float factor);

// {display position, choice index}.
struct GmOptionChoice {
    uint32_t position;
    uint32_t index;
};
// The display order of an option's choices; null and 0 for an option
// without one. Option 0 asks the tournament window (not part of this
// client yet: none).
void GmApiGetOptionChoices(uint32_t option, const GmOptionChoice** table, uint32_t* count);
void GmApiGetOptionChoiceOrder(uint32_t option, const GmOptionChoice** table, uint32_t* count);

// Seconds a decoded text stays shown: 1 + 0.075 per UTF-16 unit.
float GmApiGetTextDisplaySeconds(const char16_t text[]);

// The world map's state of a map: 5 or 10 for map 38 (all three progress
// bits present or not), 10 for a locked map, else its record's state.
constexpr uint32_t GM_MAP_STATE_OPEN = 5;
constexpr uint32_t GM_MAP_STATE_LOCKED = 10;
constexpr uint32_t GM_MAP_NO_UNLOCK_BIT = 1452;
uint32_t GmApiGetMapUnlockState(uint32_t mapId);

// The description text of an unlockable item (100298: none).
constexpr uint32_t GM_TEXT_NONE = 100298;
uint32_t GmApiGetItemUnlockTextId(uint32_t itemType, uint32_t flags);

bool GmApiCanFocusAgent(uint32_t agentId);
bool GmApiCanFocusPlayer(uint32_t playerId);

// Whether bit is set in words (a bit past the words is not).
bool GmApiTestBit(const uint32_t* words, uint32_t count, uint32_t bit);
