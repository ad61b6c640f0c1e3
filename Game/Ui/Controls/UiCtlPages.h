// The game's tabbed pages, padded text and hover fade. UiCtlPageProc (base
// CtlPageProc) gives the pages the game's body art and the tabs the game's
// tab art and labels; UiCtlTextPaddedProc (base CtlTextProc) is a text in
// text style 8 with, under frame style UI_CTL_TEXT_PADDED_VERTICAL, half a
// line of room above and below; UiCtlHoverFadeProc, pushed on a frame,
// shows it at 0.7 opacity and fades it to full while the pointer is over
// it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiCtlPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlPageBodyProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlPageTabProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t UI_CTL_TEXT_PADDED_VERTICAL = 0x20000;
int32_t UiCtlTextPaddedProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr float UI_CTL_HOVER_FADE_REST = 0.7f;
constexpr float UI_CTL_HOVER_FADE_SECONDS = 0.2f;
int32_t UiCtlHoverFadeProc(const FrameMsgHdr& hdr, void* data, void* out);
// What a change of the frame under the pointer does to a frame: +1 fade
// in, -1 fade out, 0 nothing (it holds both or neither).
int32_t UiCtlHoverFadeDirection(FrameId frameId, FrameId newHover, FrameId oldHover);
