// The game view's chat and notices drawn by the OpenGL ES device off screen
// (Mesa's software rasteriser) with the kit's art, forms and texts, three
// views one above the other in one sheet, compared with
// Game/Ui/Game/Hud/TestData/NoticeSheet.png:
//   1. the chat closed, a notify text and a hint with its picture;
//   2. the chat open in full, a blurb of a heading and a line, and a label;
//   3. the chat line on the whisper tab with a warning, a skill unlock and
//      the cinematic letterbox bars with a subtitle.
//
// To renew the reference after an intended change of the look: run the test
// with HM_NOTICE_PICTURES_DUMP=/tmp, then
// convert /tmp/NoticeSheet.ppm PNG8:Game/Ui/Game/Hud/TestData/NoticeSheet.png
#include "Game/Ui/Game/Hud/GmNotice.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/Hud/GmBlurb.h"
#include "Game/Ui/Game/Hud/GmCinematic.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Hud/GmUnlockBlurb.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiMissionImage.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360, kPanels = 3;
constexpr uint32_t kClear = 0xFF304050;
constexpr uint32_t kHoldMs = 600000;  // longer than the test
constexpr uint32_t kHintPicture = 311001;
constexpr uint32_t kTextTitle = 759, kTextSub = 760, kTextSubtitle = 757, kTextHint = 29801;
constexpr uint32_t kTextWarning = 714;
constexpr uint32_t kSkill = 1, kSkillIcon = 800001;  // the skill's plain icon

// A literal text of at least the length given (its notice holds for a
// reading time that grows with it: 59 characters hold 6.4 s).
std::u16string Literal(const char16_t* words, size_t length) {
    std::u16string literal;
    while (literal.size() < length)
        literal += words;
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
}

class GmNoticeSheetPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        // The kit draws the skills' icons from the skill table, which the
        // art sources alone do not read: the unlocked skill's icon is drawn
        // here the same way.
        std::vector<ContentArt> icon;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(std::to_string(kSkillIcon) + " 64x64 poster FF8C3A3A FF461D1D FFFFFFFF 0 0 48 48 1",
                                          &icon, &error))
            << error;
        const std::map<uint32_t, std::vector<uint8_t>> extra = {{kSkillIcon, ContentWriteArt(icon.at(0))}};
        UiTestLoadKitArtAndForms(m_folder, &m_archive, {}, {}, &extra);
        if (HasFatalFailure())
            return;
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GmViewServices s{};
        s.inOutpost = [] { return true; };
        s.cameraUpdate = [](float, MathVec3* eye, MathVec3* target, float* fov) {
            *eye = {0, -600, -400};
            *target = {0, 0, -100};
            *fov = 1.0f;
        };
        GmViewSetServices(&s);
        GmChatServices chat{};
        GmChatSetServices(&chat);
        const GmBlurbWorld blurb{};
        GmBlurbSetWorld(&blurb);
        const GmUnlockWorld unlock = {[](uint32_t, TextCodedString) {}, UiMaterialFromFileId};
        GmUnlockBlurbSetWorld(&unlock);
        GmHudInstall();
    }

    void TearDown() override {
        if (m_device)
            UiGlTestStopFrames();
        FrameFormClearAll();
        const GmHudRow* rows = GmHudGetRows();
        for (unsigned i = 0; i < GM_HUD_ROWS; ++i)
            if (rows[i].code < 146)
                GmViewRegisterHudProc(rows[i].code, nullptr);
        GmViewSetLabelHooks(nullptr);
        GmUnlockBlurbSetWorld(nullptr);
        GmBlurbSetWorld(nullptr);
        GmChatSetServices(nullptr);
        GmViewSetServices(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }

    FrameId MakeView() {
        m_parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        const FrameId view = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
        UiGlTestStep(m_device, 16, kClear);
        return view;
    }

    // About two seconds of frame time while the text system reads the
    // strings, then the picture goes into its place on the sheet.
    void Capture(uint32_t panel, FrameId shown = 0) {
        UiGlTestStepWhileTextDecodes(m_device, 100, 20, kClear);
        if (shown) {
            EXPECT_EQ(FrameGetEffectiveOpacity(shown), 1.0f);
        }
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        m_sheet.resize(size_t(kWidth) * kHeight * kPanels);
        std::copy(pixels.begin(), pixels.end(), m_sheet.begin() + size_t(panel) * kWidth * kHeight);
        FrameDestroy(m_parent);
        UiGlTestStep(m_device, 16, kClear);
    }

    TestTempFolder m_folder;
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    HGrDevice m_device = nullptr;
    FrameId m_parent = 0;
    std::vector<uint32_t> m_sheet;
};

TEST_F(GmNoticeSheetPictureTest, TheChatAndTheNoticesShowOnTheView) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";

    // 1. The chat closed, a notify text and a hint with its picture.
    FrameId view = MakeView();
    FrameId chat = FrameGetChild(view, GM_VIEW_CODE_CHAT);
    ASSERT_NE(chat, 0u);
    const std::u16string notice = Literal(u"The ferry to the far shore leaves when the lanterns are lit.", 1);
    ASSERT_NE(GmNotifyTextShow(view, notice.c_str()), 0u);
    const std::u16string hintText = TextEncodeId(kTextHint);
    GmHintRec hint{};
    hint.text = hintText.c_str();
    hint.image = kHintPicture;
    hint.durationMs = kHoldMs;
    hint.hintId = 1;
    const FrameId hintItem = GmHintShow(view, hint);
    ASSERT_NE(hintItem, 0u);
    EXPECT_NE(FrameGetChild(hintItem, GM_NOTICE_CHILD_PICTURE), 0u) << "the kit's hint picture";
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_CLOSED);
    Capture(0);

    // 2. The chat open in full, a blurb and a label.
    view = MakeView();
    chat = FrameGetChild(view, GM_VIEW_CODE_CHAT);
    FrameSend(chat, GM_CHAT_MSG_OPEN_FULL, nullptr, nullptr);
    const std::u16string heading = TextEncodeId(kTextTitle), line = TextEncodeId(kTextSubtitle);
    const CharMsgTextValue first = {heading.c_str(), GM_BLURB_LINE_HEADING | GM_BLURB_LINE_NEW_LIST};
    const CharMsgTextValue second = {line.c_str(), 0};
    FrameBroadcast(GM_MSG_BLURB_LINE, const_cast<CharMsgTextValue*>(&first), nullptr);
    FrameBroadcast(GM_MSG_BLURB_LINE, const_cast<CharMsgTextValue*>(&second), nullptr);
    const std::u16string title = TextEncodeId(kTextTitle), sub = TextEncodeId(kTextSub);
    GmLabelCreate(view, 3, {title.c_str(), sub.c_str(), false, float(kHoldMs) / 1000.0f, 0});
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_FULL);
    Capture(1);

    // 3. The chat line on the whisper tab with a warning, a skill unlock,
    // and the bars with a subtitle.
    view = MakeView();
    chat = FrameGetChild(view, GM_VIEW_CODE_CHAT);
    FrameSend(chat, GM_CHAT_MSG_WHISPER, const_cast<char16_t*>(u"Osk"), nullptr);
    if (GmChatGetState(chat) != GM_CHAT_LINE)
        FrameSend(chat, GM_CHAT_MSG_OPEN_LINE, nullptr, nullptr);
    FrameSend(FrameGetChild(chat, GM_CHAT_CHILD_MESSAGE), GM_CHAT_EDIT_MSG_WARNING,
              reinterpret_cast<void*>(uintptr_t(kTextWarning)), nullptr);
    FrameBroadcast(GM_MSG_CINE_BARS, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    const std::u16string subtitle = TextEncodeId(kTextSubtitle);
    CineSubtitle said{subtitle.c_str(), kHoldMs};
    FrameBroadcast(UI_MSG_CINE_SUBTITLE, &said, nullptr);
    // The unlock waits its turn behind the notify texts and blurbs of its
    // queue group, so it shows in the view without them.
    const FrameId unlock = GmUnlockBlurbShow(view, {GM_UNLOCK_SKILL, kSkill, nullptr, nullptr, 0});
    ASSERT_NE(unlock, 0u);
    EXPECT_NE(FrameGetChild(unlock, GM_UNLOCK_CHILD_ICON), 0u);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_LINE);
    EXPECT_EQ(GmChatGetTab(chat), uint32_t(CHAT_TAB_WHISPER));
    Capture(2, unlock);

    ImgTestDumpWhenAsked("HM_NOTICE_PICTURES_DUMP", "NoticeSheet", kWidth, kHeight * kPanels, m_sheet.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/NoticeSheet.png", kWidth, kHeight * kPanels,
                                        m_sheet));
}

}  // namespace
