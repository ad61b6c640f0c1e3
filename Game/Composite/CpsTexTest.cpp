/*
 * Checks composite texture painting from the box arithmetic up to the texels that end in a
 * texture. A blit only queues work, so a test paints, calls Settle to run the queue and then reads
 * single texels back. Reading assumes 32-bit texels, so a block-compressed composite texture is
 * first copied into a plain one. The expected rectangles come from the constant table, for the
 * most part those of profession 1 and sex 0. Each test has its own log queue, through which
 * rejected calls are counted.
 */
#include "Game/Composite/CpsTex.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// A modifiable A8R8G8B8 texture whose texels a function gives.
HGrTexture Picture(Coord2u dims, const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
    // The level buffer is only staging memory: it is filled row by row without padding, handed to
    // the texture's creation and freed here. The caller must close the returned texture.
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t y = 0; y < dims.y; ++y)
        for (uint32_t x = 0; x < dims.x; ++x)
            texels[y * dims.x + x] = texel(x, y);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, 1,
                                         GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_NO_MIP_LEVELS);
    ImgMemFree(bits);
    return texture;
}
HGrTexture Solid(Coord2u dims, uint32_t colour) {
    return Picture(dims, [colour](uint32_t, uint32_t) { return colour; });
}

// Reads level 0 directly, with no bounds check and no conversion, so it suits only A8R8G8B8
// textures. Call Settle first, or the texel may predate the queued blits.
uint32_t Texel(HGrTexture texture, uint32_t x, uint32_t y) {
    CGrTexture2dData* data = GrTexture2dDataOf(GrTextureLookup(texture));
    return reinterpret_cast<const uint32_t*>(data->m_bits[0])[y * data->m_dims.x + x];
}

// Plays frames until no modification is pending. The limit of 100 turns a stuck queue into a test
// failure instead of a hang. A failed ASSERT leaves only this function; the calling test runs on.
void Settle() {
    for (int i = 0; i < 100 && GrTextureModPendingCount(); ++i) {
        GrTextureBeginFrame();
        GrTextureUpdate();
    }
    ASSERT_EQ(GrTextureModPendingCount(), 0u);
}

class CpsTexTest : public ::testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override {
        // Drains the queue while the log still exists, so that no modification of this test is
        // left for the next.
        Settle();
        LogQueueDestroy(m_log);
    }
    LogQueue* m_log = nullptr;
};

TEST_F(CpsTexTest, WorkTexturesAreBoxSidesRaisedToPowersOfTwoAtLeastAsWideAsHigh) {
    struct Case {
        CompositeRect box;
        Coord2u dims;
    };
    // The second box is 40 x 100: its sides become 64 and 128, then the width is raised to the
    // height. The fourth, 256 x 8, shows that a low height is not raised to the width.
    const Case cases[] = {
        {{0, 0, 100, 40}, {128, 64}}, {{10, 20, 50, 120}, {128, 128}}, {{0, 0, 64, 64}, {64, 64}},
        {{0, 0, 256, 8}, {256, 8}},   {{3, 3, 4, 4}, {1, 1}},
    };
    for (const Case& c : cases) {
        const Coord2u dims = CompositeWorkTextureDims(c.box);
        EXPECT_EQ(dims.x, c.dims.x) << c.box.x1 - c.box.x0 << " x " << c.box.y1 - c.box.y0;
        EXPECT_EQ(dims.y, c.dims.y) << c.box.x1 - c.box.x0 << " x " << c.box.y1 - c.box.y0;
    }
}

TEST_F(CpsTexTest, BoundsSpanEveryRectangleOfAComponent) {
    // The hands and feet of the skin texture lie in two rectangles.
    const CompositeRect box = CompositeGetBounds(1, 0, 0, 6);
    EXPECT_EQ(box.x0, 128u);
    EXPECT_EQ(box.y0, 128u);
    EXPECT_EQ(box.x1, 384u);
    EXPECT_EQ(box.y1, 256u);
    // Profession 0 has no rectangles: the box is not valid.
    const CompositeRect none = CompositeGetBounds(0, 0, 0, 6);
    EXPECT_FALSE(none.IsValid());
    // With nothing to span, the box keeps its starting corner, the 512 x 256 size of blit id 0.
    EXPECT_EQ(none.x0, 512u);
    EXPECT_EQ(none.y0, 256u);
}

TEST_F(CpsTexTest, CompositeTexturesHaveTheirBlitIdsSizeAndFormatHalvedAtHalfResolution) {
    struct Case {
        unsigned blitId, resolution;
        uint32_t width, height, format;
    };
    // The last case, 128 x 64 at half resolution, stands for a full size of 256 x 128.
    const Case cases[] = {{0, 0, 512, 256, GR_FORMAT_DXT1}, {0, 1, 256, 128, GR_FORMAT_DXT1},
                          {1, 0, 512, 512, GR_FORMAT_DXT5}, {2, 1, 128, 64, GR_FORMAT_DXT5}};
    for (const Case& c : cases) {
        HGrTexture texture = CompositeCreateTexture(c.blitId, c.resolution, GR_TEXTURE_ENABLE_MODIFICATION);
        ASSERT_TRUE(texture) << c.blitId;
        // A blank texture reports a placeholder to the back-ends until it is
        // painted; its data holds what it will be.
        const CGrTexture2dData* data = GrTexture2dDataOf(GrTextureLookup(texture));
        EXPECT_EQ(data->m_dims.x, c.width) << c.blitId << "/" << c.resolution;
        EXPECT_EQ(data->m_dims.y, c.height) << c.blitId << "/" << c.resolution;
        EXPECT_EQ(data->m_format, c.format);
        GrTextureClose(texture);
    }
    // Blit id 6 and resolution 2 are each one past the last valid value.
    EXPECT_EQ(CompositeCreateTexture(6, 0, 0), nullptr);
    EXPECT_EQ(CompositeCreateTexture(0, 2, 0), nullptr);
}

TEST_F(CpsTexTest, APieceIsPaintedIntoEachOfItsRectanglesAtEitherResolution) {
    // The hands and feet piece: the box's top-left quarter red, its
    // bottom-right quarter blue, the rest green.
    for (unsigned resolution : {0u, 1u}) {
        SCOPED_TRACE(resolution);
        const uint32_t s = resolution + 1;
        // The picture has the size of the bounding box (128, 128)-(384, 256), that is 256 x 128,
        // or 128 x 64 at half resolution.
        HGrTexture piece = Picture({256 / s, 128 / s}, [s](uint32_t x, uint32_t y) {
            return x < 128 / s && y < 64 / s ? kRed : x >= 128 / s && y >= 64 / s ? kBlue : kGreen;
        });
        // Filled with zero, so any texel the blit leaves alone reads 0.
        HGrTexture dest = Solid({512 / s, 256 / s}, 0);
        Composite::TextureBlit(dest, piece, 1, 0, 0, 6, resolution, 0);
        Settle();
        // (128, 128)-(256, 192) takes the box's top-left quarter, (256, 192)-(384, 256) its bottom-right.
        EXPECT_EQ(Texel(dest, 130 / s, 130 / s), kRed);
        // The probes lie two texels inside the corners, so they stay inside when halved: (254,
        // 190) becomes (127, 95), the last texel before the rectangle's end at (128, 96).
        EXPECT_EQ(Texel(dest, 254 / s, 190 / s), kRed);
        EXPECT_EQ(Texel(dest, 258 / s, 194 / s), kBlue);
        EXPECT_EQ(Texel(dest, 382 / s, 254 / s), kBlue);
        // Outside the rectangles nothing is painted, though the box covers it.
        EXPECT_EQ(Texel(dest, 300 / s, 140 / s), 0u);
        // This point falls in the box's green bottom-left quarter, so copying the box whole
        // instead of by rectangles would show here. (100, 100) lies outside the box altogether.
        EXPECT_EQ(Texel(dest, 140 / s, 220 / s), 0u);
        EXPECT_EQ(Texel(dest, 100 / s, 100 / s), 0u);
        GrTextureClose(piece);
        GrTextureClose(dest);
    }
}

TEST_F(CpsTexTest, APieceWithoutRectanglesOrWithBadArgumentsPaintsNothing) {
    HGrTexture piece = Solid({128, 128}, kRed);
    HGrTexture dest = Solid({512, 512}, 0);
    Composite::TextureBlit(dest, piece, 1, 0, 1, 7, 0, 0);  // no cape on the main texture
    Composite::TextureBlit(dest, piece, 0, 0, 1, 0, 0, 0);  // profession 0 has no rectangles
    // The masked path must also stop at the empty rectangle list, before it sizes a work texture
    // from the invalid box.
    Composite::ITextureBlit(dest, piece, 0, 0, 1, 0, 0, 0, {{0, 1, 0, 1, 1}}, piece);
    // From here on each call has one argument just out of range: profession 11, sex 2, blit id 6,
    // component 8 and resolution 2.
    Composite::TextureBlit(dest, piece, 11, 0, 1, 0, 0, 0);
    Composite::TextureBlit(dest, piece, 1, 2, 1, 0, 0, 0);
    Composite::TextureBlit(dest, piece, 1, 0, 6, 0, 0, 0);
    Composite::TextureBlit(dest, piece, 1, 0, 1, 8, 0, 0);
    Composite::ITextureBlit(dest, piece, 1, 0, 1, 0, 2, 0, {{0, 1, 0, 1, 1}}, nullptr);
    Settle();
    for (uint32_t y = 0; y < 512; y += 8)
        for (uint32_t x = 0; x < 512; x += 8)
            ASSERT_EQ(Texel(dest, x, y), 0u) << x << ", " << y;
    // One line for each of the five calls out of range; the three without rectangles are valid and
    // log nothing.
    EXPECT_EQ(TestLogTake(m_log).size(), 5u);
    GrTextureClose(piece);
    GrTextureClose(dest);
}

TEST_F(CpsTexTest, ARecolouredPieceTakesTheColourOnlyWhereItsMaskIs) {
    const ConstColorAdjust black = {{-1, 1, 0, 1, 1}};  // brightness down to nothing
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked);
        // The face of the main texture, (0, 0)-(128, 128); the mask covers its left half.
        HGrTexture piece = Solid({128, 128}, kGreen);
        // Only the alpha of the mask counts: opaque for x below 64, zero beyond.
        HGrTexture mask = Picture({128, 128}, [](uint32_t x, uint32_t) { return x < 64 ? 0xFF000000u : 0u; });
        HGrTexture dest = CompositeCreateTexture(1, 0, GR_TEXTURE_ENABLE_MODIFICATION);
        Composite::ITextureBlit(dest, piece, 1, 0, 1, 0, 0, 0, black, masked ? mask : nullptr);
        // Read through a plain copy of the block-compressed composite texture.
        HGrTexture seen = Solid({512, 512}, 0x12345678);
        // Queued after the piece's blits, so it copies their result. The odd starting colour of
        // the copy shows that the zero read at (200, 10) really came from dest.
        GrTextureBltFull(seen, {0, 0}, dest, 0);
        Settle();
        EXPECT_EQ(Texel(seen, 10, 10), 0xFF000000u);
        // At x = 100 the mask's alpha is 0, so the green original stays; without a mask the whole
        // face turns black.
        EXPECT_EQ(Texel(seen, 100, 100), masked ? kGreen : 0xFF000000u);
        EXPECT_EQ(Texel(seen, 200, 10), 0u);  // beyond the face: the blank texture's zero fill
        EXPECT_TRUE(TestLogTake(m_log).empty());
        for (HGrTexture t : {piece, mask, dest, seen})
            GrTextureClose(t);
    }
}

}  // namespace
