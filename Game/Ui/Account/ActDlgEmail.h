// The e-mail dialogs of the login road. The validation notice
// "ValidationError" tells a player whose address was rejected or whose
// validation e-mail came back; it notifies its parent 7 (change the
// address), 8 (give up), 9 (go on) and 10 (the validation e-mail was sent
// again). The change control "Rename" asks for the new address twice and the
// password; it notifies 7 with a pointer to the change result record
// (ACT_RESULT_CHANGE_EMAIL, 260 bytes) once the server took it, 8 when
// cancelled. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_DLG_VALIDATION_CHILD_TITLE = 0,
    ACT_DLG_VALIDATION_CHILD_CHANGE = 1,
    ACT_DLG_VALIDATION_CHILD_RESEND = 2,
    ACT_DLG_VALIDATION_CHILD_GO_ON = 3,
    ACT_DLG_VALIDATION_CHILD_GIVE_UP = 4,
    ACT_DLG_VALIDATION_CHILD_ERROR = 5,
    ACT_DLG_VALIDATION_CHILD_WAIT = 6,
};
enum : uint32_t {
    ACT_CTL_EMAIL_CHILD_TITLE = 0,
    ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1 = 1,
    ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2 = 2,
    ACT_CTL_EMAIL_CHILD_EDIT_PASS = 3,
    ACT_CTL_EMAIL_CHILD_TXT_EMAIL1 = 4,
    ACT_CTL_EMAIL_CHILD_TXT_EMAIL2 = 5,
    ACT_CTL_EMAIL_CHILD_TXT_PASS = 6,
    ACT_CTL_EMAIL_CHILD_SUBMIT = 7,
    ACT_CTL_EMAIL_CHILD_CANCEL = 8,
    ACT_CTL_EMAIL_CHILD_WAIT = 9,
    ACT_CTL_EMAIL_CHILD_MESSAGE = 10,
};
// Texts of the change control's refusals.
enum : uint32_t {
    ACT_TEXT_EMAIL_INVALID = 1276,
    ACT_TEXT_EMAIL_SAME = 317,
    ACT_TEXT_EMAIL_MISMATCH = 316,
};
constexpr uint32_t ACT_CHANGE_EMAIL_RECORD_BYTES = 260;
constexpr uint32_t ACT_CHANGE_EMAIL_RECORD_TEXT1 = 4;
constexpr uint32_t ACT_CHANGE_EMAIL_RECORD_TEXT2 = 132;

// Create parameter: a pointer to the login dialog's ActLoginAccepted (e-mail
// status 2 or 3).
int32_t ActDlgValidationErrorProc(const FrameMsgHdr& hdr, void* data, void* out);
// No create parameter.
int32_t ActCtlChangeEmailProc(const FrameMsgHdr& hdr, void* data, void* out);

// An e-mail address: something, "@", something with a dot that has
// something on both sides, every unit a character an address may hold; at
// most 64 units.
bool ActEmailAddressIsValid(const char16_t address[]);
