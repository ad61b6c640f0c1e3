// Player composites painting their pieces into their composite textures:
// which regions each piece covers at either resolution, the armour over
// the base, and provisional textures repainted once their files arrive.
#include "Game/Composite/CpsPlayer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstItem.h"

namespace {

constexpr uint32_t kFaceSkin = 0x520000, kLegsSkin = 0x520010, kCoatMain = 0x520020;  // companions at + 1
constexpr uint32_t kSecondFaceSkin = 0x520030;
constexpr uint32_t kGreen = 0xFF00FF00;

std::map<uint32_t, ItemData> s_items;
const ItemData* FakeItem(uint32_t itemId) {
    auto found = s_items.find(itemId);
    return found == s_items.end() ? nullptr : &found->second;
}

class CpsPlayerPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        TestCompositeRecorderInstall(&m_rec);
        CompositeSetItemSource(FakeItem);
        m_log = LogQueueCreate(0);
        // Profession 1 of race 0: every piece a character needs, the face
        // and legs with skin pictures, and a coat with a main picture.
        for (unsigned type = 1; type <= 13; ++type) {
            TestCompositeItem piece;
            piece.type = type;
            piece.profession = 1;
            piece.file[COMPOSITE_FILE_GEOMETRY] = 0x100000 + type;
            piece.file[COMPOSITE_FILE_SEX_STRIDE] = 0x100100 + type;
            if (type == 11)
                piece.file[COMPOSITE_FILE_TEX0] = kFaceSkin;
            if (type == 3)
                piece.file[COMPOSITE_FILE_TEX0] = kLegsSkin;
            m_data.AddToList(0, 1, type, m_data.AddItem(piece));
        }
        // A second face (face value 1), with a skin picture of its own.
        TestCompositeItem face;
        face.type = 11;
        face.profession = 1;
        face.file[COMPOSITE_FILE_GEOMETRY] = 0x100200;
        face.file[COMPOSITE_FILE_SEX_STRIDE] = 0x100300;
        face.file[COMPOSITE_FILE_TEX0] = kSecondFaceSkin;
        m_data.AddToList(0, 1, 11, m_data.AddItem(face));
        TestCompositeItem coat;
        coat.type = 14;  // component 6, the hands and feet
        coat.profession = 1;
        coat.extraHeader = COMPOSITE_HEADER_OVERLAY;
        coat.file[COMPOSITE_FILE_GEOMETRY] = 0x710000;
        coat.file[COMPOSITE_FILE_TEX1] = kCoatMain;
        s_items[501] = ItemData{m_data.AddItem(coat), 0, 0, 0, 0, ITEM_FLAG_COMPOSITE, 0};
        ASSERT_TRUE(m_data.Load());
    }
    void TearDown() override {
        CompositeReset();
        ASSERT_TRUE(TestCompositeSettleTextures());
        EXPECT_TRUE(m_rec.models.empty());
        CompositeSetItemSource(nullptr);
        TestCompositeRecorderInstall(nullptr);
        LogQueueDestroy(m_log);
        s_items.clear();
    }
    // Pictures and their half-size companions. (A piece whose file never
    // comes stays queued: the texture waits for the download.)
    static void StorePictures(std::initializer_list<uint32_t> files, Coord2u dims, uint32_t colour) {
        for (uint32_t file : files) {
            ASSERT_TRUE(TestCompositeStore(file, TestCompositePictureFile(dims, colour)));
            ASSERT_TRUE(TestCompositeStore(file + 1, TestCompositePictureFile({dims.x / 2, dims.y / 2}, colour)));
        }
    }
    static uint32_t Appearance() { return CharDataAppearanceSet(3, 1); }  // profession 1

    TestDefaultArchive m_archive{"hm-cps-paint"};
    TestCompositeRecorder m_rec;
    TestCompositeData m_data;
    LogQueue* m_log = nullptr;
};

TEST_F(CpsPlayerPaintTest, EachPieceCoversItsRegionsAtEitherResolution) {
    StorePictures({kFaceSkin, kLegsSkin}, {128, 128}, 0xFFC08060);
    StorePictures({kCoatMain}, {256, 128}, kGreen);
    for (unsigned resolution : {0u, 1u}) {
        SCOPED_TRACE(resolution);
        const uint32_t s = resolution + 1;
        HCompositePlayer handle = CompositeCreatePlayer(0, resolution, Appearance(), {0, 0, 0}, nullptr, nullptr);
        auto* player = dynamic_cast<CICompositePlayer*>(
            static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(CompositeSetEquipSlot(CompositeOf(handle), 2, 501, 0));
        CompositeUpdate();
        ASSERT_TRUE(TestCompositeSettleTextures());
        HGrTexture skin = player->GetCompositeTexture(0), main = player->GetCompositeTexture(1);
        ASSERT_TRUE(skin && main && player->GetCompositeTexture(2));
        // The skin texture: the face at (0, 0)-(128, 128) and the legs at
        // (256, 0)-(384, 128), recoloured by the skin; nothing between.
        EXPECT_EQ(TestCompositeTexel(skin, 60 / s, 60 / s) >> 24, 0xFFu);
        EXPECT_EQ(TestCompositeTexel(skin, 300 / s, 60 / s) >> 24, 0xFFu);
        EXPECT_EQ(TestCompositeTexel(skin, 200 / s, 60 / s) & 0xFFFFFF, 0u);
        EXPECT_EQ(TestCompositeTexel(skin, 450 / s, 200 / s) & 0xFFFFFF, 0u);
        // The main texture: the coat's two rectangles of the hands and feet.
        EXPECT_EQ(TestCompositeTexel(main, 300 / s, 400 / s), kGreen);
        EXPECT_EQ(TestCompositeTexel(main, 450 / s, 500 / s), kGreen);
        EXPECT_EQ(TestCompositeTexel(main, 450 / s, 400 / s), 0u);
        EXPECT_EQ(TestCompositeTexel(main, 60 / s, 60 / s), 0u);
        EXPECT_FALSE(player->IsDirty());
        HandleClose(HandleRecOf(handle));
    }
}

// The figure wears what is painted: the model is made with the three
// composite textures and the environment cube in its blit slots, and holds
// its own handle on each (as the model layer does), so every repaint must
// reach it again: a new face's colour shows in the model's skin texture,
// and the cloth texture nobody repainted is not handed again.
TEST_F(CpsPlayerPaintTest, TheModelWearsTheCompositeTexturesAsTheyArePainted) {
    StorePictures({kFaceSkin, kLegsSkin}, {128, 128}, 0xFFC08060);
    StorePictures({kSecondFaceSkin}, {128, 128}, 0xFF2040E0);
    StorePictures({kCoatMain}, {256, 128}, kGreen);
    m_rec.envCube = TestCompositeSolidTexture({8, 8}, 0xFF8890A0, GR_FORMAT_A8R8G8B8);
    HModel model = nullptr;
    HCompositePlayer handle = CompositeCreatePlayer(0, 0, Appearance(), {0, 0, 0}, &model, nullptr);
    auto* player = dynamic_cast<CICompositePlayer*>(
        static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(model, nullptr);
    const TestCompositeModel& made = TestCompositeModelOf(model);
    ASSERT_TRUE(made.composite);
    for (unsigned blit = 0; blit < 3; ++blit)
        EXPECT_NE(made.blits[blit], nullptr) << blit;
    ASSERT_NE(made.blits[COMPOSITE_BLIT_ENV_CUBE], nullptr);
    EXPECT_EQ(GrTextureGetId(made.blits[COMPOSITE_BLIT_ENV_CUBE]), GrTextureGetId(m_rec.envCube));
    EXPECT_EQ(made.blits[3], nullptr);
    EXPECT_EQ(made.blits[5], nullptr);
    ASSERT_TRUE(CompositeSetEquipSlot(CompositeOf(handle), 2, 501, 0));
    CompositeUpdate();
    ASSERT_TRUE(TestCompositeSettleTextures());
    const TestCompositeModel& worn = TestCompositeModelOf(model);
    EXPECT_EQ(worn.blitHandovers[0], 1u);
    EXPECT_EQ(worn.blitHandovers[1], 1u);
    EXPECT_EQ(worn.blitHandovers[2], 0u);  // nothing paints the cape yet
    const uint32_t firstFace = TestCompositeTexel(worn.blits[0], 60, 60);
    EXPECT_EQ(firstFace >> 24, 0xFFu);
    EXPECT_NE(firstFace & 0xFFFFFF, 0u);
    EXPECT_EQ(TestCompositeTexel(worn.blits[1], 300, 400), kGreen);

    ASSERT_EQ(CompositeSetAppearance(handle, Appearance() | CharDataAppearanceSet(COMPOSITE_APP_FACE, 1), nullptr),
              1);
    CompositeUpdate();
    ASSERT_TRUE(TestCompositeSettleTextures());
    const TestCompositeModel& repainted = TestCompositeModelOf(model);
    EXPECT_EQ(repainted.blitHandovers[0], 2u);
    EXPECT_EQ(repainted.blitHandovers[1], 1u);  // no cloth was repainted
    const uint32_t secondFace = TestCompositeTexel(repainted.blits[0], 60, 60);
    EXPECT_NE(secondFace, firstFace);
    EXPECT_EQ(secondFace, TestCompositeTexel(player->GetCompositeTexture(0), 60, 60));
    // The legs painted before are still there.
    EXPECT_EQ(TestCompositeTexel(repainted.blits[0], 300, 60), TestCompositeTexel(player->GetCompositeTexture(0), 300, 60));
    CompositeModel().close(model);
    HandleClose(HandleRecOf(handle));
    GrTextureClose(m_rec.envCube);
    m_rec.envCube = nullptr;
}

// A team's cape is drawn into the cape texture, which the model is handed
// once the composite next runs.
TEST_F(CpsPlayerPaintTest, TheCapeDrawnForATeamColourIsHandedToTheModel) {
    StorePictures({kFaceSkin, kLegsSkin}, {128, 128}, 0xFFC08060);
    StorePictures({ConstGuildGetShape(0)->fileId[0]}, {256, 128}, 0xFFE0E0E0);
    HModel model = nullptr;
    HCompositePlayer handle = CompositeCreatePlayer(0, 0, Appearance(), {0, 0, 0}, &model, nullptr);
    ASSERT_NE(model, nullptr);
    CompositeUpdate();
    EXPECT_EQ(TestCompositeModelOf(model).blitHandovers[2], 0u);
    CompositeSetTeamColor(handle, 3);
    CompositeUpdate();
    ASSERT_TRUE(TestCompositeSettleTextures());
    const TestCompositeModel& caped = TestCompositeModelOf(model);
    EXPECT_EQ(caped.blitHandovers[2], 1u);
    ASSERT_NE(caped.blits[2], nullptr);
    EXPECT_EQ(TestCompositeTexel(caped.blits[2], 20, 20) >> 24, 0xFFu);
    CompositeModel().close(model);
    HandleClose(HandleRecOf(handle));
}

TEST_F(CpsPlayerPaintTest, AProvisionalPieceKeepsTheCompositeDirtyUntilItsFileArrives) {
    // The legs are there; of the face only its half-size companion.
    StorePictures({kLegsSkin}, {128, 128}, 0xFFC08060);
    ASSERT_TRUE(TestCompositeStore(kFaceSkin + 1, TestCompositePictureFile({64, 64}, 0xFFC08060)));
    HCompositePlayer handle = CompositeCreatePlayer(0, 0, Appearance(), {0, 0, 0}, nullptr, nullptr);
    auto* player = dynamic_cast<CICompositePlayer*>(
        static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetPendingTextures(), 1u << COMPOSITE_COMP_FACE);
    CompositeUpdate();
    CompositeUpdate();
    EXPECT_TRUE(player->IsDirty());
    const size_t combines = m_rec.combines.size();

    ASSERT_TRUE(TestCompositeStore(kFaceSkin, TestCompositePictureFile({128, 128}, 0xFFC08060)));
    CompositeUpdate();
    EXPECT_EQ(player->GetPendingTextures(), 0u);
    EXPECT_FALSE(player->IsDirty());
    EXPECT_EQ(m_rec.combines.size(), combines + 1);  // the face's part rebuilt once
    CompositeUpdate();
    EXPECT_EQ(m_rec.combines.size(), combines + 1);
    HandleClose(HandleRecOf(handle));
}

TEST_F(CpsPlayerPaintTest, AFaceTakenOnByAnAppearanceChangeIsRepaintedOnceItsFileArrives) {
    // The first face is there; of the second only its half-size companion.
    StorePictures({kFaceSkin, kLegsSkin}, {128, 128}, 0xFFC08060);
    ASSERT_TRUE(TestCompositeStore(kSecondFaceSkin + 1, TestCompositePictureFile({64, 64}, 0xFFC08060)));
    HCompositePlayer handle = CompositeCreatePlayer(0, 0, Appearance(), {0, 0, 0}, nullptr, nullptr);
    auto* player = dynamic_cast<CICompositePlayer*>(
        static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
    ASSERT_NE(player, nullptr);
    CompositeUpdate();
    ASSERT_EQ(player->GetPendingTextures(), 0u);
    ASSERT_FALSE(player->IsDirty());

    ASSERT_EQ(CompositeSetAppearance(handle, Appearance() | CharDataAppearanceSet(COMPOSITE_APP_FACE, 1), nullptr),
              1);
    EXPECT_EQ(player->GetPendingTextures(), 1u << COMPOSITE_COMP_FACE);
    CompositeUpdate();
    EXPECT_TRUE(player->IsDirty());

    ASSERT_TRUE(TestCompositeStore(kSecondFaceSkin, TestCompositePictureFile({128, 128}, 0xFFC08060)));
    CompositeUpdate();
    EXPECT_EQ(player->GetPendingTextures(), 0u);
    EXPECT_FALSE(player->IsDirty());
    HandleClose(HandleRecOf(handle));
}

}  // namespace
