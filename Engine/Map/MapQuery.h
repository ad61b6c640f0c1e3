// What the rest of the game asks the calling thread's current map about
// its geometry: lines of sight (the camera, the sound module), and the
// per-key switches of the line-of-sight data (doors). Each needs a current
// map.
#pragma once

#include "Engine/Agent/Agent.h"

#include "Base/Rtl/Math.h"

#include <cstdint>

// A map position: plane 0 is the ground, planes above 0 the walkable
// layers of props in the path data.
struct MapPosition {
    float x, y;
    uint32_t plane;
};

// Grid elements: 0 a terrain chunk (3072 units a side), 1 a cell (96).
constexpr uint32_t MAP_ELEMENTS = 2;

// The map parameters' rectangle.
void MapGetRect(MathRect* rect);
void MapGetElementSize(MathVec2* size, uint32_t element);

// The altitude of the ground, or of the prop layer of the position's plane,
// under a disc; nonzero when a surface was found. A point off the map is
// logged and moved onto it. normal may be null. While the map's path-finder
// bridge holds a ground mesh, the mesh answers (normal straight up; 0 with
// altitude 0 off the mesh).
uint32_t MapQueryAltitude(const MapPosition& position, float radius, float* altitude, MathVec3* normal);
// The altitude of MapQueryAltitude, 0 when nothing was found.
float MapGetAltitude(const MapPosition& position, float radius);
// The terrain's altitude under the disc; 0, logged once, when the terrain
// answers nothing there.
float MapGetTerrainAltitude(const MathVec2& point, float radius);
// Plane above 0: straight up; plane 0: the terrain's normal over the disc.
void MapGetNormal(const MapPosition& position, float radius, MathVec3* normal);

// The walking distance from a to b, at most maximum + 1; the same for both
// orders. straight: the straight distance.
float MapPathDistance(const MapPosition& a, const MapPosition& b, float maximum, bool straight);

// The nearer of the props' and the terrain's hit within 25,000 units:
// nonzero with *hit and the hit's plane, else *hit (0, 0, 0) and plane 0.
uint32_t MapIntersectRay(const MathVec3& origin, const MathVec3& direction, MathVec3* hit, uint32_t* plane);
// The prop the ray hits last of those whose bounding cylinder and drawn
// models it meets (each test may shorten *distance); index 0 and 0 when
// none.
uint32_t MapIntersectProps(const MathVec3& origin, const MathVec3& direction, float* distance, uint32_t* index);
uint32_t MapIntersectTerrain(const MathVec3& origin, const MathVec3& direction, float* distance);

// The kind of surface underfoot for footsteps and effects.
uint32_t MapGetSurface(const MapPosition& position);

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
