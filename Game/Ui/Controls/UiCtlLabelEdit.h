// The labelled edit box: a game edit box with a short rich-text label at its
// left, the label centred on the box's height. The edit box's own messages
// and its change notifications pass through, so a window uses it as it would
// the edit box. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The create parameter (by address; read during the create only).
struct UiCtlLabelEditParam {
    uint32_t editStyles;        // the edit box's styles (0x300 is added)
    const char16_t* codedLabel;  // may be null
};

enum : uint32_t {
    UI_CTL_LABEL_EDIT_CODE_EDIT = 0,
    UI_CTL_LABEL_EDIT_CODE_LABEL = 1,
};
enum : uint32_t {
    UI_CTL_LABEL_EDIT_MSG_FIRST_FORWARDED = 84,  // 84 to 95 go to the edit box
    UI_CTL_LABEL_EDIT_MSG_LAST_FORWARDED = 95,
    UI_CTL_LABEL_EDIT_MSG_GET_LABEL_SIZE = 96,   // out: MathVec2
    UI_CTL_LABEL_EDIT_MSG_SET_LABEL_COLOR = 97,  // data: const uint32_t*
};

int32_t UiCtlLabelEditProc(const FrameMsgHdr& hdr, void* data, void* out);

// The label's unconstrained measured size.
MathVec2 UiCtlLabelEditGetLabelSize(FrameId frameId);
