// The platform-native login dialog (see ActDlgPlatform.h).
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActDlgPlatformPages.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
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

// Drives the login as a state machine in which each state has one page, made under the same child
// code. Enter switches states and starts the work that belongs to the new one; posted events, page
// notices and message boxes then decide which state follows. The record keeps what has to survive
// a page change, above all a platform login that succeeded but still waits for the player's
// choice. Event registration is taken when work starts and given back when its result arrives.
constexpr uint32_t kTextHeader = 79559;
constexpr uint32_t kTextReadingStored = 79565;
constexpr uint32_t kTextLoggingInStored = 79566;
constexpr uint32_t kTextBadName = 1276;
constexpr uint32_t kTextWait = 173;
constexpr uint32_t kErrorCancelled = 1;
constexpr uint32_t kErrorLoggedOut = 8;
constexpr uint32_t kErrorNoGameAccount = 11;
constexpr uint32_t kErrorShownAs247 = 3039;
constexpr uint32_t kErrorNeedsDisplayName = 3061;
constexpr uint32_t kLoginMethodPlatform = 2;
constexpr uint32_t kLoginMethodPassword = 1;
// Stored when the player turns back to the platform login. OnCreate asks only whether the method
// is the password one, so this value lets the platform login start again next time.
constexpr uint32_t kLoginMethodNone = 0;
constexpr uint32_t kCredentialNone = 254;

// The record outlives the pages, which are destroyed at each state change. platformFlag says
// whether the running login is a platform one and so which method is remembered; keptLogin says
// that keptRecord holds an accepted login the player has not confirmed yet.
struct Dlg {
    uint32_t state;
    uint32_t mailStatus;
    uint32_t platformFlag;
    uint32_t keptLogin;
    uint8_t keptRecord[ACT_LOGIN_RECORD_BYTES];
};

Dlg* Rec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Dlg*>(*hdr.param);
}

// Accepts 0, an id no longer valid and a frame already being destroyed, so callers can pass the
// result of a lookup unchecked.
void Close(FrameId frame) {
    if (frame && FrameIsValid(frame) && !FrameIsDestroying(frame))
        FrameDestroy(frame);
}

void Subscribe(FrameId dlg) {
    FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
}
void Unsubscribe(FrameId dlg) {
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
}

// Opened for the ticket request and for password logins. The box stays after a click on cancel,
// and OnWaitNotify decides whether it closes at once.
void OpenWait(FrameId dlg) {
    const std::u16string wait = TextEncodeId(kTextWait);
    UiMessageDialogCreate(dlg, ACT_DLG_PLATFORM_CHILD_WAIT, DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN,
                          wait.c_str(), 0, 0);
}

// Uses the child code and name shared by all pages, so Enter can replace it without knowing which
// kind of page was showing.
void TextPage(FrameId dlg, const std::u16string& coded) {
    const FrameId text = FrameCreate(dlg, 0x24000, ACT_DLG_PLATFORM_CHILD_PAGE, CtlTextProc, 0, u"StateContainer");
    CtlTextSetCodedText(text, coded.c_str());
}

// The old page must go first, because the new one takes the same child code. The state is recorded
// before any page or request is made, so whatever they trigger already sees the new state.
void Enter(FrameId dlg, Dlg* rec, uint32_t state) {
    const ActShell& shell = ActShellGet();
    Close(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_PAGE));
    // Runs between destroying the old page and creating its successor under the same code.
    FrameReleaseDeadIds();
    rec->state = state;
    LogWrite(LOG_DEBUG, "Login: platform login state %u", state);
    switch (state) {
        case ACT_PLATFORM_STATE_TICKET:
            // Here and in the states below the dialog subscribes before it asks the shell for
            // work, so an immediate answer is not missed.
            TextPage(dlg, shell.platformText(1));
            OpenWait(dlg);
            Subscribe(dlg);
            shell.platformRequestTicket();
            break;
        case ACT_PLATFORM_STATE_STORED:
            TextPage(dlg, TextEncodeId(kTextReadingStored));
            Subscribe(dlg);
            shell.readCredentials();
            break;
        case ACT_PLATFORM_STATE_STORED_LOGIN:
            // Shows text only. The caller, OnStoredCredential, starts the login itself because it
            // holds the credentials.
            TextPage(dlg, TextEncodeId(kTextLoggingInStored));
            break;
        case ACT_PLATFORM_STATE_LOGIN:
            TextPage(dlg, shell.platformText(1));
            Subscribe(dlg);
            // Set before the request, so that the result is remembered as a platform login. A
            // failed result resets it.
            rec->platformFlag = 1;
            shell.platformLogin(0, nullptr);
            break;
        case ACT_PLATFORM_STATE_CHOOSE:
            // The page is told whether a finished platform login is being held, since its answer
            // then means accepting that login rather than creating an account.
            FrameCreate(dlg, 0, ACT_DLG_PLATFORM_CHILD_PAGE, ActPlatformChoosePageProc, rec->keptLogin,
                        u"StateContainer");
            break;
        case ACT_PLATFORM_STATE_EXISTING:
            FrameCreate(dlg, 0, ACT_DLG_PLATFORM_CHILD_PAGE, ActPlatformExistingPageProc, 0, u"StateContainer");
            break;
        case ACT_PLATFORM_STATE_CREATE:
            TextPage(dlg, shell.platformText(4));
            Subscribe(dlg);
            rec->platformFlag = 1;
            shell.platformLogin(1, nullptr);
            break;
        case ACT_PLATFORM_STATE_DISPLAY_NAME:
            FrameCreate(dlg, 0, ACT_DLG_PLATFORM_CHILD_PAGE, ActPlatformNamePageProc, 0, u"StateContainer");
            break;
        default:
            ASSERTMSG(false, "No valid case for switch variable 'state'");
            return;
    }
    // The account page is the one state shown without the header.
    FrameShow(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_HEADER), state != ACT_PLATFORM_STATE_EXISTING);
    // Applied again on each change, because the page is a new frame that has no placement from the
    // form yet.
    FrameApplyForm(dlg, u"ActDlgLoginPlatformNative");
}

// The page enables or disables its own contents on this message.
void EnablePage(FrameId dlg, bool enabled) {
    FrameSend(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_PAGE), ACT_PLATFORM_PAGE_MSG_ENABLE,
              reinterpret_cast<void*>(uintptr_t(enabled)), nullptr);
}

// The ordinary login with an account and a password.
void AccountLogin(FrameId dlg, const char16_t account[], const char16_t password[]) {
    if (!ActAccountNameIsValid(account)) {
        const std::u16string text = TextEncode(kTextBadName, {TextParam::Str(TEXT_PARAM_LITERAL1, account)});
        // No wait box and no registration exist yet, so OnMessageNotify alone decides how to go on
        // when this box closes.
        UiMessageBoxCreate(dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE, text.c_str(), false, true);
        return;
    }
    // The account is not named: the log's last lines go into crash reports.
    LogWrite(LOG_DEBUG, "Login: logging in");
    OpenWait(dlg);
    Subscribe(dlg);
    ActShellGet().portalLogin(account, password, nullptr);
}

// The parent gets a pointer to a local structure and to the caller's record, both valid only until
// FrameNotify returns.
void Accept(FrameId dlg, Dlg* rec, const uint8_t record[ACT_LOGIN_RECORD_BYTES]) {
    ActLoginAccepted accepted = {record, rec->mailStatus, rec->platformFlag};
    FrameNotify(dlg, 7, reinterpret_cast<uintptr_t>(&accepted), nullptr);
}

// Clears any held login first, since a new result replaces it. Errors that have a follow-up state
// are handled before the general error box, and an accepted login either goes to the parent or is
// held for the choice.
void OnLoginResult(FrameId dlg, Dlg* rec, const FrameAppEventRec& event) {
    const ActShell& shell = ActShellGet();
    Close(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_WAIT));
    Unsubscribe(dlg);
    rec->keptLogin = 0;
    memset(rec->keptRecord, 0, sizeof(rec->keptRecord));
    uint8_t record[ACT_LOGIN_RECORD_BYTES] = {};
    // An event longer than the record is cut off, and a shorter one reads as zeros past its end.
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    uint32_t error;
    memcpy(&error, record, 4);
    if (error) {
        rec->platformFlag = 0;
        // No message box will appear after a cancel, so the page that was disabled for the login
        // has to be enabled here.
        if (error == kErrorCancelled)
            EnablePage(dlg, true);
        LogWrite(LOG_DEBUG, "PlatformNative OnAccountLogin err=%u", error);
        // The platform identity has no game account yet. As keptLogin is 0 by now, choosing to
        // continue on the next page leads to account creation.
        if (rec->state == ACT_PLATFORM_STATE_LOGIN && error == kErrorNoGameAccount) {
            Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
            return;
        }
        // Only meaningful while creating: the same platform login is repeated from the next page,
        // this time with the name the player typed.
        if (rec->state == ACT_PLATFORM_STATE_CREATE && error == kErrorNeedsDisplayName) {
            Enter(dlg, rec, ACT_PLATFORM_STATE_DISPLAY_NAME);
            return;
        }
        if (error == kErrorCancelled)
            return;
        if (error == kErrorLoggedOut)
            shell.disconnect();
        if (error == kErrorShownAs247) {
            const uint32_t shown = 247;
            // Replaces just the code; the error box still gets the rest of the record.
            memcpy(record, &shown, 4);
        }
        UiErrorShow(dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE, ACT_RESULT_LOGIN, record, sizeof(record));
        return;
    }
    // Only the plain platform login can need a confirmation, and only until the automatic flag is
    // set. Password logins and account creation come from the player's own choice and are accepted
    // directly.
    if (rec->state != ACT_PLATFORM_STATE_LOGIN || shell.getFlag(ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN)) {
        if (rec->platformFlag) {
            shell.setValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD, kLoginMethodPlatform);
            shell.setFlag(ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN, 1);
        } else {
            char16_t account[ACT_ACCOUNT_CHARS + 1];
            ActReadField(account, record + ACT_LOGIN_RECORD_ACCOUNT, ACT_ACCOUNT_CHARS);
            // With the remember flag off an empty string replaces any name stored before.
            shell.setString(ACT_PREF_STRING_EMAIL, shell.getFlag(ACT_PREF_FLAG_EMAIL_ADDRESS) ? account : u"");
            shell.setString(ACT_PREF_STRING_SECURITY_CHARACTER_NAME, u"");
            shell.setValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD, kLoginMethodPassword);
        }
        Accept(dlg, rec, record);
        return;
    }
    // The first platform login on this machine: the player chooses between
    // it and an existing account before it counts.
    rec->keptLogin = 1;
    // The event's data is not ours to keep, so the record is copied until the player answers.
    memcpy(rec->keptRecord, record, sizeof(record));
    Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
}

void OnStoredCredential(FrameId dlg, Dlg* rec, const FrameAppEventRec& event) {
    Unsubscribe(dlg);
    const ActShell& shell = ActShellGet();
    // Layout: four bytes of error code, then the account, then the password, with two bytes for
    // each unit.
    uint8_t record[4 + 2 * (ACT_ACCOUNT_CHARS + ACT_PASSWORD_CHARS)] = {};
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    uint32_t error;
    memcpy(&error, record, 4);
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    char16_t password[ACT_PASSWORD_CHARS + 1];
    ActReadField(account, record + 4, ACT_ACCOUNT_CHARS);
    ActReadField(password, record + 4 + 2 * ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
    // The raw record contains the password, so it is wiped once both fields are copied out.
    OsWipeMemory(record, sizeof(record));
    // The stored credential is used only if it is complete and belongs to the remembered account.
    // A leftover one for another name leads to the choice instead.
    if (error == 0 && error != kCredentialNone && account[0] && password[0] &&
        StrCmp(account, shell.getString(ACT_PREF_STRING_EMAIL)) == 0) {
        // The state is entered first, because AccountLogin opens its wait box or message box on
        // top of that state's page.
        Enter(dlg, rec, ACT_PLATFORM_STATE_STORED_LOGIN);
        AccountLogin(dlg, account, password);
    } else {
        Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
    }
    // Covers both branches, so the password is also wiped when it was not used.
    OsWipeMemory(password, sizeof(password));
}

// The ticket is a condition for the platform login. Without one the player is sent to the account
// page, which works without the platform.
void OnTicket(FrameId dlg, Dlg* rec, const FrameAppEventRec& event) {
    Close(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_WAIT));
    Unsubscribe(dlg);
    uint8_t record[28] = {};
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    uint32_t error;
    memcpy(&error, record, 4);
    if (error) {
        LogWrite(LOG_DEBUG, "Login: the platform gave no ticket (error %u)", error);
        UiErrorShow(dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE, ACT_RESULT_PLATFORM_TICKET, record, sizeof(record));
        // Enter replaces only the page, so the error box shown just before stays up over the
        // account page.
        Enter(dlg, rec, ACT_PLATFORM_STATE_EXISTING);
        return;
    }
    Enter(dlg, rec, ACT_PLATFORM_STATE_LOGIN);
}

void OnPosted(FrameId dlg, Dlg* rec, const FrameAppEventRec& event) {
    // The first four bytes serve several events: the mail status, or the kind of the second step.
    // Without them the value is 0.
    uint32_t value = 0;
    if (event.data && event.bytes >= 4)
        memcpy(&value, event.data, 4);
    switch (event.code) {
        case ACT_RESULT_LOGIN:
            OnLoginResult(dlg, rec, event);
            break;
        case ACT_RESULT_MAIL_STATUS:
            if (event.bytes >= 4)
                rec->mailStatus = value;
            break;
        case ACT_RESULT_SECOND_STEP:
            // The wait box and the registration are left alone, because the login goes on and its
            // result is still to come.
            FrameNotify(dlg, ACT_DLG_LOGIN_NOTIFY_SECOND_STEP, value, nullptr);
            break;
        case ACT_RESULT_CREDENTIAL_READ:
            OnStoredCredential(dlg, rec, event);
            break;
        case ACT_RESULT_PLATFORM_TICKET:
            OnTicket(dlg, rec, event);
            break;
        default:
            break;
    }
}

// Pages report only 7 or 8, and the state gives them their meaning; broadly, 7 turns to the other
// way and 8 goes ahead.
void OnPageNotify(FrameId dlg, Dlg* rec, const FrameNotifyRec& n) {
    const ActShell& shell = ActShellGet();
    switch (rec->state) {
        case ACT_PLATFORM_STATE_CHOOSE:
            if (n.notifyId == 7) {
                // Another account: a platform login held for this choice ends.
                if (rec->keptLogin) {
                    // The held login is a live session, so it is ended before another account is
                    // used. Clearing the flag keeps the next login from being remembered as a
                    // platform one.
                    shell.disconnect();
                    rec->keptLogin = 0;
                    memset(rec->keptRecord, 0, sizeof(rec->keptRecord));
                    rec->platformFlag = 0;
                }
                Enter(dlg, rec, ACT_PLATFORM_STATE_EXISTING);
            } else if (n.notifyId == 8) {
                if (rec->keptLogin) {
                    shell.setValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD, kLoginMethodPlatform);
                    // From now on a plain platform login passes OnLoginResult without asking for
                    // this choice again.
                    shell.setFlag(ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN, 1);
                    uint8_t record[ACT_LOGIN_RECORD_BYTES];
                    // The parent works on a copy, so the record it reads does not depend on the
                    // dialog's own state during the notification.
                    memcpy(record, rec->keptRecord, sizeof(record));
                    Accept(dlg, rec, record);
                } else {
                    // A game account for the platform identity; the servers
                    // ask for a display name when they need one (3061).
                    Enter(dlg, rec, ACT_PLATFORM_STATE_CREATE);
                }
            }
            break;
        case ACT_PLATFORM_STATE_EXISTING:
            if (n.notifyId == 7) {
                shell.setValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD, kLoginMethodNone);
                Enter(dlg, rec, ACT_PLATFORM_STATE_TICKET);
            } else if (n.notifyId == 8 && n.param) {
                const auto* credentials = reinterpret_cast<const ActCredentials*>(n.param);
                char16_t account[ACT_ACCOUNT_CHARS + 1];
                char16_t password[ACT_PASSWORD_CHARS + 1];
                ActReadField(account, credentials->units, ACT_ACCOUNT_CHARS);
                ActReadField(password, credentials->units + ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
                // Keeps the page from sending a second login. It is enabled again after a
                // cancelled result or when the message box closes.
                EnablePage(dlg, false);
                AccountLogin(dlg, account, password);
                OsWipeMemory(password, sizeof(password));
            }
            break;
        case ACT_PLATFORM_STATE_DISPLAY_NAME:
            if (n.notifyId == 7) {
                Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
            } else if (n.notifyId == 8 && n.param) {
                EnablePage(dlg, false);
                Subscribe(dlg);
                rec->platformFlag = 1;
                // Same request as in the create state, but with the display name the servers asked
                // for.
                shell.platformLogin(1, reinterpret_cast<const char16_t*>(n.param));
            }
            break;
        default:
            break;
    }
}

// Decides where the player lands after closing an error. States whose page shows only text move on
// to a page that offers a choice, while pages with input stay and are enabled again, so nothing
// typed is lost to a page change.
void OnMessageNotify(FrameId dlg, Dlg* rec, const FrameNotifyRec& n) {
    switch (rec->state) {
        case ACT_PLATFORM_STATE_TICKET:
        case ACT_PLATFORM_STATE_STORED_LOGIN:
            Close(n.childFrameId);
            Enter(dlg, rec, ACT_PLATFORM_STATE_EXISTING);
            break;
        case ACT_PLATFORM_STATE_LOGIN:
            Close(n.childFrameId);
            Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
            break;
        case ACT_PLATFORM_STATE_EXISTING:
        case ACT_PLATFORM_STATE_DISPLAY_NAME:
            if (n.notifyId == 7) {
                Close(n.childFrameId);
                EnablePage(dlg, true);
            }
            break;
        case ACT_PLATFORM_STATE_CREATE:
            // The error box offers nothing but closing: back to the choice.
            Close(n.childFrameId);
            // Here 8 repeats the creation and 7 returns to the choice.
            if (n.notifyId == 8)
                Enter(dlg, rec, ACT_PLATFORM_STATE_CREATE);
            else
                Enter(dlg, rec, ACT_PLATFORM_STATE_CHOOSE);
            break;
        default:
            Close(n.childFrameId);
            break;
    }
}

// A ticket request is dropped at once and its result is no longer listened for. A password login
// is only asked to stop: its box is disabled and stays until the result arrives, and OnLoginResult
// closes it.
void OnWaitNotify(FrameId dlg, Dlg* rec, const FrameNotifyRec& n) {
    if (n.notifyId != DLG_MSG_NOTIFY_CANCEL)
        return;
    const ActShell& shell = ActShellGet();
    if (rec->state == ACT_PLATFORM_STATE_TICKET) {
        shell.platformCancelTicket();
        // Without this a late ticket result could still pull the player away from the account
        // page.
        Unsubscribe(dlg);
        Close(n.childFrameId);
        Enter(dlg, rec, ACT_PLATFORM_STATE_EXISTING);
    } else if (rec->state == ACT_PLATFORM_STATE_EXISTING) {
        shell.cancel(1);
        FrameEnable(n.childFrameId, false);
    }
}

void OnCreate(const FrameMsgHdr& hdr) {
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    const FrameId dlg = hdr.frameId;
    auto* rec = new Dlg{};
    *hdr.param = reinterpret_cast<uintptr_t>(rec);
    // Made before the first Enter, which shows or hides the header according to the state.
    const FrameId header = FrameCreate(dlg, 0x4000, ACT_DLG_PLATFORM_CHILD_HEADER, CtlTextProc, 0, u"Header");
    CtlTextSetCodedText(header, TextEncodeId(kTextHeader));
    FrameApplyForm(dlg, u"ActDlgLoginPlatformNative");
    const ActShell& shell = ActShellGet();
    // The remembered login (state 1) is never entered from here: nothing
    // asks for an automatic login with the stored password.
    const bool platform = shell.isPlatformNative() && shell.getValue(ACT_PREF_VALUE_LAST_LOGIN_METHOD) !=
                                                          kLoginMethodPassword;
    // For example, a platform-native build whose last method was 0 or 2 begins with the ticket,
    // and one whose last method was 1 begins with the account page.
    Enter(dlg, rec, platform ? ACT_PLATFORM_STATE_TICKET : ACT_PLATFORM_STATE_EXISTING);
}

}  // namespace

// Asks the dialog through a message of its own, which ActDlgLoginPlatformNativeProc answers. A
// frame that does not reply gives 0.
uint32_t ActDlgPlatformGetState(FrameId dlg) {
    uint32_t state = 0;
    FrameSend(dlg, 0x7FFFFF00, nullptr, &state);
    return state;
}

int32_t ActDlgLoginPlatformNativeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            OnCreate(hdr);
            break;
        case FRAME_MSG_DESTROY:
            // The slot is zeroed after the delete, and the handlers that need the record test it,
            // so later messages find no record instead of a freed one.
            delete Rec(hdr);
            *hdr.param = 0;
            break;
        case 0x7FFFFF00:
            if (const Dlg* rec = Rec(hdr); rec && out)
                *static_cast<uint32_t*>(out) = rec->state;
            return 1;
        case ACT_DLG_LOGIN_MSG_GET_CREDENTIALS:
            // The login frame's credential step: only the account page holds
            // what was typed.
            if (const Dlg* rec = Rec(hdr); rec && rec->state == ACT_PLATFORM_STATE_EXISTING)
                FrameSend(FrameGetChild(dlg, ACT_DLG_PLATFORM_CHILD_PAGE), ACT_DLG_LOGIN_MSG_GET_CREDENTIALS, data,
                          out);
            return 1;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            Dlg* rec = Rec(hdr);
            // Notices without a record, from the dialog itself or from deeper frames go on to the
            // base class.
            if (!rec || n.childFrameId == dlg || FrameGetParent(n.childFrameId) != dlg)
                break;
            // The child code alone tells pages, message boxes and wait box apart, which works
            // because all pages share one code.
            if (n.childCode == ACT_DLG_PLATFORM_CHILD_PAGE)
                OnPageNotify(dlg, rec, n);
            else if (n.childCode == ACT_DLG_PLATFORM_CHILD_MESSAGE && (n.notifyId == 7 || n.notifyId == 8))
                OnMessageNotify(dlg, rec, n);
            else if (n.childCode == ACT_DLG_PLATFORM_CHILD_WAIT)
                OnWaitNotify(dlg, rec, n);
            return 1;
        }
        case FRAME_MSG_APP_EVENT:
            if (Dlg* rec = Rec(hdr))
                OnPosted(dlg, rec, *static_cast<const FrameAppEventRec*>(data));
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
