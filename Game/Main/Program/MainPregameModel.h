// The pre-game scene's character figures: the scene's model hooks over the
// character model (UiChModel), whose figures are either the characters'
// composites (the composite data file loaded, or asked for, when they are
// turned on) or the stand-in figure every character wears, on the scene's
// stands and in the character doll's frames (the creation screen's
// appearance cells): the kit's doll figure, used once the archive has it;
// asked of the file servers when it does not. The program shows the
// stand-in until composite figures draw right in the live scene. Game
// thread only.
#pragma once

#include <cstdint>

#include "Game/Ui/PreGame/UiPregame.h"

constexpr uint32_t MAIN_PREGAME_FIGURE_FILE_ID = 0x100470;
constexpr float MAIN_PREGAME_FIGURE_CHECK_SECONDS = 0.25f;

// The hooks the program registers.
const UiPregameModelHooks& MainPregameModelHooks();
// Registers the hooks: the scene's slots hold the characters' models.
void MainPregameModelInstall();
// Turns the stand-in figure on now, or once its file arrives (it is asked of
// the file servers and looked for until its fetch ends).
void MainPregameModelUseStandIn();
// The scene's figures become the characters' composites: the composite
// data file is loaded, or asked for, and the figures are built once it is
// there (the doll keeps the stand-in).
void MainPregameModelUseComposites();
// Takes the hooks and the stand-in back and drops the current composite.
void MainPregameModelRemove();
