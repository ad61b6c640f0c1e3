// The skill list's rules apart from its frames: the eight grouping
// strategies (group key, sort code and title of a skill), the order of
// groups and of entries, the item ids of an entry's copies, the grid of
// entries, the stat badges a list row and the skill card make, the tag of
// an entry and the row's name colour. Pure functions over the skill's
// record, shared by the list, its groups and entries, the card and their
// tests. Game thread only (titles are built with the text system).
#pragma once

#include "Game/Const/ConstSkill.h"

#include <cstdint>
#include <string>

constexpr unsigned SKILL_LIST_VIEW_MODES = 3;
constexpr uint32_t SKILL_LIST_VIEW_NONE = 3;

enum : uint32_t {
    SKILL_LIST_SORT_ATTRIBUTE = 0,
    SKILL_LIST_SORT_CAMPAIGN = 1,
    SKILL_LIST_SORT_COST = 2,
    SKILL_LIST_SORT_ELITE = 3,
    SKILL_LIST_SORT_PROFESSION = 4,
    SKILL_LIST_SORT_RECHARGE = 5,
    SKILL_LIST_SORT_TYPE = 6,
    SKILL_LIST_SORT_ACTIVATION = 7,
};

// An entry of a skill list {skill id (not 0), flags}.
struct GmCtlSkListEntryRec {
    uint32_t skillId;
    uint32_t flags;
};
static_assert(sizeof(GmCtlSkListEntryRec) == 8);
enum : uint32_t {
    GM_CTL_SKILL_ENTRY_FLAG_GREY = 0x1,
    GM_CTL_SKILL_ENTRY_FLAG_TAG_A = 0x2,  // text 903
    GM_CTL_SKILL_ENTRY_FLAG_TAG_B = 0x4,  // text 904
    GM_CTL_SKILL_ENTRY_FLAGS = 0x7,
};

// Text ids of the groups' titles and the entries' tags.
enum : uint32_t {
    GM_CTL_SKILL_LIST_TEXT_NO_ATTRIBUTE = 886,
    GM_CTL_SKILL_LIST_TEXT_CORE_CAMPAIGN = 888,
    GM_CTL_SKILL_LIST_TEXT_NO_COST = 892,        // number 1
    GM_CTL_SKILL_LIST_TEXT_TAG_A = 903,
    GM_CTL_SKILL_LIST_TEXT_TAG_B = 904,
    GM_CTL_SKILL_LIST_TEXT_NAME_AND_TAG = 31485,  // literal 1 the name, coded 2 the tag
    GM_CTL_SKILL_LIST_TEXT_PROFESSION_NONE = 57818,
    GM_CTL_SKILL_LIST_TEXT_PROFESSION_OTHER = 57819,
    GM_CTL_SKILL_LIST_TEXT_PROFESSION_PRIMARY = 57820,
    GM_CTL_SKILL_LIST_TEXT_PROFESSION_NAMED = 57821,  // coded 1 the profession's name
    GM_CTL_SKILL_LIST_TEXT_PROFESSION_SECONDARY = 57822,
    GM_CTL_SKILL_LIST_TEXT_ADRENALINE = 58915,    // number 1 the strikes
    GM_CTL_SKILL_LIST_TEXT_ENERGY = 58916,        // number 1 the energy
    GM_CTL_SKILL_LIST_TEXT_NO_RECHARGE = 58917,   // number 1
    GM_CTL_SKILL_LIST_TEXT_ONCE = 58918,          // number 1
    GM_CTL_SKILL_LIST_TEXT_RECHARGE = 58919,      // number 1 the seconds
    GM_CTL_SKILL_LIST_TEXT_INSTANT = 58920,
    GM_CTL_SKILL_LIST_TEXT_ACTIVATION = 58921,    // coded 1 the time in quarters
    GM_CTL_SKILL_LIST_TEXT_GROUP_HEADER = 59833,  // coded 1 the title, number 2 the entries
    GM_CTL_SKILL_LIST_TEXT_ELITE = 59869,
    GM_CTL_SKILL_LIST_TEXT_NOT_ELITE = 59870,
};

constexpr uint32_t GM_CTL_SKILL_LIST_KEY_NO_ATTRIBUTE = 51;
constexpr uint32_t GM_CTL_SKILL_LIST_TITLE_KEY_BASE = 52;
constexpr uint32_t GM_CTL_SKILL_LIST_KEY_ADRENALINE = 0x10000;
constexpr uint32_t GM_CTL_SKILL_LIST_KEY_ENERGY = 0x20000;
constexpr uint32_t GM_CTL_SKILL_LIST_RECHARGE_ONCE = 0x7FFFFFFF;
constexpr uint32_t GM_CTL_SKILL_FLAG_ROW_VIOLET = 0x2000000;
constexpr uint32_t GM_CTL_SKILL_LIST_COLOR_VIOLET = 0xFFB932E6;
constexpr uint32_t GM_CTL_SKILL_LIST_COLOR_ELITE = 0xFFE6B932;

// The professions of the list's character; a list without a character
// groups every profession by its name.
struct GmCtlSkListAgentInfo {
    bool hasAgent;
    uint32_t primary;
    uint32_t secondary;
};

struct GmCtlSkListGroupInfo {
    uint32_t key = 0;
    uint32_t sortCode = 0;
    std::u16string title;  // coded text, empty for none
};

// The group of a skill under a grouping strategy (sort method 0..7).
GmCtlSkListGroupInfo GmCtlSkListGroupOf(uint32_t sortMethod, const ConstSkillData& skill,
                                        const GmCtlSkListAgentInfo& agent);

// The same key and sort code without the title (empty), for finding the
// group of a skill among those a list holds.
GmCtlSkListGroupInfo GmCtlSkListGroupKeyOf(uint32_t sortMethod, const ConstSkillData& skill,
                                           const GmCtlSkListAgentInfo& agent);
// Non-zero when group a belongs after group b: the smaller sort code first,
// then the decoded title that sorts first.
uint32_t GmCtlSkListGroupAfter(uint32_t sortCodeA, const char16_t* titleA, uint32_t sortCodeB,
                               const char16_t* titleB);
// Non-zero when entry a belongs after entry b (by decoded name).
uint32_t GmCtlSkListEntryAfter(const char16_t* nameA, const char16_t* nameB);

// Item ids of the copies of a skill in a group: (copy << 16) + skill.
constexpr uint32_t GM_CTL_SKILL_LIST_COPY_LIMIT = 1u << 16;
uint32_t GmCtlSkListItemId(uint32_t skillId, uint32_t copyIndex);
inline uint32_t GmCtlSkListItemSkill(uint32_t itemId) {
    return itemId & 0xFFFF;
}
inline uint32_t GmCtlSkListItemCopy(uint32_t itemId) {
    return itemId >> 16;
}

// The grid of entries in views 0 and 1: items per row, the left margin of
// every row, and the grid's size.
struct GmCtlSkListGrid {
    unsigned perRow;
    float margin;
    float width;
    float height;
};
GmCtlSkListGrid GmCtlSkListGridOf(float width, float itemWidth, float itemHeight, unsigned count);
// An entry's size in a view mode; the row (view 2) takes the offered width.
void GmCtlSkListEntryMeasure(uint32_t viewMode, float offeredWidth, float* width, float* height);

// The stat badges of a list row and of the card, by place: cost,
// activation, recharge and the upkeep place (upkeep, health sacrifice or
// the shown value). GM_CTL_SKILL_STAT_NONE where a place has no badge.
struct GmCtlSkListBadges {
    uint32_t cost;
    uint32_t activation;
    uint32_t recharge;
    uint32_t upkeep;
};
GmCtlSkListBadges GmCtlSkListBadgesOf(const ConstSkillData& skill);

// The tag text of entry flags (903, 904), or 0 without a tag.
uint32_t GmCtlSkListTagTextId(uint32_t flags);
// The row's name colour: violet, elite gold, or 0 for the text's own.
uint32_t GmCtlSkListNameColor(const ConstSkillData& skill);
