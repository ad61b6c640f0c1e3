// The account creation screen "ActCreate": a small wizard from the login
// screen. State 1 offers to create a new account; state 2 asks for the
// e-mail address and the password twice each (the page "Email",
// ActCrEmailProc) and sends the creation through the shell (result
// ACT_RESULT_CREATE_ACCOUNT). Create parameter: the territory (-1 or none:
// 0). Notifies its parent 7 with 0 when it closes (cancelled, or after the
// success message); the player is logged out then. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_CREATE_CHILD_BOTTOM_BAR = 0,
    ACT_CREATE_CHILD_EMAIL = 4,
    ACT_CREATE_CHILD_BTN_CANCEL = 6,
    ACT_CREATE_CHILD_BTN_CREATE = 7,
    ACT_CREATE_CHILD_LOGIN = 8,
    ACT_CREATE_CHILD_BTN_NEXT = 10,
    ACT_CREATE_CHILD_BTN_PREV = 12,
    ACT_CREATE_CHILD_TOP_BAR_TEXT = 13,
    ACT_CREATE_CHILD_WAIT = 15,
    ACT_CREATE_CHILD_ERROR = 17,
    ACT_CREATE_CHILD_DONE = 18,
};
enum : uint32_t {
    ACT_CREATE_STATE_START = 1,
    ACT_CREATE_STATE_EMAIL = 2,
};
// Children of the start page and the e-mail page.
enum : uint32_t {
    ACT_CREATE_LOGIN_CHILD_BTN_CREATE = 3,
    ACT_CR_EMAIL_CHILD_EMAIL = 4,
    ACT_CR_EMAIL_CHILD_EMAIL_VERIFY = 6,
    ACT_CR_EMAIL_CHILD_PASSWORD = 8,
    ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY = 10,
    ACT_CR_EMAIL_CHILD_MARK_FIRST = 12,  // 12..15: the marks of the four fields
};
// Marks: image 1 a valid field, 3 an invalid one (the frame's user data).
enum : uint32_t {
    ACT_CR_EMAIL_MARK_VALID = 1,
    ACT_CR_EMAIL_MARK_INVALID = 3,
};
// The marks' art: four 32 x 32 images in a 64 x 64 picture.
constexpr uint32_t ACT_CR_EMAIL_MARK_ART_FILE = 420130;
// A click on the hint under a field (the frame system's mouse-down
// notification) gives the field the keyboard.
constexpr uint32_t ACT_CR_EMAIL_HINT_NOTIFY_CLICK = 5;
// The e-mail page's message: data a char16_t[ACT_CR_EMAIL_BUFFER_UNITS]
// that receives the address at unit 0 and the password at unit 64.
constexpr uint32_t ACT_CR_EMAIL_MSG_GET = 84;
constexpr uint32_t ACT_CR_EMAIL_BUFFER_UNITS = 64 + 101;
// Passwords need more than this many characters.
constexpr uint32_t ACT_CREATE_PASSWORD_MIN_EXCLUSIVE = 6;

int32_t ActCreateProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActCreateLoginProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActCrEmailProc(const FrameMsgHdr& hdr, void* data, void* out);
// More than six characters.
bool ActPasswordIsValid(const char16_t password[]);
