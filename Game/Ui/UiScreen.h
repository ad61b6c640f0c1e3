// The start screen: what the game window shows until the character screens
// exist, a panel in the middle of the window with the game's name. It is a
// frame of the UI's tree, drawn by the render step like every other. Game
// thread only.
#pragma once

#include "Engine/Frame/Frame.h"

// Creates the screen under the parent (0: the top frame) once the frame
// system runs.
void UiScreenCreate(FrameId parent = 0);
void UiScreenDestroy();
FrameId UiScreenGetFrame();  // 0 while there is none

// The panel's colour (ARGB) and size in UI units.
constexpr uint32_t UI_SCREEN_PANEL_COLOR = 0xF0283C54;
constexpr float UI_SCREEN_PANEL_WIDTH = 360;
constexpr float UI_SCREEN_PANEL_HEIGHT = 120;
