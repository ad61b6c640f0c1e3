// The shy text (see UiCtlShyText.h).
#include "Game/Ui/Controls/UiCtlShyText.h"

#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

#include <cstring>

namespace {

// Dims a text frame while the pointer is inside one chosen sibling. The sibling is stored as a
// child code in the frame's param slot, and the frame behind it is looked up through the parent on
// each use. A hover change and a change of the watched code both work out whether the pointer was
// inside and whether it is now, and Fade acts only when the two differ.
constexpr uint32_t kNone = 0xFFFFFFFF;

FrameId Watched(FrameId frameId, uint32_t code) {
    if (code == kNone)
        return 0;
    const FrameId parent = FrameGetParent(frameId);
    return parent ? FrameGetChild(parent, code) : 0;
}

// A zero on either side counts as outside, which covers both no watched sibling and a pointer over
// no frame.
bool PointerIn(FrameId watched, FrameId hover) {
    return watched && hover && (hover == watched || FrameIsDescendant(watched, hover));
}

void Fade(FrameId frameId, bool wasIn, bool isIn) {
    if (!wasIn && isIn)
        FrameFadeOpacity(frameId, 1.0f, UI_CTL_SHY_TEXT_FADED, UI_CTL_SHY_TEXT_FADE_OUT_SECONDS, 0);
    else if (wasIn && !isIn)
        FrameFadeOpacity(frameId, UI_CTL_SHY_TEXT_FADED, 1.0f, UI_CTL_SHY_TEXT_FADE_IN_SECONDS, 0);
}

}  // namespace

int32_t UiCtlShyTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    case FRAME_MSG_CREATE:
        if (hdr.param)
            *hdr.param = kNone;
        FrameRegisterMsg(frameId, FRAME_MSG_HOVER_CHANGED);
        break;
    case FRAME_MSG_HOVER_CHANGED: {
        FrameId frames[2] = {};
        if (data)
            memcpy(frames, data, sizeof(frames));
        const FrameId watched = Watched(frameId, hdr.param ? uint32_t(*hdr.param) : kNone);
        // The array holds the new hover frame first and the old one second. Without data both stay
        // 0, so no fade starts.
        Fade(frameId, PointerIn(watched, frames[1]), PointerIn(watched, frames[0]));
        return 0;
    }
    case UI_CTL_SHY_TEXT_MSG_SET_WATCHED: {
        const uint32_t code = uint32_t(uintptr_t(data));
        if (!hdr.param || code == *hdr.param)
            return 1;
        const FrameId hover = FrameGetHoverFrame();
        // Must be worked out before the param is overwritten, since it needs the old code.
        const bool wasIn = PointerIn(Watched(frameId, uint32_t(*hdr.param)), hover);
        *hdr.param = code;
        Fade(frameId, wasIn, PointerIn(Watched(frameId, code), hover));
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
