#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

#include <gtest/gtest.h>

#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"

namespace {

// Hands the context's messages to the frames, as the live host does.
class CrForwardingHost : public CrFakeHost {
public:
    void Broadcast(uint32_t msg, uint32_t param) override {
        CrFakeHost::Broadcast(msg, param);
        FrameBroadcast(msg, &param, nullptr);
    }
};

class CrScreenFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        CrScreenFrameSetHosts(&contextHost, &host);
        CrScreenFrameSetMobile(false);
        param = {0, 0};
        frame = FrameCreate(m_root, 0, 3, CrScreenFrameProc, reinterpret_cast<uintptr_t>(&param), u"CharCreate");
        screen = CrScreenFrameGetScreen(frame);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        CrScreenFrameSetHosts(nullptr, nullptr);
        FrameTest::TearDown();
    }
    bool Shown(uint32_t child) {
        const FrameId panel = FrameGetChild(frame, child);
        return panel && FrameIsShown(panel);
    }
    void Click(uint32_t child) { FrameNotify(FrameGetChild(frame, child), 7, 0, nullptr); }

    CrForwardingHost contextHost;
    CrFakeScreenHost host;
    CrScreenCreateParam param{};
    FrameId frame = 0;
    CrScreen* screen = nullptr;
};

TEST_F(CrScreenFrameTest, StepsShowTheirPanelsAndKeepTheOthersHidden) {
    EXPECT_EQ(screen->context.state, 0u);
    EXPECT_TRUE(Shown(CR_PANEL_CHAPTER));
    EXPECT_TRUE(Shown(CR_PANEL_STATE_CANCEL));
    EXPECT_FALSE(Shown(CR_PANEL_DOLL));  // created with the screen, hidden in step 0
    EXPECT_NE(FrameGetChild(frame, CR_PANEL_DOLL), 0u);
    EXPECT_EQ(FrameGetChild(frame, CR_PANEL_NAME), 0u);  // made on first use
    for (int i = 0; i < 5; ++i)
        Click(CR_PANEL_STATE_NEXT);
    EXPECT_EQ(screen->context.state, 5u);
    EXPECT_TRUE(Shown(CR_PANEL_NAME));
    EXPECT_TRUE(Shown(CR_PANEL_CAMERA_HELP));
    EXPECT_TRUE(Shown(CR_PANEL_DOLL));
    EXPECT_FALSE(Shown(CR_PANEL_CHAPTER));
    EXPECT_FALSE(Shown(CR_PANEL_STATE_CANCEL));
    Click(CR_PANEL_STATE_PREV);
    EXPECT_TRUE(Shown(CR_PANEL_ITEM_COLOR));
    EXPECT_FALSE(Shown(CR_PANEL_NAME));
}

TEST_F(CrScreenFrameTest, BroadcastsReachTheContextAndTheQueriesAnswer) {
    CrContextSetChapter(&screen->context, 1);
    ASSERT_TRUE(screen->context.m_netRequestPending);
    uint32_t own[3] = {host.playerAgent, 4, 0};
    FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
    EXPECT_FALSE(screen->context.m_netRequestPending);
    EXPECT_EQ(screen->context.profession, 4u);

    uint32_t answer = 9;
    FrameBroadcast(CR_UI_MSG_QUERY_CANCELLED, nullptr, &answer);
    EXPECT_EQ(answer, 0u);
    Click(CR_PANEL_STATE_CANCEL);
    FrameBroadcast(CR_UI_MSG_QUERY_CANCELLED, nullptr, &answer);
    EXPECT_EQ(answer, 1u);
}

TEST_F(CrScreenFrameTest, CreateButtonFollowsCanCreateAndThePlayResultEndsTheFlow) {
    for (int i = 0; i < 5; ++i)
        Click(CR_PANEL_STATE_NEXT);
    const FrameId create = FrameGetChild(frame, CR_PANEL_STATE_CREATE);
    ASSERT_NE(create, 0u);
    EXPECT_FALSE(FrameIsEnabled(create)) << "no valid name yet";
    CrContextSetNameValid(&screen->context, true);
    EXPECT_TRUE(FrameIsEnabled(create));
    CrContextSetNameValid(&screen->context, false);
    EXPECT_FALSE(FrameIsEnabled(create));
    CrContextSetNameValid(&screen->context, true);
    Click(CR_PANEL_STATE_CREATE);
    ASSERT_EQ(host.creates.size(), 1u);

    const std::u16string name = u"Neo";
    CrCreatedMsg created{{1, 2, 3, 4}, name.c_str(), 0, 0, nullptr};
    FrameBroadcast(CR_UI_MSG_CREATED, &created, nullptr);
    uint32_t pending = 0;
    FrameBroadcast(CR_UI_MSG_QUERY_PLAY_PENDING, nullptr, &pending);
    EXPECT_EQ(pending, 1u);
    const uint32_t success = 0;
    FrameAppEventRec result{CR_RESULT_PLAY, 0, 4, &success};
    FrameBroadcastSys(FRAME_MSG_APP_EVENT, &result, nullptr);
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0].first, 9u);
}

}  // namespace
