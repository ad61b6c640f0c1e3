// Collection of the path build's seeds and outline segments.
#include "Engine/Map/Path/PathBuild/PathCollect.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"

#include <cmath>

namespace {

// Both ends of this limit are themselves out of reach, because the comparisons against it are
// strict.
constexpr float START_LIMIT = 131071.0f;

// Rounds to a whole number first, then drops the remainder toward zero, so points on either side
// move toward the origin: 13.6 becomes 14, then 3 * 4 = 12, and -13.6 becomes -12.
double SnapToFour(float v) {
    return 4.0 * double(MathRoundToInt(v) / 4);
}

}  // namespace

bool PathCollectStartPoints(unsigned count, const float points[], std::vector<PathPointRecord>* out) {
    if (!count) {
        LogWrite(2, "Path build: the map has no start point");
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const float x = points[2 * i], y = points[2 * i + 1];
        // Written as a negated test so that NaN, which fails these comparisons, is refused too.
        // Points before the bad one stay in the output.
        if (!(x < START_LIMIT && x > -START_LIMIT && y < START_LIMIT && y > -START_LIMIT)) {
            LogWrite(2, "Path build: start point %u at (%g, %g) lies outside the map's reach", i, double(x),
                     double(y));
            return false;
        }
        out->push_back(PathPointRecord{SnapToFour(x), SnapToFour(y), 0});
    }
    return true;
}

void PathCollectRecords(unsigned count, const PathOutlineRecord records[], PathCollected* out) {
    // No 16-bit map number equals this value, so the first record always starts a new map.
    uint32_t map = 0xFFFFFFFF;
    size_t firstPortal = out->portals.size();
    for (unsigned i = 0; i < count; ++i) {
        const PathOutlineRecord& a = records[i];
        const uint16_t aMap = uint16_t(a.map);
        if (aMap != map) {
            map = aMap;
            firstPortal = out->portals.size();
        }
        if (a.flags & PATH_RECORD_POINT) {
            out->points.push_back(PathPointRecord{a.x, a.y, aMap});
            continue;
        }
        if ((a.flags & PATH_RECORD_END) || i + 1 == count)
            continue;
        const PathOutlineRecord& b = records[i + 1];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
            LogWrite(0, "Pathing record with a coordinate that is not finite dropped");
            continue;
        }
        // Orders the ends by falling y, and at equal y by falling x, so dy is never above 0: (0,
        // 0) to (5, 0) is stored from (5, 0).
        const bool reversed = b.y > a.y || (b.y == a.y && b.x >= a.x);
        const PathOutlineRecord& s = reversed ? b : a;
        const PathOutlineRecord& e = reversed ? a : b;
        // Dropped before the portal descriptor is made, so no descriptor is left without its
        // segment.
        if (s.x == e.x && s.y == e.y) {
            LogWrite(0, "Degenerate pathing segment at (%g, %g)", double(s.x), double(s.y));
            continue;
        }
        int16_t portal = -1;
        if (a.flags & PATH_RECORD_PORTAL) {
            portal = int16_t(out->portals.size() - firstPortal);
            uint8_t sides = 0;
            // Turning the segment round swaps its sides, so the two side bits swap with it.
            if (a.flags & PATH_RECORD_OPEN_FIRST)
                sides |= reversed ? 2 : 1;
            if (a.flags & PATH_RECORD_OPEN_SECOND)
                sides |= reversed ? 1 : 2;
            out->portals.push_back(PathPortalDesc{aMap, a.targetMap, a.pairId, sides});
        }
        out->segments.push_back(PathSegment{s.x, s.y, e.x, e.y, double(e.x) - double(s.x), double(e.y) - double(s.y),
                                            aMap, portal});
    }
}
