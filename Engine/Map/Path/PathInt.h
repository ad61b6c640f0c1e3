// What the path module's own units share: the geometric tests of a
// trapezoid, the two point-location walks, the funnel and the fast
// approximations the queries use where the servers' answers depend on them.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Map/Path/PathData.h"

#include <vector>

// Sizes the map flags, the node table and the node cache after a load.
void PathSizeSearch(PathState* path);

// The fast approximations, 0 for a value that is not positive.
inline float PathFastSqrt(float v) {
    if (!(v > 0))
        return 0;
    MathFastSqrt(&v);
    return v;
}
inline float PathFastRecip(float v) {
    if (!(v > 0))
        return v < 0 ? -PathFastRecip(-v) : 0;
    MathFastRecip(&v);
    return v;
}
inline float PathFastRsqrt(float v) {
    if (!(v > 0))
        return 0;
    MathFastRsqrt(&v);
    return v;
}

// Strictly between the horizontal edges, on or inside both sides.
// The direction a walk takes: never exactly along a horizontal edge or a
// vertical side, so a component under 0.001 is tilted to 0.001.
void PathTiltDirection(float* dx, float* dy);

bool PathTrapezoidContains(const PathTrapezoid& t, float x, float y);
// Squared distance from the point to the trapezoid, 0 inside.
float PathTrapezoidDistSq(const PathTrapezoid& t, float x, float y);

const PathTrapezoid* FindTrapezoid(PathState* path, float x, float y, uint32_t plane);
const PathTrapezoid* FindBufferTrapezoid(PathState* path, float x, float y, uint32_t plane);

// Pulls the string through the chain of search nodes (each parent pointing
// toward the end) and writes the corner points.
void PathFunnel(PathState* path, const AgentPoint& start, const AgentPoint& end, unsigned maxCount,
                unsigned* pathCount, AgentPoint pathArray[]);

// True while recorded events are played back: the search's log lines are
// then left out.
bool PathLogQuiet();
// The mission id for log lines; 0 until the map reports one.
uint32_t PathLogMissionId();

// Groups the placements of non-zero radius by the cells they touch; a
// placement with a negative or non-finite radius or centre is skipped with
// a log line.
void PathObstacleBuild(const MathRect& mapRect, unsigned count, const PathObstacle placements[], PathObstacleSet* out);
// Appends the set as the chunk's obstacle sub-chunk; false, with a log line
// and nothing written, when it does not fit the record's fields.
bool PathObstacleWrite(const PathObstacleSet& set, TArray<uint8_t>* out);

// a x b, taken as 0 when either is zero or the two are parallel within 0.01
// (absolutely, or for short vectors after scaling both to unit length).
float PathCrossTolerant(float ax, float ay, float bx, float by);

// Where the search crosses a horizontal edge [left, right] at y, walking
// from p with the goal g: on the line toward the goal, clamped to the edge.
float PathEdgeCrossingX(float px, float py, float gx, float gy, float left, float right, float y);

// One wall of the ground map as the overlay draws it.
struct PathDebugWall {
    float x0, y0, x1, y1;
};
std::vector<PathDebugWall> PathDebugWalls(const PathState* path);
