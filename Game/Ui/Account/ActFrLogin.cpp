// The login frame: the screen before a player is logged in. It holds the
// login dialog and the dialogs of the road after it, the bar at the bottom,
// and the steps after an accepted login: the e-mail notice, the remembered
// password, the licence agreement; then it hands the login record up.
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgOneTimePassword.h"
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActEula.h"
#include "Game/Ui/Account/ActMatrixCard.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActFrLoginArt.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActMotd.h"
#include "Game/Ui/Account/ActPlaces.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMessageDialog.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextOptions = 1345;
constexpr uint32_t kTextEmailChanged = 315;
constexpr uint32_t kTextEmailSentAgain = 338;
constexpr uint32_t kCancelLogin = 1;
// Message boxes of the frame: after the validation e-mail was sent again,
// and after the address changed.
constexpr uint32_t kChildNoticeBox = 6;
constexpr uint32_t kChildChangedBox = 8;
constexpr uint32_t kTextEula = 292;
constexpr uint32_t kUiMsgShowOptions = 0x10000170;
// These two mail statuses stop an accepted login at the validation dialog; any other value goes
// straight on to the password step.
constexpr uint32_t kMailRejected = 2;
constexpr uint32_t kMailReturned = 3;

// The frame's state, allocated in OnCreate, reached through *hdr.param and deleted on
// FRAME_MSG_DESTROY. The road after an accepted login is spread over many messages, since each
// dialog and each password store or delete answers later, so whatever a later step needs is kept
// here.
struct Fr {
    // -1 while unknown. It comes from the shell at creation or later from
    // ACT_RESULT_SERVER_TERRITORY.
    int32_t territory;
    // Sent up in place of territory while that is -1.
    int32_t ratingRegion;
    // The frame's own copy of the accepted login; CheckEula reads the accepted licence version
    // from it and Done hands it up.
    uint8_t record[ACT_LOGIN_RECORD_BYTES];
    uint32_t mailStatus;
    // Nonzero skips the link dialog. The accepted login sets it, and the link dialog's answer
    // overwrites it.
    uint32_t platformLinked;
    uint32_t credentialPending;  // the result kind of a running store or delete, 0: none
    std::vector<std::string> places;  // as last logged for scripts
};

// Null before OnCreate and after FRAME_MSG_DESTROY, so the message handler tests the result before
// it uses it.
Fr* Rec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Fr*>(*hdr.param);
}

// A child on its way out can still be found by its code. Live counts it as gone, so it gets no
// further messages and is not destroyed twice.
FrameId Live(FrameId frame, uint32_t code) {
    const FrameId child = FrameGetChild(frame, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

// Does nothing when the child is absent or already going, so callers need not know whether a
// dialog was opened.
void DestroyChild(FrameId frame, uint32_t code) {
    if (const FrameId child = Live(frame, code))
        FrameDestroy(child);
}

FrameId LoginDialog(FrameId frame) {
    return Live(frame, ACT_FR_LOGIN_CHILD_LOGIN);
}

// Brings the player back to the login form. The login dialog must exist: the road only hides it
// and never destroys it. It is shown and enabled before the reset, the same state ActFrLoginFocus
// demands before it sends that message.
void ShowLoginDialog(FrameId frame) {
    const FrameId dlg = LoginDialog(frame);
    ASSERTMSG(dlg, "GetDialog(frame, DLG_LOGIN)");
    FrameShow(dlg, true);
    FrameEnable(dlg, true);
    FrameSend(dlg, ACT_DLG_LOGIN_MSG_RESET, nullptr, nullptr);
    if (const FrameId motd = Live(frame, ACT_FR_LOGIN_CHILD_MOTD))
        FrameShow(motd, true);
}

// Hides rather than destroys, because CredentialStep still asks this dialog for the typed account
// and password. alsoMotd is true for the licence, the platform link, the account choice and the
// one-time password; the e-mail dialogs leave the message of the day in view.
void HideLoginDialog(FrameId frame, bool alsoMotd) {
    const FrameId dlg = LoginDialog(frame);
    ASSERTMSG(dlg, "GetDialog(frame, DLG_LOGIN)");
    FrameShow(dlg, false);
    if (alsoMotd)
        if (const FrameId motd = Live(frame, ACT_FR_LOGIN_CHILD_MOTD))
            FrameShow(motd, false);
}

// The way back once a login was accepted: the connection is dropped before the form returns.
// Dialogs that interrupt a login still running call the shell's cancel instead.
void Logout(FrameId frame) {
    ActShellGet().disconnect();
    ShowLoginDialog(frame);
}

// The message of the day, made once; hidden while the one-time password
// dialog is open.
void MakeMotd(FrameId frame) {
    // OnCreate makes it, and every ACT_RESULT_MOTD_FILE calls here again; those later calls end at
    // this test.
    if (FrameGetChild(frame, ACT_FR_LOGIN_CHILD_MOTD))
        return;
    const FrameId motd = FrameCreate(frame, 0, ACT_FR_LOGIN_CHILD_MOTD, ActMotdProc, 0, u"Motd");
    FrameApplyForm(frame, u"ActFrLogin");
    if (Live(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD))
        FrameShow(motd, false);
}

void Done(FrameId frame, Fr* rec) {
    // The parent may destroy this frame (and its record) when told.
    uint8_t record[ACT_LOGIN_RECORD_BYTES];
    memcpy(record, rec->record, sizeof(record));
    // Disabled before the notify, so the player cannot start another step while the parent takes
    // over.
    FrameEnable(frame, false);
    FrameNotify(frame, 7, reinterpret_cast<uintptr_t>(record), nullptr);
    // After the notify neither rec nor frame may be touched; the local copy is still valid here.
    ActShellGet().loginDone(record);
}

// Step 5: under the store platform's client a game account not yet linked
// to the platform identity may be linked; then done.
void PlatformStep(FrameId frame, Fr* rec) {
    const ActShell& shell = ActShellGet();
    // All three conditions must hold for the link to be offered; otherwise the road ends in Done
    // at once.
    if (!rec->platformLinked && shell.isPlatformNative() && shell.platformNeedsLink()) {
        HideLoginDialog(frame, true);
        ActFrLoginOpenDialog(frame, ACT_FR_LOGIN_CHILD_PLATFORM_LINK, 0);
        return;
    }
    Done(frame, rec);
}

// Step 4 on: the licence agreement, then the platform link.
void CheckEula(FrameId frame, Fr* rec) {
    const int32_t territory = ActShellGet().accountTerritory();
    // With -1 there is no territory to look up, and the licence is skipped.
    if (territory != -1) {
        const ActEulaRow* row = ActEulaGet(territory);
        // The record holds the accepted version in a single byte.
        const uint32_t accepted = rec->record[ACT_LOGIN_RECORD_EULA_VERSION];
        // Any difference asks again, not just an older version: against the table's 25, an
        // accepted 0 or 26 opens the licence and 25 goes on. A territory without a row goes on
        // too.
        if (row && row->version && row->version != accepted) {
            HideLoginDialog(frame, true);
            ActFrLoginOpenEula(frame, row->territory);
            return;
        }
    }
    PlatformStep(frame, rec);
}

// Step 3 on: the remembered password, then the licence.
void CredentialStep(FrameId frame, Fr* rec) {
    const ActShell& shell = ActShellGet();
    // CheckEula is reached from here directly when nothing can be stored or no password was typed.
    // Otherwise the road pauses and OnPosted resumes it when the store or delete reports its
    // result.
    if (!shell.canStoreCredentials()) {
        CheckEula(frame, rec);
        return;
    }
    if (!shell.getFlag(ACT_PREF_FLAG_SAVE_PASSWORD)) {
        // Forgotten even when none is stored; the result (212) goes on.
        rec->credentialPending = ACT_RESULT_CREDENTIAL_DELETE;
        // credentialPending is set before the call, so a result that arrives during it is already
        // recognised by OnPosted.
        shell.deleteCredentials();
        return;
    }
    ActCredentials credentials{};
    // The dialog writes its fields into credentials. It may be hidden by now, after the validation
    // dialog, but it still exists.
    FrameSend(LoginDialog(frame), ACT_DLG_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
    // The account's units come first and the password's follow directly, so this index is the
    // first unit of the password. Zero there means no password, and nothing is stored.
    const bool store = credentials.units[ACT_ACCOUNT_CHARS] != 0;
    if (store) {
        // One unit more than the field, which leaves room for an ending zero when the field is
        // full.
        char16_t account[ACT_ACCOUNT_CHARS + 1];
        char16_t password[ACT_PASSWORD_CHARS + 1];
        ActReadField(account, credentials.units, ACT_ACCOUNT_CHARS);
        ActReadField(password, credentials.units + ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
        HideLoginDialog(frame, false);
        rec->credentialPending = ACT_RESULT_CREDENTIAL_STORE;
        shell.storeCredentials(account, password);
        // The password is wiped only after storeCredentials has returned, because the call is
        // given this buffer.
        OsWipeMemory(password, sizeof(password));
    }
    // The second copy of the password goes on both paths, whether it was stored or not.
    OsWipeMemory(&credentials, sizeof(credentials));
    // With a store running, OnPosted calls CheckEula. Calling it here as well would try to open
    // the licence twice, which ActFrLoginOpenDialog asserts against.
    if (!store)
        CheckEula(frame, rec);
}

void OnLoginAccepted(FrameId frame, Fr* rec, const ActLoginAccepted& accepted) {
    // Copied first, since accepted came with a notify and the later steps run after that notify
    // has returned.
    memcpy(rec->record, accepted.record, ACT_LOGIN_RECORD_BYTES);
    rec->mailStatus = accepted.mailStatus;
    rec->platformLinked = accepted.platformLinked;
    // The login may have been accepted through the one-time password, whose dialog is then still
    // open.
    DestroyChild(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD);
    if (rec->mailStatus == kMailRejected || rec->mailStatus == kMailReturned) {
        HideLoginDialog(frame, false);
        // This struct ends with the block, so its address is good only while the dialog is being
        // created. The record it points to stays in rec.
        ActLoginAccepted param = {rec->record, rec->mailStatus, rec->platformLinked};
        ActFrLoginOpenDialog(frame, ACT_FR_LOGIN_CHILD_VALIDATION, reinterpret_cast<uintptr_t>(&param));
        return;
    }
    CredentialStep(frame, rec);
}

// The choice of game account and the one-time password are made plain and
// wear the game's dialog class.
void OpenRoadDialog(FrameId frame, uint32_t code, uintptr_t param) {
    const FrameId dlg = ActFrLoginOpenDialog(frame, code, param);
    FrameSubclass(dlg, UiCtlDlgProc, 0);
}

// The four answers handled here destroy the validation dialog first and then part: a new address,
// back to the login, on to the password step, or a message box that does the same later. The login
// dialog is already hidden, as OnLoginAccepted did that.
void OnValidationNotice(FrameId frame, Fr* rec, uint32_t notifyId) {
    switch (notifyId) {
        case 7:  // change the address
            DestroyChild(frame, ACT_FR_LOGIN_CHILD_VALIDATION);
            HideLoginDialog(frame, false);
            ActFrLoginOpenDialog(frame, ACT_FR_LOGIN_CHILD_RENAME, 0);
            break;
        case 8:  // give up
            DestroyChild(frame, ACT_FR_LOGIN_CHILD_VALIDATION);
            Logout(frame);
            break;
        case 9:  // go on: the remembered password, then the licence
            DestroyChild(frame, ACT_FR_LOGIN_CHILD_VALIDATION);
            CredentialStep(frame, rec);
            break;
        case 10: {  // sent again: say so, then go on
            DestroyChild(frame, ACT_FR_LOGIN_CHILD_VALIDATION);
            char16_t account[ACT_ACCOUNT_CHARS + 1];
            // Taken from the accepted record and not from the login dialog's field.
            ActReadField(account, rec->record + ACT_LOGIN_RECORD_ACCOUNT, ACT_ACCOUNT_CHARS);
            TextCleanLiteral(account);
            // The hidden form is eight stars whatever the name's length, so the length does not
            // show either.
            const bool hide = ActShellGet().getFlag(ACT_PREF_FLAG_HIDE_ACCOUNT_NAME) != 0;
            const std::u16string text =
                TextEncode(kTextEmailSentAgain, {TextParam::Str(TEXT_PARAM_LITERAL1, hide ? u"********" : account)});
            // The road waits at this box: CredentialStep runs when the box notifies 7, in
            // OnNotify.
            UiMessageBoxCreate(frame, kChildNoticeBox, text.c_str(), false, false);
            break;
        }
        default:
            break;
    }
}

// The address changed: the player logs in again with the new one.
void OnEmailChanged(FrameId frame, const uint8_t* record) {
    char16_t first[ACT_ACCOUNT_CHARS + 1];
    char16_t second[ACT_ACCOUNT_CHARS + 1];
    // Both addresses are read before the rename dialog is destroyed, because record came with that
    // dialog's notify and may not outlive it.
    ActReadField(first, record + ACT_CHANGE_EMAIL_RECORD_TEXT1, ACT_ACCOUNT_CHARS);
    ActReadField(second, record + ACT_CHANGE_EMAIL_RECORD_TEXT2, ACT_ACCOUNT_CHARS);
    TextCleanLiteral(first);
    TextCleanLiteral(second);
    DestroyChild(frame, ACT_FR_LOGIN_CHILD_RENAME);
    Logout(frame);
    // Sent on top of the reset in Logout, and on this path alone, as the account typed before is
    // the old address.
    if (const FrameId dlg = LoginDialog(frame))
        FrameSend(dlg, ACT_DLG_LOGIN_MSG_CLEAR, nullptr, nullptr);
    const std::u16string text = TextEncode(
        kTextEmailChanged, {TextParam::Str(TEXT_PARAM_LITERAL1, first), TextParam::Str(TEXT_PARAM_LITERAL1 + 1, second)});
    UiMessageBoxCreate(frame, kChildChangedBox, text.c_str(), false, false);
}

// Ids are read per child: 7 accepts in the licence but closes the one-time password. So is
// n.param, a plain value from the licence and the platform link but a pointer from the login,
// rename and account choice dialogs. Whatever it points to must be used or copied before the
// sending dialog is destroyed.
void OnNotify(FrameId frame, Fr* rec, const FrameNotifyRec& n) {
    const ActShell& shell = ActShellGet();
    switch (n.childCode) {
        case ACT_FR_LOGIN_CHILD_HIDE_UI:
            // The preference is written at each change of the box; OnCreate reads it back to set
            // the box.
            if (n.notifyId == CTL_BTN_NOTIFY_CHECKED || n.notifyId == CTL_BTN_NOTIFY_UNCHECKED)
                shell.setFlag(ACT_PREF_FLAG_AUTO_HIDE_UI, n.notifyId == CTL_BTN_NOTIFY_CHECKED);
            break;
        case ACT_FR_LOGIN_CHILD_OPTIONS:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameBroadcast(kUiMsgShowOptions, nullptr, nullptr);
            break;
        case ACT_FR_LOGIN_CHILD_EULA:
            if (n.notifyId == 7) {
                // The parameter is the version the dialog showed, cut to one byte like the
                // record's field; 25 passes unchanged.
                shell.acceptEula(uint32_t(n.param & 0xFF));
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_EULA);
                // Goes to PlatformStep and not back to CheckEula: the record still holds the older
                // version, so the check would open the licence again.
                PlatformStep(frame, rec);
            } else if (n.notifyId == 8) {
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_EULA);
                Logout(frame);
            }
            break;
        case ACT_FR_LOGIN_CHILD_PLATFORM_LINK:
            if (n.notifyId == 7) {
                rec->platformLinked = uint32_t(n.param);
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_PLATFORM_LINK);
                // Ends the road whatever the answer was. Another PlatformStep would offer the link
                // again after an answer of 0.
                Done(frame, rec);
            }
            break;
        case ACT_FR_LOGIN_CHILD_LOGIN:
            if (n.notifyId == 7 && n.param) {
                OnLoginAccepted(frame, rec, *reinterpret_cast<const ActLoginAccepted*>(n.param));
            } else if (n.notifyId == 8) {
                // The address of this local goes up with the notify, so the parent must read it
                // before FrameNotify returns.
                uint32_t territory = uint32_t(rec->territory != -1 ? rec->territory : rec->ratingRegion);
                FrameNotify(frame, 8, reinterpret_cast<uintptr_t>(&territory), nullptr);
            } else if (n.notifyId == 9) {
                FrameNotify(frame, 9, 0, nullptr);
            } else if (n.notifyId == ACT_DLG_LOGIN_NOTIFY_CHOOSE_ACCOUNT) {
                HideLoginDialog(frame, true);
                // The account choice may be asked for while the one-time password dialog is open;
                // only one of them stays.
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD);
                // A repeated notify keeps the open dialog, since a second one under the same code
                // would fail the assertion in ActFrLoginOpenDialog.
                if (!Live(frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT))
                    OpenRoadDialog(frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT, 0);
            } else if (n.notifyId == ACT_DLG_LOGIN_NOTIFY_SECOND_STEP) {
                // Hiding again is harmless when the notify repeats; only the opening is guarded.
                HideLoginDialog(frame, true);
                if (!Live(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD))
                    OpenRoadDialog(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD, n.param);
            }
            break;
        case ACT_FR_LOGIN_CHILD_VALIDATION:
            OnValidationNotice(frame, rec, n.notifyId);
            break;
        case kChildNoticeBox:
            // The validation e-mail went out again: the login goes on.
            if (n.notifyId == 7)
                CredentialStep(frame, rec);
            break;
        case ACT_FR_LOGIN_CHILD_RENAME:
            if (n.notifyId == 7 && n.param)
                OnEmailChanged(frame, reinterpret_cast<const uint8_t*>(n.param));
            else if (n.notifyId == 8) {
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_RENAME);
                Logout(frame);
            }
            break;
        case ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT:
            if (n.notifyId == 7 && n.param) {
                char16_t alias[ACT_ACCOUNT_CHARS + 1];
                // The alias is copied out first, as the dialog that sent it is destroyed two lines
                // on.
                ActReadField(alias, reinterpret_cast<const char16_t*>(n.param), ACT_ACCOUNT_CHARS);
                shell.selectAccount(alias);
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT);
                ShowLoginDialog(frame);
            } else if (n.notifyId == 8) {
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT);
                // Giving up the choice ends the login that was waiting for it. The login dialog is
                // told to stop waiting before ShowLoginDialog brings it back.
                shell.cancel(kCancelLogin);
                if (const FrameId dlg = LoginDialog(frame))
                    FrameSend(dlg, ACT_DLG_LOGIN_MSG_STOP_WAITING, nullptr, nullptr);
                ShowLoginDialog(frame);
            }
            break;
        case ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD:
            if (n.notifyId == 7) {
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD);
                // Closing this dialog is the only answer handled here. A correct password arrives
                // as an accepted login, and OnLoginAccepted then removes the dialog.
                shell.cancel(kCancelLogin);
                ShowLoginDialog(frame);
            }
            break;
        case ACT_FR_LOGIN_CHILD_MATRIX_CARD:
            // Nothing asks for the card yet: closing it gives up the login.
            if (n.notifyId == 7) {
                DestroyChild(frame, ACT_FR_LOGIN_CHILD_MATRIX_CARD);
                shell.cancel(kCancelLogin);
                ShowLoginDialog(frame);
            }
            break;
        default:
            break;
    }
}

void OnPosted(FrameId frame, Fr* rec, const FrameAppEventRec& event) {
    // Stays 0 when an event carries fewer than four bytes. memcpy is used because the event's data
    // need not be aligned for a uint32_t.
    uint32_t value = 0;
    if (event.data && event.bytes >= 4)
        memcpy(&value, event.data, 4);
    switch (event.code) {
        case ACT_RESULT_SERVER_TERRITORY:
            // The length is tested again because 0 is a real territory; a short event must not be
            // taken for it.
            if (event.bytes >= 4)
                rec->territory = int32_t(value);
            break;
        case ACT_RESULT_MOTD_FILE:
            MakeMotd(frame);
            break;
        case ACT_RESULT_CREDENTIAL_STORE:
        case ACT_RESULT_CREDENTIAL_DELETE:
            // Goes on only for the result that CredentialStep is waiting for. A store result while
            // a delete is pending, or any result while none is, would otherwise run the road a
            // second time.
            if (rec->credentialPending != event.code)
                break;
            // Cleared before the road goes on, so a duplicate of the same result is ignored.
            rec->credentialPending = 0;
            // A nonzero value means the store failed. The login still goes on, and with the flag
            // cleared the next login takes the delete branch of CredentialStep.
            if (event.code == ACT_RESULT_CREDENTIAL_STORE && value) {
                LogWrite(LOG_ERROR, "Failed to store credentials, resetting save password flag");
                ActShellGet().setFlag(ACT_PREF_FLAG_SAVE_PASSWORD, 0);
            }
            // Must stay the last use of rec: the road may run through to Done, after which the
            // frame and its record can be gone.
            CheckEula(frame, rec);
            break;
        default:
            break;
    }
}

void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
    // A second create would overwrite the pointer and leak the first record.
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    const FrameId frame = hdr.frameId;
    // The braces zero every field, so credentialPending starts at "none".
    auto* rec = new Fr{};
    *hdr.param = reinterpret_cast<uintptr_t>(rec);
    const ActShell& shell = ActShellGet();

    const FrameId hideUi = FrameCreate(frame, CTL_BTN_STYLE_CHECK, ACT_FR_LOGIN_CHILD_HIDE_UI, CtlBtnProc, 0, u"HideUi");
    FrameSetLayer(hideUi, 1);
    CtlBtnSetChecked(hideUi, shell.getFlag(ACT_PREF_FLAG_AUTO_HIDE_UI) != 0);
    // The frame's own create parameter is passed on to the login dialog unchanged.
    ActFrLoginOpenDialog(frame, ACT_FR_LOGIN_CHILD_LOGIN, param);
    const FrameId options = FrameCreate(frame, CTL_BTN_STYLE_NO_BOX, ACT_FR_LOGIN_CHILD_OPTIONS, CtlBtnProc, 0,
                                        u"OptionsBtn");
    FrameSetLayer(options, 1);
    CtlBtnSetCodedText(options, TextEncodeId(kTextOptions));
    const FrameId bar = FrameCreate(frame, 0, ACT_FR_LOGIN_CHILD_BOTTOM_BAR, ActFrLoginBarProc, 0, u"BottomBar");
    FrameSetLayer(bar, -1);

    // Overrides the zero from the allocation, because 0 is a real territory.
    rec->territory = -1;
    rec->ratingRegion = 0;
    // Registered for the three messages that ActFrLoginProc handles for posted results, a changed
    // language and the log of control places.
    FrameRegisterMsg(frame, FRAME_MSG_APP_EVENT);
    FrameRegisterMsg(frame, FRAME_MSG_TEXT_RELOAD);
    FrameRegisterMsg(frame, FRAME_MSG_TICK);
    int32_t server = -1;
    // When the shell does not know the territory yet, rec keeps -1 until
    // ACT_RESULT_SERVER_TERRITORY arrives.
    if (shell.serverTerritory(&server) != -1)
        rec->territory = server;
    // Needs the login dialog made above, or its assertion fails.
    ShowLoginDialog(frame);
    MakeMotd(frame);
    // Applied last, when all children made here exist.
    FrameApplyForm(frame, u"ActFrLogin");
}

}  // namespace

// Creates the dialog that belongs to a child code, lays it out with the frame's form and returns
// it. It does not touch the login dialog; callers hide that first where the new dialog takes its
// place.
FrameId ActFrLoginOpenDialog(FrameId frame, uint32_t code, uintptr_t param) {
    // Eight consecutive codes are accepted, one for each branch below, so a code that passes is
    // expected to find its procedure.
    ASSERTMSG(code >= ACT_FR_LOGIN_CHILD_EULA && code < ACT_FR_LOGIN_CHILD_EULA + 8, "dialog < DIALOGS");
    // Uses FrameGetChild and not Live, so a dialog still being destroyed also counts as holding
    // its code.
    ASSERTMSG(!FrameGetChild(frame, code), "!FrameGetChild(frame, code)");
    FrameId dlg = 0;
    // Under the store platform's client its own login takes the slot.
    if (code == ACT_FR_LOGIN_CHILD_LOGIN)
        dlg = FrameCreate(frame, 0, code,
                          ActShellGet().isPlatformNative() ? ActDlgLoginPlatformNativeProc : ActDlgLoginProc, param,
                          u"Login");
    else if (code == ACT_FR_LOGIN_CHILD_EULA)
        dlg = FrameCreate(frame, 0, code, ActDlgEulaProc, param, u"Eula");
    else if (code == ACT_FR_LOGIN_CHILD_MATRIX_CARD)
        dlg = FrameCreate(frame, 0, code, ActMatrixCardProc, param, u"MatrixCard");
    else if (code == ACT_FR_LOGIN_CHILD_RENAME)
        dlg = FrameCreate(frame, 0, code, ActCtlChangeEmailProc, param, u"Rename");
    else if (code == ACT_FR_LOGIN_CHILD_VALIDATION)
        dlg = FrameCreate(frame, 0, code, ActDlgValidationErrorProc, param, u"ValidationError");
    else if (code == ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT)
        dlg = FrameCreate(frame, 0, code, ActDlgChooseAccountProc, param, u"ChooseAccount");
    else if (code == ACT_FR_LOGIN_CHILD_PLATFORM_LINK)
        dlg = FrameCreate(frame, 0, code, ActDlgPlatformAccountLinkProc, param, u"PlatformAccountLink");
    else if (code == ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD)
        dlg = FrameCreate(frame, 0, code, ActDlgOneTimePasswordProc, param, u"OneTimePassword");
    // The form is the frame's, not the dialog's, and is applied again because the new child was
    // not there the last time.
    FrameApplyForm(frame, u"ActFrLogin");
    LogWrite(LOG_DEBUG, "Login: dialog %u opens", code);
    return dlg;
}

// Lays out the frame and its open dialogs anew, each parent before its children. Dialogs that are
// closed or closing are passed over.
void ActFrLoginApplyForms(FrameId frame) {
    FrameApplyForm(frame, u"ActFrLogin");
    if (const FrameId dlg = LoginDialog(frame)) {
        FrameApplyForm(dlg, u"ActDlgLogin");
        // Child 1 of the login dialog is the control that holds the account and password fields,
        // and it has a form of its own.
        if (const FrameId control = FrameGetChild(dlg, 1))
            FrameApplyForm(control, u"ActCtlLogin");
    }
    if (const FrameId motd = Live(frame, ACT_FR_LOGIN_CHILD_MOTD))
        FrameApplyForm(motd, u"Motd");
    if (const FrameId eula = Live(frame, ACT_FR_LOGIN_CHILD_EULA))
        FrameApplyForm(eula, u"ActDlgEula");
    static const struct {
        uint32_t code;
        const char16_t* form;
    } kDialogForms[] = {
        {ACT_FR_LOGIN_CHILD_RENAME, u"ActCtlChangeEmail"},
        {ACT_FR_LOGIN_CHILD_VALIDATION, u"ActDlgValidationError"},
        {ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT, u"ActDlgChooseAccount"},
        {ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD, u"ActDlgOneTimePassword"},
    };
    // Live gives 0 for a dialog that is not open, so its row is skipped.
    for (const auto& row : kDialogForms)
        if (const FrameId dlg = Live(frame, row.code))
            FrameApplyForm(dlg, row.form);
}

void ActFrLoginFocus(FrameId frame) {
    const FrameId dlg = LoginDialog(frame);
    // While a later step has the dialog hidden, a request for focus must not reset it.
    if (dlg && FrameIsShown(dlg) && FrameIsEnabled(dlg))
        FrameSend(dlg, ACT_DLG_LOGIN_MSG_RESET, nullptr, nullptr);
}

FrameId ActFrLoginOpenEula(FrameId frame, uint32_t territory) {
    // The territory travels by value as the create parameter and must be below
    // ACT_EULA_TERRITORIES; CheckEula takes it from a table row, which keeps that.
    const FrameId dlg = ActFrLoginOpenDialog(frame, ACT_FR_LOGIN_CHILD_EULA, territory);
    FrameSetLayer(dlg, 1);
    (void)kTextEula;
    return dlg;
}

int32_t ActFrLoginProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            OnCreate(hdr, data ? *static_cast<uintptr_t*>(data) : 0);
            break;
        case FRAME_MSG_DESTROY:
            // The parameter is zeroed along with the delete, so a message that still comes during
            // destruction finds no record.
            delete Rec(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_NOTIFY:
            if (Fr* rec = Rec(hdr)) {
                const auto& n = *static_cast<const FrameNotifyRec*>(data);
                // Only direct children are handled. Notifies from the frame itself or from deeper
                // frames go to the base procedure.
                if (n.childFrameId != hdr.frameId && FrameGetParent(n.childFrameId) == hdr.frameId) {
                    OnNotify(hdr.frameId, rec, n);
                    // Returns without the base call, since OnNotify may have ended in Done and the
                    // parent may have destroyed this frame.
                    return 1;
                }
            }
            break;
        case FRAME_MSG_SHOW:
            // Acts on showing, not on hiding. The dialog is looked up first because
            // ShowLoginDialog asserts that it exists.
            if (data && LoginDialog(hdr.frameId))
                ShowLoginDialog(hdr.frameId);
            break;
        case FRAME_MSG_APP_EVENT:
            if (Fr* rec = Rec(hdr))
                OnPosted(hdr.frameId, rec, *static_cast<const FrameAppEventRec*>(data));
            break;
        case FRAME_MSG_REPAINT: {
            // The logo of the language; art not in the archive yet is
            // fetched by the texture loader and fills in when it arrives.
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            // The logo belongs to the layer of bit 0, so a repaint of other layers alone does not
            // add it again.
            if (rec && (rec->layers & 1))
                ActLogoAdd(hdr.frameId, {rec->width, rec->height},
                           ActLogoArtFor(TextGetLanguage(), OsGetDefaultLanguage()).fileId);
            break;
        }
        case FRAME_MSG_TEXT_RELOAD:
            // Another language may show another logo.
            FrameInvalidate(hdr.frameId);
            break;
        case FRAME_MSG_TICK:
            // The scripts that drive the screen read where its controls are.
            if (Fr* fr = Rec(hdr))
                ActPlacesLogChanges(hdr.frameId, &fr->places);
            break;
        default:
            break;
    }
    // Handled messages come here too, so the base dialog procedure sees creation, destruction and
    // repaints. Just the class creation and the children's notifies return earlier.
    return FrameCallBase(hdr, data, out);
}
