// The placement handle: the tool of window customization. A popup laid
// over one game window (its target, a sibling named by child code) that
// outlines it, lets the player drag or resize it through the handle's
// corners, edges and inside, or nudge it by one pixel with the arrow keys,
// and stores each result in the window's preference. A double click inside
// puts the preference back to what it was when the handle was made,
// keeping the window's visibility. Handles follow their window when its
// preference changes, show and hide with the customization page and go
// when it closes. Procedure UiCtlPlaceProc; the create parameter points to
// a UiCtlPlaceCreate. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct UiCtlPlaceCreate {
    uint32_t targetChildCode;
    uint32_t windowPref;  // below PREF_WINDOWS
};

// Broadcasts of the customization page: the page closed (the handles go),
// the page shown or hidden (data: the value itself).
constexpr uint32_t UI_MSG_CUSTOMIZE_END = 0x10000177;
constexpr uint32_t UI_MSG_OPTIONS_CUSTOMIZE_SHOWN = 0x10000178;

int32_t UiCtlPlaceProc(const FrameMsgHdr& hdr, void* data, void* out);

// The handle element at (x, y) of a w x h handle: a corner (4 to 7) or edge
// (8 to 11) square, lowest number first, else 12 inside, else the given one.
uint32_t UiCtlPlaceHitTest(float x, float y, float w, float h, uint32_t element);
// The new position of a target measuring size when the handle at
// (x, y, w, h) is dragged by an element: the edges opposite the dragged
// ones stay where the handle has them.
MathVec2 UiCtlPlaceFollowDrag(uint32_t element, float x, float y, float w, float h, MathVec2 size);
