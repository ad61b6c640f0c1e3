// The network wait dialog: opened while a server request is pending, it
// stays hidden for its first three seconds (a quick answer never shows it),
// then shows itself and takes the keyboard focus. Its one button (the
// message dialog's cancel button) tells the parent DLG_MSG_NOTIFY_CANCEL (8)
// and leaves the dialog open: the opener destroys it, on the button or on
// the answer. Any child code; no create parameter. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Seconds from creation until the dialog shows itself.
constexpr float DLG_NET_CANCEL_SHOW_DELAY = 3.0f;
// Text ids of the button and the message.
constexpr uint32_t DLG_NET_CANCEL_TEXT_BUTTON = 24;
constexpr uint32_t DLG_NET_CANCEL_TEXT_MESSAGE = 342;

int32_t DlgNetCancelProc(const FrameMsgHdr& hdr, void* data, void* out);
