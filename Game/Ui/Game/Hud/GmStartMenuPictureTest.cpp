// The start menu drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art and the English texts: a start button in
// each corner of the screen with its menu open (from the top corners the
// menus open downwards, from the bottom ones upwards; on the right they are
// right-aligned and their backgrounds mirrored) and the pointer's entry
// lit, compared with Game/Ui/Game/Hud/TestData/StartMenu.png.
//
// To renew the reference after an intended change of the look: run the test
// with HM_START_MENU_PICTURES_DUMP=/tmp, then
// convert /tmp/StartMenu.ppm PNG24:Game/Ui/Game/Hud/TestData/StartMenu.png
#include "Game/Ui/Game/Hud/GmStartMenuBtn.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Game/Hud/GmStartMenuList.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kWidth = 400;
constexpr uint32_t kHeight = 440;
constexpr uint32_t kClear = 0xFF304050;

class GmStartMenuPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive,
                                 {GM_START_MENU_ART_BUTTON, GM_START_MENU_ART_MENU, UI_CTL_DIVIDER_ART,
                                  UI_ART_HIGHLIGHT_FILE});
        if (HasFatalFailure())
            return;
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GmStartMenuWorld world{};
        world.mapKind = [] { return 1u; };
        GmStartMenuSetWorld(&world);
    }
    void TearDown() override {
        GmStartMenuSetWorld(nullptr);
        UiGlTestStopFrames();
        FrameFormClearAll();
        GrRecordTest::TearDown();
        m_archive.reset();
    }
    void Draw(uint32_t ms) {
        UiGlTestStep(m_device, ms, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }
    void DrawSettled() {
        UiGlTestStepWhileTextDecodes(m_device, 16, 2, kClear);
        Draw(16);
    }

    TestTempFolder m_folder{"hm-startmenu-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<uint32_t> m_pixels;
};

// One menu is open at a time (opening one closes any other), so each
// corner is drawn on its own and the four pictures are put side by side in
// a 2 x 2 sheet as they lie on the screen.
TEST_F(GmStartMenuPictureTest, TheMenuOpensFromEachCorner) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId screen = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 size = FrameGetScreenSize();
    // Units run upwards: bottom left, bottom right, top left, top right.
    const MathVec2 corners[4] = {{8, 8}, {size.x - 92, 8}, {8, size.y - 29}, {size.x - 92, size.y - 29}};
    const uint32_t sheetX[4] = {0, kWidth, 0, kWidth}, sheetY[4] = {kHeight, kHeight, 0, 0};
    std::vector<uint32_t> sheet(size_t(kWidth) * kHeight * 4, 0);
    for (uint32_t i = 0; i < 4; ++i) {
        const FrameId button = FrameCreate(screen, 0, 10 + i, GmStartMenuBtnProc, 0, nullptr);
        FrameSetRect(button, corners[i], {84, 21});
        Draw(16);
        GmStartMenuToggle(button);
        DrawSettled();
        const FrameId menu = GmStartMenuGetMenu(button);
        ASSERT_NE(menu, 0u) << "corner " << i;
        // The pointer's entry is lit: the inventory.
        MathVec2 offset{}, entrySize{};
        FrameGetMetrics(GmStartMenuGetEntry(menu, 7), &offset, &entrySize, nullptr, nullptr);
        MathVec2 at = {offset.x + 20, offset.y + 10};
        FrameSend(menu, GM_START_MENU_MSG_HOVER_AT, &at, nullptr);
        DrawSettled();
        EXPECT_EQ(GmStartMenuListHovered(menu), 7u);
        for (uint32_t y = 0; y < kHeight; ++y)
            std::copy_n(&m_pixels[size_t(y) * kWidth], kWidth, &sheet[(size_t(sheetY[i]) + y) * kWidth * 2 + sheetX[i]]);
        FrameDestroy(button);
    }
    ImgTestDumpWhenAsked("HM_START_MENU_PICTURES_DUMP", "StartMenu", kWidth * 2, kHeight * 2, sheet.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/StartMenu.png", kWidth * 2, kHeight * 2, sheet));
}

}  // namespace
