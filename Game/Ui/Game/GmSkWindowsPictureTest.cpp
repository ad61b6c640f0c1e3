// The skill capture and placement windows drawn by the OpenGL ES device off
// screen (Mesa's software rasteriser) at the smallest and the largest UI
// size, from the kit's art, forms and English texts, each compared with its
// reference: Game/Ui/Game/TestData/SkillWindows{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_SKILL_WINDOWS_DUMP=/tmp, then
// convert /tmp/SkillWindowsSmall.ppm PNG24:Game/Ui/Game/TestData/SkillWindowsSmall.png
// convert /tmp/SkillWindowsLarge.ppm PNG24:Game/Ui/Game/TestData/SkillWindowsLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/GmSkCapture.h"
#include "Game/Ui/Game/GmSkPlace.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the capture window and the placement window side by side off screen and compares the
// pixels with a stored picture, once for each UI size. The fixture starts the frames on a GL
// device, loads art, forms and font heights, and installs worlds with fixed answers so that the
// picture comes out the same each time. The test then sets the UI size, builds both windows, steps
// while the texts decode, and captures the result.
constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kClear = 0xFF203040;

const GmSkCaptureWorld kCaptureWorld = {
    [](uint32_t) -> uint32_t { return 0; },
    []() -> uint32_t { return 0xFFFFFFFF; },
    []() -> uint32_t { return 0; },
    [](uint32_t) { return TextEncodeId(888); },
    [](uint32_t* primary, uint32_t* secondary) {
        *primary = 1;
        *secondary = 2;
    },
    [](uint32_t) {},
    [] {},
};
// Fixed answers: hotkeys 0 to 4 give 20 to 24 and higher ones give 0.
const GmSkPlaceWorld kPlaceWorld = {
    []() -> uint32_t { return 0; },
    [](uint32_t, uint32_t hotkey) -> uint32_t { return hotkey < 5 ? 20 + hotkey : 0; },
    [](uint32_t) {},
};

// The name goes into both the reference's file name and the test's name, so it must keep to
// letters, digits and underscores.
struct Size {
    int32_t uiSize;
    const char* name;
};

class GmSkWindowsPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        // A fatal assertion inside the loading helper ends just the helper, so its failure has to
        // be asked for here to stop SetUp.
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        GmSkCaptureSetWorld(&kCaptureWorld);
        GmSkPlaceSetWorld(&kPlaceWorld);
        m_world = GmSkWorldDefault();
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        m_world.controlledAgent = []() -> uint32_t { return 0; };
        GmSkWorldSet(&m_world);
    }
    void TearDown() override {
        // The frames stop first, since windows may still call into the worlds and use the art;
        // then the worlds are taken back, as m_world dies with the fixture. This also runs after a
        // SetUp that failed part way.
        UiGlTestStopFrames();
        FrameFormClearAll();
        GmSkWorldSet(nullptr);
        GmSkPlaceSetWorld(nullptr);
        GmSkCaptureSetWorld(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    GmSkWorld m_world{};
    TestTempFolder m_folder{"hm-skill-windows"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<uint32_t> m_pixels;
};

TEST_P(GmSkWindowsPictureTest, CaptureAndPlacementMatchTheirReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    // The rectangles below follow from this size, so it is read after the UI size is set.
    const MathVec2 screen = FrameGetScreenSize();

    // The offer holds pointers to these arrays, so they stay in scope until the windows are
    // destroyed.
    uint32_t bosses[] = {900, 901};
    uint32_t skills[] = {10, 11, 12, 13, 14};
    const CharMsgDualList offer = {2, bosses, 5, skills};
    const FrameId capture = FrameCreate(root, 0, 2, GmSkCaptureProc, uintptr_t(&offer), nullptr);
    FrameSetRect(capture, {8, 8}, {screen.x * 0.5f - 16, screen.y - 16});
    FrameSend(FrameGetChild(capture, GM_SK_CAPTURE_CODE_SKILLS), GM_CTL_SKILL_LIST_MSG_SELECT,
              reinterpret_cast<void*>(uintptr_t(11)), nullptr);

    const GmSkPlaceOffer place = {15, 500, 1};
    const FrameId window = FrameCreate(root, 0, 3, GmSkPlaceProc, uintptr_t(&place), nullptr);
    // Hangs from the top, as y grows upwards: on a screen 600 high the lower edge would be at 262
    // and the upper at 592, 8 below the top.
    FrameSetRect(window, {screen.x * 0.5f + 8, screen.y - 8 - 330}, {340, 330});

    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("SkillWindows") + GetParam().name;
    // Asked for whether or not the comparison below succeeds, so a changed look can be dumped
    // while its old reference still fails.
    ImgTestDumpWhenAsked("HM_SKILL_WINDOWS_DUMP", name, kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, m_pixels));
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmSkWindowsPictureTest, ::testing::Values(Size{-1, "Small"}, Size{4, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
