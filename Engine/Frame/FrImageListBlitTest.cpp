// Frame image lists filled at run time through the renderer's textures:
// images set from a texture, blitted into, copied between lists and read
// back as textures of their own.
#include "Engine/Frame/FrameImageList.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

// Runs against real textures: with the renderer's hooks installed, pages are created, blitted to
// and read back.
class FrameImageListBlitTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        // Has to come before m_source is made, since createImage is itself one of these hooks.
        FrameInstallRendererHooks();
        // An 8 x 8 source whose texel (x, y) is 0xFF00yyxx.
        uint32_t texels[64];
        for (uint32_t i = 0; i < 64; ++i)
            texels[i] = 0xFF000000 | (i / 8) << 8 | (i % 8);
        m_source = FrameTextureHooksGet().createImage(texels, 8, 8,
                                                      GR_TEXTURE_BLIT_SOURCE | GR_TEXTURE_NO_MIP_LEVELS);
        ASSERT_TRUE(m_source);
    }
    // Undoes SetUp backwards: textures and cached art go while the hooks are still in place, and
    // the base fixture goes last.
    void TearDown() override {
        GrTextureClose(m_source);
        FrameArtCacheClear();
        FrameSetTextureHooks(nullptr);
        FrameTextSetSheetMaterialFunc(nullptr);
        FrameSysTest::TearDown();
    }

    // The image read back as a texture of its own: its top-left w x h
    // texels, rows first.
    std::vector<uint32_t> Image(HFrameImageList list, uint32_t index, uint32_t w, uint32_t h) {
        // FrameImageListGetImage asserts on both pointers, so they are passed although the values
        // are not used here.
        MathVec2 size, pos;
        HGrTexture image = FrameImageListGetImage(list, index, &size, &pos);
        EXPECT_TRUE(image);
        GrTextureUpdate();
        Coord2u dims;
        uint32_t levels, flags;
        GrTextureGetInfo(image, &dims, &levels, &flags);
        // The texture's sides are rounded up to powers of two and may exceed w and h, so it is
        // read whole, at four bytes a texel, and cropped below.
        std::vector<uint32_t> all(size_t(dims.x) * dims.y);
        EXPECT_TRUE(GrTextureDdiBlt(GrTextureGetId(image), all.data(), GR_FORMAT_A8R8G8B8, dims.x * 4, 0));
        GrTextureClose(image);
        std::vector<uint32_t> out;
        // Steps through the full texture by its own width, dims.x, not by w.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                out.push_back(all[size_t(y) * dims.x + x]);
        return out;
    }

    HGrTexture m_source = nullptr;
};

TEST_F(FrameImageListBlitTest, SetImageCopiesTheSourceRectangleOfTheImageDims) {
    HFrameImageList list = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {4, 4});
    // The first index is spent so that the image under test is index 1, on page 1, and a mix-up of
    // pages would show.
    FrameImageListAllocIndex(list);
    const uint32_t index = FrameImageListAllocIndex(list);
    // Reads source columns 4 to 7 and rows 2 to 5, so the last texel of the image is source (7,
    // 5).
    FrameImageListSetImage(list, index, m_source, {4, 2}, 0, 0);
    const std::vector<uint32_t> image = Image(list, index, 4, 4);
    EXPECT_EQ(image[0], 0xFF000204u);   // source (4, 2)
    EXPECT_EQ(image[15], 0xFF000507u);  // source (7, 5)
    MathVec2 size, pos;
    HGrTexture whole = FrameImageListGetImage(list, index, &size, &pos);
    // A 4-texel image in a 4-texel texture: 4 - 1 = 3 texels wide, starting half a texel in.
    EXPECT_FLOAT_EQ(size.x, 3.0f / 4);
    EXPECT_FLOAT_EQ(pos.x, 0.5f / 4);
    GrTextureClose(whole);
    FrameImageListClose(list);
}

TEST_F(FrameImageListBlitTest, BlitPlacesACallersRectangleAtAnOffsetAndMayBlend) {
    HFrameImageList list = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {4, 4});
    const uint32_t index = FrameImageListAllocIndex(list);
    FrameImageListSetImage(list, index, m_source, {0, 0}, 0, 0);
    // The 2 x 2 corner of the source lands at offset (2, 2), filling the image's last two columns
    // and rows; texel (2, 2) is therefore source (6, 6).
    const uint32_t rect[4] = {6, 6, 8, 8};
    FrameImageListBlitImage(list, index, {2, 2}, m_source, rect, 0, 0);
    std::vector<uint32_t> image = Image(list, index, 4, 4);
    // Still the texel from SetImage, as the smaller blit must not touch the rest.
    EXPECT_EQ(image[0], 0xFF000000u);
    EXPECT_EQ(image[2 * 4 + 2], 0xFF000606u);
    EXPECT_EQ(image[3 * 4 + 3], 0xFF000707u);
    // A half-transparent white blended over by its alpha.
    uint32_t white[16];
    for (uint32_t& t : white)
        t = 0x80FFFFFF;
    HGrTexture veil =
        FrameTextureHooksGet().createImage(white, 4, 4, GR_TEXTURE_BLIT_SOURCE | GR_TEXTURE_NO_MIP_LEVELS);
    const uint32_t one[4] = {0, 0, 1, 1};
    // Flag bit 0 blends and bit 1 is clear, so this goes to the first layer. Texel (0, 0) had blue
    // 0, and white at alpha 0x80 brings it to about 128.
    FrameImageListBlitImage(list, index, {0, 0}, veil, one, 0, 1);
    image = Image(list, index, 4, 4);
    EXPECT_NEAR(double(image[0] & 0xFF), 128, 10);  // about half way: the blitter rounds its own way
    EXPECT_EQ(image[1], 0xFF000001u);  // outside the blit
    GrTextureClose(veil);
    FrameImageListClose(list);
}

TEST_F(FrameImageListBlitTest, CopyTakesTheSourceListsImage) {
    HFrameImageList from = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {4, 4});
    HFrameImageList to = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {4, 4});
    const uint32_t source = FrameImageListAllocIndex(from);
    // Puts the destination on page 1 while the source is on page 0, so confusing the two indices
    // would fail the comparison.
    FrameImageListAllocIndex(to);
    const uint32_t dest = FrameImageListAllocIndex(to);
    FrameImageListSetImage(from, source, m_source, {1, 3}, 0, 0);
    FrameImageListCopyImage(to, dest, from, source, 0);
    EXPECT_EQ(Image(to, dest, 4, 4), Image(from, source, 4, 4));
    // Equality alone would also hold for two blank images; this ties the copy to source texel (1,
    // 3).
    EXPECT_EQ(Image(to, dest, 1, 1)[0], 0xFF000301u);
    HFrameImageList other = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {8, 4});
    const uint32_t wide = FrameImageListAllocIndex(other);
    // Only the width differs, 8 against 4, which is enough to trip the assert. The death test runs
    // in a child process, so the lists are still whole here and get closed below.
    EXPECT_DEATH(FrameImageListCopyImage(other, wide, from, source, 0), "m_imgDims == srcList.m_imgDims");
    FrameImageListClose(other);
    FrameImageListClose(from);
    FrameImageListClose(to);
}

// The second layer (flags bit 1) is its own page; reading the image back
// blends it over the first.
TEST_F(FrameImageListBlitTest, SecondLayerIsBlendedOverTheFirstInTheImage) {
    HFrameImageList list = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {4, 4});
    // The second layer must exist before a blit with bit 1 set, because PlaceOf asserts on the
    // layer number.
    FrameImageListAdd(list, GR_FORMAT_A8R8G8B8, 13, 0);
    const uint32_t index = FrameImageListAllocIndex(list);
    FrameImageListSetImage(list, index, m_source, {0, 0}, 0, 0);
    uint32_t red[16];
    for (uint32_t& t : red)
        t = 0xFFFF0000;
    HGrTexture top =
        FrameTextureHooksGet().createImage(red, 4, 4, GR_TEXTURE_BLIT_SOURCE | GR_TEXTURE_NO_MIP_LEVELS);
    const uint32_t one[4] = {0, 0, 1, 1};
    // 2 selects the second layer without blending; one red texel goes to (3, 0) and the remainder
    // of that page stays as created.
    FrameImageListBlitImage(list, index, {3, 0}, top, one, 0, 2);
    const std::vector<uint32_t> image = Image(list, index, 4, 1);
    EXPECT_EQ(image[0], 0xFF000000u);  // the second layer's page is clear there
    // The opaque red hides the first layer's texel, while image[0] shows it through.
    EXPECT_EQ(image[3], 0xFFFF0000u);
    GrTextureClose(top);
    FrameImageListClose(list);
}

}  // namespace
