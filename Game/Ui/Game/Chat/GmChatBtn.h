// The chat window's state button ("BtnStateSwitch"): a text button drawn
// as one picture of the art 143014 (two images of 40 x 32), the closed
// picture while the chat is closed and the open one while it is open, and
// nothing before the window sets a state. The window sets it with
// CHAT_BTN_MSG_SET_STATE; a click notifies the window with
// CTL_TEXTBTN_NOTIFY_CLICK. Procedure GmChatBtnProc (base CtlTextBtnProc).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t CHAT_BTN_ART = 143014;  // 64 x 64: closed, open (40 x 32 each)
constexpr uint32_t CHAT_BTN_STATE_NONE = 3;
constexpr uint32_t CHAT_BTN_IMAGE_LAYER = 5;

enum : uint32_t {
    CHAT_BTN_MSG_SET_STATE = 95,  // data: the window's state as a value
    CHAT_BTN_MSG_GET_STATE = 96,  // out: uint32_t
};

int32_t GmChatBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
// The image the button shows in a state: 0 closed, 1 open, -1 none.
int32_t GmChatBtnImageOf(uint32_t state);
