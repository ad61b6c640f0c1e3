// The program's pre-game scene: the 3-D scene frame (UiPregameProc) as the
// game frame's child 5, with the login screen as its child 0, character
// select as child 1 and the play-mode choice as child 2, and a class over the
// scene that joins the screens to it:
// - an accepted login fades the login screen out and shows character select;
// - the select screen's cards, creation slot and Play reach the scene and the
//   program in the scene's terms;
// - the login screen's forms are applied again once a fresh archive has them,
//   and its fields take the keyboard the tick after;
// - account creation takes the login screen's place until it closes.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Char/UiChSelectLogic.h"

#include <cstdint>

// The scene's child for account creation, beside the screens the scene
// knows.
constexpr uint32_t MAIN_PREGAME_CHILD_ACCOUNT_CREATE = 4;

struct MainPregameHooks {
    // The chosen character enters the game.
    void (*play)(const UiChPlayRecord& record);
    // The player logged out of character select: the session ends (the
    // scene shows the login screen again).
    void (*logout)();
    // Starts a sound file with the sound system's flags (null: the sound
    // system plays it).
    void (*playSound)(uint32_t fileId, uint32_t flags);
};

// Registers the scene with the game frame and its screens with the scene.
void MainPregameInstall(const MainPregameHooks& hooks);

int32_t MainPregameProc(const FrameMsgHdr& hdr, void* data, void* out);
