// The scroll bar: a start arrow, an end arrow, a track and a thumb along
// one axis over an integer range with a page size and a position. Mouse,
// keyboard and a smooth scroll become notifications to the parent, which
// decides what a step or a page means and sets the position back; the bar
// changes its position on its own only by clamping. It draws through paint
// requests to its own frame so that a skin can draw instead. Procedure
// CtlScrollProc, base CtlDefProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_SCROLL_STYLE_HORIZONTAL = 0x2000,
    CTL_SCROLL_STYLE_REVERSED = 0x4000,     // the start arrow means forward; the thumb runs from the end
    CTL_SCROLL_STYLE_ARROWS_ONLY = 0x8000,  // no track or thumb, no stretching along the axis
};

enum : uint32_t {
    CTL_SCROLL_MSG_GET_METRICS = 84,     // out: CtlScrollMetrics; sent by the bar to itself
    CTL_SCROLL_MSG_GET_ELEMENT = 85,     // out: uint32_t
    CTL_SCROLL_MSG_GET_PAGE = 86,        // out: uint32_t
    CTL_SCROLL_MSG_GET_POS = 87,         // out: int32_t
    CTL_SCROLL_MSG_GET_RANGE = 88,       // out: CtlScrollRange
    CTL_SCROLL_MSG_SCROLL_SMOOTH = 89,   // data: the amount as a value
    CTL_SCROLL_MSG_ENSURE_VISIBLE = 90,  // data: const CtlScrollRange*
    CTL_SCROLL_MSG_SET_PAGE = 91,        // data: the page as a value
    CTL_SCROLL_MSG_SET_POS = 92,         // data: the position as a value
    CTL_SCROLL_MSG_SET_RANGE = 93,       // data: const CtlScrollRange*
};

enum : uint32_t {
    CTL_SCROLL_NOTIFY_STEP_FORWARD = 7,
    CTL_SCROLL_NOTIFY_STEP_BACK = 8,
    CTL_SCROLL_NOTIFY_PAGE_FORWARD = 9,
    CTL_SCROLL_NOTIFY_PAGE_BACK = 10,
    CTL_SCROLL_NOTIFY_POSITION = 11,  // param: the new position
};

// Elements of the bar (what is pressed or dragged).
enum : uint32_t {
    CTL_SCROLL_NONE = 0,
    CTL_SCROLL_END_ARROW = 1,
    CTL_SCROLL_START_ARROW = 2,
    CTL_SCROLL_PAGE_END = 3,
    CTL_SCROLL_PAGE_START = 4,
    CTL_SCROLL_THUMB = 5,
};

// Paint modes of the parts.
enum : uint32_t {
    CTL_SCROLL_PAINT_END_ARROW = 1,
    CTL_SCROLL_PAINT_START_ARROW = 2,
    CTL_SCROLL_PAINT_TRACK = 3,
    CTL_SCROLL_PAINT_THUMB = 4,
};

struct CtlScrollMetrics {
    float thickness;    // 0: 12
    float arrowLength;  // 0: the bar's thickness
};
struct CtlScrollRange {
    int32_t min, max;
};

int32_t CtlScrollProc(const FrameMsgHdr& hdr, void* data, void* out);

CtlScrollRange CtlScrollGetRange(FrameId frameId);
int32_t CtlScrollGetPos(FrameId frameId);
uint32_t CtlScrollGetPage(FrameId frameId);
uint32_t CtlScrollGetElement(FrameId frameId);
void CtlScrollSetRange(FrameId frameId, int32_t min, int32_t max);
void CtlScrollSetPage(FrameId frameId, uint32_t page);
void CtlScrollSetPos(FrameId frameId, int32_t pos);
void CtlScrollSmooth(FrameId frameId, int32_t amount);
void CtlScrollEnsureVisible(FrameId frameId, int32_t min, int32_t max);
// True when the page is smaller than the count of positions.
bool CtlScrollCanScroll(FrameId frameId);

// The thumb of a track: its length and the pixels per step of a range with
// count positions and a page.
struct CtlScrollThumb {
    float length;
    float pixelsPerStep;
};
CtlScrollThumb CtlScrollThumbFor(float trackLength, uint32_t count, uint32_t page);
