// The game's control template: an operation runs and the message still
// reaches the base classes; the class's own messages stop with it; the
// object lives from creation to destruction and a frame without one drops
// its messages.
#include "Game/Ui/Controls/UiCtlInstance.h"

#include "Engine/Frame/FrameTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the control template by logging calls in order. The fixture puts a Probe on top of a test
// handler, and both append to one shared list, so the list shows whether an operation ran before
// the base class and whether the base was reached at all. A separate count of living Probes shows
// when the object is made and freed.
std::vector<std::string> s_calls;
// SetUp does not reset this, so a test that expects 1 also relies on earlier Probes having been
// freed.
int s_live;

class Probe : public UiCtlInstance {
public:
    Probe() { ++s_live; }
    ~Probe() override { --s_live; }
    // Logs "create 1" when the frame id was already set, which the template must do before it
    // dispatches the create message.
    void OnCreate(void*) override { s_calls.push_back("create " + std::to_string(m_frameId != 0)); }
    void OnDestroy() override { s_calls.push_back("destroy"); }
    void OnLayout(void*) override { s_calls.push_back("layout"); }
    void OnTimer(void*) override { s_calls.push_back("timer"); }
    void OnGetInsets(void* out) override {
        static_cast<float*>(out)[0] = 7;
        s_calls.push_back("insets");
    }
    // Answers one message with both an out value and a result; returning false for the others
    // sends them on to the dispatch.
    bool HandleMessage(const FrameMsgHdr& hdr, void*, void* out, int32_t* result) override {
        if (hdr.msgId != FRAME_MSG_EX)
            return false;
        *static_cast<uint32_t*>(out) = 42;
        *result = 5;
        return true;
    }
};

class UiCtlInstanceTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        s_calls.clear();
        // This handler lies beneath the Probe, so an entry from it proves that the message went
        // past the object. It logs just the message kinds that the tests compare.
        FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId == FRAME_MSG_LAYOUT || hdr.msgId == FRAME_MSG_TIMER || hdr.msgId == FRAME_MSG_DESTROY ||
                hdr.msgId >= FRAME_MSG_EX)
                s_calls.push_back("base " + std::to_string(hdr.msgId));
            return FrameCallBase(hdr, data, out);
        };
        m_frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        // The log is cleared before this, so "create 1" stays as the first entry in the expected
        // lists.
        FrameSubclass(m_frame, UiCtlInstanceProc<Probe>, 0);
    }
    FrameId m_frame = 0;
};

TEST_F(UiCtlInstanceTest, OperationsRunThenTheBaseClassesAlwaysGetTheMessage) {
    EXPECT_EQ(s_live, 1);
    FrameLayoutRec layout = {};
    FrameSendSys(m_frame, FRAME_MSG_LAYOUT, &layout, nullptr);
    FrameTimerRec timer = {3, 0.5f};
    FrameSendSys(m_frame, FRAME_MSG_TIMER, &timer, nullptr);
    const std::vector<std::string> expected = {"create 1", "layout", "base 55", "timer", "base 59"};
    EXPECT_EQ(s_calls, expected);
}

TEST_F(UiCtlInstanceTest, TheClassesOwnMessagesGoNoFurther) {
    uint32_t answer = 0;
    EXPECT_EQ(FrameSend(m_frame, FRAME_MSG_EX, nullptr, &answer), 5);
    EXPECT_EQ(answer, 42u);
    FrameSend(m_frame, FRAME_MSG_EX + 1, nullptr, &answer);  // not the class's: on to the base
    // The logged 85 is FRAME_MSG_EX + 1. FRAME_MSG_EX itself left no "base" entry, because the
    // Probe answered it.
    const std::vector<std::string> expected = {"create 1", "base 85"};
    EXPECT_EQ(s_calls, expected);
}

TEST_F(UiCtlInstanceTest, DestructionRunsTheOperationTheBaseThenFreesTheObject) {
    FrameDestroy(m_frame);
    // The operation comes before the base's 11, the destroy message, and the live count then shows
    // the object deleted.
    const std::vector<std::string> expected = {"create 1", "destroy", "base 11"};
    EXPECT_EQ(s_calls, expected);
    EXPECT_EQ(s_live, 0);
}

TEST(UiCtlInstanceDeath, LookingUpAnEmptySlotIsAProgrammingError) {
    // A slot that exists but holds zero trips the second assertion, and a null slot pointer trips
    // the first.
    uintptr_t slot = 0;
    FrameMsgHdr hdr = {1, FRAME_MSG_LAYOUT, &slot, 0, 0, 0};
    EXPECT_DEATH(UiCtlInstanceGet<Probe>(hdr), "ptr");
    FrameMsgHdr none = {1, FRAME_MSG_LAYOUT, nullptr, 0, 0, 0};
    EXPECT_DEATH(UiCtlInstanceGet<Probe>(none), "hdr.param");
    // A frame whose slot holds no object drops the message: nothing runs.
    EXPECT_EQ(UiCtlInstanceProc<Probe>(hdr, nullptr, nullptr), 0);
}

}  // namespace
