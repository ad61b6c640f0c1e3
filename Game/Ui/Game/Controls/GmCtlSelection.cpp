// The selection highlight and the focus-releasing edit box.
#include "Game/Ui/Game/Controls/GmCtlSelection.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/UiArt.h"

namespace {

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

void SetBit(const FrameMsgHdr& hdr, uint32_t bit, bool on) {
    ASSERTMSG(hdr.param, "ptr");
    const uint32_t before = uint32_t(*hdr.param);
    const uint32_t after = on ? before | bit : before & ~bit;
    if (after == before)
        return;
    *hdr.param = after;
    FrameInvalidate(hdr.frameId);
}

}  // namespace

int32_t GmCtlSelectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        ASSERTMSG(hdr.param && !*hdr.param, "!obj");
        // The row under the highlight takes the mouse.
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        break;
    case GM_CTL_SELECTION_MSG_SET_HOVERED:
        SetBit(hdr, GM_CTL_SELECTION_HOVERED, Word(data) != 0);
        break;
    case GM_CTL_SELECTION_MSG_SET_SELECTED:
        SetBit(hdr, GM_CTL_SELECTION_SELECTED, Word(data) != 0);
        break;
    case GM_CTL_SELECTION_MSG_GET_STATE:
        if (out)
            *static_cast<uint32_t*>(out) = hdr.param ? uint32_t(*hdr.param) : 0;
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        const uint32_t state = hdr.param ? uint32_t(*hdr.param) : 0;
        if (rec && (rec->layers & 0x1) && state) {
            const float* c = rec->clientRect;
            UiArtAddHighlightModel(hdr.frameId, {c[0], c[1], c[2], c[3]}, 0, (state & GM_CTL_SELECTION_SELECTED) != 0,
                                   (state & GM_CTL_SELECTION_HOVERED) != 0, nullptr);
        }
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmCtlFocusEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlEditProc;
        return 0;
    case FRAME_MSG_NOTIFY_PRE: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec)
            break;
        uint32_t keep = 0;
        switch (rec->notifyId) {
        case CTL_EDIT_NOTIFY_ENTER:
            keep = GM_CTL_FOCUS_EDIT_KEEP_ON_ENTER;
            break;
        case CTL_EDIT_NOTIFY_ESCAPE:
            keep = GM_CTL_FOCUS_EDIT_KEEP_ON_ESCAPE;
            break;
        case CTL_EDIT_NOTIFY_TAB:
            keep = GM_CTL_FOCUS_EDIT_KEEP_ON_TAB;
            break;
        default:
            return FrameCallBase(hdr, data, out);
        }
        if (!(hdr.styles & keep))
            FrameSetFocus(0);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
