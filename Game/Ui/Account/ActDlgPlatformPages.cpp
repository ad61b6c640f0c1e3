// The pages of the platform-native login dialog: the choice between an
// existing account and the platform account, the account-and-password page
// and the display-name page. Each tells the dialog by notification: 7 back
// or the existing account, 8 go on (with the credentials or the name).
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActDlgPlatformPages.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiMessageDialog.h"

#include <string>

namespace {

// Builds three pages and reduces what the player does on each to a notification 7 or 8 for the
// owning dialog, which decides on the next state. Every page creates its children on the create
// message, applies its form, and then reacts to notifications from its direct children. The
// account and name pages also obey message 84, and use the page frame's own enabled state as the
// mark that input is accepted. Credentials and names travel as pointers to locals, so the receiver
// must copy them before its notification handler returns.
constexpr uint32_t kTextLoginExisting = 79560;
constexpr uint32_t kTextDontAskAgain = 79558;
constexpr uint32_t kTextConfirm = 32;
constexpr uint32_t kTextCancelBox = 24;
constexpr uint32_t kTextCreateLinked = 79564;
constexpr uint32_t kTextCancel = 345;
constexpr uint32_t kTextLogin = 173;
constexpr uint32_t kTextForgot = 177;
constexpr uint32_t kTextNameHeader = 79562;
constexpr uint32_t kTextNameDescription = 79563;
constexpr uint32_t kTextSubmit = 31;
constexpr uint32_t kUrlForgot = 11;
// Takes the code that the header's list for the choice page leaves free between 1 and 3; it must
// stay different from that page's other children, because ChooseProc tells them apart by code.
constexpr uint32_t kChildCreateBox = 2;
// Larger than the 27 allowed, so that a name of 28 characters can stand in the edit and be refused
// by the disabled submit button instead of being cut silently.
constexpr uint32_t kNameReadChars = 32;

FrameId MakeButton(FrameId page, uint32_t styles, uint32_t code, const std::u16string& coded, const char16_t name[]) {
    const FrameId button = FrameCreate(page, styles, code, CtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, coded.c_str());
    return button;
}

FrameId MakeText(FrameId page, uint32_t styles, uint32_t code, const std::u16string& coded, const char16_t name[]) {
    const FrameId text = FrameCreate(page, styles, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(text, coded.c_str());
    return text;
}

// Called while the box's notification is being handled, so it first checks that the box still
// exists and is not already on its way out.
void CloseChild(FrameId child) {
    if (child && FrameIsValid(child) && !FrameIsDestroying(child))
        FrameDestroy(child);
}

// Choose-login-type page ----------------------------------------------------------------

void ChooseExisting(FrameId page) {
    const ActShell& shell = ActShellGet();
    // The warning appears only when no link is needed and the player has not suppressed it.
    // Otherwise the page answers 7 at once and no box is made.
    if (shell.platformNeedsLink() || shell.getFlag(ACT_PREF_FLAG_SUPPRESS_UNLINKED_ACCOUNT)) {
        FrameNotify(page, 7, 0, nullptr);
        return;
    }
    // The player is told the platform account stays unlinked, and may say
    // not to be told again.
    const std::u16string text = shell.platformText(8);
    const FrameId box = UiMessageDialogCreate(
        page, ACT_PLATFORM_CHOOSE_CHILD_CONFIRM,
        DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_BTN_CHECK | DLG_MSG_STYLE_KEEP_OPEN,
        text.c_str(), kTextConfirm, kTextCancelBox);
    // Kept in a local so that the text outlives the send, which passes only its pointer.
    const std::u16string check = TextEncodeId(kTextDontAskAgain);
    FrameSend(box, DLG_MSG_MSG_SET_CHECK_TEXT, const_cast<char16_t*>(check.c_str()), nullptr);
}

void ChooseCreate(FrameId page) {
    const ActShell& shell = ActShellGet();
    // The test is the reverse of the one in ChooseExisting: here it is the needed link that calls
    // for a box. Without it the page answers 8 at once; with it the 8 waits for OK in the box.
    if (!shell.platformNeedsLink()) {
        FrameNotify(page, 8, 0, nullptr);
        return;
    }
    const std::u16string text = shell.platformText(3);
    UiMessageDialogCreate(page, kChildCreateBox,
                          DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL | DLG_MSG_STYLE_KEEP_OPEN, text.c_str(),
                          kTextCreateLinked, kTextCancelBox);
}

int32_t ChooseProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // The create data points to the creation parameter. A null pointer or a zero value
            // picks platform text 2 for the second button, any other value text 9.
            const bool kept = data && *static_cast<uintptr_t*>(data);
            const ActShell& shell = ActShellGet();
            MakeButton(page, 0, ACT_PLATFORM_CHOOSE_CHILD_EXISTING, TextEncodeId(kTextLoginExisting),
                       u"BtnLoginExisting");
            MakeButton(page, 0, ACT_PLATFORM_CHOOSE_CHILD_CREATE, shell.platformText(kept ? 9 : 2),
                       u"BtnCreatePlatform");
            FrameApplyForm(page, u"ActDlgLoginPlatformNative-ChooseLoginType");
            break;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Codes mean something only for direct children, so the page's own notifications and
            // those of deeper frames are passed to the base.
            if (n.childFrameId == page || FrameGetParent(n.childFrameId) != page)
                break;
            if (n.childCode == ACT_PLATFORM_CHOOSE_CHILD_EXISTING && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                ChooseExisting(page);
            } else if (n.childCode == ACT_PLATFORM_CHOOSE_CHILD_CREATE && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                ChooseCreate(page);
            } else if (n.childCode == ACT_PLATFORM_CHOOSE_CHILD_CONFIRM) {
                if (n.notifyId == DLG_MSG_NOTIFY_OK) {
                    // Starts at zero, so a box that gives no answer counts as unchecked. The box
                    // must be asked before it is closed, and the flag is stored only on OK: a tick
                    // followed by cancel is dropped.
                    uint32_t checked = 0;
                    FrameSend(n.childFrameId, DLG_MSG_MSG_IS_CHECKED, nullptr, &checked);
                    if (checked)
                        ActShellGet().setFlag(ACT_PREF_FLAG_SUPPRESS_UNLINKED_ACCOUNT, 1);
                    // Closed before the 7 goes out, because the dialog may replace this page while
                    // handling it.
                    CloseChild(n.childFrameId);
                    FrameNotify(page, 7, 0, nullptr);
                } else if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                    CloseChild(n.childFrameId);
                }
            } else if (n.childCode == kChildCreateBox) {
                // Unlike the confirmation box above, this one is closed on whatever it notifies,
                // and only OK goes on with 8.
                CloseChild(n.childFrameId);
                if (n.notifyId == DLG_MSG_NOTIFY_OK)
                    FrameNotify(page, 8, 0, nullptr);
            }
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Existing-account page -----------------------------------------------------------------

uint32_t Complete(FrameId page) {
    // Starts at zero, so a login control that does not answer counts as incomplete.
    uint32_t complete = 0;
    FrameSend(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN), ACT_CTL_LOGIN_MSG_IS_COMPLETE, nullptr,
              &complete);
    return complete;
}

void EnableExisting(FrameId page, bool enabled) {
    // The page's own state is set along with the children's because SubmitExisting and the
    // completeness notification both read it to decide whether input is accepted.
    FrameEnable(page, enabled);
    FrameEnable(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN), enabled);
    FrameEnable(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_CANCEL), enabled);
    // Enabling the page does not by itself enable login: with a field still empty in the control's
    // view, the button stays disabled until the control reports completeness.
    FrameEnable(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON), enabled && Complete(page));
    if (enabled)
        FrameSend(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN), ACT_CTL_LOGIN_MSG_FOCUS, nullptr, nullptr);
}

void SubmitExisting(FrameId page) {
    // Submission can come from the login control as well as from the button, so the button's
    // disabled state is not enough and both conditions are tested again. This also stops a second
    // submit while the page is disabled.
    if (!FrameIsEnabled(page) || !Complete(page))
        return;
    ActCredentials credentials;
    FrameSend(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials,
              nullptr);
    // The receiver gets a pointer into this stack frame. The page may be gone when the call
    // returns, so after it only the local is touched, to wipe it.
    FrameNotify(page, 8, reinterpret_cast<uintptr_t>(&credentials), nullptr);
    OsWipeMemory(&credentials, sizeof(credentials));
}

int32_t ExistingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            const ActShell& shell = ActShellGet();
            // With the flag off both fields start empty, even if the shell still holds strings
            // from before.
            const bool remembered = shell.getFlag(ACT_PREF_FLAG_EMAIL_ADDRESS) != 0;
            const std::u16string account = remembered ? shell.getString(ACT_PREF_STRING_EMAIL) : u"";
            const std::u16string character =
                remembered ? shell.getString(ACT_PREF_STRING_SECURITY_CHARACTER_NAME) : u"";
            // Holds bare pointers into the two strings above, which therefore have to stay in
            // scope until FrameCreate returns.
            ActCtlLoginParam param = {account.c_str(), character.c_str()};
            FrameCreate(page, 0, ACT_PLATFORM_EXISTING_CHILD_LOGIN, ActCtlLoginProc,
                        reinterpret_cast<uintptr_t>(&param), u"Login");
            MakeButton(page, CTL_BTN_STYLE_CANCEL, ACT_PLATFORM_EXISTING_CHILD_CANCEL, TextEncodeId(kTextCancel),
                       u"ButtonCancel");
            // Disabled from the start; the control's completeness notification or message 84
            // enables it.
            MakeButton(page, uint32_t(CTL_BTN_STYLE_DEFAULT) | FRAME_STYLE_DISABLED,
                       ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON, TextEncodeId(kTextLogin), u"ButtonLogin");
            const FrameId forgot =
                FrameCreate(page, 0, ACT_PLATFORM_EXISTING_CHILD_FORGOT, CtlTextBtnProc, 0, u"ButtonForgot");
            CtlTextBtnSetCodedText(forgot, TextEncodeId(kTextForgot));
            FrameApplyForm(page, u"ActDlgLoginPlatformNative-LoginExisting");
            break;
        }
        // The data argument is the value itself and not a pointer to one, so it must not be
        // dereferenced; null means disable.
        case ACT_PLATFORM_PAGE_MSG_ENABLE:
            EnableExisting(page, reinterpret_cast<uintptr_t>(data) != 0);
            return 1;
        // Lets the dialog fetch the credentials without a submit. The caller's buffer goes
        // straight to the login control, and completeness is not checked on this path.
        case ACT_DLG_LOGIN_MSG_GET_CREDENTIALS:
            FrameSend(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, data,
                      out);
            return 1;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (n.childFrameId == page || FrameGetParent(n.childFrameId) != page)
                break;
            switch (n.childCode) {
                case ACT_PLATFORM_EXISTING_CHILD_LOGIN:
                    // The parameter says whether the fields are complete. It is combined with the
                    // page's state, so a change reported while the page is disabled cannot bring
                    // the button back.
                    if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_COMPLETE)
                        FrameEnable(FrameGetChild(page, ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON),
                                    FrameIsEnabled(page) && n.param != 0);
                    else if (n.notifyId == ACT_CTL_LOGIN_NOTIFY_SUBMIT)
                        SubmitExisting(page);
                    break;
                case ACT_PLATFORM_EXISTING_CHILD_CANCEL:
                    if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                        FrameNotify(page, 7, 0, nullptr);
                    break;
                case ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON:
                    if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                        SubmitExisting(page);
                    break;
                case ACT_PLATFORM_EXISTING_CHILD_FORGOT:
                    if (n.notifyId == CTL_TEXTBTN_NOTIFY_CLICK)
                        ActShellGet().openUrl(kUrlForgot);
                    break;
                default:
                    break;
            }
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Display-name page ---------------------------------------------------------------------

uint32_t NameLength(FrameId page) {
    return CtlEditGetTextLength(FrameGetChild(page, ACT_PLATFORM_NAME_CHILD_EDIT));
}

void UpdateSubmit(FrameId page) {
    // Both limits are inclusive: lengths 3 and 27 enable the button, 2 and 28 disable it. The
    // length is the edit's own count, with nothing trimmed.
    const uint32_t length = NameLength(page);
    FrameEnable(FrameGetChild(page, ACT_PLATFORM_NAME_CHILD_SUBMIT),
                FrameIsEnabled(page) && length >= ACT_PLATFORM_NAME_MIN && length <= ACT_PLATFORM_NAME_MAX);
}

void SubmitName(FrameId page) {
    // Enter in the edit arrives here whatever the length, so the button's state, kept current by
    // UpdateSubmit, serves as the one test for both ways of submitting.
    if (!FrameIsEnabled(FrameGetChild(page, ACT_PLATFORM_NAME_CHILD_SUBMIT)))
        return;
    char16_t name[kNameReadChars + 1] = {};
    // An enabled button means at most 27 characters, so the 33-unit buffer holds the name and its
    // terminator. The pointer sent with the 8 is good only during that notification.
    CtlEditGetText(FrameGetChild(page, ACT_PLATFORM_NAME_CHILD_EDIT), name, kNameReadChars + 1);
    FrameNotify(page, 8, reinterpret_cast<uintptr_t>(name), nullptr);
}

int32_t NameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            MakeText(page, 0, 0, TextEncodeId(kTextNameHeader), u"Header");
            const FrameId edit = FrameCreate(page, 0, ACT_PLATFORM_NAME_CHILD_EDIT, CtlEditProc, 0, u"NameEdit");
            CtlEditSetMaxChars(edit, kNameReadChars + 1);
            MakeText(page, 0x2000, 2, TextEncodeId(kTextNameDescription), u"Description");
            MakeButton(page, CTL_BTN_STYLE_CANCEL, ACT_PLATFORM_NAME_CHILD_CANCEL, TextEncodeId(kTextCancel),
                       u"ButtonCancel");
            MakeButton(page, uint32_t(CTL_BTN_STYLE_DEFAULT) | FRAME_STYLE_DISABLED, ACT_PLATFORM_NAME_CHILD_SUBMIT,
                       TextEncodeId(kTextSubmit), u"ButtonSubmit");
            FrameApplyForm(page, u"ActDlgLoginPlatformNative-DisplayName");
            // Done last, once the children exist and the form is applied, so the player can type
            // at once.
            FrameSetFocus(edit);
            break;
        }
        case ACT_PLATFORM_PAGE_MSG_ENABLE: {
            const bool enabled = reinterpret_cast<uintptr_t>(data) != 0;
            FrameEnable(page, enabled);
            FrameEnable(FrameGetChild(page, ACT_PLATFORM_NAME_CHILD_CANCEL), enabled);
            // Must follow the enabling of the page, whose state UpdateSubmit reads. The other way
            // round, a re-enabled page holding a valid name would keep its submit button disabled
            // until the next edit.
            UpdateSubmit(page);
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (n.childFrameId == page || FrameGetParent(n.childFrameId) != page)
                break;
            if (n.childCode == ACT_PLATFORM_NAME_CHILD_EDIT) {
                if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED)
                    UpdateSubmit(page);
                else if (n.notifyId == CTL_EDIT_NOTIFY_ENTER)
                    SubmitName(page);
            } else if (n.childCode == ACT_PLATFORM_NAME_CHILD_CANCEL && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                FrameNotify(page, 7, 0, nullptr);
            } else if (n.childCode == ACT_PLATFORM_NAME_CHILD_SUBMIT && n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                SubmitName(page);
            }
            // Every notification from a direct child ends here, including those with no effect, so
            // the base procedure does not see them.
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

// This and the two functions below give the dialog externally visible names for procedures that
// are local to this file; they add no behaviour.
int32_t ActPlatformChoosePageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ChooseProc(hdr, data, out);
}
int32_t ActPlatformExistingPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return ExistingProc(hdr, data, out);
}
int32_t ActPlatformNamePageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return NameProc(hdr, data, out);
}
