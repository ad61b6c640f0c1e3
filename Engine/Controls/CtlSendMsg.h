// Small senders of the control classes' own messages (84 and up): a message
// with no data, with a 32-bit value, with a pointer, or with an out word.
// What a message means is the receiving class's; the windows use these so
// that a control's message is sent the same way everywhere. Each returns
// what the receiving procedure returns (the Get forms what it wrote).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// 84 with an out word, which is returned (0 when nobody writes it).
uint32_t CtlSendMsg84Get(FrameId frameId);
int32_t CtlSendMsg86NoData(FrameId frameId);
int32_t CtlSendMsg86(FrameId frameId, uint32_t value);
int32_t CtlSendMsg87(FrameId frameId, uint32_t value);
// 87 with an out pointer the receiver writes.
int32_t CtlSendMsg87Get(FrameId frameId, void* out);
// 88 with an out word, which is returned (0 when nobody writes it).
uint32_t CtlSendMsg88Get(FrameId frameId);
int32_t CtlSendMsg89(FrameId frameId, uint32_t value);
int32_t CtlSendMsg90(FrameId frameId, const void* pointer);
