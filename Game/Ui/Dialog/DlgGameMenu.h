// The small game menu that the menu key opens in front of the game: a
// title and up to four buttons (back to the game, leave to the character
// selection, log out, quit). A click on button c (1..4) becomes
// notification 6 + c to the parent, the root frame, whose menu class acts
// on it with DlgGameMenuOnChoice. The create parameter is the UI state at
// opening; the second button exists only in the game world. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    DLG_GAME_MENU_CODE_TEXT = 0,
    DLG_GAME_MENU_CODE_RESUME = 1,
    DLG_GAME_MENU_CODE_SELECT = 2,
    DLG_GAME_MENU_CODE_LOGOUT = 3,
    DLG_GAME_MENU_CODE_QUIT = 4,
    DLG_GAME_MENU_NOTIFY_RESUME = 7,
    DLG_GAME_MENU_NOTIFY_SELECT = 8,
    DLG_GAME_MENU_NOTIFY_LOGOUT = 9,
    DLG_GAME_MENU_NOTIFY_QUIT = 10,
};

int32_t UiGameMenuProc(const FrameMsgHdr& hdr, void* data, void* out);

// The root's handling of the menu's notifications: true when the
// notification came from the game menu and was acted on.
bool DlgGameMenuOnChoice(FrameId root, const FrameNotifyRec* rec);
