// Content models: art quads, nine-part grids, patterned outlines and the art
// cache.
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <gmock/gmock.h>

namespace {

unsigned s_loads;
HGrTexture LoadArt(const char16_t*, uint32_t flags) {
    EXPECT_EQ(flags, 48u);
    ++s_loads;
    return nullptr;
}

class FrameModelTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        s_loads = 0;
        FrameTextureHooks hooks = {};
        hooks.loadArt = LoadArt;
        FrameSetTextureHooks(&hooks);
    }
    void TearDown() override {
        FrameArtCacheClear();
        FrameSetTextureHooks(nullptr);
        FrameSysTest::TearDown();
    }
};

TEST_F(FrameModelTest, ArtNamedInAnyCaseIsLoadedOnce) {
    HGrModel a = FrameModelArt({0, 0, 10, 10}, u"Ui\\Frame.tga", {64, 64}, {0, 0}, {64, 64}, 7, 0);
    HGrModel b = FrameModelArt({0, 0, 10, 10}, u"UI\\FRAME.TGA", {64, 64}, {0, 0}, {64, 64}, 7, 0);
    EXPECT_EQ(s_loads, 1u);
    EXPECT_EQ(FrameArtCacheCount(), 1u);
    // The whole art samples from half a texel inside each border.
    const GrQuad quad = GrModelGetQuad(a, 0);
    EXPECT_FLOAT_EQ(quad.s0, 0.5f / 64);
    EXPECT_FLOAT_EQ(quad.t0, 0.5f / 64);
    EXPECT_FLOAT_EQ(quad.s1, 1 - 0.5f / 64);
    EXPECT_FLOAT_EQ(quad.t1, 1 - 0.5f / 64);
    GrModelClose(a);
    GrModelClose(b);
}

TEST_F(FrameModelTest, ANineGridKeepsCornersAndSplitsOverlappingInsets) {
    const float insets[4] = {8, 8, 8, 8};
    HGrModel grid = FrameModelNineGrid({0, 0, 100, 50}, insets, u"Box.tga", {32, 32}, 7, 0);
    ASSERT_EQ(GrModelGetQuadCount(grid), 9u);
    // Top-left corner: 8 x 8 units from the art's top-left 8 x 8 texels.
    const GrQuad corner = GrModelGetQuad(grid, 0);
    EXPECT_FLOAT_EQ(corner.rect.x0, 0);
    EXPECT_FLOAT_EQ(corner.rect.x1, 8);
    EXPECT_FLOAT_EQ(corner.rect.y1, 50);
    EXPECT_FLOAT_EQ(corner.rect.y0, 42);
    EXPECT_FLOAT_EQ(corner.s0, 0.5f / 32);
    EXPECT_FLOAT_EQ(corner.s1, 0.5f / 32 + (1 - 1.0f / 32) * 8 / 32);
    GrModelClose(grid);

    // Narrower than both insets: the inner lines meet at the split point and
    // the centre column has no width.
    const float wide[4] = {12, 8, 4, 8};
    grid = FrameModelNineGrid({0, 0, 8, 50}, wide, u"Box.tga", {32, 32}, 7, 0);
    const GrQuad left = GrModelGetQuad(grid, 3), centre = GrModelGetQuad(grid, 4);
    EXPECT_FLOAT_EQ(left.rect.x1, 6);  // 8 * 12 / 16
    EXPECT_FLOAT_EQ(centre.rect.x1 - centre.rect.x0, 0);
    EXPECT_FLOAT_EQ(left.s1, 6.0f / 32);
    GrModelClose(grid);
}

TEST_F(FrameModelTest, StipplePatternsRepeatTheMaskAlongEveryRow) {
    uint32_t texels[32 * 32];
    FrameStippleTexels(0xFF102030, 0x0F0F0F0F, texels);
    for (unsigned i = 0; i < 32; ++i)
        EXPECT_EQ(texels[i], (i % 8) < 4 ? 0xFF102030u : 0u) << i;
    EXPECT_EQ(texels[31 * 32 + 3], 0xFF102030u);
    FrameStippleTexels(0xFFFFFFFF, 0xFFFFFFFF, texels);
    EXPECT_TRUE(std::all_of(texels, texels + 1024, [](uint32_t t) { return t == 0xFFFFFFFF; }));
    // The outline's four edges repeat the 32-texel pattern every 32 units.
    HGrModel outline = FrameModelOutline({0, 0, 64, 16}, 0xFFFFFFFF, 0x0000FFFF);
    ASSERT_EQ(GrModelGetQuadCount(outline), 4u);
    EXPECT_FLOAT_EQ(GrModelGetQuad(outline, 0).s1, 2.0f);
    EXPECT_FLOAT_EQ(GrModelGetQuad(outline, 2).s1, 0.5f);
    GrModelClose(outline);
}

TEST_F(FrameModelTest, AnEmptyArtRectangleAddsNothing) {
    HGrModel out = reinterpret_cast<HGrModel>(1);
    size_t added = 0;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void* o) -> int32_t {
        if (hdr.msgId == FRAME_MSG_REPAINT) {
            FrameAddArtModel(hdr.frameId, {5, 5, 5, 20}, u"Box.tga", {32, 32}, {0, 0}, {32, 32}, 7, 0, 0, &out);
            FrameAddArtModelThirds(hdr.frameId, {0, 0, 30, 30}, u"Box.tga", {32, 32}, 7, 0, 1, nullptr);
            TArray<HGrModel> models;
            added = FrameContentGetLayerModels(hdr.frameId, 1, &models) ? models.Count() : 0;
            return 0;
        }
        return FrameCallBase(hdr, data, o);
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSetRect(frame, {10, 10}, {64, 64});
    Step();
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(added, 1u);
    EXPECT_DEATH(FrameAddArtModel(frame, {0, 0, 1, 1}, u"Box.tga", {32, 64}, {0, 0}, {1, 1}, 7, 0, 0, nullptr),
                 "artDims.x >= artDims.y");
    EXPECT_DEATH(FrameAddArtModel(frame, {0, 0, 1, 1}, u"Box.tga", {48, 32}, {0, 0}, {1, 1}, 7, 0, 0, nullptr),
                 "MathIsPow2\\(artDims.x\\)");
}

}  // namespace
