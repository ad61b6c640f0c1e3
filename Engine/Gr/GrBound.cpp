// Bounds, planes and the frustum, cone and ray tests (see GrBound.h).
#include "Engine/Gr/GrBound.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The library root works in place on its argument, so this wrapper takes a copy and lets the root
// stand inside an expression. The result is approximate, which is why the checks below allow a
// tolerance.
float FastSqrt(float v) {
    MathFastSqrt(&v);
    return v;
}

// Passes as soon as the radius, with the tolerance added, reaches one of the three half sizes. A
// NaN radius fails all three comparisons.
bool InvariantHolds(const GrBound& b) {
    return b.m_sphereRadius + GR_BOUND_TOLERANCE >= b.m_boxExtent.x ||
           b.m_sphereRadius + GR_BOUND_TOLERANCE >= b.m_boxExtent.y ||
           b.m_sphereRadius + GR_BOUND_TOLERANCE >= b.m_boxExtent.z;
}

void AssertInvariant(const GrBound& b) {
    ASSERTMSG(InvariantHolds(b),
              "(m_sphereRadius + TOLERANCE >= m_boxExtent.x) || (m_sphereRadius + TOLERANCE >= m_boxExtent.y) || "
              "(m_sphereRadius + TOLERANCE >= m_boxExtent.z)");
}

// Needs min <= max on each axis; swapped corners would give negative half sizes. The radius is
// left for the caller to set.
void SetBox(GrBound* b, const MathVec3& min, const MathVec3& max) {
    b->m_center = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    b->m_boxExtent = {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f};
}

float LengthSq(const MathVec3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

float Dot(const MathVec3& a, const MathVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

// All zeros, which is the same value as a bound around a single point at the origin.
void GrBoundClear(GrBound* bound) {
    *bound = {};
}

void GrBoundFromBox(GrBound* bound, const MathVec3& min, const MathVec3& max) {
    SetBox(bound, min, max);
    bound->m_sphereRadius = FastSqrt(LengthSq(bound->m_boxExtent));
    AssertInvariant(*bound);
}

// Two passes: the first finds the box and so the centre, the second the point farthest from that
// centre. The sphere can be tighter than the box's half diagonal: for (1,0,0), (-1,0,0), (0,1,0)
// and (0,-1,0) the radius is about 1, not 1.41.
void GrBoundFromPoints(GrBound* bound, uint32_t count, const void* firstPoint, uint32_t strideBytes) {
    if (!count) {
        GrBoundClear(bound);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(firstPoint);
    auto point = [&](uint32_t i) {
        MathVec3 p;
        // Copying the bytes lets points sit at any alignment inside larger vertices; the stride is
        // widened first so that the offset cannot wrap at 32 bits.
        memcpy(&p, bytes + size_t(i) * strideBytes, sizeof p);
        return p;
    };
    MathVec3 lo = point(0), hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
        const MathVec3 p = point(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    SetBox(bound, lo, hi);
    float largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const MathVec3 p = point(i);
        largest = std::max(largest, LengthSq({p.x - bound->m_center.x, p.y - bound->m_center.y,
                                              p.z - bound->m_center.z}));
    }
    bound->m_sphereRadius = FastSqrt(largest);
    AssertInvariant(*bound);
}

void GrBoundFromSpheres(GrBound* bound, uint32_t count, const GrSphere spheres[]) {
    ASSERTMSG(count, "count");
    const float inf = std::numeric_limits<float>::infinity();
    MathVec3 lo = {inf, inf, inf}, hi = {-inf, -inf, -inf};
    bool finite = true;
    for (uint32_t i = 0; i < count; ++i) {
        const GrSphere& s = spheres[i];
        finite = finite && std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
                 std::isfinite(s.radius);
        lo = {std::min(lo.x, s.center.x - s.radius), std::min(lo.y, s.center.y - s.radius),
              std::min(lo.z, s.center.z - s.radius)};
        hi = {std::max(hi.x, s.center.x + s.radius), std::max(hi.y, s.center.y + s.radius),
              std::max(hi.z, s.center.z + s.radius)};
    }
    SetBox(bound, lo, hi);
    // Half the box's diagonal, so the sphere holds the box and with it every input sphere, though
    // not tightly: radius 1 at x = 0 and x = 4 gives half sizes 3, 1, 1 and a radius near 3.32.
    bound->m_sphereRadius = FastSqrt(LengthSq(bound->m_boxExtent));
    // Non-finite input (a NaN is lost by min and max) gives an empty bound.
    if (!finite || !InvariantHolds(*bound))
        GrBoundClear(bound);
}

// The comparisons are strict on each axis, so a bound with a zero half size on some axis overlaps
// nothing, even when it lies inside the box.
bool GrBoundOverlapsBox(const GrBound& b, const MathVec3& lo, const MathVec3& hi) {
    return std::max(lo.x, b.m_center.x - b.m_boxExtent.x) < std::min(hi.x, b.m_center.x + b.m_boxExtent.x) &&
           std::max(lo.y, b.m_center.y - b.m_boxExtent.y) < std::min(hi.y, b.m_center.y + b.m_boxExtent.y) &&
           std::max(lo.z, b.m_center.z - b.m_boxExtent.z) < std::min(hi.z, b.m_center.z + b.m_boxExtent.z);
}

float GrBoundPlaneDistance(const GrBound& bound, const GrPlane& plane) {
    return Dot(plane.normal, bound.m_center) + plane.d;
}

GrPlane* GrPlaneFromPoints(GrPlane* out, const MathVec3& a, const MathVec3& b, const MathVec3& c) {
    const MathVec3 u = {c.x - b.x, c.y - b.y, c.z - b.z}, v = {a.x - b.x, a.y - b.y, a.z - b.z};
    MathVec3 n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    float k = LengthSq(n);
    MathFastRsqrt(&k);
    n = {n.x * k, n.y * k, n.z * k};
    out->normal = n;
    // Taken from the scaled normal, so A stays on the plane even if the approximate root leaves
    // the normal's length slightly off 1.
    out->d = -Dot(n, a);
    return out;
}

// Sphere tests against the planes come first and mark those that need the finer box test;
// occluders come last. On false, *depth stays 0.
bool GrBoundTestFrustum(const GrBound& bound, const GrPlane planes[5], float depthRange,
                        uint32_t occluderPlaneCount, const GrPlane occluderPlanes[], float* depth) {
    *depth = 0;
    const float minBoxDist = std::min(bound.m_boxExtent.x, std::min(bound.m_boxExtent.y, bound.m_boxExtent.z));
    const float r = bound.m_sphereRadius;
    ASSERTMSG(minBoxDist <= r, "minBoxDist <= m_sphereRadius");
    uint32_t marked = 0;
    const float d4 = GrBoundPlaneDistance(bound, planes[4]);
    // There is no near plane in the array: it is taken as the far plane moved back by depthRange.
    // With range 100 and radius 1, a centre 2 before the near plane has d4 = -102, below -101, and
    // is culled.
    if (d4 > r || d4 < -depthRange - r)
        return false;
    // Along a unit normal the box reaches at least its smallest half size, so up to that distance
    // it surely touches the inner side and needs no corner test.
    if (d4 > minBoxDist)
        marked |= 1u << 4;
    // Left and right, then bottom and top: the opposite plane is looked at
    // only when the sphere lies wholly inside the first.
    for (int k = 0; k < 2; ++k) {
        const float d = GrBoundPlaneDistance(bound, planes[k]);
        if (d > r)
            return false;
        if (d < -r) {
            const float e = GrBoundPlaneDistance(bound, planes[k + 2]);
            if (e > r)
                return false;
            if (e > minBoxDist)
                marked |= 1u << (k + 2);
        } else if (d > minBoxDist) {
            marked |= 1u << k;
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (!(marked & (1u << k)))
            continue;
        const MathVec3& n = planes[k].normal;
        auto inner = [](float c, float nc, float e) { return nc > 0 ? c - e : nc < 0 ? c + e : c; };
        // The box corner farthest inward, against the outward normal; if even this one is outside,
        // the whole box is. For a right plane at x = 10, centre 10.9 and half size 0.7 give 10.2,
        // so the box is culled.
        const MathVec3 corner = {inner(bound.m_center.x, n.x, bound.m_boxExtent.x),
                                 inner(bound.m_center.y, n.y, bound.m_boxExtent.y),
                                 inner(bound.m_center.z, n.z, bound.m_boxExtent.z)};
        if (Dot(n, corner) + planes[k].d > 0)
            return false;
    }
    // Each group of five is judged alone, so a sphere hidden only by two occluders together stays
    // visible. Planes left over after the last full group are ignored.
    for (uint32_t g = 0; g + 5 <= occluderPlaneCount; g += 5) {
        bool occluded = true;
        for (uint32_t k = 0; k < 5 && occluded; ++k)
            occluded = GrBoundPlaneDistance(bound, occluderPlanes[g + k]) <= -r;
        if (occluded)
            return false;
    }
    // d4 + depthRange is the centre's distance past the near plane, and taking off r gives the
    // nearest point. With range 100, radius 1 and centre at 50, the depth is about 0.4905. A
    // sphere crossing the near plane gets less than 1/1024, as nothing clamps it; the NaN check
    // covers 0 / 0 from a zero range.
    const float out = (d4 + depthRange - r) * 0.9990234375f / depthRange + 0.0009765625f;
    *depth = std::isnan(out) ? 0.0009765625f : out;
    return true;
}

bool GrSphereTestCone(const GrSphere& sphere, const MathVec3& o, const MathVec3& v, float spread) {
    const MathVec3 w = {sphere.center.x - o.x, sphere.center.y - o.y, sphere.center.z - o.z};
    float t = Dot(w, v);
    float distSq;
    // Behind the origin the nearest point of the ray is the origin itself, where the cone has no
    // width, so only the sphere's radius counts.
    if (t <= 0) {
        t = 0;
        distSq = LengthSq(w);
    } else {
        distSq = LengthSq({w.x - t * v.x, w.y - t * v.y, w.z - t * v.z});
    }
    // Compares widths at the closest approach. At t = 10, 5 off the axis with radius 2, a spread
    // of 0.25 reaches 4.5 and misses, while 0.35 reaches 5.5 and touches.
    return t * spread + sphere.radius >= FastSqrt(distSq);
}

bool GrSphereSurelyMissesCone(const GrSphere& sphere, const MathVec3& o, const MathVec3& v, float spread) {
    return GrSphereSurelyMissesConeAt(sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius, o, v,
                                      spread);
}

float GrSphereRayEntry(const GrSphere& sphere, const MathVec3& o, const MathVec3& v) {
    const MathVec3 w = {sphere.center.x - o.x, sphere.center.y - o.y, sphere.center.z - o.z};
    float t = Dot(w, v);
    float distSq;
    if (t <= 0) {
        t = 0;
        distSq = LengthSq(w);
    } else {
        distSq = LengthSq({w.x - t * v.x, w.y - t * v.y, w.z - t * v.z});
    }
    const float r2 = sphere.radius * sphere.radius;
    // Must come before the root, which would otherwise get a negative number. It also rejects
    // spheres behind the origin, whose distance was taken from the origin.
    if (r2 < distSq)
        return std::numeric_limits<float>::infinity();
    // Steps back from the closest approach by half the chord: t = 10, radius 5 and 3 off the
    // centre give 10 - 4 = 6. From inside the difference is negative, hence the clamp to 0.
    return std::max(0.0f, t - FastSqrt(r2 - distSq));
}
