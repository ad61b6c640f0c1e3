// The game edit box: the game's art, caret, selection colour and text
// colours over the control library's edit box, the Caps Lock warning in a
// tooltip frame, the game's IME windows (UiCtlAutoComplete.h) and scroll
// bar, and the input-mode indicator. UiCtlEditBoxProc is pushed on an edit box (FrameSubclass);
// windows create game edit boxes with UiCtlEditProc (base CtlEditProc),
// which pushes it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiCtlEditBoxProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlEditProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t UI_CTL_EDIT_ART = 134716;
constexpr uint32_t UI_CTL_EDIT_ART_FOCUS = 134717;
constexpr uint32_t UI_CTL_EDIT_ART_IME = 8959;
constexpr uint32_t UI_CTL_EDIT_IME_IMAGES = 24;
constexpr uint32_t UI_CTL_EDIT_CARET_COLOR = 0xFFF0F0F0;
constexpr uint32_t UI_CTL_EDIT_SELECTION_COLOR = 0x60A096DC;
constexpr uint32_t UI_CTL_EDIT_CAPS_TEXT = 42;

// The input-mode indicator's image for the input method's language and
// state word, or false for none. The state word comes from the operating
// system: a language or state the indicator has no picture for shows
// nothing.
bool UiCtlEditImeImage(uint32_t language, uint32_t state, uint32_t* image);
