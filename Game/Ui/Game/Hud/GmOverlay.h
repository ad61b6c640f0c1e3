// A frame filled with one colour, drawn as a single quad over the whole
// frame whatever its size: the view's tint and darkening, and the
// cinematic frame's letterbox bars and fades. Its create parameter is the
// ARGB colour, used as it is, alpha included. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// data: the new ARGB colour as a value.
constexpr uint32_t GM_OVERLAY_MSG_SET_COLOR = 84;
// out: uint32_t, the colour (tests).
constexpr uint32_t GM_OVERLAY_MSG_GET_COLOR = 85;

int32_t GmOverlayProc(const FrameMsgHdr& hdr, void* data, void* out);
