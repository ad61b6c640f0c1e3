// The game view's flows over fakes: a single item dropped soon after
// arriving or trading (or while trading) asks first and otherwise drops at
// once, a stack asks how many; the error text restarts its time when
// replaced and fades out; the full-screen world map fades in, hides the
// display, and reverses a fade-out when opened again; the leave
// confirmation's yes leaves.
#include "Game/Ui/Game/View/GmViewFlows.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the flows through a fixture whose effects read and write one static record, s_flow: a
// test sets the clock and the quantity there and then checks what was dropped, played or opened.
// SetUp resets the record and installs effects, map procedure and split opener before it makes the
// view; TearDown takes them out after the base has finished. Answers are simulated by sending the
// view the notification a child would send. Two clocks run apart: s_flow.now moves the drop
// question's quiet period, while Pass moves frame timers and fades.
struct FlowClient {
    uint64_t now = 1000000;
    uint32_t quantity = 1;
    std::vector<uint32_t> dropped;
    std::vector<uint32_t> sounds;
    std::vector<uint32_t> splits;  // items whose split dialog opened
    uint32_t tradeHasItems = 0;
    unsigned leaves = 0;
} s_flow;

int32_t PlainProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// The trade window answers whether its offer holds items.
int32_t TradeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // A nonzero answer makes the trade count as under way, so a test switches that through
    // tradeHasItems alone.
    if (hdr.frameId && hdr.msgId == 85)
        return int32_t(s_flow.tradeHasItems);
    return FrameCallBase(hdr, data, out);
}

int32_t LeaveListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.frameId && hdr.msgId == GM_MSG_LEAVE_GAME)
        ++s_flow.leaves;
    return FrameCallBase(hdr, data, out);
}

class GmViewFlowsTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_flow = FlowClient{};
        GmRouteEffects e{};
        e.nowMs = [] { return s_flow.now; };
        e.itemQuantity = [](uint32_t) { return s_flow.quantity; };
        e.itemName = [](uint32_t) -> const char16_t* { return u"Lantern"; };
        e.dropItem = [](uint32_t item) { s_flow.dropped.push_back(item); };
        e.playSound = [](uint32_t file, uint32_t) { s_flow.sounds.push_back(file); };
        GmViewSetRouteEffects(&e);
        GmViewSetRouteProc(GM_ROUTE_PROC_WORLD_MAP, PlainProc);
        // The opener is a plain function pointer, so the lambda cannot capture and records into
        // the static s_flow.
        GmViewSetItemSplitOpener(
            [](FrameId, uint32_t, uint32_t, uint32_t item, uint32_t, uint32_t) -> FrameId {
                s_flow.splits.push_back(item);
                return 0;
            });
        // Made last, so that the arrival is noted on the fake clock: at 1000000, which gives a
        // base of 985000.
        MakeView();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        GmViewSetRouteEffects(nullptr);
        GmViewSetRouteProc(GM_ROUTE_PROC_WORLD_MAP, nullptr);
        GmViewSetItemSplitOpener(nullptr);
    }
    // Drops item 9 at this many seconds after the view was made; the text
    // of the question asked, 0 when it dropped at once.
    uint32_t DropAt(double seconds) {
        s_flow.now = 1000000 + uint64_t(seconds * 1000);
        s_flow.dropped.clear();
        // A question left from an earlier drop would be taken below for this drop's answer.
        GmViewDestroyChildren(m_view, GM_FLOW_CODE_DROP_CONFIRM);
        TakeLog("");
        GmViewDropItem(m_view, 9);
        const auto asked = TakeLog("asks before dropping");
        if (!FrameGetChild(m_view, GM_FLOW_CODE_DROP_CONFIRM)) {
            // No question means the item must have gone, exactly once.
            EXPECT_EQ(s_flow.dropped, std::vector<uint32_t>{9});
            return 0;
        }
        EXPECT_TRUE(s_flow.dropped.empty());
        EXPECT_EQ(asked.size(), 1u);
        // The text number is the last word of the log line. Without a line the result is 1, which
        // is neither "dropped" nor a text the tests expect.
        return asked.empty() ? 1 : uint32_t(std::stoul(asked[0].substr(asked[0].rfind(' ') + 1)));
    }
    void Notify(uint32_t code, uint32_t notifyId) {
        // The record carries the real child frame, because the drop answer reads the item from
        // that frame's user value.
        FrameNotifyRec rec = {FrameGetChild(m_view, code), code, notifyId, 0, nullptr, 0};
        FrameSendSys(m_view, FRAME_MSG_NOTIFY, &rec, nullptr);
    }
    FrameId Map() const { return FrameGetChild(m_view, GM_VIEW_CODE_WORLD_MAP_FULL); }
};

TEST_F(GmViewFlowsTest, ASingleItemDroppedSoonAfterArrivingAsksFirst) {
    // At 44 s the distance to the base is 59000 ms, within 59999, so it asks; at 46 s it is 61000
    // ms and the item drops.
    EXPECT_EQ(DropAt(44), 1112u);
    EXPECT_EQ(DropAt(46), 0u);
}

TEST_F(GmViewFlowsTest, AfterATradeASingleItemAsksAgainForAMinute) {
    s_flow.now = 1000000 + 100000;
    FrameCreate(m_view, 0, GM_FLOW_CODE_TRADE, TradeProc, 0, nullptr);
    // The trade completes at 100 s and has no head start: 59 s later a drop still asks, 61 s later
    // it goes.
    Notify(GM_FLOW_CODE_TRADE, 7);
    EXPECT_EQ(DropAt(159), 1112u);
    EXPECT_EQ(DropAt(161), 0u);
    // While the trade offers items, every single drop asks.
    s_flow.tradeHasItems = 1;
    // At 500 s the quiet period is long over, so the question can come from the trade alone, and
    // its text says so.
    EXPECT_EQ(DropAt(500), 1111u);
}

TEST_F(GmViewFlowsTest, TheQuestionsAnswerDropsOrKeepsTheItem) {
    EXPECT_NE(DropAt(10), 0u);
    Notify(GM_FLOW_CODE_DROP_CONFIRM, 10);
    EXPECT_TRUE(s_flow.dropped.empty());
    // The refusal did not remove the box, so the same box can still be accepted and still knows
    // its item.
    Notify(GM_FLOW_CODE_DROP_CONFIRM, 12);
    EXPECT_EQ(s_flow.dropped, std::vector<uint32_t>{9});
}

TEST_F(GmViewFlowsTest, AStackAsksHowManyAndAGoneItemNothing) {
    s_flow.quantity = 3;
    GmViewDropItem(m_view, 9);
    EXPECT_EQ(s_flow.splits, std::vector<uint32_t>{9});
    // Quantity 0 means the item is gone: neither a drop nor a question follows.
    s_flow.quantity = 0;
    GmViewDropItem(m_view, 9);
    EXPECT_TRUE(s_flow.dropped.empty());
    EXPECT_FALSE(FrameGetChild(m_view, GM_FLOW_CODE_DROP_CONFIRM));
}

TEST_F(GmViewFlowsTest, ASecondErrorTextRestartsItsTime) {
    GmViewShowErrorText(m_view, TextEncodeId(100));
    EXPECT_EQ(s_flow.sounds, std::vector<uint32_t>{0x8731});
    Pass(1000);
    GmViewShowErrorText(m_view, TextEncodeId(101));
    const FrameId error = FrameGetChild(m_view, GM_VIEW_CODE_ERROR_TEXT);
    ASSERT_TRUE(error);
    Pass(1000);  // 2 s after the first, 1 s after the second
    EXPECT_FALSE(FrameIsFading(error));
    EXPECT_EQ(FrameGetOpacity(error), 1.0f);
    // This brings the second text to 1.7 s, past its 1.5 s, so the fade must have begun.
    Pass(600);
    Pass(100);
    EXPECT_TRUE(FrameIsFading(error));
    // 2 s more outlast the 1.5 s fade, which destroys the frame.
    for (int i = 0; i < 20; ++i)
        Pass(100);
    EXPECT_FALSE(FrameGetChild(m_view, GM_VIEW_CODE_ERROR_TEXT));
}

TEST_F(GmViewFlowsTest, TheWorldMapFadesInAndHidesTheDisplay) {
    GmViewToggleWorldMap(m_view);
    ASSERT_TRUE(Map());
    EXPECT_EQ(FrameGetUserData(Map()), GM_WORLD_MAP_OPENING);
    GmViewShowWorldMap(m_view, true);  // opening already: left alone
    // 200 ms lie within the 300 ms fade and the map is still opening; the next 200 ms pass its
    // end.
    Pass(200);
    EXPECT_EQ(FrameGetUserData(Map()), GM_WORLD_MAP_OPENING);
    Pass(200);
    EXPECT_EQ(FrameGetUserData(Map()), GM_WORLD_MAP_OPEN);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_WORLD_MAP_FULL);
    EXPECT_TRUE(GmViewGetHideMask(GM_VIEW_CODE_CHAT) & (1u << GM_VIEW_HIDE_WORLD_MAP));
    Notify(GM_VIEW_CODE_WORLD_MAP_FULL, 7);  // the map's own close
    EXPECT_EQ(FrameGetUserData(Map()), GM_WORLD_MAP_CLOSING);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_WORLD_MAP_FULL);
    EXPECT_EQ(GmViewGetHideMask(GM_VIEW_CODE_CHAT) & (1u << GM_VIEW_HIDE_WORLD_MAP), 0u);
    for (int i = 0; i < 6; ++i)
        Pass(100);
    EXPECT_FALSE(Map());
}

TEST_F(GmViewFlowsTest, OpeningTheWorldMapWhileItFadesOutReversesTheFade) {
    GmViewShowWorldMap(m_view, true);
    // 500 ms let the fade-in end, so the toggle below closes an open map rather than an opening
    // one.
    for (int i = 0; i < 5; ++i)
        Pass(100);
    const FrameId map = Map();
    ASSERT_EQ(FrameGetUserData(map), GM_WORLD_MAP_OPEN);
    GmViewToggleWorldMap(m_view);
    // 200 ms of a 300 ms fade-out leave the map half faded but still there.
    Pass(100);
    Pass(100);
    const float faded = FrameGetOpacity(map);
    EXPECT_LT(faded, 1.0f);
    GmViewToggleWorldMap(m_view);
    // The same frame must come back, not a new one under the same code.
    EXPECT_EQ(Map(), map);
    EXPECT_EQ(FrameGetUserData(map), GM_WORLD_MAP_OPENING);
    Pass(100);
    EXPECT_GT(FrameGetOpacity(map), faded);
    // Runs past the time at which the fade-out would have destroyed the map, to prove that it was
    // replaced.
    for (int i = 0; i < 5; ++i)
        Pass(100);
    EXPECT_EQ(Map(), map);
    EXPECT_EQ(FrameGetUserData(map), GM_WORLD_MAP_OPEN);
    EXPECT_EQ(FrameGetOpacity(map), 1.0f);
}

TEST_F(GmViewFlowsTest, TheLeaveConfirmationsYesLeaves) {
    // The listener sits outside the view, since leaving is broadcast to the frames registered for
    // the message.
    const FrameId listener = FrameCreate(MakeParent({0, 0}, {1, 1}), 0, 1, LeaveListener, 0, nullptr);
    FrameRegisterMsg(listener, GM_MSG_LEAVE_GAME);
    GmViewConfirmLeave(m_view);
    ASSERT_TRUE(FrameGetChild(m_view, GM_FLOW_CODE_LEAVE));
    Notify(GM_FLOW_CODE_LEAVE, 10);
    EXPECT_EQ(s_flow.leaves, 0u);
    Notify(GM_FLOW_CODE_LEAVE, 12);
    EXPECT_EQ(s_flow.leaves, 1u);
}

}  // namespace
