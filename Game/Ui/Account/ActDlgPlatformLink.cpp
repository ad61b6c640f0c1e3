// The platform account link dialog (see ActDlgPlatform.h). The link request
// of this client cannot be served (the store platform's own service is
// missing here): it answers 253, which the dialog shows before the login
// goes on without a link.
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActShell.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMessageDialog.h"

#include <cstring>
#include <string>

namespace {

// Turns the player's answer to one question into a notification 7 to the parent. The link button
// starts a request whose result comes back as an application event, read by OnLinkResult; refusing
// opens a confirmation box first, and a failed request ends through an error box. The message
// procedure sorts the messages and hands the children's notifications to OnNotify. The dialog does
// not destroy itself: that is left to whoever receives the 7.
constexpr uint32_t kTextDoNotLink = 79561;
constexpr uint32_t kTextCancelBox = 24;

// Runs from inside the box's own notification, so a box that is gone or already being destroyed is
// left alone rather than destroyed twice.
void Close(FrameId frame) {
    if (frame && FrameIsValid(frame) && !FrameIsDestroying(frame))
        FrameDestroy(frame);
}

void EnableButtons(FrameId dlg, bool enabled) {
    FrameEnable(FrameGetChild(dlg, ACT_DLG_LINK_CHILD_LINK), enabled);
    FrameEnable(FrameGetChild(dlg, ACT_DLG_LINK_CHILD_DO_NOT_LINK), enabled);
}

void OnCreate(FrameId dlg) {
    const ActShell& shell = ActShellGet();
    const FrameId header = FrameCreate(dlg, 0x4000, ACT_DLG_LINK_CHILD_HEADER, CtlTextProc, 0, u"Header");
    // The coded text is a temporary that lives only to the end of this statement, so its pointer
    // must not be kept for later use.
    CtlTextSetCodedText(header, shell.platformText(5).c_str());
    const FrameId description =
        FrameCreate(dlg, 0x42000, ACT_DLG_LINK_CHILD_DESCRIPTION, CtlTextProc, 0, u"Description");
    CtlTextSetCodedText(description, shell.platformText(6).c_str());
    const FrameId dontLink =
        FrameCreate(dlg, CTL_BTN_STYLE_CANCEL, ACT_DLG_LINK_CHILD_DO_NOT_LINK, CtlBtnProc, 0, u"ButtonDoNotLink");
    CtlBtnSetCodedText(dontLink, TextEncodeId(kTextDoNotLink));
    const FrameId link =
        FrameCreate(dlg, CTL_BTN_STYLE_DEFAULT, ACT_DLG_LINK_CHILD_LINK, CtlBtnProc, 0, u"ButtonLink");
    CtlBtnSetCodedText(link, shell.platformText(5).c_str());
    FrameApplyForm(dlg, u"ActDlgPlatformAccountLink");
}

void OnLinkResult(FrameId dlg, const FrameAppEventRec& event) {
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
    // The payload is cut or padded to 28 bytes: one of 12 bytes leaves the last 16 zero, one of 40
    // loses its last 12. The first four bytes are the error code.
    uint8_t record[28] = {};
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    uint32_t error;
    memcpy(&error, record, 4);
    if (error == 0) {
        FrameNotify(dlg, 7, 1, nullptr);
        return;
    }
    // The buttons stay disabled here, so the dialog goes on only through the error box's
    // notification.
    UiErrorShow(dlg, ACT_DLG_LINK_CHILD_ERROR, ACT_RESULT_PLATFORM_LINK, record, sizeof(record));
}

void OnNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_DLG_LINK_CHILD_LINK:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                EnableButtons(dlg, false);
                // Registered before the request starts, so that a result delivered during
                // platformLink itself still reaches the dialog. OnLinkResult undoes it, one
                // registration for each request.
                FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
                ActShellGet().platformLink();
            }
            break;
        case ACT_DLG_LINK_CHILD_DO_NOT_LINK:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                const std::u16string text = ActShellGet().platformText(7);
                UiMessageDialogCreate(dlg, ACT_DLG_LINK_CHILD_CONFIRM,
                                      DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN,
                                      text.c_str(), kTextDoNotLink, kTextCancelBox);
            }
            break;
        case ACT_DLG_LINK_CHILD_CONFIRM:
            if (n.notifyId == DLG_MSG_NOTIFY_OK) {
                // The boxes are created to stay open after a button, so they are closed here, and
                // before the 7, since the parent may destroy this dialog in answer to it.
                Close(n.childFrameId);
                FrameNotify(dlg, 7, 0, nullptr);
            } else if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                // Both buttons stay as they were.
                Close(n.childFrameId);
            }
            break;
        case ACT_DLG_LINK_CHILD_ERROR:
            // Both ways out of the error box count as not linked; the request is not tried again.
            if (n.notifyId == 7 || n.notifyId == 8) {
                Close(n.childFrameId);
                FrameNotify(dlg, 7, 0, nullptr);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int32_t ActDlgPlatformAccountLinkProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->styles |= 0x30;
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            OnCreate(dlg);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Child codes are unique only among direct children. Notifications of the dialog
            // itself or of deeper frames go on to the base procedure.
            if (n.childFrameId != dlg && FrameGetParent(n.childFrameId) == dlg) {
                OnNotify(dlg, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            if (event.code == ACT_RESULT_PLATFORM_LINK)
                OnLinkResult(dlg, event);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
