// The mouse cursor of the UI: its show counter and its part of the render
// step. The cursor is shown while the counter is 0 or more.
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"

#include "Engine/Gr/GrDev.h"

namespace {

struct CursorState {
    int32_t showCounter = 0;
    bool deviceHidden = false;
};

CursorState& U() {
    static CursorState s_state;
    return s_state;
}

}  // namespace

void FrameCursorRegister() {}

void FrameCursorShow(bool show) {
    CursorState& u = U();
    const bool before = u.showCounter >= 0;
    u.showCounter += show ? 1 : -1;
    const bool now = u.showCounter >= 0;
    // Only a change of visibility reaches the device and the frames; nested
    // hides and shows just count.
    if (before == now)
        return;
    uint32_t shown = now ? 1 : 0;
    u.deviceHidden = !now;
    if (!now && FrameGetDevice())
        GrDevSetCursor(FrameGetDevice(), nullptr, 0, 0);
    if (FrameMsgLiveFrames())
        FrameBroadcastSys(FRAME_MSG_CURSOR_SHOW, reinterpret_cast<void*>(uintptr_t(shown)), nullptr);
}

bool FrameIsCursorShown() {
    return U().showCounter >= 0;
}

void FrameCursorUpdateDevice(float) {}

void FrameCursorDraw(float) {}

void FrameCursorRebuild() {}
