// The game message box: the control library's message dialog with the
// game's buttons. Every message box of the game's windows is made with it
// (the paid rename's confirmation among them); a window pushes the game
// dialog class on top. Buttons are the dialog's children 2 to 6; class
// messages 87 and 89 to 92 set their texts, and clicks on buttons 2, 4, 5
// and 6 notify the parent with 8, 10, 11 and 12. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiMsgBoxProc(const FrameMsgHdr& hdr, void* data, void* out);

// A message box as child childCode of parent with the coded message, pushed
// under the game dialog class; the caption messages' texts by text id (0:
// the dialog's own).
FrameId UiMsgBoxCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[]);
void UiMsgBoxSetCaption(FrameId box, uint32_t msg, uint32_t textId);

// The game dialog class's two small helpers: the sum of two rectangles'
// values, and whether a frame holds the keyboard focus.
void UiRectAdd(float out[4], const float a[4], const float b[4]);
bool UiFrameHasFocus(FrameId frame);
