/*
 * Drives frames through the public calls and checks ids, states, return values and the order of
 * messages. Many tests give frames a numbered proc with FrameTestProc(n), put a lambda into
 * FrameTestHandlerOf(n) to answer its messages, and then compare what the lambda saw or what the
 * message log holds. A log entry such as "p0:11@5" reads as proc 0 receiving message 11 for frame
 * 5. The death tests at the end expect an assert with a given text.
 */
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <cstring>
#include <thread>

namespace {

using Log = std::vector<std::string>;

// Slot 0 names slot 1 as its base class.
void MakeSlot0DeriveFromSlot1() {
    // The base is chosen by writing its proc through baseProc while the class is created. Messages
    // then go on through FrameCallBase, so proc 1 hears them too.
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_CLASS_CREATE)
            *static_cast<FrameClassCreateRec*>(data)->baseProc = FrameTestProc(1);
        return FrameCallBase(hdr, data, out);
    };
}

TEST_F(FrameTest, RootIsOneAndZeroIsNeverAFrame) {
    EXPECT_EQ(m_root, 1u);
    EXPECT_EQ(FrameGetRoot(), 1u);
    EXPECT_FALSE(FrameIsValid(0));
    EXPECT_TRUE(FrameIsValid(1));
    EXPECT_EQ(FrameTestState(m_root, ~0u), FRAME_STATE_INITIAL | FRAME_STATE_CREATED);
    EXPECT_EQ(FrameGetParent(m_root), 0u);
    const FrameId child = FrameCreate(0, 0, 3, nullptr, 0, nullptr);
    EXPECT_EQ(FrameGetParent(child), m_root);
    EXPECT_EQ(FrameGetChild(0, 3), child);
    EXPECT_EQ(FrameGetChild(0, 4), 0u);
}

TEST_F(FrameTest, CreationOrder) {
    const FrameId parent = FrameCreate(0, 0, 1, FrameTestProc(2), 0, nullptr);
    FrameTestLog().clear();
    MakeSlot0DeriveFromSlot1();
    uintptr_t seen[2] = {};
    FrameTestHandlerOf(1) = [&seen](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            seen[0] = *static_cast<uintptr_t*>(data);
        return 0;
    };
    FrameTestHandlerOf(2) = [&seen](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_NOTIFY) {
            const FrameNotifyRec* rec = static_cast<FrameNotifyRec*>(data);
            seen[1] = rec->notifyId;
            EXPECT_TRUE(FrameTestState(rec->childFrameId, FRAME_STATE_CREATED));
        }
        return 0;
    };
    const FrameId child = FrameCreate(parent, 0, 7, FrameTestProc(0), 42, nullptr);
    const std::string c = "@" + std::to_string(child);
    const std::string p = "@" + std::to_string(parent);
    // Entries before the parent's "p2:49" come from building the chain, where the base gets
    // message 9 before its derived class. The two after it are FRAME_MSG_POST_CREATE, sent by
    // FrameCreate once the parent has been told.
    const Log expected = {"p0:5@0", "p0:4@0", "p1:5@0", "p1:4@0", "p1:9" + c,  "p0:9" + c,
                          "p0:50" + c, "p1:50" + c, "p2:49" + p, "p0:10" + c, "p1:10" + c};
    EXPECT_EQ(FrameTestLogText(), expected);
    EXPECT_EQ(seen[0], 42u);  // the base got the parameter its derived class left for it
    EXPECT_EQ(seen[1], uint32_t(FRAME_NOTIFY_CREATE));
    EXPECT_TRUE(FrameHasClass(child, FrameTestProc(1)));
}

TEST_F(FrameTest, DestructionGoesNewestChildFirstAndClassesNewestFirst) {
    const FrameId parent = FrameCreate(0, 0, 1, FrameTestProc(2), 0, nullptr);
    MakeSlot0DeriveFromSlot1();
    const FrameId a = FrameCreate(parent, 0, 1, FrameTestProc(0), 0, nullptr);
    const FrameId b = FrameCreate(parent, 0, 2, FrameTestProc(3), 0, nullptr);
    const FrameId c = FrameCreate(parent, 0, 3, FrameTestProc(3), 0, nullptr);
    FrameTestLog().clear();
    FrameDestroy(parent);
    auto at = [](FrameId id) { return "@" + std::to_string(id); };
    // Children were made in the order a, b, c, so they go c, b, a, with the parent last. Within a,
    // the derived proc 0 is taken down before its base, proc 1.
    const Log expected = {"p3:11" + at(c), "p3:11" + at(b), "p0:11" + at(a), "p1:11" + at(a),
                          "p2:11" + at(parent)};
    EXPECT_EQ(FrameTestLogText({FRAME_MSG_DESTROY}), expected);
    EXPECT_FALSE(FrameIsValid(parent));
    EXPECT_FALSE(FrameIsValid(a));
}

TEST_F(FrameTest, IdsAreReusedOnlyAfterRelease) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, nullptr, 0, nullptr);
    FrameDestroy(a);
    FrameDestroy(b);
    EXPECT_FALSE(FrameIsValid(a));
    FrameDestroy(a);  // already gone: ignored
    // The ids a and b are dead but not yet released, so c must get a fresh one.
    const FrameId c = FrameCreate(0, 0, 3, nullptr, 0, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    FrameReleaseDeadIds();
    EXPECT_FALSE(FrameIsValid(b));
    EXPECT_EQ(FrameCreate(0, 0, 4, nullptr, 0, nullptr), b);  // the last released first
    EXPECT_EQ(FrameCreate(0, 0, 5, nullptr, 0, nullptr), a);
}

TEST_F(FrameTest, RestartAfterTheLastFrameGivesTheRootIdOne) {
    FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    // The child goes down with the root, leaving no frame alive; once both dead ids are released,
    // the new root must get 1 again.
    FrameRootDestroy();
    FrameReleaseDeadIds();
    m_root = FrameRootCreate();
    EXPECT_EQ(m_root, 1u);
}

TEST_F(FrameTest, Close) {
    struct Case {
        const char* name;
        bool refuseClose, refuseNotify, destroyInClose;
        uint32_t result;
        bool alive, parentNotified;
    };
    // In the last row the result is 1 although the parent never gets FRAME_NOTIFY_CLOSE:
    // FrameClose finds the frame gone after FRAME_MSG_CLOSE and stops. In the second row the
    // parent is not asked because the frame has already refused.
    const Case kCases[] = {
        {"accepted", false, false, false, 1, false, true},
        {"frame refuses", true, false, false, 0, true, false},
        {"parent refuses", false, true, false, 0, true, true},
        {"destroys itself", false, false, true, 1, false, false},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        const FrameId parent = FrameCreate(0, 0, 1, FrameTestProc(1), 0, nullptr);
        const FrameId frame = FrameCreate(parent, 0, 1, FrameTestProc(0), 0, nullptr);
        bool notified = false;
        FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void* out) {
            if (hdr.msgId == FRAME_MSG_CLOSE) {
                if (k.destroyInClose)
                    FrameDestroy(hdr.frameId);
                else if (k.refuseClose)
                    *static_cast<uint32_t*>(out) = 1;
            }
            return 0;
        };
        FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void*) {
            const FrameNotifyRec* rec = static_cast<FrameNotifyRec*>(data);
            // The data is a FrameNotifyRec only for FRAME_MSG_NOTIFY, so the message id has to be
            // tested before rec is read.
            if (hdr.msgId == FRAME_MSG_NOTIFY && rec->notifyId == FRAME_NOTIFY_CLOSE) {
                notified = true;
                if (k.refuseNotify)
                    *static_cast<uint32_t*>(rec->out) = 1;
            }
            return 0;
        };
        EXPECT_EQ(FrameClose(frame), k.result);
        EXPECT_EQ(FrameIsValid(frame), k.alive);
        EXPECT_EQ(notified, k.parentNotified);
        // Both lambdas hold references to locals of this round, and the destruction below still
        // sends messages, so they are taken out first.
        FrameTestHandlerOf(0) = nullptr;
        FrameTestHandlerOf(1) = nullptr;
        FrameDestroy(parent);
    }
}

TEST_F(FrameTest, ParentDestroyedByAChildsDestroyNotificationStopsTheChildLoop) {
    const FrameId parent = FrameCreate(0, 0, 1, FrameTestProc(1), 0, nullptr);
    FrameCreate(parent, 0, 1, FrameTestProc(0), 0, nullptr);
    const FrameId last = FrameCreate(parent, 0, 2, FrameTestProc(0), 0, nullptr);
    int destroyNotes = 0;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_NOTIFY &&
            static_cast<FrameNotifyRec*>(data)->notifyId == FRAME_NOTIFY_DESTROY && !destroyNotes++)
            FrameDestroy(hdr.frameId);  // the frame being destroyed: no second notification
        return 0;
    };
    // Destroying last notifies the parent, whose handler destroys the parent. That inner run
    // removes last without a second notification, then the first child, which brings the count to
    // 2, then the parent. Back in the outer call last is already gone, so it returns.
    FrameDestroy(last);
    EXPECT_FALSE(FrameIsValid(parent));
    EXPECT_FALSE(FrameIsValid(last));
    EXPECT_EQ(destroyNotes, 2);  // the last child's and the first child's; the parent's own goes to the root
}

TEST_F(FrameTest, CreationStylesApplyBeforeCreateAndCreatedAfterAll) {
    uint32_t stateAtCreate = 0;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void*, void*) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            stateAtCreate = FrameTestState(hdr.frameId, ~0u);
        return 0;
    };
    const FrameId frame = FrameCreate(0, FRAME_STYLE_HIDDEN | FRAME_STYLE_DISABLED, 1, FrameTestProc(0), 0, nullptr);
    // FRAME_STATE_CREATED is missing here because CreateCore sets it only after the classes have
    // had FRAME_MSG_CREATE.
    EXPECT_EQ(stateAtCreate, FRAME_STATE_INITIAL | FRAME_STATE_HIDDEN | FRAME_STATE_DISABLED);
    EXPECT_FALSE(FrameIsShown(frame));
    EXPECT_FALSE(FrameIsEnabled(frame));
    EXPECT_TRUE(FrameTestState(frame, FRAME_STATE_CREATED));
    EXPECT_TRUE(FrameTestLogText({FRAME_MSG_SHOW}).empty());
}

TEST_F(FrameTest, ShowAndEnableSendOnlyOnChange) {
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    std::vector<uintptr_t> values;
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_SHOW || hdr.msgId == FRAME_MSG_ENABLE)
            values.push_back(hdr.msgId * 10 + reinterpret_cast<uintptr_t>(data));
        return 7;
    };
    EXPECT_EQ(FrameShow(frame, true), 0);
    EXPECT_EQ(FrameShow(frame, false), 7);
    EXPECT_EQ(FrameShow(frame, true), 7);
    FrameEnable(frame, true);
    FrameEnable(frame, false);
    // Each value is the message id times ten plus the new flag: 540 and 541 are message 54 for
    // hide and show, 120 is message 12 for disable. Calls that change nothing leave no entry, and
    // FrameShow then returns 0 instead of the handler's 7.
    EXPECT_EQ(values, (std::vector<uintptr_t>{540, 541, 120}));
}

TEST_F(FrameTest, ShownAndEnabledInTree) {
    const FrameId outer = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId popup = FrameCreate(outer, FRAME_STYLE_POPUP, 1, nullptr, 0, nullptr);
    const FrameId inner = FrameCreate(popup, 0, 1, nullptr, 0, nullptr);
    FrameEnable(outer, false);
    EXPECT_TRUE(FrameIsEnabledInTree(inner));  // the popup ends the walk
    FrameEnable(popup, false);
    EXPECT_FALSE(FrameIsEnabledInTree(inner));
    // Unlike the enabled walk, the shown walk does not end at the popup, so hiding outer hides
    // inner, while FrameIsShown still looks at inner's own state only.
    FrameShow(outer, false);
    EXPECT_FALSE(FrameIsShownInTree(inner));
    EXPECT_TRUE(FrameIsShown(inner));
    FrameShow(outer, true);
    FrameChangeState(outer, FRAME_STATE_ZERO_OPACITY, 0, 0);
    EXPECT_FALSE(FrameIsShownInTree(inner));
}

TEST_F(FrameTest, TransparentFramesCountRequests) {
    int rebuilds = 0;
    static int* s_rebuilds;
    s_rebuilds = &rebuilds;
    g_frameCacheStaleHook = [] { ++*s_rebuilds; };
    EXPECT_TRUE(FrameAreTransparentFramesShown());
    FrameShowTransparentFrames(false);
    EXPECT_FALSE(FrameAreTransparentFramesShown());
    FrameShowTransparentFrames(false);
    FrameShowTransparentFrames(true);
    // Two hides need two shows. The first hide calls the hook; the second hide and the first show
    // change nothing visible; the second show calls it again, for 2 in all.
    EXPECT_EQ(rebuilds, 1);
    FrameShowTransparentFrames(true);
    EXPECT_TRUE(FrameAreTransparentFramesShown());
    EXPECT_EQ(rebuilds, 2);
    g_frameCacheStaleHook = nullptr;
}

TEST_F(FrameTest, UserData) {
    const FrameId frame = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    EXPECT_EQ(FrameGetUserData(frame), 0u);
    // Needs more than 32 bits, so a cut to a smaller integer would show.
    FrameSetUserData(frame, 0x123456789ull);
    EXPECT_EQ(FrameGetUserData(frame), 0x123456789ull);
}

using FrameDeathTest = FrameTest;

TEST_F(FrameDeathTest, StaleIdsAndMisuseAssert) {
    const FrameId frame = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameDestroy(frame);
    // EXPECT_DEATH runs each statement in a child process, so an assert there leaves this one
    // running; the second argument is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(FrameGetParent(frame), "Validate\\(id\\)");
    EXPECT_DEATH(FrameGetParent(0), "frameId");
    EXPECT_DEATH(FrameSend(m_root, 5, nullptr, nullptr), "msgId >= FRAME_MSG_EX");
    EXPECT_DEATH(FrameNotify(m_root, 3, 0, nullptr), "notifyId >= FRAME_NOTIFY_EX");
    EXPECT_DEATH(FrameRootCreate(), "m_keyCode.m_parent");
    EXPECT_DEATH(FrameCreate(0, FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY, 1, nullptr, 0, nullptr),
                 "both a popup and an overlay");
    // Proc 0 names itself as its base, a chain that would have no end.
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void* data, void*) {
        if (hdr.msgId == FRAME_MSG_CLASS_CREATE)
            *static_cast<FrameClassCreateRec*>(data)->baseProc = FrameTestProc(0);
        return 0;
    };
    EXPECT_DEATH(FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr), "baseProc != proc");
}

}  // namespace

#if HM_DEBUG
TEST_F(FrameDeathTest, OnlyTheGameThreadMayUseFrames) {
    const FrameId root = m_root;
    // The thread is started inside the statement, so it exists only in the child process. The root
    // is alive, so FrameCheckThread compares threads instead of adopting the new one.
    EXPECT_DEATH(
        {
            std::thread other([root] { FrameGetParent(root); });
            other.join();
        },
        "off the game thread");
}
#endif
