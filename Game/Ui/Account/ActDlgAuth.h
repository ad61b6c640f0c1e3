// The re-login dialog "ActDlgAuth": when the servers ask a logged-in player
// to log in again (error code 14), it shows the account fixed and asks for
// the password only. It notifies 7 when logged in again and 8 when
// cancelled. The UI's authenticator box (UiErrorShowAuthenticator) holds it
// as its child 0 and tells its own parent the other way round (8 logged in,
// 7 cancelled), then ends. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_DLG_AUTH_CHILD_TITLE = 0,
    ACT_DLG_AUTH_CHILD_LOGIN = 1,
    ACT_DLG_AUTH_CHILD_BTN_LOGIN = 2,
    ACT_DLG_AUTH_CHILD_BTN_CANCEL = 3,
    ACT_DLG_AUTH_CHILD_WAIT = 4,
    ACT_DLG_AUTH_CHILD_ERROR_FOCUS = 5,  // error 11
    ACT_DLG_AUTH_CHILD_ERROR_247 = 6,    // error 3039, shown as 247
    ACT_DLG_AUTH_CHILD_ERROR = 7,
};

int32_t ActDlgAuthProc(const FrameMsgHdr& hdr, void* data, void* out);
// Makes this dialog the one the authenticator box opens, wherever an error
// code 14 arrives.
void ActDlgAuthInstall();
