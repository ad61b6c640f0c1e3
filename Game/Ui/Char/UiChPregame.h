// The pre-game scene's character selection until the 3-D scene holds the
// screens: a class over the login scene's procedure that, once a login is
// accepted, shows the character select screen as its child 1 in place of
// the login frame, answers the UI state, and hands the player's Play and
// Logout to the program. Registered with the game frame for its child 5.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Char/UiChSelectLogic.h"

#include <cstdint>

constexpr uint32_t UI_CH_PREGAME_CHILD_LOGIN = 0;
constexpr uint32_t UI_CH_PREGAME_CHILD_SELECT = 1;

struct UiChPregameHooks {
    // The chosen character may enter the game.
    void (*play)(const UiChPlayRecord& record);
    // The player logged out: the program ends the session and shows the
    // login frame again under the scene.
    void (*logout)(FrameId scene);
};
void UiChPregameSetHooks(const UiChPregameHooks& hooks);
// The login scene's procedure the class sits on (set before the scene is
// made).
void UiChPregameSetLoginProc(FrameProc proc);

int32_t UiChPregameProc(const FrameMsgHdr& hdr, void* data, void* out);
