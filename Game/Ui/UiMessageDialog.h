// The message dialog the UI's boxes show: a modal panel with a coded text
// and one or two buttons. Until the control library's message dialog and
// the game's dialog skin exist, this is a plain stand-in made of a static
// text and push buttons; it tells its parent as the message dialog will:
// notification 11 for the OK button (button 5), 8 for the cancel button
// (button 2). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Dialog styles (the message dialog's style bits).
enum : uint32_t {
    DLG_MSG_STYLE_BTN_CANCEL = 0x1000,
    DLG_MSG_STYLE_BTN_YES = 0x4000,
    DLG_MSG_STYLE_BTN_OK = 0x8000,
    DLG_MSG_STYLE_BTN_NO = 0x10000,
    DLG_MSG_STYLE_BTN_CHECK = 0x20000,
    DLG_MSG_STYLE_ICON_1 = 0x40000,
    DLG_MSG_STYLE_ICON_0 = 0x80000,
    DLG_MSG_STYLE_KEEP_OPEN = 0x100000,
    DLG_MSG_STYLE_WIDE = 0x400000,
};
enum : uint32_t {
    DLG_MSG_NOTIFY_LINK = 7,
    DLG_MSG_NOTIFY_CANCEL = 8,   // button 2
    DLG_MSG_NOTIFY_OK = 11,      // button 5
};
constexpr uint32_t DLG_MSG_BUTTON_CANCEL = 2;
constexpr uint32_t DLG_MSG_BUTTON_OK = 5;

// Creates the dialog as child childCode of parent with the text and the
// buttons' texts (text ids; cancelText 0 for none).
FrameId UiMessageDialogCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[],
                              uint32_t okText, uint32_t cancelText);
