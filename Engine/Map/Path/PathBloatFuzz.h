// The steps of the path bloat's fuzz target, shared with its smoke test: the
// first bytes make the map's own data (class, parameters, a height field of
// up to 64 x 64 samples, outline records with any flags, props, obstacle
// placements); the rest is the stripped path chunk. Whatever bloats is
// loaded and searched.
#pragma once

#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/Path/PathBuild/PathBuildFuzz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// True when the chunk bloated and loaded.
inline bool PathBloatFuzzOne(const uint8_t* data, size_t size) {
    PathBuildFuzzInput in{data, size};
    PathBloatSource src;
    src.mapClass = in.U8() % 4;
    src.parameters = in.U8();
    src.sampleColumns = 2 + in.U8() % 63;
    src.sampleRows = 2 + in.U8() % 63;
    std::vector<float> heights(size_t(src.sampleColumns) * src.sampleRows);
    for (float& v : heights)
        v = float(int8_t(in.U8())) * 4;
    src.heights = heights.data();
    src.rect = MathRect{0, 0, 96.0f * float(src.sampleColumns - 1), 96.0f * float(src.sampleRows - 1)};
    src.outlines.resize(in.U8() % 32);
    uint32_t map = 0;
    for (PathOutlineRecord& r : src.outlines) {
        r.x = float(in.I16()) * 0.25f;
        r.y = float(in.I16()) * 0.25f;
        r.unused = 0;
        const uint8_t f = in.U8();
        map += f >> 7;
        r.map = map;
        r.flags = f & 0x1F;
        r.pairId = in.U8();
        r.targetMap = in.U8() % 4;
    }
    src.props.resize(in.U8() % 4);
    for (uint16_t& p : src.props)
        p = in.U8();
    src.placements.resize(in.U8() % 16);
    for (PathObstacle& o : src.placements) {
        o.x = float(in.I16());
        o.y = float(in.I16());
        o.radius = float(int8_t(in.U8()));
    }
    TArray<uint8_t> out;
    if (!PathBloatBuild(src, in.left, in.left ? in.p : nullptr, &out))
        return false;
    const uint32_t guid[4] = {};
    PathState* path = PathLoad(guid, out.Count(), out.Ptr(), nullptr);
    if (!path)
        return false;
    AgentPoint located, points[4];
    unsigned count = 0;
    PathLocate(path, AgentPoint{src.rect.x1 / 2, src.rect.y1 / 2, 0, nullptr}, &located);
    PathFind(path, AgentPoint{10, 10, 0, nullptr}, AgentPoint{src.rect.x1 - 10, src.rect.y1 - 10, 0, nullptr}, 1e5f,
             4, &count, points);
    PathDestroy(path);
    return true;
}
