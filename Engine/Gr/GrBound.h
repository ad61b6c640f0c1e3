// Bounding volumes and the geometric tests built on them: a bound is a
// centre with a sphere radius and the half sizes of an axis-aligned box
// about it. Graphics models are culled against the camera's frustum and
// occluder planes with GrBoundTestFrustum, and picked with the sphere ray
// and cone tests. Allocation-free; any thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct GrSphere {
    MathVec3 center;
    float radius;
};

// Signed distance of p: normal . p + d, positive outside.
struct GrPlane {
    MathVec3 normal;
    float d;
};

struct GrBound {
    MathVec3 m_center;
    float m_sphereRadius;
    MathVec3 m_boxExtent;
};
static_assert(sizeof(GrBound) == 7 * sizeof(float));

// Slack of the sphere radius against the box extents (the table-driven
// square roots are approximate).
constexpr float GR_BOUND_TOLERANCE = 1.0f;

void GrBoundClear(GrBound* bound);
void GrBoundFromBox(GrBound* bound, const MathVec3& min, const MathVec3& max);
// Count 0 gives a cleared bound.
void GrBoundFromPoints(GrBound* bound, uint32_t count, const void* firstPoint, uint32_t strideBytes);
// Count > 0. Non-finite input gives a cleared bound.
void GrBoundFromSpheres(GrBound* bound, uint32_t count, const GrSphere spheres[]);
bool GrBoundOverlapsBox(const GrBound& bound, const MathVec3& min, const MathVec3& max);
float GrBoundPlaneDistance(const GrBound& bound, const GrPlane& plane);
// The plane through A, B, C with normal (C - B) x (A - B).
GrPlane* GrPlaneFromPoints(GrPlane* out, const MathVec3& a, const MathVec3& b, const MathVec3& c);

// planes: 0 left, 1 bottom, 2 right, 3 top, 4 far, normals outward;
// depthRange: distance from the near plane to the far plane. Occluder planes
// come five per occluder. Visible answers true with *depth the normalised
// depth of the sphere's nearest point (1/1024 at the near plane, 1 at far).
bool GrBoundTestFrustum(const GrBound& bound, const GrPlane planes[5], float depthRange,
                        uint32_t occluderPlaneCount, const GrPlane occluderPlanes[], float* depth);

// Does the sphere touch the cone from origin along the unit direction whose
// radius grows by spread per unit of distance?
bool GrSphereTestCone(const GrSphere& sphere, const MathVec3& origin, const MathVec3& direction, float spread);
// A cheap test before GrSphereTestCone over many spheres: true only when
// every sphere inside `sphere` fails GrSphereTestCone with this ray and
// spread (it allows for the square root's error, for rounding and for a
// direction whose length is off 1 by up to a percent). A negative radius
// holds nothing, so every ray misses it.
bool GrSphereSurelyMissesCone(const GrSphere& sphere, const MathVec3& origin, const MathVec3& direction,
                              float spread);
// The same test on a sphere given by its parts (and a finite direction),
// without branches, for loops over many spheres that are written to be
// vectorised.
inline bool GrSphereSurelyMissesConeAt(float cx, float cy, float cz, float radius, const MathVec3& o,
                                       const MathVec3& v, float spread) {
    // A sphere inside lies at most R - r from the centre, and both the
    // distance from the ray and the clamped distance along it change by at
    // most that much (times the direction's length); so a sphere inside that
    // passes the cone test puts the centre within t * spread + R * (1 + 1.02
    // * spread) of the ray, measured with an error below 2 %.
    // Behind the origin the distance is the centre's own: t = 0 leaves w
    // as it is, the direction being finite.
    const float wx = cx - o.x, wy = cy - o.y, wz = cz - o.z;
    const float along = wx * v.x + wy * v.y + wz * v.z;
    const float t = along <= 0 ? 0.0f : along;
    const float ax = wx - t * v.x, ay = wy - t * v.y, az = wz - t * v.z;
    const float distSq = ax * ax + ay * ay + az * az;
    // Rounding in distSq stays below 1e-4 of t plus 2 % of the distance.
    const float reach = t * (spread + 1e-4f) + radius * (1 + 1.02f * spread) + 0.5f;
    // A negative radius holds nothing.
    return (radius < 0) | (distSq * 0.9604f > reach * reach);
}
// Distance along the unit direction to where the ray enters the sphere: 0
// from inside, +infinity on a miss.
float GrSphereRayEntry(const GrSphere& sphere, const MathVec3& origin, const MathVec3& direction);
