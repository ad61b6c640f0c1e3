// hm_terrain_view's drawing: the level-of-detail chunks of a terrain seen
// from a camera under the viewer's directional light, one frame of the
// device. The picture mode and the window mode draw through the same call.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <vector>

struct TrnTerrain;

struct TerrainViewCamera {
    MathVec3 eye, target;
};

// The sun of the view and its light zone.
struct TerrainViewLight {
    HGrLightZone zone = nullptr;
    HGrLight sun = nullptr;
};
TerrainViewLight TerrainViewLightCreate();
void TerrainViewLightClose(const TerrainViewLight& light);

// Clears and draws the terrain's visible chunks from the camera into a
// width x height target, then the overlays (world-placed models such as the
// path data's walls), and flushes; the caller captures or ends the frame.
// The number of chunk models drawn.
uint32_t TerrainViewDraw(HGrDevice device, TrnTerrain* terrain, const TerrainViewLight& light,
                         const TerrainViewCamera& camera, uint32_t width, uint32_t height,
                         const std::vector<HGrModel>& overlays = {});
