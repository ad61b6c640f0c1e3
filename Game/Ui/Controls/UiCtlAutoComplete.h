// The game's auto-complete edit box and its drop-down, and the game's IME
// candidate and reading windows. UiCtlAutoCompleteProc (base
// CtlEditAutoCompleteProc) is a game edit box whose suggestions drop down
// in the game's art (the list turned upside down when it opens above the
// edit box). UiCtlImeCandProc and UiCtlImeReadingProc (bases CtlImeCandProc
// and CtlImeReadingProc) draw the game border instead of the plain
// background; their page buttons, items and page counter are the game's.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiCtlAutoCompleteProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlAutoCompleteItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlAutoCompleteListProc(const FrameMsgHdr& hdr, void* data, void* out);
// Whether the list lies above its parent (the edit box).
bool UiCtlAutoCompleteListIsAbove(FrameId frameId);
// The item's text colour: grey disabled, highlighted selected, else normal.
uint32_t UiCtlAutoCompleteItemColor(bool enabled, bool selected);

int32_t UiCtlImeCandProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImeReadingProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImeBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImeNextPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImePrevPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImeCandItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlImeCandTextProc(const FrameMsgHdr& hdr, void* data, void* out);
