// Graphics models and their combiner: part transforms, blends, bounds,
// picking and queueing for drawing.
#include "Engine/Gr/GrModelScene.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrCombiner.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class GrModelSceneTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        const uint32_t white = 0xFFFFFFFF;
        m_material = GrBuildSolidColorMaterialSimple(&white);
    }
    void TearDown() override {
        GrMaterialClose(m_material);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrRecordTest::TearDown();
    }

    HGrModel Create(HGrGeoset geoset) {
        const HandleRec* geometry[1] = {HandleRecOf(geoset)};
        return GrModelCreate(1, geometry, &m_material, nullptr, nullptr);
    }

    HGrMaterial m_material = nullptr;
};

TEST_F(GrModelSceneTest, PartTransformsPlaceBoundsAndPicks) {
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);  // the model keeps its reference
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, 10});
    GrModelSetTransform(model, 0);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    const GrBound b = GrModelGetSubmodelBound(model, 0);
    EXPECT_EQ(b.m_center.z, 10.0f);
    EXPECT_EQ(b.m_boxExtent.x, 1.0f);
    float dist = kInf;
    EXPECT_TRUE(GrModelIntersectRay(model, {0.2f, 0.1f, 0}, {0, 0, 1}, 0, &dist, 0));
    EXPECT_NEAR(dist, 9.0f, 1e-3f);
    dist = kInf;
    EXPECT_FALSE(GrModelIntersectRay(model, {5, 0, 0}, {0, 0, 1}, 0, &dist, 0));
    GrModelSetSubmodelFlags(model, 0);  // hidden: not picked either
    dist = kInf;
    EXPECT_FALSE(GrModelIntersectRay(model, {0.2f, 0.1f, 0}, {0, 0, 1}, 0, &dist, 0));
    EXPECT_DEATH(GrModelIntersectRay(model, {0, 0, 0}, {0, 0, 1.03f}, 0, &dist, 0), "Invalid unit vector");
    // Loading the part transform puts it on the world stack.
    GrModelLoadPartTransform(model, 0);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->m[2][3], 10.0f);
    GrModelClose(model);
    EXPECT_EQ(GrGeosetLiveCount(), 0u);
}

// A geoset of `groups` groups, one vertex each at x = group, with the given
// transform counts and part indices.
HGrGeoset Grouped(uint32_t groups, const uint32_t counts[], uint32_t indexCount, const uint32_t indices[]) {
    struct {
        float p[3];
        uint32_t group;
    } v[4];
    for (uint32_t g = 0; g < groups; ++g)
        v[g] = {{float(g), 0, 0}, g};
    const uint16_t tri[3] = {0, 0, 0};
    return GrGeosetCreateEx(groups, GR_FVF_POSITION | GR_FVF_GROUP, v, 3, tri, groups, counts, indexCount, indices,
                            0);
}

TEST_F(GrModelSceneTest, CombinerInstructions) {
    struct Case {
        uint32_t groups;
        uint32_t counts[2];
        uint32_t indexCount;
        uint32_t indices[3];
        std::vector<uint32_t> instructions;
    };
    const Case kCases[] = {
        // One group placed by part 0: a direct placement, four empty runs.
        {1, {1, 0}, 1, {0}, {~0u, ~0u, ~0u, ~0u}},
        // Two groups using part 0 alone: the higher one is placed directly,
        // the other copies it.
        {2, {1, 1}, 2, {0, 0}, {~0u, ~0u, ~0u, 0, 1, ~0u}},
        // One group blended from parts 0 and 1: part 0 keeps the group's
        // slot, part 1 gets slot 1, and the blend runs in place.
        {1, {2, 0}, 2, {0, 1}, {~0u, ~0u, 0, 0, 1, ~0u, ~0u}},
    };
    for (const Case& c : kCases) {
        HGrGeoset g = Grouped(c.groups, c.counts, c.indexCount, c.indices);
        ASSERT_TRUE(g);
        GrCombiner combiner;
        const GrCombinerInput input = {GrGeosetLookup(g), nullptr};
        GrCombinerBuild(&combiner, 1, &input);
        EXPECT_EQ(combiner.instructions, c.instructions);
        GrGeosetClose(g);
    }
}

TEST_F(GrModelSceneTest, BlendsAverageTheirParts) {
    const uint32_t counts[1] = {2}, indices[2] = {0, 1};
    HGrGeoset g = Grouped(1, counts, 2, indices);
    HGrModel model = Create(g);
    GrGeosetClose(g);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {2, 0, 0});
    GrModelSetTransform(model, 0);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 4, 0});
    GrModelSetTransform(model, 1);
    uint32_t count;
    const GrMatrix* m = GrModelGetSubmodelTransforms(model, 0, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(m[0].m[0][3], 1.0f);
    EXPECT_EQ(m[0].m[1][3], 2.0f);
    EXPECT_EQ(m[0].m[0][0], 1.0f);
    GrModelClose(model);
}

TEST_F(GrModelSceneTest, BadPartTransformsBecomeTheIdentity) {
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {999999, 0, 0});
    GrModelSetTransform(model, 0);
    uint32_t count;
    EXPECT_EQ(GrModelGetSubmodelTransforms(model, 0, &count)->m[0][3], 999999.0f);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 1000000, 0});
    GrModelSetTransform(model, 0);
    const GrMatrix* m = GrModelGetSubmodelTransforms(model, 0, &count);
    EXPECT_EQ(m->m[1][3], 0.0f);
    EXPECT_EQ(m->m[0][3], 0.0f);
    GrModelClose(model);
}

TEST_F(GrModelSceneTest, QueuedModelsAreDrawnAndReleasedAtTheFlush) {
    HGrDevice device = CreateDevice();
    GrModelInstall();
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1000, 1, GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, 10});
    GrModelSetTransform(model, 0);
    GrModelCaptureTransform(model);
    GrDevDrawModels(device, 1, &model, 0);
    EXPECT_EQ(GrModelGetRenderRefCount(model), 1u);
    GrDevFlush(device);
    EXPECT_EQ(GrModelGetRenderRefCount(model), 0u);
    bool drawn = false;
    for (const auto& call : TakeCalls())
        for (const std::string& line : call)
            drawn = drawn || line.rfind("DRAW", 0) == 0;
    EXPECT_TRUE(drawn);
    // Behind the camera it is culled.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, -10});
    GrModelSetTransform(model, 0);
    GrDevDrawModels(device, 1, &model, 0);
    GrDevFlush(device);
    drawn = false;
    for (const auto& call : TakeCalls())
        for (const std::string& line : call)
            drawn = drawn || line.rfind("DRAW", 0) == 0;
    EXPECT_FALSE(drawn);
    GrModelClose(model);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
}

}  // namespace
