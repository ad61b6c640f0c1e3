// The login dialog: the login control, the login button, the territory
// choice and the links; it checks the account name, starts the login, waits
// for its result and turns it into the next step.
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlUrl.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMessageDialog.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs one account-and-password login at a time. Login takes the credentials out of the login
// control, opens a wait box and starts listening for application events; ActDlgLoginProc later
// hands the posted result to OnLoginResult, which either tells the parent or shows an error. The
// wait box doubles as the sign that a login is running, so each path that starts a login first
// asks Pending. Starting a login disables the dialog, and MakeReady is the one place that enables
// it again.
enum : uint32_t {
    CHILD_LOGIN = 1,
    CHILD_BTN_LOGIN = 2,
    CHILD_BTN_CREATE = 3,
    CHILD_DRP_TERRITORY = 4,
    CHILD_TXT_TERRITORY = 5,
    CHILD_BTN_FORGOT = 6,
    CHILD_URL_SUPPORT = 8,
    CHILD_BTN_NET_DIAG = 9,
    CHILD_ERROR_RETRY_NOW = 10,
    CHILD_WAIT = 11,
    CHILD_ERROR = 12,
};

// Used twice: as the caption of the login button and as the message of the wait box.
constexpr uint32_t kTextLogin = 173;
constexpr uint32_t kTextCreate = 174;
constexpr uint32_t kTextForgot = 177;
constexpr uint32_t kTextNetDiag = 82770;
constexpr uint32_t kTextBadName = 1276;
constexpr uint32_t kTextTerritory = 47364;
constexpr uint32_t kLanguageForcingTerritory = 7;
// Goes to the shell's openUrl, unlike the support row below, which is the create parameter of a
// link control.
constexpr uint32_t kUrlForgot = 11;
// The link control's row of the support page (the help centre).
constexpr uint32_t kUrlRowSupport = 13;
// Ends without an error box and without a failure report; the dialog just becomes ready again.
constexpr uint32_t kErrorCancelled = 1;
constexpr uint32_t kErrorLoggedOut = 8;
constexpr uint32_t kErrorShownAs247 = 3039;
constexpr uint32_t kLoginMethodPassword = 1;
// An ordinary error unless the shell holds at least two account aliases; then the parent is asked
// to offer a choice.
constexpr uint32_t kErrorTooManyAccounts = 245;

// Per-dialog state, allocated in OnCreate and freed in OnDestroy. The mail status arrives as its
// own event while a login runs and waits here until an accepted login passes it to the parent.
struct Dlg {
    uint32_t mailStatus;
};

// The frame's parameter slot holds the record's address between create and destroy and is zero
// after destroy, so handlers that can run outside that span test the result for null.
Dlg* Rec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Dlg*>(*hdr.param);
}

FrameId Control(FrameId dlg) {
    return FrameGetChild(dlg, CHILD_LOGIN);
}

// A wait box that is already being destroyed counts as gone, so a new login may start although the
// old box still has its frame.
bool Pending(FrameId dlg) {
    const FrameId wait = FrameGetChild(dlg, CHILD_WAIT);
    return wait && !FrameIsDestroying(wait);
}

// The answer starts at 0, so a control that is missing or does not reply counts as incomplete and
// the login button stays disabled.
uint32_t ControlComplete(FrameId dlg) {
    uint32_t complete = 0;
    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_IS_COMPLETE, nullptr, &complete);
    return complete;
}

// Undoes what Login disabled and prepares another attempt: the password has to be typed again and
// the keyboard goes back to the control. The button is enabled only if the control reports itself
// complete.
void MakeReady(FrameId dlg) {
    FrameEnable(dlg, true);
    FrameEnable(Control(dlg), true);
    FrameEnable(FrameGetChild(dlg, CHILD_BTN_LOGIN), ControlComplete(dlg) != 0);
    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_CLEAR_PASSWORD, nullptr, nullptr);
    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_FOCUS, nullptr, nullptr);
}

// Callers must have checked Pending first, because nothing here stops a second wait box. On return
// either a login is running behind the wait box, or an error box is up and the dialog stays
// disabled until that box is closed and OnNotify calls MakeReady.
void Login(FrameId dlg) {
    ActCredentials credentials;
    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
    FrameEnable(dlg, false);
    FrameEnable(Control(dlg), false);
    // One unit longer than the field, which leaves room for a terminator when the name fills the
    // field completely.
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    ActReadField(account, credentials.units, ACT_ACCOUNT_CHARS);
    // The name is checked before the password is copied out, so this early return has just the
    // credentials block to wipe.
    if (!ActAccountNameIsValid(account)) {
        const std::u16string text = TextEncode(kTextBadName, {TextParam::Str(TEXT_PARAM_LITERAL1, account)});
        UiMessageBoxCreate(dlg, CHILD_ERROR, text.c_str(), false, true);
        OsWipeMemory(&credentials, sizeof(credentials));
        return;
    }
    char16_t password[ACT_PASSWORD_CHARS + 1];
    // The password field follows the account field directly, so it starts ACT_ACCOUNT_CHARS units
    // into the block.
    ActReadField(password, credentials.units + ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
    OsWipeMemory(&credentials, sizeof(credentials));
    // The account is not named: the log's last lines go into crash reports.
    LogWrite(LOG_DEBUG, "Login: logging in");
    const std::u16string wait = TextEncodeId(kTextLogin);
    // KEEP_OPEN matters for cancelling: the box has to outlive the click on its cancel button,
    // because Pending must stay true until the login's result has come in.
    UiMessageDialogCreate(dlg, CHILD_WAIT, DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN, wait.c_str(), 0, 0);
    // Registered before the login starts, so that even a result posted at once finds the dialog
    // listening. OnLoginResult and the stop-waiting message take the registration back.
    FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
    ActShellGet().portalLogin(account, password, nullptr);
    // Cleared as soon as the shell has been given the password, so no readable copy is left behind
    // on the stack.
    OsWipeMemory(password, sizeof(password));
}

// Closes the waiting phase first, then takes one of five ways: accepted, cancelled, the error
// shown as 247, logged out, or any other error. On acceptance the dialog stays disabled, since the
// parent carries on from there.
void OnLoginResult(FrameId dlg, const Dlg* rec, const FrameAppEventRec& event) {
    if (const FrameId wait = FrameGetChild(dlg, CHILD_WAIT))
        FrameDestroy(wait);
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
    // A short record reads as zeros past its end.
    uint8_t record[ACT_LOGIN_RECORD_BYTES] = {};
    // Copies no more than the record holds, so a longer event is cut off and a missing one leaves
    // all zeros.
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    // The first four bytes of the record are the error code, and zero means the login was
    // accepted.
    uint32_t error;
    memcpy(&error, record, 4);
    if (error)
        LogWrite(LOG_DEBUG, "OnAccountLogin err=%u", error);
    const ActShell& shell = ActShellGet();
    if (!error) {
        char16_t account[ACT_ACCOUNT_CHARS + 1];
        ActReadField(account, record + ACT_LOGIN_RECORD_ACCOUNT, ACT_ACCOUNT_CHARS);
        // With the remember flag off an empty string is stored, which also erases a name
        // remembered earlier.
        shell.setString(ACT_PREF_STRING_EMAIL, shell.getFlag(ACT_PREF_FLAG_EMAIL_ADDRESS) ? account : u"");
        shell.setString(ACT_PREF_STRING_SECURITY_CHARACTER_NAME, u"");
        shell.setValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD, kLoginMethodPassword);
        // Both this structure and the record it points to live on the stack, so the parent must
        // take what it needs before FrameNotify returns.
        ActLoginAccepted accepted = {record, rec->mailStatus, 0};
        FrameNotify(dlg, 7, reinterpret_cast<uintptr_t>(&accepted), nullptr);
        return;
    }
    if (error == kErrorCancelled) {
        MakeReady(dlg);
        return;
    }
    // Reported before the code may be replaced by 247 below, so the report carries the real error.
    // Cancelled logins have already returned and are not reported.
    ActShellReportLoginFailed(record);
    if (error == kErrorShownAs247) {
        // Shown as the plainer error 247; the player may try again at once.
        const uint32_t shown = 247;
        // Only the code at the front is overwritten; the rest of the record reaches the error box
        // unchanged.
        memcpy(record, &shown, 4);
        UiErrorShow(dlg, CHILD_ERROR_RETRY_NOW, ACT_RESULT_LOGIN, record, sizeof(record));
        MakeReady(dlg);
        return;
    }
    if (error == kErrorLoggedOut)
        shell.disconnect();
    // The dialog is still disabled here. Closing the box sends notification 7 from CHILD_ERROR,
    // and OnNotify then makes the dialog ready.
    UiErrorShow(dlg, CHILD_ERROR, ACT_RESULT_LOGIN, record, sizeof(record));
}

// Several game accounts behind the portal account end the portal's login
// with an error; while the shell still holds their aliases the login waits
// for the player's choice instead.
bool OffersAccountChoice(const FrameAppEventRec& event) {
    uint32_t error = 0;
    if (!event.data || event.bytes < 4)
        return false;
    memcpy(&error, event.data, 4);
    if (error != kErrorTooManyAccounts)
        return false;
    std::vector<std::u16string> aliases;
    ActShellGet().accountAliases(&aliases);
    // One alias or none leaves nothing to choose, so the event then goes through OnLoginResult
    // like any other error.
    return aliases.size() > 1;
}

// The login territory of the account suffix: language 7 forces territory
// 5; otherwise the server's, where it is 5 or 6. The choice shows where the
// install or the language needs one.
void SetUpTerritory(FrameId dlg, uint32_t language) {
    const ActShell& shell = ActShellGet();
    // This start value stands for the forcing language, and also if serverTerritory leaves the
    // variable untouched.
    int32_t territory = 5;
    if (language != kLanguageForcingTerritory) {
        shell.serverTerritory(&territory);
        if (territory != 5 && territory != 6)
            territory = 7;
    }
    // Maps the territory to the item data used by the drop list: 5 gives 1, 6 gives 2, everything
    // else gives 0. A server territory of 3, for example, becomes 7 above and selects item 0.
    const uint32_t item = territory == 5 ? 1 : territory == 6 ? 2 : 0;
    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_SET_TERRITORY, reinterpret_cast<void*>(uintptr_t(item)), nullptr);
    const FrameId list = FrameGetChild(dlg, CHILD_DRP_TERRITORY);
    // The control and the list are set separately and must agree: the control gets the value the
    // login uses, the list only shows it.
    CtlDropListSelect(list, item);
    const int32_t install = shell.installTerritory();
    // Hiding the list does not undo the selection made above; the control keeps its territory
    // either way.
    const bool show = install == 5 || install == 6 || language == kLanguageForcingTerritory;
    FrameShow(list, show);
    FrameShow(FrameGetChild(dlg, CHILD_TXT_TERRITORY), show);
}

// The new link reports a click as notification 7 under the given child code, which is what
// OnNotify tests for.
FrameId MakeLink(FrameId dlg, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId link = FrameCreate(dlg, 0, code, CtlTextBtnProc, 0, name);
    CtlTextBtnSetCodedText(link, TextEncodeId(textId));
    return link;
}

// Builds the children first and sets them up afterwards, because SetUpTerritory looks up the
// control, the list and the label by their codes, and the form is applied to children that exist.
void OnCreate(const FrameMsgHdr& hdr) {
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    const FrameId dlg = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(new Dlg{});
    const ActShell& shell = ActShellGet();
    const bool remember = shell.getFlag(ACT_PREF_FLAG_EMAIL_ADDRESS) != 0;
    const std::u16string given = ActShellGivenAccount();
    // An account given to the shell wins over the remembered one, even when remembering is
    // switched off. With neither, the field starts empty.
    const std::u16string account = !given.empty() ? given : remember ? shell.getString(ACT_PREF_STRING_EMAIL) : u"";
    const std::u16string character = remember ? shell.getString(ACT_PREF_STRING_SECURITY_CHARACTER_NAME) : u"";
    // Holds bare pointers into the two strings above, so those must stay alive while the control
    // is being created.
    ActCtlLoginParam param = {account.c_str(), character.c_str()};
    const FrameId control =
        FrameCreate(dlg, 0, CHILD_LOGIN, ActCtlLoginProc, reinterpret_cast<uintptr_t>(&param), u"Login");
    FrameSetLayer(control, -1);
    const FrameId button = FrameCreate(dlg, CTL_BTN_STYLE_DEFAULT, CHILD_BTN_LOGIN, CtlBtnProc, 0, u"BtnLogin");
    CtlBtnSetCodedText(button, TextEncodeId(kTextLogin));
    const FrameId label = FrameCreate(dlg, 0, CHILD_TXT_TERRITORY, CtlTextProc, 0, u"TxtTerritory");
    CtlTextSetCodedText(label, TextEncodeId(kTextTerritory));
    FrameSetLayer(label, 1);
    const FrameId territories = FrameCreate(dlg, 0, CHILD_DRP_TERRITORY, CtlDropListProc, 0, u"DrpTerritory");
    FrameSetLayer(territories, 1);
    // Pairs of text id and item data. The data values 0, 1 and 2 are the ones SetUpTerritory
    // computes, so a change in one place needs the same change in the other.
    const uint32_t kItems[][2] = {{47369, 0}, {47368, 1}, {47759, 2}};
    for (const auto& item : kItems)
        CtlDropListAddItem(territories, TextEncodeId(item[0]), item[1]);
    CtlDropListSetListHeight(territories, 100);
    MakeLink(dlg, CHILD_BTN_CREATE, kTextCreate, u"BtnCreate");
    MakeLink(dlg, CHILD_BTN_FORGOT, kTextForgot, u"BtnForgot");
    // A player who cannot log in finds the diagnostic and the support page
    // here, without knowing the "diag" option.
    MakeLink(dlg, CHILD_BTN_NET_DIAG, kTextNetDiag, u"BtnNetDiag");
    FrameCreate(dlg, 0, CHILD_URL_SUPPORT, UiCtlUrlProc, kUrlRowSupport, u"UrlSupport");
    SetUpTerritory(dlg, TextGetLanguage());
    FrameApplyForm(dlg, u"ActDlgLogin");
    // A change of language can change the forced territory and whether the choice shows, so the
    // reload message runs SetUpTerritory again.
    FrameRegisterMsg(dlg, FRAME_MSG_TEXT_RELOAD);
}

void OnDestroy(const FrameMsgHdr& hdr) {
    delete Rec(hdr);
    *hdr.param = 0;
}

// Turns the children's notices into actions. The numbers depend on the sender: 7 is a click for
// the links but the closing of the box for CHILD_ERROR.
void OnNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case CHILD_LOGIN:
            if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_COMPLETE)
                FrameEnable(FrameGetChild(dlg, CHILD_BTN_LOGIN), n.param != 0);
            // Enter logs in only what the Log In button would: without a
            // password the network client would ask the portal for a token
            // of a session it does not have, and the login would end as if
            // cancelled, with no word to the player.
            else if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_SUBMIT && !Pending(dlg) && FrameIsEnabled(dlg) &&
                     ControlComplete(dlg))
                Login(dlg);
            break;
        case CHILD_BTN_LOGIN:
            // Completeness is not asked again here, because the button's enabled state follows the
            // control's own notices.
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK && !Pending(dlg))
                Login(dlg);
            break;
        case CHILD_BTN_CREATE:
            // Passed up as notification 8; the parent decides what follows. Notification 7 of this
            // dialog is taken by an accepted login.
            if (n.notifyId == 7)
                FrameNotify(dlg, 8, 0, nullptr);
            break;
        case CHILD_DRP_TERRITORY:
            if (n.notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                const uint32_t item = CtlDropListGetItemData(n.childFrameId, uint32_t(n.param));
                // Item data outside the known territories is dropped, and the control keeps its
                // previous value.
                if (item < ACT_LOGIN_TERRITORIES)
                    FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_SET_TERRITORY, reinterpret_cast<void*>(uintptr_t(item)),
                              nullptr);
            }
            break;
        case CHILD_BTN_FORGOT:
            if (n.notifyId == 7)
                ActShellGet().openUrl(kUrlForgot);
            break;
        case CHILD_BTN_NET_DIAG:
            if (n.notifyId == 7)
                ActShellGet().runNetworkDiag();
            break;
        case CHILD_WAIT:
            // Cancelling is only a request. The box is disabled against a second click but stays
            // up, and the login ends when its result arrives, normally as error 1.
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                ActShellGet().cancel(1);
                FrameEnable(n.childFrameId, false);
            }
            break;
        case CHILD_ERROR:
            if (n.notifyId == 7) {
                // The box may already be on its way out when its notice arrives, and it must not
                // be destroyed a second time.
                if (FrameIsValid(n.childFrameId) && !FrameIsDestroying(n.childFrameId))
                    FrameDestroy(n.childFrameId);
                MakeReady(dlg);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Message entry point of the dialog. Cases that return are fully handled here, while those that
// break also go to the base dialog class.
int32_t ActDlgLoginProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            OnCreate(hdr);
            break;
        case FRAME_MSG_DESTROY:
            OnDestroy(hdr);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Accepts notices of direct children only; the dialog's own and those from deeper
            // frames go on to the base class.
            if (n.childFrameId != dlg && FrameGetParent(n.childFrameId) == dlg) {
                OnNotify(dlg, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_SHOW:
            // The typed password does not stay in a dialog that goes out of sight, except while a
            // login is still waiting for its result.
            if (!data && !Pending(dlg))
                FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_CLEAR_PASSWORD, nullptr, nullptr);
            break;
        case FRAME_MSG_TEXT_RELOAD:
            if (Rec(hdr) && data)
                SetUpTerritory(dlg, static_cast<const FrameTextReloadRec*>(data)->language);
            break;
        case FRAME_MSG_APP_EVENT:
            if (Dlg* rec = Rec(hdr)) {
                const auto& event = *static_cast<const FrameAppEventRec*>(data);
                // Without a wait box the result belongs to no login of this dialog and is ignored.
                if (event.code == ACT_RESULT_LOGIN && Pending(dlg)) {
                    // The wait box and the registration stay in place while the player chooses, so
                    // the parent has to end the wait with the stop-waiting message or let a later
                    // result end it.
                    if (OffersAccountChoice(event))
                        FrameNotify(dlg, ACT_DLG_LOGIN_NOTIFY_CHOOSE_ACCOUNT, 0, nullptr);
                    else
                        OnLoginResult(dlg, rec, event);
                } else if (event.code == ACT_RESULT_SECOND_STEP && Pending(dlg)) {
                    uint32_t kind = 0;
                    // A missing or short event still asks for the second step, with kind 0.
                    if (event.data && event.bytes >= 4)
                        memcpy(&kind, event.data, 4);
                    FrameNotify(dlg, ACT_DLG_LOGIN_NOTIFY_SECOND_STEP, kind, nullptr);
                }
                else if (event.code == ACT_RESULT_MAIL_STATUS && event.data && event.bytes >= 4)
                    memcpy(&rec->mailStatus, event.data, 4);
            }
            break;
        case ACT_DLG_LOGIN_MSG_LOGIN:
            if (!Pending(dlg))
                Login(dlg);
            return 1;
        case ACT_DLG_LOGIN_MSG_CLEAR:
            FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_CLEAR, nullptr, nullptr);
            return 1;
        case ACT_DLG_LOGIN_MSG_CLEAR_PASSWORD:
            FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_CLEAR_PASSWORD, nullptr, nullptr);
            return 1;
        case ACT_DLG_LOGIN_MSG_GET_CREDENTIALS:
            FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, data, nullptr);
            return 1;
        // Lets the parent abandon a wait without a result. Nothing is cancelled in the shell here,
        // and without a running wait the message does nothing.
        case ACT_DLG_LOGIN_MSG_STOP_WAITING:
            if (Pending(dlg)) {
                FrameDestroy(FrameGetChild(dlg, CHILD_WAIT));
                FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
                MakeReady(dlg);
            }
            return 1;
        case ACT_DLG_LOGIN_MSG_RESET:
            // Leaves a running login alone, since enabling the button would contradict the wait
            // box.
            if (!Pending(dlg)) {
                FrameSend(Control(dlg), ACT_CTL_LOGIN_MSG_FOCUS, nullptr, nullptr);
                FrameEnable(FrameGetChild(dlg, CHILD_BTN_LOGIN), ControlComplete(dlg) != 0);
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
