// Plain stand-ins for the chat window's tabs and state button until the
// game windows' own controls exist: the tabs are a row of text buttons,
// the state button a text button. They answer the messages the chat window
// sends its children.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CHAT_TABS_MSG_ADD = 84,    // data: const GmChatTabPage*
    GM_CHAT_TABS_MSG_SELECT = 91, // data: tab code as a value
    GM_CHAT_TABS_MSG_STATE = 93,  // data: window state as a value
    GM_CHAT_STATE_MSG_SET = 95,   // data: window state as a value
};

struct GmChatTabPage {
    uint32_t code;
    uint32_t label;  // text id
    bool enabled;
};

int32_t GmChatTabsProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatStateButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// The tabs: whether a page exists, is enabled, and which is selected
// (CHAT_TABS: none).
bool GmChatTabsHasPage(FrameId tabs, uint32_t code);
bool GmChatTabsIsEnabled(FrameId tabs, uint32_t code);
uint32_t GmChatTabsGetSelected(FrameId tabs);
