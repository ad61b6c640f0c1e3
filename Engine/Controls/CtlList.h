// The list control: rows of cells in one or more columns, an optional
// header row, small icons from an image list in front of the cell texts, a
// vertical scroll bar child, one selection, keyboard and mouse navigation,
// hover tracking and notifications for clicks, presses, drags and
// selection changes. Rows keep the order they were inserted or moved in.
// Cell texts are coded texts decoded in the current language; a cell
// without text shows as a thin separator line. Skins place a class above
// the list that answers the metrics query and the three text-drawing
// messages and draws the selection highlight (paint mode 1, layer 4).
// Procedure CtlListProc, base CtlDefProc. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrModel.h"

#include <cstdint>
#include <string>

constexpr uint32_t CTL_LIST_INDEX_NULL = 0xFFFFFFFF;
constexpr uint32_t CTL_LIST_INDEX_HEADER = 0;

enum : uint32_t {
    CTL_LIST_STYLE_HEADER = 0x2000,         // row 0 is a header: never selected, scrolled or cleared
    CTL_LIST_STYLE_SCROLL_LEFT = 0x4000,    // the scroll bar at the left edge
    CTL_LIST_STYLE_NO_SELECT = 0x8000,      // every selection request is ignored
    CTL_LIST_STYLE_ORIGIN_BOTTOM = 0x10000, // rows stack from the bottom up; not with a header
    CTL_LIST_STYLE_OWNER_DRAW = 0x20000,    // the parent draws and measures cells (notifications 10, 12)
    CTL_LIST_STYLE_SCROLL_ALWAYS = 0x40000, // the scroll bar shows even when the rows fit
};

// The record of the insert, set, get and find messages.
struct CtlListItem {
    enum : uint32_t {
        FIELD_DATA = 0x01,
        FIELD_STATE = 0x02,
        FIELD_IMAGES = 0x04,
        FIELD_INDEX = 0x08,
        FIELD_VALUE = 0x10,
        FIELD_TEXT = 0x20,
        FIELD_COLOR = 0x40,
    };
    // State bits.
    enum : uint32_t {
        STATE_DISABLED = 0x1,     // not selectable; its text drawn through message 104
        STATE_SINGLE_LINE = 0x2,  // the text laid out on one line
    };
    uint32_t fieldMask;
    uint32_t dataBytes;
    void* data;
    uint32_t state;
    uint32_t imageCount;
    uint32_t* images;  // indices into the list's image list
    uint32_t index;
    uint32_t column;
    uint32_t value;
    uint32_t textChars;  // capacity of text for get
    char16_t* text;      // coded text for insert and set, buffer for get, display text for find
    uint32_t color;      // with FIELD_COLOR, drawn with this colour and these text flags
    uint32_t textFlags;
};

// The create parameter (null: one column, no header).
struct CtlListCreate {
    uint32_t columns;           // at least 1
    const float* widths;        // columns - 1 fractions; the last column takes what is left of 1
    CtlListItem* headerItems;   // columns records, with CTL_LIST_STYLE_HEADER
};

// The metrics a class above the list answers (all 0 otherwise).
struct CtlListMetrics {
    FrameProc scrollProc;  // pushed onto the scroll bar after creation
    float leftBorder, bottomBorder, rightBorder, topBorder;
    float rowSpacing, columnSpacing;
};

enum : uint32_t {
    CTL_LIST_MSG_INSERT = 84,            // data: columns CtlListItem records
    CTL_LIST_MSG_CLEAR = 85,
    CTL_LIST_MSG_DELETE = 86,            // data: the row as a value (CTL_LIST_INDEX_NULL: the selection)
    CTL_LIST_MSG_INVALIDATE = 87,        // data: const CtlListCell* (CTL_LIST_INDEX_NULL: all)
    CTL_LIST_MSG_FIND = 88,              // data: CtlListItem; index out
    CTL_LIST_MSG_HIT_TEST = 89,          // data: CtlListHitTest
    CTL_LIST_MSG_GET_ITEM = 90,          // data: CtlListItem
    CTL_LIST_MSG_GET_COUNT = 91,         // out: uint32_t, header included
    CTL_LIST_MSG_GET_METRICS = 92,       // out: CtlListMetrics; left unanswered by the list
    CTL_LIST_MSG_GET_TOP = 93,           // out: uint32_t
    CTL_LIST_MSG_GET_SELECTION = 94,     // out: uint32_t
    CTL_LIST_MSG_ACTIVATE = 95,          // data: const CtlListActivate*
    CTL_LIST_MSG_MOVE = 96,              // data: const CtlListMove*
    CTL_LIST_MSG_CONTEXT = 97,           // data: const CtlListActivate*
    CTL_LIST_MSG_SET_IMAGE_LIST = 98,    // data: the image list handle (null: none)
    CTL_LIST_MSG_SET_ITEM = 99,          // data: const CtlListItem*
    CTL_LIST_MSG_SET_TOP = 100,          // data: the row as a value
    CTL_LIST_MSG_SUBCLASS_SCROLL = 101,  // data: a frame procedure for the scroll bar
    CTL_LIST_MSG_SELECT = 102,           // data: the row as a value; no notification
    CTL_LIST_MSG_DRAW_TEXT = 103,        // data: FrameTextMsgRec; extra: FrameTextLayout* or 0
    CTL_LIST_MSG_DRAW_TEXT_DISABLED = 104,
    CTL_LIST_MSG_DRAW_TEXT_SELECTED = 105,
};

enum : uint32_t {
    CTL_LIST_NOTIFY_DOUBLE_CLICK = 7,   // param: const CtlListClick*
    CTL_LIST_NOTIFY_ROW_FREED = 8,      // param: the row
    CTL_LIST_NOTIFY_PRESS = 9,          // param: const CtlListPress*
    CTL_LIST_NOTIFY_DRAW_ITEM = 10,     // param: const CtlListDrawItem*
    CTL_LIST_NOTIFY_ACTIVATE = 11,      // param: const CtlListActivate*
    CTL_LIST_NOTIFY_MEASURE_ITEM = 12,  // param: const CtlListMeasureItem*
    CTL_LIST_NOTIFY_DRAG_END = 13,      // param: const CtlListDrag*
    CTL_LIST_NOTIFY_DRAG_MOVE = 14,
    CTL_LIST_NOTIFY_DROP = 15,
    CTL_LIST_NOTIFY_DRAG_OVER = 16,
    CTL_LIST_NOTIFY_CONTEXT = 17,       // param: const CtlListActivate*
    CTL_LIST_NOTIFY_SELECT = 18,        // param: the selection
    CTL_LIST_NOTIFY_HOVER_ENTER = 19,   // param: const CtlListHover*
    CTL_LIST_NOTIFY_HOVER_LEAVE = 20,
};

// Paint mode of the selection highlight, sent to the list itself.
constexpr uint32_t CTL_LIST_PAINT_SELECTION = 1;

struct CtlListCell {
    uint32_t row, column;
};
struct CtlListHitTest {
    float x, y;       // list coordinates
    uint32_t row;     // out, CTL_LIST_INDEX_NULL for none
    uint32_t column;  // out
};
struct CtlListActivate {
    uint32_t row;  // CTL_LIST_INDEX_NULL: the selection
    uint32_t reserved;
    float x, y;    // list coordinates for the message, the parent's in the notification
};
struct CtlListMove {
    uint32_t srcIndex, dstIndex;
};
struct CtlListClick {
    uint32_t row, column;
    float x, y;  // the parent's coordinates
};
struct CtlListPress {
    uint32_t row, column, value;
    float parentX, parentY;
    float cellX, cellY;  // relative to the cell's position
    float cellWidth, rowHeight;
    uint32_t buttonState;
    uint32_t mods;
};
struct CtlListDrawItem {
    uint32_t row, column;
    float rect[4];  // {0, 0, column width, row height}
    MathVec2 pos;
    TArray<HGrModel>* models;  // the cell's models to fill (owned references)
};
struct CtlListMeasureItem {
    uint32_t row, column;
    float maxWidth, maxHeight;
    MathVec2* size;  // preset to {0, 0}
};
struct CtlListDrag {
    uint32_t row;    // CTL_LIST_INDEX_NULL when none
    uint32_t value;  // column 0's value, 0 when none
    float parentX, parentY;
    float cellX, cellY;
    const void* dragRec;  // the frame system's FrameDragRec
};
struct CtlListHover {
    uint32_t row, column, value;
    float parentX, parentY;
    float cellX, cellY;
};

int32_t CtlListProc(const FrameMsgHdr& hdr, void* data, void* out);

// Inserts one row from columns records; its index.
uint32_t CtlListInsert(FrameId frameId, CtlListItem* items);
// A one-column row of a coded text (and state) at the end; its index.
uint32_t CtlListInsertText(FrameId frameId, const char16_t* codedText, uint32_t state = 0, uint32_t value = 0);
void CtlListClear(FrameId frameId);
void CtlListDelete(FrameId frameId, uint32_t row);
void CtlListInvalidate(FrameId frameId, uint32_t row, uint32_t column);
uint32_t CtlListFind(FrameId frameId, CtlListItem* item);
CtlListHitTest CtlListHitTestPoint(FrameId frameId, MathVec2 point);
void CtlListGetItem(FrameId frameId, CtlListItem* item);
uint32_t CtlListGetCount(FrameId frameId);
uint32_t CtlListGetTop(FrameId frameId);
uint32_t CtlListGetSelection(FrameId frameId);
void CtlListMoveRow(FrameId frameId, uint32_t srcIndex, uint32_t dstIndex);
void CtlListSetImageList(FrameId frameId, HFrameImageList imageList);
void CtlListSetItem(FrameId frameId, const CtlListItem& item);
void CtlListSetTop(FrameId frameId, uint32_t row);
void CtlListSelect(FrameId frameId, uint32_t row);
// The display text of a cell ("" while undecoded).
std::u16string CtlListGetText(FrameId frameId, uint32_t row, uint32_t column = 0);
