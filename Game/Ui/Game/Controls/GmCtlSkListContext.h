// The skill lists' memory of open groups: for the controlled character
// (user slot 0) and each hero (slot hero index + 1) it keeps which groups of
// which kind of list and grouping are open, so a list closed and opened
// again shows its groups as the player left them, and it opens an
// attribute's group as soon as the character gains a first rank in it.
// One instance for the program; it is not saved. The game view clears it
// when it leaves the game and refreshes it when it enters.
//
// Agents, heroes, attributes and the broadcast are reached through a table
// (SkillListContextWorld) that defaults to the character and mission
// clients and the frame system, so tests can put their own in its place.
// Game thread only.
#pragma once

#include <cstdint>

constexpr unsigned SKILL_LIST_USERS = 39;
constexpr uint32_t SKILL_LIST_HERO_INDEX_NONE = 38;
constexpr uint32_t GM_CTL_SKILL_LIST_PREF_TYPES = 5;
constexpr uint32_t GM_CTL_SKILL_LIST_PREF_TYPE_NONE = 5;  // a list that remembers nothing
constexpr uint32_t GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES = 1;
constexpr uint32_t SKILL_LIST_SORT_METHODS = 8;
constexpr uint32_t SKILL_LIST_SORT_BY_ATTRIBUTE = 0;
// Group keys up to this one of the by-attribute grouping are attribute groups.
constexpr uint32_t SKILL_LIST_ATTRIBUTE_KEY_LAST = 50;
constexpr uint32_t SKILL_LIST_ATTRIBUTES = 51;

enum : uint32_t {
    UI_MSG_SKILL_LIST_GROUP_EXPANDED = 0x100001B6,  // SkillListGroupExpanded
};

struct SkillListGroupExpanded {
    uint32_t agentId;
    uint32_t prefType;
    uint32_t sortMethod;
    uint32_t groupKey;
    uint32_t expanded;
};

struct SkillListPlayerCharacter {
    uint32_t agentId;
    uint32_t playerId;
};

struct SkillListContextWorld {
    uint32_t (*controlledAgent)();  // 0 when none
    // The hero index of the agent's hero; false when the agent is no hero.
    bool (*heroIndex)(uint32_t agent, uint32_t* index);
    // Whether the agent has a rank in the attribute.
    bool (*hasAttribute)(uint32_t agent, uint32_t attribute);
    uint32_t (*localPlayerId)();
    // The agent of the next hero from *cursor (start 0); 0 at the end.
    uint32_t (*heroAgentEnum)(unsigned* cursor);
    void (*broadcast)(const SkillListGroupExpanded& msg);
};
// The table in use; null restores the defaults.
void SkillListContextSetWorld(const SkillListContextWorld* world);

uint32_t SkillListContextIsExpanded(uint32_t agentId, uint32_t prefType, uint32_t sortMethod, uint32_t groupKey);
void SkillListContextToggleExpanded(uint32_t agentId, uint32_t prefType, uint32_t sortMethod, uint32_t groupKey);
void SkillListContextAttributeChanged(uint32_t agentId, uint32_t attribute);
void SkillListContextRefreshUser(uint32_t agentId);
void SkillListContextRefreshAll();
void SkillListContextPlayerCharacterChanged(const SkillListPlayerCharacter& msg);
void SkillListContextClear();

// The state a group has before anyone opened or closed it.
uint32_t SkillListContextDefaultState(uint32_t prefType, uint32_t sortMethod, uint32_t groupKey);
