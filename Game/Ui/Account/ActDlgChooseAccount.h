// The choose-account dialog "ChooseAccount": lists the game accounts behind
// the portal account (the shell's aliases, in the order received, kept in
// alias order), lets the player pick one and confirm it. Notifies its parent
// 7 with a pointer to the chosen alias (UTF-16) and 8 when cancelled. After
// a confirm it cannot confirm again. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    ACT_DLG_CHOOSE_CHILD_TEXT = 0,
    ACT_DLG_CHOOSE_CHILD_LIST = 1,
    ACT_DLG_CHOOSE_CHILD_CANCEL = 2,
    ACT_DLG_CHOOSE_CHILD_CONFIRM = 3,
};
// Messages of a list item.
enum : uint32_t {
    ACT_CHOOSE_ITEM_MSG_DESELECT = 84,
    ACT_CHOOSE_ITEM_MSG_SELECT = 85,
    ACT_CHOOSE_ITEM_MSG_GET_ALIAS = 86,  // data: std::u16string*
};
// Notifications of a list item to the list.
enum : uint32_t {
    ACT_CHOOSE_ITEM_NOTIFY_CLICK = 8,
    ACT_CHOOSE_ITEM_NOTIFY_DOUBLE_CLICK = 9,
};

int32_t ActDlgChooseAccountProc(const FrameMsgHdr& hdr, void* data, void* out);
// A list item: create parameter the alias (const char16_t*, not null).
int32_t ActChooseAccountItemProc(const FrameMsgHdr& hdr, void* data, void* out);
