// Keeping the camera out of the ground: the terrain pitch limiter, which
// raises the pitch until the view line passes over the terrain profile
// between the look-at point and the eye; the height-grid clearance, which
// lifts the eye until a sphere around it rests on or above the terrain's
// vertex heights; and the sphere sweep and tiled grid walk they are made of.
#pragma once

#include <cstdint>

#include "Game/Ui/Game/Camera/CamRig.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

float CamRigLimitPitch(CCamRig* rig, const MathVec2& direction, float pitch, float distance, const MathVec3& lookAt);
float CamRigTerrainSlope(CCamRig* rig, const MathVec2& direction, float slope, float distance,
                         const MathVec3& lookAt);
MathVec3* CamClearHeightGrid(MathVec3* out, const MathVec3& point, float radius);

struct CamSphere {
    MathVec3 centre;
    float radius;
};
bool CamSweepSphereTriangle(const CamSphere& sphere, const MathVec3& direction, float maxTravel, const MathVec3& a,
                            const MathVec3& b, const MathVec3& c, float* travel);
void CamClosestOnTriangleEdges(MathVec3* out, const MathVec3& point, const MathVec3& a, const MathVec3& b,
                               const MathVec3& c);
void CamTriangleBarycentric(const MathVec3& a, const MathVec3& b, const MathVec3& c, const MathVec3& point, float* u,
                            float* v);

// A walk along one row of a tiled grid from a column to an end column
// (exclusive), value by value, tile by tile. Values in a tile that lies
// outside the grid's tile array or is not loaded read as missing (null).
struct TiledGridIter {
    const CamTiledGrid* grid = nullptr;
    int endColumn = 0;
    int x = 0;
    int y = 0;
    unsigned tile = 0;
    int run = 0;                   // values left in the current tile row
    const float* current = nullptr;  // null while over a missing tile
    const float* last = nullptr;
};
void TiledGridIterBegin(TiledGridIter* iter, int x, int y);
// The value under the walk, or null over a missing tile.
inline const float* TiledGridIterValue(const TiledGridIter& iter) {
    return iter.current;
}
// One column on; false at the end column.
bool TiledGridIterNext(TiledGridIter* iter);
