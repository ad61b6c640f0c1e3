// The character window's account statistics page: a line about the
// account (text 59946), the account's name (text 59947, hidden while the
// account has none) and a statistics group with the account's sixth value.
// It follows the character client's account broadcasts. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ATTRIB_ACCOUNT_CODE_NAME = 1,
    ATTRIB_ACCOUNT_CODE_ABOUT = 2,
    ATTRIB_ACCOUNT_CODE_GROUP = 4,
};
// Children of the group: its title and its statistic label.
enum : uint32_t {
    ATTRIB_ACCOUNT_GROUP_CODE_TITLE = 0,
    ATTRIB_ACCOUNT_GROUP_CODE_STAT = 1,
};
constexpr uint32_t ATTRIB_TEXT_ACCOUNT_ABOUT = 59946, ATTRIB_TEXT_ACCOUNT_NAME = 59947;
constexpr uint32_t ATTRIB_TEXT_ACCOUNT_GROUP = 68600, ATTRIB_TEXT_ACCOUNT_STAT = 68598;
// The account record's value the group shows.
constexpr uint32_t ATTRIB_ACCOUNT_VALUE_SHOWN = 5;

int32_t AttribAccountPageProc(const FrameMsgHdr& hdr, void* data, void* out);
