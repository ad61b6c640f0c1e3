// The toolkit's spinner: a down and an up button side by side that step a
// number their parent keeps. Notifies the parent 7 (down) and 8 (up). The
// gold edit and the service pages' quantity chooser use it. Procedure
// UiCtlSpinnerProc, no create parameter. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    UI_SPINNER_CODE_DOWN = 0,
    UI_SPINNER_CODE_UP = 1,
    UI_SPINNER_NOTIFY_DOWN = 7,
    UI_SPINNER_NOTIFY_UP = 8,
};
int32_t UiCtlSpinnerProc(const FrameMsgHdr& hdr, void* data, void* out);
