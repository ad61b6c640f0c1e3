// The small controls of the service pages: the gold display (an amount of
// gold as text), the selection highlight of an item entry (hover and
// selected), and the quantity chooser (a label, an
// edit box and a spinner choosing a multiple of a step up to a maximum).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"

#include <cstdint>

// Gold display: 84 (value) sets the amount shown; 85 (out u32) reads it.
enum : uint32_t {
    VN_GOLD_MSG_SET = 84,
    VN_GOLD_MSG_GET = 85,
};
int32_t VnGoldProc(const FrameMsgHdr& hdr, void* data, void* out);

// Selection highlight: 84 (value) the hover state, 85 (value) the selected
// state; 86 (out u32) the state word (bit 0 hover, bit 1 selected).
enum : uint32_t {
    VN_SELECTION_MSG_HOVER = 84,
    VN_SELECTION_MSG_SELECT = 85,
    VN_SELECTION_MSG_GET = 86,
};
int32_t VnSelectionProc(const FrameMsgHdr& hdr, void* data, void* out);

// Quantity chooser. Create parameter: null or a VnQuantityParam*.
struct VnQuantityParam {
    uint32_t step, maximum, value;
};
enum : uint32_t {
    VN_QUANTITY_CODE_EDIT = 0,
    VN_QUANTITY_CODE_SPINNER = 1,
    VN_QUANTITY_CODE_LABEL = 2,
    VN_QUANTITY_MSG_GET = 84,  // out: u32
    VN_QUANTITY_MSG_SET_STEP = 85,
    VN_QUANTITY_MSG_SET_MAX = 86,
    VN_QUANTITY_MSG_SET_VALUE = 87,
    VN_QUANTITY_NOTIFY_CHANGED = 7,  // param: the new value
};
int32_t VnQuantityProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t VnQuantityGet(FrameId chooser);
