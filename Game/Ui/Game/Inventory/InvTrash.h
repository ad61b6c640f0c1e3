// The trash slot at the end of the bags bar: an item or an empty bag
// dropped on it is destroyed once the player confirms. The backpack (bag
// slot 0) and a bag that holds items are refused while they are dragged
// over it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t INV_TRASH_CODE_CONFIRM = 0;  // the confirmation, while open
constexpr uint32_t INV_TRASH_EFFECT = 4;
constexpr uint32_t INV_TRASH_TEXT_CONFIRM = 793;
constexpr float INV_TRASH_SIZE = 32.0f;

// The effect the trash answers to a drag of `code` carrying `item`.
uint32_t InvTrashDragEffect(uint32_t code, uint32_t item);

int32_t InvTrashProc(const FrameMsgHdr& hdr, void* data, void* out);
