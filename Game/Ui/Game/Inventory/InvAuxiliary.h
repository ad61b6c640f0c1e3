// The auxiliary bag's window: the items waiting to be claimed (bag slot
// 6), four slots to a row, which the player drags out one at a time or
// claims all at once with "AcceptAll". It closes itself once the last of
// them has left the bag. It is the registry's row "InvAuxiliary", which
// the game view opens in an outpost that has such items. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t INV_AUX_CODE_ACCEPT_ALL = 0;
constexpr uint32_t INV_AUX_SLOT_CODE_FIRST = 1;  // slot i is child i + 1
constexpr uint32_t INV_AUX_COLUMNS = 4;
constexpr uint32_t INV_AUX_TEXT_ACCEPT_ALL = 803;

// The lower-left corner of slot i in a window whose client area is
// `height` high.
MathVec2 InvAuxiliarySlotPlace(uint32_t index, float height);

int32_t InvAuxiliaryProc(const FrameMsgHdr& hdr, void* data, void* out);
// The items the window still counts (0 when not an auxiliary window).
uint32_t InvAuxiliaryGetCount(FrameId window);
