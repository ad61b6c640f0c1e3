// Helpers of the place control: a frame laid exactly over a sibling, its
// client, so that the player moves and resizes the client with the mouse.
// Eight 8 x 8 handles on the corners and edge midpoints resize it, the area
// inside moves it. The control's frame procedure owns the record and calls
// these to find the handles, to follow the client and to paint.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"

// The non-client zones of the handles: corners 4 to 7, edge midpoints 8 to
// 11, and 12 the whole rectangle (move).
enum : uint32_t {
    UI_PLACE_ZONE_FIRST = 4,
    UI_PLACE_ZONE_LAST_HANDLE = 11,
    UI_PLACE_ZONE_MOVE = 12,
};
// A client with this frame style never anchors to its parent's centre.
constexpr uint32_t UI_PLACE_STYLE_NO_CENTRE = 0x800;

constexpr uint32_t UI_PLACE_COLOR_FOCUS = 0xffffff00;
constexpr uint32_t UI_PLACE_COLOR_TRACKED = 0xffffffff;
constexpr uint32_t UI_PLACE_COLOR = 0xffc8c8c8;
constexpr uint32_t UI_PLACE_PATTERN_SOLID = 0xffffffff;
constexpr uint32_t UI_PLACE_PATTERN_DASHED = 0x0f0f0f0f;

struct UiCtlPlaceRecord {
    uint32_t waitingForClientPosition = 0;  // subscribed to FRAME_MSG_TICK until the client has a size
    uint32_t clientChildId = 0;             // the client's child id under the control's parent
    uint32_t pressed = 0;                   // the zone pressed, kept by the frame procedure
    FrameId frameId = 0;                    // the control's own frame
};

// {x - 4, y - 4, x + 4, y + 4}.
MathRect* UiCtlPlaceHandleRect(MathRect* out, MathVec2 point);
// The handle of zones 4 to 11 on the rectangle, the rectangle itself for
// zone 12, {0, 0, 0, 0} for any other zone.
MathRect* UiCtlPlaceZoneRect(MathRect* out, uint32_t zone, const MathRect& rect);
// Lays the control over its client once the client has a size; until then
// the control keeps its rectangle and asks for FRAME_MSG_TICK, on which the
// frame procedure calls this again.
void UiCtlPlaceSyncToClient(UiCtlPlaceRecord* record);
// Paints the outlines and handles (layer 0) and the client's title (layer 3)
// into the layers the repaint rebuilds.
void UiCtlPlacePaint(const UiCtlPlaceRecord& record, const FrameRepaintRec& paint);
