// The frame list: a container whose items are child frames of any kind,
// named by child code. It creates, finds, orders, shows, hides and destroys
// them, keeps them sorted with a compare callback, stacks them from the top
// by default (or leaves placing and measuring to callbacks) and passes the
// items' notifications on to its own parent. CtlFrameListSelProc, placed
// above it, adds a single selection. CtlFrameListProc is the bottom of its
// class chain.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

enum : uint32_t {
    CTL_FRAMELIST_STYLE_KEEP_HIDDEN = 0x2000,     // hidden items keep their place
    CTL_FRAMELIST_STYLE_FIT_WIDTH = 0x4000,       // measures the widest item instead of the full width
    CTL_FRAMELIST_STYLE_KEEP_SELECTION = 0x8000,  // the selection moves to a neighbour when its item goes
    CTL_FRAMELIST_STYLE_SELECT_FIRST = 0x10000,   // the first item of an empty list is selected
};

// Relations of an item to a sibling item.
enum : uint32_t {
    CTL_FRAMELIST_AFTER = 0,
    CTL_FRAMELIST_BEFORE = 1,
    CTL_FRAMELIST_FIRST = 2,
    CTL_FRAMELIST_LAST = 3,
};

enum : uint32_t {
    CTL_FRAMELIST_MSG_CLEAR = 84,
    CTL_FRAMELIST_MSG_ADD_ITEM = 85,           // data: CtlFrameListAddRec; out: FrameId
    CTL_FRAMELIST_MSG_DESTROY_ITEM = 86,       // data: the child code
    CTL_FRAMELIST_MSG_GET_RELATIVE = 87,       // data: CtlFrameListRelRec
    CTL_FRAMELIST_MSG_FIND_SHOWN = 88,         // data: CtlFrameListRelRec
    CTL_FRAMELIST_MSG_GET_ITEM = 89,           // data: the child code; out: FrameId
    CTL_FRAMELIST_MSG_GET_ITEM_RECT = 90,      // data: the child code; out: MathRect
    CTL_FRAMELIST_MSG_IS_EMPTY = 91,           // out: uint32_t
    CTL_FRAMELIST_MSG_IS_ITEM_SHOWN = 92,      // data: the child code; out: uint32_t
    CTL_FRAMELIST_MSG_MOVE_ITEM = 93,          // data: CtlFrameListMoveRec
    CTL_FRAMELIST_MSG_SORT = 94,
    CTL_FRAMELIST_MSG_RESORT_ITEM = 95,        // data: the child code
    CTL_FRAMELIST_MSG_SET_LAYOUT_FUNC = 96,
    CTL_FRAMELIST_MSG_SET_MEASURE_FUNC = 97,
    CTL_FRAMELIST_MSG_SET_SORT_FUNC = 98,
    CTL_FRAMELIST_MSG_SHOW_ITEM = 99,          // data: CtlFrameListShowRec
    CTL_FRAMELIST_MSG_CLEAR_SELECTION = 100,
    CTL_FRAMELIST_MSG_GET_SELECTION = 101,     // out: CtlFrameListSelection
    CTL_FRAMELIST_MSG_SELECT_ITEM = 102,       // data: the child code
    CTL_FRAMELIST_MSG_ADOPT_ITEM = 103,        // data: CtlFrameListAdoptRec
    CTL_FRAMELIST_MSG_RELEASE_ITEM = 104,      // data: the child code of an item another list adopts
};

enum : uint32_t {
    CTL_FRAMELIST_NOTIFY_ITEM = 7,       // param: const FrameNotifyRec* of the item's notification
    CTL_FRAMELIST_NOTIFY_DESELECTED = 8, // param: the child code
    CTL_FRAMELIST_NOTIFY_SELECTED = 9,   // param: the child code
};
// Sent to items by the selectable list; item classes answer both.
enum : uint32_t {
    CTL_FRAMELIST_ITEM_MSG_DESELECT = 84,
    CTL_FRAMELIST_ITEM_MSG_SELECT = 85,
};
// Notifications of items the selectable list reads.
enum : uint32_t {
    CTL_FRAMELIST_ITEM_NOTIFY_UNSELECTABLE = 7,
    CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT = 8,
};

// Non-zero when item a belongs after item b.
using CtlFrameListSortFunc = uint32_t (*)(FrameId a, FrameId b);
using CtlFrameListLayoutFunc = int32_t (*)(const std::vector<FrameId>& items, const FrameLayoutRec& layout);
using CtlFrameListMeasureFunc = int32_t (*)(const std::vector<FrameId>& items, FrameMeasureRec* measure);

struct CtlFrameListAddRec {
    uint32_t styles;
    uint32_t childCode;
    FrameProc proc;
    uintptr_t createParam;
};
struct CtlFrameListAdoptRec {
    FrameId item;
    uint32_t childCode;
};
struct CtlFrameListRelRec {
    uint32_t relation;
    uint32_t siblingCode;
    FrameId* item;       // may be null
    uint32_t* itemCode;  // may be null
};
struct CtlFrameListMoveRec {
    uint32_t childCode;
    uint32_t relation;
    uint32_t siblingCode;
};
struct CtlFrameListShowRec {
    uint32_t childCode;
    uint32_t shown;
};
struct CtlFrameListSelection {
    uint32_t hasSelection;
    uint32_t childCode;
};

int32_t CtlFrameListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CtlFrameListSelProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlFrameListClear(FrameId frameId);
FrameId CtlFrameListAddItem(FrameId frameId, uint32_t styles, uint32_t childCode, FrameProc proc,
                            uintptr_t createParam);
void CtlFrameListDestroyItem(FrameId frameId, uint32_t childCode);
// Takes an existing frame as a new item under childCode (FrameSetParent)
// and sorts it in as an added item; it keeps what it shows. Cheaper than
// destroying and making it anew. An item of another frame list moves
// straight over: that list is told first (its selection leaves the item,
// its order is read again), so the frame changes parent once.
void CtlFrameListAdoptItem(FrameId frameId, FrameId item, uint32_t childCode);
FrameId CtlFrameListGetRelativeItem(FrameId frameId, uint32_t relation, uint32_t siblingCode, FrameId* item,
                                    uint32_t* itemCode);
FrameId CtlFrameListFindShownItem(FrameId frameId, uint32_t relation, uint32_t siblingCode, FrameId* item,
                                  uint32_t* itemCode);
FrameId CtlFrameListGetItemFrameId(FrameId frameId, uint32_t childCode);
void CtlFrameListGetItemRect(FrameId frameId, uint32_t childCode, MathRect* rect);
bool CtlFrameListIsEmpty(FrameId frameId);
bool CtlFrameListIsItemShown(FrameId frameId, uint32_t childCode);
void CtlFrameListMoveItem(FrameId frameId, uint32_t childCode, uint32_t relation, uint32_t siblingCode);
void CtlFrameListSort(FrameId frameId);
void CtlFrameListResortItem(FrameId frameId, uint32_t childCode);
void CtlFrameListSetLayoutFunc(FrameId frameId, CtlFrameListLayoutFunc func);
void CtlFrameListSetMeasureFunc(FrameId frameId, CtlFrameListMeasureFunc func);
void CtlFrameListSetSortFunc(FrameId frameId, CtlFrameListSortFunc func);
void CtlFrameListShowItem(FrameId frameId, uint32_t childCode, bool shown);
void CtlFrameListClearSelection(FrameId frameId);
bool CtlFrameListGetSelection(FrameId frameId, uint32_t* selectedCode);
void CtlFrameListSelectItem(FrameId frameId, uint32_t childCode);
