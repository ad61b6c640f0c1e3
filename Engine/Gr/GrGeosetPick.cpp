// Ray, cone and cylinder picks against geosets (see GrGeoset.h). The
// vertices are moved once into a frame where the ray starts at the origin
// and runs along +z, so z is the distance along it; 6-bit outcodes reject
// the whole geoset and then each triangle before any exact test.
#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct Vec {
    float x, y, z;
};

enum class Volume { RAY, CONE, CYLINDER };

struct Query {
    Volume volume;
    float size;  // cone tangent or cylinder radius
};

// Scratch buffers reused between picks (game thread only).
std::vector<Vec>& Points() {
    static std::vector<Vec>* const s_points = new std::vector<Vec>;
    return *s_points;
}
std::vector<uint8_t>& Codes() {
    static std::vector<uint8_t>* const s_codes = new std::vector<uint8_t>;
    return *s_codes;
}

uint8_t Outcode(const Query& q, const Vec& p, float dist) {
    uint8_t c = 0;
    switch (q.volume) {
        case Volume::RAY:
            c |= p.x < 0 ? 0x1 : 0x2;
            c |= p.y < 0 ? 0x4 : 0x8;
            c |= p.z < 0 ? 0x10 : 0;
            c |= p.z > dist ? 0x20 : 0;
            break;
        case Volume::CYLINDER: {
            const float r = q.size;
            c |= p.x < -r ? 0x1 : p.x > r ? 0x2 : 0;
            c |= p.y < -r ? 0x4 : p.y > r ? 0x8 : 0;
            c |= p.z < 0 ? 0x10 : 0;
            c |= p.z > dist ? 0x20 : 0;
            break;
        }
        case Volume::CONE:
            if (p.z > 0) {
                const float r = q.size * p.z;
                c |= p.x < -r ? 0x1 : p.x > r ? 0x2 : 0;
                c |= p.y < -r ? 0x4 : p.y > r ? 0x8 : 0;
                c |= p.z > dist ? 0x20 : 0;
            } else {
                c |= p.x < 0 ? 0x1 : 0x2;
                c |= p.y < 0 ? 0x4 : 0x8;
                c |= 0x10;
            }
            break;
    }
    return c;
}

void RayTriangle(const Vec& p0, const Vec& p1, const Vec& p2, float* dist) {
    auto edge = [](const Vec& a, const Vec& b) { return (b.x - a.x) * (-a.y) - (b.y - a.y) * (-a.x); };
    if (edge(p0, p1) > 0 || edge(p1, p2) > 0 || edge(p2, p0) > 0)
        return;
    Vec n = {(p0.z - p1.z) * (p2.y - p1.y) - (p0.y - p1.y) * (p2.z - p1.z),
             (p2.z - p1.z) * (p0.x - p1.x) - (p0.z - p1.z) * (p2.x - p1.x),
             (p0.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p0.x - p1.x)};
    float k = n.x * n.x + n.y * n.y + n.z * n.z;
    // A degenerate triangle has no plane to hit; it is skipped rather than
    // turned into a NaN normal.
    if (!(k > 0))
        return;
    MathFastRsqrt(&k);
    n = {n.x * k, n.y * k, n.z * k};
    const float minZ = std::min({p0.z, p1.z, p2.z}), maxZ = std::max({p0.z, p1.z, p2.z});
    float z = minZ;
    if (n.z != 0) {
        z = (n.x * p0.x + n.y * p0.y + n.z * p0.z) / n.z;
        if (std::isnan(z))
            return;
        z = std::clamp(z, minZ, maxZ);
    }
    *dist = std::min(*dist, z);
}

// Inside the volume; a cone is only its forward half (z > 0).
bool Inside(const Query& q, const Vec& p) {
    const float rr = p.x * p.x + p.y * p.y;
    if (q.volume == Volume::CONE)
        return p.z > 0 && rr <= (q.size * p.z) * (q.size * p.z);
    return rr <= q.size * q.size;
}

// The least axial distance of the part of the edge inside the volume. The
// inside part of a segment is bounded by the segment's ends and the roots of
// the volume's quadratic along it, and z is linear along the segment, so the
// least z is that of one of those bounds: every root in the segment (on the
// surface; for a cone only on its forward half) and every end that lies
// inside. Ordering the roots instead does not work for a cone whose quadratic
// opens downwards (an edge steeper than the cone), where the inside part lies
// outside the roots.
void EdgeTest(const Query& q, const Vec& s, const Vec& end, float* dist) {
    const Vec e = {end.x - s.x, end.y - s.y, end.z - s.z};
    float a, b, c;
    if (q.volume == Volume::CONE) {
        const float t2 = q.size * q.size;
        a = e.x * e.x + e.y * e.y - t2 * e.z * e.z;
        b = 2 * (e.x * s.x + e.y * s.y - t2 * e.z * s.z);
        c = s.x * s.x + s.y * s.y - t2 * s.z * s.z;
    } else {
        a = e.x * e.x + e.y * e.y;
        b = 2 * (e.x * s.x + e.y * s.y);
        c = s.x * s.x + s.y * s.y - q.size * q.size;
    }
    auto take = [&](float u) {
        const float z = s.z + e.z * u;
        if (std::isnan(z) || (q.volume == Volume::CONE && z <= 0))
            return;
        *dist = std::min(*dist, z);
    };
    if (Inside(q, s))
        take(0);
    if (Inside(q, end))
        take(1);
    const float disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    const float root = std::sqrt(disc);
    if (a != 0) {
        for (float u : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
            if (u >= 0 && u <= 1)
                take(u);
    } else if (b != 0) {
        const float u = -c / b;
        if (u >= 0 && u <= 1)
            take(u);
    }
}

void VolumeTriangle(const Query& q, const Vec& p0, const Vec& p1, const Vec& p2, float* dist) {
    const float minZ = std::min({p0.z, p1.z, p2.z});
    if (minZ >= *dist)
        return;
    if (Inside(q, p0) && Inside(q, p1) && Inside(q, p2)) {
        *dist = minZ;
        return;
    }
    Vec n = {(p0.z - p1.z) * (p2.y - p1.y) - (p0.y - p1.y) * (p2.z - p1.z),
             (p2.z - p1.z) * (p0.x - p1.x) - (p0.z - p1.z) * (p2.x - p1.x),
             (p0.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p0.x - p1.x)};
    const float lengthSq = n.x * n.x + n.y * n.y + n.z * n.z;
    if (lengthSq > 0) {
        const float k = 1 / std::sqrt(lengthSq);
        const float a = n.x * k, b = n.y * k, c = n.z * k;
        const float d = -(a * p0.x + b * p0.y + c * p0.z);
        if (c != 0) {
            Vec touch;
            if (a == 0 && b == 0) {
                touch = {0, 0, -c * d};
            } else {
                const float s = std::sqrt(a * a + b * b);
                if (q.volume == Volume::CONE) {
                    const float t = q.size;
                    const float g = -d / c, h = s / c, j = g * t / (1 - h * t);
                    touch = {-j * a / s, -j * b / s, g + h * j};
                } else {
                    const float x = -q.size * a / s, y = -q.size * b / s;
                    touch = {x, y, -(a * x + b * y + d) / c};
                }
            }
            if (touch.z >= *dist)
                return;
            auto side = [&](const Vec& u, const Vec& v) {
                return (v.x - u.x) * (touch.y - u.y) - (v.y - u.y) * (touch.x - u.x);
            };
            if (side(p0, p1) <= 0 && side(p1, p2) <= 0 && side(p2, p0) <= 0 && !std::isnan(touch.z)) {
                *dist = touch.z;
                return;
            }
        }
    }
    EdgeTest(q, p0, p1, dist);
    EdgeTest(q, p1, p2, dist);
    EdgeTest(q, p2, p0, dist);
}

// Moves the used vertices into the ray's frame; false when the outcodes
// reject the whole geoset.
bool Prepare(const GrGeosetData& d, const GrMatrix* single, const GrMatrix perGroup[], MathVec3 origin,
             MathVec3 direction, const Query& q, float dist) {
    const float up[3] = {std::fabs(direction.y) > std::fabs(direction.x) ? 1.0f : 0.0f,
                         std::fabs(direction.y) > std::fabs(direction.x) ? 0.0f : 1.0f, 0};
    const float eye[3] = {origin.x, origin.y, origin.z}, forward[3] = {direction.x, direction.y, direction.z};
    GrMatrix frame;
    GrMatrixLookAlong(&frame, eye, forward, up);
    std::vector<Vec>& points = Points();
    std::vector<uint8_t>& codes = Codes();
    points.assign(d.vertexCount, Vec{0, 0, 0});
    codes.assign(d.vertexCount, 0x3F);
    uint32_t done = 0;
    uint8_t all = 0x3F;
    for (uint32_t g = 0; g < d.groupCount && done < d.usedVertexCount; ++g) {
        GrMatrix c;
        GrMatrixMultiply(&c, frame, single ? *single : perGroup[g]);
        const uint32_t n = std::min(d.groupVertexCount[g], d.usedVertexCount - done);
        for (uint32_t i = done; i < done + n; ++i) {
            float p[3], o[3];
            memcpy(p, &d.vertices[size_t(i) * d.vertexSize], sizeof p);
            GrMatrixTransformPoint(c, o, p);
            points[i] = {o[0], o[1], o[2]};
            codes[i] = Outcode(q, points[i], dist);
            all &= codes[i];
        }
        done += n;
    }
    return all == 0;
}

// Runs the triangle tests, each of which may lower *dist.
void Walk(const GrGeosetData& d, const Query& q, float* dist) {
    const std::vector<Vec>& points = Points();
    const std::vector<uint8_t>& codes = Codes();
    for (size_t t = 0; t + 3 <= d.indices.size(); t += 3) {
        const uint16_t i0 = d.indices[t], i1 = d.indices[t + 1], i2 = d.indices[t + 2];
        if (codes[i0] & codes[i1] & codes[i2])
            continue;
        const Vec &p0 = points[i0], &p1 = points[i1], &p2 = points[i2];
        const float w = (p0.y - p1.y) * (p2.x - p1.x) - (p0.x - p1.x) * (p2.y - p1.y);
        if (w > 0)
            continue;  // faces away along the ray
        if (q.volume == Volume::RAY)
            RayTriangle(p0, p1, p2, dist);
        else
            VolumeTriangle(q, p0, p1, p2, dist);
    }
}

bool Intersect(const GrGeosetData& d, const GrMatrix* single, const GrMatrix perGroup[], MathVec3 origin,
               MathVec3 direction, const Query& q, float* dist) {
    const float entry = *dist;
    if (!Prepare(d, single, perGroup, origin, direction, q, *dist))
        return false;
    Walk(d, q, dist);
    return *dist != entry;
}

Query MakeQuery(bool cone, float size) {
    if (size == 0)
        return {Volume::RAY, 0};
    return {cone ? Volume::CONE : Volume::CYLINDER, size};
}

}  // namespace

bool GrGeosetIntersectCone(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float tangent, float* dist) {
    const IGrGeoset* g = GrGeosetLookup(geoset);
    return Intersect(*g->m_data, GrTransformGetMatrix(GR_TRANSFORM_WORLD), nullptr, origin, direction,
                     MakeQuery(true, tangent), dist);
}

bool GrGeosetIntersectCylinder(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float radius, float* dist) {
    const IGrGeoset* g = GrGeosetLookup(geoset);
    return Intersect(*g->m_data, GrTransformGetMatrix(GR_TRANSFORM_WORLD), nullptr, origin, direction,
                     MakeQuery(false, radius), dist);
}

bool IGrGeosetIntersect(const IGrGeoset* geoset, const GrMatrix matrices[], MathVec3 origin, MathVec3 direction,
                        float tangent, float* dist) {
    return Intersect(*geoset->m_data, nullptr, matrices, origin, direction, MakeQuery(true, tangent), dist);
}

void GrGeosetCollectTriangles(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float radius,
                              TArray<MathVec3>* points) {
    const GrGeosetData& d = *GrGeosetLookup(geoset)->m_data;
    const Query q = MakeQuery(false, radius);
    const float inf = std::numeric_limits<float>::infinity();
    if (!Prepare(d, GrTransformGetMatrix(GR_TRANSFORM_WORLD), nullptr, origin, direction, q, inf))
        return;
    // Each triangle is tested on its own, from an infinite distance.
    for (size_t t = 0; t + 3 <= d.indices.size(); t += 3) {
        float dist = inf;
        const std::vector<Vec>& pts = Points();
        const std::vector<uint8_t>& codes = Codes();
        const uint16_t i0 = d.indices[t], i1 = d.indices[t + 1], i2 = d.indices[t + 2];
        if (codes[i0] & codes[i1] & codes[i2])
            continue;
        const Vec &p0 = pts[i0], &p1 = pts[i1], &p2 = pts[i2];
        if ((p0.y - p1.y) * (p2.x - p1.x) - (p0.x - p1.x) * (p2.y - p1.y) > 0)
            continue;
        if (q.volume == Volume::RAY)
            RayTriangle(p0, p1, p2, &dist);
        else
            VolumeTriangle(q, p0, p1, p2, &dist);
        if (dist != inf) {
            for (uint16_t i : {i0, i1, i2}) {
                MathVec3 p;
                memcpy(&p, &d.vertices[size_t(i) * d.vertexSize], sizeof p);
                points->Add(p);
            }
        }
    }
}
