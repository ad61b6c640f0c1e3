// The login control: the account and password fields, the two remember
// boxes, the password read back from the secret store, and the territory
// suffix of the account name.
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiMsg.h"

#include <cstring>
#include <string>

namespace {

enum : uint32_t {
    CHILD_TXT_ACCOUNT = 0,
    CHILD_EDIT_ACCOUNT = 1,
    CHILD_BTN_REMEMBER = 2,
    CHILD_TXT_PASSWORD = 3,
    CHILD_EDIT_PASSWORD = 4,
    CHILD_BTN_REMEMBER_PASS = 5,
    CHILD_SUFFIX = 6,
};

constexpr uint32_t kTextAccount = 171;
constexpr uint32_t kTextPassword = 172;
constexpr uint32_t kTextRemember = 175;
constexpr uint32_t kTextRememberPass = 79567;
constexpr uint32_t kUiMsgPrefFlagChanged = 0x1000013F;
constexpr uint32_t kNoTerritory = 3;

struct Page {
    uint32_t stored;  // the password came from the secret store, unedited
    char16_t storedPassword[ACT_PASSWORD_CHARS + 1];
    uint32_t territory;     // login territory 0..2, 3: none chosen
    uint32_t suffixKind;    // 0: none
    bool readPending;
};

Page* Rec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Page*>(*hdr.param);
}

FrameId Child(FrameId page, uint32_t code) {
    return FrameGetChild(page, code);
}

void ForgetStored(FrameId page, Page* rec) {
    rec->stored = 0;
    OsWipeMemory(rec->storedPassword, sizeof(rec->storedPassword));
    if (const FrameId edit = Child(page, CHILD_EDIT_PASSWORD))
        CtlEditSetPlaceholder(edit, nullptr);
}

const char16_t* SuffixText(uint32_t kind) {
    // The account domains of the territories whose accounts need one.
    switch (kind) {
        case 1: return u"@t1.hollowmere";
        case 3: return u"@t3.hollowmere";
        case 4: return u"@t4.hollowmere";
        case 5: return u"@t5.hollowmere";
        case 6: return u"@t6.hollowmere";
        default: return u"";
    }
}

uint32_t SuffixKindFor(const char16_t account[], uint32_t territory) {
    for (const char16_t* p = account; *p; ++p)
        if (*p == '@')
            return 0;
    if (territory == 2)
        return 6;
    if (territory == 1)
        return 5;
    switch (TextGetLanguage()) {
        case 1: return 1;
        case 6: return 3;
        case 8: return 4;
        default: break;
    }
    int32_t server = -1;
    ActShellGet().serverTerritory(&server);
    return (server == 1 || server == 3 || server == 4) ? uint32_t(server) : 0;
}

void UpdateSuffix(FrameId page, Page* rec) {
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    CtlEditGetText(Child(page, CHILD_EDIT_ACCOUNT), account, ACT_ACCOUNT_CHARS + 1);
    const uint32_t kind = SuffixKindFor(account, rec->territory);
    rec->suffixKind = kind;
    FrameId label = Child(page, CHILD_SUFFIX);
    if (!kind) {
        if (label)
            FrameDestroy(label);
        return;
    }
    if (!label)
        label = FrameCreate(page, 0x20100, CHILD_SUFFIX, CtlTextProc, 0, u"Suffix");
    FrameSend(label, CTLTEXT_MSG_SET_TEXT, const_cast<char16_t*>(SuffixText(kind)), nullptr);
}

// The account field's text and the suffix, cut to the limit.
void FullAccount(FrameId page, const Page* rec, char16_t out[], uint32_t limit) {
    char16_t account[ACT_ACCOUNT_CHARS + 1];
    CtlEditGetText(Child(page, CHILD_EDIT_ACCOUNT), account, ACT_ACCOUNT_CHARS + 1);
    std::u16string full = account;
    if (rec->suffixKind)
        full += SuffixText(rec->suffixKind);
    const size_t n = full.size() < limit ? full.size() : limit;
    memcpy(out, full.data(), n * 2);
    if (n < limit)
        out[n] = 0;
    OsWipeMemory(full.data(), full.size() * 2);
}

uint32_t IsComplete(FrameId page, const Page* rec) {
    if (!CtlEditGetTextLength(Child(page, CHILD_EDIT_ACCOUNT)))
        return 0;
    if (CtlEditGetTextLength(Child(page, CHILD_EDIT_PASSWORD)))
        return 1;
    if (rec->stored && rec->storedPassword[0])
        return 1;
    char16_t full[ACT_ACCOUNT_CHARS + 1] = {};
    FullAccount(page, rec, full, ACT_ACCOUNT_CHARS);
    for (const char16_t* p = full; *p; ++p)
        if (*p == '\\')
            return 1;
    return 0;
}

void ReportComplete(FrameId page, const Page* rec) {
    FrameNotify(page, ACT_CTL_LOGIN_NOTIFY_COMPLETE, IsComplete(page, rec), nullptr);
}

void FocusFields(FrameId page, const Page* rec) {
    const FrameId account = Child(page, CHILD_EDIT_ACCOUNT);
    if (FrameIsEnabled(account) && !CtlEditGetTextLength(account))
        FrameSetFocus(account);
    else if (!rec->stored)
        FrameSetFocus(Child(page, CHILD_EDIT_PASSWORD));
}

FrameId MakeText(FrameId page, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId text = FrameCreate(page, 0x20000, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(text, TextEncodeId(textId));
    return text;
}

FrameId MakeCheck(FrameId page, uint32_t code, uint32_t textId, bool checked, const char16_t name[]) {
    const FrameId box = FrameCreate(page, CTL_BTN_STYLE_CHECK, code, CtlBtnProc, 0, name);
    CtlBtnSetCodedText(box, TextEncodeId(textId));
    CtlBtnSetChecked(box, checked);
    return box;
}

FrameId MakeAccountEdit(FrameId page, const char16_t text[]) {
    const ActShell& shell = ActShellGet();
    uint32_t styles = shell.getFlag(ACT_PREF_FLAG_HIDE_ACCOUNT_NAME) ? uint32_t(CTL_EDIT_STYLE_PASSWORD) : 0;
    if (FrameTestStyles(page, ACT_CTL_LOGIN_STYLE_FIXED_ACCOUNT))
        styles |= FRAME_STYLE_DISABLED;
    const FrameId edit = FrameCreate(page, styles, CHILD_EDIT_ACCOUNT, CtlEditProc, 0, u"EditAccount");
    CtlEditSetMaxChars(edit, ACT_ACCOUNT_CHARS + 1);
    // The account name is half of what logs in: recordings leave it out as
    // they leave out the password.
    CtlEditSetTypingPrivate(edit, true);
    if (text && text[0])
        CtlEditSetText(edit, text);
    return edit;
}

void OnCreate(const FrameMsgHdr& hdr, const ActCtlLoginParam* param) {
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    const FrameId page = hdr.frameId;
    auto* rec = new Page{};
    *hdr.param = reinterpret_cast<uintptr_t>(rec);
    rec->territory = kNoTerritory;
    const ActShell& shell = ActShellGet();
    const bool remember = !(hdr.styles & ACT_CTL_LOGIN_STYLE_NO_REMEMBER);
    const char16_t* account = param ? param->accountName : nullptr;

    MakeText(page, CHILD_TXT_ACCOUNT, kTextAccount, u"TxtAccount");
    MakeAccountEdit(page, account);
    if (remember)
        MakeCheck(page, CHILD_BTN_REMEMBER, kTextRemember, shell.getFlag(ACT_PREF_FLAG_EMAIL_ADDRESS) != 0,
                  u"BtnRemember");
    MakeText(page, CHILD_TXT_PASSWORD, kTextPassword, u"TxtPassword");
    const FrameId password = FrameCreate(page, CTL_EDIT_STYLE_PASSWORD, CHILD_EDIT_PASSWORD, CtlEditProc, 0,
                                         u"EditPassword");
    CtlEditSetMaxChars(password, ACT_PASSWORD_CHARS + 1);
    bool rememberPass = false;
    if (remember && shell.canStoreCredentials()) {
        MakeCheck(page, CHILD_BTN_REMEMBER_PASS, kTextRememberPass,
                  shell.getFlag(ACT_PREF_FLAG_SAVE_PASSWORD) != 0, u"BtnRememberPass");
        rememberPass = true;
    }
    UpdateSuffix(page, rec);

    rec->stored = rememberPass && shell.getFlag(ACT_PREF_FLAG_SAVE_PASSWORD) ? 1 : 0;
    if (rec->stored) {
        FrameEnable(password, false);
        FrameRegisterMsg(page, FRAME_MSG_APP_EVENT);
        rec->readPending = true;
        shell.readCredentials();
    } else if (account && account[0]) {
        FrameSetFocus(password);
    } else {
        FrameSetFocus(Child(page, CHILD_EDIT_ACCOUNT));
    }
    FrameApplyForm(page, u"ActCtlLogin");
    FrameRegisterMsg(page, kUiMsgPrefFlagChanged);
}

void OnDestroy(const FrameMsgHdr& hdr) {
    Page* rec = Rec(hdr);
    ASSERTMSG(rec, "rec");
    OsWipeMemory(rec, sizeof(*rec));
    delete rec;
    *hdr.param = 0;
}

void OnCredentialRead(FrameId page, Page* rec, const FrameAppEventRec& event) {
    // {u32 error; UTF-16[64] account; UTF-16[101] password}: fields may fill
    // their whole size without a terminator.
    constexpr size_t kBytes = 4 + 2 * (ACT_ACCOUNT_CHARS + ACT_PASSWORD_CHARS);
    rec->stored = 0;
    if (event.data && event.bytes >= kBytes) {
        const auto* bytes = static_cast<const uint8_t*>(event.data);
        uint32_t error;
        memcpy(&error, bytes, 4);
        char16_t storedAccount[ACT_ACCOUNT_CHARS + 1];
        char16_t password[ACT_PASSWORD_CHARS + 1];
        ActReadField(storedAccount, bytes + 4, ACT_ACCOUNT_CHARS);
        ActReadField(password, bytes + 4 + 2 * ACT_ACCOUNT_CHARS, ACT_PASSWORD_CHARS);
        char16_t account[ACT_ACCOUNT_CHARS + 1];
        CtlEditGetText(Child(page, CHILD_EDIT_ACCOUNT), account, ACT_ACCOUNT_CHARS + 1);
        if (!error && storedAccount[0] && StrCmp(storedAccount, account) == 0 && password[0]) {
            memcpy(rec->storedPassword, password, sizeof(password));
            // Text 8 shows its literal as it is.
            const std::u16string mask = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"********")});
            CtlEditSetPlaceholder(Child(page, CHILD_EDIT_PASSWORD), mask.c_str());
            rec->stored = 1;
        }
        OsWipeMemory(password, sizeof(password));
    }
    LogWrite(LOG_DEBUG, "Login: %s", rec->stored ? "the remembered password is ready" : "no remembered password");
    rec->readPending = false;
    FrameEnable(Child(page, CHILD_EDIT_PASSWORD), FrameIsEnabled(page));
    FrameUnregisterMsg(page, FRAME_MSG_APP_EVENT);
    ReportComplete(page, rec);
    if (rec->stored && ActShellGet().autoLogin())
        FrameNotify(page, ACT_CTL_LOGIN_NOTIFY_SUBMIT, 0, nullptr);
}

void OnChildNotify(FrameId page, Page* rec, const FrameNotifyRec& n) {
    const ActShell& shell = ActShellGet();
    switch (n.childCode) {
        case CHILD_EDIT_ACCOUNT:
        case CHILD_EDIT_PASSWORD:
            if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                if (rec->stored)
                    ForgetStored(page, rec);
                if (n.childCode == CHILD_EDIT_ACCOUNT)
                    UpdateSuffix(page, rec);
                ReportComplete(page, rec);
            } else if (n.notifyId == CTL_EDIT_NOTIFY_TAB) {
                const bool fromAccount = n.childCode == CHILD_EDIT_ACCOUNT;
                const FrameId to = Child(page, fromAccount ? CHILD_EDIT_PASSWORD : CHILD_EDIT_ACCOUNT);
                if (FrameIsEnabled(to))
                    FrameSetFocus(to);
            } else if (n.notifyId == CTL_EDIT_NOTIFY_ENTER) {
                LogWrite(LOG_DEBUG, "Login: Enter in the %s field", n.childCode == CHILD_EDIT_ACCOUNT ? "account" : "password");
                FrameNotify(page, ACT_CTL_LOGIN_NOTIFY_SUBMIT, 0, nullptr);
            }
            break;
        case CHILD_BTN_REMEMBER:
            if (n.notifyId == CTL_BTN_NOTIFY_CHECKED) {
                shell.setFlag(ACT_PREF_FLAG_EMAIL_ADDRESS, 1);
            } else if (n.notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                shell.setFlag(ACT_PREF_FLAG_EMAIL_ADDRESS, 0);
                shell.setFlag(ACT_PREF_FLAG_SAVE_PASSWORD, 0);
                if (const FrameId box = Child(page, CHILD_BTN_REMEMBER_PASS))
                    CtlBtnSetChecked(box, false);
            }
            break;
        case CHILD_BTN_REMEMBER_PASS:
            if (n.notifyId == CTL_BTN_NOTIFY_CHECKED) {
                shell.setFlag(ACT_PREF_FLAG_SAVE_PASSWORD, 1);
                shell.setFlag(ACT_PREF_FLAG_EMAIL_ADDRESS, 1);
                if (const FrameId box = Child(page, CHILD_BTN_REMEMBER))
                    CtlBtnSetChecked(box, true);
            } else if (n.notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                shell.setFlag(ACT_PREF_FLAG_SAVE_PASSWORD, 0);
                if (rec->stored) {
                    ForgetStored(page, rec);
                    ReportComplete(page, rec);
                }
            }
            break;
        default:
            break;
    }
}

void OnEnable(FrameId page, const Page* rec, bool enabled) {
    const FrameId account = Child(page, CHILD_EDIT_ACCOUNT);
    FrameEnable(account, enabled && !FrameTestStyles(page, ACT_CTL_LOGIN_STYLE_FIXED_ACCOUNT));
    FrameEnable(Child(page, CHILD_EDIT_PASSWORD), enabled && !rec->readPending);
    if (!enabled) {
        const FrameId focus = FrameGetFocus();
        if (focus && (focus == page || FrameIsDescendant(page, focus)))
            FrameSetFocus(0);
        return;
    }
    if (!(CtlEditGetTextLength(account) && rec->stored))
        FrameSetFocus(account);
}

void OnHideAccountChanged(FrameId page, Page* rec) {
    const FrameId old = Child(page, CHILD_EDIT_ACCOUNT);
    char16_t text[ACT_ACCOUNT_CHARS + 1] = {};
    CtlEditGetText(old, text, ACT_ACCOUNT_CHARS + 1);
    FrameDestroy(old);
    FrameReleaseDeadIds();
    MakeAccountEdit(page, text);
    OsWipeMemory(text, sizeof(text));
    UpdateSuffix(page, rec);
    FrameApplyForm(page, u"ActCtlLogin");
}

int32_t OnMessage(const FrameMsgHdr& hdr, Page* rec, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case ACT_CTL_LOGIN_MSG_GET_CREDENTIALS: {
            auto* buffer = static_cast<ActCredentials*>(data);
            OsWipeMemory(buffer, sizeof(*buffer));
            FullAccount(page, rec, buffer->units, ACT_ACCOUNT_CHARS);
            char16_t* password = buffer->units + ACT_ACCOUNT_CHARS;
            if (rec->stored && rec->storedPassword[0])
                memcpy(password, rec->storedPassword, ACT_PASSWORD_CHARS * 2);
            else
                CtlEditGetText(Child(page, CHILD_EDIT_PASSWORD), password, ACT_PASSWORD_CHARS + 1);
            return 1;
        }
        case ACT_CTL_LOGIN_MSG_CLEAR:
            if (!rec->stored) {
                CtlEditSetText(Child(page, CHILD_EDIT_PASSWORD), u"");
                ReportComplete(page, rec);
            }
            CtlEditSetText(Child(page, CHILD_EDIT_ACCOUNT), u"");
            FrameSetFocus(Child(page, CHILD_EDIT_ACCOUNT));
            ReportComplete(page, rec);
            return 1;
        case ACT_CTL_LOGIN_MSG_CLEAR_PASSWORD:
            if (!rec->stored) {
                CtlEditSetText(Child(page, CHILD_EDIT_PASSWORD), u"");
                ReportComplete(page, rec);
            }
            return 1;
        case ACT_CTL_LOGIN_MSG_IS_COMPLETE:
            if (out)
                *static_cast<uint32_t*>(out) = IsComplete(page, rec);
            return 1;
        case ACT_CTL_LOGIN_MSG_FOCUS_ACCOUNT:
            FrameSetFocus(Child(page, CHILD_EDIT_ACCOUNT));
            return 1;
        case ACT_CTL_LOGIN_MSG_FOCUS:
            FocusFields(page, rec);
            return 1;
        case ACT_CTL_LOGIN_MSG_SET_TERRITORY: {
            const auto territory = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
            ASSERTMSG(territory < ACT_LOGIN_TERRITORIES, "territory < LOGIN_TERRITORIES");
            rec->territory = territory;
            UpdateSuffix(page, rec);
            return 1;
        }
        default:
            return -1;
    }
}

}  // namespace

int32_t ActCtlLoginProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            OnCreate(hdr, reinterpret_cast<const ActCtlLoginParam*>(data ? *static_cast<uintptr_t*>(data) : 0));
            break;
        case FRAME_MSG_DESTROY:
            OnDestroy(hdr);
            break;
        case FRAME_MSG_NOTIFY:
            if (Page* rec = Rec(hdr)) {
                const auto& n = *static_cast<const FrameNotifyRec*>(data);
                if (n.childFrameId != hdr.frameId && FrameGetParent(n.childFrameId) == hdr.frameId) {
                    OnChildNotify(hdr.frameId, rec, n);
                    return 1;
                }
            }
            break;
        case FRAME_MSG_ENABLE:
            if (Page* rec = Rec(hdr))
                OnEnable(hdr.frameId, rec, reinterpret_cast<uintptr_t>(data) != 0);
            break;
        case FRAME_MSG_APP_EVENT:
            if (Page* rec = Rec(hdr)) {
                const auto& event = *static_cast<const FrameAppEventRec*>(data);
                if (event.code == ACT_RESULT_CREDENTIAL_READ && rec->readPending)
                    OnCredentialRead(hdr.frameId, rec, event);
            }
            break;
        case kUiMsgPrefFlagChanged:
            if (Page* rec = Rec(hdr))
                if (data && *static_cast<const uintptr_t*>(data) == ACT_PREF_FLAG_HIDE_ACCOUNT_NAME)
                    OnHideAccountChanged(hdr.frameId, rec);
            break;
        default:
            if (hdr.msgId >= ACT_CTL_LOGIN_MSG_GET_CREDENTIALS && hdr.msgId <= ACT_CTL_LOGIN_MSG_SET_TERRITORY)
                if (Page* rec = Rec(hdr))
                    return OnMessage(hdr, rec, data, out);
            break;
    }
    return FrameCallBase(hdr, data, out);
}
