#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"

#include <gtest/gtest.h>

namespace {

class CtlTextBtnTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    FrameId Link(uint32_t styles) {
        const FrameId link = Make(m_parent, CtlTextBtnProc, styles, m_nextCode++, {0, 0}, {80, 20});
        CtlTextBtnSetText(link, u"Wiki", 0xFFFFFFFF);
        return link;
    }
    void KeyUp(FrameId frame, uint32_t key) {
        FrameKeyCodeRec rec = {key, 0, 0};
        FrameSendSys(frame, FRAME_MSG_KEY_UP, &rec, nullptr);
    }
    FrameId m_parent = 0;
};

TEST_F(CtlTextBtnTest, ReleaseOutsideSendsNothingAndDraggingBackClicks) {
    const FrameId link = Link(0);
    MouseDown(link, 2, 2);
    MouseMove(link, 200, 2, true, false);
    MouseUp(link, 200, 2, false);
    EXPECT_TRUE(TakeNotices().empty());
    MouseDown(link, 2, 2);
    MouseMove(link, 200, 2, true, false);
    MouseMove(link, 2, 2, true, true);
    MouseUp(link, 2, 2, true);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
}

TEST_F(CtlTextBtnTest, EnterClicksOnReleaseOrOnPressByStyle) {
    const FrameId link = Link(0), onPress = Link(CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS);
    Key(link, KEY_ENTER);
    EXPECT_TRUE(TakeNotices().empty());
    KeyUp(link, KEY_ENTER);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    Key(onPress, KEY_ENTER);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    KeyUp(onPress, KEY_ENTER);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CtlTextBtnTest, TextAndItsLength) {
    const FrameId link = Link(0);
    EXPECT_EQ(CtlTextBtnGetTextLength(link), 4u);
    CtlTextBtnSetText(link, u"abcdef", 3);
    EXPECT_EQ(CtlTextBtnGetTextLength(link), 3u);
    char16_t small[3];
    CtlTextBtnGetText(link, small, 3);
    EXPECT_EQ(std::u16string(small), u"ab");
    EXPECT_GT(FrameMeasure(link, {0, 0}).x, 0);
}

}  // namespace
