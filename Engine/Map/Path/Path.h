// The path module: walking questions about a loaded map's trapezoid maps.
// The map owns one PathState per loaded map (created, loaded and destroyed
// through its path chunk) and is the only caller; agents, the character
// client, the game view and the compass reach these answers through the
// map's own queries.
//
// Names the map's callers may know these services by: PathWalk = PathDir,
// PathResolvePoint = PathLocate, PathGetPlane = PathFindPropMap,
// PathPlaneSetBlocked = PathBlockMap / PathUnblockMap, PathObstacleQuery =
// PathRaycastObstacles, PathToggleDebug = PathDebugToggle,
// PathGatherDebugModels = PathDebugAddModel; the outside path-finder's
// PeIsActive = PeHasMesh and PeWalk = PeTraceLine.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Gr/GrTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct PathState;
struct PathTrapezoid;
struct MsProgress;

// A state with no maps holding a copy of the start points (the map makes one
// with the single point (0, 0) when it has no path chunk).
PathState* PathCreate(const uint32_t guid[4], unsigned startCount, const float startPoints[]);
// Loads the full form of the path chunk; null, with a log line, when the
// data is short, damaged or inconsistent. progress may be null.
PathState* PathLoad(const uint32_t guid[4], size_t bloatDataLength, const uint8_t bloatData[], MsProgress* progress);
void PathDestroy(PathState* path);

unsigned PathGetMapCount(const PathState* path);
bool PathIsInSync(const PathState* path);
// A plane past the maps is logged and answers as the ground does.
void PathGetProp(const PathState* path, uint32_t map, uint32_t* propIndex, uint32_t* propLayer);
// 0 (the ground) when the layer is unknown.
uint32_t PathFindPropMap(const PathState* path, uint16_t propIndex, uint16_t layer);
void PathBlockMap(PathState* path, uint32_t map);
void PathUnblockMap(PathState* path, uint32_t map);

// The trapezoid holding p on its plane and the point moved onto it when it
// lay within 50 units outside; null (and located = p) when none.
const PathTrapezoid* PathLocate(PathState* path, const AgentPoint& p, AgentPoint* located);
bool PathIsPointOnMap(PathState* path, const AgentPoint& p);
bool PathIsPointClear(PathState* path, const MathRect& mapRect, const AgentPoint& p);

// Up to maxCount corner points from `from` toward `to` (the start is not
// included); 0 when there is no way within maxCost.
void PathFind(PathState* path, const AgentPoint& from, const AgentPoint& to, float maxCost, unsigned maxCount,
              unsigned* pathCount, AgentPoint pathArray[]);

// Walks from `from` along the unit direction for the distance, stopping at
// the first wall (stop) or sliding along walls; writes the points where the
// walk turns or changes plane and its end. False when the walk fails (the
// count is then 0); a start off the path data writes nothing and succeeds.
bool PathDir(PathState* path, const AgentPoint& from, float dirX, float dirY, float distance, bool stop,
             unsigned maxCount, unsigned* pathCount, AgentPoint pathArray[]);
// The map's rectangle (walks end only within 1024 units of it).
void PathSetMapRect(PathState* path, const MathRect& rect);

// The first time a circle of the radius moving from start along v (t = 1 at
// start + v) touches an obstacle: 0 when it already overlaps one, +inf when
// none; the obstacle's centre and radius come back for a finite answer.
float PathRaycastObstacles(const PathState* path, const MathRect& mapRect, MathVec2 start, MathVec2 v, float radius,
                           const MathRect& window, MathVec2* obstacleCenter, float* obstacleRadius);
bool PathObstacleContains(const PathState* path, const MathRect& mapRect, MathVec2 p);

// The ground map in 96-unit tiles over the map's rectangle, row 0 at its
// top: 0 where a trapezoid covers the tile, 1 elsewhere. False, with a log
// line, without maps or for a rectangle of no tiles.
bool PathGetTileMap(const PathState* path, const MathRect& mapRect, std::vector<uint8_t>* tiles, uint32_t* width,
                    uint32_t* height);

// Builds the ground's wall overlay in the colour (ARGB) when the state has
// none, else releases it. The walls stand on the altitude the function gives
// under each end (up is -z), on 0 without one.
using PathDebugAltitude = std::function<float(float x, float y)>;
void PathDebugToggle(PathState* path, uint32_t argb, const PathDebugAltitude& altitude = {});
// Appends the overlay's model to the list while it is shown.
void PathDebugAddModel(const PathState* path, std::vector<HGrModel>* models);
