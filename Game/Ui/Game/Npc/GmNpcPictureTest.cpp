// The dialogue window drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) at the smallest UI size and a larger one, from the
// kit's art and English texts: the speaker's name, a text with three
// choices in its markup, two server answers and two bottom-row buttons,
// one answer under the pointer, compared with
// Game/Ui/Game/TestData/NpcDialogue{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_NPC_DIALOGUE_DUMP=/tmp, then
// convert /tmp/NpcDialogueSmall.ppm PNG24:Game/Ui/Game/TestData/NpcDialogueSmall.png
// convert /tmp/NpcDialogueLarge.ppm PNG24:Game/Ui/Game/TestData/NpcDialogueLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Ui/Game/Npc/GmNpc.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 960, kHeight = 600, kClear = 0xFF203040;

std::u16string Literal(const char16_t* text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

struct Size {
    int32_t uiSize;
    const char* name;
};

class GmNpcPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        GmNpcSetNameSource([](uint32_t, uint32_t) -> TextCodedString {
            return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Warden Ossery")});
        });
    }
    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        GmNpcSetNameSource(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-npc-dialogue"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(GmNpcPictureTest, MarkupServerAndBottomAnswersMatchTheirReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();

    const std::u16string text = Literal(
        u"The ford is flooded, traveller. The ferry waits downstream if you can pay.\n"
        u"<a=3>Where is the ferry?</a>\n<a=127>Show me your wares.</a>\n<a=128>Farewell.</a>");
    NpcInteractMsg msg = {NPC_KIND_CHARACTER, 5, text.c_str()};
    const FrameId window = FrameCreate(root, 0, 44, GmNpcProc, reinterpret_cast<uintptr_t>(&msg), nullptr);
    const std::u16string a = Literal(u"I will wade across."), b = Literal(u"Read the notice board.");
    const std::u16string c = Literal(u"Accept"), d = Literal(u"Decline");
    NpcButtonMsg buttons[] = {{4, a.c_str(), 9, 0},
                              {NPC_ICON_LINK, b.c_str(), 10, 5},
                              {NPC_ICON_BOTTOM_ROW, c.c_str(), 11, 0},
                              {NPC_ICON_BOTTOM_ROW, d.c_str(), 12, 0}};
    for (NpcButtonMsg& button : buttons)
        FrameBroadcast(UI_MSG_NPC_BUTTON, &button, nullptr);
    UiGlTestStepWhileTextDecodes(m_device, 16, 20, kClear);
    // Placed at its measured size, as the game view places it.
    const MathVec2 size = FrameMeasure(window, {screen.x - 16, screen.y - 16});
    FrameSetRect(window, {(screen.x - size.x) / 2, (screen.y - size.y) / 2}, size);
    UiGlTestStepWhileTextDecodes(m_device, 16, 20, kClear);
    // The first server answer under the pointer.
    const FrameId content = GmNpcGetContent(window);
    FrameId hover[2] = {FrameGetChild(content, NPC_CONTENT_CODE_SERVER_FIRST), 0};
    FrameSendSys(hover[0], FRAME_MSG_HOVER_CHANGED, hover, nullptr);

    UiGlTestStepWhileTextDecodes(m_device, 16, 10, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("NpcDialogue") + GetParam().name;
    ImgTestDumpWhenAsked("HM_NPC_DIALOGUE_DUMP", name, kWidth, kHeight, pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmNpcPictureTest, ::testing::Values(Size{-1, "Small"}, Size{1, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
