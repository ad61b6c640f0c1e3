// The control message senders (see CtlSendMsg.h).
#include "Engine/Controls/CtlSendMsg.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"

namespace {

void* Value(uint32_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

}  // namespace

uint32_t CtlSendMsg84Get(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t word = 0;
    FrameSend(frameId, 84, nullptr, &word);
    return word;
}

int32_t CtlSendMsg86NoData(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    return FrameSend(frameId, 86, nullptr, nullptr);
}

int32_t CtlSendMsg86(FrameId frameId, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    return FrameSend(frameId, 86, Value(value), nullptr);
}

int32_t CtlSendMsg87(FrameId frameId, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    return FrameSend(frameId, 87, Value(value), nullptr);
}

int32_t CtlSendMsg87Get(FrameId frameId, void* out) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(out, "out");
    return FrameSend(frameId, 87, nullptr, out);
}

uint32_t CtlSendMsg88Get(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t word = 0;
    FrameSend(frameId, 88, nullptr, &word);
    return word;
}

int32_t CtlSendMsg89(FrameId frameId, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    return FrameSend(frameId, 89, Value(value), nullptr);
}

int32_t CtlSendMsg90(FrameId frameId, const void* pointer) {
    ASSERTMSG(frameId, "frameId");
    return FrameSend(frameId, 90, const_cast<void*>(pointer), nullptr);
}
