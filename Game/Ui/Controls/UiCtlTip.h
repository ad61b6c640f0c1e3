// The tooltip frame: the window class of every tooltip and of small
// tooltip-style panels. Its art (a tinted body when given a tint with
// UI_CTL_DLG_MSG_SET_TINT), its insets, and with class flag
// UI_CTL_TIP_CLOSE a close button in its top right corner, reported by its
// hit test as element 2. It answers every hit test itself. Procedure
// UiCtlTipProc, no base.
//
// The tip button: a game button (small variant) inside a tooltip frame, as
// child 0; its notifications go to the frame's parent and the button's own
// messages (84 and up) reach it through the frame. Procedure UiCtlTipBtnProc,
// base UiCtlTipProc; the create parameter is the button's.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t UI_CTL_TIP_CLOSE = 0x1;  // class flag
constexpr uint32_t UI_CTL_TIP_HIT_CLOSE = 2;
constexpr uint32_t UI_CTL_TIP_ART = 143005;
constexpr uint32_t UI_CTL_TIP_ART_TINTED = 284000;
constexpr uint32_t UI_CTL_TIP_ART_CLOSE = 134733;

int32_t UiCtlTipProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlTipBtnProc(const FrameMsgHdr& hdr, void* data, void* out);

// {left, bottom, right, top}.
void UiCtlTipInsets(bool closeButton, float insets[4]);
// The element at (x, y) of a frame of size (w, h): 2 on the close button,
// else the given one.
uint32_t UiCtlTipHitTest(bool closeButton, float x, float y, float w, float h, uint32_t element);
// The close button's image: 2 pressed (tracked and clicked), 1 under the
// pointer, else 0.
uint32_t UiCtlTipCloseImage(uint32_t tracked, uint32_t clicked);
