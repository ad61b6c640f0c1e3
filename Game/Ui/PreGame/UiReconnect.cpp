// The reconnect question (see UiReconnect.h).
#include "Game/Ui/PreGame/UiReconnect.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/PreGame/UiReconnectCountdown.h"

namespace {

constexpr uint32_t TEXT_YES = 25;
constexpr uint32_t TEXT_NO = 26;

// The minutes go into the first literal of the timer text and the seconds into the next, so the
// order of the two parameters matters.
void SetTimerText(FrameId timer, const UiReconnectCountdown& countdown) {
    char16_t minutes[8], seconds[8];
    UiReconnectCountdownParts(countdown, minutes, seconds);
    CtlTextSetCodedText(timer, TextEncode(UI_RECONNECT_TEXT_TIMER, {TextParam::Str(TEXT_PARAM_LITERAL1, minutes),
                                                                    TextParam::Str(TEXT_PARAM_LITERAL1 + 1, seconds)}));
}

// The dialog's icons, shared by every reconnect dialog while one exists.
HFrameImageList s_icons;

// The frame's own parameter holds the countdown as a pointer. CREATE stores one only when the
// timer is asked for, so callers must expect null.
UiReconnectCountdown* CountdownOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<UiReconnectCountdown*>(*hdr.param);
}

}  // namespace

// Class registration brackets the life of the shared icons, CREATE builds the children and perhaps
// a countdown, TICK runs that countdown, and DESTROY frees it. Answers only go to the parent as
// notifications; nothing here closes the dialog.
int32_t UiReconnectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        // One list serves every dialog, so a second registration without an unregistration between
        // would lose the first list.
        ASSERTMSG(!s_icons, "!s_imageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_RECONNECT_ICON_ART, path);
        s_icons = FrameImageListCreate(0, 7, 26, {64, 64}, {256, 64}, path, UI_RECONNECT_ICONS);
        return 0;
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        ASSERTMSG(s_icons, "s_imageList");
        FrameImageListClose(s_icons);
        s_icons = nullptr;
        return 0;
    case FRAME_MSG_CREATE: {
        // The message data points at the create parameter, which is itself the address of the
        // caller's params, hence the two steps.
        const auto* params = reinterpret_cast<const UiReconnectParams*>(*static_cast<uintptr_t*>(data));
        ASSERT(params);  // msg.createParam
        FrameId yes = FrameCreate(hdr.frameId, 0x444000, UI_RECONNECT_CODE_YES, UiCtlBtnProc, 0, u"BtnYes");
        CtlBtnSetCodedText(yes, TextEncode(TEXT_YES, {}));
        FrameId no = FrameCreate(hdr.frameId, 0x442000, UI_RECONNECT_CODE_NO, UiCtlBtnProc, 0, u"BtnNo");
        CtlBtnSetCodedText(no, TextEncode(TEXT_NO, {}));
        FrameId message = FrameCreate(hdr.frameId, 0x20000, UI_RECONNECT_CODE_MESSAGE, CtlTextMlProc, 0, u"TxtMessage");
        if (params->codedMessage)
            CtlTextMlSetCodedText(message, params->codedMessage);
        const FrameId icon = FrameCreate(hdr.frameId, 0, UI_RECONNECT_CODE_ICON, CtlImageListProc, 0, u"ImgIcon");
        CtlImageListSetImage(icon, s_icons, UI_RECONNECT_ICON_IMAGE);
        if (params->withTimer) {
            auto* countdown = new UiReconnectCountdown;
            // Started before the timer line is made, since the line's first text is read from it.
            UiReconnectCountdownStart(countdown);
            *hdr.param = reinterpret_cast<uintptr_t>(countdown);
            FrameEnable(yes, false);
            FrameId timer = FrameCreate(hdr.frameId, 0x28000, UI_RECONNECT_CODE_TIMER, CtlTextProc, 0, u"TxtTimer");
            SetTimerText(timer, *countdown);
            // Only a dialog with a timer asks for ticks.
            FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        }
        // Applied last, when all the children exist, the optional timer among them.
        FrameApplyForm(hdr.frameId, u"DlgReconnect");
        return 1;
    }
    case FRAME_MSG_POST_CREATE: {
        // The game dialog class goes on top once every class is created.
        const int32_t result = FrameCallBase(hdr, data, out);
        // The frame may be gone after the base call, so it is checked before it is subclassed.
        if (FrameIsValid(hdr.frameId))
            FrameSubclass(hdr.frameId, UiCtlDlgProc, 0);
        return result;
    }
    case FRAME_MSG_DESTROY:
        // Without a timer this deletes null, which does nothing. The parameter is then zeroed so
        // that no later message finds the freed countdown.
        delete CountdownOf(hdr);
        *hdr.param = 0;
        return 1;
    case FRAME_MSG_TICK: {
        UiReconnectCountdown* countdown = CountdownOf(hdr);
        if (!countdown)
            return 0;
        // A tick without a record counts as no time passed.
        float seconds = data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f;
        switch (UiReconnectCountdownStep(countdown, seconds)) {
        case UiReconnectTick::Finished:
            // At the end the timer line goes, "yes" opens up and the ticks stop. The countdown
            // itself stays until DESTROY, which owns the deletion.
            if (FrameId timer = FrameGetChild(hdr.frameId, UI_RECONNECT_CODE_TIMER))
                FrameDestroy(timer);
            FrameEnable(FrameGetChild(hdr.frameId, UI_RECONNECT_CODE_YES), true);
            FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
            break;
        case UiReconnectTick::TextChanged:
            // The line is written again only when the shown text changes, not at every tick.
            if (FrameId timer = FrameGetChild(hdr.frameId, UI_RECONNECT_CODE_TIMER))
                SetTimerText(timer, *countdown);
            break;
        case UiReconnectTick::Unchanged:
            break;
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // The 7 compared here is the button's own notification and not the dialog's answer for
        // yes, though the number is the same: "no" also arrives as 7 and goes out as 8. Other
        // notifications from the children end here.
        if (rec->notifyId == 7 && rec->childCode == UI_RECONNECT_CODE_YES)
            FrameNotify(hdr.frameId, UI_RECONNECT_NOTIFY_YES, 0, nullptr);
        else if (rec->notifyId == 7 && rec->childCode == UI_RECONNECT_CODE_NO)
            FrameNotify(hdr.frameId, UI_RECONNECT_NOTIFY_NO, 0, nullptr);
        return 1;
    }
    default:
        (void)out;
        return 0;
    }
}
