// The automated tournament window (registry row "AutoTourn"): the list of
// tournaments with the selected one's details, and for a chosen tournament
// and instance its parties and matches, asked for anew every 5 s while
// shown. Create parameter: an agent id (unused until the title follows the
// agent's name). Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    UI_MSG_TOURN_PARTY = 0x10000114,
    UI_MSG_TOURN_LIST = 0x1000015E,
    UI_MSG_TOURN_DETAILS = 0x1000015F,       // const uint32_t[2] {tournament id, instance}
    UI_MSG_TOURN_WINDOW_QUERY = 0x10000189,  // out: uint32_t, 1 while the window is open
    UI_MSG_TOURN_WINDOW = 0x1000018B,        // data: 1 opened, 0 closed (as a value)
};
constexpr float ATN_POLL_SECONDS = 5;

// The window.
enum : uint32_t {
    ATN_CODE_PARTIES = 0,
    ATN_CODE_LIST_PANEL = 1,
};
constexpr uint32_t ATN_MSG_SHOW_TOURNAMENT = 84;  // data: the id as a value; the view closes the window

// The list panel and the list.
enum : uint32_t {
    ATN_PANEL_CODE_CLOSE = 0,
    ATN_PANEL_CODE_VIEW = 1,
    ATN_PANEL_CODE_HEADING = 2,
    ATN_PANEL_CODE_LIST = 3,
};
enum : uint32_t {
    ATN_LIST_CODE_VIEW = 0,  // a view whose content is the frame list of rows (codes: tournament ids)
    ATN_LIST_CODE_DETAIL = 1,
};
enum : uint32_t {
    ATN_LIST_MSG_REFILL = 84,
    ATN_LIST_MSG_MARK = 85,
};
enum : uint32_t {
    ATN_LIST_NOTIFY_DOUBLE_CLICK = 7,
    ATN_LIST_NOTIFY_SELECTED = 8,  // param: the tournament id (0 for none)
};
enum : uint32_t {
    ATN_PANEL_NOTIFY_CLOSE = 7,
    ATN_PANEL_NOTIFY_VIEW = 8,  // param: the tournament id
};
// A tournament row.
enum : uint32_t {
    ATN_ROW_CODE_HIGHLIGHT = 0,
    ATN_ROW_CODE_TEXT = 1,
    ATN_ROW_CODE_MARKER = 2,
};
enum : uint32_t {
    ATN_ROW_MSG_SET = 103,   // data: const MissionTournRecord*
    ATN_ROW_MSG_MARK = 104,  // data: 0 or 1 as a value
};
enum : uint32_t {
    ATN_ROW_NOTIFY_CLICK = 8,
    ATN_ROW_NOTIFY_DOUBLE_CLICK = 10,
};

// The tournament detail.
enum : uint32_t {
    ATN_DETAIL_CODE_LONG_NAME = 0,
    ATN_DETAIL_CODE_OPTIONAL = 1,
    ATN_DETAIL_CODE_TICKET = 2,
    ATN_DETAIL_CODE_TITLE = 3,
    ATN_DETAIL_CODE_SUMMARY = 4,
    ATN_DETAIL_CODE_SCHEDULE = 5,
};
enum : uint32_t {
    ATN_DETAIL_MSG_REFRESH = 84,
    ATN_DETAIL_MSG_SET = 85,  // data: the id as a value
};

// The parties view.
enum : uint32_t {
    ATN_VIEW_CODE_DETAIL = 0,
    ATN_VIEW_CODE_BACK = 1,
    ATN_VIEW_CODE_CLOSE = 2,
    ATN_VIEW_CODE_STATUS = 3,
    ATN_VIEW_CODE_INSTANCES = 4,
    ATN_VIEW_CODE_FILTER = 5,
    ATN_VIEW_CODE_PARTIES = 6,
};
enum : uint32_t {
    ATN_VIEW_MSG_SHOW_BACK = 84,  // data: 0 or 1
    ATN_VIEW_MSG_REFRESH = 85,
    ATN_VIEW_MSG_INSTANCE = 86,  // data: the instance (not 0)
    ATN_VIEW_MSG_FILTER = 87,    // data: the filter
    ATN_VIEW_MSG_RELOAD = 88,
    ATN_VIEW_MSG_TOURNAMENT = 89,  // data: the id
};
enum : uint32_t {
    ATN_VIEW_NOTIFY_BACK = 7,
    ATN_VIEW_NOTIFY_CLOSE = 8,
    ATN_VIEW_NOTIFY_INSTANCE = 9,  // param: the instance
    ATN_VIEW_NOTIFY_FILTER = 10,   // param: the filter
};

// The party list, its categories and rows.
enum : uint32_t {
    ATN_PARTIES_CODE_VIEW = 0,  // a view whose content is the frame list of categories
    ATN_PARTIES_CODE_EMPTY = 1,
};
enum : uint32_t {
    ATN_PARTIES_MSG_REFRESH = 84,
    ATN_PARTIES_MSG_SET = 85,     // data: const uint32_t[2] {tournament id, instance}
    ATN_PARTIES_MSG_FILTER = 86,  // data: the filter
};
enum : uint32_t {
    ATN_CATEGORY_CODE_HEADER = 0,
    ATN_CATEGORY_CODE_ROWS = 1,
};
enum : uint32_t {
    ATN_CATEGORY_MSG_ADD_ROW = 84,  // data: const AtnPartyRowRecord*
    ATN_CATEGORY_MSG_CLEAR = 86,
    ATN_CATEGORY_MSG_SET = 87,  // data: const uint32_t[2] {category, stage}
};
enum : uint32_t {
    ATN_PARTY_ROW_CODE_NAME = 0,
    ATN_PARTY_ROW_CODE_SEED = 1,
    ATN_PARTY_ROW_CODE_RECORD = 2,
    ATN_PARTY_ROW_CODE_SCORE = 3,
    ATN_PARTY_ROW_CODE_STATUS = 4,
};
constexpr uint32_t ATN_PARTY_ROW_MSG_SET = 84;       // data: const AtnPartyRowRecord*
constexpr uint32_t ATN_PARTY_ROW_MSG_GET_KIND = 85;  // out: uint32_t
constexpr uint32_t ATN_PREF_FLAG_CATEGORY1 = 0, ATN_PREF_FLAG_CATEGORY2 = 1;

struct MissionTournParty;
struct AtnPartyRowRecord {
    uint32_t category;
    uint32_t stage;
    uint32_t kind;
    const MissionTournParty* party;
};

int32_t AutoTournProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnListPanelProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnTournamentListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnTournamentRowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnTournamentDetailProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnViewPartiesProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnPartyListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnPartyCategoryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AtnPartyRowProc(const FrameMsgHdr& hdr, void* data, void* out);

// For the tests: the frame lists of the tournament list and of a category.
FrameId AtnTournamentListGetRows(FrameId list);
FrameId AtnPartyListGetCategories(FrameId partyList);
FrameId AtnPartyCategoryGetRows(FrameId category);
// A party row's kind (ATN_ROW_EMPTY before its record).
uint32_t AtnPartyRowGetKind(FrameId row);
