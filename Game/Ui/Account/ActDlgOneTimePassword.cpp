// The one-time password dialog of the portal login's second step.
#include "Game/Ui/Account/ActDlgOneTimePassword.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"

#include <cstring>

namespace {

// Collects the code for a login that another dialog started, and passes it to the shell. OnCreate
// builds the children and registers for application events, Confirm sends the code, and
// OnLoginResult watches for the outcome. Confirm and cancel buttons serve as latches: once used
// they are disabled, and the handlers check that state before acting again on Enter or cancel.
// Cancelling and failing both reach the parent as the same notification 7.
constexpr uint32_t kTextPromptKind4 = 99707;
constexpr uint32_t kTextPrompt = 88922;
constexpr uint32_t kTextLink = 100278;
constexpr uint32_t kTextLabel = 100276;
constexpr uint32_t kTextTrust = 100277;
constexpr uint32_t kTextConfirm = 173;
constexpr uint32_t kTextCancel = 24;
constexpr uint32_t kUrlSupport = 10;
// The one kind with a prompt of its own; every other value, including 0 for a missing kind, gets
// the common prompt.
constexpr uint32_t kKindOwnPrompt = 4;
constexpr uint32_t kEditStyles = 0xC00100;  // digits only, no white space
constexpr uint32_t kConfirmStyles = 0x44100;
constexpr uint32_t kCancelStyles = 0x42100;

// Applies the form and sets the focus last, when all children exist, so the player can type the
// code at once.
void OnCreate(FrameId dlg, uint32_t kind) {
    ActMakeText(dlg, 256, ACT_DLG_OTP_CHILD_PROMPT, kind == kKindOwnPrompt ? kTextPromptKind4 : kTextPrompt,
                u"TxtPrompt");
    char16_t address[256] = {};
    UrlGet(kUrlSupport, 256, address);
    // Guarantees a terminator in the last unit, whatever UrlGet wrote, before the address is read
    // as a string.
    address[255] = 0;
    // The address goes into the coded text as a literal parameter, so it is cleaned before it is
    // encoded.
    TextCleanLiteral(address);
    const std::u16string link = TextEncode(kTextLink, {TextParam::Str(TEXT_PARAM_LITERAL1, address)});
    ActMakeMarkup(dlg, 256, ACT_DLG_OTP_CHILD_LINK, link.c_str(), u"TxtLink");
    ActMakeText(dlg, 0, ACT_DLG_OTP_CHILD_LABEL, kTextLabel, u"TxtCode");
    const FrameId edit = FrameCreate(dlg, kEditStyles, ACT_DLG_OTP_CHILD_EDIT,
                                     CtlEditProc, 0, u"EditCode");
    // The limit passed is 9 for a code of 8 characters.
    CtlEditSetMaxChars(edit, ACT_DLG_OTP_CODE_CHARS + 1);
    CtlEditSetTypingPrivate(edit, true);  // a code that logs in stays out of recordings
    const FrameId trust = ActMakeButton(dlg, CTL_BTN_STYLE_CHECK, ACT_DLG_OTP_CHILD_TRUST, kTextTrust, u"ChkTrust");
    // Trusting the address is the preset; the player has to clear the box to refuse it.
    CtlBtnSetChecked(trust, true);
    ActMakeButton(dlg, kConfirmStyles, ACT_DLG_OTP_CHILD_CONFIRM, kTextConfirm, u"BtnConfirm");
    ActMakeButton(dlg, kCancelStyles, ACT_DLG_OTP_CHILD_CANCEL, kTextCancel, u"BtnCancel");
    // The login result is delivered to this dialog as well as to the login dialog, which has its
    // own registration.
    FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
    FrameApplyForm(dlg, u"ActDlgOneTimePassword");
    FrameSetFocus(edit);
}

// Disabling the button comes first, so that neither a second click nor Enter sends the code twice.
// It is not enabled again here: a refused code closes the step.
void Confirm(FrameId dlg) {
    FrameEnable(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CONFIRM), false);
    // With 17 units the buffer is larger than the 9 allowed in the edit, so the code is not cut
    // short.
    char16_t code[17] = {};
    CtlEditGetText(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_EDIT), code, 17);
    const bool trust = CtlBtnIsChecked(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_TRUST));
    ActShellGet().portalLoginSecondary(code, trust);
    // Wipes the whole buffer of 17 units, not just the typed part.
    OsWipeMemory(code, sizeof(code));
}

void Cancel(FrameId dlg) {
    const FrameId cancel = FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CANCEL);
    // After a first cancel or a failed login the button is disabled, and a repeated notice must
    // not reach the parent.
    if (!FrameIsEnabled(cancel))
        return;
    FrameEnable(cancel, false);
    FrameNotify(dlg, 7, 0, nullptr);
}

void OnNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_DLG_OTP_CHILD_LINK:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK && n.param == 1)
                ActShellGet().openUrl(kUrlSupport);
            break;
        case ACT_DLG_OTP_CHILD_CONFIRM:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Confirm(dlg);
            break;
        case ACT_DLG_OTP_CHILD_CANCEL:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Cancel(dlg);
            break;
        case ACT_DLG_OTP_CHILD_EDIT:
            // Enter stands in for the confirm button and so obeys the same latch.
            if (n.notifyId == CTL_EDIT_NOTIFY_ENTER && FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CONFIRM)))
                Confirm(dlg);
            break;
        default:
            break;
    }
}

// The login result: a refused code (or any failure) sends the player back
// to the login dialog, which shows the error. Success is left to the login
// dialog, whose acceptance closes this dialog; telling the parent here would
// make it cancel the login that just succeeded.
void OnLoginResult(FrameId dlg, const FrameAppEventRec& event) {
    // A record shorter than four bytes leaves the error at 0. The size test below keeps that from
    // passing as success: an event of 2 bytes is logged and handled as a failure.
    uint32_t error = 0;
    if (event.data && event.bytes >= 4)
        memcpy(&error, event.data, 4);
    else
        LogWrite(LOG_ERROR, "Login: a login result of %u bytes has no error code", event.bytes);
    if (!error && event.bytes >= 4)
        return;
    // Nothing after a failure concerns this dialog, so it stops listening before it tells the
    // parent.
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
    FrameEnable(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CANCEL), false);
    FrameNotify(dlg, 7, 0, nullptr);
}

}  // namespace

int32_t ActDlgOneTimePasswordProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            // The create data points to the create parameter, which is the second step's kind
            // widened to pointer size.
            OnCreate(dlg, uint32_t(*static_cast<const uintptr_t*>(data)));
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (ActIsChildNotice(dlg, n)) {
                OnNotify(dlg, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            // Other application events reach this dialog too and pass on to the base class
            // untouched.
            if (event.code == ACT_RESULT_LOGIN)
                OnLoginResult(dlg, event);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
