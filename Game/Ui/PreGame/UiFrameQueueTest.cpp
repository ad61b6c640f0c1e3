/*
 * Runs the queue control on real frames, with scripted handlers standing in for its surroundings.
 * One handler belongs to a listener that records the shown and hidden broadcasts, the other to
 * every queued item and records what the queue tells it. The tests enqueue items, drive them with
 * notifications, messages or frame destruction, and then check which item the group shows.
 */
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Ui/PreGame/UiFrameQueueGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handler slot 1 serves the listener and slot 0 the items, so every item shares one handler and is
// told apart by its child code.
class UiFrameQueueTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        FrameInputInstall();  // queues and containers take no mouse input
        // A listener that records the shown / hidden broadcasts.
        FrameTestHandlerOf(1) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
            if (hdr.msgId == UI_MSG_QUEUED_FRAME_SHOWN)
                m_broadcasts.push_back(*static_cast<uint32_t*>(data));
            return 0;
        };
        m_listener = FrameCreate(m_root, 0, 900, FrameTestProc(1), 0, nullptr);
        // Registered before a test can create a queue, so the very first show is recorded too.
        FrameRegisterMsg(m_listener, UI_MSG_QUEUED_FRAME_SHOWN);
        // Items keep the queue's messages; one may ask to stay visible.
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void*, void* out) -> int32_t {
            if (hdr.msgId >= UI_FRAME_QUEUE_ITEM_SHOWN && hdr.msgId <= UI_FRAME_QUEUE_ITEM_BEHIND) {
                // Recorded as child code and message id: item 11 being shown gives "11:84".
                m_itemMsgs.push_back(std::to_string(FrameGetChildCode(hdr.frameId)) + ":" +
                                     std::to_string(hdr.msgId));
                if (hdr.msgId == UI_FRAME_QUEUE_ITEM_LEAVING && FrameGetChildCode(hdr.frameId) == m_staysVisible)
                    *static_cast<uint32_t*>(out) = 0;
                return 1;
            }
            return 0;
        };
    }

    // Input stays installed until the base fixture has finished its own teardown.
    void TearDown() override {
        FrameTest::TearDown();
        FrameInputUninstall();
    }

    // With ownGroup left at 0 the queue joins the shared group; a non-zero value isolates it from
    // the other queues.
    FrameId Queue(uint32_t code, uint32_t priority, uint32_t styles = 0, uint32_t ownGroup = 0) {
        UiFrameQueueParams params = {priority, ownGroup};
        return UiFrameQueueCreate(m_root, styles, code, params);
    }
    FrameId Add(FrameId queue, uint32_t code) { return UiFrameQueueEnqueue(queue, 0, code, FrameTestProc(0), 0); }
    // The tests give their items non-zero codes, so 0 can only mean that nothing is shown.
    uint32_t CodeShown(FrameId queue) {
        FrameId current = UiFrameQueueGetCurrent(queue);
        return current ? FrameGetChildCode(current) : 0;
    }

    FrameId m_listener = 0;
    std::vector<uint32_t> m_broadcasts;
    std::vector<std::string> m_itemMsgs;
    // Child code of the item that answers the leaving message with 0; at 0 no item does.
    uint32_t m_staysVisible = 0;
};

}  // namespace

TEST_F(UiFrameQueueTest, OneItemShownPerGroupByPriorityThenArrival) {
    // Arrival order below is 11, 21, 12, 31, so the queue with the highest priority gets its item
    // last.
    FrameId a = Queue(1, 1), b = Queue(2, 1), c = Queue(3, 5);
    FrameId a1 = Add(a, 11);
    EXPECT_TRUE(FrameIsShown(a1));
    FrameId b1 = Add(b, 21);
    FrameId a2 = Add(a, 12);
    FrameId c1 = Add(c, 31);
    EXPECT_FALSE(FrameIsShown(b1));
    // A higher priority does not push out the item already on screen; it only decides who comes
    // next.
    EXPECT_FALSE(FrameIsShown(c1));
    EXPECT_EQ(CodeShown(b), 11u);  // one item for the whole group
    // The shown item heard of the one queued behind it in its own queue.
    EXPECT_EQ(m_itemMsgs, (std::vector<std::string>{"11:84", "11:86"}));

    std::vector<uint32_t> order = {CodeShown(a)};
    for (int i = 0; i < 3; ++i) {
        // Finishing 11 brings 31 by priority; 21 then precedes 12 because it arrived earlier,
        // though 12 sits in the same queue as 11.
        FrameNotify(UiFrameQueueGetCurrent(a), UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
        order.push_back(CodeShown(a));
    }
    // The higher priority first, then the earliest arrival whichever queue holds it.
    EXPECT_EQ(order, (std::vector<uint32_t>{11, 31, 21, 12}));
    EXPECT_FALSE(FrameIsShown(a1));
    EXPECT_TRUE(FrameIsShown(a2));
    FrameNotify(a2, UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
    EXPECT_EQ(CodeShown(a), 0u);
    // Four items were each shown and then hidden, giving four pairs of 1 and 0.
    EXPECT_EQ(m_broadcasts, (std::vector<uint32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
    (void)c1;
}

TEST_F(UiFrameQueueTest, ItemsAskAboutTheQueueAndComeBack) {
    FrameId q = Queue(1, 3, 0, 1);
    FrameId first = Add(q, 1);
    FrameId second = Add(q, 2);
    // Starts at a value that is neither answer, so a notification that writes nothing fails the
    // check.
    uint32_t answer = 7;
    FrameNotify(first, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN, 0, &answer);
    EXPECT_EQ(answer, 1u);
    // The variable still holds 1 from the previous question, so 0 has to be written for this one.
    FrameNotify(second, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN, 0, &answer);
    EXPECT_EQ(answer, 0u);
    FrameNotify(first, UI_FRAME_QUEUE_NOTIFY_SIBLING_QUEUED, 0, &answer);
    EXPECT_EQ(answer, 1u);
    // Stepping back leaves it visible but unqueued; the next one is shown.
    FrameNotify(first, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
    EXPECT_EQ(CodeShown(q), 2u);
    EXPECT_TRUE(FrameIsShown(first));
    // Queued again, it waits behind the shown one and follows it.
    FrameNotify(first, UI_FRAME_QUEUE_NOTIFY_REQUEUE, 0, nullptr);
    EXPECT_EQ(CodeShown(q), 2u);
    FrameNotify(second, UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
    EXPECT_EQ(CodeShown(q), 1u);
}

TEST_F(UiFrameQueueTest, DequeueAsksTheShownItemAndDestroysAWaitingOne) {
    FrameId q = Queue(1, 0, 0, 1);
    FrameId shown = Add(q, 1);
    Add(q, 2);
    Add(q, 3);
    // The child code travels in the data pointer itself, not in memory it points to.
    FrameSend(q, UI_FRAME_QUEUE_MSG_DEQUEUE, reinterpret_cast<void*>(uintptr_t(3)), nullptr);
    EXPECT_EQ(FrameGetChild(q, 3), 0u);  // hidden and waiting: destroyed
    // Makes item 1 answer the leaving message with 0, so it is unqueued without being hidden.
    m_staysVisible = 1;
    FrameSend(q, UI_FRAME_QUEUE_MSG_DEQUEUE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_TRUE(FrameIsShown(shown));  // it asked to stay visible
    EXPECT_EQ(uint32_t(FrameGetUserData(shown)), UI_FRAME_QUEUE_NOT_QUEUED);
    EXPECT_EQ(CodeShown(q), 2u);
    FrameSend(q, UI_FRAME_QUEUE_MSG_DEQUEUE, reinterpret_cast<void*>(uintptr_t(9)), nullptr);  // none: nothing
    EXPECT_EQ(CodeShown(q), 2u);
}

TEST_F(UiFrameQueueTest, AnAutoDestroyQueueGoesWithItsLastItem) {
    FrameId q = Queue(1, 0, UI_FRAME_QUEUE_STYLE_AUTO_DESTROY, 1);
    FrameId one = Add(q, 1);
    FrameId two = Add(q, 2);
    // The shown item is destroyed outright, without a finished notification, and the queue must
    // still move on to item 2.
    FrameDestroy(one);
    EXPECT_TRUE(FrameIsValid(q));
    EXPECT_EQ(CodeShown(q), 2u);
    FrameDestroy(two);
    EXPECT_FALSE(FrameIsValid(q));
}

TEST_F(UiFrameQueueTest, DestroyingAQueueHandsTheGroupOn) {
    FrameId a = Queue(1, 0), b = Queue(2, 0);
    Add(a, 1);
    Add(b, 2);
    // The shown item goes together with its queue, so the shared group has to turn to the
    // remaining queue.
    FrameDestroy(a);
    EXPECT_EQ(CodeShown(b), 2u);
    FrameDestroy(b);
}
