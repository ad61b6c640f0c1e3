/*
 * Drives the frame message code through its public calls, with numbered test procedures that write
 * what they receive to a shared log and can be given a handler for each test. A typical test
 * creates frames, clears the log of the creation messages, sends something and compares the log
 * text. That text reads as procedure, message number and frame id, so p2:85@4 is procedure 2
 * receiving message 85 for frame 4. The root holds id 1, so the first frame a test creates gets id
 * 2 and the following ones count up from there.
 */
#include "Engine/Frame/FrameTestUtil.h"

#include <algorithm>

namespace {

using Log = std::vector<std::string>;
// Both lie above FRAME_MSG_EX, as FrameSend and FrameBroadcast demand. They appear in the logs as
// 85 and 86.
constexpr uint32_t kMsg = FRAME_MSG_EX + 1;
constexpr uint32_t kOther = FRAME_MSG_EX + 2;

// FindReceiver gives -1 here, so Deliver returns before it builds a header.
TEST_F(FrameTest, SendToAFrameWithoutClassesGivesZero) {
    EXPECT_EQ(FrameSend(m_root, kMsg, nullptr, nullptr), 0);
}

TEST_F(FrameTest, CallBaseWalksOlderClassesAndEndsWithZero) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSubclass(frame, FrameTestProc(1), 0);
    FrameSubclass(frame, FrameTestProc(2), 0);
    FrameTestLog().clear();
    // Slot 2 passes on, slot 1 adds one to what its base returns; slot 0 is the oldest.
    FrameTestHandlerOf(1) = [](const FrameMsgHdr& hdr, void* data, void* out) {
        return FrameCallBase(hdr, data, out) + 1;
    };
    // Slot 0 finds no older class and gets 0, slot 1 makes it 1, and slot 2 passes the 1 up
    // unchanged.
    EXPECT_EQ(FrameSend(frame, kMsg, nullptr, nullptr), 1);
    EXPECT_EQ(FrameTestLogText(), (Log{"p2:85@2", "p1:85@2", "p0:85@2"}));
    // Each step of FrameCallBase puts the called record's own index in the header, not that of the
    // class that was sent the message.
    EXPECT_EQ(FrameTestLog()[0].index, 2u);
    EXPECT_EQ(FrameTestLog()[2].index, 0u);
}

// FrameSubclass runs inside the create of slot 0 and sends the create of slot 1 itself.
// FrameMsgBuildChain counted one class before its loop, so it stops there and does not send a
// second.
TEST_F(FrameTest, AClassSubclassingFromItsCreateMakesTheNewClassOnce) {
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            FrameSubclass(hdr.frameId, FrameTestProc(1), 0);
        return 0;
    };
    FrameTestLog().clear();
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    unsigned creates = 0;
    for (const FrameLogEntry& e : FrameTestLog())
        creates += e.tag == "p1" && e.msgId == FRAME_MSG_CREATE;
    EXPECT_EQ(creates, 1u);
    FrameTestLog().clear();
    EXPECT_EQ(FrameSend(frame, kMsg, nullptr, nullptr), 0);
    EXPECT_EQ(FrameTestLogText(), (Log{"p1:85@2", "p0:85@2"}));  // the newest class hears first
}

TEST_F(FrameTest, CallBaseAfterTheFrameDiedCallsNothing) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSubclass(frame, FrameTestProc(1), 0);
    // Starts at -1 so that the 0 checked below can only come from the call made after the destroy.
    int32_t baseResult = -1;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kMsg) {
            FrameDestroy(hdr.frameId);
            // Drops the destroy messages just logged; whatever is in the log at the end would come
            // from FrameCallBase.
            FrameTestLog().clear();
            baseResult = FrameCallBase(hdr, data, out);
        }
        return 0;
    };
    FrameSend(frame, kMsg, nullptr, nullptr);
    EXPECT_EQ(baseResult, 0);
    EXPECT_TRUE(FrameTestLog().empty());
}

// Procedure 1 serves the parent and procedure 0 the child. The first half lets the notification
// through, the second has the child stop it.
TEST_F(FrameTest, NotifyPreHandledKeepsTheParentOut) {
    const FrameId parent = FrameCreate(0, 0, 1, FrameTestProc(1), 0, nullptr);
    const FrameId child = FrameCreate(parent, 0, 9, FrameTestProc(0), 0, nullptr);
    FrameTestHandlerOf(1) = [](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_NOTIFY) {
            const FrameNotifyRec* rec = static_cast<FrameNotifyRec*>(data);
            *static_cast<uint32_t*>(rec->out) = rec->childCode + uint32_t(rec->param);
            return 5;
        }
        return 0;
    };
    uint32_t answer = 0;
    // The child leaves handled at 0, so the parent answers: child code 9 plus param 100 gives 109
    // through out, and its return value 5 becomes the result.
    EXPECT_EQ(FrameNotify(child, FRAME_NOTIFY_EX, 100, &answer), 5);
    EXPECT_EQ(answer, 109u);

    // For the pre-notification, out points at the record's handled field and not at the caller's
    // answer, which therefore stays 0.
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void*, void* out) {
        if (hdr.msgId == FRAME_MSG_NOTIFY_PRE)
            *static_cast<uint32_t*>(out) = 1;
        return 0;
    };
    answer = 0;
    FrameTestLog().clear();
    EXPECT_EQ(FrameNotify(child, FRAME_NOTIFY_EX, 100, &answer), 0);
    EXPECT_EQ(answer, 0u);
    EXPECT_TRUE(FrameTestLogText({FRAME_MSG_NOTIFY}).empty());
    EXPECT_EQ(FrameNotify(m_root, FRAME_NOTIFY_EX, 0, nullptr), 0);  // the root has no parent
}

// Procedure 0 is used by three frames, once as a subclass, yet registers once. The register
// messages carry frame id 0.
TEST_F(FrameTest, ProceduresRegisterOnceAndUnregisterWithTheLastFrame) {
    FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameCreate(0, 0, 2, FrameTestProc(0), 0, nullptr);
    const FrameId third = FrameCreate(0, 0, 3, FrameTestProc(1), 0, nullptr);
    FrameSubclass(third, FrameTestProc(0), 0);
    EXPECT_EQ(FrameTestLogText({FRAME_MSG_CLASS_REGISTER}), (Log{"p0:5@0", "p1:5@0"}));
    FrameTestLog().clear();
    FrameRootDestroy();
    // Every registered procedure hears it once.
    Log unregistered = FrameTestLogText({FRAME_MSG_CLASS_UNREGISTER});
    // Unregistering follows the addresses of the procedures, which the test cannot know, so the
    // log is sorted before comparison.
    std::sort(unregistered.begin(), unregistered.end());
    EXPECT_EQ(unregistered, (Log{"p0:6@0", "p1:6@0"}));
    // With no frame alive this resets the id table, so the new root gets id 1 again.
    FrameReleaseDeadIds();
    m_root = FrameRootCreate();
    FrameTestLog().clear();
    FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    // The registry was emptied with the last frame, so the same procedure registers anew.
    EXPECT_EQ(FrameTestLogText({FRAME_MSG_CLASS_REGISTER}), (Log{"p0:5@0"}));
}

TEST_F(FrameTest, BroadcastServesSubscribersPresentAtItsStartInOrder) {
    const FrameId a = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, FrameTestProc(1), 0, nullptr);
    const FrameId c = FrameCreate(0, 0, 3, FrameTestProc(2), 0, nullptr);
    const FrameId d = FrameCreate(0, 0, 4, FrameTestProc(3), 0, nullptr);
    FrameRegisterMsg(c, kMsg);
    FrameRegisterMsg(a, kMsg);
    FrameRegisterMsg(b, kMsg);
    FrameRegisterMsg(a, kMsg);  // one subscription only
    FrameUnregisterMsg(d, kMsg);  // never subscribed: nothing
    FrameTestLog().clear();
    FrameBroadcast(kMsg, nullptr, nullptr);
    // Ids are 2 to 5 for a to d. The order is that of subscription (c, a, b), not of creation, and
    // the second subscription of a adds no call.
    EXPECT_EQ(FrameTestLogText({kMsg}), (Log{"p2:85@4", "p0:85@2", "p1:85@3"}));

    // c subscribes d and unsubscribes b; a destroys itself: later subscribers
    // added are not served, removed ones are not called.
    FrameTestHandlerOf(2) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg) {
            FrameRegisterMsg(d, kMsg);
            FrameUnregisterMsg(b, kMsg);
        }
        return 0;
    };
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg)
            FrameDestroy(hdr.frameId);
        return 0;
    };
    FrameTestLog().clear();
    FrameBroadcast(kMsg, nullptr, nullptr);
    // b was removed before its turn and d was added after the start, so neither is called.
    EXPECT_EQ(FrameTestLogText({kMsg}), (Log{"p2:85@4", "p0:85@2"}));
    // Without its handler c no longer changes the subscriptions, and the next broadcast shows what
    // the previous one left: c, then d.
    FrameTestHandlerOf(2) = nullptr;
    FrameTestLog().clear();
    FrameBroadcast(kMsg, nullptr, nullptr);
    EXPECT_EQ(FrameTestLogText({kMsg}), (Log{"p2:85@4", "p3:85@5"}));
    FrameBroadcast(kOther, nullptr, nullptr);  // nobody listens
}

// A broadcast inside a broadcast of the same id serves only the subscribers
// the outer one has already put back.
TEST_F(FrameTest, NestedBroadcastOfTheSameIdServesTheOnesAlreadyServed) {
    // The outer broadcast puts a back and calls it; the nested one then finds only a in the entry,
    // because b is still in the outer private list. The calls are thus a, a, b.
    const FrameId a = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, FrameTestProc(1), 0, nullptr);
    FrameRegisterMsg(a, kMsg);
    FrameRegisterMsg(b, kMsg);
    int depth = 0;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg && !depth++)
            FrameBroadcast(kMsg, nullptr, nullptr);
        return 0;
    };
    FrameBroadcast(kMsg, nullptr, nullptr);
    EXPECT_EQ(FrameTestLogText({kMsg}), (Log{"p0:85@2", "p0:85@2", "p1:85@3"}));
    FrameTestLog().clear();
    // A nonzero depth keeps the handler from nesting, so this run shows that the list came out
    // whole and in its old order.
    depth = 1;
    FrameBroadcast(kMsg, nullptr, nullptr);
    EXPECT_EQ(FrameTestLogText({kMsg}), (Log{"p0:85@2", "p1:85@3"}));
}

// Frame a is destroyed by b while a's own handler is still running two calls up. The 3 still
// arrives, since Deliver returns the handler's value without looking at the frame again.
TEST_F(FrameTest, ReentrantSendsSeeTheFrameDie) {
    const FrameId a = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, FrameTestProc(1), 0, nullptr);
    bool aValidAfter = true;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg) {
            FrameSend(b, kMsg, nullptr, nullptr);
            aValidAfter = FrameIsValid(a);
        }
        return 3;
    };
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg)
            FrameSend(a, kOther, nullptr, nullptr), FrameDestroy(a);
        return 0;
    };
    EXPECT_EQ(FrameSend(a, kMsg, nullptr, nullptr), 3);
    EXPECT_FALSE(aValidAfter);
    EXPECT_EQ(FrameTestLogText({kMsg, kOther}), (Log{"p0:85@2", "p1:85@3", "p0:86@2"}));
}

TEST_F(FrameTest, SubclassAndSetClass) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    // Neither 99 nor index 0 is what the create should bring, so the checks below prove that the
    // handler ran.
    uintptr_t createParam = 99;
    uint32_t createIndex = 0;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_CREATE) {
            createParam = *static_cast<uintptr_t*>(data);
            createIndex = hdr.reserved;
            EXPECT_TRUE(hdr.classFlags & CLASS_FLAG_DISPATCHABLE);
        }
        return 0;
    };
    EXPECT_EQ(FrameSubclass(frame, FrameTestProc(1), 0x5), 1u);
    EXPECT_EQ(createParam, 0u);
    EXPECT_EQ(createIndex, 1u);
    FrameSubclassFlags(frame, FrameTestProc(1), 0x10, 0x1);
    uint32_t flags = 0;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void*, void*) {
        flags = hdr.classFlags;
        return 0;
    };
    FrameSend(frame, kMsg, nullptr, nullptr);
    // From 0x5, clearing 0x1 leaves 0x4, and setting 0x10 gives 0x14. The dispatchable bit is in
    // neither mask and survives.
    EXPECT_EQ(flags, CLASS_FLAG_DISPATCHABLE | 0x14);

    FrameTestLog().clear();
    FrameSetClass(frame, 1, FrameTestProc(2), 0);
    // The old class hears destroy (11) first, then the new one hears register (5), with frame id
    // 0, and create (9).
    EXPECT_EQ(FrameTestLogText(), (Log{"p1:11@2", "p2:5@0", "p2:9@2"}));
    EXPECT_FALSE(FrameHasClass(frame, FrameTestProc(1)));
    FrameUnsubclass(frame, 1);
    FrameTestLog().clear();
    FrameSend(frame, kMsg, nullptr, nullptr);
    EXPECT_EQ(FrameTestLogText(), (Log{"p0:85@2"}));
}

TEST_F(FrameTest, ClassesAreUndispatchableDuringTheirDestroy) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSubclass(frame, FrameTestProc(1), 0);
    std::vector<std::string> during;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == FRAME_MSG_DESTROY) {
            FrameTestLog().clear();
            // By now the destroy of slot 1 has returned and its bit is cleared, while slot 0 keeps
            // its bit until its own destroy returns. The inner send therefore lands in slot 0.
            FrameSend(hdr.frameId, kMsg, nullptr, nullptr);
            during = FrameTestLogText();
        }
        return 0;
    };
    FrameDestroy(frame);
    EXPECT_EQ(during, (Log{"p0:85@2"}));  // the newer class is already gone
}

// A class learns its own index in the chain from its create and destroy
// messages as from every other one.
TEST_F(FrameTest, CreateAndDestroyCarryEachClassIndex) {
    // Naming procedure 0 as base makes a single FrameCreate build two classes, the base at index
    // 0. Passing everything to FrameCallBase does no harm to the counts, as it returns 0 at once
    // for create, destroy and messages with frame id 0.
    FrameTestHandlerOf(1) = [](const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_CLASS_CREATE)
            *static_cast<FrameClassCreateRec*>(data)->baseProc = FrameTestProc(0);
        return FrameCallBase(hdr, data, out);
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(1), 0, nullptr);
    FrameSubclass(frame, FrameTestProc(2), 0);
    FrameDestroy(frame);
    std::vector<std::string> seen;
    for (const FrameLogEntry& e : FrameTestLog())
        if (e.msgId == FRAME_MSG_CREATE || e.msgId == FRAME_MSG_DESTROY)
            seen.push_back(e.tag + ":" + std::to_string(e.msgId) + "#" + std::to_string(e.index));
    // Creates run from the oldest class up and destroys from the newest down, each with the index
    // of the class that receives it.
    EXPECT_EQ(seen, (Log{"p0:9#0", "p1:9#1", "p2:9#2", "p2:11#2", "p1:11#1", "p0:11#0"}));
}

using FrameMsgDeathTest = FrameTest;

// EXPECT_DEATH runs its statement in a child process, so the frame here is unchanged after each
// failed call. The expected text is a regular expression, hence the escaped brackets.
TEST_F(FrameMsgDeathTest, ClassMisuseAsserts) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    EXPECT_DEATH(FrameSubclassFlags(frame, FrameTestProc(0), CLASS_FLAG_DISPATCHABLE, 0),
                 "CLASS_FLAG_DISPATCHABLE");
    // The frame has one class, so index 0 is the only one the assertion accepts.
    EXPECT_DEATH(FrameUnsubclass(frame, 5), "index == m_classes.Count\\(\\) - 1");
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == kMsg)
            *hdr.param = 1;
        return 0;
    };
    // Sent outside EXPECT_DEATH on purpose: the handler stores 1 in the class record through
    // hdr.param, and the next check needs that value in place.
    FrameSend(frame, kMsg, nullptr, nullptr);
    EXPECT_DEATH(FrameSetClass(frame, 0, FrameTestProc(1), 0), "!m_classes\\[index\\].param");
    // FrameSendSys has no lower bound on the message id, so it is the assertion in FrameMsgSend
    // that stops this.
    EXPECT_DEATH(FrameSendSys(frame, FRAME_MSG_CREATE, nullptr, nullptr), "msgId != FRAME_MSG_CREATE");
}

}  // namespace
