// The skill list's menu buttons: a drop menu whose choices are the grouping
// strategies (mode 3), the view modes (mode 4) or the sealed deck's option
// (mode 5), in the menu order of their tables, each with its menu text and
// its tooltip; a button without a mode ignores its menu. A choice is taken
// by the button and told to the parent (sort 9, view and deck option 10)
// with the value. Procedure GmCtlSkListMenuButtonProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_LIST_MENU_SORT = 3,
    GM_CTL_SKILL_LIST_MENU_VIEW = 4,
    GM_CTL_SKILL_LIST_MENU_DECK = 5,
};
enum : uint32_t {
    GM_CTL_SKILL_LIST_MENU_MSG_SET_SORT = 86,  // data: sort method as a value
    GM_CTL_SKILL_LIST_MENU_MSG_SET_VIEW = 87,  // data: view mode as a value
    GM_CTL_SKILL_LIST_MENU_MSG_SET_DECK = 88,  // shows the deck option 0
    GM_CTL_SKILL_LIST_MENU_MSG_GET_CHOICE = 89,  // out: GmCtlSkListMenuChoice of the shown choice
};
enum : uint32_t {
    GM_CTL_SKILL_LIST_MENU_NOTIFY_SORT = 9,   // param: the chosen sort method
    GM_CTL_SKILL_LIST_MENU_NOTIFY_OTHER = 10, // param: the chosen view mode or deck option
};
enum : uint32_t {
    GM_CTL_SKILL_LIST_MENU_CODE_MENU = 0,
};

struct GmCtlSkListMenuChoice {
    uint32_t value;
    uint32_t icon;
    uint32_t menuText;
    uint32_t tipText;
};
// The choices of a mode in menu order; null and 0 for a mode without.
const GmCtlSkListMenuChoice* GmCtlSkListMenuChoices(uint32_t mode, unsigned* count);

int32_t GmCtlSkListMenuButtonProc(const FrameMsgHdr& hdr, void* data, void* out);
