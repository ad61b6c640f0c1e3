// A group of a skill list: a header with the group's title and entry count
// above a selectable list of entries (GmCtlSkListEntry) sorted by name,
// shown only while the group is open; views 0 and 1 lay the entries out as
// a centred grid. Copies of a skill are the items (copy << 16) + skill.
// A group without a title has no header. The create parameter is the
// address of a GmCtlSkListGroupCreate. Procedure GmCtlSkListGroupProc.
// Game thread only.
//
// Entries are kept as records until the group is first measured or laid
// out while open (or asked for its entries or a selection): only then are
// their frames made, in the order they came, so a list filled or regrouped
// before anyone sees it (and a closed group) makes no entry frames. From
// then on the group holds frames. The header's count is renewed when the
// group is laid out, not for every entry.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"

#include <cstdint>

// An entry without its frame: what it shows, its item id and when it was
// added (over every group), so a regrouping can hand the records to their
// new groups in the order they were added.
struct GmCtlSkListGroupRecord {
    GmCtlSkListEntryRec entry;
    uint32_t item;
    uint64_t added;
};

struct GmCtlSkListGroupCreate {
    uint32_t sortCode;
    TextCodedString title;  // null or empty: no header
};

enum : uint32_t {
    GM_CTL_SKILL_GROUP_MSG_CLEAR_SELECTION = 84,
    GM_CTL_SKILL_GROUP_MSG_SELECT_FIRST = 85,
    GM_CTL_SKILL_GROUP_MSG_ADD = 86,             // data: const GmCtlSkListEntryRec*
    GM_CTL_SKILL_GROUP_MSG_REMOVE = 87,          // data: skill id as a value
    GM_CTL_SKILL_GROUP_MSG_IS_EMPTY = 88,        // out: uint32_t
    GM_CTL_SKILL_GROUP_MSG_GET_TITLE = 89,       // out: std::u16string, the decoded title
    GM_CTL_SKILL_GROUP_MSG_GET_SELECTION = 90,   // out: GmCtlSkListEntryRec, {0, 0} for none
    GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT = 91,  // data: skill id as a value; out: uint32_t
    GM_CTL_SKILL_GROUP_MSG_GET_ENTRIES = 92,     // out: std::vector<GmCtlSkListEntryRec>, appended
    GM_CTL_SKILL_GROUP_MSG_GET_SORT_CODE = 93,   // out: uint32_t
    GM_CTL_SKILL_GROUP_MSG_SELECT_SKILL = 94,    // data: skill id as a value
    GM_CTL_SKILL_GROUP_MSG_SET_AGENT = 95,       // data: agent id as a value
    GM_CTL_SKILL_GROUP_MSG_SET_VIEW_MODE = 96,   // data: 0..2 as a value
    GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED = 97,    // data: 0 or 1 as a value
    // Regrouping keeps the entry frames: a group about to be destroyed
    // hands its entries, in order and unselected, to a holder frame
    // (data: its id as a value, or 0 to keep them in its entries list
    // until other groups adopt them from there; out: std::vector<FrameId>,
    // appended), and
    // a group takes entries from the holder (data: const std::vector<FrameId>*).
    GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_ENTRIES = 98,
    GM_CTL_SKILL_GROUP_MSG_ADOPT_ENTRIES = 99,
    // A group out of every frame list, its entries taken out, serves
    // another key: data const GmCtlSkListGroupCreate* (keeps the header
    // frame when both titles are set, so regrouping makes no headers anew).
    GM_CTL_SKILL_GROUP_MSG_RESET = 100,
    // Regrouping a list whose groups hold no entry frames moves records:
    // out of a group (out: std::vector<GmCtlSkListGroupRecord>, appended,
    // in the order they came) and into one (data: const
    // std::vector<GmCtlSkListGroupRecord>*, as added in that order).
    GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_RECORDS = 101,
    GM_CTL_SKILL_GROUP_MSG_ADD_RECORDS = 102,
    GM_CTL_SKILL_GROUP_MSG_HAS_FRAMES = 103,  // out: uint32_t, 1 once the entries are frames
};
// Notifications to the groups list (and so, wrapped, to the skill list).
enum : uint32_t {
    GM_CTL_SKILL_GROUP_NOTIFY_SELECT_ME = 8,
    GM_CTL_SKILL_GROUP_NOTIFY_CLEARED = 9,
    GM_CTL_SKILL_GROUP_NOTIFY_DRAG_SIZE = 10,  // param and out of the entry's
    GM_CTL_SKILL_GROUP_NOTIFY_MAY_DRAG = 11,   // param and out of the entry's
    GM_CTL_SKILL_GROUP_NOTIFY_HEADER_CLICKED = 12,
    GM_CTL_SKILL_GROUP_NOTIFY_TITLE_READY = 13,
    GM_CTL_SKILL_GROUP_NOTIFY_SELECTED = 14,   // param: const GmCtlSkListEntryRec*
};
enum : uint32_t {
    GM_CTL_SKILL_GROUP_CODE_HEADER = 0,
    GM_CTL_SKILL_GROUP_CODE_ENTRIES = 1,
};
constexpr float GM_CTL_SKILL_GROUP_GAP = 10;

int32_t GmCtlSkListGroupProc(const FrameMsgHdr& hdr, void* data, void* out);
