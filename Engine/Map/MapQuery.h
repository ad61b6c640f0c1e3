// What the rest of the game asks the calling thread's current map about
// its geometry: lines of sight (the camera, the sound module), and the
// per-key switches of the line-of-sight data (doors). Each needs a current
// map.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

// Line-of-sight flags: the solid kinds counted (0: the default kind) and
// the terrain.
enum : uint32_t {
    MAP_SIGHT_KIND_A = 0x4,
    MAP_SIGHT_KIND_B = 0x8,
    MAP_SIGHT_TERRAIN = 0x10,
};

// Nonzero when the segment is blocked; *distance (the share of the way,
// in [0, 1]) becomes where. value grows the props' solids by that much.
// from = to is never blocked.
uint32_t MapLineOfSight(const MathVec3& from, const MathVec3& to, uint32_t flags, float* distance, float value);
// Gives the line-of-sight placements with the key the state value.
void MapLineOfSightSet(uint32_t key, uint32_t value);
