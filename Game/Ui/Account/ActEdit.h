// The account edit screen "ActEdit": from the character select screen a
// logged-in player asks to change the account's name, password or postal
// address. Every change is made on the account web page: the screen offers
// the menu that suits the account's kind, and Next opens the page. Style
// ACT_EDIT_STYLE_PASSWORD_RESET starts at the password reset notice.
// Notifies its parent 7 when the player leaves it ("BtnBack").
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t ACT_EDIT_STYLE_PASSWORD_RESET = 0x2000;

enum : uint32_t {
    ACT_EDIT_CHILD_BOTTOM_BAR = 2,
    ACT_EDIT_CHILD_BTN_BACK = 3,
    ACT_EDIT_CHILD_BTN_NEXT = 9,
    ACT_EDIT_CHILD_BTN_RESET = 11,
    ACT_EDIT_CHILD_TOP_BAR_TEXT = 12,
    ACT_EDIT_CHILD_PASSWORD_RESET = 15,
    ACT_EDIT_CHILD_TYPE_EXPLAIN = 16,
    ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME = 17,
    ACT_EDIT_CHILD_TYPE_PASSWORD = 19,
    ACT_EDIT_CHILD_TYPE_ADDRESS = 20,
    ACT_EDIT_CHILD_EXPLAIN_LINK = 22,
};
enum : uint32_t {
    ACT_EDIT_STATES = 23,
    ACT_EDIT_STATE_PASSWORD_RESET = 13,
    ACT_EDIT_STATE_DEFAULT = 15,
    ACT_EDIT_STATE_PLATFORM = 21,
};
// out: ActEditState.
constexpr uint32_t ACT_EDIT_MSG_GET_STATE = 84;
struct ActEditState {
    uint32_t state;
    uint32_t next;  // 0xFFFFFFFF: none
};
// The login kind of a login through a provider other than the portal.
constexpr uint32_t ACT_EDIT_LOGIN_KIND_PROVIDER = 2;

// The first state of the screen.
uint32_t ActEditInitialState(bool passwordReset, uint32_t loginKind, uint32_t accountType);
// The next state a menu button sets in a state.
uint32_t ActEditMenuNext(uint32_t button, uint32_t state);

int32_t ActEditProc(const FrameMsgHdr& hdr, void* data, void* out);
