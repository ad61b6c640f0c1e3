// The visibility grid's debug view, switched by the map's display
// preference 0: a 256 x 256 picture of the window's ground (one pixel a
// block, the terrain's tile colours, water blue-grey), greyed where the grid
// says nothing on the terrain can be seen (at block and at 16-block
// resolution), drawn flat over the frame's top-left corner; and the blocks
// within 16 of the camera's block as wire boxes at their height ranges,
// green when seen, red when hidden, blue the camera's own. The map's frame
// builds it after the grid's update and draws it with the map's models.
// Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct TrnTerrain;

constexpr uint32_t MAP_VIS_DEBUG_CX = 256;
constexpr uint32_t MAP_VIS_DEBUG_CY = 256;

// The picture's pixels (5-6-5, rows top first) for the grid's last update
// over the terrain (null: flat ground of tile 0) at the water level E
// (ground below it is water; +inf without water).
void MapVisDebugImage(TrnTerrain* terrain, float waterLevel, uint16_t out[MAP_VIS_DEBUG_CX * MAP_VIS_DEBUG_CY]);
// A 5-6-5 colour greyed as the view marks hidden blocks.
uint16_t MapVisDebugGrey(uint16_t color);
// Rebuilds the picture's model and the wire boxes from the grid's last
// update.
void MapVisDebugDraw(TrnTerrain* terrain, float waterLevel);
// The wire boxes (world space, under the frame's camera) and the picture
// (screen space), when built.
void MapVisDebugGatherLines(TArray<HGrModel>* models);
void MapVisDebugGatherImage(TArray<HGrModel>* models);
// Closes both models (the map is going).
void MapVisDebugRelease();
