// What the agent simulation asks of the current map's path data: whether a
// point lies on it, when a moving circle meets an obstacle, straight traces,
// walkable distances and walks. The map installs its own answers once it
// holds path data; until then (and for a map without any) the open field
// answers: every point is on the path data, nothing is in the way,
// distances are straight and traces reach their end.
#pragma once

#include <cstdint>

#include "Engine/Agent/Agent.h"

struct AgentPathQueries {
    bool (*pointOnPathData)(const AgentPoint& point);
    // Seconds until a circle moving from start with the velocity touches an
    // obstacle inside the rectangle (world units); +inf when none, never
    // negative. The obstacle's centre and radius come back when finite.
    float (*obstacleTime)(const AgentPoint& start, AgentVec2 velocity, float radius, const AgentRect& rect,
                          AgentVec2* obstacleCentre, float* obstacleRadius);
    // Writes the contact points of a straight move (its end when nothing is
    // hit); returns how many were written (at most maxPoints).
    unsigned (*traceLine)(const AgentPoint& start, AgentVec2 move, bool stopAtFirst, unsigned maxPoints,
                          AgentPoint out[]);
    // The walkable distance from a to b, at most maxDistance + 1.
    float (*pathDistance)(const AgentPoint& a, const AgentPoint& b, float maxDistance, uint32_t flag);
    // Points of a walk from start toward goal within maxDistance; 0 when no
    // walk exists.
    unsigned (*traceWalk)(const AgentPoint& start, const AgentPoint& goal, float maxDistance, unsigned maxPoints,
                          AgentPoint out[]);
};

// Null restores the open field.
void AgentSetPathQueries(const AgentPathQueries* queries);
const AgentPathQueries& AgentPathGet();
const AgentPathQueries& AgentPathOpenField();

// How many walkable distances were asked since the last reset (the
// benchmark reports searches per tick).
uint64_t AgentPathDistanceCount();
void AgentPathResetCounts();

// The wrappers the simulation calls.
bool AgPathPointOn(const AgentPoint& point);
float AgPathObstacleTime(const AgentPoint& start, AgentVec2 velocity, float radius, const AgentRect& rect,
                         AgentVec2* centre, float* obstacleRadius);
unsigned AgPathTraceLine(const AgentPoint& start, AgentVec2 move, bool stopAtFirst, unsigned maxPoints,
                         AgentPoint out[]);
float AgPathDistance(const AgentPoint& a, const AgentPoint& b, float maxDistance, uint32_t flag);
unsigned AgPathTraceWalk(const AgentPoint& start, const AgentPoint& goal, float maxDistance, unsigned maxPoints,
                         AgentPoint out[]);
