// The world's objects drawn by the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser): a dropped item lying with its
// glow, against its reference in Game/AgentView/TestData. To renew a reference after an intended change:
// run with HM_AV_PICTURE_DUMP=/tmp, then
// convert /tmp/NAME.ppm PNG24:Game/AgentView/TestData/NAME.png
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWidth = 160, kHeight = 120;
constexpr uint32_t kBackground = 0xff203040;
constexpr uint32_t kItemModel = 0x100900;

AvItemData s_item;

class AvPictureTest : public GlPictureTest {
protected:
    AvPictureTest() : GlPictureTest(kWidth, kHeight, "HM_AV_PICTURE_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_archive.Made());
        ModelSetClock(0);
        ModelSetView(0, 0, 0, 0, 1, 0);
        ModelAddMtlReadyRef(true);
        world.Install();
        AvInit(AV_MAP_GAME);
        AvSetCamera({-200, 0, -100}, {0, 0, 0});
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 2000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        // The world's up is -z.
        GrTransformLookAt(GR_TRANSFORM_VIEW, {-200, 0, -100}, {0, 0, -10}, {0, 0, -1});
    }
    void TearDown() override {
        if (AvIsRunning())
            AvShutdown();
        AvItemSetWorld(AvItemWorld{});
        ModelAddMtlReadyRef(false);
        ModelShutdown();
        ModelDataShutdown();
        GlPictureTest::TearDown();
    }
    void Draw(const std::vector<HGrModel>& list) { DrawModels(uint32_t(list.size()), list.data(), kBackground); }

    TestDefaultArchive m_archive{"hm-avpicture"};
    AvFakeWorld world;
};

TEST_F(AvPictureTest, ADroppedItemLiesInItsGlow) {
    TestModelStore(AvTestBoxModel(kItemModel, 16));
    TestModelStore(AvTestBoxModel(AV_ITEM_GLOW_MODEL, 40));
    AvItemWorld w;
    w.itemData = [](uint32_t, AvItemData* out) {
        *out = s_item;
        return true;
    };
    AvItemSetWorld(w);
    s_item = {kItemModel, 1, 0};
    world.agents[5] = AvFakeAgent{};
    ASSERT_TRUE(AvCreateItem(5, 77));
    std::vector<HGrModel> list;
    ModelTick(0.1f);
    AvUpdate(0.1f);
    AvRender(0.1f, &list, nullptr, nullptr);
    ASSERT_EQ(list.size(), 2u);  // the item and its glow
    Draw(list);
    EXPECT_GT(kWidth * kHeight - CountNear(kBackground, 8), 500u) << "nothing on the picture";
    ExpectReference("Game/AgentView/TestData/AvDroppedItem.png");
}

}  // namespace
