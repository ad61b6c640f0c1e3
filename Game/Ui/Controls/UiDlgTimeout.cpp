// The countdown dialog (see UiDlgTimeout.h). The seconds left ride on the
// frame timer as its id, so a late tick that covers several seconds counts
// them all at once.
#include "Game/Ui/Controls/UiDlgTimeout.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <cmath>
#include <string>

namespace {

// Holds the coded message for one dialog, in a record hung on the frame's param slot from its
// first message after class creation until its destruction. DlgTimeoutStart arms a timer whose id
// is the count; each tick takes off the seconds used, shows the rest and arms the next timer with
// that rest as its id. No count is stored in the record. At zero the parent is notified and the
// frame destroyed.
struct Countdown {
    std::u16string message;  // coded
};

// Makes the record on first use, so whichever message arrives first finds one. Null means the
// message carries no slot.
Countdown* Record(const FrameMsgHdr& hdr) {
    if (!hdr.param)
        return nullptr;
    if (!*hdr.param)
        *hdr.param = reinterpret_cast<uintptr_t>(new Countdown());
    return reinterpret_cast<Countdown*>(*hdr.param);
}

void OnTimer(FrameId frameId, const Countdown& record, const FrameTimerRec& rec) {
    const uint32_t left = rec.id;
    const uint32_t used = DlgTimeoutSecondsUsed(left, rec.elapsed);
    // Cannot wrap below zero, because the seconds used are capped at those left.
    const uint32_t shown = left - used;
    DlgMsgSetCodedText(frameId,
                       TextEncode(DLG_TIMEOUT_TEXT_COUNTDOWN, {TextParam::Coded(TEXT_PARAM_CODED1, record.message.c_str()),
                                                               TextParam::Num(TEXT_PARAM_NUM1, shown)}));
    if (shown > 0) {
        FrameSetTimer(frameId, shown, 1.0f);
        return;
    }
    // The parent may destroy the dialog while handling this, which frees the record, so nothing
    // after this line may read it.
    FrameNotify(frameId, DLG_MSG_NOTIFY_NO, 0, nullptr);
    FrameDestroy(frameId);  // ignored when the parent has destroyed it already
}

}  // namespace

uint32_t DlgTimeoutSecondsUsed(uint32_t secondsLeft, float elapsed) {
    // Written as a negation so that NaN is caught along with zero and negative times.
    if (!(elapsed > 0))
        return 0;
    const float rounded = std::round(elapsed);
    // Compared as floats before the conversion: a huge tick such as 1e30 would not fit in
    // uint32_t. With 15 left, 3.4 uses 3 and 1.6 uses 2.
    return rounded >= float(secondsLeft) ? secondsLeft : uint32_t(rounded);
}

int32_t DlgTimeoutProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Handled before Record, so registering the class allocates nothing.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO;
        *rec->baseProc = DlgMsgProc;
        return 0;
    }
    Countdown* record = Record(hdr);
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(record, "prop");
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        if (param)
            record->message = reinterpret_cast<const char16_t*>(param);
        FrameSubclass(frameId, UiCtlDlgProc, 0);  // the game dialog's look on top
        return 0;
    }
    case FRAME_MSG_TIMER:
        OnTimer(frameId, *record, *static_cast<const FrameTimerRec*>(data));
        return 0;
    case FRAME_MSG_DESTROY:
        // The slot is cleared as well, or a later message would get a pointer to freed memory.
        delete record;
        *hdr.param = 0;
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void DlgTimeoutStart(FrameId frameId, uint32_t seconds) {
    ASSERTMSG(frameId, "frameId");
    // With no delay the first tick normally uses 0 seconds and shows the full count. Starting at 0
    // answers no on that first tick.
    FrameSetTimer(frameId, seconds, 0.0f);
}
