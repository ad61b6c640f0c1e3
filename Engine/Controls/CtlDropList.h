// The drop list: a closed box showing the selected item's text that, when
// clicked or keyed, opens a list of every item below it (above it when the
// screen has no room below) as a popup child. Items are coded texts with a
// value and an enabled flag; the drop list keeps its own items and
// selection and builds the open list (a list control) afresh each time it
// opens. Keys move the selection, type-ahead finds an item by its first
// letters, an optional sort callback orders the items as their texts
// arrive, and the parent hears of selection changes and of the list
// opening and closing. Skins answer the metrics query and draw the box.
// Procedure CtlDropListProc, base CtlDefProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

constexpr uint32_t CTL_DROPLIST_INDEX_NULL = 0xFFFFFFFF;
// The child code of the open list.
constexpr uint32_t CTL_LIST = 0;

enum : uint32_t {
    // Besides CTL_STYLE_TAB_STOP, which here also enables type-ahead and
    // gives an opened list the keyboard.
    CTL_DROPLIST_STYLE_ITEM_FLAG = 0x2000,  // the open list's rows on one line each
};

enum : uint32_t {
    CTL_DROPLIST_MSG_ADD_ITEM = 84,           // data: const CtlDropListItemRec*
    CTL_DROPLIST_MSG_ADD_DISABLED_ITEM = 85,  // data: const CtlDropListItemRec*
    CTL_DROPLIST_MSG_CLEAR = 86,
    CTL_DROPLIST_MSG_CLOSE = 87,
    CTL_DROPLIST_MSG_GET_COUNT = 88,          // data: uint32_t* out
    CTL_DROPLIST_MSG_GET_METRICS = 89,        // out: CtlDropListMetrics; left unanswered
    CTL_DROPLIST_MSG_GET_SELECTION = 90,      // data: uint32_t* out
    CTL_DROPLIST_MSG_GET_TEXT = 91,           // data: CtlDropListTextRec
    CTL_DROPLIST_MSG_GET_ITEM_DATA = 92,      // data: CtlDropListItemData
    CTL_DROPLIST_MSG_OPEN = 93,
    CTL_DROPLIST_MSG_SET_LIST_HEIGHT = 94,    // data: const float*
    // Selects without notification. CTL_DROPLIST_INDEX_NULL here means the
    // last item (none when there are no items), not "no item": callers rely
    // on it to select what they just added.
    CTL_DROPLIST_MSG_SELECT = 95,             // data: the index as a value
    CTL_DROPLIST_MSG_SET_SORT = 96,           // data: CtlDropListSortFunc
    // CTL_DROPLIST_INDEX_NULL means the last item here too.
    CTL_DROPLIST_MSG_SET_ITEM_DATA = 97,      // data: const CtlDropListItemData*
    CTL_DROPLIST_MSG_DRAW_TEXT = 98,          // data: FrameTextMsgRec
};

enum : uint32_t {
    CTL_DROPLIST_NOTIFY_SELECT = 7,  // param: the new selection
    CTL_DROPLIST_NOTIFY_CLOSED = 8,
    CTL_DROPLIST_NOTIFY_OPENED = 9,
};

struct CtlDropListItemRec {
    const char16_t* text;
    uint32_t value;
};
struct CtlDropListTextRec {
    uint32_t index;
    uint32_t capacity;
    char16_t* buffer;
};
struct CtlDropListItemData {
    uint32_t index;
    uint32_t value;
};
struct CtlDropListMetrics {
    FrameProc listProc;  // the open list's procedure (null: the built-in one)
    float leftInset, rightExtension, belowOffset, aboveOffset;
};
// Non-zero when item a belongs after item b (display texts and values).
using CtlDropListSortFunc = uint32_t (*)(const char16_t* textA, uint32_t valueA, const char16_t* textB,
                                         uint32_t valueB);

// How long type-ahead keeps the letters typed so far.
constexpr float CTL_DROPLIST_TYPE_AHEAD_SECONDS = 1.0f;

// The create parameter: null, or zero-terminated coded texts one after the
// other, ended by an empty text.
int32_t CtlDropListProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlDropListAddItem(FrameId frameId, const char16_t* codedText, uint32_t value);
void CtlDropListAddDisabledItem(FrameId frameId, const char16_t* codedText, uint32_t value);
void CtlDropListClear(FrameId frameId);
void CtlDropListClose(FrameId frameId);
void CtlDropListOpen(FrameId frameId);
bool CtlDropListIsOpen(FrameId frameId);
uint32_t CtlDropListGetCount(FrameId frameId);
uint32_t CtlDropListGetSelection(FrameId frameId);
std::u16string CtlDropListGetText(FrameId frameId, uint32_t index);
uint32_t CtlDropListGetItemData(FrameId frameId, uint32_t index);
void CtlDropListSetItemData(FrameId frameId, uint32_t index, uint32_t value);
void CtlDropListSetListHeight(FrameId frameId, float height);
void CtlDropListSelect(FrameId frameId, uint32_t index);
void CtlDropListSetSort(FrameId frameId, CtlDropListSortFunc sort);
