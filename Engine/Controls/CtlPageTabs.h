// The tab strip of a tabbed control: the width cap, by which the widest tabs
// are cut down step by step to the next narrower width until every tab fits
// in the room (or, once that would not be fairer, all get an even share),
// and the placement of the tabs in rows. Functions of the measured widths
// alone, so the strip's rules can be checked without frames.
#pragma once

#include <cstdint>

// No cap: every tab keeps its measured width.
constexpr float CTL_PAGE_TAB_NO_CAP = 3.0e38f;

// widths: the measured widths of the shown tabs; room: the strip's width
// right of its left margin (negative counts as 0). The result is never below 0, and
// the search ends even when the spacing alone exceeds the room.
float CtlPageFindTabCap(const float widths[], uint32_t count, float spacing, float room);

// The strip's metrics as the control's class (or a skin above it) gives them.
struct CtlPageTabMetrics {
    float left;       // the strip's left margin
    float spacing;    // between two tabs
    float gap;        // between the strip and the pages
    float tabHeight;
    float minWidth;
};

struct CtlPageTabPlace {
    float x, y, w, h;
};

// Places the shown tabs of a strip of width and height, top row first, and
// returns the pages' height below the strip. Without wrapping the tabs share
// one row under the width cap; with wrapping a tab that would pass the right
// edge starts a new row below.
float CtlPagePlaceTabs(const float widths[], uint32_t count, const CtlPageTabMetrics& metrics, float width,
                       float height, bool wrap, CtlPageTabPlace places[]);
