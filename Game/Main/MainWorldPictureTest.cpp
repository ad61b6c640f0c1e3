// The world screen at 1280 x 720 as the program shows it after Play, drawn
// by the OpenGL ES device off screen (an EGL pbuffer on Mesa's software
// rasteriser): the kit's outpost with its hill and wall, the player's
// character as the kit's doll figure followed by the camera, and the heads-up
// display over it; against its reference (Game/Main/TestData/WorldView.png).
//
// To renew the reference after an intended change: run the test with
// HM_WORLD_VIEW_DUMP=/tmp, then
// convert /tmp/WorldView.ppm PNG24:Game/Main/TestData/WorldView.png
#include "Game/Main/MainWorldSceneTestUtil.h"

#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Ui/Game/View/GmView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;

class MainWorldPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_scene = std::make_unique<MainWorldScene>();
        std::string error;
        ASSERT_TRUE(m_scene->Start(ImgTestTreePath(""), kWidth, kHeight, &error)) << error;
    }
    void TearDown() override {
        m_scene.reset();
        GrRecordTest::TearDown();
    }
    // Pixels that differ from the plain world's by more than the picture
    // tolerance.
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += ImgTestMaxChannelDifference(a[i], b[i]) > 16;
        return count;
    }
    std::unique_ptr<MainWorldScene> m_scene;
};

TEST_F(MainWorldPictureTest, TheOutpostWithTheCharacterAndTheHud) {
    ASSERT_TRUE(m_scene->StepUntilSteady(33, 600)) << "the world never held still";
    EXPECT_EQ(MainViewCameraFocus(), 20u) << "the camera follows the player's character";
    const std::vector<uint32_t> shown = m_scene->Capture();
    ImgTestDumpWhenAsked("HM_WORLD_VIEW_DUMP", "WorldView", kWidth, kHeight, shown.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Main/TestData/WorldView.png", kWidth, kHeight, shown));

    // Without its elements the view draws the world alone: the HUD's pixels
    // change, and the world stays as it was.
    m_scene->HideUi(true);
    ASSERT_TRUE(m_scene->StepUntilSteady(33, 600));
    const std::vector<uint32_t> world = m_scene->Capture();
    ImgTestDumpWhenAsked("HM_WORLD_VIEW_DUMP", "WorldViewNoHud", kWidth, kHeight, world.data());
    const size_t differing = Differing(shown, world);
    EXPECT_GT(differing, 2000u) << "hiding the HUD changed nothing";
    EXPECT_LT(differing, size_t(kWidth) * kHeight / 4) << "the world itself changed with the HUD hidden";
}

}  // namespace
