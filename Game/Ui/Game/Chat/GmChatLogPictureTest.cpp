// The chat log drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) at the smallest UI size and a larger one, from the kit's art
// and English texts: players' lines on several channels (a build link, a
// quoted paragraph on the heroes' channel) and a notice, first with the
// chat in use (every line, the scroll bar), then after the lines faded out
// and two new ones came, compared with
// Game/Ui/Game/TestData/ChatLog{Active,Faded}{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_CHAT_LOG_DUMP=/tmp, then for each of the four pictures
// convert /tmp/ChatLogActiveSmall.ppm PNG24:Game/Ui/Game/TestData/ChatLogActiveSmall.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Ui/Game/Chat/GmChatLog.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 400, kClear = 0xFF304028;

void Say(uint32_t channel, const char16_t* text) {
    ChatLogAddLine(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}), channel);
}

const GmChatLogServices kServices = {
    // Codes that begin with S stand for valid skill template codes.
    [](const std::u16string& code) -> uint32_t { return code[0] == u'S' ? 0u : 2u; },
    nullptr, [](uint32_t) { return false; }, [] { return false; }, nullptr, nullptr,
};

struct Size {
    int32_t uiSize;
    const char* name;
};

class GmChatLogPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        GmChatLogSetServices(&kServices);
        ChatLogInit();
    }
    void TearDown() override {
        ChatLogShutdown();
        GmChatLogSetServices(nullptr);
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    void Compare(const std::string& state) {
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        const std::string name = "ChatLog" + state + GetParam().name;
        ImgTestDumpWhenAsked("HM_CHAT_LOG_DUMP", name, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    }
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-chat-log"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(GmChatLogPictureTest, ActiveAndFadedMatchTheirReferences) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId log = FrameCreate(root, 0, 4, GmChatLogProc, 0, u"Log");
    FrameSetRect(log, {16, 16}, {460, 250});

    Say(10, u"Welcome to Ashlow Crossing.");
    Say(0, u"<a=1>Mira Fenwick</a>: <quote>try my build [Fenlight;S7Fx2] at the ford");
    Say(3, u"<a=1>Tobin Ashgrove</a>: <quote>guild hall at dusk, bring the hides");
    Say(11, u"<a=1>Elsa Marrowby</a>: <quote>first the mill<p>then the bridge gate");
    Say(9, u"<a=1>Quill Brackwater</a>: <quote>anyone for the ferry run?");
    for (int i = 0; i < 3; ++i)
        UiGlTestStepWhileTextDecodes(m_device, 16, 4, kClear);
    FrameSend(log, CHAT_LOG_MSG_SET_ACTIVE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    UiGlTestStepWhileTextDecodes(m_device, 16, 10, kClear);
    Compare("Active");

    // Put away: the lines run out their time and fade; two new ones come.
    FrameSend(log, CHAT_LOG_MSG_SET_ACTIVE, nullptr, nullptr);
    for (int i = 0; i < 48; ++i)
        UiGlTestStep(m_device, 500, kClear);
    Say(0, u"<a=1>Mira Fenwick</a>: <quote>still here?");
    Say(10, u"The ferry leaves in two minutes.");
    UiGlTestStepWhileTextDecodes(m_device, 16, 10, kClear);
    Compare("Faded");
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmChatLogPictureTest, ::testing::Values(Size{-1, "Small"}, Size{1, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
