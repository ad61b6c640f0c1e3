// The steps of the path data's fuzz target, shared with the smoke test that
// runs them on mutated fixtures under the sanitizers: load the bytes as a
// path chunk and, when they load, locate, search and walk on whatever
// maps they hold, from points at and around their trapezoids' corners.
#pragma once

#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"

#include <cstddef>
#include <cstdint>

// True when the bytes loaded.
inline bool PathFuzzOne(const uint8_t* data, size_t size) {
    const uint32_t guid[4] = {};
    PathState* path = PathLoad(guid, size, size ? data : nullptr, nullptr);
    if (!path)
        return false;
    const auto& maps = path->staticData->map;
    AgentPoint points[6];
    unsigned n = 0;
    for (uint32_t plane = 0; plane < maps.size() && n < 6; ++plane) {
        if (!maps[plane].trapezoidCount)
            continue;
        const PathTrapezoid& t = maps[plane].trapezoids[(size + plane) % maps[plane].trapezoidCount];
        points[n++] = AgentPointMake((t.xLowLeft + t.xHighRight) / 2, (t.yLow + t.yHigh) / 2, plane);
        points[n++] = AgentPointMake(t.xHighLeft - 10, t.yHigh + 10, plane);
    }
    AgentPoint out[8];
    unsigned count = 0;
    for (unsigned i = 0; i < n; ++i) {
        AgentPoint located;
        PathLocate(path, points[i], &located);
        for (unsigned j = 0; j < n; ++j)
            PathFind(path, points[i], points[j], 1e5f, 8, &count, out);
        PathDir(path, points[i], 0.6f, 0.8f, 500, true, 8, &count, out);
        PathDir(path, points[i], -1, 0, 500, false, 8, &count, out);
    }
    PathDestroy(path);
    return true;
}
