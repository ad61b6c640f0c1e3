// The records the walkable-area collection hands to the trapezoid builder:
// directed segments, portal descriptors and seed points, all in f64.
#pragma once

#include <cstdint>

// Starts at its upper end (the larger y; on equal y the larger x).
struct PathSegment {
    double x0, y0, x1, y1;
    double dx, dy;  // end - start
    uint16_t map;
    int16_t portal;  // -1: none
};

// A segment from (ax, ay) to (bx, by) turned to start at its upper end.
inline PathSegment PathSegmentMake(double ax, double ay, double bx, double by, uint16_t map, int16_t portal) {
    if (ay < by || (ay == by && ax < bx)) {
        const double tx = ax, ty = ay;
        ax = bx;
        ay = by;
        bx = tx;
        by = ty;
    }
    return PathSegment{ax, ay, bx, by, bx - ax, by - ay, map, portal};
}

struct PathPortalDesc {
    uint16_t map;
    uint16_t targetMap;
    uint16_t pairId;
    uint8_t sides;  // 1, 2 or 3
};

struct PathPointRecord {
    double x, y;
    uint16_t map;
};
