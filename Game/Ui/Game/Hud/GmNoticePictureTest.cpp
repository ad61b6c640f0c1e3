// The game view's notices drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser): a notify text from the server, in the view's
// queue placed by the kit's form, shows its text on the screen once faded
// in, compared with Game/Ui/Game/Hud/TestData/NotifyText.png.
//
// To renew the reference after an intended change of the look: run the test
// with HM_NOTICE_PICTURES_DUMP=/tmp, then
// convert /tmp/NotifyText.ppm PNG24:Game/Ui/Game/Hud/TestData/NotifyText.png
#include "Game/Ui/Game/Hud/GmNotice.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr uint32_t kClear = 0xFF304050;

class GmNoticePictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        const std::string forms = ImgTestTreePath("Content/Forms/Ui.ini");
        ASSERT_NE(FrameLoadFormFile(std::u16string(forms.begin(), forms.end()).c_str()), 0u);
        GmViewServices s{};
        s.inOutpost = [] { return true; };
        s.cameraUpdate = [](float, MathVec3* eye, MathVec3* target, float* fov) {
            *eye = {0, -600, -400};
            *target = {0, 0, -100};
            *fov = 1.0f;
        };
        GmViewSetServices(&s);
        GmNoticeWorld world{};
        GmNoticeSetWorld(&world);
        GmHudInstall();
    }

    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        for (uint32_t code : {uint32_t(GM_VIEW_CODE_CHAT), uint32_t(GM_NOTICE_QUEUE_NOTIFY), uint32_t(GM_NOTICE_QUEUE_HINT)})
            GmViewRegisterHudProc(code, nullptr);
        GmViewSetLabelHooks(nullptr);
        GmNoticeSetWorld(nullptr);
        GmViewSetServices(nullptr);
        GrRecordTest::TearDown();
    }

    void Draw(uint32_t ms) {
        UiGlTestStep(m_device, ms, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    // Draws about two seconds of frame time while the text system reads
    // the strings.
    void DrawSettled() {
        UiGlTestStepWhileTextDecodes(m_device, 100, 20, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    // Pixels unlike the clear colour inside the frame's outer rect.
    uint32_t InkIn(FrameId frame) const {
        const MathRect r = FrameGetOuterRect(frame);
        const float scale = float(kWidth) / FrameGetScreenSize().x;
        uint32_t ink = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const float ux = (float(x) + 0.5f) / scale, uy = (float(kHeight - 1 - y) + 0.5f) / scale;
                if (ux >= r.x0 && ux < r.x1 && uy >= r.y0 && uy < r.y1)
                    ink += ImgTestMaxChannelDifference(m_pixels[size_t(y) * kWidth + x], kClear) > 48;
            }
        }
        return ink;
    }

    std::vector<uint32_t> m_pixels;
};

TEST_F(GmNoticePictureTest, ANotifyTextShowsOnTheView) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId view = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, 0, u"GameView");
    Draw(16);
    const FrameId queue = FrameGetChild(view, GM_NOTICE_QUEUE_NOTIFY);
    ASSERT_NE(queue, 0u);
    const std::u16string coded = TextEncodeId(759);
    const TextWord* text = coded.c_str();
    FrameBroadcast(GM_MSG_NOTIFY_TEXT, &text, nullptr);
    const FrameId item = UiFrameQueueGetCurrent(queue);
    ASSERT_NE(item, 0u);
    DrawSettled();
    ImgTestDumpWhenAsked("HM_NOTICE_PICTURES_DUMP", "NotifyText", kWidth, kHeight, m_pixels.data());
    EXPECT_EQ(FrameGetEffectiveOpacity(item), 1.0f);
    EXPECT_GT(InkIn(item), 50u);
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/NotifyText.png", kWidth, kHeight, m_pixels));
}

}  // namespace
