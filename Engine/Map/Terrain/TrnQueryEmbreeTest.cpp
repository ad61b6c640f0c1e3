// Segments over a hill terrain against Embree on the same two-triangle
// cells, with back faces rejected as the terrain's queries reject them.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Engine/Map/Terrain/TrnTerrain.h"

#include <embree3/rtcore.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kChunks = 4;
constexpr uint32_t kSamples = kChunks * 32;
constexpr float kSize = kSamples * 96.0f;

float Hill(uint32_t x, uint32_t y) {
    const float fx = float(x), fy = float(y);
    return std::round(-400 * std::sin(fx / 11) * std::cos(fy / 17) - 250 * std::exp(-((fx - 60) * (fx - 60) + (fy - 70) * (fy - 70)) / 300));
}

struct Mesh {
    std::vector<float> vertices;     // (x, y, z) per vertex, (kSamples + 1)^2
    std::vector<uint32_t> indices;   // per cell: top-left (A, B, C), bottom-right (B, D, C)
    std::vector<MathVec3> up;        // each triangle's upward normal
};

Mesh BuildMesh(const TrnTerrain* t) {
    Mesh m;
    const uint32_t side = kSamples + 1;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            m.vertices.push_back(t->mapRect.x0 + 96.0f * float(x));
            m.vertices.push_back(t->mapRect.y1 - 96.0f * float(y));
            m.vertices.push_back(*t->mapMgr.heights.At(x, y));
        }
    auto v = [&](uint32_t i) {
        return MathVec3{m.vertices[3 * i], m.vertices[3 * i + 1], m.vertices[3 * i + 2]};
    };
    auto addTri = [&](uint32_t a, uint32_t b, uint32_t c) {
        // Upward normal (C - B) x (A - B), as the queries build their planes.
        const MathVec3 pa = v(a), pb = v(b), pc = v(c);
        const MathVec3 e = {pc.x - pb.x, pc.y - pb.y, pc.z - pb.z}, f = {pa.x - pb.x, pa.y - pb.y, pa.z - pb.z};
        m.up.push_back({e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x});
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (uint32_t y = 0; y < kSamples; ++y)
        for (uint32_t x = 0; x < kSamples; ++x) {
            const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            addTri(a, b, c);
            addTri(b, d, c);
        }
    return m;
}

TEST(TrnQueryEmbree, RandomSegmentsAgree) {
    TrnTerrain* t = TrnCreate({-5000, 2000, -5000 + kSize, 2000 + kSize}, 0);
    for (uint32_t y = 0; y <= kSamples; ++y)
        for (uint32_t x = 0; x <= kSamples; ++x)
            *t->mapMgr.heights.At(x, y) = Hill(x, y);
    TrnMapMgrComputeAllRanges(&t->mapMgr);
    const Mesh mesh = BuildMesh(t);

    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_NE(device, nullptr);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12,
                                                           mesh.vertices.size() / 3));
    std::copy(mesh.vertices.begin(), mesh.vertices.end(), vb);
    auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12,
                                                              mesh.indices.size() / 3));
    std::copy(mesh.indices.begin(), mesh.indices.end(), ib);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);

    std::mt19937 rng(82);
    std::uniform_real_distribution<float> across(-5500, -5000 + kSize + 500), down(2000 - 500, 2000 + kSize + 500);
    std::uniform_real_distribution<float> high(-1500, -300), low(-600, 800), unit(0, 1);
    int hits = 0, misses = 0, edgeCases = 0;
    for (int i = 0; i < 10000; ++i) {
        MathVec3 p0 = {across(rng), down(rng), high(rng)};
        MathVec3 p1 = {across(rng), down(rng), low(rng)};
        if (i % 4 == 3)
            std::swap(p0, p1);  // some segments climb: only back faces on the way
        if (i % 8 == 1)  // short steep segments
            p1 = {p0.x + 300 * (unit(rng) - 0.5f), p0.y + 300 * (unit(rng) - 0.5f), p0.z + 2000};
        const MathVec3 d = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        // Embree's hits along the segment, front to back, up to the first front face.
        float want = -1;
        uint32_t wantPrim = 0;
        float from = 0;
        for (int guard = 0; guard < 64; ++guard) {
            RTCRayHit hit = {};
            hit.ray.org_x = p0.x, hit.ray.org_y = p0.y, hit.ray.org_z = p0.z;
            hit.ray.dir_x = d.x, hit.ray.dir_y = d.y, hit.ray.dir_z = d.z;
            hit.ray.tnear = from, hit.ray.tfar = 1, hit.ray.mask = ~0u;
            hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            rtcIntersect1(scene, &context, &hit);
            if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                break;
            const MathVec3& n = mesh.up[hit.hit.primID];
            if (n.x * d.x + n.y * d.y + n.z * d.z <= 0) {
                want = hit.ray.tfar;
                wantPrim = hit.hit.primID;
                break;
            }
            // Past the back face: a step of one ulp is not enough where
            // Embree's kernel (chosen for the machine's instruction set)
            // finds the same triangle again a few ulps further on, so
            // step a hundred-thousandth of the way to the last hit (about
            // 0.02 units on these segments).
            from = hit.ray.tfar * (1 + 1e-5f) + 1e-7f;
        }
        float got = -1;
        const bool ours = TrnQuerySegment(t, p0, p1, &got);
        if (ours != (want >= 0) || (ours && std::fabs(got - want) > 1e-4f)) {
            // Only a grazing hit on a cell's edge may differ: the two sides
            // decide it each with their own rounding (Embree's by the
            // instruction set it picks on the machine), so either may be the
            // one that misses.
            const float at = want >= 0 ? want : got;
            const float px = p0.x + at * d.x, py = p0.y + at * d.y;
            const float cx = (px - t->mapRect.x0) / 96, cy = (t->mapRect.y1 - py) / 96;
            const float fx = cx - std::floor(cx), fy = cy - std::floor(cy);
            const float edge = std::min({fx, 1 - fx, fy, 1 - fy, std::fabs(fx + fy - 1)});
            ASSERT_TRUE(at >= 0 && edge < 1e-3f) << "segment " << i << ": ours " << ours << " t " << got
                                                   << ", Embree t " << want << " triangle " << wantPrim;
            ++edgeCases;
            continue;
        }
        ours ? ++hits : ++misses;
    }
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 1000);
    EXPECT_LT(edgeCases, 20);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    TrnDestroy(t);
}

}  // namespace
