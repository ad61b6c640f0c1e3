// The colour overlay (see GmOverlay.h).
#include "Game/Ui/Game/Hud/GmOverlay.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

// Keeps one colour in the frame's param word: create stores it, the set message replaces it and
// asks for a redraw, and repaint draws it at the size the repaint record gives, if layer bit 0 is
// wanted.
int32_t GmOverlayProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT);
        if (hdr.param)
            *hdr.param = data ? *static_cast<uintptr_t*>(data) : 0;
        return 1;
    case GM_OVERLAY_MSG_SET_COLOR:
        // The colour travels in the pointer value itself, so data is not dereferenced and null
        // means colour 0.
        if (hdr.param)
            *hdr.param = uint32_t(reinterpret_cast<uintptr_t>(data));
        FrameInvalidate(hdr.frameId);
        return 1;
    case GM_OVERLAY_MSG_GET_COLOR:
        if (out && hdr.param)
            *static_cast<uint32_t*>(out) = uint32_t(*hdr.param);
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 0x1) && hdr.param)
            FrameAddSolidModel(hdr.frameId, {0, 0, rec->width, rec->height}, uint32_t(*hdr.param), 0, nullptr);
        return FrameCallBase(hdr, data, out);
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}
