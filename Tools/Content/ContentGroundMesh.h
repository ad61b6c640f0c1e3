// The ground mesh of a kit map's PathEngine chunk: the ground map of the
// map's own built path data, each trapezoid two triangles, at one altitude.
// The kit writes it from the same outlines as the path data, so the
// path-finder bridge and the trapezoids agree on where the ground is.
#pragma once

#include "Engine/Map/PathEngine/PeMesh.h"

#include <cstdint>
#include <string>

struct PathState;

// The ground map (map 0) of the path data as a mesh at the altitude (up is
// negative z in the mesh, as the bridge reads it). Corners are rounded to
// whole units and shared by position; triangles that rounding leaves
// without area are dropped. False with a reason when the mesh would pass
// the format's vertex limit or the path data has no ground map.
bool ContentGroundMeshFromPath(PathState* path, int32_t altitude, PeMeshData* mesh, std::string* error);
