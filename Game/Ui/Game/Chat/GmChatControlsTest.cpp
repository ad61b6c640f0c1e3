// The chat window's own controls: the state button's picture follows the
// window's state and a click on it tells the window; the tab strip is the
// game's tabbed pages with the chat's tab art, passes the pointer through
// between its tabs, and a click on a tab chooses that page. Both inside the
// real chat window too.
#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/Chat/GmChatBtn.h"
#include "Game/Ui/Game/Chat/GmChatPage.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class GmChatControlsTest : public CtlTest {
protected:
    uint32_t Models(FrameId frame, uint32_t layer) {
        Pass();
        TArray<HGrModel> models;
        if (!FrameContentGetLayerModels(frame, layer, &models))
            return 0;
        return models.Count();
    }
    uint32_t ButtonState(FrameId button) {
        uint32_t state = 99;
        FrameSend(button, CHAT_BTN_MSG_GET_STATE, nullptr, &state);
        return state;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
};

TEST_F(GmChatControlsTest, TheStateButtonShowsThePictureOfItsStateAndNoLabel) {
    struct Case {
        uint32_t state;
        int32_t image;
    };
    // Closed, full, line, not yet set, a value the window never sends.
    const Case kCases[] = {{0, 0}, {1, 1}, {2, 1}, {3, -1}, {7, -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(GmChatBtnImageOf(c.state), c.image) << c.state;

    const FrameId parent = MakeParent({0, 0}, {200, 100});
    const FrameId button = Make(parent, GmChatBtnProc, 0, 1, {0, 0}, {60, 24});
    CtlTextBtnSetCodedText(button, m_texts.Coded(u"Chat").c_str());
    m_texts.Pump();
    EXPECT_EQ(ButtonState(button), CHAT_BTN_STATE_NONE);
    EXPECT_EQ(Models(button, CHAT_BTN_IMAGE_LAYER), 0u) << "nothing before the window sets a state";
    for (const Case& c : kCases) {
        FrameSend(button, CHAT_BTN_MSG_SET_STATE, reinterpret_cast<void*>(uintptr_t(c.state)), nullptr);
        EXPECT_EQ(ButtonState(button), c.state);
        EXPECT_EQ(Models(button, CHAT_BTN_IMAGE_LAYER), c.image >= 0 ? 1u : 0u) << c.state;
        EXPECT_EQ(Models(button, CTL_LAYER_TEXT), 0u) << "the label is not drawn";
    }
    float insets[4] = {1, 1, 1, 1};
    FrameSendSys(button, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0.0f);

    // Still a text button: a click tells the parent.
    TakeNotices();
    MouseDown(button, 10, 10);
    MouseUp(button, 10, 10);
    const std::vector<std::string> notices = TakeNotices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), "7:0"), notices.end());
}

TEST_F(GmChatControlsTest, TheTabStripIsTheGamesPagesWithTheChatsTabArt) {
    const FrameId parent = MakeParent({0, 0}, {400, 100});
    const FrameId tabs = Make(parent, GmChatPageProc, 0, 1, {0, 0}, {356, 26});
    CtlPageMetrics metrics = {};
    FrameSend(tabs, CTL_PAGE_MSG_GET_METRICS, nullptr, &metrics);
    EXPECT_EQ(metrics.tabProc, GmChatPageTabProc);
    EXPECT_EQ(metrics.pageProc, UiCtlPageBodyProc);
    EXPECT_FLOAT_EQ(metrics.tabHeight, 26) << "the strip's height";
    EXPECT_FLOAT_EQ(metrics.left, 0);

    // The last label is longer than its share: it is cut, not widened.
    for (int32_t code : {0, 1, 2})
        CtlPageAddPage(tabs, m_texts.Coded(code == 2 ? u"A label far longer than a third of the strip" : u"Tab").c_str(),
                       0, code, nullptr, 0);
    CtlPageEnablePage(tabs, 1, false);
    m_texts.Pump();
    Pass();
    EXPECT_EQ(FrameGetMouseFlags(tabs), 0u) << "the strip lets the pointer through";
    const FrameId tab2 = FrameGetChild(tabs, uint32_t(~2));
    ASSERT_TRUE(tab2);
    EXPECT_NE(FrameGetMouseFlags(tab2), 0u) << "its tabs take it";
    EXPECT_TRUE(FrameHasClass(tab2, GmChatPageTabProc));
    // The tab art alone: it replaces the button's parts.
    EXPECT_EQ(Models(tab2, 0), 1u);
    // The three tabs share the strip.
    for (uint32_t code : {0u, 1u, 2u}) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(tabs, ~code));
        EXPECT_FLOAT_EQ(r.x0, 356.0f / 3 * code) << code;
        EXPECT_FLOAT_EQ(r.x1 - r.x0, 356.0f / 3) << code;
    }
    float insets[4] = {1, 1, 1, 1};
    FrameSendSys(tab2, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0.0f);

    EXPECT_TRUE(GmChatPageUsable(tabs, 0));
    EXPECT_FALSE(GmChatPageUsable(tabs, 1)) << "disabled";
    EXPECT_FALSE(GmChatPageUsable(tabs, 3)) << "no such page";
    EXPECT_FALSE(GmChatPageUsable(tabs, 0xFFFFFFFFu)) << "a tab's code is no page";
    EXPECT_FALSE(GmChatPageUsable(0, 0));

    TakeNotices();
    MouseDown(tab2, 5, 5);
    MouseUp(tab2, 5, 5);
    EXPECT_EQ(CtlPageGetCurrent(tabs), 2);
    const std::vector<std::string> notices = TakeNotices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), "7:2"), notices.end());

    uint32_t state = 0;
    FrameSend(tabs, CHAT_PAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state, CHAT_PAGE_STATE_NONE);
    FrameSend(tabs, CHAT_PAGE_MSG_SET_STATE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameSend(tabs, CHAT_PAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state, 1u);
}

// In the chat window: the button follows the window's state and a click on
// a tab switches the window's tab.
TEST_F(GmChatControlsTest, TheWindowDrivesBothAndATabClickSwitchesItsTab) {
    PrefResetForTest();
    PrefLoad();
    ChatEditReset();
    const FrameId parent = MakeParent({0, 0}, {420, 240});
    const FrameId chat = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, GM_VIEW_CODE_CHAT, GmChatProc, 0, u"Chat");
    Pass();
    const FrameId button = FrameGetChild(chat, GM_CHAT_CHILD_STATE);
    const FrameId tabs = FrameGetChild(chat, GM_CHAT_CHILD_TABS);
    ASSERT_TRUE(FrameHasClass(button, GmChatBtnProc));
    ASSERT_TRUE(FrameHasClass(tabs, GmChatPageProc));
    EXPECT_EQ(ButtonState(button), uint32_t(GM_CHAT_CLOSED));
    // This test loads no forms: the children get their places here.
    FrameSetRect(button, {0, 216}, {60, 24});
    FrameSetRect(tabs, {64, 188}, {356, 26});
    EXPECT_EQ(Models(button, CHAT_BTN_IMAGE_LAYER), 1u);
    MouseDown(button, 10, 10);
    MouseUp(button, 10, 10);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_FULL);
    EXPECT_EQ(ButtonState(button), uint32_t(GM_CHAT_FULL));
    uint32_t state = 0;
    FrameSend(tabs, CHAT_PAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state, uint32_t(GM_CHAT_FULL));

    const FrameId tab3 = FrameGetChild(tabs, uint32_t(~3));
    ASSERT_TRUE(tab3);
    MouseDown(tab3, 5, 5);
    MouseUp(tab3, 5, 5);
    EXPECT_EQ(GmChatGetTab(chat), 3u);
    EXPECT_EQ(CtlPageGetCurrent(tabs), 3);
    FrameDestroy(chat);
    ChatEditReset();
    PrefResetForTest();
}

// The kit carries both pictures at the sizes the controls cut them by.
TEST(GmChatControlsArt, TheKitHasTheTabAndStateButtonArt) {
    const char* root = getenv("HM_TEST_DATA");
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentReadArtSources(root ? root : ".", &arts, &error)) << error;
    for (const uint32_t fileId : {CHAT_PAGE_ART_TAB, CHAT_BTN_ART}) {
        const auto art = std::find_if(arts.begin(), arts.end(), [&](const ContentArt& a) { return a.fileId == fileId; });
        ASSERT_NE(art, arts.end()) << fileId;
        EXPECT_EQ(art->width, fileId == CHAT_BTN_ART ? 64u : 32u) << fileId;
        EXPECT_EQ(art->height, fileId == CHAT_BTN_ART ? 64u : 32u) << fileId;
    }
}

}  // namespace
