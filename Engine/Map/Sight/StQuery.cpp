// The line-of-sight query: a descent of the 2-D tree along the segment,
// testing every placement it meets once against the solids of its model.
// Regions are visited nearest first, and a region that begins beyond the
// nearest hit found so far is skipped.
//
// The descent keeps its own stack: the tree comes from a file, and its
// depth is bounded only by the blob's size.
#include "Engine/Map/Sight/StInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr float EDGE_EPSILON = 1e-8f;

float GetF32(const uint8_t* p) {
    const uint32_t u = ByteGetLe32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}

float Axis(const MathVec3& v, uint32_t axis) {
    return axis ? v.y : v.x;
}

inline MathVec3 Transform(const float rows[3][4], const MathVec3& v) {
    return {rows[0][0] * v.x + rows[0][1] * v.y + rows[0][2] * v.z + rows[0][3],
            rows[1][0] * v.x + rows[1][1] * v.y + rows[1][2] * v.z + rows[1][3],
            rows[2][0] * v.x + rows[2][1] * v.y + rows[2][2] * v.z + rows[2][3]};
}

struct Query {
    MapSight* sight;
    MathVec3 from, to;
    uint32_t mask;
    float radius;
    float fraction;
};

void TestNode(Query* q, const uint8_t* node) {
    MapSight* sight = q->sight;
    const std::vector<uint8_t>& models = sight->models;
    const uint32_t count = ByteGetLe32(node + 12);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = ByteGetLe32(node + ST_NODE_BYTES + 4 * i);
        ASSERTMSG(index < sight->placements.size(), "index < data->placements.Count()");
        if (sight->stamps[index] == sight->queryCounter)
            continue;
        sight->stamps[index] = sight->queryCounter;
        const StPlacement& placement = sight->placements[index];
        const MathVec3 a = Transform(placement.rows, q->from);
        const MathVec3 b = Transform(placement.rows, q->to);
        const uint32_t state = sight->states[index];
        ASSERTMSG(placement.model < models.size(), "placement->model < data->models.Count()");
        const uint8_t* model = models.data() + placement.model;
        const uint32_t solids = ByteGetLe32(model);
        for (uint32_t s = 0; s < solids; ++s) {
            const uint32_t solidOffset = ByteGetLe32(model + 4 + 4 * s);
            ASSERTMSG(solidOffset < models.size(), "model->solids[s] < data->models.Count()");
            const uint8_t* solid = models.data() + solidOffset;
            const uint32_t flags = ByteGetLe32(solid);
            if (!(flags & q->mask & 0xC) || ((flags & ST_SOLID_STATE1) && state != 1) ||
                ((flags & ST_SOLID_STATE2) && state != 2))
                continue;
            float hit = 1;
            const bool blocked = q->radius > 0
                                     ? StSegmentSolidRadius(solid + 8, ByteGetLe32(solid + 4), a, b, q->radius, &hit)
                                     : StSegmentSolid(solid + 8, ByteGetLe32(solid + 4), a, b, &hit);
            if (blocked && hit < q->fraction)
                q->fraction = hit;
        }
    }
}

// A node to visit with the part of the query's segment inside its region:
// the fractions t0 to t1 of the whole segment.
struct Step {
    uint32_t node;
    uint32_t axis;
    float t0, t1;
};

// How far the fraction intervals are widened, so that single-precision
// error never drops a region the segment touches; a region searched in
// excess only costs time.
constexpr float FRACTION_SLACK = 1e-5f;

// The fractions of the interval where the coordinate start + t * delta is at
// least limit (keepHigh) or at most limit; false when there are none.
// inverse is 1 / delta.
inline bool Clip(const Step& step, float start, float delta, float inverse, float limit, bool keepHigh, Step* out) {
    float lo = step.t0, hi = step.t1;
    if (delta == 0) {
        if (keepHigh ? start < limit : start > limit)
            return false;
    } else {
        const float t = (limit - start) * inverse;
        if ((delta > 0) == keepHigh)
            lo = std::max(lo, t - FRACTION_SLACK);
        else
            hi = std::min(hi, t + FRACTION_SLACK);
        if (lo > hi)
            return false;
    }
    out->t0 = lo;
    out->t1 = hi;
    return true;
}

}  // namespace

bool StSegmentSolid(const uint8_t planes[], uint32_t planeCount, const MathVec3& a, const MathVec3& b,
                    float* hit) {
    float g = -1, h = 1;
    bool startOut = false, endOut = false;
    for (uint32_t i = 0; i < planeCount; ++i) {
        const uint8_t* p = planes + 16 * i;
        const float nx = GetF32(p), ny = GetF32(p + 4), nz = GetF32(p + 8), d = GetF32(p + 12);
        const float t = nx * a.x + ny * a.y + nz * a.z + d;
        const float e = nx * b.x + ny * b.y + nz * b.z + d;
        if (t > 0 && e > 0)
            return false;
        startOut |= t > 0;
        endOut |= e > 0;
        if (t < 0 && e < 0)
            continue;
        if (t > e)
            g = std::max(g, (t - EDGE_EPSILON) / (t - e));
        else if (t < e)
            h = std::min(h, (t + EDGE_EPSILON) / (t - e));
    }
    // A segment that starts inside a solid is not blocked by it.
    if (!startOut || (g >= h && endOut) || g <= -1)
        return false;
    *hit = std::max(g, 0.0f);
    return true;
}

bool StSegmentSolidRadius(const uint8_t planes[], uint32_t planeCount, const MathVec3& a, const MathVec3& b,
                          float radius, float* hit) {
    float g = -1, h = 1;
    bool startOut = false, endOut = false;
    for (uint32_t i = 0; i < planeCount; ++i) {
        const uint8_t* p = planes + 16 * i;
        const float nx = GetF32(p), ny = GetF32(p + 4), nz = GetF32(p + 8), d = GetF32(p + 12) - radius;
        const float t = nx * a.x + ny * a.y + nz * a.z + d;
        const float e = nx * b.x + ny * b.y + nz * b.z + d;
        if (t > 0 && e > 0)
            return false;
        startOut |= t > 0;
        endOut |= e > 0;
        // The planes the segment leaves through bound it as well as those
        // it enters through: without its exits a segment passing beside
        // the grown solid would count as entering it.
        if (t < 0 && e < 0)
            continue;
        if (t > e)
            g = std::max(g, (t - EDGE_EPSILON) / (t - e));
        else if (t < e)
            h = std::min(h, (t + EDGE_EPSILON) / (t - e));
    }
    if (!startOut) {
        *hit = 0;
        return radius > 0;
    }
    if ((h <= g && endOut) || g <= -1)
        return false;
    *hit = std::max(g, 0.0f);
    return true;
}

bool StQuery(MapSight* sight, const MathVec3& from, const MathVec3& to, uint32_t mask, float* fraction,
             float radius) {
    ASSERTMSG(sight, "sight");
    ASSERTMSG(fraction, "fraction");
    if (sight->tree.empty())
        return false;
    Query q = {sight, from, to, mask ? mask : ST_DEFAULT_MASK, radius, 1.0f};
    ++sight->queryCounter;
    const float r = radius > 0 ? radius : 0;
    // Kept between queries: the game thread asks many a frame.
    static thread_local std::vector<Step> stack;
    stack.clear();
    stack.push_back({0, 0, 0.0f, 1.0f});
    const float delta[2] = {to.x - from.x, to.y - from.y};
    const float inverse[2] = {delta[0] != 0 ? 1 / delta[0] : 0, delta[1] != 0 ? 1 / delta[1] : 0};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        // A hit in this region lies at least t0 along the segment: a nearer
        // one is known already. The radius test may report a hit short of
        // the region it was found in, so a query with a radius searches
        // every region the segment reaches.
        if (r == 0 && step.t0 > q.fraction + FRACTION_SLACK)
            continue;
        const uint8_t* node = sight->tree.data() + step.node;
        TestNode(&q, node);
        const uint32_t child0 = ByteGetLe32(node), child1 = ByteGetLe32(node + 4);
        if (!child0 || !child1)
            continue;
        const float split = GetF32(node + 8);
        const float start = Axis(from, step.axis), d = delta[step.axis], inv = inverse[step.axis];
        // Each child gets the part of the segment on its side, the side
        // grown by the radius. The child where this part starts is searched
        // first, so that its hits cut off the farther regions.
        Step high, low;
        const bool toHigh = Clip(step, start, d, inv, split - r, true, &high);
        const bool toLow = Clip(step, start, d, inv, split + r, false, &low);
        high.node = child1;
        low.node = child0;
        high.axis = low.axis = step.axis ^ 1;
        const bool startsHigh = start + step.t0 * d > split;
        if (toHigh && !startsHigh)
            stack.push_back(high);
        if (toLow)
            stack.push_back(low);
        if (toHigh && startsHigh)
            stack.push_back(high);
    }
    *fraction = q.fraction;
    return q.fraction < 1;
}
