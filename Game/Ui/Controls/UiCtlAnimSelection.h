// The animated selection: a ring drawn around a selected item whose texture
// runs round it. The ring is 10/77 of the frame wide and runs at 0.5 turns a
// second, or with frame style UI_CTL_ANIM_SELECTION_THIN 4/77 wide at 0.2.
// A timer of about a 60th of a second moves it on; the ring is drawn in
// content layer 9 over the whole frame. Procedure UiCtlAnimSelectionProc,
// no base. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t UI_CTL_ANIM_SELECTION_THIN = 0x1000;
constexpr uint32_t UI_CTL_ANIM_SELECTION_ART = 164397;
constexpr float UI_CTL_ANIM_SELECTION_PERIOD = 0.01666f;

int32_t UiCtlAnimSelectionProc(const FrameMsgHdr& hdr, void* data, void* out);

// The scroll position (0 to 1) of a running selection.
float UiCtlAnimSelectionPosition(FrameId frameId);
// The position after elapsed seconds at a speed, wrapped into [0, 1).
float UiCtlAnimSelectionStep(float position, float speed, float elapsed);
