// The platform-native login dialog "ActDlgLoginPlatformNative": in the
// login dialog's place when the game runs under the store platform's client.
// It logs in with the platform identity, offers to create a game account
// for it (with a display name when the servers ask for one), or falls back
// to an account and password. One header and a page ("StateContainer",
// child 1) that changes with the state:
//   0 asking the platform for a ticket   4 choose: existing account or platform
//   1 reading the remembered login       5 account and password
//   2 logging in with it                 6 creating a platform account
//   3 logging in with the platform       7 asking for a display name
// Its results reach the login frame as the login dialog's do: 7 with an
// ActLoginAccepted (its platform flag set when the platform logged in), 11
// with a one-time-password kind. The store platform itself cannot run here
// (its client is a closed program): the states are driven by the shell,
// which tests fake. Game thread only.
//
// The platform account link dialog "PlatformAccountLink": asks whether to
// link the game account just logged in to the platform identity; notifies
// its parent 7 with 1 when linked, 0 when not.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_DLG_PLATFORM_CHILD_HEADER = 0,
    ACT_DLG_PLATFORM_CHILD_PAGE = 1,
    ACT_DLG_PLATFORM_CHILD_MESSAGE = 2,
    ACT_DLG_PLATFORM_CHILD_WAIT = 3,
};
enum : uint32_t {
    ACT_PLATFORM_STATE_TICKET = 0,
    ACT_PLATFORM_STATE_STORED = 1,
    ACT_PLATFORM_STATE_STORED_LOGIN = 2,
    ACT_PLATFORM_STATE_LOGIN = 3,
    ACT_PLATFORM_STATE_CHOOSE = 4,
    ACT_PLATFORM_STATE_EXISTING = 5,
    ACT_PLATFORM_STATE_CREATE = 6,
    ACT_PLATFORM_STATE_DISPLAY_NAME = 7,
};
// The pages' children.
enum : uint32_t {
    ACT_PLATFORM_CHOOSE_CHILD_EXISTING = 0,
    ACT_PLATFORM_CHOOSE_CHILD_CREATE = 1,
    ACT_PLATFORM_CHOOSE_CHILD_CONFIRM = 3,
    ACT_PLATFORM_EXISTING_CHILD_LOGIN = 0,
    ACT_PLATFORM_EXISTING_CHILD_CANCEL = 1,
    ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON = 2,
    ACT_PLATFORM_EXISTING_CHILD_FORGOT = 3,
    ACT_PLATFORM_NAME_CHILD_EDIT = 1,
    ACT_PLATFORM_NAME_CHILD_CANCEL = 3,
    ACT_PLATFORM_NAME_CHILD_SUBMIT = 4,
};
// A page's message 84: enable (1) or disable (0) it, as a value.
constexpr uint32_t ACT_PLATFORM_PAGE_MSG_ENABLE = 84;
// The display name's length limits.
constexpr uint32_t ACT_PLATFORM_NAME_MIN = 3;
constexpr uint32_t ACT_PLATFORM_NAME_MAX = 27;

int32_t ActDlgLoginPlatformNativeProc(const FrameMsgHdr& hdr, void* data, void* out);
// The dialog's state (for tests and scripts).
uint32_t ActDlgPlatformGetState(FrameId dlg);

enum : uint32_t {
    ACT_DLG_LINK_CHILD_HEADER = 0,
    ACT_DLG_LINK_CHILD_DESCRIPTION = 2,
    ACT_DLG_LINK_CHILD_LINK = 3,
    ACT_DLG_LINK_CHILD_DO_NOT_LINK = 4,
    ACT_DLG_LINK_CHILD_CONFIRM = 5,
    ACT_DLG_LINK_CHILD_ERROR = 6,
};
int32_t ActDlgPlatformAccountLinkProc(const FrameMsgHdr& hdr, void* data, void* out);
