// The re-login dialog: the account fixed, the password asked again, and the
// login run once more through the shell.
#include "Game/Ui/Account/ActDlgAuth.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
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

constexpr uint32_t kTextTitle = 343;
constexpr uint32_t kTextLogin = 344;
constexpr uint32_t kTextCancel = 345;
constexpr uint32_t kErrorCancelled = 1;
constexpr uint32_t kErrorLoggedOut = 8;
constexpr uint32_t kErrorRetryFocus = 11;
constexpr uint32_t kErrorShownAs247 = 3039;

FrameId Live(FrameId dlg, uint32_t code) {
    const FrameId child = FrameGetChild(dlg, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

void StartLogin(FrameId dlg) {
    ActCredentials credentials;
    FrameSend(FrameGetChild(dlg, ACT_DLG_AUTH_CHILD_LOGIN), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials,
              nullptr);
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    char16_t password[ACT_PASSWORD_CHARS + 1];
    ActReadField(account, credentials.units, ACT_ACCOUNT_CHARS);
    ActReadField(password, credentials.units + ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
    OsWipeMemory(&credentials, sizeof(credentials));
    const std::u16string wait = TextEncodeId(kTextTitle);
    UiMessageDialogCreate(dlg, ACT_DLG_AUTH_CHILD_WAIT, DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN,
                          wait.c_str(), 0, 0);
    FrameRegisterMsg(dlg, FRAME_MSG_APP_EVENT);
    FrameEnable(dlg, false);
    LogWrite(LOG_DEBUG, "Login: logging in again");
    ActShellGet().portalLogin(account, password, nullptr);
    OsWipeMemory(password, sizeof(password));
}

void AfterError(FrameId dlg, FrameId box, uint32_t focusMsg) {
    if (box && FrameIsValid(box) && !FrameIsDestroying(box))
        FrameDestroy(box);
    FrameEnable(dlg, true);
    FrameEnable(FrameGetChild(dlg, ACT_DLG_AUTH_CHILD_LOGIN), true);
    FrameSend(FrameGetChild(dlg, ACT_DLG_AUTH_CHILD_LOGIN), focusMsg, nullptr, nullptr);
}

void OnLoginResult(FrameId dlg, const FrameAppEventRec& event) {
    if (const FrameId wait = Live(dlg, ACT_DLG_AUTH_CHILD_WAIT))
        FrameDestroy(wait);
    FrameUnregisterMsg(dlg, FRAME_MSG_APP_EVENT);
    uint8_t record[ACT_LOGIN_RECORD_BYTES] = {};
    if (event.data)
        memcpy(record, event.data, event.bytes < sizeof(record) ? event.bytes : sizeof(record));
    uint32_t error;
    memcpy(&error, record, 4);
    switch (error) {
        case 0:
            LogWrite(LOG_DEBUG, "Login: logged in again");
            FrameNotify(dlg, 7, 0, nullptr);
            return;
        case kErrorCancelled:
            AfterError(dlg, 0, ACT_CTL_LOGIN_MSG_FOCUS);
            return;
        case kErrorRetryFocus:
            UiErrorShow(dlg, ACT_DLG_AUTH_CHILD_ERROR_FOCUS, ACT_RESULT_LOGIN, record, sizeof(record));
            return;
        case kErrorShownAs247: {
            const uint32_t shown = 247;
            memcpy(record, &shown, 4);
            UiErrorShow(dlg, ACT_DLG_AUTH_CHILD_ERROR_247, ACT_RESULT_LOGIN, record, sizeof(record));
            return;
        }
        case kErrorLoggedOut:
            ActShellGet().disconnect();
            [[fallthrough]];
        default:
            UiErrorShow(dlg, ACT_DLG_AUTH_CHILD_ERROR, ACT_RESULT_LOGIN, record, sizeof(record));
            return;
    }
}

void OnCreate(FrameId dlg) {
    const ActShell& shell = ActShellGet();
    const FrameId title = FrameCreate(dlg, 0, ACT_DLG_AUTH_CHILD_TITLE, CtlTextProc, 0, u"TxtTitle");
    CtlTextSetCodedText(title, TextEncodeId(kTextTitle));
    char16_t account[ACT_ACCOUNT_CHARS + 1] = {};
    shell.accountName(account, ACT_ACCOUNT_CHARS + 1);
    const std::u16string character = shell.getString(ACT_PREF_STRING_SECURITY_CHARACTER_NAME);
    ActCtlLoginParam param = {account, character.c_str()};
    FrameCreate(dlg, ACT_CTL_LOGIN_STYLE_FIXED_ACCOUNT | ACT_CTL_LOGIN_STYLE_NO_REMEMBER, ACT_DLG_AUTH_CHILD_LOGIN,
                ActCtlLoginProc, reinterpret_cast<uintptr_t>(&param), u"CtlLogin");
    const FrameId login =
        FrameCreate(dlg, uint32_t(CTL_BTN_STYLE_DEFAULT) | FRAME_STYLE_DISABLED, ACT_DLG_AUTH_CHILD_BTN_LOGIN, CtlBtnProc, 0,
                    u"BtnLogin");
    CtlBtnSetCodedText(login, TextEncodeId(kTextLogin));
    const FrameId cancel =
        FrameCreate(dlg, CTL_BTN_STYLE_CANCEL, ACT_DLG_AUTH_CHILD_BTN_CANCEL, CtlBtnProc, 0, u"BtnCancel");
    CtlBtnSetCodedText(cancel, TextEncodeId(kTextCancel));
    FrameApplyForm(dlg, u"ActDlgAuth");
}

void OnNotify(FrameId dlg, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_DLG_AUTH_CHILD_LOGIN:
            if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_COMPLETE)
                FrameEnable(FrameGetChild(dlg, ACT_DLG_AUTH_CHILD_BTN_LOGIN), n.param != 0);
            else if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_SUBMIT && FrameIsEnabled(dlg) &&
                     FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_AUTH_CHILD_BTN_LOGIN)))
                StartLogin(dlg);
            break;
        case ACT_DLG_AUTH_CHILD_BTN_LOGIN:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK && !Live(dlg, ACT_DLG_AUTH_CHILD_WAIT))
                StartLogin(dlg);
            break;
        case ACT_DLG_AUTH_CHILD_BTN_CANCEL:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(dlg, 8, 0, nullptr);
            break;
        case ACT_DLG_AUTH_CHILD_WAIT:
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                ActShellGet().cancel(1);
                FrameEnable(n.childFrameId, false);
            }
            break;
        case ACT_DLG_AUTH_CHILD_ERROR_FOCUS:
            if (n.notifyId == 7)
                AfterError(dlg, n.childFrameId, ACT_CTL_LOGIN_MSG_FOCUS);
            break;
        // Error 3039 reads as 247: once its box closes the player may try
        // again, as after any other refusal.
        case ACT_DLG_AUTH_CHILD_ERROR_247:
        case ACT_DLG_AUTH_CHILD_ERROR:
            if (n.notifyId == 7)
                AfterError(dlg, n.childFrameId, ACT_CTL_LOGIN_MSG_FOCUS_ACCOUNT);
            break;
        default:
            break;
    }
}

}  // namespace

int32_t ActDlgAuthProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE: {
            auto& rec = *static_cast<FrameClassCreateRec*>(data);
            *rec.styles |= 0x30;
            *rec.baseProc = CtlDefDlgProc;
            return 1;
        }
        case FRAME_MSG_CREATE:
            OnCreate(dlg);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (n.childFrameId != dlg && FrameGetParent(n.childFrameId) == dlg) {
                OnNotify(dlg, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            if (event.code == ACT_RESULT_LOGIN && Live(dlg, ACT_DLG_AUTH_CHILD_WAIT))
                OnLoginResult(dlg, event);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

void ActDlgAuthInstall() {
    UiErrorSetAuthenticatorDialog(ActDlgAuthProc, u"ActDlgAuth");
}
