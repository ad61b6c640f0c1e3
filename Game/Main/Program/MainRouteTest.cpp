// The game view's routing with the running client's effects: installed with
// the view and gone with it, the routed broadcasts open their registry
// windows, turn the camera and write the chat's lines through the real
// camera and chat, and a line that did not encode is dropped.
#include "Game/Main/Program/MainRoute.h"

#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharRelay.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> s_chatChannels;

// Stands for the chat window: every client-made line's channel.
int32_t ChatListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.frameId && hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, COMM_MSG_TEXT);
    else if (hdr.frameId && hdr.msgId == COMM_MSG_TEXT && data)
        s_chatChannels.push_back(static_cast<const CommMsgText*>(data)->channel);
    return FrameCallBase(hdr, data, out);
}

class MainRouteTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        GmCamRestart();
        s_chatChannels.clear();
        GmViewServices s = GmViewGetServices();
        s.routeEffects = MainRouteEffects();
        GmViewSetServices(&s);
    }
    void TearDown() override {
        GmViewTest::TearDown();
        GmCamRestart();
    }
};

TEST_F(MainRouteTest, TheRoutingIsLiveExactlyWhileAViewExists) {
    EXPECT_FALSE(GmViewRouteActive());
    MakeView();
    EXPECT_TRUE(GmViewRouteActive());
    FrameDestroy(m_view);
    m_view = 0;
    EXPECT_FALSE(GmViewRouteActive());
    // A second view routes again.
    MakeView();
    EXPECT_TRUE(GmViewRouteActive());
    EXPECT_EQ(GmViewGetRouteEffects().cameraJitter, MainRouteEffects()->cameraJitter);
}

TEST_F(MainRouteTest, RoutedBroadcastsOpenTheirWindows) {
    const CharMsgDualList capture = {0, nullptr, 0, nullptr};
    const char16_t notice[] = u"Ferrow Gate";
    struct Case {
        uint32_t msgId;
        const void* payload;
        uint32_t row;
    };
    const Case kCases[] = {
        {CHAR_MSG_DUAL_LIST, &capture, 44},  // skill capture
        {0x10000190, nullptr, 10},           // skill template builder
        {CHAR_MSG_NOTICE, notice, GM_WINDOW_ANNOUNCEMENT},
        {0x10000043, nullptr, 15},  // hair style
        {0x10000199, nullptr, GM_WINDOW_HELP_GUIDE},
    };
    const FrameId view = MakeView();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(DialogGetFrame(view, c.row), 0u);
        FrameBroadcast(c.msgId, const_cast<void*>(c.payload), nullptr);
        EXPECT_NE(DialogGetFrame(view, c.row), 0u);
    }
}

TEST_F(MainRouteTest, CinematicsAndDeathTurnTheCamera) {
    const FrameId view = MakeView();
    FrameBroadcast(UI_MSG_CINE_START, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_CINEMATIC), 1u);
    EXPECT_NE(GmViewGetHideMask(GM_VIEW_CODE_CHAT), 0);
    FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_CINEMATIC), 0u);
    EXPECT_EQ(GmViewGetHideMask(GM_VIEW_CODE_CHAT), 0);
    FrameBroadcast(0x1000008b, nullptr, nullptr);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_ORBIT), 1u);
    FrameBroadcast(0x1000008c, nullptr, nullptr);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_ORBIT), 0u);
    (void)view;
}

TEST_F(MainRouteTest, LinesReachTheChatAndErrorsTheMiddleOfTheScreen) {
    const FrameId view = MakeView();
    Make(view, ChatListenerProc, 0, 900, {0, 0}, {10, 10});
    FrameBroadcast(0x10000195, nullptr, nullptr);  // examine mode: a line on channel 10
    EXPECT_EQ(s_chatChannels, std::vector<uint32_t>{10});
    EXPECT_EQ(FrameGetChild(view, GM_VIEW_CODE_ERROR_TEXT), 0u);
    CommMsgText error = {7, TextEncodeId(1)};
    FrameBroadcast(COMM_MSG_TEXT, &error, nullptr);
    EXPECT_NE(FrameGetChild(view, GM_VIEW_CODE_ERROR_TEXT), 0u);
    // A line that did not encode never reaches the chat.
    s_chatChannels.clear();
    GmViewGetRouteEffects().chatLine(10, 8, nullptr);
    EXPECT_TRUE(s_chatChannels.empty());
    EXPECT_EQ(TakeLog("did not encode").size(), 1u);
}

// The agent views announce one agent as a pointer to its id, as the
// routing and every other reader take it (a bare id was read as an address).
TEST_F(MainRouteTest, TheAgentViewsSingleAgentBroadcastsReachTheRouting) {
    const FrameId view = MakeView();
    const uint32_t agent = 42;
    Make(view, ChatListenerProc, 0, GM_ROUTE_NAME_LABEL + agent, {0, 0}, {10, 10});
    MainAgentViewBroadcast(AV_MSG_FOCUS_CHANGED, &agent, 1);
    MainAgentViewBroadcast(AV_MSG_AGENT_DESTROYED, &agent, 1);
    ASSERT_NE(FrameGetChild(view, GM_ROUTE_NAME_LABEL + agent), 0u);
    MainAgentViewBroadcast(AV_MSG_LABEL_REMOVE, &agent, 1);
    EXPECT_EQ(FrameGetChild(view, GM_ROUTE_NAME_LABEL + agent), 0u);
}

}  // namespace
