// Geosets: the checks at creation, groups, index replacement, the back-end
// callbacks and the picks (ray picks against Embree on random meshes).
#include "Engine/Gr/GrGeoset.h"

#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <embree3/rtcore.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

class GrGeosetTest : public ::testing::Test {
protected:
    void SetUp() override { GrTransformIdentity(GR_TRANSFORM_WORLD); }
    void TearDown() override {
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        EXPECT_EQ(GrGeosetLiveCount(), 0u);
    }
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// A square in the plane z = 10 facing -z (towards a ray along +z).
const float kSquare[4][3] = {{-1, -1, 10}, {1, -1, 10}, {1, 1, 10}, {-1, 1, 10}};
const uint16_t kFront[6] = {0, 2, 1, 0, 3, 2};
const uint16_t kBack[6] = {0, 1, 2, 0, 2, 3};

TEST_F(GrGeosetTest, CreationRefusesBadIndicesAndPositions) {
    const uint16_t outOfRange[3] = {0, 1, 4};
    EXPECT_FALSE(GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 3, outOfRange, 0));
    float nan[4][3];
    memcpy(nan, kSquare, sizeof nan);
    nan[2][1] = std::nanf("");
    EXPECT_FALSE(GrGeosetCreate(4, GR_FVF_POSITION, nan, 6, kFront, 0));
    nan[2][1] = kInf;
    EXPECT_FALSE(GrGeosetCreate(4, GR_FVF_POSITION, nan, 6, kFront, 0));
    const uint16_t partial[4] = {0, 1, 2, 3};
    EXPECT_FALSE(GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 4, partial, 0));
    // A group number at or past the group count.
    struct {
        float p[3];
        uint32_t group;
    } grouped[3] = {{{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{0, 1, 0}, 2}};
    EXPECT_FALSE(GrGeosetCreateEx(3, GR_FVF_POSITION | GR_FVF_GROUP, grouped, 3, kFront, 2, nullptr, 0, nullptr, 0));
    const uint32_t zero[3] = {1, 0, 1};
    EXPECT_FALSE(GrGeosetCreateEx(3, GR_FVF_POSITION | GR_FVF_GROUP, grouped, 3, kFront, 3, zero, 0, nullptr, 0));
    HGrGeoset good = GrGeosetCreateEx(3, GR_FVF_POSITION | GR_FVF_GROUP, grouped, 3, kFront, 3, nullptr, 0, nullptr, 0);
    ASSERT_TRUE(good);
    GrGeosetClose(good);
}

TEST_F(GrGeosetTest, GroupsTransformsAndBounds) {
    HGrGeoset plain = GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 6, kFront, 0);
    const IGrGeoset* g = GrGeosetLookup(plain);
    EXPECT_EQ(IGrGeosetGetGroupCount(g), 1u);
    EXPECT_EQ(IGrGeosetGetVertexCount(g), 4u);
    EXPECT_EQ(IGrGeosetGetTransformCount(g), 1u);
    GrBound bound;
    IGrGeosetGetGroupBounds(g, &bound);
    EXPECT_EQ(bound.m_center.z, 10.0f);
    EXPECT_EQ(bound.m_boxExtent.x, 1.0f);
    GrGeosetClose(plain);

    struct {
        float p[3];
        uint32_t group;
    } v[6] = {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{2, 0, 0}, 1}, {{3, 0, 0}, 2}, {{4, 0, 0}, 2}, {{5, 0, 0}, 2}};
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    const uint32_t counts[3] = {1, 2, 1};
    const uint32_t transforms[4] = {0, 4, 5, 2};
    HGrGeoset grouped =
        GrGeosetCreateEx(6, GR_FVF_POSITION | GR_FVF_GROUP, v, 6, indices, 3, counts, 4, transforms, 0);
    ASSERT_TRUE(grouped);
    const IGrGeoset* gg = GrGeosetLookup(grouped);
    EXPECT_EQ(IGrGeosetGetTransformCount(gg), 6u);
    GrBound bounds[3];
    IGrGeosetGetGroupBounds(gg, bounds);
    EXPECT_EQ(bounds[0].m_center.x, 0.5f);
    EXPECT_EQ(bounds[2].m_center.x, 4.0f);
    // A limit equal to the first two groups keeps three groups; a limit of 0 keeps one.
    const uint16_t lod[3] = {0, 1, 2};
    ASSERT_TRUE(GrGeosetSetIndices(grouped, 3, lod, 3, 0));
    EXPECT_EQ(IGrGeosetGetGroupCount(GrGeosetLookup(grouped)), 3u);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(grouped)), 3u);
    ASSERT_TRUE(GrGeosetSetIndices(grouped, 0, nullptr, 0, 0));
    EXPECT_EQ(IGrGeosetGetGroupCount(GrGeosetLookup(grouped)), 1u);
    // Indices past the new limit are refused and leave the geoset as it was.
    EXPECT_FALSE(GrGeosetSetIndices(grouped, 3, lod, 2, 0));
    EXPECT_FALSE(GrGeosetSetIndices(grouped, 3, lod, 7, 0));
    EXPECT_EQ(IGrGeosetGetIndexCount(GrGeosetLookup(grouped)), 0u);
    GrGeosetClose(grouped);
}

TEST_F(GrGeosetTest, CopiesWithOtherIndicesAndAdoptedBlocks) {
    auto* indices = static_cast<uint16_t*>(MEM_ALLOC(sizeof kFront, 0));
    memcpy(indices, kFront, sizeof kFront);
    HGrGeoset a = GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 6, indices, GR_GEOSET_ADOPT_INDICES);
    ASSERT_TRUE(a);
    HGrGeoset b = GrGeosetCreateWithIndices(a, 3, kBack, 0);
    ASSERT_TRUE(b);
    uint32_t count, range, fvf;
    const uint16_t* got;
    const void* vertices;
    GrGeosetGetIndexData(GrGeosetLookup(b)->m_id, &count, &got, &range);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(range, 4u);
    EXPECT_EQ(got[1], 1);
    GrGeosetGetVertexData(GrGeosetLookup(a)->m_id, &count, &vertices, &fvf);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(fvf, GR_FVF_POSITION);
    GrGeosetClose(a);
    GrGeosetClose(b);
    GrGeosetGetIndexData(12345, &count, &got, &range);  // an id naming nothing
    EXPECT_EQ(count, 0u);
}

TEST_F(GrGeosetTest, RayPicksSkipBackFacesAndNeverRaiseTheDistance) {
    HGrGeoset front = GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 6, kFront, 0);
    HGrGeoset back = GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 6, kBack, 0);
    float dist = kInf;
    EXPECT_TRUE(GrGeosetIntersectCone(front, {0.2f, 0.3f, 0}, {0, 0, 1}, 0, &dist));
    EXPECT_NEAR(dist, 10.0f, 1e-4f);
    dist = kInf;
    EXPECT_FALSE(GrGeosetIntersectCone(back, {0.2f, 0.3f, 0}, {0, 0, 1}, 0, &dist));
    dist = 5;  // a farther hit leaves the distance
    EXPECT_FALSE(GrGeosetIntersectCone(front, {0.2f, 0.3f, 0}, {0, 0, 1}, 0, &dist));
    EXPECT_EQ(dist, 5.0f);
    dist = kInf;  // the whole geoset behind the origin
    EXPECT_FALSE(GrGeosetIntersectCylinder(front, {0, 0, 20}, {0, 0, 1}, 0.5f, &dist));
    // The world matrix places the geoset.
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, 5});
    dist = kInf;
    EXPECT_TRUE(GrGeosetIntersectCylinder(front, {3, 0, 0}, {0, 0, 1}, 0, &dist) == false);
    EXPECT_TRUE(GrGeosetIntersectCylinder(front, {0, 0, 0}, {0, 0, 1}, 0, &dist));
    EXPECT_NEAR(dist, 15.0f, 1e-4f);
    GrGeosetClose(front);
    GrGeosetClose(back);
}

TEST_F(GrGeosetTest, ConeAndCylinderVolumes) {
    HGrGeoset front = GrGeosetCreate(4, GR_FVF_POSITION, kSquare, 6, kFront, 0);
    // A ray beside the square misses; a cylinder of radius 1.5 around it touches the edge x = 1.
    float dist = kInf;
    EXPECT_FALSE(GrGeosetIntersectCylinder(front, {2, 0, 0}, {0, 0, 1}, 0, &dist));
    EXPECT_TRUE(GrGeosetIntersectCylinder(front, {2, 0, 0}, {0, 0, 1}, 1.5f, &dist));
    EXPECT_NEAR(dist, 10.0f, 1e-4f);
    // A wide cone holds all the vertices: the distance is the smallest z.
    dist = kInf;
    EXPECT_TRUE(GrGeosetIntersectCone(front, {0, 0, 0}, {0, 0, 1}, 1.0f, &dist));
    EXPECT_EQ(dist, 10.0f);
    // A narrow cone from beside it misses, a wider one reaches it.
    dist = kInf;
    EXPECT_FALSE(GrGeosetIntersectCone(front, {3, 0, 0}, {0, 0, 1}, 0.1f, &dist));
    EXPECT_TRUE(GrGeosetIntersectCone(front, {3, 0, 0}, {0, 0, 1}, 0.25f, &dist));
    EXPECT_NEAR(dist, 10.0f, 1e-3f);
    TArray<MathVec3> points;
    GrGeosetCollectTriangles(front, {0.5f, -0.5f, 0}, {0, 0, 1}, 0, &points);
    EXPECT_EQ(points.Count(), 3u);  // the ray crosses one triangle
    GrGeosetClose(front);
}

// A random mesh of triangles in a box, with Embree as the reference.
struct Mesh {
    std::vector<float> positions;
    std::vector<uint16_t> indices;
};

Mesh RandomMesh(std::mt19937& rng, uint32_t triangles) {
    std::uniform_real_distribution<float> coord(-10, 10), offset(-3, 3);
    Mesh mesh;
    for (uint32_t t = 0; t < triangles; ++t) {
        const float cx = coord(rng), cy = coord(rng), cz = coord(rng);
        for (int k = 0; k < 3; ++k) {
            mesh.positions.push_back(cx + offset(rng));
            mesh.positions.push_back(cy + offset(rng));
            mesh.positions.push_back(cz + offset(rng));
            mesh.indices.push_back(uint16_t(3 * t + k));
        }
    }
    return mesh;
}

RTCScene EmbreeScene(RTCDevice device, const std::vector<float>& positions, const std::vector<uint16_t>& indices) {
    const uint32_t vertexCount = uint32_t(positions.size() / 3);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(
        rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, vertexCount));
    memcpy(vb, positions.data(), positions.size() * 4);
    auto* ib = static_cast<uint32_t*>(
        rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, indices.size() / 3));
    for (size_t i = 0; i < indices.size(); ++i)
        ib[i] = indices[i];
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    return scene;
}

// Embree reports every face; walk its hits front to back and keep the first
// that faces the ray (our picks skip back faces).
float EmbreeFrontHit(RTCScene scene, const MathVec3& origin, const MathVec3& d) {
    float from = 0;
    for (int guard = 0; guard < 200; ++guard) {
        RTCRayHit hit = {};
        hit.ray.org_x = origin.x, hit.ray.org_y = origin.y, hit.ray.org_z = origin.z;
        hit.ray.dir_x = d.x, hit.ray.dir_y = d.y, hit.ray.dir_z = d.z;
        hit.ray.tnear = from, hit.ray.tfar = kInf, hit.ray.mask = ~0u;
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        rtcIntersect1(scene, &context, &hit);
        if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
            return kInf;
        // Our picks see a face from the front when its corners turn
        // clockwise as the ray looks at them: Embree's geometric normal then
        // points back against the ray.
        if (hit.hit.Ng_x * d.x + hit.hit.Ng_y * d.y + hit.hit.Ng_z * d.z < 0)
            return hit.ray.tfar;
        from = hit.ray.tfar + 1e-4f;
    }
    return kInf;
}

// Rays from below the meshes, tilted up to 17 degrees off +z.
MathVec3 RandomRay(std::mt19937& rng, MathVec3* origin) {
    std::uniform_real_distribution<float> coord(-15, 15), dir(-1, 1);
    *origin = {coord(rng), coord(rng), -25};
    MathVec3 d = {dir(rng) * 0.3f, dir(rng) * 0.3f, 1};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / length, d.y / length, d.z / length};
}

TEST_F(GrGeosetTest, RayPicksAgreeWithEmbree) {
    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_NE(device, nullptr);
    std::mt19937 rng(5);
    int hits = 0;
    for (int m = 0; m < 20; ++m) {
        const Mesh mesh = RandomMesh(rng, 200);
        const uint32_t vertexCount = uint32_t(mesh.positions.size() / 3);
        HGrGeoset geoset = GrGeosetCreate(vertexCount, GR_FVF_POSITION, mesh.positions.data(),
                                          uint32_t(mesh.indices.size()), mesh.indices.data(), 0);
        ASSERT_TRUE(geoset);
        RTCScene scene = EmbreeScene(device, mesh.positions, mesh.indices);
        for (int r = 0; r < 50; ++r) {
            MathVec3 origin;
            const MathVec3 d = RandomRay(rng, &origin);
            const float want = EmbreeFrontHit(scene, origin, d);
            float got = kInf;
            GrGeosetIntersectCone(geoset, origin, d, 0, &got);
            if (want == kInf) {
                // A miss, or a graze of an edge that one side counts and the other not.
                EXPECT_TRUE(got == kInf || std::fabs(got) < 100) << m << " " << r;
                continue;
            }
            ++hits;
            EXPECT_NEAR(got, want, 2e-3f * want + 2e-3f) << m << " " << r;
        }
        rtcReleaseScene(scene);
        GrGeosetClose(geoset);
    }
    EXPECT_GT(hits, 150);  // about a fifth of the rays find a front face
    rtcReleaseDevice(device);
}

// Two groups placed by different matrices (a turn with a uniform scale, and
// a stretch along one axis with a shear), with triangles that span both:
// picks skip runs of triangles by bounds taken in each group's own space, so
// a bound carried wrongly through a matrix loses hits that Embree, given the
// placed vertices, finds.
TEST_F(GrGeosetTest, GroupedRayPicksAgreeWithEmbreeOnThePlacedVertices) {
    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_NE(device, nullptr);
    const uint32_t fvf = GR_FVF_POSITION | GR_FVF_GROUP;
    const uint32_t size = GrFvfGetVertexSize(fvf), groupAt = GrFvfOffset(fvf, GR_FVF_GROUP);
    GrMatrix matrices[2];
    const float c = std::cos(0.7f) * 1.5f, s = std::sin(0.7f) * 1.5f;
    const GrMatrixRow turn[3] = {{c, -s, 0, 2}, {s, c, 0, -1}, {0, 0, 1.5f, 3}};
    const GrMatrixRow stretch[3] = {{2.5f, 0.4f, 0, -1}, {0, 0.6f, 0, 2}, {0, 0.3f, 1, 0}};
    GrMatrixFromRows(&matrices[0], turn[0], turn[1], turn[2]);
    GrMatrixFromRows(&matrices[1], stretch[0], stretch[1], stretch[2]);
    std::mt19937 rng(9);
    int hits = 0;
    for (int m = 0; m < 10; ++m) {
        Mesh mesh = RandomMesh(rng, 200);
        const uint32_t vertexCount = uint32_t(mesh.positions.size() / 3), half = vertexCount / 2;
        // Triangles near the middle take a corner from the other group.
        for (uint32_t t = 90; t < 110; t += 4)
            std::swap(mesh.indices[3 * t], mesh.indices[3 * (t + 20) + 1]);
        std::vector<uint8_t> vertices(size_t(vertexCount) * size);
        std::vector<float> placed(mesh.positions.size());
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const uint32_t group = v < half ? 0 : 1;
            memcpy(&vertices[size_t(v) * size], &mesh.positions[3 * v], 12);
            memcpy(&vertices[size_t(v) * size + groupAt], &group, 4);
            GrMatrixTransformPoint(matrices[group], &placed[3 * v], &mesh.positions[3 * v]);
        }
        const uint32_t groupVertexCount[2] = {1, 1};
        const uint32_t transformIndices[2] = {0, 1};
        HGrGeoset geoset = GrGeosetCreateEx(vertexCount, fvf, vertices.data(), uint32_t(mesh.indices.size()),
                                            mesh.indices.data(), 2, groupVertexCount, 2, transformIndices, 0);
        ASSERT_TRUE(geoset);
        RTCScene scene = EmbreeScene(device, placed, mesh.indices);
        for (int r = 0; r < 80; ++r) {
            MathVec3 origin;
            const MathVec3 d = RandomRay(rng, &origin);
            const float want = EmbreeFrontHit(scene, origin, d);
            float got = kInf;
            IGrGeosetIntersect(GrGeosetLookup(geoset), matrices, origin, d, 0, &got);
            if (want == kInf) {
                EXPECT_TRUE(got == kInf || std::fabs(got) < 100) << m << " " << r;
                continue;
            }
            ++hits;
            EXPECT_NEAR(got, want, 2e-3f * want + 2e-3f) << m << " " << r;
        }
        rtcReleaseScene(scene);
        GrGeosetClose(geoset);
    }
    EXPECT_GT(hits, 100);
    rtcReleaseDevice(device);
}

}  // namespace
