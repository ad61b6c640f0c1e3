// The pre-game scene's figures over the character model and the kit's doll
// figure in a test archive with the recording renderer: the hooks the
// program registers take and drop references, read the select screen's
// summary records, stand and dress a figure (the kit's composite
// characters) and hand the scene its renderer models; the character doll
// wears the stand-in figure; without the composite data the characters draw
// nothing.
#include "Game/Main/Program/MainPregameModel.h"

#include "Game/Composite/CpsApi.h"

#include "Base/Rtl/Str.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Game/GmDollComposite.h"
#include "Game/Ui/PreGame/UiPregameScene.h"
#include "Tools/Content/ContentComposite.h"
#include "Base/Rtl/Exe/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class MainPregameModelTest : public MdlInstTest {
protected:
    // The kit's composite characters and their data file in the test archive.
    bool StoreComposites() {
        const char* root = getenv("HM_TEST_DATA");
        std::ifstream in(std::string(root ? root : ".") + "/" + CONTENT_COMPOSITE_SOURCE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ContentCompositeSet set;
        std::string error;
        if (!ContentCompositeBuild(text.str(), &set, &error))
            return false;
        for (const ContentModel& model : set.models)
            if (StoreModel(model).empty())
                return false;
        HFile file = FileOpenId(CONTENT_COMPOSITE_DATA_FILE_ID, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
        if (!file)
            return false;
        const bool written = FileWrite(file, set.data.data(), uint32_t(set.data.size()));
        HandleClose(HandleRecOf(file));
        return written;
    }
    void TearDown() override {
        MainPregameModelRemove();
        CompositeReset();  // the next test starts without composite data
        EXPECT_EQ(UiChModelLiveCount(), 0u);
        MdlInstTest::TearDown();
    }
    // A select-screen record: the name and a summary of the appearance only.
    static NetCharacterSummary Record(const char16_t* name, uint32_t appearance) {
        NetCharacterSummary record{};
        StrCopy(record.name, name, 20);
        record.summaryBytes = 8;
        memcpy(record.summary, &appearance, 4);
        return record;
    }
};

TEST_F(MainPregameModelTest, TheSceneHoldsAndDrawsAFigureForEachCharacter) {
    ASSERT_TRUE(StoreComposites()) << "the kit's composite characters (HM_TEST_DATA names the source folder)";
    MainPregameModelInstall();
    MainPregameModelUseComposites();  // the archive has the composite data: loaded at once
    const UiPregameModelHooks& hooks = UiPregameHooks();
    ASSERT_EQ(hooks.create, MainPregameModelHooks().create) << "the program's hooks are the scene's";

    const NetCharacterSummary record = Record(u"Mira Ashgrove", 0x00000102);
    UiPregameCharacter character = {};
    EXPECT_TRUE(hooks.decodeSummary(&record, sizeof(record), &character));
    EXPECT_EQ(std::u16string(character.name), u"Mira Ashgrove");
    ASSERT_EQ(character.appearance.size(), 4u);
    EXPECT_EQ(character.appearance[0], 0x02);
    EXPECT_EQ(character.summary.chapter, 1u);
    // A record shorter than the shell's is not read.
    UiPregameCharacter none = {};
    EXPECT_FALSE(hooks.decodeSummary(&record, sizeof(record) - 1, &none));

    UiPregameModel model = hooks.create();
    hooks.addRef(model);  // the scene's own reference
    hooks.place(model, {0, 0, 0}, {0, 1, 0}, 0);
    hooks.setAppearance(model, character.appearance.data(), uint32_t(character.appearance.size()));
    EXPECT_EQ(UiChModelGetAppearance(static_cast<UiChModel*>(model)), 0x102u);
    std::vector<HGrModel> ticked, listed;
    hooks.tick(model, 0.1f, &ticked);
    hooks.addToList(model, &listed);
    EXPECT_FALSE(ticked.empty()) << "the figure draws";
    EXPECT_EQ(listed, ticked);
    EXPECT_GT(hooks.getScale(model), 0.0f);
    // The scene frames the figure by its height (the kit's figures stand
    // about 70 tall, their bounds a little more), between the shortest and the tallest of its kind.
    float height = 0, ref1 = 0, ref2 = 0;
    hooks.getHeights(model, &height, &ref1, &ref2);
    EXPECT_GT(height, 60.0f);
    EXPECT_LT(height, 90.0f);
    EXPECT_LT(ref1, height);
    EXPECT_GT(ref2, height);
    // Its width across from its standing cylinder (the kit's skeletons' radius is 12).
    EXPECT_FLOAT_EQ(hooks.getRadius(model), 12.0f * hooks.getScale(model));
    hooks.release(model);
    EXPECT_EQ(UiChModelLiveCount(), 1u);
    hooks.release(model);
}

// The character doll's figures (the creation screen's appearance cells)
// wear the stand-in figure from the moment the program turns it on, those
// made before included, and none once it is taken back.
TEST_F(MainPregameModelTest, TheCharacterDollWearsTheSameFigure) {
    ASSERT_EQ(Store("doll_figure"), MdlTestIdPath(MAIN_PREGAME_FIGURE_FILE_ID));
    const GmDollFigureOps& ops = GmDollFigureOpsGet();
    GmDollFigure* early = ops.createPlayer(7, 0, 0x102);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(ops.getModel(early), nullptr) << "no figure before the program turns it on";

    MainPregameModelInstall();
    MainPregameModelUseStandIn();
    HModel model = ops.getModel(early);
    ASSERT_NE(model, nullptr) << "a figure made earlier takes the model once it is known";
    float radius = 0, top = 0, bottom = 0;
    ModelGetBoundsAxis(model, 1, &radius, &top, &bottom);
    EXPECT_GT(std::fabs(top - bottom), 1.0f) << "the kit's figure stands";
    ModelClose(model);
    ops.close(early);

    MainPregameModelRemove();
    GmDollFigure* late = ops.createPlayer(7, 0, 0x102);
    EXPECT_EQ(ops.getModel(late), nullptr);
    ops.close(late);
    EXPECT_EQ(GmDollStandInLiveCount(), 0u);
}

TEST_F(MainPregameModelTest, WithoutTheCompositeDataACharacterDrawsNothing) {
    MainPregameModelInstall();
    MainPregameModelUseComposites();  // not in the archive, downloads off: asked of nobody
    const UiPregameModelHooks& hooks = UiPregameHooks();
    UiPregameModel model = hooks.create();
    hooks.setAppearance(model, nullptr, 0);
    std::vector<HGrModel> list;
    hooks.tick(model, 0.1f, &list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(hooks.getScale(model), 1.0f);
    // No figure: no heights (the scene assumes its default).
    float height = 1, ref1 = 1, ref2 = 1;
    hooks.getHeights(model, &height, &ref1, &ref2);
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(ref1, 0.0f);
    EXPECT_EQ(ref2, 0.0f);
    EXPECT_EQ(hooks.getRadius(model), 0.0f);
    hooks.release(model);
}

}  // namespace
