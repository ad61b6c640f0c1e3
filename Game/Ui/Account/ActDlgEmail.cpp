// The e-mail validation notice and the e-mail change control.
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/UiError.h"

#include <cstring>
#include <string>

namespace {

// The only two mail states the notice may be opened for; NoticeCreate asserts on others.
constexpr uint32_t kMailRejected = 2;
constexpr uint32_t kMailReturned = 3;
// These two tell ActShell::cancel which request to stop. They are a numbering of their own: 2 here
// has nothing to do with the mail state 2 above.
constexpr uint32_t kCancelResend = 4;
constexpr uint32_t kCancelChange = 2;
// The result code of a request that ended by being cancelled. Both result handlers take it as no
// error and just enable the dialog again.
constexpr uint32_t kErrorCancelled = 1;
constexpr uint32_t kColorLabel = 0xFFFFEAB8;
// Stands in for a hidden account name. It has eight stars whatever the name, so the length does
// not show either.
constexpr char16_t kMasked[] = u"********";

// Validation notice ------------------------------------------------------------

constexpr uint32_t kTextNoticeTitle = 334;
// The order matters: line i becomes child ACT_DLG_VALIDATION_CHILD_CHANGE + i, so 335 is Change
// (1), 336 is Resend (2) and 337 is Go on (3). The names in NoticeCreate follow the same order.
constexpr uint32_t kTextNoticeLines[] = {335, 336, 337};
constexpr uint32_t kTextGiveUp = 24;

// The parameter is a pointer to the login's record. It is read during creation only and not kept,
// so the notice has no claim on the record afterwards.
void NoticeCreate(FrameId dlg, uintptr_t param) {
    const auto* accepted = reinterpret_cast<const ActLoginAccepted*>(param);
    ASSERTMSG(accepted, "login");
    ASSERTMSG(accepted->mailStatus == kMailRejected || accepted->mailStatus == kMailReturned,
              "status == NET_MAIL_VALIDATION_REJECTED || status == NET_MAIL_VALIDATION_RETURNED");
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    ActReadField(account, accepted->record + ACT_LOGIN_RECORD_ACCOUNT, ACT_ACCOUNT_CHARS);
    TextCleanLiteral(account);
    const bool hide = ActShellGet().getFlag(ACT_PREF_FLAG_HIDE_ACCOUNT_NAME) != 0;
    const FrameId title = FrameCreate(dlg, 0x20300, ACT_DLG_VALIDATION_CHILD_TITLE, CtlTextProc, 0, u"TxtTitle");
    CtlTextSetCodedText(title,
                        TextEncode(kTextNoticeTitle, {TextParam::Str(TEXT_PARAM_LITERAL1, hide ? kMasked : account)}));
    static const char16_t* const kNames[] = {u"TxtChange", u"TxtResend", u"TxtGoOn"};
    for (uint32_t i = 0; i < 3; ++i) {
        const std::u16string line = TextEncodeId(kTextNoticeLines[i]);
        const FrameId text = ActMakeMarkup(dlg, 768, ACT_DLG_VALIDATION_CHILD_CHANGE + i, line.c_str(), kNames[i]);
        // The colour messages take the address of a value, hence the named locals.
        const uint32_t third = 0xFFF0F0F0, first = 0xFFFFEAB8, second = 0xFFFFF5DF;
        FrameSend(text, CTL_TEXTML_MSG_SET_THIRD_COLOR, const_cast<uint32_t*>(&third), nullptr);
        FrameSend(text, CTL_TEXTML_MSG_SET_FIRST_COLOR, const_cast<uint32_t*>(&first), nullptr);
        FrameSend(text, CTL_TEXTML_MSG_SET_SECOND_COLOR, const_cast<uint32_t*>(&second), nullptr);
    }
    ActMakeButton(dlg, 0x442300, ACT_DLG_VALIDATION_CHILD_GIVE_UP, kTextGiveUp, u"BtnGiveUp");
    FrameApplyForm(dlg, u"ActDlgValidationError");
}

// Reached from the Resend link and from the error box when it asks for another try. The notice
// stays disabled until NoticeResult ends the request.
void Resend(FrameId dlg) {
    // The wait child doubles as the mark of a running request, so a second one cannot start beside
    // it.
    if (ActLive(dlg, ACT_DLG_VALIDATION_CHILD_WAIT))
        return;
    FrameEnable(dlg, false);
    FrameCreate(dlg, 0, ACT_DLG_VALIDATION_CHILD_WAIT, DlgNetCancelProc, 0, nullptr);
    // Registered before the request goes out, so that its result cannot arrive unheard.
    // NoticeResult takes the registration back.
    FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
    ActShellGet().resendValidationEmail();
}

// Turns the children's events into the numbers the parent knows. Change, Go on and Give up only
// report; nothing here closes the notice, that is left to the parent.
void NoticeNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_DLG_VALIDATION_CHILD_CHANGE:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK)
                FrameNotify(dlg, 7, 0, nullptr);
            break;
        case ACT_DLG_VALIDATION_CHILD_RESEND:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK)
                Resend(dlg);
            break;
        case ACT_DLG_VALIDATION_CHILD_GO_ON:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK)
                FrameNotify(dlg, 9, 0, nullptr);
            break;
        case ACT_DLG_VALIDATION_CHILD_GIVE_UP:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(dlg, 8, 0, nullptr);
            break;
        // The error box answers 8 to try again, which keeps the notice disabled for the next
        // request, or 7 to leave it, which makes the links usable again.
        case ACT_DLG_VALIDATION_CHILD_ERROR:
            if (n.notifyId == 8)
                Resend(dlg);
            else if (n.notifyId == 7)
                FrameEnable(dlg, true);
            break;
        case ACT_DLG_VALIDATION_CHILD_WAIT:
            // Cancelling is only a wish at this point. The wait box is disabled against a second
            // click but stays until the request's result arrives and NoticeResult removes it.
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                FrameEnable(n.childFrameId, false);
                ActShellGet().cancel(kCancelResend);
            }
            break;
        default:
            break;
    }
}

// Runs only while the wait child is alive, as the caller checks. It ends the waiting first, so
// that a retry from the error box finds no wait child and Resend can start again.
void NoticeResult(FrameId dlg, const FrameAppEventRec& event) {
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
    ActDestroyChild(dlg, ACT_DLG_VALIDATION_CHILD_WAIT);
    uint32_t error = 0;
    // The first four bytes are the error code, copied out so that the data needs no alignment. A
    // shorter result must not pass as 0, which means success, so it becomes 0xFFFFFFFF and takes
    // the error path.
    if (event.data && event.bytes >= 4) {
        memcpy(&error, event.data, 4);
    } else {
        LogWrite(LOG_ERROR, "Login: a resend result of %u bytes has no error code", event.bytes);
        error = 0xFFFFFFFF;
    }
    if (error == 0) {
        // The notice is left disabled on success; what happens next is up to the parent that
        // receives 10.
        FrameNotify(dlg, 10, 0, nullptr);
    } else if (error == kErrorCancelled) {
        FrameEnable(dlg, true);
    } else {
        uint32_t record = error;
        UiErrorShow(dlg, ACT_DLG_VALIDATION_CHILD_ERROR, ACT_RESULT_RESEND_EMAIL, &record, sizeof(record));
    }
}

// E-mail change ----------------------------------------------------------------

constexpr uint32_t kTextChangeTitle = 310;
constexpr uint32_t kTextEmail1 = 312;
constexpr uint32_t kTextEmail2 = 313;
constexpr uint32_t kTextPassword = 172;
constexpr uint32_t kTextSubmit = 33;
constexpr uint32_t kTextCancel = 24;
// The longest address in UTF-16 units. The validity check, the reading of the edits and the
// literal in Refuse share this limit and have to change together.
constexpr uint32_t kEmailChars = 64;

// The style is chosen when an edit is made, which is why OnPrefFlag makes the edits anew instead
// of changing them.
uint32_t EmailEditStyles() {
    return ActShellGet().getFlag(ACT_PREF_FLAG_HIDE_ACCOUNT_NAME) ? uint32_t(CTL_EDIT_STYLE_PASSWORD) : 0;
}

FrameId MakeEmailEdit(FrameId ctl, uint32_t code) {
    const FrameId edit =
        FrameCreate(ctl, EmailEditStyles(), code, CtlEditProc, 0,
                    code == ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1 ? u"EditEmail1" : u"EditEmail2");
    CtlEditSetMaxChars(edit, kEmailChars + 1);
    return edit;
}

FrameId MakeLabel(FrameId ctl, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId text = ActMakeText(ctl, 0, code, textId, name);
    CtlTextSetColor(text, kColorLabel);
    return text;
}

void ChangeCreate(FrameId ctl) {
    char16_t account[ACT_ACCOUNT_CHARS + 1] = {};
    ActShellGet().accountName(account, ACT_ACCOUNT_CHARS + 1);
    TextCleanLiteral(account);
    const FrameId title = FrameCreate(ctl, 0x40000, ACT_CTL_EMAIL_CHILD_TITLE, CtlTextProc, 0, u"TxtTitle");
    CtlTextSetCodedText(title, TextEncode(kTextChangeTitle, {TextParam::Str(TEXT_PARAM_LITERAL1, account)}));
    MakeLabel(ctl, ACT_CTL_EMAIL_CHILD_TXT_EMAIL1, kTextEmail1, u"TxtEmail1");
    MakeLabel(ctl, ACT_CTL_EMAIL_CHILD_TXT_EMAIL2, kTextEmail2, u"TxtEmail2");
    MakeEmailEdit(ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1);
    MakeEmailEdit(ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2);
    MakeLabel(ctl, ACT_CTL_EMAIL_CHILD_TXT_PASS, kTextPassword, u"TxtPass");
    const FrameId pass =
        FrameCreate(ctl, CTL_EDIT_STYLE_PASSWORD, ACT_CTL_EMAIL_CHILD_EDIT_PASS, CtlEditProc, 0, u"EditPass");
    CtlEditSetMaxChars(pass, ACT_PASSWORD_CHARS + 1);
    // Starts disabled because the three edits start empty; UpdateSubmit enables it once each of
    // them holds something.
    ActMakeButton(ctl, 0x444002 | FRAME_STYLE_DISABLED, ACT_CTL_EMAIL_CHILD_SUBMIT, kTextSubmit, u"BtnSubmit");
    ActMakeButton(ctl, 0x442000, ACT_CTL_EMAIL_CHILD_CANCEL, kTextCancel, u"BtnCancel");
    // Stays registered while the control lives, unlike FRAME_MSG_APP_EVENT, which is registered
    // only around a request.
    FrameRegisterMsg(ctl, UI_MSG_PREF_FLAG_CHANGED);
    FrameApplyForm(ctl, u"ActCtlChangeEmail");
    FrameSetFocus(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1));
}

// Shows why an input was not sent. With an address the text gets it as its parameter; a null
// address is for texts that take none. The control stays disabled until the box reports 7 and
// AfterMessage runs.
void Refuse(FrameId ctl, uint32_t textId, const char16_t address[]) {
    std::u16string coded;
    if (address) {
        // Zero-filled and one unit longer than the limit: at most 64 units are copied, so
        // literal[64] stays the terminator even for a longer address.
        char16_t literal[kEmailChars + 1] = {};
        std::char_traits<char16_t>::copy(literal, address, std::min<size_t>(kEmailChars, std::char_traits<char16_t>::length(address)));
        TextCleanLiteral(literal);
        coded = TextEncode(textId, {TextParam::Str(TEXT_PARAM_LITERAL1, literal)});
    } else {
        coded = TextEncodeId(textId);
    }
    FrameEnable(ctl, false);
    UiMessageBoxCreate(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE, coded.c_str(), false, false);
    // The box lives under the control: keep it usable while the rest waits.
    FrameEnable(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE), true);
}

// Checks the input in a fixed order and stops at the first refusal: the form of the address, then
// whether it is new, then whether both entries agree. The password is read only after these pass,
// and the server is asked last.
void Submit(FrameId ctl) {
    // A running request or an open box blocks another submit, so there is at most one of each.
    if (ActLive(ctl, ACT_CTL_EMAIL_CHILD_WAIT) || ActLive(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE))
        return;
    const std::u16string first = ActEditText(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), kEmailChars);
    if (!ActEmailAddressIsValid(first.c_str())) {
        Refuse(ctl, ACT_TEXT_EMAIL_INVALID, first.c_str());
        return;
    }
    char16_t current[ACT_ACCOUNT_CHARS + 1] = {};
    ActShellGet().accountName(current, ACT_ACCOUNT_CHARS + 1);
    // Compared unit by unit, so an address that differs only in case counts as a new one.
    if (first == current) {
        Refuse(ctl, ACT_TEXT_EMAIL_SAME, nullptr);
        return;
    }
    const std::u16string second = ActEditText(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2), kEmailChars);
    if (second != first) {
        Refuse(ctl, ACT_TEXT_EMAIL_MISMATCH, nullptr);
        return;
    }
    char16_t password[ACT_PASSWORD_CHARS + 1] = {};
    CtlEditGetText(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_EDIT_PASS), password, ACT_PASSWORD_CHARS + 1);
    FrameEnable(ctl, false);
    FrameCreate(ctl, 0, ACT_CTL_EMAIL_CHILD_WAIT, DlgNetCancelProc, 0, nullptr);
    // The wait box is a child of the control just disabled, and its Cancel has to remain usable.
    FrameEnable(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_WAIT), true);
    // Must come before changeEmail, or a quick result could be missed.
    FrameRegisterMsg(ctl, FRAME_MSG_APP_EVENT);
    ActShellGet().changeEmail(first.c_str(), password);
    // The copy is wiped as soon as the call returns, so changeEmail may not rely on this buffer
    // later.
    OsWipeMemory(password, sizeof(password));
}

// Looks at lengths only; whether the address is acceptable is decided in Submit, where the player
// can be told the reason.
void UpdateSubmit(FrameId ctl) {
    bool complete = true;
    for (uint32_t code : {ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2,
                          ACT_CTL_EMAIL_CHILD_EDIT_PASS})
        complete = complete && CtlEditGetTextLength(FrameGetChild(ctl, code)) != 0;
    FrameEnable(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_SUBMIT), complete);
}

// Follows a local refusal as well as a server error, since both boxes use the same child code. The
// addresses stay for correction, but the password has to be typed again.
void AfterMessage(FrameId ctl) {
    const FrameId pass = FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_EDIT_PASS);
    CtlEditSetText(pass, u"");
    ActDestroyChild(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE);
    // The control is enabled before the focus is set. UpdateSubmit then finds the password empty
    // and disables Submit until something is typed.
    FrameEnable(ctl, true);
    UpdateSubmit(ctl);
    FrameSetFocus(pass);
}

void ChangeNotify(FrameId ctl, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1:
        case ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2:
        case ACT_CTL_EMAIL_CHILD_EDIT_PASS:
            // Enter follows the same rule as the button: while Submit is disabled for an empty
            // field, the key does nothing.
            if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED)
                UpdateSubmit(ctl);
            else if (n.notifyId == CTL_EDIT_NOTIFY_ENTER &&
                     FrameIsEnabled(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_SUBMIT)))
                Submit(ctl);
            break;
        case ACT_CTL_EMAIL_CHILD_SUBMIT:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Submit(ctl);
            break;
        case ACT_CTL_EMAIL_CHILD_CANCEL:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(ctl, 8, 0, nullptr);
            break;
        case ACT_CTL_EMAIL_CHILD_WAIT:
            // As in the notice, the wait box remains until ChangeResult handles the answer to the
            // cancelled request.
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                FrameEnable(n.childFrameId, false);
                ActShellGet().cancel(kCancelChange);
            }
            break;
        case ACT_CTL_EMAIL_CHILD_MESSAGE:
            if (n.notifyId == 7)
                AfterMessage(ctl);
            break;
        default:
            break;
    }
}

// Ends the waiting, then sorts the answer into success, cancelled or error. The wait child goes
// first because Submit refuses to run while it is alive.
void ChangeResult(FrameId ctl, const FrameAppEventRec& event) {
    ActDestroyChild(ctl, ACT_CTL_EMAIL_CHILD_WAIT);
    FrameUnregisterMsg(ctl, FRAME_MSG_APP_EVENT);
    // A short record reads as zeros past its end; a record without an error
    // code is a failure.
    uint8_t record[ACT_CHANGE_EMAIL_RECORD_BYTES] = {};
    // At most 260 bytes are taken. A record of 20 bytes, for example, fills the error code and 16
    // bytes of the first text and leaves the other 240 at zero.
    if (event.data)
        memcpy(record, event.data, std::min<uint32_t>(event.bytes, sizeof(record)));
    uint32_t error = 0xFFFFFFFF;
    if (event.data && event.bytes >= 4)
        memcpy(&error, record, 4);
    else
        LogWrite(LOG_ERROR, "Login: an e-mail change result of %u bytes has no error code", event.bytes);
    if (error == 0) {
        // The record lives on this function's stack, so the parent must copy what it needs before
        // its handler returns.
        FrameNotify(ctl, 7, reinterpret_cast<uintptr_t>(record), nullptr);
    } else if (error == kErrorCancelled) {
        // After a cancel the fields keep what was typed, password included, so the player can
        // submit again at once.
        FrameEnable(ctl, true);
    } else {
        FrameEnable(ctl, false);
        UiErrorShow(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE, ACT_RESULT_CHANGE_EMAIL, record, sizeof(record));
        FrameEnable(FrameGetChild(ctl, ACT_CTL_EMAIL_CHILD_MESSAGE), true);
    }
}

// Masking the addresses follows the preference: the edits are made again
// with the new style and keep what was typed.
void OnPrefFlag(FrameId ctl, const void* data) {
    // The first value is the flag that changed. The second is not used, because EmailEditStyles
    // asks the shell for the current setting.
    uintptr_t change[2] = {};
    if (data)
        memcpy(change, data, sizeof(change));
    if (change[0] != ACT_PREF_FLAG_HIDE_ACCOUNT_NAME)
        return;
    for (uint32_t code : {ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2}) {
        // The text is taken before the old edit is destroyed. The new edit gets the same child
        // code, so Submit and UpdateSubmit find it as before.
        const std::u16string text = ActEditText(FrameGetChild(ctl, code), kEmailChars);
        if (const FrameId old = FrameGetChild(ctl, code))
            FrameDestroy(old);
        CtlEditSetText(MakeEmailEdit(ctl, code), text.c_str());
    }
    // Applied again so that the form also covers the two new edits.
    FrameApplyForm(ctl, u"ActCtlChangeEmail");
}

// Names CtlDefDlgProc as the base of both dialogs; this is where their closing FrameCallBase
// leads.
int32_t DialogBase(const FrameMsgHdr& hdr, void* data) {
    *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
    (void)hdr;
    return 1;
}

}  // namespace

bool ActEmailAddressIsValid(const char16_t address[]) {
    if (!address)
        return false;
    const std::u16string text = address;
    if (text.empty() || text.size() > kEmailChars)
        return false;
    for (char16_t unit : text)
        if (unit == '\\' || !ActAccountCharIsValid(unit))
            return false;
    const size_t at = text.find(u'@');
    if (at == 0 || at == std::u16string::npos || text.find(u'@', at + 1) != std::u16string::npos)
        return false;
    // Starting two past the "@" forces one unit between it and the dot: in "a@.cd" the dot at 2 is
    // passed over and none is found. A start past the end, as with "a@", also finds nothing.
    const size_t dot = text.find(u'.', at + 2);
    return dot != std::u16string::npos && dot + 1 < text.size();
}

// Notices from the dialog's own children end here with 1; everything else, including a handled
// result, goes on to the base.
int32_t ActDlgValidationErrorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            return DialogBase(hdr, data);
        case FRAME_MSG_CREATE:
            NoticeCreate(dlg, *static_cast<const uintptr_t*>(data));
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (ActIsChildNotice(dlg, n)) {
                NoticeNotify(dlg, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            // Results of other requests can come by the same message. Both the code and a live
            // wait child are needed, so an answer nobody waits for is ignored.
            if (event.code == ACT_RESULT_RESEND_EMAIL && ActLive(dlg, ACT_DLG_VALIDATION_CHILD_WAIT))
                NoticeResult(dlg, event);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Keeps no state of its own between messages: the fields hold the input, and the wait and message
// children tell what is going on.
int32_t ActCtlChangeEmailProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId ctl = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            return DialogBase(hdr, data);
        case FRAME_MSG_CREATE:
            ChangeCreate(ctl);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (ActIsChildNotice(ctl, n)) {
                ChangeNotify(ctl, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            if (event.code == ACT_RESULT_CHANGE_EMAIL && ActLive(ctl, ACT_CTL_EMAIL_CHILD_WAIT))
                ChangeResult(ctl, event);
            break;
        }
        case UI_MSG_PREF_FLAG_CHANGED:
            OnPrefFlag(ctl, data);
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
