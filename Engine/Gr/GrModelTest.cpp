// Quad models drawn through the draw lists on the recording back-end.
#include "Engine/Gr/GrModel.h"

#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gmock/gmock.h>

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
    const uint32_t id = GrModelGetId(a);
    const std::string prefix = "model=" + std::to_string(id);
    EXPECT_THAT(Draws(), ::testing::ElementsAre(prefix + " sub=0 geometry=" + std::to_string(id) + " transform=" +
                                                    std::to_string(id) + " flags=0x0 color=0x80123456 run=1 lights=0x0 table=0",
                                                prefix + " sub=1 geometry=" + std::to_string(id) + " transform=" +
                                                    std::to_string(id) + " flags=0x0 color=0x80123456 run=1 lights=0x0 table=0"));
    GrModelClose(a);
    GrModelClose(b);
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
