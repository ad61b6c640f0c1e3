// Footprints: every footstep of a character view leaves a small textured
// quad on the ground under the foot, cut to follow the terrain's triangles
// (AvFootprintCut). Footprints gather per 3072-unit square of the world into
// one vertex buffer of at most 512 vertices, which overwrites its oldest
// footprints when full (AvFootprintRing); at most 256 squares exist, the
// oldest going first. The squares around the camera are drawn each frame.
//
// The mode is chosen once a start, with its first footprint: lit footprints (a normal and the
// ground's frame with each vertex, over their own atlas) when the device
// has the lit capabilities, else plain ones (position and texture
// coordinates). Both atlases are 4 columns by 2 rows: a pair of columns
// for each group of characters, one of the two at random, the row by the
// ground's surface.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/AgentView/AvFootprintRing.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <vector>

constexpr uint32_t AV_FOOTPRINT_TEXTURE_LIT = 191423;
constexpr uint32_t AV_FOOTPRINT_TEXTURE_PLAIN = 87548;
constexpr float AV_FOOTPRINT_CHUNK_SIZE = 3072.0f;
constexpr uint32_t AV_FOOTPRINT_MAX_CHUNKS = 256;
constexpr float AV_FOOTPRINT_SPACING = 3.0f;      // from the last footprint of any character
constexpr float AV_FOOTPRINT_HALF_SIZE = 3.5f;    // times the model's scale, each way
constexpr float AV_FOOTPRINT_MAP_MARGIN = 7.0f;   // times the scale: the square that must lie in the map
constexpr float AV_FOOTPRINT_MAX_SCALE = 100.0f;  // a larger model scale leaves none
constexpr uint32_t AV_FOOTPRINT_LIT_CAPS_MASK = 0x2008200;
constexpr uint32_t AV_FOOTPRINT_LIT_CAPS = 0x2008000;
constexpr uint32_t AV_FOOTPRINT_FVF_LIT = 0x135;    // position, normal, tangent, bitangent, uv
constexpr uint32_t AV_FOOTPRINT_FVF_PLAIN = 0x101;  // position, uv

// What a surface type leaves: no footprint, or the atlas row of its mode
// and, lit, how strongly its bumps show.
struct AvFootprintSurface {
    bool made;
    uint32_t litRow, plainRow;
    float litScale;
};
// Types 8, 12, 28 and 40 leave none; a type that is not a multiple of 4
// counts as the multiple below it.
AvFootprintSurface AvFootprintSurfaceOf(uint32_t surfaceType);

// With the agent views: the start, and the end, which drops every square.
void AvFootprintInit();
void AvFootprintShutdown();
// A footstep: the ground point under the foot (its plane and surface), the
// foot's point, the facing, the model's scale and the variant (bit 0 the
// other foot, mirrored; below 2 the first group of characters). True when a
// footprint was laid.
bool AvFootprintAdd(const AvAgentPoint& ground, const MathVec3& foot, MathVec2 dir, float scale,
                    uint32_t variant);
// Whether the character views' footsteps lay footprints (AvCharStep.cpp):
// off until switched on, as the shadows are; AvFootprintAdd itself always
// lays them. Kept across the views' start and end.
void AvFootprintSetStepsEnabled(bool on);
bool AvFootprintStepsEnabled();
// Appends the renderer models of the 3 x 3 squares around the camera eye's.
void AvFootprintCollectDraw(std::vector<HGrModel>* drawList);

// What tests read.
bool AvFootprintIsLit();
uint32_t AvFootprintChunkCount();
// The ring of the square holding the point; null when it has none.
const AvFootprintRing* AvFootprintChunkAt(MathVec2 point);
