// The skill list: a character's skills (the controlled character or a
// hero) grouped under headers by one of eight strategies, in one of three
// looks, with menu buttons for both (preferences 17 and 18, shared by every
// list), a deck option button on sealed-deck maps and a skill card for the
// selection below the groups. Groups remember per character whether they
// are open through the skill list context. The deck builder, the capture,
// tome and trainer windows fill it with entries {skill, flags}; skill ids
// without a table row are left out with a log line. Procedure
// GmCtlSkListProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"

#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
    GM_CTL_SKILL_LIST_STYLE_NO_CARD = 0x1000,  // no card; entries and groups are not selectable
};
enum : uint32_t {
    GM_CTL_SKILL_LIST_MSG_CLEAR = 84,
    GM_CTL_SKILL_LIST_MSG_ADD_ENTRY = 85,        // data: const GmCtlSkListEntryRec*
    GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY = 86,     // data: skill id as a value
    GM_CTL_SKILL_LIST_MSG_IS_EMPTY = 87,         // out: uint32_t
    GM_CTL_SKILL_LIST_MSG_GET_SELECTION = 88,    // out: GmCtlSkListEntryRec
    GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT = 89,   // data: skill id as a value; out: uint32_t
    GM_CTL_SKILL_LIST_MSG_SELECT = 90,           // data: skill id as a value
    GM_CTL_SKILL_LIST_MSG_SET_AGENT = 91,        // data: agent id as a value
    GM_CTL_SKILL_LIST_MSG_SET_REBUILD_FLAGS = 92,
    GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE = 93,    // data: 0..5 as a value
    GM_CTL_SKILL_LIST_MSG_SET_TITLE = 94,        // data: coded text
};
// Notifications to the owner.
enum : uint32_t {
    GM_CTL_SKILL_LIST_NOTIFY_DRAG_SIZE = 7,   // param and out of the entry or card
    GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG = 8,    // param and out of the entry or card
    GM_CTL_SKILL_LIST_NOTIFY_SELECTION = 9,   // param: const GmCtlSkListEntryRec*, {0, 0} when cleared
};
enum : uint32_t {
    GM_CTL_SKILL_LIST_CODE_GROUPS = 0,
    GM_CTL_SKILL_LIST_CODE_DECK = 1,
    GM_CTL_SKILL_LIST_CODE_SORT = 2,
    GM_CTL_SKILL_LIST_CODE_VIEW = 3,
    GM_CTL_SKILL_LIST_CODE_CARD = 4,
    GM_CTL_SKILL_LIST_CODE_TITLE = 5,
};
enum : uint32_t {
    UI_MSG_SEALED_DECK_OPTION_CHOSEN = 0x10000192,  // GmCtlSkListDeckOption
};
struct GmCtlSkListDeckOption {
    uint32_t seed;      // preference value 34
    uint32_t value35;   // preference value 35
    uint32_t flags[5];  // preference flags 73 to 77
    uint32_t chosen;    // 0 or 1
};
constexpr float GM_CTL_SKILL_LIST_CARD_HEIGHT = 145;
constexpr float GM_CTL_SKILL_LIST_MIN_LIST_HEIGHT = 60;

int32_t GmCtlSkListProc(const FrameMsgHdr& hdr, void* data, void* out);

// The groups frame list (inside the scroll view) and the group of a key.
FrameId GmCtlSkListGetGroups(FrameId list);
FrameId GmCtlSkListGetGroup(FrameId list, uint32_t groupKey);
// Appends "Skill<id> <x> <y>" for the first copy of each entry that shows,
// for the scripts that click the windows under a virtual display.
void GmCtlSkListAddPlaces(FrameId list, std::vector<std::string>* places);
