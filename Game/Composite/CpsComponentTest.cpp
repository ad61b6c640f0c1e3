/*
 * Checks a component against composite records built in memory and small single-colour pictures
 * put in a test archive. Each test adds its record, loads the data, and then calls SetId with the
 * id it was given. One test compares the resulting flags, one follows a texture from provisional
 * to full, and one paints into real composite textures and reads texels back. Texture work has to
 * be settled before texels are read.
 */
#include "Game/Composite/CpsComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"

namespace {

// The ids lie 0x10 apart, so a companion at + 1 does not collide with another picture.
constexpr uint32_t kSkin = 0x510000, kMain = 0x510010, kMask = 0x510020;  // companions at + 1
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

std::vector<uint8_t> PictureFile(Coord2u dims, uint32_t colour) {
    return TestCompositePictureFile(dims, colour);
}
// A failed ASSERT returns only from this helper; the calling test is marked failed but runs on.
void Store(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(TestCompositeStore(fileId, bytes));
}
void Settle() {
    ASSERT_TRUE(TestCompositeSettleTextures());
}
// The size argument is unnamed and unused; at the call sites it merely shows how large the texture
// is.
uint32_t TexelOf(HGrTexture texture, Coord2u, uint32_t x, uint32_t y) {
    return TestCompositeTexel(texture, x, y);
}

class CpsComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    // The record data and cached textures go first, then the outstanding texture work is settled,
    // and the log queue is destroyed last so that it outlives them.
    void TearDown() override {
        CompositeDataClear();
        CompositeCacheClear();
        Settle();
        LogQueueDestroy(m_log);
    }
    TestDefaultArchive m_archive{"hm-cps-component"};
    LogQueue* m_log = nullptr;
};

TEST_F(CpsComponentTest, BodyPartsAlwaysTakeTheirColoursThroughMasksArmourOnlyWithThem) {
    struct Case {
        uint32_t type;
        unsigned mainMaskSlot, skinMaskSlot;  // 0: none
        uint32_t extraHeader;
        uint32_t flags;
    };
    // Types 11 and 3 get both colour flags without any mask file. Type 14 without masks gets none,
    // and type 19 gets colour B from the header bit alone.
    const Case cases[] = {
        {11, 0, 0, 0, COMPOSITE_COMPONENT_COLOUR_A_MASKED | COMPOSITE_COMPONENT_COLOUR_B_MASKED},
        {3, 0, 0, COMPOSITE_HEADER_OVERLAY,
         COMPOSITE_COMPONENT_COLOUR_A_MASKED | COMPOSITE_COMPONENT_COLOUR_B_MASKED | COMPOSITE_COMPONENT_OVERLAY},
        {14, 0, 0, 0, 0},
        {14, COMPOSITE_FILE_MASK1, 0, 0, COMPOSITE_COMPONENT_COLOUR_A_MASKED},
        {16, 0, COMPOSITE_FILE_MASK0, 0, COMPOSITE_COMPONENT_COLOUR_B_MASKED},
        {19, 0, 0, COMPOSITE_HEADER_SKIN_MASK, COMPOSITE_COMPONENT_COLOUR_B_MASKED},
    };
    for (const Case& c : cases) {
        TestCompositeData data;
        TestCompositeItem item;
        item.type = c.type;
        item.extraHeader = c.extraHeader;
        item.file[COMPOSITE_FILE_GEOMETRY] = 0x777;
        if (c.mainMaskSlot)
            item.file[c.mainMaskSlot] = kMask;
        if (c.skinMaskSlot)
            item.file[c.skinMaskSlot] = kMask;
        const uint16_t id = data.AddItem(item);
        // The data is loaded after the item is added, since SetId finds the record through the
        // loaded data.
        ASSERT_TRUE(data.Load());
        CompositeComponent component;
        ASSERT_TRUE(component.SetId(id, 0));
        // The whole word is compared, so a stray provisional bit would fail too, even though the
        // mask file is not stored in this test.
        EXPECT_EQ(component.flags, c.flags) << c.type;
        EXPECT_EQ(component.geometry, 0x777u);
        component.Clear();
        EXPECT_EQ(component.id, 0u);
        EXPECT_EQ(component.texture[COMPOSITE_TEX_MAIN_MASK], nullptr);
    }
}

TEST_F(CpsComponentTest, AProvisionalTextureIsReplacedOnceItsFileArrives) {
    TestCompositeData data;
    TestCompositeItem face;
    face.type = 10;
    // The stride by itself indexes the first entry of sex 1's block, its geometry; the pictures
    // follow it.
    face.file[COMPOSITE_FILE_SEX_STRIDE] = 0x777;
    face.file[COMPOSITE_FILE_SEX_STRIDE + COMPOSITE_FILE_TEX0] = kSkin;  // sex 1's skin picture
    const uint16_t id = data.AddItem(face);
    ASSERT_TRUE(data.Load());
    // Only the companion is stored, so the full-size request made by SetId has to settle for a
    // provisional texture.
    Store(kSkin + 1, PictureFile({32, 32}, kRed));

    CompositeComponent component;
    bool pending = false;
    ASSERT_TRUE(component.SetId(id, 1, 0, &pending));
    EXPECT_TRUE(pending);
    ASSERT_TRUE(component.texture[COMPOSITE_TEX_SKIN]);
    // The texture's id is kept, not the handle, to tell later whether the slot still shows the
    // same texture.
    const uint32_t provisional = GrTextureGetId(component.texture[COMPOSITE_TEX_SKIN]);
    component.ReloadTextures(&pending);
    EXPECT_TRUE(pending);  // still not downloaded
    EXPECT_EQ(GrTextureGetId(component.texture[COMPOSITE_TEX_SKIN]), provisional);

    // With the full picture in the archive, the next reload swaps the slot's texture and clears
    // its bit.
    Store(kSkin, PictureFile({64, 64}, kRed));
    component.ReloadTextures(&pending);
    EXPECT_FALSE(pending);
    EXPECT_NE(GrTextureGetId(component.texture[COMPOSITE_TEX_SKIN]), provisional);

    // At half resolution the companion itself is taken: never provisional.
    CompositeComponent half;
    ASSERT_TRUE(half.SetId(id, 1, 1, &pending));
    EXPECT_FALSE(pending);
    EXPECT_TRUE(half.flags & COMPOSITE_COMPONENT_HALF);
    // Sex 0 has no files in this record: no textures.
    CompositeComponent other;
    // The call still succeeds, because success depends on the record existing and not on its
    // having files for that sex.
    ASSERT_TRUE(other.SetId(id, 0));
    EXPECT_EQ(other.texture[COMPOSITE_TEX_SKIN], nullptr);
}

TEST_F(CpsComponentTest, APieceIsPaintedIntoTheSkinAndMainTexturesAtItsRectangles) {
    TestCompositeData data;
    TestCompositeItem face;
    face.type = 11;
    face.file[COMPOSITE_FILE_GEOMETRY] = 0x777;
    // TEX0 is the skin slot and TEX1 the main one. The different colours would reveal a picture
    // painted into the wrong composite texture.
    face.file[COMPOSITE_FILE_TEX0] = kSkin;
    face.file[COMPOSITE_FILE_TEX1] = kMain;
    const uint16_t id = data.AddItem(face);
    ASSERT_TRUE(data.Load());
    Store(kSkin, PictureFile({128, 128}, kRed));
    Store(kMain, PictureFile({128, 128}, kGreen));
    CompositeComponent component;
    // No colour is set on the component, so Paint takes the plain blits despite the masked flags,
    // and the exact picture colours can be expected below.
    ASSERT_TRUE(component.SetId(id, 0));
    const HGrTexture composite[2] = {CompositeCreateTexture(0, 0, GR_TEXTURE_ENABLE_MODIFICATION),
                                     CompositeCreateTexture(1, 0, GR_TEXTURE_ENABLE_MODIFICATION)};
    // The face of profession 1: (0, 0)-(128, 128) of both textures.
    component.Paint(composite, 1, 0, 0, 0);
    Settle();
    // Texel (60, 60) is inside the 128 by 128 rectangle; x = 200 here and y = 200 below are
    // outside it and must stay unpainted.
    EXPECT_EQ(TexelOf(composite[0], {512, 256}, 60, 60), kRed);
    // Alpha is masked off, so only the colour must be zero here; the main texture's check includes
    // alpha.
    EXPECT_EQ(TexelOf(composite[0], {512, 256}, 200, 60) & 0xFFFFFF, 0u);
    EXPECT_EQ(TexelOf(composite[1], {512, 512}, 60, 60), kGreen);
    EXPECT_EQ(TexelOf(composite[1], {512, 512}, 60, 200), 0u);
    // These two handles belong to the test; the component closes only its own textures.
    for (HGrTexture t : composite)
        GrTextureClose(t);
}

}  // namespace
