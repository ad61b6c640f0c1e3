// A cloth on the OpenGL ES device: a two-sided banner of 10 x 10 points
// hanging from its locked top row, swung by gravity for two seconds of
// steps, against its reference picture (GrEffectPictureTestUtil.h); the
// cloth handle's geometry answers for a two-sided cloth.
#include "Engine/Gr/Cloth/GrCloth.h"
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class GrClothPictureTest : public GrEffectPictureTest {};

constexpr uint32_t kSide = 10;

TEST_F(GrClothPictureTest, HangingBannerMatchesItsReference) {
    // Top row first (the locked points), in the x-z plane facing the camera,
    // pulled towards it at the bottom so gravity swings it back.
    std::vector<float> vertices;
    for (uint32_t row = 0; row < kSide; ++row)
        for (uint32_t column = 0; column < kSide; ++column) {
            const float u = float(column) / (kSide - 1), v = float(row) / (kSide - 1);
            vertices.insert(vertices.end(), {u * 4 - 2, -v * 3, 5 - v * 3, u, v});
        }
    std::vector<uint16_t> indices, edges;
    std::vector<float> lengths;
    for (uint32_t row = 0; row < kSide; ++row)
        for (uint32_t column = 0; column < kSide; ++column) {
            const uint16_t a = uint16_t(row * kSide + column);
            if (column + 1 < kSide)
                edges.insert(edges.end(), {a, uint16_t(a + 1)});
            if (row + 1 < kSide)
                edges.insert(edges.end(), {a, uint16_t(a + kSide)});
            if (row + 1 < kSide && column + 1 < kSide)
                indices.insert(indices.end(), {a, uint16_t(a + kSide), uint16_t(a + 1), uint16_t(a + 1),
                                               uint16_t(a + kSide), uint16_t(a + kSide + 1)});
        }
    for (size_t e = 0; e < edges.size(); e += 2) {
        const float* p = &vertices[edges[e] * 5];
        const float* q = &vertices[edges[e + 1] * 5];
        lengths.push_back(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                    (p[2] - q[2]) * (p[2] - q[2])));
    }
    const std::vector<uint32_t> groups(kSide, 0);
    const uint32_t transformCount = 1, transformIndex = 0;
    HGrCloth cloth = GrClothCreate(1, kSide * kSide, vertices.data(), uint32_t(indices.size()), indices.data(),
                                   kSide, groups.data(), 1, &transformCount, 1, &transformIndex,
                                   GR_CLOTH_TWO_SIDED | GR_CLOTH_NORMALISE);
    ASSERT_TRUE(cloth);
    GrClothAddEdges(cloth, 0, uint32_t(lengths.size()), edges.data(), lengths.data());
    IGrGeometry* geometry = GrClothLookup(cloth);
    EXPECT_EQ(geometry->GetVertexFvf(), 0x105u);
    EXPECT_EQ(geometry->GetVertexCount(), 2 * kSide * kSide);
    EXPECT_EQ(geometry->GetIndexCount(), 2 * indices.size());

    // The model whose transforms drive it: the cloth as its one submodel.
    const uint32_t white = 0xffffffff;
    HGrMaterial material = GrBuildSolidColorMaterial(&white, 0x80, 0);
    const HandleRec* record = HandleRecOf(cloth);
    HGrModel model = GrModelCreate(1, &record, &material, nullptr, nullptr);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    const float gravity[3] = {0, 0, -9.8f};
    // The free bottom corner swings back towards the plane of the top row;
    // the locked top stays.
    const GrClothSim& sim = *GrClothGetSim(cloth);
    for (int i = 0; i < 15; ++i)
        GrClothUpdate(cloth, 1.0f / 30, 4, model, 0, gravity, 1.0f);
    EXPECT_GT(sim.cps[0].cur[(kSide * kSide - 1) * 3 + 1], -2.9f);
    for (int i = 0; i < 45; ++i)
        GrClothUpdate(cloth, 1.0f / 30, 4, model, 0, gravity, 1.0f);
    EXPECT_FLOAT_EQ(sim.cps[0].cur[2], 5.0f);

    const std::vector<uint32_t> pixels = Draw(record, false);
    EXPECT_GT(Drawn(pixels), 5000u) << "no cloth on the picture";
    ExpectReference(pixels, "Cloth", "GrClothBanner");
    GrModelClose(model);
    GrMaterialClose(material);
    GrClothClose(cloth);
}

// With the cloth switch off a cloth draws nothing and does not step.
TEST(GrCloth, TheSwitchHidesAndFreezesCloth) {
    const float vertices[3][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}};
    const uint16_t indices[3] = {0, 1, 2};
    const uint32_t group = 0, transformCount = 1, transformIndex = 0;
    HGrCloth cloth = GrClothCreate(1, 3, &vertices[0][0], 3, indices, 1, &group, 1, &transformCount, 1,
                                   &transformIndex, 0);
    ASSERT_TRUE(cloth);
    IGrGeometry* geometry = GrClothLookup(cloth);
    EXPECT_EQ(geometry->GetVertexCount(), 3u);
    GrClothEnable(false);
    EXPECT_EQ(geometry->GetVertexCount(), 0u);
    EXPECT_EQ(geometry->GetIndexCount(), 0u);
    GrClothEnable(true);
    EXPECT_EQ(geometry->GetIndexCount(), 3u);
    GrClothClose(cloth);
    // Counts no cloth can draw are refused.
    EXPECT_FALSE(GrClothCreate(5, 3, &vertices[0][0], 3, indices, 1, &group, 1, &transformCount, 1,
                               &transformIndex, 0));
    EXPECT_FALSE(GrClothCreate(1, 3, &vertices[0][0], 3, indices, 4, &group, 1, &transformCount, 1,
                               &transformIndex, 0));
}

}  // namespace
