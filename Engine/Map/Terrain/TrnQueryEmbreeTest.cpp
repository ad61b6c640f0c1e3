// Segments and rays over hill terrains (a generated one and the kit's hill
// map) against Embree on the same two-triangle cells, with back faces
// rejected as the terrain's queries reject them.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Tools/Content/ContentTerrain.h"

#include <embree3/rtcore.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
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
    const uint32_t samplesX = t->mapMgr.dims[0], samplesY = t->mapMgr.dims[1];
    const uint32_t side = samplesX + 1;
    for (uint32_t y = 0; y <= samplesY; ++y)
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
    for (uint32_t y = 0; y < samplesY; ++y)
        for (uint32_t x = 0; x < samplesX; ++x) {
            const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            addTri(a, b, c);
            addTri(b, d, c);
        }
    return m;
}

struct Tally {
    int hits = 0, misses = 0, edgeCases = 0;
};

// 10,000 random queries from above the ground down through it (some
// climbing, some short and steep) over the terrain's rectangle and a margin
// around it, each compared with Embree's first front face. With rays, every
// other query goes through TrnQueryRay as a unit direction and a distance;
// the others are segments. Hit or miss must agree and so must the hit's
// place, within 1e-4 of the length, except for a grazing hit on a cell's
// edge, which each side decides with its own rounding.
Tally CompareWithEmbree(const TrnTerrain* t, uint32_t seed, float high0, float high1, float low0, float low1,
                        bool rays) {
    const Mesh mesh = BuildMesh(t);
    RTCDevice device = rtcNewDevice(nullptr);
    EXPECT_NE(device, nullptr);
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

    const MathRect& rect = t->mapRect;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> across(rect.x0 - 500, rect.x1 + 500), down(rect.y0 - 500, rect.y1 + 500);
    std::uniform_real_distribution<float> high(high0, high1), low(low0, low1), unit(0, 1);
    Tally tally;
    for (int i = 0; i < 10000; ++i) {
        MathVec3 p0 = {across(rng), down(rng), high(rng)};
        MathVec3 p1 = {across(rng), down(rng), low(rng)};
        if (rays) {
            // Rays reach at most TRN_RAY_MAX: their far end lies within
            // 20000 units across of their start.
            p1.x = p0.x + (p1.x - p0.x) * 20000 / (rect.x1 - rect.x0 + 1000);
            p1.y = p0.y + (p1.y - p0.y) * 20000 / (rect.y1 - rect.y0 + 1000);
        }
        if (i % 4 == 3)
            std::swap(p0, p1);  // some queries climb: only back faces on the way
        if (i % 8 == 1)  // short steep queries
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
        bool ours = false;
        if (rays && i % 2 == 0) {
            const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
            const MathVec3 dir = {float(d.x / length), float(d.y / length), float(d.z / length)};
            float distance = float(length);
            ours = TrnQueryRay(t, p0, dir, &distance);
            got = ours ? float(distance / length) : -1;
        } else {
            ours = TrnQuerySegment(t, p0, p1, &got);
        }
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
            EXPECT_TRUE(at >= 0 && edge < 1e-3f) << "query " << i << (rays && i % 2 == 0 ? " (ray)" : " (segment)")
                                                   << ": ours " << ours << " t " << got << ", Embree t " << want
                                                   << " triangle " << wantPrim;
            if (!(at >= 0 && edge < 1e-3f))
                break;
            ++tally.edgeCases;
            continue;
        }
        ours ? ++tally.hits : ++tally.misses;
    }
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    return tally;
}

TEST(TrnQueryEmbree, RandomSegmentsAgree) {
    TrnTerrain* t = TrnCreate({-5000, 2000, -5000 + kSize, 2000 + kSize}, 0);
    for (uint32_t y = 0; y <= kSamples; ++y)
        for (uint32_t x = 0; x <= kSamples; ++x)
            *t->mapMgr.heights.At(x, y) = Hill(x, y);
    TrnMapMgrComputeAllRanges(&t->mapMgr);
    const Tally tally = CompareWithEmbree(t, 82, -1500, -300, -600, 800, false);
    EXPECT_GT(tally.hits, 2000);
    EXPECT_GT(tally.misses, 1000);
    EXPECT_LT(tally.edgeCases, 20);
    TrnDestroy(t);
}

// The kit's hill map as the client imports it: its plateau, hills, cliff
// band and basin, with rays and segments.
TEST(TrnQueryEmbree, KitHillMapRaysAndSegmentsAgree) {
    const char* root = getenv("HM_TEST_DATA");
    ContentTerrain kit;
    std::string error;
    ASSERT_TRUE(ContentTerrainLoad(std::string(root ? root : ".") + "/Content/Maps/hills.terrain", &kit, &error))
        << error;
    const char16_t paths[] = u"shine\0tile\0";
    TrnTerrain* t =
        TrnDataImport(kit.rect, TERRAIN_FLAG_SHINE_PATH, kit.bloated.size(), kit.bloated.data(), paths, nullptr);
    ASSERT_NE(t, nullptr);
    float top = 0, bottom = 0;
    for (float z : kit.heights)
        top = std::min(top, z), bottom = std::max(bottom, z);
    const Tally tally = CompareWithEmbree(t, 85, top - 800, top - 100, top, bottom + 200, true);
    EXPECT_GT(tally.hits, 2000);
    EXPECT_GT(tally.misses, 500);
    EXPECT_LT(tally.edgeCases, 20);
    TrnDestroy(t);
}

}  // namespace
