// Test fixtures of path data: turns axis-aligned walkable rectangles (rooms,
// corridors, prop layers joined to the ground by portals) into trapezoid
// maps, their location graphs and the chunk's full form, the way the map's
// own builder lays them out. Tests may damage the built records before
// writing them.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/Path/PathData.h"

#include <cstdint>
#include <utility>
#include <vector>

struct PathFixtureRect {
    float x0, y0, x1, y1;
};
// A vertical portal at x between y0 and y1: the map on its left side reaches
// it with trapezoids' right sides, the map on its right side with left sides.
struct PathFixturePortal {
    uint32_t leftMap, rightMap;
    float x, y0, y1;
    uint8_t leftFlags = 1, rightFlags = 2;
};
struct PathFixtureMap {
    std::vector<PathFixtureRect> rects;
    uint16_t prop = 0;
};
struct PathFixture {
    std::vector<PathFixtureMap> maps;
    std::vector<PathFixturePortal> portals;
    std::vector<PathObstacle> obstacles;
    MathRect rect{-4096, -4096, 4096, 4096};
    uint8_t mismatch = 0;
};

// The records of one map as the chunk stores them.
struct PathRecTrapezoid {
    uint32_t neighbour[4];  // high-left, high-right, low-left, low-right
    uint16_t portalLeft, portalRight;
    float yHigh, yLow, xHighLeft, xHighRight, xLowLeft, xLowRight;
};
struct PathRecXNode {
    uint32_t a, b, right, left;
};
struct PathRecYNode {
    uint32_t vertex, above, below;
};
struct PathRecPortal {
    uint16_t count, first, target, pair;
    uint8_t flags;
};
struct PathRecMap {
    std::vector<PathSeed> seeds;
    std::vector<PathSeed> vertices;
    std::vector<PathRecTrapezoid> trapezoids;
    uint8_t rootKind = SINK_NODE;
    std::vector<PathRecXNode> xNodes;
    std::vector<PathRecYNode> yNodes;
    std::vector<uint32_t> sinks;
    std::vector<uint32_t> portalList;
    std::vector<PathRecPortal> portals;
};
struct PathRecData {
    uint32_t sequence = 1;
    std::vector<PathRecMap> maps;
    std::vector<uint16_t> props;
    PathObstacleSet obstacles;
    uint8_t mismatch = 0;
};

PathRecData PathFixtureBuild(const PathFixture& fixture);
std::vector<uint8_t> PathFixtureWrite(const PathRecData& data);
// Build, write and load; asserts that the load succeeds.
PathState* PathFixtureLoad(const PathFixture& fixture);

// A random maze on the ground map: cols x rows cells of the given size with
// walls `wall` thick on each side of a cell border; neighbouring cells in a
// row open into each other along their whole height, cells of neighbouring
// rows through a doorway of random width and place. A spanning tree keeps
// every cell reachable; `loops` extra openings (of 100) add cycles.
PathFixture PathFixtureMaze(uint32_t seed, unsigned cols, unsigned rows, float cell, float wall, unsigned loops);

// The parameters along p + t d (t in [0, tMax]) inside the union of the
// closed rectangles, as sorted, merged intervals.
std::vector<std::pair<double, double>> PathFixtureCovered(const std::vector<PathFixtureRect>& rects, double px,
                                                          double py, double dx, double dy, double tMax);
// The segment lies in the rectangles (its ends may stick out by slack).
bool PathFixtureWalkable(const std::vector<PathFixtureRect>& rects, double ax, double ay, double bx, double by,
                         double slack);
// The shortest walk between two points over the rectangles' corners (a
// visibility graph); infinity when none.
double PathFixtureShortest(const std::vector<PathFixtureRect>& rects, double ax, double ay, double bx, double by);
