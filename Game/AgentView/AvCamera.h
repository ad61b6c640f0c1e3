// What the agent views keep of the camera, their one visual preference, and
// the current map's kind and record words. The game view hands the camera
// over every frame (AvSetCamera); the views measure their distance from the
// eye and the selection scores agents along the camera's ground direction.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

void AvSetCamera(const MathVec3& eye, const MathVec3& target);
const MathVec3& AvGetCameraEye();
// The ground direction from the eye to the target at unit length; (0, 0)
// when the camera looks straight down or up.
MathVec2 AvGetCameraDir2();
float AvCameraDistance(const MathVec3& point);

// The one preference: the shadow quality 0..4.
enum : uint32_t { AV_PREF_SHADOW_QUALITY = 0 };
// False for an unknown preference (logged).
bool AvPrefGet(uint32_t pref, uint32_t* value);
bool AvPrefSet(uint32_t pref, uint32_t value);

// Map kinds.
enum : uint32_t {
    AV_MAP_OUTPOST = 0,
    AV_MAP_GAME = 1,
    AV_MAPS = 2,  // no map set up
};
// The map hooks hold what the mission client says of the entered map.
void AvMapInit(uint32_t kind, uint32_t missionType, uint32_t mapFlags);
void AvMapShutdown();
uint32_t AvMapGetKind();
uint32_t AvMapGetType();
uint32_t AvMapGetFlags();
// The ground point under (x, y) on the plane; z from the world's altitude
// query (0 where there is no ground).
MathVec3 AvGroundPoint(MathVec2 ground, uint32_t plane);
