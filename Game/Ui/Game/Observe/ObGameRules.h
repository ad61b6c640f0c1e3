// The observer browser's rules without frames: the category of a game, its
// title, where a category keeps its open state, the entry's icon, the order
// of games and categories, the card's running minutes and the list refresh's
// difference of keys. The game list, its entries and the window use them.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Mission/MissionObserveRecord.h"

constexpr uint32_t OB_CATEGORY_SPECIAL_EVENT = 0;
constexpr uint32_t OB_CATEGORY_MAPPED_TERM = 10;  // categories from here on keep no open state
constexpr uint32_t OB_CATEGORY_SESSION = 9;       // remembers its open state for the run only
constexpr uint32_t OB_CATEGORY_OTHER = 13;
constexpr uint32_t OB_PREF_FLAG_FIRST_CATEGORY = 27;  // categories 0..8: flags 27..35, set = collapsed
constexpr uint32_t OB_ICON_NONE = 0xFFFFFFFF;
constexpr uint32_t OB_EVENT_FIRST = 1, OB_EVENT_LAST = 24;
constexpr uint32_t OB_CARD_MINUTE_MS = 60000;

inline bool ObIsSpecialEvent(int32_t event) {
    return event >= int32_t(OB_EVENT_FIRST) && event <= int32_t(OB_EVENT_LAST);
}

// The category of a game of a type and an event (0..13).
uint32_t ObGameCategory(uint32_t type, int32_t event);
// The category's title for the game that opens it.
TextCodedString ObCategoryTitle(uint32_t category, uint32_t type, int32_t event);
// Whether a category is collapsed: 0..8 by preference flag, 9 by what the
// player chose earlier in this run, the others never at the start.
bool ObCategoryIsCollapsed(uint32_t category);
void ObCategorySetCollapsed(uint32_t category, bool collapsed);
// Forgets category 9's state (a new run, and the tests).
void ObCategoryResetSession();

// The entry icon's image of a game (OB_ICON_NONE for none).
uint32_t ObEntryIcon(int32_t event, uint32_t mission);

// Game order (true = a goes after b): more minutes later. A key the table no
// longer holds goes last instead of stopping the program.
using ObFindGame = bool (*)(uint32_t key, MissionObserveRecord* out);
bool ObGameGoesAfter(uint32_t a, uint32_t b, ObFindGame find);
// Category order: the larger number after; equal numbers by title.
bool ObCategoryGoesAfter(uint32_t categoryA, const char16_t* titleA, uint32_t categoryB,
                         const char16_t* titleB);

// The card's minutes: once a whole minute passed since the stamp, the
// minutes grow by the whole minutes and the stamp becomes now (the rest of
// the minute is dropped). True when they changed.
bool ObCardAdvance(uint32_t nowMs, uint32_t* stampMs, uint32_t* minutes);

// The refresh's difference: listed keys the table lacks go, table keys not
// listed come. Both inputs in any order, duplicates allowed; results sorted
// ascending and distinct.
struct ObKeyDiff {
    std::vector<uint32_t> removed;
    std::vector<uint32_t> added;
};
ObKeyDiff ObDiffKeys(std::vector<uint32_t> listed, std::vector<uint32_t> table);
