// The login frame "ActFrLogin": the screen the pre-game scene shows while
// no one is logged in. It notifies its parent 7 with a pointer to the
// 352-byte login record when every step after the login is done, 8 (with a
// pointer to a u32 territory) for account creation. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Children of the login frame; the dialogs of the road take 10 + their
// index.
enum : uint32_t {
    ACT_FR_LOGIN_CHILD_BOTTOM_BAR = 0,
    ACT_FR_LOGIN_CHILD_HIDE_UI = 1,
    ACT_FR_LOGIN_CHILD_MOTD = 4,
    ACT_FR_LOGIN_CHILD_OPTIONS = 5,
    ACT_FR_LOGIN_CHILD_EULA = 10,
    ACT_FR_LOGIN_CHILD_LOGIN = 11,
    ACT_FR_LOGIN_CHILD_MATRIX_CARD = 12,
    ACT_FR_LOGIN_CHILD_RENAME = 13,
    ACT_FR_LOGIN_CHILD_VALIDATION = 14,
    ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT = 15,
    ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD = 16,
    ACT_FR_LOGIN_CHILD_PLATFORM_LINK = 17,
};

int32_t ActFrLoginProc(const FrameMsgHdr& hdr, void* data, void* out);

// Opens a dialog of the road as child code (asserted free).
FrameId ActFrLoginOpenDialog(FrameId frame, uint32_t code, uintptr_t param);
// Opens the licence agreement of the territory.
FrameId ActFrLoginOpenEula(FrameId frame, uint32_t territory);
// Applies the forms of the frame and of its dialogs again (once the form
// file arrived after they were made).
void ActFrLoginApplyForms(FrameId frame);
// Gives the keyboard to the login dialog's fields when it is shown.
void ActFrLoginFocus(FrameId frame);
