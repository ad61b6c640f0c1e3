// hm_terrain_view's window mode: the terrain drawn into a desktop window
// every frame while the keys fly the camera, so the level of detail can be
// watched as a player meets it and driven by a test through the desktop's
// input (xdotool). Each frame runs the terrain's work within its own budget.
//   W or Up  flies forward along the view, 40 units a frame for 40 frames
//   J        jumps 2000 units ahead in one frame (the jump's large budget)
//   B        toggles the chunk-border fences
//   0 to 4   sets the terrain texture quality, which re-textures the chunks
//   Escape   quits, as closing the window does
// A step (the start or a key) is logged as "hm_terrain_view: step N
// settled" once its flight is over, the queues are empty and its geometry
// has been drawn, with the texture quality and the chunks' count by
// texture level.
#pragma once

#include "Tools/TerrainView/Main/TerrainViewScene.h"

// Opens the device's window of width x height at the display's top left,
// runs until quit; the process's exit code (1 when no window could be made).
int TerrainViewRunWindow(HGrDevice device, TrnTerrain* terrain, const TerrainViewLight& light,
                         TerrainViewCamera camera, uint32_t width, uint32_t height, bool borders);
