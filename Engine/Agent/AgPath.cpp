// The path-data seam and the open field that answers while no map installs
// its own queries.
#include "Engine/Agent/AgPath.h"

#include <cmath>
#include <limits>

namespace {

bool OpenPointOn(const AgentPoint&) {
    return true;
}

// Infinity stands for no obstacle. The centre and radius outputs are left unwritten, so a caller
// may read them only after a finite time.
float OpenObstacleTime(const AgentPoint&, AgentVec2, float, const AgentRect&, AgentVec2*, float*) {
    return std::numeric_limits<float>::infinity();
}

// With nothing to hit, the whole move is one step and the stop-at-first flag makes no difference.
// The end point keeps the start's plane.
unsigned OpenTraceLine(const AgentPoint& start, AgentVec2 move, bool, unsigned maxPoints, AgentPoint out[]) {
    if (!maxPoints)
        return 0;
    out[0] = AgentPointMake(start.x + move.x, start.y + move.y, start.plane);
    return 1;
}

// Straight-line distance, capped at one unit past the limit so that "too far" still compares
// greater: with a limit of 100, a distance of 300 gives 101.
float OpenPathDistance(const AgentPoint& a, const AgentPoint& b, float maxDistance, uint32_t) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    return d > maxDistance + 1.0f ? maxDistance + 1.0f : d;
}

unsigned OpenTraceWalk(const AgentPoint& start, const AgentPoint& goal, float maxDistance, unsigned maxPoints,
                       AgentPoint out[]) {
    if (!maxPoints)
        return 0;
    const float dx = goal.x - start.x;
    const float dy = goal.y - start.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The zero test matters when the limit is negative: equal points would otherwise reach the
    // division by d.
    if (d <= maxDistance || d == 0.0f) {
        out[0] = AgentPointMake(goal.x, goal.y, start.plane);
    } else {
        // From (0, 0) to (30, 40) with a limit of 25, d is 50 and f is 0.5, so the walk ends at
        // (15, 20).
        const float f = maxDistance / d;
        out[0] = AgentPointMake(start.x + dx * f, start.y + dy * f, start.plane);
    }
    return 1;
}

const AgentPathQueries s_openField = {OpenPointOn, OpenObstacleTime, OpenTraceLine, OpenPathDistance, OpenTraceWalk};
// Starts at the open field and returns to it on null, so the wrappers can call through it without
// a check.
const AgentPathQueries* s_queries = &s_openField;
uint64_t s_distanceCount = 0;

}  // namespace

// Keeps the pointer, not a copy: the table must stay alive until another one is installed.
void AgentSetPathQueries(const AgentPathQueries* queries) {
    s_queries = queries ? queries : &s_openField;
}

const AgentPathQueries& AgentPathGet() {
    return *s_queries;
}

const AgentPathQueries& AgentPathOpenField() {
    return s_openField;
}

uint64_t AgentPathDistanceCount() {
    return s_distanceCount;
}

void AgentPathResetCounts() {
    s_distanceCount = 0;
}

bool AgPathPointOn(const AgentPoint& point) {
    return s_queries->pointOnPathData(point);
}

float AgPathObstacleTime(const AgentPoint& start, AgentVec2 velocity, float radius, const AgentRect& rect,
                         AgentVec2* centre, float* obstacleRadius) {
    float t = s_queries->obstacleTime(start, velocity, radius, rect, centre, obstacleRadius);
    // A negative or undefined answer would stall the agent's clock; read it
    // as "touching now" and "nothing" respectively.
    if (std::isnan(t))
        return std::numeric_limits<float>::infinity();
    // NaN has to be caught before this line, because it fails the comparison and would be returned
    // unchanged.
    return t < 0 ? 0.0f : t;
}

unsigned AgPathTraceLine(const AgentPoint& start, AgentVec2 move, bool stopAtFirst, unsigned maxPoints,
                         AgentPoint out[]) {
    const unsigned n = s_queries->traceLine(start, move, stopAtFirst, maxPoints, out);
    // Bounds the count that the caller loops over. The installed query must itself respect
    // maxPoints when it writes to out.
    return n > maxPoints ? maxPoints : n;
}

// Counts calls made through this wrapper, whichever table is installed; a call made directly on
// the table from AgentPathGet isn't counted.
float AgPathDistance(const AgentPoint& a, const AgentPoint& b, float maxDistance, uint32_t flag) {
    ++s_distanceCount;
    return s_queries->pathDistance(a, b, maxDistance, flag);
}

unsigned AgPathTraceWalk(const AgentPoint& start, const AgentPoint& goal, float maxDistance, unsigned maxPoints,
                         AgentPoint out[]) {
    const unsigned n = s_queries->traceWalk(start, goal, maxDistance, maxPoints, out);
    return n > maxPoints ? maxPoints : n;
}
