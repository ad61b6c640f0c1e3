// What the login frame, the login dialog and the login control share: the
// login record's fields, the credential buffer, the control's messages and
// notifications, and the account-name rule. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstddef>
#include <cstdint>

// The login record (352 bytes): error code at byte 0, the account name
// (UTF-16, 64 units, not always terminated) at byte 68, the licence version
// the account last accepted in the byte at 336.
constexpr size_t ACT_LOGIN_RECORD_BYTES = 352;
constexpr size_t ACT_LOGIN_RECORD_ACCOUNT = 68;
constexpr size_t ACT_LOGIN_RECORD_EULA_VERSION = 336;

constexpr uint32_t ACT_ACCOUNT_CHARS = 64;
constexpr uint32_t ACT_PASSWORD_CHARS = 101;
// The credential buffer: the account name in units 0..63, the password in
// units 64..164, the rest zero; 532 bytes as the dialogs pass it.
constexpr size_t ACT_CREDENTIAL_BYTES = 532;
struct ActCredentials {
    char16_t units[ACT_CREDENTIAL_BYTES / 2];
};
static_assert(sizeof(ActCredentials) == ACT_CREDENTIAL_BYTES);

// Messages of the login control.
enum : uint32_t {
    ACT_CTL_LOGIN_MSG_GET_CREDENTIALS = 1084,  // data: ActCredentials*
    ACT_CTL_LOGIN_MSG_CLEAR = 1085,
    ACT_CTL_LOGIN_MSG_CLEAR_PASSWORD = 1086,
    ACT_CTL_LOGIN_MSG_IS_COMPLETE = 1087,      // out: u32
    ACT_CTL_LOGIN_MSG_FOCUS_ACCOUNT = 1088,
    ACT_CTL_LOGIN_MSG_FOCUS = 1089,
    ACT_CTL_LOGIN_MSG_SET_TERRITORY = 1090,    // data: login territory 0..2 as a value
};
// Notifications of the login control to its user.
enum : uint32_t {
    ACT_CTL_LOGIN_NOTIFY_COMPLETE = 7,  // param: 0 or 1
    ACT_CTL_LOGIN_NOTIFY_SUBMIT = 8,
};
// Style bits of the login control.
enum : uint32_t {
    ACT_CTL_LOGIN_STYLE_FIXED_ACCOUNT = 0x1000,
    ACT_CTL_LOGIN_STYLE_NO_REMEMBER = 0x4000,
};
constexpr uint32_t ACT_LOGIN_TERRITORIES = 3;

// Create parameter of the login control (texts may be null).
struct ActCtlLoginParam {
    const char16_t* accountName;
    const char16_t* characterName;
};

// Messages of the login dialog.
enum : uint32_t {
    ACT_DLG_LOGIN_MSG_LOGIN = 84,
    ACT_DLG_LOGIN_MSG_CLEAR = 85,
    ACT_DLG_LOGIN_MSG_CLEAR_PASSWORD = 86,
    ACT_DLG_LOGIN_MSG_GET_CREDENTIALS = 87,  // data: ActCredentials*
    ACT_DLG_LOGIN_MSG_RESET = 88,
    // Ends a pending login that will not be answered (the choice of game
    // account was cancelled) and makes the dialog ready again.
    ACT_DLG_LOGIN_MSG_STOP_WAITING = 89,
};
// Notifications of the login dialog beside 7 (accepted), 8 (create an
// account) and 9.
enum : uint32_t {
    ACT_DLG_LOGIN_NOTIFY_CHOOSE_ACCOUNT = 10,  // several game accounts: the login waits for a choice
    ACT_DLG_LOGIN_NOTIFY_SECOND_STEP = 11,     // param: the portal's second-step kind
};
// Value of the login dialog's notification 7.
struct ActLoginAccepted {
    const uint8_t* record;  // ACT_LOGIN_RECORD_BYTES
    uint32_t mailStatus;
    uint32_t platformLinked;
};

// Account names: "*@*" with a backslash counting as the at sign, every unit a
// character that may stand in an e-mail address; at most the first 64 units
// are looked at.
bool ActAccountNameIsValid(const char16_t name[]);
bool ActAccountCharIsValid(char16_t unit);

// Reads a UTF-16 field of a record that need not be terminated: at most
// units units, always terminated in out (out holds units + 1).
void ActReadField(char16_t out[], const void* field, size_t units);

int32_t ActCtlLoginProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActDlgLoginProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActFrLoginProc(const FrameMsgHdr& hdr, void* data, void* out);
