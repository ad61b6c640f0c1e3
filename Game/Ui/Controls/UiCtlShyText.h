// The shy text: a static text that fades to 0.2 opacity while the pointer
// is over a chosen sibling (or anything inside it), and back when it
// leaves, so that it does not hide what the player points at. Base
// CtlTextProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// data: the watched sibling's child code as a value (0xFFFFFFFF: none).
constexpr uint32_t UI_CTL_SHY_TEXT_MSG_SET_WATCHED = 92;
constexpr float UI_CTL_SHY_TEXT_FADED = 0.2f;
constexpr float UI_CTL_SHY_TEXT_FADE_OUT_SECONDS = 0.2f;
constexpr float UI_CTL_SHY_TEXT_FADE_IN_SECONDS = 0.6f;

int32_t UiCtlShyTextProc(const FrameMsgHdr& hdr, void* data, void* out);
