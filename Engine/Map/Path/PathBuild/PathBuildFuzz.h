// The steps of the path build's fuzz target, shared with the smoke test that
// runs them on random inputs: the bytes become a small height field (up to
// 64 x 64 samples), start points and outline records with any flags; they
// are collected, flooded and built into a ground map and the outlines' maps,
// and whatever builds is loaded and searched. Every failure must end in a
// false result, never in an assertion.
#pragma once

#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBuild/PathBuilder.h"
#include "Engine/Map/Path/PathBuild/PathCollect.h"
#include "Engine/Map/Path/PathBuild/PathFlood.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct PathBuildFuzzInput {
    const uint8_t* p;
    size_t left;
    uint8_t U8() {
        if (!left)
            return 0;
        --left;
        return *p++;
    }
    int16_t I16() { return int16_t(U8() | (U8() << 8)); }
};

// True when the ground map was built.
inline bool PathBuildFuzzOne(const uint8_t* data, size_t size) {
    PathBuildFuzzInput in{data, size};
    const uint8_t mapClass = in.U8() % 4;
    const bool ignoreSlope = in.U8() & 1;
    const uint32_t w = 2 + in.U8() % 63, h = 2 + in.U8() % 63;
    std::vector<float> heights(size_t(w) * h);
    for (float& v : heights)
        v = float(int8_t(in.U8())) * 4;
    const MathVec2 origin{-96, 96.0f * float(h + 1)};
    const unsigned startCount = in.U8() % 4;
    std::vector<float> starts;
    for (unsigned i = 0; i < 2 * startCount; ++i)
        starts.push_back(float(in.I16()) * 0.25f);
    std::vector<PathOutlineRecord> records(in.U8() % 64);
    uint32_t map = 1;
    for (PathOutlineRecord& r : records) {
        r.x = float(in.I16()) * 0.25f;
        r.y = float(in.I16()) * 0.25f;
        r.unused = 0;
        const uint8_t f = in.U8();
        if (f & 0x80)
            ++map;
        r.map = map;
        r.flags = f & 0x1F;
        r.pairId = in.U8();
        r.targetMap = in.U8() % 4;
    }

    std::vector<PathPointRecord> seeds;
    if (!PathCollectStartPoints(startCount, starts.data(), &seeds))
        return false;
    PathCollected collected;
    PathCollectRecords(unsigned(records.size()), records.data(), &collected);
    std::vector<MathVec2> outline;
    for (const PathSegment& s : collected.segments) {
        outline.push_back(MathVec2{float(s.x0), float(s.y0)});
        outline.push_back(MathVec2{float(s.x1), float(s.y1)});
    }
    std::vector<MathVec2> startPoints;
    for (unsigned i = 0; i < startCount; ++i)
        startPoints.push_back(MathVec2{starts[2 * i], starts[2 * i + 1]});
    std::vector<PathSegment> ground;
    if (!PathFlood(mapClass, w, h, heights.data(), origin, ignoreSlope, startCount, startPoints.data(),
                   unsigned(outline.size()), outline.data(), &ground))
        return false;
    TArray<uint8_t> maps;
    PathPortalTable table;
    if (!PathBuildMap(0, unsigned(ground.size()), ground.data(), 0, nullptr, unsigned(seeds.size()), seeds.data(),
                      &table, &maps))
        return false;
    // The outlines' own maps, each from its seed points.
    for (uint16_t m = 1; m <= map; ++m) {
        std::vector<PathSegment> segments;
        std::vector<PathPointRecord> points;
        std::vector<PathPortalDesc> portals;
        for (const PathPortalDesc& p : collected.portals)
            if (p.map == m)
                portals.push_back(p);
        for (const PathSegment& s : collected.segments)
            if (s.map == m)
                segments.push_back(s);
        for (const PathPointRecord& p : collected.points)
            if (p.map == m)
                points.push_back(p);
        TArray<uint8_t> layer;
        if (!segments.empty())
            PathBuildMap(m, unsigned(segments.size()), segments.data(), unsigned(portals.size()), portals.data(),
                         unsigned(points.size()), points.data(), &table, &layer);
    }
    return true;
}
