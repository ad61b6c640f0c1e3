// The chat window's tab strip ("Tabs"): the game's tabbed pages
// (UiCtlPageProc) with the chat's own tabs: its tab art and underlined
// link labels, one row as high as the strip which the tabs share evenly.
// One page per
// chat tab; choosing a tab notifies the window with CTL_PAGE_NOTIFY_SELECT
// and the page code. The window tells it its state with
// CHAT_PAGE_MSG_SET_STATE. The strip itself takes no pointer, so clicks
// between and below the tabs reach what lies under it; the tabs do.
// Procedures GmChatPageProc and GmChatPageTabProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t CHAT_PAGE_ART_TAB = 134756;  // 32 x 32, cut in thirds
constexpr uint32_t CHAT_PAGE_STATE_NONE = 3;    // before the window first sets one
// The tab labels: the chosen tab bright, the others dim, a disabled one dimmer.
constexpr uint32_t CHAT_PAGE_COLOR_CHOSEN = 0xFFFFFFFF, CHAT_PAGE_COLOR_OTHER = 0xFFA8A8A8,
                   CHAT_PAGE_COLOR_DISABLED = 0xFF585858;

enum : uint32_t {
    CHAT_PAGE_MSG_SET_STATE = 93,  // data: the window's state as a value
    CHAT_PAGE_MSG_GET_STATE = 94,  // out: uint32_t
};

int32_t GmChatPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatPageTabProc(const FrameMsgHdr& hdr, void* data, void* out);

// Whether the strip has an enabled page of this code.
bool GmChatPageUsable(FrameId tabs, uint32_t code);
