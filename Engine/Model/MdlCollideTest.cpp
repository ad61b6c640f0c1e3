// Collision queries of model instances and the collision side data: heights,
// hits, the checksum that keeps a caller's geoset, layers larger than 16-bit
// indexes reach, and the side stream written again when it is missing.
#include "Engine/Model/MdlCollide.h"

#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class MdlCollideTest : public MdlInstTest {
protected:
    HModel Arm(const MathVec3& at) {
        const std::u16string path = Store("inst_arm");
        HModel model = ModelCreate(path.c_str(), at, MODEL_CREATE_NO_SOUNDS, nullptr);
        ModelSetPositionOnly(model, at);
        return model;
    }
};

// The arm's layers: 1 a box of 4 (z from -2 to 2), 2 a slab of 8 x 8 x 1.
TEST_F(MdlCollideTest, HeightUnderAPoint) {
    HModel model = Arm({10, 20, 5});
    struct Case {
        uint32_t layer;
        MathVec3 point;
        int hit;
        float height;
    };
    const Case kCases[] = {
        {1, {10, 20, 50}, 1, 3.0f},     // the box's underside, 2 below the model's origin at z = 5
        {2, {13.5f, 23.5f, 50}, 1, 4.5f},
        {1, {13.5f, 23.5f, 50}, 0, 0},  // beside the box
        {3, {10, 20, 50}, 0, 0},        // no such layer
    };
    for (const Case& c : kCases) {
        float height = -1;
        EXPECT_EQ(ModelGetCollisionHeight(model, c.point, c.layer, 0, &height), c.hit) << c.layer;
        if (c.hit) {
            EXPECT_NEAR(height, c.height, 1e-3f) << c.layer;
        }
    }
    float dist = kInf;
    uint32_t layer = 9;
    EXPECT_EQ(ModelIntersectCollision(model, {10, 20, -100}, {0, 0, 1}, 0, &dist, &layer), 1);
    EXPECT_EQ(layer, 1u);
    EXPECT_NEAR(dist, 103.0f, 1e-3f);
    dist = kInf;
    EXPECT_EQ(ModelIntersectCollision(model, {100, 20, -100}, {0, 0, 1}, 0, &dist, &layer), 0);
    EXPECT_EQ(layer, 0u);
    ModelClose(model);
}

TEST_F(MdlCollideTest, TheSamePointTwiceKeepsTheCallersGeoset) {
    HModel model = Arm({0, 0, 0});
    HGrGeoset geoset = nullptr;
    uint32_t checksum = 0, changed = 0;
    ModelGetCollisionGeoset(model, {0, 0, 50}, 1, 0.5f, &geoset, &checksum, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(changed, 1u);
    EXPECT_NE(checksum, 0u);
    const HGrGeoset first = geoset;
    ModelGetCollisionGeoset(model, {0, 0, 50}, 1, 0.5f, &geoset, &checksum, &changed);
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(geoset, first);
    // Moving the model moves the triangles: a new geoset.
    ModelSetPositionOnly(model, {0.25f, 0, 0});
    ModelGetCollisionGeoset(model, {0, 0, 50}, 1, 0.5f, &geoset, &checksum, &changed);
    EXPECT_EQ(changed, 1u);
    // Nothing in reach: no geoset and checksum 0.
    ModelGetCollisionGeoset(model, {500, 0, 50}, 1, 0.5f, &geoset, &checksum, &changed);
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(geoset, nullptr);
    EXPECT_EQ(checksum, 0u);
    ModelClose(model);
}

// A flat layer of n x n cells at z = 0, both windings: 4 n^2 triangles.
ContentModel Floor(uint32_t n) {
    ContentModel model = TestModelFixture("inst_sword");
    model.name = "floor";
    model.fileId = 0x100440;
    ContentModelCollision c;
    for (uint32_t y = 0; y <= n; ++y)
        for (uint32_t x = 0; x <= n; ++x)
            c.positions.insert(c.positions.end(), {float(x), float(y), 0.0f});
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            const uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), d = uint16_t(a + n + 1),
                           e = uint16_t(d + 1);
            for (uint16_t i : {a, b, e, a, e, d, a, e, b, a, d, e})
                c.indices.push_back(i);
        }
    model.geometry.collisions = {c};
    return model;
}

TEST_F(MdlCollideTest, LayersPastSixteenBitIndexesBuildWhole) {
    const uint32_t n = 130;  // 33800 triangles face the query: 101400 corners
    const std::u16string path = StoreModel(Floor(n));
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelSetPositionOnly(model, {0, 0, 0});
    HGrGeoset geoset = nullptr;
    uint32_t checksum = 0, changed = 0;
    ModelGetCollisionGeoset(model, {65, 65, 50}, 1, 200, &geoset, &checksum, &changed);
    ASSERT_TRUE(geoset);
    const IGrGeoset* g = GrGeosetLookup(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(g), (n + 1) * (n + 1));
    EXPECT_EQ(IGrGeosetGetIndexCount(g), 6 * n * n);  // the half facing the query
    // Every index names the corner it did: a pick at the far corner cell
    // finds the floor there.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    float dist = kInf;
    EXPECT_TRUE(GrGeosetIntersectCylinder(geoset, {129.5f, 129.5f, -10}, {0, 0, 1}, 0, &dist));
    EXPECT_NEAR(dist, 10.0f, 1e-3f);
    GrGeosetClose(geoset);
    ModelClose(model);
}

TEST_F(MdlCollideTest, SideDataIsReadAndWrittenAgainWhenMissing) {
    const ContentModel fixture = TestModelFixture("collision");
    TestModelStore(fixture);  // only the compact stream: no side stream yet
    const std::u16string path = MdlTestIdPath(fixture.fileId);
    EXPECT_TRUE(TestModelStream(fixture.fileId, MODEL_STREAM_SIDE).empty());
    uint32_t error = 1;
    HFile file = ModelOpenCollisionData(path.c_str(), &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(error, 0u);
    std::vector<std::array<uint8_t, 16>> points, cylinders;
    uint32_t skeletonFlags = 9, geometryFlags = 9;
    ModelReadCollisionData(file, &skeletonFlags, &geometryFlags, &points, &cylinders);
    EXPECT_EQ(points.size(), 2u);
    std::vector<uint32_t> classes, counts;
    std::vector<std::array<float, 4>> planes;
    ModelReadCollisionPlanes(file, &classes, &counts, &planes);
    EXPECT_EQ(classes.size(), counts.size());
    HandleClose(HandleRecOf(file));
    // A file that is not there at all.
    EXPECT_EQ(ModelOpenCollisionData(MdlTestIdPath(0x1004fe).c_str(), &error), nullptr);
    EXPECT_TRUE(Logged("could not be opened"));
}

}  // namespace
