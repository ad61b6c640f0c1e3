/*
 * Checks which texture each lookup hands out and what it logs on the way. The fixture puts a
 * recorder in place of the model operations and a map in place of the item source, so that the
 * tests choose which models have a picture, a mask or both. Comparing texture ids tells a picture
 * handed through unchanged from a newly made one. The recorder's request list shows whether a
 * model was asked for at all, and the log queue which fallback was taken.
 */
#include "Game/Composite/CpsUiTexture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"
#include "Game/Const/ConstItem.h"

namespace {

constexpr uint32_t kModel = 0x530000, kBare = 0x530010, kMaskOnly = 0x530020;

// FakeItem hands out pointers into this map, so entries have to stay until the test is over.
std::map<uint32_t, ItemData> s_items;
const ItemData* FakeItem(uint32_t itemId) {
    auto found = s_items.find(itemId);
    return found == s_items.end() ? nullptr : &found->second;
}

class CpsUiTextureTest : public ::testing::Test {
protected:
    // Sets up three kinds of model: kModel has picture and mask, kBare only a picture, kMaskOnly
    // only a mask. A file id in neither map stands for a model with nothing for the interface.
    void SetUp() override {
        TestCompositeRecorderInstall(&m_rec);
        CompositeSetItemSource(FakeItem);
        m_log = LogQueueCreate(0);
        m_rec.pictures[kModel] = TestCompositeSolidTexture({64, 64}, 0xFF3060C0, GR_FORMAT_DXT3);
        // Alpha 0xFF everywhere lets the dye cover the whole picture. The black does not matter,
        // because the mask is copied with the destination's colours preserved.
        m_rec.masks[kModel] = TestCompositeSolidTexture({64, 64}, 0xFF000000, GR_FORMAT_A8R8G8B8);
        m_rec.pictures[kBare] = TestCompositeSolidTexture({32, 32}, 0xFF808080, GR_FORMAT_DXT3);
        m_rec.masks[kMaskOnly] = TestCompositeSolidTexture({64, 64}, 0xFF000000, GR_FORMAT_A8R8G8B8);
    }
    // The fixture owns the textures in both maps and closes them first, then lets the queued
    // changes run out. The item source is unhooked before s_items is cleared, so nothing can look
    // up an item in between.
    void TearDown() override {
        for (auto* table : {&m_rec.pictures, &m_rec.masks})
            for (auto& [file, texture] : *table)
                GrTextureClose(texture);
        CompositeReset();
        ASSERT_TRUE(TestCompositeSettleTextures());
        CompositeSetItemSource(nullptr);
        TestCompositeRecorderInstall(nullptr);
        LogQueueDestroy(m_log);
        s_items.clear();
    }
    // Takes the messages out of the queue: the loops below count on each pass seeing only its own.
    std::vector<std::string> Log() { return TestLogTake(m_log); }
    static uint32_t IdOf(HGrTexture texture) { return GrTextureGetId(texture); }
    static const CGrTexture2dData* DataOf(HGrTexture texture) {
        return GrTexture2dDataOf(GrTextureLookup(texture));
    }

    TestCompositeRecorder m_rec;
    LogQueue* m_log = nullptr;
};

TEST_F(CpsUiTextureTest, AModelsPictureIsGivenAsItIsWithoutADye) {
    HGrTexture texture = CompositeLoadUiTexture(kModel, 0);
    ASSERT_TRUE(texture);
    // An equal id means the picture itself came back, although kModel has a mask that a dye could
    // have used.
    EXPECT_EQ(IdOf(texture), IdOf(m_rec.pictures[kModel]));
    GrTextureClose(texture);
    texture = CompositeLoadUiTexture(kBare, 0);  // no mask at all
    EXPECT_EQ(IdOf(texture), IdOf(m_rec.pictures[kBare]));
    GrTextureClose(texture);
    EXPECT_TRUE(Log().empty());
}

TEST_F(CpsUiTextureTest, WithoutAPictureOrWithAMaskAloneTheDefaultPictureIsGiven) {
    for (uint32_t file : {0x530030u, kMaskOnly}) {
        // Cleared so that the comparison below sees the request of this pass alone.
        m_rec.pictureRequests.clear();
        HGrTexture texture = CompositeLoadUiTexture(file, 0);
        ASSERT_TRUE(texture) << file;
        EXPECT_EQ(m_rec.pictureRequests, std::vector<uint32_t>{file});
        GrTextureClose(texture);
        // Logged, and the default picture and mask are read (this test has
        // no archive to read them from).
        const std::vector<std::string> log = Log();
        // One line comes from the missing picture and one from each default file that cannot be
        // read. The texture handle is still not null.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_NE(log[0].find("missing ui texture"), std::string::npos) << log[0];
        EXPECT_NE(log[1].find("File 54560 "), std::string::npos) << log[1];
        EXPECT_NE(log[2].find("File 54561 "), std::string::npos) << log[2];
    }
}

TEST_F(CpsUiTextureTest, ACompositeIdShowsItsGeometrysPictureOrAWhiteTexture) {
    TestCompositeData data;
    TestCompositeItem shared;
    shared.type = 14;
    shared.file[COMPOSITE_FILE_GEOMETRY] = 0x540000;
    shared.file[COMPOSITE_FILE_SHARED_GEOMETRY] = kModel;  // item pictures prefer it
    const uint16_t sharedId = data.AddItem(shared);
    TestCompositeItem none;
    none.type = 14;
    const uint16_t noneId = data.AddItem(none);
    ASSERT_TRUE(data.Load());
    // The shared geometry in slot 10 wins over slot 0, so the picture asked for is that of kModel
    // and not of 0x540000.
    HGrTexture texture = CompositeLoadUiTexture(sharedId, ITEM_FLAG_COMPOSITE);
    EXPECT_EQ(m_rec.pictureRequests, std::vector<uint32_t>{kModel});
    GrTextureClose(texture);
    // Three ways to have no geometry: a record without files, id 0, and an id beyond the table.
    for (uint32_t id : {uint32_t(noneId), 0u, 0xFFFFu}) {
        texture = CompositeLoadUiTexture(id, ITEM_FLAG_COMPOSITE);
        ASSERT_TRUE(texture) << id;
        GrTextureClose(texture);
        const std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), 1u) << id;
        EXPECT_NE(log[0].find("does not have geometry"), std::string::npos) << log[0];
    }
    // Still the one request from sharedId: the white texture is returned before any model is asked
    // for a picture.
    EXPECT_EQ(m_rec.pictureRequests.size(), 1u);
}

TEST_F(CpsUiTextureTest, ADyedPictureIsASixtyFourSquareRecolouredCopy) {
    // A dye of the new encoding that names a colour with a hue shift.
    uint32_t colour = 1;
    ConstColorAdjust dye;
    // Values that do not unpack, or whose v[2] lies outside 0.5 to 5.5, are passed over, because
    // the texel comparison below needs a dye that clearly changes the colour.
    while (colour < 0x10000 &&
           (!ConstItemColorUnpack(colour, ITEM_FLAG_NEW_COLOR, 43, &dye) || dye.v[2] < 0.5f || dye.v[2] > 5.5f))
        ++colour;
    // Fails if the search found nothing, and also makes sure that the cast to 16 bits below loses
    // nothing.
    ASSERT_LT(colour, 0x10000u);
    // The tint 43 has to match the one used in the search, or the item would unpack to another
    // dye.
    s_items[800] = ItemData{kModel, 0, 43, uint16_t(colour), 0, ITEM_FLAG_NEW_COLOR, 0};
    HGrTexture dyed = CompositeLoadItemUiTexture(800);
    ASSERT_TRUE(dyed);
    EXPECT_NE(IdOf(dyed), IdOf(m_rec.pictures[kModel]));
    EXPECT_EQ(DataOf(dyed)->m_format, uint32_t(GR_FORMAT_DXT3));
    EXPECT_EQ(DataOf(dyed)->m_dims.x, COMPOSITE_UI_DYED_SIDE);
    EXPECT_EQ(DataOf(dyed)->m_dims.y, COMPOSITE_UI_DYED_SIDE);
    // The blits are queued, so they must have run before the log is judged and texels are read.
    ASSERT_TRUE(TestCompositeSettleTextures());
    EXPECT_TRUE(Log().empty());  // every blit had its kernel
    // The mask covers the whole picture: every texel takes the dye.
    EXPECT_NE(TestCompositeTexel(dyed, 10, 10) & 0xFFFFFF, TestCompositeTexel(m_rec.pictures[kModel], 10, 10) & 0xFFFFFF);
    EXPECT_EQ(TestCompositeTexel(dyed, 10, 10) >> 24, 0xFFu);
    GrTextureClose(dyed);
    // The identity colour leaves the picture as it is; an unknown item gives nothing.
    s_items[801] = ItemData{kModel, 0, 0, 0, 0, ITEM_FLAG_NEW_COLOR, 0};
    HGrTexture plain = CompositeLoadItemUiTexture(801);
    EXPECT_EQ(IdOf(plain), IdOf(m_rec.pictures[kModel]));
    GrTextureClose(plain);
    // Item 802 is looked up and not found, while item 0 never reaches the source.
    EXPECT_EQ(CompositeLoadItemUiTexture(802), nullptr);
    EXPECT_EQ(CompositeLoadItemUiTexture(0), nullptr);
}

}  // namespace
