// The width cap of a tabbed control's strip: the widest tabs are cut down
// step by step to the next narrower width until every tab fits in the room,
// or, once that would not be fairer than an even share, all get the share.
// The tabbed control lays its strip out with it; it is a function of the
// measured widths alone so the strip's rules can be checked on their own.
#pragma once

#include <cstdint>

// No cap: every tab keeps its measured width.
constexpr float CTL_PAGE_TAB_NO_CAP = 3.0e38f;

// widths: the measured widths of the shown tabs; room: the strip's width
// left of nothing (negative counts as 0). The result is never below 0, and
// the search ends even when the spacing alone exceeds the room.
float CtlPageFindTabCap(const float widths[], uint32_t count, float spacing, float room);
