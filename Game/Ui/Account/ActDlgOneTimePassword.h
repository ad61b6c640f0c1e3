// The one-time password dialog: when the web portal asks for a second
// factor, the player types the code (at most 8 characters), may have this
// address trusted, and confirms; the shell sends the code with the portal's
// second step and the login result follows as usual. Create parameter: the
// second step's kind (4 picks its own prompt). Notifies its parent 7 when
// cancelled or when the login failed; a successful login is carried on by
// the login dialog alone. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_DLG_OTP_CHILD_PROMPT = 0,
    ACT_DLG_OTP_CHILD_LINK = 1,
    ACT_DLG_OTP_CHILD_LABEL = 2,
    ACT_DLG_OTP_CHILD_EDIT = 3,
    ACT_DLG_OTP_CHILD_TRUST = 4,
    ACT_DLG_OTP_CHILD_CONFIRM = 5,
    ACT_DLG_OTP_CHILD_CANCEL = 6,
};
constexpr uint32_t ACT_DLG_OTP_CODE_CHARS = 8;

int32_t ActDlgOneTimePasswordProc(const FrameMsgHdr& hdr, void* data, void* out);
