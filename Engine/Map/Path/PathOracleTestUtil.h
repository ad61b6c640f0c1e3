// Checks of any written path map against brute force, for tests of maps
// the builder made from terrain and outlines: the invariants every map
// keeps, and oracles over the ground map's walls that the point location,
// the search and the directional walk are compared with.
#pragma once

#include "Engine/Map/Path/PathData.h"

#include <array>
#include <cstdint>
#include <vector>

// Checks, as test failures, that the map's trapezoids are pairwise
// disjoint, that every neighbour link points back, and that each
// trapezoid's centroid locates to itself through the written graph.
// Returns the map's area.
double PathExpectMapInvariants(PathState* path, uint32_t map);

// A trapezoid's four edges as {x0, y0, x1, y1}: top, right, bottom, left.
std::array<std::array<double, 4>, 4> PathTrapezoidEdges(const PathTrapezoid& t);

// The ground map's walls (the overlay's segments) and what brute force
// answers over them.
class PathWallOracle {
public:
    explicit PathWallOracle(PathState* path);
    size_t WallCount() const { return m_walls.size(); }
    // Inside the ground map: a trapezoid holds the point, or lies within
    // 0.01 of it.
    bool Inside(double x, double y) const;
    // The segment crosses no wall and its samples lie inside.
    bool Walkable(double ax, double ay, double bx, double by) const;
    // The shortest walk from a to b over the walls' ends (a visibility
    // graph); infinity when none.
    double Shortest(double ax, double ay, double bx, double by) const;
    // The distance from the point to the nearest wall.
    double Distance(double x, double y) const;
    // The first wall met along p + t d (t > from): t, or infinity.
    double FirstHit(double px, double py, double dx, double dy, double from = 1e-6) const;

private:
    struct Wall {
        double x0, y0, x1, y1;
    };
    PathState* m_path;
    std::vector<Wall> m_walls;
    std::vector<std::pair<double, double>> m_corners;
};
