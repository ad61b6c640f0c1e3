// Plain stand-ins for the chat window's log, tabs and state button until
// the game windows' own controls exist: the log shows the newest lines of
// the chat log in their channel's colour, the tabs are a row of text
// buttons, the state button a text button. They answer the messages the
// chat window sends its children.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CHAT_LOG_MSG_FULL = 84,    // data: 1 in the full state, else 0, as a value
    GM_CHAT_TABS_MSG_ADD = 84,    // data: const GmChatTabPage*
    GM_CHAT_TABS_MSG_SELECT = 91, // data: tab code as a value
    GM_CHAT_TABS_MSG_STATE = 93,  // data: window state as a value
    GM_CHAT_STATE_MSG_SET = 95,   // data: window state as a value
};
constexpr uint32_t GM_CHAT_LOG_LINES_LINE = 6;   // lines shown beside a closed or line window
constexpr uint32_t GM_CHAT_LOG_LINES_FULL = 12;  // and in full

struct GmChatTabPage {
    uint32_t code;
    uint32_t label;  // text id
    bool enabled;
};

int32_t GmChatStandInLogProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatTabsProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmChatStateButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// The tabs: whether a page exists, is enabled, and which is selected
// (CHAT_TABS: none).
bool GmChatTabsHasPage(FrameId tabs, uint32_t code);
bool GmChatTabsIsEnabled(FrameId tabs, uint32_t code);
uint32_t GmChatTabsGetSelected(FrameId tabs);
// The log: how many lines it shows now.
uint32_t GmChatLogGetShown(FrameId log);
