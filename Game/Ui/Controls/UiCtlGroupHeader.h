// The group header: the header of a collapsible group of a window, an
// expand button ("CheckOpen") and the group's name ("TxtName", a text
// button; clicking it toggles the group too), placed by the form
// "UiCtlGroupHeader". Create parameter: the name's coded text. Style
// UI_CTL_GROUP_HEADER_STYLE_FIXED hides the button (a group that cannot
// close); UI_CTL_GROUP_HEADER_STYLE_NAME_INERT keeps the name from the
// mouse. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    UI_CTL_GROUP_HEADER_STYLE_FIXED = 0x1000,
    UI_CTL_GROUP_HEADER_STYLE_NAME_INERT = 0x2000,
};
enum : uint32_t {
    UI_CTL_GROUP_HEADER_MSG_IS_OPEN = 84,         // out: uint32_t
    UI_CTL_GROUP_HEADER_MSG_GET_NAME = 85,        // out: std::u16string, the decoded name
    UI_CTL_GROUP_HEADER_MSG_SET_OPEN = 86,        // data: 0 or 1 as a value; no notification
    UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME = 87,  // data: coded text
};
enum : uint32_t {
    UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED = 7,     // param: 1 opened, 0 closed
    UI_CTL_GROUP_HEADER_NOTIFY_TEXT_READY = 8,  // param: the name's decode cookie
};
enum : uint32_t {
    UI_CTL_GROUP_HEADER_CODE_CHECK = 0,
    UI_CTL_GROUP_HEADER_CODE_NAME = 1,
};
constexpr uint32_t UI_CTL_GROUP_HEADER_NAME_COLOR = 0xFFFFEAB8;
constexpr uint32_t UI_CTL_GROUP_HEADER_NAME_HOVER_COLOR = 0xFFFFF5DF;

int32_t UiCtlGroupHeaderProc(const FrameMsgHdr& hdr, void* data, void* out);

bool UiCtlGroupHeaderIsOpen(FrameId frameId);
void UiCtlGroupHeaderSetOpen(FrameId frameId, bool open);
