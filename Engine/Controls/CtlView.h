// The scroll view: one content frame shown through a page frame whose
// scroll offset follows the bars; horizontal and vertical scroll bars
// appear when the content is larger than the page and the styles allow
// them; wheel, bar and programmatic scrolling; an optional header strip
// above the page. Its own messages count down from 0x7FFFFFFF, so every
// control message it does not know goes on to the content. Procedures
// CtlViewProc (base CtlDefProc) and CtlViewPageProc for the page.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_VIEW_STYLE_ALIGN_BOTTOM = 0x2000,     // content shorter than the page sits at its bottom
    CTL_VIEW_STYLE_ALIGN_RIGHT = 0x4000,      // content narrower than the page sits at its right
    CTL_VIEW_STYLE_SCROLL_ON_BOTTOM = 0x8000,
    CTL_VIEW_STYLE_SCROLL_ON_LEFT = 0x10000,
    CTL_VIEW_STYLE_SCROLL_ON_RIGHT = 0x20000,
    CTL_VIEW_STYLE_SCROLL_ON_TOP = 0x40000,
    CTL_VIEW_STYLE_SCROLL_ALWAYS = 0x80000,   // the allowed bars show even when nothing scrolls
};

enum : uint32_t {
    CTL_VIEW_MSG_GET_HEADER = 0x7fffffff,          // out: FrameId
    CTL_VIEW_MSG_GET_SCROLL_DATA_H = 0x7ffffffe,   // out: CtlViewScrollData
    CTL_VIEW_MSG_GET_BAR_SKIN = 0x7ffffffd,        // out: FrameProc; a subclass may name a bar skin
    CTL_VIEW_MSG_GET_CONTENT = 0x7ffffffc,         // out: FrameId
    CTL_VIEW_MSG_GET_SCROLL_DATA_V = 0x7ffffffb,   // out: CtlViewScrollData
    CTL_VIEW_MSG_SHOW_BARS = 0x7ffffffa,           // data: the flag as a value
    CTL_VIEW_MSG_ENSURE_VISIBLE = 0x7ffffff9,      // data: const MathRect* in content coordinates
    CTL_VIEW_MSG_CREATE_HEADER = 0x7ffffff8,       // data: const CtlViewCreateRec*
    CTL_VIEW_MSG_SET_SCROLL_POS_H = 0x7ffffff7,    // data: the position as a value
    CTL_VIEW_MSG_SET_STEP = 0x7ffffff6,            // data: the step as a value
    CTL_VIEW_MSG_CREATE_CONTENT = 0x7ffffff5,      // data: const CtlViewCreateRec*
    CTL_VIEW_MSG_SET_SCROLL_POS_V = 0x7ffffff4,    // data: the position as a value
    CTL_VIEW_MSG_SHOW_HEADER = 0x7ffffff3,         // data: the flag as a value
};
// Sent after a layout in which the content's size changed; param: const CtlViewResizeRec*.
constexpr uint32_t CTL_VIEW_NOTIFY_RESIZED = 0x7fffffff;

// Child codes.
enum : uint32_t {
    CTL_VIEW_CODE_PAGE = 0,
    CTL_VIEW_CODE_HEADER = 1,
    CTL_VIEW_CODE_BAR_H = 2,
    CTL_VIEW_CODE_BAR_V = 3,
};

struct CtlViewCreateRec {
    uint32_t styles;
    FrameProc proc;
    uintptr_t createParam;
};
struct CtlViewScrollData {
    uint32_t page;
    int32_t min, max, pos;
};
struct CtlViewResizeRec {
    MathVec2 oldSize;
    CtlViewScrollData oldH, oldV;
    MathVec2 newSize;
    CtlViewScrollData newH, newV;
};

int32_t CtlViewProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CtlViewPageProc(const FrameMsgHdr& hdr, void* data, void* out);

FrameId CtlViewCreateContent(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam);
FrameId CtlViewGetContentFrame(FrameId frameId);
FrameId CtlViewCreateHeader(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam);
FrameId CtlViewGetHeader(FrameId frameId);
void CtlViewShowHeader(FrameId frameId, bool shown);
void CtlViewShowScrollBars(FrameId frameId, bool shown);
CtlViewScrollData CtlViewGetScrollState(FrameId frameId);
CtlViewScrollData CtlViewGetScrollDataH(FrameId frameId);
void CtlViewSetScrollPos(FrameId frameId, int32_t pos);
void CtlViewSetScrollPosH(FrameId frameId, int32_t pos);
void CtlViewSetStep(FrameId frameId, int32_t step);
void CtlViewEnsureVisible(FrameId frameId, const MathRect& rect);
