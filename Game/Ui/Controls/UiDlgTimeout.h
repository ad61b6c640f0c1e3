// The countdown dialog: a yes/no message dialog (Enter answers yes with
// DLG_MSG_NOTIFY_YES, Escape no with DLG_MSG_NOTIFY_NO) that shows its
// message with the seconds left and, when they run out, answers no for the
// player: the parent hears DLG_MSG_NOTIFY_NO (10) once and the dialog goes.
// The create parameter is the coded message (copied); the opener sets the
// button texts (DlgMsgSetCaption) and starts the count with DlgTimeoutStart.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The text that shows the message and the seconds left.
constexpr uint32_t DLG_TIMEOUT_TEXT_COUNTDOWN = 1416;

int32_t DlgTimeoutProc(const FrameMsgHdr& hdr, void* data, void* out);

// Starts counting seconds down from now; the first count shows at once.
void DlgTimeoutStart(FrameId frameId, uint32_t seconds);

// The whole seconds a tick of elapsed seconds uses up of those left.
uint32_t DlgTimeoutSecondsUsed(uint32_t secondsLeft, float elapsed);
