// The storage window's tabs: an item held over a pane's tab for half a
// second opens that pane, and an item dropped on a tab goes into any free
// slot of its pane (into its kind's place for the material storage, which
// refuses items that are no material). A drop with the split key opens the
// pane first and asks for a quantity. The storage window adds the class to
// each tab of its page control. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr float INV_ACCOUNT_TAB_HOLD_SECONDS = 0.5f;
constexpr uint32_t INV_ACCOUNT_TAB_EFFECT = 5;

// The effect a tab of `page` answers to a drag of `code` carrying `item`.
uint32_t InvAccountTabDragEffect(uint32_t page, uint32_t code, uint32_t item);

int32_t InvAccountTabProc(const FrameMsgHdr& hdr, void* data, void* out);
