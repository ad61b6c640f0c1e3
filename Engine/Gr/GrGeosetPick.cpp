// Ray, cone and cylinder picks against geosets (see GrGeoset.h). The
// vertices are moved into a frame where the ray starts at the origin and
// runs along +z, so z is the distance along it; 6-bit outcodes reject each
// triangle before any exact test. The nearest-hit picks first pass over
// clusters and runs of neighbouring triangles whose bounds miss the volume
// or lie beyond the nearest hit so far, and move only the vertices of the
// runs they test; a ray instead meets a run of one group in that group's
// own space (the ray moved once by the inverse of the group's matrix), with
// the same rules for faces and edges.
#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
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

// Triangles per run: small enough that a run a ray passes by is skipped
// whole, large enough that the spheres cost less than the triangles.
constexpr uint32_t kRunTriangles = 2;
// Runs per cluster, the level above them.
constexpr uint32_t kClusterRuns = 8;

// The bits of a 10-bit coordinate spread three apart (a Morton code's part).
uint32_t Spread(uint32_t v) {
    v &= 0x3ff;
    v = (v | (v << 16)) & 0x030000ff;
    v = (v | (v << 8)) & 0x0300f00f;
    v = (v | (v << 4)) & 0x030c30c3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

// Groups the vertices as the per-group matrices place them (the leading
// groups in vertex order), orders the triangles by group and then along a
// Morton curve through their centres, so that each run of the order holds
// neighbours, and bounds each run.
void BuildPickRuns(const GrGeosetData& d) {
    GrGeosetPickCache& c = d.pick;
    c.built = true;
    c.vertexGroup.assign(d.usedVertexCount, GR_GEOSET_RUN_MIXED);
    uint32_t done = 0;
    for (uint32_t g = 0; g < d.groupCount && done < d.usedVertexCount; ++g) {
        const uint32_t n = std::min(d.groupVertexCount[g], d.usedVertexCount - done);
        std::fill(c.vertexGroup.begin() + done, c.vertexGroup.begin() + done + n, g);
        done += n;
    }
    auto position = [&](uint16_t i) {
        Vec p;
        memcpy(&p, &d.vertices[size_t(i) * d.vertexSize], sizeof p);
        return p;
    };
    const uint32_t triangles = uint32_t(d.indices.size() / 3);
    std::vector<uint32_t> groupOf(triangles);
    std::vector<Vec> centre(triangles);
    Vec lo = {0, 0, 0}, hi = {0, 0, 0};
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint16_t* k = &d.indices[size_t(t) * 3];
        const Vec p0 = position(k[0]), p1 = position(k[1]), p2 = position(k[2]);
        centre[t] = {(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3, (p0.z + p1.z + p2.z) / 3};
        const uint32_t g = c.vertexGroup[k[0]];
        groupOf[t] = c.vertexGroup[k[1]] == g && c.vertexGroup[k[2]] == g ? g : GR_GEOSET_RUN_MIXED;
        lo = t ? Vec{std::min(lo.x, centre[t].x), std::min(lo.y, centre[t].y), std::min(lo.z, centre[t].z)}
               : centre[t];
        hi = t ? Vec{std::max(hi.x, centre[t].x), std::max(hi.y, centre[t].y), std::max(hi.z, centre[t].z)}
               : centre[t];
    }
    auto cell = [](float v, float from, float to) {
        const float u = to > from ? (v - from) / (to - from) * 1023.0f : 0.0f;
        return uint32_t(std::clamp(u, 0.0f, 1023.0f));
    };
    std::vector<uint64_t> key(triangles);
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint32_t morton = Spread(cell(centre[t].x, lo.x, hi.x)) | Spread(cell(centre[t].y, lo.y, hi.y)) << 1 |
                                Spread(cell(centre[t].z, lo.z, hi.z)) << 2;
        key[t] = uint64_t(groupOf[t]) << 32 | morton;
    }
    c.order.resize(triangles);
    for (uint32_t t = 0; t < triangles; ++t)
        c.order[t] = t;
    std::stable_sort(c.order.begin(), c.order.end(), [&](uint32_t a, uint32_t b) { return key[a] < key[b]; });
    c.triangles.resize(triangles);
    for (uint32_t i = 0; i < triangles; ++i) {
        const uint16_t* k = &d.indices[size_t(c.order[i]) * 3];
        const Vec p0 = position(k[0]), p1 = position(k[1]), p2 = position(k[2]);
        const Vec e1 = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const Vec e2 = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        c.triangles[i] = {{p0.x, p0.y, p0.z},
                          {e1.x, e1.y, e1.z},
                          {e2.x, e2.y, e2.z},
                          {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x}};
    }
    c.runs.clear();
    for (uint32_t first = 0; first < triangles;) {
        // A run holds one group's triangles only.
        const uint32_t group = groupOf[c.order[first]];
        uint32_t count = 1;
        while (count < kRunTriangles && first + count < triangles && groupOf[c.order[first + count]] == group)
            ++count;
        Vec rlo = position(d.indices[size_t(c.order[first]) * 3]), rhi = rlo;
        for (uint32_t i = first; i < first + count; ++i)
            for (uint32_t k = 0; k < 3; ++k) {
                const Vec p = position(d.indices[size_t(c.order[i]) * 3 + k]);
                rlo = {std::min(rlo.x, p.x), std::min(rlo.y, p.y), std::min(rlo.z, p.z)};
                rhi = {std::max(rhi.x, p.x), std::max(rhi.y, p.y), std::max(rhi.z, p.z)};
            }
        GrGeosetPickRun run = {{(rlo.x + rhi.x) * 0.5f, (rlo.y + rhi.y) * 0.5f, (rlo.z + rhi.z) * 0.5f},
                               0,
                               {rlo.x, rlo.y, rlo.z},
                               {rhi.x, rhi.y, rhi.z},
                               group,
                               first,
                               count};
        float rr = 0;
        for (uint32_t i = first; i < first + count; ++i)
            for (uint32_t k = 0; k < 3; ++k) {
                const Vec p = position(d.indices[size_t(c.order[i]) * 3 + k]);
                const float dx = p.x - run.center[0], dy = p.y - run.center[1], dz = p.z - run.center[2];
                rr = std::max(rr, dx * dx + dy * dy + dz * dz);
            }
        run.radius = std::sqrt(rr);
        // The box grown by a little slack for the rounding of the ray
        // brought into this space.
        for (int a = 0; a < 3; ++a) {
            const float slack = 1e-3f + 1e-4f * (run.hi[a] - run.lo[a] + std::fabs(run.lo[a]) + std::fabs(run.hi[a]));
            run.lo[a] -= slack;
            run.hi[a] += slack;
        }
        c.runs.push_back(run);
        first += count;
    }
    c.clusters.clear();
    for (uint32_t first = 0; first < uint32_t(c.runs.size());) {
        const uint32_t group = c.runs[first].group;
        uint32_t count = 1;
        while (count < kClusterRuns && first + count < c.runs.size() && c.runs[first + count].group == group)
            ++count;
        GrGeosetPickRun cluster = c.runs[first];
        for (uint32_t r = first + 1; r < first + count; ++r)
            for (int a = 0; a < 3; ++a) {
                cluster.lo[a] = std::min(cluster.lo[a], c.runs[r].lo[a]);
                cluster.hi[a] = std::max(cluster.hi[a], c.runs[r].hi[a]);
            }
        float radius = 0;
        for (int a = 0; a < 3; ++a)
            cluster.center[a] = (cluster.lo[a] + cluster.hi[a]) * 0.5f;
        for (uint32_t r = first; r < first + count; ++r) {
            const GrGeosetPickRun& run = c.runs[r];
            const float dx = run.center[0] - cluster.center[0], dy = run.center[1] - cluster.center[1],
                        dz = run.center[2] - cluster.center[2];
            radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz) + run.radius);
        }
        cluster.radius = radius;
        cluster.first = first;
        cluster.count = count;
        c.clusters.push_back(cluster);
        first += count;
    }
}

// A bound on how far the matrix's linear part stretches any vector: the
// square root of the largest row sum of |A^T A| (Gershgorin), exact for a
// rotation with uniform scale.
float StretchBound(const GrMatrix& m) {
    float g[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[i][j] = m.m[0][i] * m.m[0][j] + m.m[1][i] * m.m[1][j] + m.m[2][i] * m.m[2][j];
    float most = 0;
    for (int i = 0; i < 3; ++i)
        most = std::max(most, std::fabs(g[i][0]) + std::fabs(g[i][1]) + std::fabs(g[i][2]));
    return std::sqrt(most);
}

// True when no point of the sphere (in the ray's frame) is inside the
// volume nearer than dist, so none of its triangles can lower dist.
bool SphereMisses(const Query& q, const Vec& c, float r, float dist) {
    if (c.z + r < 0 || c.z - r >= dist)
        return true;
    const float axial = std::sqrt(c.x * c.x + c.y * c.y) - r;
    switch (q.volume) {
        case Volume::RAY: return axial > 0;
        case Volume::CYLINDER: return axial > q.size;
        case Volume::CONE: return axial > q.size * (c.z + r);
    }
    return false;
}

// The scratch state of one pick: the ray's frame per group and each vertex
// moved into it on first use (a stamp per vertex says which are current),
// and the runs left to test with the nearest distance their spheres reach.
// A ray in a group's own space: o + t d, t the distance along the placed
// ray; facing is the sign of the group matrix's determinant (which turns
// the triangles' winding), 0 when the matrix cannot be inverted.
struct LocalRay {
    Vec o, d, inv;  // inv: 1 / d per axis
    float facing;
    bool alongAxis;  // some axis of d is 0: it bounds the ray's slab test
};

struct PickState {
    std::vector<GrMatrix> groupFrame;
    std::vector<float> groupStretch;
    std::vector<LocalRay> groupRay;
    std::vector<uint32_t> groupStamp, rayStamp, vertexStamp;
    std::vector<std::pair<float, uint32_t>> candidates;
    uint32_t stamp = 0;
};

PickState& State() {
    static PickState* const s_state = new PickState;
    return *s_state;
}

// The ray brought into the space the matrix places: the inverse of its
// linear part by cofactors.
LocalRay ToLocal(const GrMatrix& m, MathVec3 origin, MathVec3 direction) {
    const float(*a)[4] = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1], c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2],
                c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det))
        return {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, true};
    const float k = 1 / det;
    const float inv[3][3] = {{c00 * k, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k,
                              (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k},
                             {c01 * k, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k,
                              (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k},
                             {c02 * k, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k,
                              (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k}};
    const float q[3] = {origin.x - a[0][3], origin.y - a[1][3], origin.z - a[2][3]};
    const float v[3] = {direction.x, direction.y, direction.z};
    LocalRay r;
    r.o = {inv[0][0] * q[0] + inv[0][1] * q[1] + inv[0][2] * q[2], inv[1][0] * q[0] + inv[1][1] * q[1] + inv[1][2] * q[2],
           inv[2][0] * q[0] + inv[2][1] * q[1] + inv[2][2] * q[2]};
    r.d = {inv[0][0] * v[0] + inv[0][1] * v[1] + inv[0][2] * v[2], inv[1][0] * v[0] + inv[1][1] * v[1] + inv[1][2] * v[2],
           inv[2][0] * v[0] + inv[2][1] * v[1] + inv[2][2] * v[2]};
    r.inv = {1 / r.d.x, 1 / r.d.y, 1 / r.d.z};
    r.facing = det > 0 ? 1.0f : -1.0f;
    r.alongAxis = r.d.x == 0 || r.d.y == 0 || r.d.z == 0;
    return r;
}

// The nearest distance along the ray at which it may enter the box, or
// +infinity when it passes by or the box lies wholly behind its start
// (slabs, one axis at a time; an axis the ray runs along only bounds it).
[[gnu::noinline]] float LocalBoxEntryAlongAxis(const LocalRay& r, const float lo[3], const float hi[3]) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float o[3] = {r.o.x, r.o.y, r.o.z}, d[3] = {r.d.x, r.d.y, r.d.z}, inv[3] = {r.inv.x, r.inv.y, r.inv.z};
    float enter = -kInf, leave = kInf;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return kInf;
            continue;
        }
        const float t0 = (lo[a] - o[a]) * inv[a], t1 = (hi[a] - o[a]) * inv[a];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave && leave >= 0 ? enter : kInf;
}

// The same test for a ray along no axis, kept inline: the picks make it for
// every run and cluster they pass. Min and Max pick as std::min and
// std::max do, by value, so that they stay in registers.
inline float Min(float a, float b) {
    return b < a ? b : a;
}
inline float Max(float a, float b) {
    return a < b ? b : a;
}
[[gnu::always_inline]] inline float LocalBoxEntry(const LocalRay& r, const float lo[3], const float hi[3]) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (r.alongAxis)
        return LocalBoxEntryAlongAxis(r, lo, hi);
    const float x0 = (lo[0] - r.o.x) * r.inv.x, x1 = (hi[0] - r.o.x) * r.inv.x;
    const float y0 = (lo[1] - r.o.y) * r.inv.y, y1 = (hi[1] - r.o.y) * r.inv.y;
    const float z0 = (lo[2] - r.o.z) * r.inv.z, z1 = (hi[2] - r.o.z) * r.inv.z;
    const float enter = Max(Max(Max(-kInf, Min(x0, x1)), Min(y0, y1)), Min(z0, z1));
    const float leave = Min(Min(Min(kInf, Max(x0, x1)), Max(y0, y1)), Max(z0, z1));
    return enter <= leave && leave >= 0 ? enter : kInf;
}

Vec Corner(const GrGeosetData& d, uint16_t i) {
    Vec p;
    memcpy(&p, &d.vertices[size_t(i) * d.vertexSize], sizeof p);
    return p;
}

// The ray's test of one triangle in the group's space, as RayTriangle does
// it in the ray's frame: front faces only (corners clockwise as the ray
// looks at them), edges included; true with the hit's distance when it is
// nearer than dist.
bool LocalRayHit(const LocalRay& r, const GrGeosetPickTriangle& t, float dist, float* hit) {
    const Vec e1 = {t.e1[0], t.e1[1], t.e1[2]}, e2 = {t.e2[0], t.e2[1], t.e2[2]}, n = {t.n[0], t.n[1], t.n[2]};
    if (!((n.x * r.d.x + n.y * r.d.y + n.z * r.d.z) * r.facing < 0))
        return false;  // faces away along the ray, or edge on
    const Vec pv = {r.d.y * e2.z - r.d.z * e2.y, r.d.z * e2.x - r.d.x * e2.z, r.d.x * e2.y - r.d.y * e2.x};
    const float det = e1.x * pv.x + e1.y * pv.y + e1.z * pv.z;
    if (det == 0)
        return false;
    const float inv = 1 / det;
    const Vec tv = {r.o.x - t.p0[0], r.o.y - t.p0[1], r.o.z - t.p0[2]};
    const float u = (tv.x * pv.x + tv.y * pv.y + tv.z * pv.z) * inv;
    if (u < 0 || u > 1)
        return false;
    const Vec qv = {tv.y * e1.z - tv.z * e1.y, tv.z * e1.x - tv.x * e1.z, tv.x * e1.y - tv.y * e1.x};
    const float v = (r.d.x * qv.x + r.d.y * qv.y + r.d.z * qv.z) * inv;
    if (v < 0 || u + v > 1)
        return false;
    *hit = (e2.x * qv.x + e2.y * qv.y + e2.z * qv.z) * inv;
    return *hit < dist;
}

// Whether a corner of the triangle lies ahead of the ray's start (m places
// the group in the ray's frame): the ray-frame test counts a hit behind the
// start on a triangle that reaches in front of it.
bool ReachesAhead(const GrMatrix& m, const GrGeosetData& d, const uint16_t k[3]) {
    for (int i = 0; i < 3; ++i) {
        const Vec c = Corner(d, k[i]);
        if (m.m[2][0] * c.x + m.m[2][1] * c.y + m.m[2][2] * c.z + m.m[2][3] >= 0)
            return true;
    }
    return false;
}

Vec Transform(const GrMatrix& m, const Vec& p) {
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

bool Intersect(const GrGeosetData& d, const GrMatrix* single, const GrMatrix perGroup[], MathVec3 origin,
               MathVec3 direction, const Query& q, float* dist) {
    if (!d.pick.built)
        BuildPickRuns(d);
    const float entry = *dist;
    // The ray's frame, made on first use: a ray that meets only one-group
    // runs in their own spaces needs none.
    GrMatrix frame;
    bool frameMade = false;
    auto rayFrame = [&]() -> const GrMatrix& {
        if (!frameMade) {
            const float up[3] = {std::fabs(direction.y) > std::fabs(direction.x) ? 1.0f : 0.0f,
                                 std::fabs(direction.y) > std::fabs(direction.x) ? 0.0f : 1.0f, 0};
            const float eye[3] = {origin.x, origin.y, origin.z}, forward[3] = {direction.x, direction.y, direction.z};
            GrMatrixLookAlong(&frame, eye, forward, up);
            frameMade = true;
        }
        return frame;
    };

    PickState& st = State();
    if (++st.stamp == 0) {
        std::fill(st.groupStamp.begin(), st.groupStamp.end(), 0);
        std::fill(st.rayStamp.begin(), st.rayStamp.end(), 0);
        std::fill(st.vertexStamp.begin(), st.vertexStamp.end(), 0);
        st.stamp = 1;
    }
    if (st.groupStamp.size() < d.groupCount) {
        st.groupFrame.resize(d.groupCount);
        st.groupStretch.resize(d.groupCount);
        st.groupRay.resize(d.groupCount);
        st.groupStamp.resize(d.groupCount, 0);
        st.rayStamp.resize(d.groupCount, 0);
    }
    std::vector<Vec>& points = Points();
    std::vector<uint8_t>& codes = Codes();
    // Only grown here (the cylinder collection refills the buffers whole).
    if (st.vertexStamp.size() < d.usedVertexCount)
        st.vertexStamp.resize(d.usedVertexCount, 0);
    if (points.size() < d.usedVertexCount)
        points.resize(d.usedVertexCount);
    if (codes.size() < d.usedVertexCount)
        codes.resize(d.usedVertexCount);
    const GrGeosetPickCache& cache = d.pick;

    auto groupFrame = [&](uint32_t g) -> const GrMatrix& {
        if (st.groupStamp[g] != st.stamp) {
            GrMatrixMultiply(&st.groupFrame[g], rayFrame(), single ? *single : perGroup[g]);
            st.groupStretch[g] = StretchBound(st.groupFrame[g]);
            st.groupStamp[g] = st.stamp;
        }
        return st.groupFrame[g];
    };
    // A vertex past the groups is nowhere: always outside.
    auto vertex = [&](uint16_t i) {
        if (st.vertexStamp[i] != st.stamp) {
            st.vertexStamp[i] = st.stamp;
            const uint32_t g = cache.vertexGroup[i];
            if (g == GR_GEOSET_RUN_MIXED) {
                points[i] = {0, 0, 0};
                codes[i] = 0x3F;
            } else {
                Vec p;
                memcpy(&p, &d.vertices[size_t(i) * d.vertexSize], sizeof p);
                points[i] = Transform(groupFrame(g), p);
                codes[i] = Outcode(q, points[i], *dist);
            }
        }
        return codes[i];
    };

    // A ray meets a one-group run in the group's own space, where neither
    // the vertices nor the run's sphere need moving.
    auto localRay = [&](uint32_t g) -> const LocalRay& {
        if (st.rayStamp[g] != st.stamp) {
            st.groupRay[g] = ToLocal(single ? *single : perGroup[g], origin, direction);
            st.rayStamp[g] = st.stamp;
        }
        return st.groupRay[g];
    };
    // Whether the volume may meet the run's (or cluster's) triangles nearer
    // than dist, and how near it may first meet them.
    auto reaches = [&](const GrGeosetPickRun& run, float* near) {
        if (run.group == GR_GEOSET_RUN_MIXED) {
            *near = -std::numeric_limits<float>::infinity();
            return true;
        }
        if (q.volume == Volume::RAY) {
            const LocalRay& ray = localRay(run.group);
            if (ray.facing != 0) {
                *near = LocalBoxEntry(ray, run.lo, run.hi);
                return *near < *dist;
            }
        }
        const Vec c = Transform(groupFrame(run.group), {run.center[0], run.center[1], run.center[2]});
        // A little slack for the rounding of the moved vertices.
        const float radius = run.radius * st.groupStretch[run.group];
        const float slack = 1e-3f + 1e-5f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) + radius);
        *near = c.z - radius - slack;
        return !SphereMisses(q, c, radius + slack, *dist);
    };
    // A ray's test of a one-group run's triangles in the group's space.
    auto testRunAlong = [&](const LocalRay& ray, const GrGeosetPickRun& run) {
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            float t;
            if (LocalRayHit(ray, cache.triangles[i], *dist, &t) &&
                (t >= 0 || ReachesAhead(groupFrame(run.group), d, &d.indices[size_t(cache.order[i]) * 3])))
                *dist = t;
        }
    };
    // The group's ray for a ray query of a one-group run or cluster whose
    // group matrix can be inverted, else null.
    auto rayOf = [&](const GrGeosetPickRun& run) -> const LocalRay* {
        if (q.volume != Volume::RAY || run.group == GR_GEOSET_RUN_MIXED)
            return nullptr;
        const LocalRay& ray = localRay(run.group);
        return ray.facing != 0 ? &ray : nullptr;
    };
    auto testRun = [&](const GrGeosetPickRun& run) {
        if (const LocalRay* ray = rayOf(run)) {
            testRunAlong(*ray, run);
            return;
        }
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            const size_t t = size_t(cache.order[i]) * 3;
            const uint16_t i0 = d.indices[t], i1 = d.indices[t + 1], i2 = d.indices[t + 2];
            if (vertex(i0) & vertex(i1) & vertex(i2))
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
    };

    // The clusters the volume meets, nearest first, and in each the runs it
    // meets; a run of several groups is always tested.
    // Every run of a cluster is of the cluster's group, so a ray fetches its
    // group's ray once per cluster and passes the runs' boxes in a plain loop.
    st.candidates.clear();
    for (uint32_t k = 0; k < uint32_t(cache.clusters.size()); ++k) {
        const GrGeosetPickRun& cluster = cache.clusters[k];
        float near;
        if (const LocalRay* ray = rayOf(cluster)) {
            near = LocalBoxEntry(*ray, cluster.lo, cluster.hi);
            if (near < *dist)
                st.candidates.emplace_back(near, k);
        } else if (reaches(cluster, &near)) {
            st.candidates.emplace_back(near, k);
        }
    }
    std::sort(st.candidates.begin(), st.candidates.end());
    for (const auto& [clusterNear, k] : st.candidates) {
        if (clusterNear >= *dist)
            break;
        const GrGeosetPickRun& cluster = cache.clusters[k];
        if (const LocalRay* found = rayOf(cluster)) {
            const LocalRay ray = *found;
            for (uint32_t r = cluster.first; r < cluster.first + cluster.count; ++r)
                if (LocalBoxEntry(ray, cache.runs[r].lo, cache.runs[r].hi) < *dist)
                    testRunAlong(ray, cache.runs[r]);
            continue;
        }
        for (uint32_t r = cluster.first; r < cluster.first + cluster.count; ++r) {
            float near;
            if (reaches(cache.runs[r], &near))
                testRun(cache.runs[r]);
        }
    }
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
