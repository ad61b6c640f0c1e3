// The cloth object's geometry answers: a two-sided cloth writes each vertex
// twice, the second copy with its normal negated, and its back triangles
// reference the second copies in reversed order.
#include "Engine/Gr/Cloth/GrCloth.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(GrCloth, TwoSidedClothWritesItsBackSide) {
    // A triangle in the x-z plane; vertex 0 locked.
    const float vertices[3][5] = {{0, 0, 2, 0, 0}, {1, 0, 2, 1, 0}, {0, 0, 1, 0, 1}};
    const uint16_t indices[3] = {0, 1, 2};
    const uint32_t group = 0, transformCount = 1, transformIndex = 0;
    HGrCloth cloth = GrClothCreate(1, 3, &vertices[0][0], 3, indices, 1, &group, 1, &transformCount, 1,
                                   &transformIndex, GR_CLOTH_TWO_SIDED | GR_CLOTH_NORMALISE);
    ASSERT_TRUE(cloth);
    IGrGeometry* geometry = GrClothLookup(cloth);
    ASSERT_EQ(geometry->GetVertexCount(), 6u);
    ASSERT_EQ(geometry->GetIndexCount(), 6u);

    const uint32_t white = 0xffffffff;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    const HandleRec* record = HandleRecOf(cloth);
    HGrModel model = GrModelCreate(1, &record, &material, nullptr, nullptr);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    const float still[3] = {0, 0, 0};
    GrClothUpdate(cloth, 0.0f, 0, model, 0, still, 1.0f);  // the first update seats it even at 0 s
    // The output runs one step behind: the normals show after a second step.
    GrClothUpdate(cloth, 1.0f / 30, 0, model, 0, still, 1.0f);

    struct Vertex {
        float position[3], normal[3], uv[2];
    };
    std::vector<Vertex> out(6);
    std::vector<uint16_t> outIndices(6);
    GrMatrix identity;
    GrMatrixIdentity(&identity);
    uint32_t flag = 0;
    geometry->OutputVertices(6, out.data(), 0x105, 6, outIndices.data(), &identity, nullptr, &flag, 0);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(outIndices, (std::vector<uint16_t>{0, 1, 2, 5, 4, 3}));
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[v].position[i], vertices[v][i], 1e-5f) << v;
            EXPECT_EQ(out[v + 3].position[i], out[v].position[i]);
            EXPECT_EQ(out[v + 3].normal[i], -out[v].normal[i]);
        }
        EXPECT_EQ(out[v].uv[0], vertices[v][3]);
        EXPECT_EQ(out[v + 3].uv[1], vertices[v][4]);
        // The plane's normal is along y, of length about 1 once normalised.
        EXPECT_NEAR(std::fabs(out[v].normal[1]), 1.0f, 0.05f) << v;
    }
    GrModelClose(model);
    GrMaterialClose(material);
    GrClothClose(cloth);
}

// Level 1 keeps a prefix of level 0's points; going back rebuilds the
// others at rest from their transitions; levels past the last are the last.
TEST(GrCloth, LevelsOfDetailKeepAPrefixAndRebuildTheRest) {
    const float vertices[4][5] = {{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 0, 2, 0, 1}, {2, 0, 2, 1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t group = 0, transformCount = 1, transformIndex = 0;
    HGrCloth cloth = GrClothCreate(1, 4, &vertices[0][0], 6, indices, 1, &group, 1, &transformCount, 1,
                                   &transformIndex, 0);
    ASSERT_TRUE(cloth);
    GrClothSetLod(cloth, 1);  // one level only: nothing
    EXPECT_EQ(GrClothGetSim(cloth)->level, 0u);
    const uint16_t bad[3] = {0, 1, 3};  // point 3 is not on level 1
    const float weights[3] = {0.0f, 0.5f, 0.5f};
    GrClothSetLod1(cloth, 3, 3, indices, weights, bad);
    EXPECT_EQ(GrClothGetSim(cloth)->numLevels, 1u);
    const uint16_t transition[3] = {0, 1, 2};
    GrClothSetLod1(cloth, 3, 3, indices, weights, transition);
    ASSERT_EQ(GrClothGetSim(cloth)->numLevels, 2u);
    GrClothSetLod(cloth, 5);
    const GrClothSim& sim = *GrClothGetSim(cloth);
    EXPECT_EQ(sim.level, 1u);
    EXPECT_EQ(GrClothLookup(cloth)->GetVertexCount(), 3u);
    EXPECT_EQ(GrClothLookup(cloth)->GetIndexCount(), 3u);
    GrClothSetLod(cloth, 0);
    ASSERT_EQ(sim.level, 0u);
    // Point 3 = 0.5 x point 1 + 0.5 x point 2 = (1, 0, 1), at rest.
    const float expected[3] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(sim.cps[0].cur[9 + i], expected[i]);
        EXPECT_FLOAT_EQ(sim.cps[0].prev[9 + i], expected[i]);
    }
    EXPECT_EQ(sim.stepTimeLeft, 0.0f);
    GrClothClose(cloth);
}

}  // namespace
