// The character action button: a small button beside a person's name that
// opens a pop-up menu of up to six actions about that person above itself.
// The player drags onto an action and releases, or clicks one; the chosen
// action goes to the parent as notification 10 with its index. The parent
// decides what each action does (the friends list puts one on every
// entry). Procedure GmCharActionProc; the create parameter is the address
// of a GmCharActionCreate. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

constexpr uint32_t CHAR_ACTIONS = 6;
constexpr uint32_t CHAR_ACTION_NONE = CHAR_ACTIONS;
constexpr unsigned CHAR_ACTION_NAME_CHARS = 19;  // of a name, the action texts show this many

struct GmCharActionCreate {
    uint32_t actionMask;   // bit i: action i offered; bits from 6 up count for nothing
    const char16_t* name;  // the person's name
};

enum : uint32_t {
    CHAR_ACTION_CODE_MENU = 0,
    CHAR_ACTION_NOTIFY_CHOSEN = 10,  // param: the action
    CHAR_ACTION_ITEM_MSG_HIGHLIGHT = 84,
};

int32_t GmCharActionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmCharActionItemProc(const FrameMsgHdr& hdr, void* data, void* out);

// The action texts, each with the name as its literal parameter.
uint32_t GmCharActionText(uint32_t action);  // action < CHAR_ACTIONS
// What an open button shows (tests and the scripts' places): the menu's
// frame (0: closed), the highlighted action (CHAR_ACTION_NONE: none).
FrameId GmCharActionGetMenu(FrameId button);
uint32_t GmCharActionGetHovered(FrameId button);
