// Small game controls over the control library: the bullet (a 13 x 13 dot,
// full or hollow), the expand button (a check button drawn as a plus or
// minus with a hover picture) and the game list (the game's selection rim,
// scroll bar, borders and text colours). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Base CtlImageListProc. UI_CTL_BULLET_MSG_SET_DONE with a non-zero value
// (as data) shows the full dot, 0 the hollow one.
constexpr uint32_t UI_CTL_BULLET_MSG_SET_DONE = 88;
int32_t UiCtlBulletProc(const FrameMsgHdr& hdr, void* data, void* out);
// Which bullet image a state shows.
uint32_t UiCtlBulletImage(bool done);

// Base UiCtlBtnProc; a check button.
int32_t UiCtlBtnExpandProc(const FrameMsgHdr& hdr, void* data, void* out);
// 0 unchecked, 1 unchecked under the pointer, 2 checked, 3 checked under the pointer.
uint32_t UiCtlBtnExpandImage(bool checked, bool hovered);

// Base CtlListProc.
int32_t UiCtlListProc(const FrameMsgHdr& hdr, void* data, void* out);
