// What the quest log decides without frames: which group a quest or the
// mission's objectives belong to, the key of an entry inside its group, the
// groups' expanded state for the whole run, the order of groups and
// entries, the abandon button's state and the first selection of an opened
// log. Game thread only.
#pragma once

#include <cstdint>
#include <string>

enum : uint32_t {
    QUEST_TYPE_CHALLENGE = 0,  // challengeCode: the quest id
    QUEST_TYPE_MISSION = 1,    // the current mission's objectives as a whole
    QUEST_TYPE_NONE = 2,       // nothing
};
constexpr uint32_t QUEST_CODE_NONE = 0xFFFFFFFFu;

struct QuestTag {
    uint32_t questType = QUEST_TYPE_NONE;
    uint32_t challengeCode = QUEST_CODE_NONE;
    bool operator==(const QuestTag&) const = default;
};
inline QuestTag QuestTagQuest(uint32_t quest) {
    return {QUEST_TYPE_CHALLENGE, quest};
}
inline QuestTag QuestTagMission() {
    return {QUEST_TYPE_MISSION, QUEST_CODE_NONE};
}

// Group sort codes: the current map, the fixed group, the areas of flag
// 0x40, the other areas.
enum : uint32_t {
    QUEST_SORT_MAP = 0,
    QUEST_SORT_FIXED = 1,
    QUEST_SORT_AREA_TWO = 2,
    QUEST_SORT_AREA = 3,
};
struct QuestGroupDef {
    uint32_t key;               // the group's child code in the list
    uint32_t sortCode;
    std::u16string codedTitle;  // decoded, it is the group's title
};
// The empty text of the quest windows (a line without text, a name or area
// the server left empty): the literal text of nothing. The kit's text 1 is
// not empty.
std::u16string QuestEmptyText();

// The group of a quest with these flags and coded area text (valid or
// empty; for the
// mission's objectives: flags QUEST_FLAG_MISSION_GROUP); mapName is the
// current map's name text id (0: none).
QuestGroupDef QuestGroupOf(uint32_t flags, const std::u16string& group, uint32_t mapName);

// The entry's child code inside its group: 0 for the objectives, quest id
// + 0x80000000 for a quest. A quest id from 0x7FFFFFFF up has no key (it
// would wrap onto the objectives' or another quest's): false, logged.
bool QuestEntryKey(const QuestTag& tag, uint32_t* key);

// The expanded state of a group by its coded title, kept for the run; a
// title seen first is expanded.
bool QuestGroupIsExpanded(const std::u16string& codedTitle);
void QuestGroupSetExpanded(const std::u16string& codedTitle, bool expanded);
void QuestGroupForgetAll();  // tests

// Whether the group or entry on the left belongs after the one on the
// right: sort codes, then guides first, then decoded text by UTF-16 units.
bool QuestGroupAfter(uint32_t leftSort, const std::u16string& leftTitle, uint32_t rightSort,
                     const std::u16string& rightTitle);
bool QuestEntryAfter(bool leftGuide, const std::u16string& leftName, bool rightGuide,
                     const std::u16string& rightName);

// The abandon button for the selected tag (flags: the quest's).
struct QuestAbandonState {
    bool shown = false;
    bool enabled = false;
    uint32_t tooltip = 0;  // text id; 0: none
};
constexpr uint32_t QUEST_TEXT_ABANDON_NOT_HERE = 1119;
constexpr uint32_t QUEST_TEXT_ABANDON_NEVER = 73947;
QuestAbandonState QuestAbandonStateOf(const QuestTag& selected, uint32_t flags, bool inOutpost);

// The tag an opened log selects first.
QuestTag QuestFirstSelection(bool hasActive, uint32_t active, bool activeHasMarker, bool hasObjectives);
