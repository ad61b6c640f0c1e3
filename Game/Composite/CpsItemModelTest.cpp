// Item models of armour pieces: which model an item on the ground gets (its
// shared model file, or its geometry on its profession's skeleton for the
// current character's sex), the piece painted with its dye into the model's
// texture, and the items and records that get no model, each logged.
#include "Game/Composite/CpsItemModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstItem.h"

namespace {

constexpr uint32_t kCoatMain = 0x530000, kCoatMask = 0x530010;  // their half-size companions at + 1
constexpr uint32_t kGreen = 0xFF00FF00;
// Must match what SetUp gives type 1, 0x100000 + 1 and 0x100100 + 1, because the builder takes the
// first type 1 entry of the profession's list as the skeleton.
constexpr uint32_t kSkeleton[2] = {0x100001, 0x100101};        // profession 1, race 0, per sex
constexpr uint32_t kLaterSkeleton[2] = {0x200001, 0x200101};   // profession 7 (a later chapter), race 1
constexpr uint32_t kCoat[2] = {0x710000, 0x710100};

// Item ids of the cases.
enum : uint32_t {
    // Starts above zero and counts up; SetUp gives each id but the last a record.
    kItemCoat = 501,
    kItemDyedCoat,
    kItemSecondSexOnly,
    kItemSharedModel,
    kItemNoGeometry,
    kItemNoSkeleton,
    kItemLaterChapter,
    kItemBodyPart,
    kItemNotComposite,
    // Has no entry in s_items, so FakeItem returns null for it.
    kItemUnknown,
};

// At namespace scope because the item source is a plain function and can't reach the fixture;
// SetUp fills it and TearDown empties it.
std::map<uint32_t, ItemData> s_items;
// The pointer leads into the map's own node, which later insertions don't move.
const ItemData* FakeItem(uint32_t itemId) {
    auto found = s_items.find(itemId);
    return found == s_items.end() ? nullptr : &found->second;
}

// Runs the composite module on recorded models, a fake item source and a small data file. Tests
// close the models they make, since TearDown expects the recorder to hold none.
class CpsItemModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        TestCompositeRecorderInstall(&m_rec);
        CompositeSetItemSource(FakeItem);
        m_log = LogQueueCreate(0);
        // Every piece a character of profession 1 and race 0 needs, both sexes.
        for (unsigned type = 1; type <= 13; ++type) {
            TestCompositeItem piece;
            piece.type = type;
            piece.profession = 1;
            piece.file[COMPOSITE_FILE_GEOMETRY] = 0x100000 + type;
            // The second sex's files lie COMPOSITE_FILE_SEX_STRIDE entries after the first's, so
            // this entry is its geometry.
            piece.file[COMPOSITE_FILE_SEX_STRIDE] = 0x100100 + type;
            const uint16_t id = m_data.AddItem(piece);
            m_data.AddToList(0, 1, type, id);
            // Any type outside armour would do: the builder must refuse the record although it has
            // geometry.
            if (type == 3)
                m_bodyPart = id;
        }
        TestCompositeItem later;
        later.type = 1;
        later.profession = 7;
        later.file[COMPOSITE_FILE_GEOMETRY] = kLaterSkeleton[0];
        later.file[COMPOSITE_FILE_SEX_STRIDE] = kLaterSkeleton[1];
        // Listed under race 1 only, so it is found only when the builder derives the race from the
        // profession's chapter (chapter 2 - 1 = 1) and doesn't assume race 0.
        m_data.AddToList(1, 7, 1, m_data.AddItem(later));

        TestCompositeItem coat;  // component 6, the hands and feet
        coat.type = 14;
        coat.profession = 1;
        coat.file[COMPOSITE_FILE_GEOMETRY] = kCoat[0];
        coat.file[COMPOSITE_FILE_TEX1] = kCoatMain;
        coat.file[COMPOSITE_FILE_MASK1] = kCoatMask;  // the dye takes the whole piece
        coat.file[COMPOSITE_FILE_SEX_STRIDE] = kCoat[1];
        coat.file[COMPOSITE_FILE_SEX_STRIDE + COMPOSITE_FILE_TEX1] = kCoatMain;
        coat.file[COMPOSITE_FILE_SEX_STRIDE + COMPOSITE_FILE_MASK1] = kCoatMask;
        const uint16_t coatId = m_data.AddItem(coat);
        // The records below are copies of the coat with one property changed, so that a differing
        // result can come only from that property.
        TestCompositeItem secondSex = coat;
        secondSex.file[COMPOSITE_FILE_GEOMETRY] = 0;
        TestCompositeItem shared = coat;
        // The geometry stays in place to show that the shared file takes precedence over it.
        shared.file[COMPOSITE_FILE_SHARED_GEOMETRY] = 0x720000;
        TestCompositeItem none = coat;
        none.file[COMPOSITE_FILE_GEOMETRY] = none.file[COMPOSITE_FILE_SEX_STRIDE] = 0;
        TestCompositeItem noSkeleton = coat;
        // No type 1 piece is listed for profession 2, so the skeleton lookup yields 0 while the
        // geometry is still found.
        noSkeleton.profession = 2;
        TestCompositeItem laterCoat = coat;
        laterCoat.profession = 7;
        // By default an undyed composite item; the first field is the composite id, which the
        // builder reads from fileId.
        const auto item = [](uint32_t compositeId, uint32_t flags = ITEM_FLAG_COMPOSITE,
                             uint16_t dye = ITEM_COLOR_OLD_IDENTITY) {
            return ItemData{compositeId, 0, 0, dye, 0, flags, 0};
        };
        s_items[kItemCoat] = item(coatId);
        s_items[kItemDyedCoat] = item(coatId, ITEM_FLAG_COMPOSITE | ITEM_FLAG_NEW_COLOR, 5);
        s_items[kItemSecondSexOnly] = item(m_data.AddItem(secondSex));
        s_items[kItemSharedModel] = item(m_data.AddItem(shared));
        s_items[kItemNoGeometry] = item(m_data.AddItem(none));
        s_items[kItemNoSkeleton] = item(m_data.AddItem(noSkeleton));
        s_items[kItemLaterChapter] = item(m_data.AddItem(laterCoat));
        s_items[kItemBodyPart] = item(m_bodyPart);
        // Names the valid coat but lacks the flag, so the refusal must come from the flag and not
        // from the record.
        s_items[kItemNotComposite] = item(coatId, 0);
        ASSERT_TRUE(m_data.Load());
        // The piece is painted at half resolution, so the companion at file + 1 is stored with
        // each full picture, at half its size: 128 x 64 for 256 x 128.
        for (auto [file, colour] : {std::pair{kCoatMain, kGreen}, std::pair{kCoatMask, 0xFFFFFFFFu}}) {
            ASSERT_TRUE(TestCompositeStore(file, TestCompositePictureFile({256, 128}, colour)));
            ASSERT_TRUE(TestCompositeStore(file + 1, TestCompositePictureFile({128, 64}, colour)));
        }
    }
    void TearDown() override {
        // The module lets go of its composites and textures first, while the recorder is still
        // installed to see the closes; only then does an empty model list mean that nothing
        // leaked.
        CompositeReset();
        ASSERT_TRUE(TestCompositeSettleTextures());
        EXPECT_TRUE(m_rec.models.empty());
        CompositeSetItemSource(nullptr);
        // The recorder is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed.
        TestCompositeRecorderInstall(nullptr);
        LogQueueDestroy(m_log);
        s_items.clear();
    }

    // Declared first and so destroyed last, after the other members.
    TestDefaultArchive m_archive{"hm-cps-itemmodel"};
    TestCompositeRecorder m_rec;
    TestCompositeData m_data;
    uint16_t m_bodyPart = 0;
    LogQueue* m_log = nullptr;
};

struct ItemModelCase {
    const char* name;
    uint32_t itemId;
    int wearerSex;  // -1: no current composite
    // The model made: its file, whether on a skeleton, the geometry it was
    // given (file 0: none made).
    uint32_t file;
    bool composite;
    uint32_t geometry;
    const char* log;  // a line the case logs, or null
};

// Traced for the piece of the other sex only: wearer sex 0 finds geometry 0, so the builder turns
// to sex 1 and gets geometry 0x710100 on skeleton 0x100101. The last two cases expect the same
// line because the builder tests for a missing record and a missing flag in one condition.
const ItemModelCase kCases[] = {
    {"without a wearer the piece stands on the first sex's skeleton", kItemCoat, -1, kSkeleton[0], true, kCoat[0],
     nullptr},
    {"a wearer of the second sex gets its geometry and skeleton", kItemCoat, 1, kSkeleton[1], true, kCoat[1], nullptr},
    {"a piece of the other sex only is shown on that sex's skeleton", kItemSecondSexOnly, 0, kSkeleton[1], true,
     kCoat[1], nullptr},
    {"a later chapter's profession takes the skeleton of its chapter's race", kItemLaterChapter, -1,
     kLaterSkeleton[0], true, kCoat[0], nullptr},
    {"a shared model file is made as it is", kItemSharedModel, 1, 0x720000, false, 0, nullptr},
    {"a piece without geometry", kItemNoGeometry, -1, 0, false, 0, "No geometry defined for composite id"},
    {"a profession without a skeleton", kItemNoSkeleton, -1, 0, false, 0, "Failed to find skeleton for composite item"},
    {"a body part is no item", kItemBodyPart, -1, 0, false, 0, "is not an item."},
    {"an item without the composite flag", kItemNotComposite, -1, 0, false, 0, "is not a composite item."},
    {"an item the item client does not know", kItemUnknown, -1, 0, false, 0, "is not a composite item."},
};

TEST_F(CpsItemModelTest, EachItemGetsTheModelItsRecordNamesOrNoneLogged) {
    for (const ItemModelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HCompositePlayer wearer = nullptr;
        if (c.wearerSex >= 0) {
            // The remaining appearance fields stay 0, race included, which is why SetUp lists a
            // full set of pieces for race 0 and profession 1.
            const uint32_t appearance =
                CharDataAppearanceSet(COMPOSITE_APP_PROFESSION, 1) | CharDataAppearanceSet(COMPOSITE_APP_SEX, c.wearerSex);
            wearer = CompositeCreatePlayer(0, 0, appearance, {0, 0, 0}, nullptr, nullptr);
            CompositeSetCurrent(wearer);
        }
        // Drops whatever creating the wearer logged, so that the counts below cover the item model
        // alone.
        TestLogTake(m_log);
        // Taken after the wearer exists, since its own model may have been combined already.
        const size_t combines = m_rec.combines.size();
        HModel model = CompositeCreateItemModel(c.itemId, {1, 2, 3});
        const std::vector<std::string> log = TestLogTake(m_log);
        if (!c.file) {
            EXPECT_EQ(model, nullptr);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(c.log), std::string::npos) << log[0];
        } else {
            ASSERT_NE(model, nullptr);
            // The message is evaluated only on failure, when the log has a first line, so log[0]
            // is not read from an empty vector.
            EXPECT_TRUE(log.empty()) << log[0];
            const TestCompositeModel& made = TestCompositeModelOf(model);
            EXPECT_EQ(made.file, c.file);
            EXPECT_EQ(made.composite, c.composite);
            if (c.composite) {
                ASSERT_EQ(m_rec.combines.size(), combines + 1);
                // One list with one geometry: the piece alone, without the body parts of a
                // character.
                EXPECT_EQ(m_rec.combines.back(), std::vector<uint32_t>{c.geometry});
                // Only blit 1 is painted for an item; the builder leaves the other slots null.
                EXPECT_NE(made.blits[1], nullptr);
                for (unsigned blit : {0u, 2u, 3u, 4u, 5u})
                    EXPECT_EQ(made.blits[blit], nullptr) << blit;
            } else {
                EXPECT_EQ(m_rec.combines.size(), combines);
            }
            // The caller owns the returned model.
            CompositeModel().close(model);
        }
        // Cleared before the wearer is closed, so that the module isn't left with a closed player
        // as the current one and the next case starts without a wearer.
        CompositeSetCurrent(nullptr);
        if (wearer)
            HandleClose(HandleRecOf(wearer));
    }
}

// The piece is painted at half resolution into the model's own texture at
// its component's rectangles (the hands and feet's at (150, 200) and
// (225, 250)), as it is under the identity dye and in its dye otherwise.
TEST_F(CpsItemModelTest, ThePieceIsPaintedAtHalfResolutionInItsDye) {
    HModel plain = CompositeCreateItemModel(kItemCoat, {0, 0, 0});
    HModel dyed = CompositeCreateItemModel(kItemDyedCoat, {0, 0, 0});
    ASSERT_TRUE(plain && dyed);
    // The texels are read only after the textures have settled; both models stay open meanwhile,
    // as the handles below are taken from them without a reference of their own.
    ASSERT_TRUE(TestCompositeSettleTextures());
    HGrTexture plainTexture = TestCompositeModelOf(plain).blits[1];
    HGrTexture dyedTexture = TestCompositeModelOf(dyed).blits[1];
    ASSERT_TRUE(plainTexture && dyedTexture);
    const ConstCompositeDims full = ConstCompositeGetDims(1);
    Coord2u dims{};
    uint32_t levels = 0, flags = 0;
    GrTextureGetInfo(plainTexture, &dims, &levels, &flags);
    EXPECT_EQ(dims.x, full.width / 2);
    EXPECT_EQ(TestCompositeTexel(plainTexture, 150, 200), kGreen);
    EXPECT_EQ(TestCompositeTexel(plainTexture, 225, 250), kGreen);
    // A point outside the coat's rectangles keeps the texture's empty value.
    EXPECT_EQ(TestCompositeTexel(plainTexture, 30, 30), 0u);
    const uint32_t dyedTexel = TestCompositeTexel(dyedTexture, 150, 200);
    // The exact dyed colour is left open. An unpainted texel, 0, would pass this check, so the
    // next one also asks for some colour, with alpha masked out.
    EXPECT_NE(dyedTexel, kGreen);
    EXPECT_NE(dyedTexel & 0xFFFFFF, 0u);
    EXPECT_EQ(TestCompositeTexel(dyedTexture, 30, 30), 0u);
    CompositeModel().close(plain);
    CompositeModel().close(dyed);
}

}  // namespace
