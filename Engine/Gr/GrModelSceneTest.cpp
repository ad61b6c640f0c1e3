// Graphics models and their combiner: part transforms, blends, bounds,
// picking and queueing for drawing.
#include "Engine/Gr/GrModelScene.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrCombiner.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Stands for no hit yet when passed as the starting pick distance, and for the ends of an empty
// range in the cylinder test.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Tests place models by building a matrix on the world stack and copying it into a part transform.
// That stack outlives a single test, so the fixture resets it on both sides of each one. Tests
// that change the view, projection or texture stacks must restore those themselves.
class GrModelSceneTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        const uint32_t white = 0xFFFFFFFF;
        m_material = GrBuildSolidColorMaterialSimple(&white);
    }
    // The material goes before the base class tears down what SetUp built on.
    void TearDown() override {
        GrMaterialClose(m_material);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrRecordTest::TearDown();
    }

    // The null arrays leave the submodel visible and its colour 0xffffffff. The caller still owns
    // its geoset handle and has to close it.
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
    // The box spans -1 to 1, so after this move it spans z 9 to 11.
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, 10});
    GrModelSetTransform(model, 0);
    // Clearing the stack here shows that the model took a copy: the bound and picks below still
    // see z = 10.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    const GrBound b = GrModelGetSubmodelBound(model, 0);
    EXPECT_EQ(b.m_center.z, 10.0f);
    EXPECT_EQ(b.m_boxExtent.x, 1.0f);
    float dist = kInf;
    // The ray starts at z = 0 and meets the near face at 10 - 1 = 9.
    EXPECT_TRUE(GrModelIntersectRay(model, {0.2f, 0.1f, 0}, {0, 0, 1}, 0, &dist, 0));
    EXPECT_NEAR(dist, 9.0f, 1e-3f);
    // A pick only lowers the distance it is given, so it is set back to infinity before each new
    // ray.
    dist = kInf;
    EXPECT_FALSE(GrModelIntersectRay(model, {5, 0, 0}, {0, 0, 1}, 0, &dist, 0));
    GrModelSetSubmodelFlags(model, 0);  // hidden: not picked either
    dist = kInf;
    EXPECT_FALSE(GrModelIntersectRay(model, {0.2f, 0.1f, 0}, {0, 0, 1}, 0, &dist, 0));
    // The direction must be of unit length, and 1.03 is already outside the tolerance. The death
    // check runs in a child process, so the model is still usable afterwards.
    EXPECT_DEATH(GrModelIntersectRay(model, {0, 0, 0}, {0, 0, 1.03f}, 0, &dist, 0), "Invalid unit vector");
    // Loading the part transform puts it on the world stack.
    GrModelLoadPartTransform(model, 0);
    // Matrices hold their translation in column 3, so m[2][3] is the z move.
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->m[2][3], 10.0f);
    GrModelClose(model);
    // The test closed its own handle early, so the model's close must drop the last reference to
    // the geoset.
    EXPECT_EQ(GrGeosetLiveCount(), 0u);
}

// Set 2 carries each vertex's height within its own placed geoset: an
// upright quad (z grows downwards) turned on its side by its rows, and a
// flat one.
TEST_F(GrModelSceneTest, MergedModelsCarryEachVertexsHeightWeight) {
    HGrGeoset quads[2] = {GrBuildQuadGeoset({0, 0, 1, 1}, 0, 1), GrBuildQuadGeoset({0, 0, 1, 1}, 0, 1)};
    // The first quad's y becomes -z, 32 units tall, standing on z = 100.
    const float x[2][4] = {{1, 0, 0, 0}, {1, 0, 0, 40}}, y[2][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}},
                z[2][4] = {{0, -32, 0, 100}, {0, 0, 1, 7}};
    const float tx[2][3] = {{1, 0, 0}, {1, 0, 0}}, ty[2][3] = {{0, 1, 0}, {0, 1, 0}};
    // Read from the low digit up, 0x310 leaves set 0 to the texture rows, fills set 1 with the
    // translation (1) and set 2 with the height weight (3).
    HGrModel model = GrModelCreateMerged(2, quads, m_material, x, y, z, tx, ty, 0x310);
    for (HGrGeoset q : quads)
        GrGeosetClose(q);
    ASSERT_TRUE(model);
    const GrGeosetData& d = *GrModelGetSubmodelGeoset(model, 0)->m_data;
    EXPECT_EQ(d.vertexFvf, GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_TEXCOORDS(3));
    // The offset is in bytes and is divided by 4 to index floats. Shifting the set 0 flag left by
    // n selects set n.
    const uint32_t weightAt = GrFvfOffset(d.vertexFvf, GR_FVF_TEXCOORD0 << 2) / 4;
    const uint32_t pieceAt = GrFvfOffset(d.vertexFvf, GR_FVF_TEXCOORD0 << 1) / 4;
    // The merge keeps the geosets in order, so vertices 0 to 3 are the upright quad and 4 to 7 the
    // flat one.
    for (uint32_t v = 0; v < d.vertexCount; ++v) {
        const float* f = reinterpret_cast<const float*>(d.vertices.data() + size_t(v) * d.vertexSize);
        SCOPED_TRACE(v);
        EXPECT_EQ(f[weightAt], 0.0f);
        if (v < 4) {
            // The placed z is 100 - 32y, giving 100 for y = 0 and 68 for y = 1. As z grows
            // downwards, 100 is the foot with weight 0 and 68 the top with weight 1.
            EXPECT_EQ(f[weightAt + 1], f[2] == 100 ? 0.0f : 1.0f);  // root still, top swaying
            EXPECT_EQ(f[pieceAt], 0.0f);
        } else {
            // All four vertices lie at z = 7, so the height range is zero and the weight has to
            // come out as 0, not as a division by that range.
            EXPECT_EQ(f[weightAt + 1], 0.0f);  // a level piece does not sway
            EXPECT_EQ(f[pieceAt], 40.0f);
        }
    }
    GrModelClose(model);
}

// A geoset of `groups` groups, one vertex each at x = group, with the given
// transform counts and part indices.
HGrGeoset Grouped(uint32_t groups, const uint32_t counts[], uint32_t indexCount, const uint32_t indices[]) {
    // The layout must match the position and group format passed below: three floats, then a
    // 32-bit group. There is room for four groups at most.
    struct {
        float p[3];
        uint32_t group;
    } v[4];
    for (uint32_t g = 0; g < groups; ++g)
        v[g] = {{float(g), 0, 0}, g};
    // One degenerate triangle on vertex 0 is enough, since the tests using this geoset look at
    // groups and transforms, not at surfaces.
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
    // An instruction list is four runs, each ended by ~0u. In the second case the last run holds
    // the pair 0, 1: slot 0 is copied from slot 1. In the third case the third run holds 0, 0, 1,
    // the blend of slots 0 and 1 into slot 0.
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
        // The combiner is built straight from the geoset, without a model, so the raw instruction
        // list can be compared.
        GrCombinerBuild(&combiner, 1, &input);
        EXPECT_EQ(combiner.instructions, c.instructions);
        GrGeosetClose(g);
    }
}

TEST_F(GrModelSceneTest, BlendsAverageTheirParts) {
    // One group that draws on two parts, 0 and 1.
    const uint32_t counts[1] = {2}, indices[2] = {0, 1};
    HGrGeoset g = Grouped(1, counts, 2, indices);
    HGrModel model = Create(g);
    GrGeosetClose(g);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {2, 0, 0});
    GrModelSetTransform(model, 0);
    // Starting again from the identity keeps part 0's move out of part 1.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 4, 0});
    GrModelSetTransform(model, 1);
    uint32_t count;
    const GrMatrix* m = GrModelGetSubmodelTransforms(model, 0, &count);
    ASSERT_EQ(count, 1u);
    // The parts move by (2, 0, 0) and (0, 4, 0), so their equal blend moves by (1, 2, 0).
    EXPECT_EQ(m[0].m[0][3], 1.0f);
    EXPECT_EQ(m[0].m[1][3], 2.0f);
    // The rotation part is averaged too: (1 + 1) / 2 stays 1, where a plain sum would give 2 and
    // double the size.
    EXPECT_EQ(m[0].m[0][0], 1.0f);
    GrModelClose(model);
}

TEST_F(GrModelSceneTest, BadPartTransformsBecomeTheIdentity) {
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);
    // 999999 is still accepted while 1000000 below is not, which pins the limit between the two.
    GrTransformTranslate(GR_TRANSFORM_WORLD, {999999, 0, 0});
    GrModelSetTransform(model, 0);
    uint32_t count;
    EXPECT_EQ(GrModelGetSubmodelTransforms(model, 0, &count)->m[0][3], 999999.0f);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 1000000, 0});
    GrModelSetTransform(model, 0);
    const GrMatrix* m = GrModelGetSubmodelTransforms(model, 0, &count);
    EXPECT_EQ(m->m[1][3], 0.0f);
    // The x move of 999999 set earlier is gone as well: a refused matrix replaces the old one with
    // the identity and does not leave it in place.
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
    // The snapshot is taken after the projection and view are set, because the model is drawn and
    // culled under the camera captured here.
    GrModelCaptureTransform(model);
    GrDevDrawModels(device, 1, &model, 0);
    // Queueing takes a render reference that lasts until the device's work is flushed, so the
    // count returns to 0 after GrDevFlush.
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
    // The camera has not changed, so the earlier snapshot still serves and only the part transform
    // is set again.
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
    // The fixture resets only the world stack, so the projection is restored here.
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
}

TEST_F(GrModelSceneTest, ClonesShareGeometryAndCopyTheRest) {
    HGrDynaset dynaset = GrDynasetCreate(GR_FVF_POSITION, 0);
    GrDynasetLockVertices(dynaset, 3);
    // The bounds are those stated at the unlock, centre (1, 1, 1), and do not depend on the
    // vertices, which this test never writes.
    GrDynasetUnlockVertices(dynaset, {0, 0, 0}, {2, 2, 2});
    const HandleRec* geometry[1] = {HandleRecOf(dynaset)};
    HGrModel model = GrModelCreate(1, geometry, &m_material, nullptr, nullptr);
    GrDynasetClose(dynaset);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {10, 0, 0});
    GrModelSetTransform(model, 0);
    const float value[4] = {1, 2, 3, 4};
    GrModelSetSubmodelConstant(model, 0, 7, value);
    HGrModel clone = GrModelClone(model);
    // Closing the source first means that everything read below must be held by the clone itself.
    GrModelClose(model);
    // The clone keeps its bounds, part transforms and constants.
    EXPECT_EQ(GrModelGetSubmodelBound(clone, 0).m_center.x, 11.0f);
    float got[4];
    ASSERT_TRUE(GrModelGetSubmodelConstant(clone, 0, 7, got));
    EXPECT_EQ(got[3], 4.0f);
    GrModelClose(clone);
    EXPECT_EQ(GrGeometryLiveCount(), 0u);
}

TEST_F(GrModelSceneTest, SubmodelConstantsStaySortedAndAreReplaced) {
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);
    const float a[4] = {1, 0, 0, 0}, b[4] = {2, 0, 0, 0}, c[4] = {3, 0, 0, 0};
    // Key 30 goes in before 10 to exercise sorting, and a second time to show that its value is
    // replaced and not added beside the first.
    GrModelSetSubmodelConstant(model, 0, 30, a);
    GrModelSetSubmodelConstant(model, 0, 10, b);
    GrModelSetSubmodelConstant(model, 0, 30, c);
    float got[4];
    ASSERT_TRUE(GrModelGetSubmodelConstant(model, 0, 30, got));
    EXPECT_EQ(got[0], 3.0f);
    ASSERT_TRUE(GrModelGetSubmodelConstant(model, 0, 10, got));
    EXPECT_EQ(got[0], 2.0f);
    // Key 20 falls between the two stored keys, so the search has to miss in the middle of the
    // list, not just past its end.
    EXPECT_FALSE(GrModelGetSubmodelConstant(model, 0, 20, got));
    GrModelClose(model);
}

TEST_F(GrModelSceneTest, BackEndTransformQueries) {
    CreateDevice();
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1000, 1, GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -5, 0}, {0, 0, 0}, {0, 0, 1});
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel model = Create(box);
    GrGeosetClose(box);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {1, 2, 3});
    GrModelSetTransform(model, 0);
    // The depth planes are computed from this snapshot, so it must follow the view and projection
    // set above.
    GrModelCaptureTransform(model);
    const uint32_t id = GrModelGetId(model);
    const uint32_t snapshot = GrTransGetId(GrTransGetCurrent());
    // A depth plane gives the projection depth w of a vertex of the model.
    const float (*planes)[4];
    ASSERT_EQ(GrTransDdiGetDepthPlanes(snapshot, id, 0, &planes), 1u);
    const float vertex[3] = {0.5f, -0.25f, 1};
    float world[3], view[3];
    GrMatrixTransformPoint(*GrTransformGetMatrix(GR_TRANSFORM_WORLD), world, vertex);
    GrMatrixTransformPoint(*GrTransformGetMatrix(GR_TRANSFORM_VIEW), view, world);
    const GrMatrix& p = *GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    // The expected depth is worked out the long way, through world, view and then row 2 of the
    // projection. The vertex (0.5, -0.25, 1) lands at (1.5, 1.75, 4) in the world. The single
    // plane must give the same number straight from the model's own vertex.
    const float w = p.m[2][0] * view[0] + p.m[2][1] * view[1] + p.m[2][2] * view[2] + p.m[2][3];
    EXPECT_NEAR(planes[0][0] * vertex[0] + planes[0][1] * vertex[1] + planes[0][2] * vertex[2] + planes[0][3], w,
                1e-6f);
    const float (*rows)[12];
    ASSERT_EQ(GrTransDdiGetMatrices3x4(id, 0, &rows), 1u);
    // The 3x4 form is stored by rows, so the translation sits at elements 3, 7 and 11.
    EXPECT_EQ(rows[0][3], 1.0f);
    EXPECT_EQ(rows[0][7], 2.0f);
    const float (*device)[16];
    ASSERT_EQ(GrTransDdiGetMatrices4x4(id, 0, &device), 1u);
    // The device form is transposed: the translation starts at element 12 and element 15 is 1.
    EXPECT_EQ(device[0][12], 1.0f);
    EXPECT_EQ(device[0][15], 1.0f);
    // Texture transforms: the 2-D form puts the translation in row 2.
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.25f, 0.5f, 0});
    GrModelStoreMatrix(model, 1);
    // Stage 0 asks for nothing and stage 1 for texture matrix 1. Flags of 0 choose the 2-D form.
    const int32_t values[2] = {-1, 1}, flags[2] = {0, 0};
    float out[2][16];
    out[0][0] = 42;
    EXPECT_TRUE(GrTransDdiGetTexTransforms(id, 2, values, flags, out));
    EXPECT_EQ(out[0][0], 42.0f);  // a stage of -1 is left as it was
    EXPECT_EQ(out[1][8], 0.25f);
    EXPECT_EQ(out[1][9], 0.5f);
    EXPECT_EQ(out[1][12], 0.0f);
    EXPECT_EQ(out[1][10], 1.0f);
    // Only entry 1 was stored, so entry 5 does not exist and the query fails.
    const int32_t missing[1] = {5};
    EXPECT_FALSE(GrTransDdiGetTexTransforms(id, 1, missing, flags, out));
    GrModelClose(model);
    // This test changed the view, projection and texture stacks as well as the world, so all are
    // reset.
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
}

TEST_F(GrModelSceneTest, MergedModelsPlaceEachGeoset) {
    // The quads are identical, so differences between their merged vertices come from the rows
    // alone.
    HGrGeoset quads[2] = {GrBuildQuadGeoset({0, 0, 1, 1}, 0, 1), GrBuildQuadGeoset({0, 0, 1, 1}, 0, 1)};
    const float x[2][4] = {{1, 0, 0, 10}, {1, 0, 0, 20}}, y[2][4] = {{0, 1, 0, 0}, {0, 1, 0, 5}},
                z[2][4] = {{0, 0, 1, 0}, {0, 0, 1, 0}};
    const float tx[2][3] = {{1, 0, 0.5f}, {1, 0, 0}}, ty[2][3] = {{0, 1, 0}, {0, 1, 0}};
    // Set 1 of every vertex is filled with its geoset's x and y translation.
    HGrModel model = GrModelCreateMerged(2, quads, m_material, x, y, z, tx, ty, 0x10);
    for (HGrGeoset q : quads)
        GrGeosetClose(q);
    ASSERT_TRUE(model);
    const IGrGeoset* merged = GrModelGetSubmodelGeoset(model, 0);
    ASSERT_TRUE(merged);
    const GrGeosetData& d = *merged->m_data;
    EXPECT_EQ(d.vertexCount, 8u);
    EXPECT_EQ(d.indices.size(), 12u);
    EXPECT_EQ(d.vertexFvf, 0x305u);  // normal and two texture sets
    // A vertex is 10 floats: position at 0, normal at 3, texture set 0 at 6 and set 1 at 8.
    auto vertex = [&](uint32_t v) {
        const float* f = reinterpret_cast<const float*>(d.vertices.data() + size_t(v) * d.vertexSize);
        return std::vector<float>(f, f + 10);
    };
    EXPECT_EQ(vertex(0)[0], 10.0f);      // placed by the first rows
    EXPECT_EQ(vertex(6)[0], 21.0f);      // the second quad's x1 corner moved by 20
    EXPECT_EQ(vertex(4)[1], 5.0f);
    // The corner's own coordinate 0 plus the 0.5 in the third column of the first texture row.
    EXPECT_EQ(vertex(0)[6], 0.5f);       // texture set 0 moved by the texture rows
    EXPECT_EQ(vertex(5)[8], 20.0f);      // set 1: the translation
    EXPECT_EQ(vertex(5)[9], 5.0f);
    // Each quad has six indices, so index 6 is the second quad's first. Its 0 is raised by the
    // four vertices before it.
    EXPECT_EQ(d.indices[6], 4u);         // the second quad's indices follow its vertices
    GrModelClose(model);
    EXPECT_EQ(GrGeosetLiveCount(), 0u);
}

TEST_F(GrModelSceneTest, BoundCylinderEnclosesTheModels) {
    float radius, z[2];
    GrModelsBoundCylinder(0, nullptr, {0, 0}, &radius, z);
    EXPECT_EQ(radius, 0.0f);
    // With no models the z range is left inverted, so that taking the minimum and maximum with any
    // real range gives that range.
    EXPECT_EQ(z[0], kInf);
    EXPECT_EQ(z[1], -kInf);
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrModel models[2] = {Create(box), Create(box)};
    GrGeosetClose(box);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {3, 4, 10});
    GrModelSetTransform(models[0], 0);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, -5});
    GrModelSetTransform(models[1], 0);
    GrModelsBoundCylinder(2, models, {0, 0}, &radius, z);
    // The first box's sphere (radius about sqrt 3) 5 units from the axis.
    EXPECT_NEAR(radius, 5 + std::sqrt(3.0f), 0.05f);
    // The lower end comes from the second box, about -6.73, and the upper end from the first,
    // about 11.73.
    EXPECT_NEAR(z[0], -5 - std::sqrt(3.0f), 0.05f);
    EXPECT_NEAR(z[1], 10 + std::sqrt(3.0f), 0.05f);
    for (HGrModel m : models)
        GrModelClose(m);
}

}  // namespace
