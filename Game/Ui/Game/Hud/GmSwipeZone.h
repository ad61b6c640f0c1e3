// The camera swipe zone of the touch layout (the view's child 12,
// "CameraSwipeZone"): an invisible control that turns one finger's touch
// into gestures for the game view: the touch's start, a tap, the start of
// a swipe (moved 3 units or held 0.2 s, as the press tracker decides),
// scaled deltas during it and its end. A second finger while one is
// tracked is ignored. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/View/GmViewInput.h"

#include <cstdint>

enum : uint32_t {
    GM_SWIPE_ZONE_MSG_SET_SCALE = 84,    // data: const float[2] {sx, sy}
    GM_SWIPE_ZONE_MSG_SET_SCALING = 85,  // data: const float[6] {sx, sy, r0, s0, r1, s1}
};
// Notifications to the parent: GM_SWIPE_NOTIFY_* with a const
// GmSwipeNotice* (Game/Ui/Game/View/GmViewInput.h).

int32_t GmSwipeZoneProc(const FrameMsgHdr& hdr, void* data, void* out);

// What size-dependent scaling reads: the ratio of the two screen sizes the
// event system reports and the frame system's unit scale per axis (null:
// 1 on both axes).
void GmSwipeZoneSetMetrics(MathVec2 (*sizeRatio)(), MathVec2 (*unitScale)());
