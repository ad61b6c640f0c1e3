// The character model over the kit's stand-in figure in a test archive and
// the recording renderer: references, the figure built once and re-dressed
// in place, rebuilt when the composite refuses, fading, attachments.
#include "Game/Ui/Char/UiChModel.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kFigureFileId = 0x100470;  // the kit's doll_figure

// Stores the figure file for each test and checks afterwards that every model was released, so a
// test must drop all references it holds.
class UiChModelTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        m_figure = Store("doll_figure");
    }
    void TearDown() override {
        EXPECT_EQ(UiChModelLiveCount(), 0u);
        // The figure source is shared by all models and outlives a test. Resetting it keeps one
        // test's choice, or a pointer to its local table, from reaching the next.
        UiChModelUseFigureFile(nullptr);
        MdlInstTest::TearDown();
    }
    std::u16string m_figure;
};

// The composites are in use here but give no model, so each query has to answer with its value for
// "no figure".
TEST_F(UiChModelTest, WithoutAFigureFileTheModelDrawsNothing) {
    UiChModel* model = UiChModelCreate();
    // With a second reference the first release must leave the model alive, as the count of 1
    // below shows.
    UiChModelAddRef(model);
    UiChModelSetAppearance(model, 0x1234);
    EXPECT_EQ(UiChModelGetInstance(model), nullptr);
    std::vector<HGrModel> list;
    UiChModelUpdate(model, 0.1f, &list);
    EXPECT_TRUE(list.empty());
    MathVec3 head;
    EXPECT_FALSE(UiChModelFindAttachment(model, UI_CH_MODEL_ATTACH_HEAD, &head));
    EXPECT_EQ(UiChModelGetScale(model), 1.0f);
    float ref1 = 1, ref2 = 1, height = 1;
    UiChModelGetHeights(model, &ref1, &ref2, &height);
    EXPECT_EQ(ref1 + ref2 + height, 0.0f) << "no figure: no heights";
    const uint32_t ids[1] = {7};
    // Valid groups are 0 to 6, so 7 is the first index refused.
    UiChModelSetGroup(model, UI_CH_MODEL_GROUPS, 1, ids);
    EXPECT_TRUE(Logged("animation group 7 of 7 refused"));
    UiChModelRelease(model);
    EXPECT_EQ(UiChModelLiveCount(), 1u);
    UiChModelRelease(model);
}

TEST_F(UiChModelTest, TheFigureTakesANewAppearanceInPlace) {
    UiChModelUseFigureFile(m_figure.c_str());
    UiChModel* model = UiChModelCreate();
    // Set before any figure exists, so the head position checked below also proves that a later
    // build applies it.
    UiChModelSetPosition(model, {10, 20, 0}, {0, 1, 0});
    UiChModelSetAppearance(model, 1);
    const HModel first = UiChModelGetInstance(model);
    ASSERT_NE(first, nullptr);
    // A file figure accepts every appearance, so the handle must stay the same while the stored
    // word changes.
    UiChModelSetAppearance(model, 2);
    EXPECT_EQ(UiChModelGetInstance(model), first);
    EXPECT_EQ(UiChModelGetAppearance(model), 2u);
    std::vector<HGrModel> list;
    // No time passes, but the update still fills the draw list that the heights are measured from.
    UiChModelUpdate(model, 0.0f, &list);
    EXPECT_FALSE(list.empty());
    // The head stands where the figure was placed.
    MathVec3 head{};
    ASSERT_TRUE(UiChModelFindAttachment(model, UI_CH_MODEL_ATTACH_HEAD, &head));
    EXPECT_NEAR(head.x, 10, 0.01);
    EXPECT_NEAR(head.y, 20, 0.01);
    // Up is negative z: the figure stands at z 0 and its head is 66 units above that.
    EXPECT_NEAR(head.z, -66, 0.01);
    EXPECT_FALSE(UiChModelFindAttachment(model, 0x5555, &head));
    // Its heights: the figure's own, a little above its head, both
    // references the same.
    float ref1 = 0, ref2 = 0, height = 0;
    UiChModelGetHeights(model, &ref1, &ref2, &height);
    EXPECT_GT(height, 66.0f);
    EXPECT_LT(height, 100.0f);
    // A file figure has no height scales, so the references are plain copies of the height and
    // compare exactly.
    EXPECT_EQ(ref1, height);
    EXPECT_EQ(ref2, height);
    UiChModelRelease(model);
    EXPECT_EQ(ModelGetInstanceCount(), 0u);
}

// A composite that takes no appearance in place: every change builds a
// new figure and closes the old one.
HCompositePlayer RefusingCreate(uint32_t, const MathVec3& position, HModel* model) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFigureFileId, path);
    *model = ModelCreate(path, position, 0, nullptr);
    return nullptr;
}
// Forces the rebuild path even though a figure already exists.
bool Refuse(HCompositePlayer, uint32_t) {
    return false;
}
void CloseNothing(HCompositePlayer) {}

TEST_F(UiChModelTest, ARefusedAppearanceRebuildsTheFigure) {
    // Only its address is kept, so the table has to outlive the last release in this test.
    const UiChCompositeOps refusing = {RefusingCreate, Refuse, CloseNothing, nullptr, nullptr};
    UiChModelSetCompositeOps(&refusing);
    UiChModel* model = UiChModelCreate();
    UiChModelSetAppearance(model, 1);
    const HModel first = UiChModelGetInstance(model);
    ASSERT_NE(first, nullptr);
    UiChModelSetAppearance(model, 2);
    EXPECT_NE(UiChModelGetInstance(model), nullptr);
    // One instance left means that the old figure was closed when the new one took its place.
    EXPECT_EQ(ModelGetInstanceCount(), 1u);
    UiChModelRelease(model);
    EXPECT_EQ(ModelGetInstanceCount(), 0u);
}

TEST_F(UiChModelTest, AFadedOutFigureIsNotDrawn) {
    UiChModelUseFigureFile(m_figure.c_str());
    UiChModel* model = UiChModelCreate();
    UiChModelSetAppearance(model, 0);
    UiChModelSetTargetOpacity(model, 0);
    std::vector<HGrModel> list;
    // The opacity starts at 1 and moves by 4 * 0.1, which leaves 0.6: partly faded, but still
    // drawn.
    UiChModelUpdate(model, 0.1f, &list);
    EXPECT_NEAR(UiChModelGetOpacity(model), 0.6f, 1e-5);
    EXPECT_FALSE(list.empty());
    list.clear();
    // The step of 0.8 is larger than what is left, so the opacity stops at exactly 0 and can be
    // compared without a tolerance.
    UiChModelUpdate(model, 0.2f, &list);
    EXPECT_EQ(UiChModelGetOpacity(model), 0.0f);
    EXPECT_TRUE(list.empty());
    // The model's own draw list must be empty as well, or the last visible frame would be drawn
    // again.
    UiChModelAppendRenderModels(model, &list);
    EXPECT_TRUE(list.empty());
    // Back in: drawn again once the opacity leaves 0.
    UiChModelSetTargetOpacity(model, 1);
    // 4 * 0.05 gives 0.2, which is enough for the figure to be collected again in the same update.
    UiChModelUpdate(model, 0.05f, &list);
    EXPECT_NEAR(UiChModelGetOpacity(model), 0.2f, 1e-5);
    EXPECT_FALSE(list.empty());
    UiChModelRelease(model);
}

}  // namespace
