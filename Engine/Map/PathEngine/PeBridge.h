// The outside path-finder's bridge: while a map's chunk 22 holds a ground
// mesh, the map's line traces, path queries and altitudes are answered by
// the path-finding library instead of the map's own trapezoid path data.
//
// The original library is a closed Windows component; it is not looked for
// here, so an object made by PeCreate is empty: it holds no mesh and every
// query reports a point off the mesh or an empty result (the map then uses
// its own path data). A chunk holding our own ground mesh format (PeMesh.h)
// is answered by a navigation mesh that Recast builds and Detour queries.
// Any other chunk content leaves the bridge empty, with one log line.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Agent/Agent.h"

#include <cstddef>
#include <cstdint>

struct PeObject;

// The collision shape of every query: a hexagon of radius 10.
constexpr unsigned PE_SHAPE_POINT_COUNT = 6;
extern const int32_t PE_SHAPE_POINTS[PE_SHAPE_POINT_COUNT][2];
constexpr int32_t PE_POSITION_Z = 50000;

PeObject* PeCreate();
// The mesh of chunk 22 for the map rectangle; null when the chunk claims our
// mesh format and is damaged (logged). Other content gives an empty object.
PeObject* PeCreateFromMesh(const uint8_t data[], size_t size, const MathRect& mapRect);
void PeDestroy(PeObject* object);

bool PeHasMesh(const PeObject* object);
// False, with altitude 0, off the mesh.
bool PeQueryAltitude(const PeObject* object, float x, float y, float* altitude);
// The straight path's positions from `from` to `to` (at most maxPoints,
// starting with the start position); 0 when either end is off the mesh or
// no path joins them. A curved path is not offered: the straight one is kept.
void PeFindPath(const PeObject* object, const AgentPoint& from, const AgentPoint& to, bool curved, float distance,
                unsigned maxPoints, unsigned* count, AgentPoint out[]);
// A straight move from `from` by the vector: the contact points with walls
// (sliding along the first wall once unless stop), or the rounded end when
// nothing is hit.
void PeTraceLine(const PeObject* object, const AgentPoint& from, float vx, float vy, bool stop, unsigned maxPoints,
                 unsigned* count, AgentPoint out[]);
