/*
 * Drives the creation screen from outside, with button notifications and broadcasts, and checks
 * which panels show, what the queries answer and what the owner is told. The first three tests use
 * the fixture's recording hosts, whose context messages reach the real frames. The last one builds
 * a live screen host over the same frame to check the wait dialog it opens and closes.
 */
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

#include <gtest/gtest.h>

#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenHostLive.h"
#include "Game/Ui/UiMsg.h"

#include <cstring>

namespace {

TEST_F(CrScreenFrameTest, StepsShowTheirPanelsAndKeepTheOthersHidden) {
    EXPECT_EQ(screen->context.state, 0u);
    EXPECT_TRUE(Shown(CR_PANEL_CHAPTER));
    EXPECT_TRUE(Shown(CR_PANEL_STATE_CANCEL));
    EXPECT_FALSE(Shown(CR_PANEL_DOLL));  // created with the screen, hidden in step 0
    EXPECT_NE(FrameGetChild(frame, CR_PANEL_DOLL), 0u);
    EXPECT_EQ(FrameGetChild(frame, CR_PANEL_NAME), 0u);  // made on first use
    // Five clicks go from step 0 to step 5, where the name panel is made for the first time.
    for (int i = 0; i < 5; ++i)
        Click(CR_PANEL_STATE_NEXT);
    EXPECT_EQ(screen->context.state, 5u);
    EXPECT_TRUE(Shown(CR_PANEL_NAME));
    EXPECT_TRUE(Shown(CR_PANEL_CAMERA_HELP));
    EXPECT_TRUE(Shown(CR_PANEL_DOLL));
    EXPECT_FALSE(Shown(CR_PANEL_CHAPTER));
    EXPECT_FALSE(Shown(CR_PANEL_STATE_CANCEL));
    // Back in step 4 the name panel still exists but is hidden.
    Click(CR_PANEL_STATE_PREV);
    EXPECT_TRUE(Shown(CR_PANEL_ITEM_COLOR));
    EXPECT_FALSE(Shown(CR_PANEL_NAME));
}

TEST_F(CrScreenFrameTest, BroadcastsReachTheContextAndTheQueriesAnswer) {
    CrContextSetChapter(&screen->context, 1);
    // Makes sure a request is really out, so that the cleared flag below can only come from the
    // broadcast.
    ASSERT_TRUE(screen->context.m_netRequestPending);
    // The three words fill the 12 bytes the screen hands on: the player's agent, then profession
    // 4, which has to turn up in the context.
    uint32_t own[3] = {host.playerAgent, 4, 0};
    FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
    EXPECT_FALSE(screen->context.m_netRequestPending);
    EXPECT_EQ(screen->context.profession, 4u);

    // 9 is neither possible answer, so reading 0 shows that the query wrote one.
    uint32_t answer = 9;
    FrameBroadcast(CR_UI_MSG_QUERY_CANCELLED, nullptr, &answer);
    EXPECT_EQ(answer, 0u);
    Click(CR_PANEL_STATE_CANCEL);
    FrameBroadcast(CR_UI_MSG_QUERY_CANCELLED, nullptr, &answer);
    EXPECT_EQ(answer, 1u);
}

TEST_F(CrScreenFrameTest, CreateButtonFollowsCanCreateAndThePlayResultEndsTheFlow) {
    // The chapter panel's first profession request is answered.
    uint32_t own[3] = {host.playerAgent, 1, 0};
    FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
    for (int i = 0; i < 5; ++i)
        Click(CR_PANEL_STATE_NEXT);
    const FrameId create = FrameGetChild(frame, CR_PANEL_STATE_CREATE);
    ASSERT_NE(create, 0u);
    EXPECT_FALSE(FrameIsEnabled(create)) << "no valid name yet";
    // The context's message passes through CrForwardingHost to the screen within this call, so the
    // button follows without a layout pass.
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
    // The flag has to be set before the result is sent, since the screen drops a play result while
    // none is pending.
    FrameBroadcast(CR_UI_MSG_QUERY_PLAY_PENDING, nullptr, &pending);
    EXPECT_EQ(pending, 1u);
    const uint32_t success = 0;
    // Four bytes are the least the screen accepts as a code. Here it reads 0, and the logic ends
    // the flow with notification 9 to the owner.
    FrameAppEventRec result{CR_RESULT_PLAY, 0, 4, &success};
    FrameBroadcastSys(FRAME_MSG_APP_EVENT, &result, nullptr);
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0].first, 9u);
}

}  // namespace

namespace {

// The running program's host opens the network wait over the screen while
// the new character's play request is out, and tells the UI nothing plays.
TEST_F(CrScreenFrameTest, LiveHostShowsTheWaitDialogWhileThePlayRequestIsOut) {
    // Acts on the fixture's frame directly; the screen itself keeps its recording host.
    CrScreenHostLive live(frame, scene);
    // Starts at 9 so that the zeros expected below prove the broadcast arrived.
    uint32_t heard[2] = {9, 9};
    // The handler below captures nothing, so it reaches the local array through this static
    // pointer.
    static uint32_t* s_heard;
    s_heard = heard;
    const FrameId listener = FrameCreate(game, 0, 40, FrameTestProc(1), 0, nullptr);
    FrameTestHandlerOf(1) = [](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.msgId == UI_MSG_PLAYING_STATE && data && s_heard)
            memcpy(s_heard, data, 8);
        return FrameCallBase(hdr, data, out);
    };
    FrameRegisterMsg(listener, UI_MSG_PLAYING_STATE);
    // Creates the dialog as a child of the screen and broadcasts two zero words, which the
    // listener copies.
    live.ShowWait(true);
    const FrameId wait = FrameGetChild(frame, CR_CHILD_WAIT);
    ASSERT_NE(wait, 0u);
    EXPECT_TRUE(FrameHasClass(wait, DlgNetCancelProc));
    EXPECT_EQ(heard[0], 0u);
    EXPECT_EQ(heard[1], 0u);
    live.ShowWait(false);
    EXPECT_EQ(FrameGetChild(frame, CR_CHILD_WAIT), 0u);
    FrameDestroy(listener);
    // The handler slot and the static pointer outlast this test while the array does not, so both
    // are cleared.
    FrameTestHandlerOf(1) = nullptr;
    s_heard = nullptr;
}

}  // namespace
