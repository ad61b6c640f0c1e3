// The control message senders: each sends its message with its data to the
// frame and hands back what the receiver answers or writes.
#include "Engine/Controls/CtlSendMsg.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

namespace {

struct Heard {
    uint32_t msgId = 0;
    uintptr_t data = 0;
    bool hadOut = false;
};
Heard s_heard;

int32_t RecordProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId >= 84 && hdr.msgId <= 90) {
        s_heard = {hdr.msgId, reinterpret_cast<uintptr_t>(data), out != nullptr};
        if (out)
            *static_cast<uint32_t*>(out) = 1000 + hdr.msgId;
        return int32_t(hdr.msgId);
    }
    return FrameCallBase(hdr, data, out);
}

using CtlSendMsgTest = CtlTest;

TEST_F(CtlSendMsgTest, EachSenderSendsItsMessageAndData) {
    const FrameId parent = MakeParent({0, 0}, {100, 100});
    const FrameId f = Make(parent, RecordProc, 0, 1, {0, 0}, {10, 10});
    static const int kPointee = 0;
    struct Case {
        int32_t (*send)(FrameId);
        uint32_t msgId;
        uintptr_t data;
        bool out;
        int32_t result;
    };
    const Case cases[] = {
        {[](FrameId id) { return int32_t(CtlSendMsg84Get(id)); }, 84, 0, true, 1084},
        {[](FrameId id) { return CtlSendMsg86NoData(id); }, 86, 0, false, 86},
        {[](FrameId id) { return CtlSendMsg86(id, 0xFFFFFFFF); }, 86, 0xFFFFFFFF, false, 86},
        {[](FrameId id) { return CtlSendMsg87(id, 5); }, 87, 5, false, 87},
        {[](FrameId id) { return int32_t(CtlSendMsg88Get(id)); }, 88, 0, true, 1088},
        {[](FrameId id) { return CtlSendMsg89(id, 7); }, 89, 7, false, 89},
        {[](FrameId id) { return CtlSendMsg90(id, &kPointee); }, 90, reinterpret_cast<uintptr_t>(&kPointee), false,
         90},
    };
    for (const Case& c : cases) {
        s_heard = {};
        EXPECT_EQ(c.send(f), c.result) << c.msgId;
        EXPECT_EQ(s_heard.msgId, c.msgId);
        EXPECT_EQ(s_heard.data, c.data) << c.msgId;
        EXPECT_EQ(s_heard.hadOut, c.out) << c.msgId;
    }
    uint32_t word = 0;
    EXPECT_EQ(CtlSendMsg87Get(f, &word), 87);
    EXPECT_EQ(word, 1087u);
}

TEST_F(CtlSendMsgTest, AGetterAnswersZeroWhenNobodyWrites) {
    const FrameId parent = MakeParent({0, 0}, {100, 100});
    EXPECT_EQ(CtlSendMsg84Get(parent), 0u);
    EXPECT_EQ(CtlSendMsg88Get(parent), 0u);
}

}  // namespace
