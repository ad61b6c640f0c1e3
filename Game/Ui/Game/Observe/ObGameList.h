// The observer browser's game list: a scrolling list of categories, each a
// collapsible group of game entries (shortest-running first), and under it
// the card of the selected game. The list adds, removes and selects games
// by key as the browser window tells it; the games' data comes from the
// observer world (ObWorld.h). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Frame/FrameMsg.h"

// The game list.
enum : uint32_t {
    OB_LIST_CODE_VIEW = 0,  // a view whose content is the frame list of categories
    OB_LIST_CODE_CARD = 1,
};
enum : uint32_t {
    OB_LIST_MSG_ADD_GAME = 84,  // data: const MissionObserveRecord*
    OB_LIST_MSG_CLEAR_SELECTION = 85,
    OB_LIST_MSG_GET_KEYS = 86,      // data: the mode as a value; out: std::vector<uint32_t>*
    OB_LIST_MSG_REMOVE_GAME = 87,   // data: the key as a value
    OB_LIST_MSG_SELECT_FIRST = 88,  // out: uint32_t, the key (0 for none)
    OB_LIST_MSG_GET_KEY_SETS = 89,  // out: ObGameKeySets*
};
// Modes of OB_LIST_MSG_GET_KEYS (and of the categories').
enum : uint32_t {
    OB_KEYS_ALL = 0,
    OB_KEYS_COLLAPSED = 1,
    OB_KEYS_OPEN = 2,
    OB_KEYS_EVERY = 3,
};
enum : uint32_t {
    OB_LIST_NOTIFY_CATEGORY_TOGGLED = 7,
    OB_LIST_NOTIFY_DOUBLE_CLICK = 8,
    OB_LIST_NOTIFY_SELECTED = 9,  // param: the key (0 for none)
};

// A category.
struct ObCategoryCreate {
    uint32_t category;
    const char16_t* title;  // coded
};
enum : uint32_t {
    OB_CATEGORY_CODE_HEADER = 0,
    OB_CATEGORY_CODE_ENTRIES = 1,
};
enum : uint32_t {
    OB_CATEGORY_MSG_CLEAR_SELECTION = 84,  // the frame list's deselect message
    OB_CATEGORY_MSG_ADD_GAME = 86,         // data: const MissionObserveRecord*
    OB_CATEGORY_MSG_GET_KEYS = 87,         // data: mode; out: std::vector<uint32_t>*
    OB_CATEGORY_MSG_IS_EMPTY = 88,         // out: uint32_t
    OB_CATEGORY_MSG_GET_TITLE = 89,        // out: std::u16string (decoded)
    OB_CATEGORY_MSG_GET_SELECTED = 90,     // out: uint32_t
    OB_CATEGORY_MSG_REMOVE_GAME = 91,      // data: key
    OB_CATEGORY_MSG_SELECT_FIRST = 92,     // out: uint32_t or null
    OB_CATEGORY_MSG_GET_NUMBER = 93,       // out: uint32_t, the category
    OB_CATEGORY_MSG_GET_KEY_SETS = 94,     // out: ObGameKeySets*, appended to
};
enum : uint32_t {
    OB_CATEGORY_NOTIFY_DOUBLE_CLICK = 9,
    OB_CATEGORY_NOTIFY_TOGGLED = 10,
    OB_CATEGORY_NOTIFY_RESORT = 11,
    OB_CATEGORY_NOTIFY_SELECT = 12,  // param: the key
};

// An entry (child code = game key; create parameter: const MissionObserveRecord*).
enum : uint32_t {
    OB_ENTRY_CODE_ICON = 0,
    OB_ENTRY_CODE_SELECT = 1,
    OB_ENTRY_CODE_EVENT = 2,
    OB_ENTRY_CODE_TITLE = 3,
};
constexpr uint32_t OB_ENTRY_COLOR = 0xFFF0F0F0, OB_ENTRY_COLOR_SELECTED = 0xFFFFEAB8;
enum : uint32_t {
    OB_ENTRY_NOTIFY_CLICK = 8,
    OB_ENTRY_NOTIFY_DOUBLE_CLICK = 9,
};

// The card.
enum : uint32_t {
    OB_CARD_CODE_TEAM1 = 0,
    OB_CARD_CODE_TEAM2 = 1,
    OB_CARD_CODE_VERSUS = 2,
    OB_CARD_CODE_MISSION = 3,
    OB_CARD_CODE_TIME = 4,
    OB_CARD_CODE_TABARD1 = 5,
    OB_CARD_CODE_TABARD2 = 6,
    OB_CARD_CODE_IMAGE = 7,
};
constexpr uint32_t OB_CARD_MSG_SHOW = 85;  // data: the key as a value (0 hides)
constexpr float OB_CARD_TIMER_SECONDS = 30;

int32_t ObGameListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ObGameCategoryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ObGameEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ObGameCardProc(const FrameMsgHdr& hdr, void* data, void* out);

// For the window and the tests.
FrameId ObGameListGetCategories(FrameId list);
FrameId ObGameCategoryGetEntries(FrameId category);
std::vector<uint32_t> ObGameListKeys(FrameId list, uint32_t mode);
// The keys of the modes OB_KEYS_EVERY, OB_KEYS_OPEN and OB_KEYS_COLLAPSED,
// the same keys ObGameListKeys gives, each category's in ascending order
// (the categories in list order), without a walk down the entries.
struct ObGameKeySets {
    std::vector<uint32_t> every, open, collapsed;
};
ObGameKeySets ObGameListKeySets(FrameId list);
// Adds "Game<key> <x> <y>" for each shown game entry (UiPlaces.h), for the
// scripts that click the browser under a virtual display.
void ObGameListAddPlaces(FrameId list, std::vector<std::string>* out);
