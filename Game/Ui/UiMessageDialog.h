// The message dialog of the UI's boxes and questions: the control library's
// message dialog with the game dialog class pushed on it, its texts set by
// text id. It tells its parent of the player's choice (DlgMsg.h):
// notification 11 for the OK button (button 5), 8 for cancel (button 2).
// The game's own skin of buttons and texts is added by the account screens
// when they exist. Game thread only.
#pragma once

#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Creates the dialog as child childCode of parent with the coded text and
// the buttons' texts (text ids; 0: the dialog's own caption).
FrameId UiMessageDialogCreate(FrameId parent, uint32_t childCode, uint32_t styles, const char16_t codedText[],
                              uint32_t okText, uint32_t cancelText);
