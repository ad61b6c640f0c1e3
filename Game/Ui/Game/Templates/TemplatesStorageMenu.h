// The template storage menu: the drop menu through which the skills window
// and the equipment panel open the template dialogs (code, load, manage,
// save) for one character and one template type. The holder gives it the
// character (message 84) and the type (message 85); the entries, their
// enabled states and what choosing one broadcasts are
// TemplatesStorageMenuModel.h's. An open drop-down is refilled whenever a
// template dialog of its type opens or closes. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    TEMPLATES_STORAGE_MENU_MSG_SET_AGENT = 84,  // data: agent id as the value
    TEMPLATES_STORAGE_MENU_MSG_SET_TYPE = 85,   // data: type (0, 1, 2 = none) as the value
};
constexpr uint32_t TEMPLATES_STORAGE_MENU_CODE_MENU = 0;
// The menu's art: the button's backgrounds (two 24 x 24 images), the icons
// (five of two states each, 24 x 24) and the highlight (32 x 32).
enum : uint32_t {
    TEMPLATES_STORAGE_ART_BACKGROUND = 265577,
    TEMPLATES_STORAGE_ART_ICONS = 265579,
    TEMPLATES_STORAGE_ART_HIGHLIGHT = 152636,
};
constexpr uint32_t TEMPLATES_STORAGE_ICONS = 5;

// UI_MSG_TEMPLATES_DIALOG_QUERY's record: the game view sets open when the
// dialog of the index is open.
struct TemplatesDialogQuery {
    uint32_t dialog;
    uint32_t open;
};

int32_t TemplatesStorageMenuProc(const FrameMsgHdr& hdr, void* data, void* out);
