// The network wait dialog (see UiDlgNetCancel.h).
#include "Game/Ui/Controls/UiDlgNetCancel.h"

#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

namespace {

constexpr uint32_t kShowTimer = 0;

}  // namespace

int32_t DlgNetCancelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        // Kept open by its button, the cancel button alone, created hidden.
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= DLG_MSG_STYLE_KEEP_OPEN | DLG_MSG_STYLE_BTN_CANCEL | FRAME_STYLE_HIDDEN;
        *rec->baseProc = DlgMsgProc;
        return 0;
    }
    case FRAME_MSG_CREATE:
        // The message dialog below has made its children already.
        DlgMsgSetCaption(frameId, DLG_MSG_MSG_SET_CANCEL_TEXT, TextEncodeId(DLG_NET_CANCEL_TEXT_BUTTON));
        DlgMsgSetCodedText(frameId, TextEncodeId(DLG_NET_CANCEL_TEXT_MESSAGE));
        FrameSetTimer(frameId, kShowTimer, DLG_NET_CANCEL_SHOW_DELAY);
        FrameSubclass(frameId, UiCtlDlgProc, 0);  // the game dialog's look on top
        return 0;
    case FRAME_MSG_TIMER: {
        const FrameTimerRec* rec = static_cast<const FrameTimerRec*>(data);
        if (rec->id != kShowTimer)
            break;
        FrameShow(frameId, true);
        FrameSetFocus(frameId);
        return 0;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
