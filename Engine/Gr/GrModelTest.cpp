// Quad models drawn through the draw lists on the recording back-end.
#include "Engine/Gr/GrModel.h"

#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class GrModelTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GrModelInstall();
        CreateDevice();
    }
    void TearDown() override {
        GrDrawSetSceneHooks(nullptr);
        GrModelShutdown();
        GrRecordTest::TearDown();
        EXPECT_EQ(GrModelLiveCount(), 0u);
    }
    std::vector<std::string> Draws() {
        std::vector<std::string> draws;
        for (const std::string& line : RecDdiTakeLines()) {
            if (line.find("DRAW_INDEXED") != std::string::npos)
                draws.push_back(line.substr(line.find("model=")));
        }
        return draws;
    }
};

// A model is one draw of its geometry set under the camera of the transform
// stacks, with its colour and alpha; hidden models are not drawn.
TEST_F(GrModelTest, ShownQuadsAreDrawnWithTheirColourAndAlpha) {
    const GrQuad quads[2] = {{{0, 0, 10, 10}, 0, 0, 1, 1}, {{10, 0, 20, 10}, 0, 0, 1, 1}};
    HGrModel a = GrModelCreateQuads(2, quads, 0, 0);
    HGrModel b = GrModelCreateQuads(1, quads, 3, 0);
    GrModelSetColor(a, 0x123456);
    GrModelSetAlpha(a, 0x80);
    GrModelSetSubmodelFlags(b, 0);
    const HGrModel models[] = {a, b};
    GrDevDrawModels(m_device, 2, models, GR_DRAW_KEEP_DEPTHS);
    GrDevEndFrame(m_device);
    const uint32_t camera = GrTransGetId(GrTransGetCurrent());
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const std::string prefix = "model=" + std::to_string(GrModelGetId(a)) + " sub=0 geometry=";
    EXPECT_EQ(draws[0].rfind(prefix, 0), 0u) << draws[0];
    EXPECT_NE(draws[0].find(" transform=" + std::to_string(camera) + " flags=0x0 color=0x80123456 run=1"),
              std::string::npos)
        << draws[0];
    GrModelClose(a);
    GrModelClose(b);
}

// A quad model given the transforms of the moment (as scene models in the
// same list are) is drawn under them; one never given them is drawn under
// the transforms current at its draw.
TEST_F(GrModelTest, ACapturedQuadModelKeepsItsTransforms) {
    const GrQuad quad = {{0, 0, 10, 10}, 0, 0, 1, 1};
    HGrModel captured = GrModelCreateQuads(1, &quad, 0, 0);
    HGrModel plain = GrModelCreateQuads(1, &quad, 0, 0);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {5, 0, 0});
    const uint32_t then = GrTransGetId(GrTransGetCurrent());
    GrModelCaptureTransform(captured);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    const uint32_t now = GrTransGetId(GrTransGetCurrent());
    ASSERT_NE(then, now);
    for (HGrModel model : {captured, plain}) {
        GrDevDrawModels(m_device, 1, &model, GR_DRAW_KEEP_DEPTHS);
        GrDevEndFrame(m_device);
        const std::vector<std::string> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        const uint32_t want = model == captured ? then : now;
        EXPECT_NE(draws[0].find(" transform=" + std::to_string(want) + " "), std::string::npos) << draws[0];
    }
    GrModelClose(captured);
    GrModelClose(plain);
}

// What the back-ends read back: two triangles per quad in vertex format
// 257 (position, one texture pair) with the corners' texture coordinates,
// and the world transform of offset and placement.
TEST_F(GrModelTest, BackEndsReadGeometryAndWorldTransform) {
    const GrQuad quads[2] = {{{0, 0, 10, 20}, 0.25f, 0.5f, 0.75f, 1}, {{10, 0, 20, 10}, 0, 0, 1, 1}};
    HGrModel model = GrModelCreateQuads(2, quads, 0, 0);
    GrModelSetOffset(model, {1, 2, 3});
    GrModelSetPlacement(model, {100, 200});
    GrDevDrawModels(m_device, 1, &model, GR_DRAW_KEEP_DEPTHS);
    GrDevEndFrame(m_device);
    uint32_t geoset = 0;
    for (const std::string& line : Draws())
        sscanf(line.c_str() + line.find("geometry="), "geometry=%u", &geoset);
    uint32_t count = 0, format = 0, range = 0;
    const void* vertices = nullptr;
    const uint16_t* indices = nullptr;
    GrModelDdiGeosetVertices(geoset, &count, &vertices, &format);
    ASSERT_EQ(count, 8u);
    EXPECT_EQ(format, 257u);
    const auto* v = static_cast<const float*>(vertices);
    // Corner 0 is (x0, y1) with (s0, t0); corner 2 is (x1, y0) with (s1, t1).
    EXPECT_THAT(std::vector<float>(v, v + 5), ElementsAre(0, 20, 0, 0.25f, 0.5f));
    EXPECT_THAT(std::vector<float>(v + 10, v + 15), ElementsAre(10, 0, 0, 0.75f, 1));
    GrModelDdiGeosetIndices(geoset, &count, &indices, &range);
    ASSERT_EQ(count, 12u);
    EXPECT_THAT(std::vector<uint16_t>(indices + 6, indices + 12), ElementsAre(4, 5, 6, 4, 6, 7));
    const float(*rows)[4] = nullptr;
    ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(model), 0, &rows), 1u);
    EXPECT_THAT(std::vector<float>(rows[0], rows[0] + 4), ElementsAre(1, 0, 0, 101));
    EXPECT_THAT(std::vector<float>(rows[1], rows[1] + 4), ElementsAre(0, 1, 0, 202));
    EXPECT_THAT(std::vector<float>(rows[2], rows[2] + 4), ElementsAre(0, 0, 1, 3));
    GrModelClose(model);
    // Gone: the back-ends' questions find nothing.
    GrModelDdiGeosetVertices(geoset, &count, &vertices, &format);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(vertices, nullptr);
}

// A quad model placed in a 3-D pass (text on a carousel card) takes the
// world stack's top as its world transform, after its own offset.
TEST_F(GrModelTest, AQuadModelTakesTheWorldTransformAfterItsOffset) {
    const GrQuad quad = {{0, 0, 10, 20}, 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
    GrModelSetOffset(model, {1, 2, 3});
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {100, 0, 0});
    GrTransformScale(GR_TRANSFORM_WORLD, {2, 3, 4});
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    const float(*rows)[4] = nullptr;
    ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(model), 0, &rows), 1u);
    EXPECT_THAT(std::vector<float>(rows[0], rows[0] + 4), ElementsAre(2, 0, 0, 102));
    EXPECT_THAT(std::vector<float>(rows[1], rows[1] + 4), ElementsAre(0, 3, 0, 6));
    EXPECT_THAT(std::vector<float>(rows[2], rows[2] + 4), ElementsAre(0, 0, 4, 12));
    GrModelClose(model);
}

// A frame's content turned by its world transform (a vertical bar built in
// its horizontal form) turns about its frame's origin: the placement moves
// the turned model, it is not turned with it.
TEST_F(GrModelTest, TheWorldTransformTurnsAQuadModelBeforeItsPlacement) {
    const GrQuad quad = {{0, -20, 100, 0}, 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
    GrModelSetPlacement(model, {300, 400});
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    const GrMatrixRow row0 = {0, -1, 0, 0}, row1 = {1, 0, 0, 0}, row2 = {0, 0, 1, 0};
    GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, row0, row1, row2);
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    const float(*rows)[4] = nullptr;
    ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(model), 0, &rows), 1u);
    const auto apply = [&](float x, float y) {
        return std::vector<float>{rows[0][0] * x + rows[0][1] * y + rows[0][3],
                                  rows[1][0] * x + rows[1][1] * y + rows[1][3]};
    };
    // The 100 by 20 quad stands as a 20 by 100 one on the frame's origin.
    EXPECT_THAT(apply(0, -20), ElementsAre(320, 400));
    EXPECT_THAT(apply(100, 0), ElementsAre(300, 500));
    GrModelSetPlacement(model, {10, 20});
    ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(model), 0, &rows), 1u);
    EXPECT_THAT(apply(0, -20), ElementsAre(30, 20));
    GrModelClose(model);
}

// Material ids: one id per material, held by the models that use it; the
// last reference lets the material go.
TEST_F(GrModelTest, MaterialIdsAreSharedAndHeldByTheirModels) {
    const uint32_t before = GrMaterialGetCount();
    HGrTexture texture = GrTestTextureCreate();
    const uint32_t op = GR_TEXOP_LOAD;
    HGrMaterial handle = GrMaterialCreate(1, &texture, &op, nullptr, nullptr, nullptr, 0, 0);
    CGrMaterial* material = GrMaterialLookup(handle);
    const uint32_t id = GrModelMaterialAdd(material);
    EXPECT_EQ(GrModelMaterialAdd(material), id);
    GrMaterialClose(handle);
    const GrQuad quad = {{0, 0, 1, 1}, 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(1, &quad, id, 0);
    GrModelMaterialRelease(id);
    GrModelMaterialRelease(id);
    EXPECT_EQ(GrModelMaterialGet(id), material);  // the model still holds it
    GrModelClose(model);
    EXPECT_EQ(GrModelMaterialGet(id), nullptr);
    EXPECT_EQ(GrMaterialGetCount(), before);
    GrModelMaterialRelease(12345);  // not a table id: ignored
    GrTestTextureClose(texture);
}

TEST_F(GrModelTest, QuadsMoveWithOffsetAndPlacement) {
    const GrQuad quad = {{0, 0, 10, 10}, 0, 1, 1, 0};
    HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
    GrModelSetOffset(model, {1, 2, 0});
    GrModelSetPlacement(model, {100, 200});
    const GrQuad placed = GrModelGetQuad(model, 0);
    EXPECT_EQ(placed.rect.x0, 101);
    EXPECT_EQ(placed.rect.y1, 212);
    EXPECT_EQ(placed.t0, 1);
    HGrModel copy = GrModelDuplicate(model);
    GrModelClose(model);
    EXPECT_EQ(GrModelGetQuadCount(copy), 1u);
    GrModelClose(copy);
}

TEST_F(GrModelTest, CachedMarksMustBalance) {
    const GrQuad quad = {{0, 0, 1, 1}, 0, 0, 1, 1};
    HGrModel model = GrModelCreateQuads(1, &quad, 0, 0);
    GrModelMarkCached(1, &model);
    GrModelMarkCached(1, &model);
    EXPECT_EQ(GrModelGetCachedCount(model), 2u);
    GrModelReleaseCached(1, &model);
    GrModelReleaseCached(1, &model);
    EXPECT_DEATH(GrModelReleaseCached(1, &model), "m_cachedCount");
    GrModelClose(model);
}

}  // namespace
