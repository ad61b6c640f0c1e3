// Error, question and restart boxes (see UiError.h).
#include "Game/Ui/UiError.h"

#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/UiMessageDialog.h"

#include <spawn.h>

#include <string>

// Picks a box for an error code, fills it with a dialog, and turns the player's choice into one
// notification to the parent. The show functions build a text and hand it to FrameCreate as a
// pointer-sized parameter; the box's proc reads it back from the create message. The dialog sits
// inside the box as child 0, so its notifications reach the box's proc first, which translates
// them and closes the box. The relaunch function and the re-login dialog are file-wide state, set
// ahead of time through the two setters.
extern char** environ;

namespace {

constexpr uint32_t kTextOk = 23;
constexpr uint32_t kTextCancel = 24;
constexpr uint32_t kTextRestart = 79557;
// 160 is 0xA0, the base that UiMessageBoxCreate also starts from; the value for code 227 is the
// same base plus the bit 0x2000.
constexpr uint32_t kBoxStyles = 160;
constexpr uint32_t kBoxStylesCode227 = 0x20A0;
constexpr uint32_t kAuthBoxStyles = 128;
constexpr uint32_t kAuthDialogStyles = 0x30;
// These two are the re-login dialog's own ids. They mean the opposite of what the box tells its
// parent, so they must not be forwarded unchanged.
constexpr uint32_t kAuthLoggedIn = 7;
constexpr uint32_t kAuthCancelled = 8;
constexpr uint32_t kDialogChild = 0;

// The web pages the links of an error text open, by link number 1..9.
constexpr uint32_t kLinkUrls[] = {17, 8, 37, 13, 14, 16, 18, 11, 12};

UiErrorRelaunchFunc s_relaunch = UiErrorRelaunchSelf;
// While this is null, UiErrorShowAuthenticator falls back to a plain text box.
FrameProc s_authDialog;
const char16_t* s_authDialogName;

// The create data points at a slot that holds the uintptr_t given to FrameCreate, hence the double
// step: read the slot, then treat its value as the text's address. Missing data gives a null text.
const char16_t* TextOf(const uint32_t* data) {
    return data ? reinterpret_cast<const char16_t*>(*reinterpret_cast<const uintptr_t*>(data)) : nullptr;
}

// Ends the box once it has told its parent, unless the parent already
// destroyed it while hearing of it.
void Close(FrameId box, uint32_t notifyParent) {
    // Zero closes the box silently. The parent is told first, while the box still exists as the
    // sender; its handler may destroy the box, so the id is checked again before FrameDestroy.
    if (notifyParent)
        FrameNotify(box, notifyParent, 0, nullptr);
    if (FrameIsValid(box) && !FrameIsDestroying(box))
        FrameDestroy(box);
}

}  // namespace

// Closing tells the parent 7, the same id that a cancelled question sends, so a parent can treat
// both as "dismissed".
int32_t UiErrorBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            uint32_t styles = DLG_MSG_STYLE_KEEP_OPEN | DLG_MSG_STYLE_BTN_OK;
            if (!(hdr.styles & UI_ERROR_BOX_NO_ICON))
                styles |= DLG_MSG_STYLE_ICON_0;
            if (hdr.styles & UI_ERROR_BOX_WIDE)
                styles |= DLG_MSG_STYLE_WIDE;
            UiMessageDialogCreate(hdr.frameId, kDialogChild, styles, TextOf(static_cast<uint32_t*>(data)), kTextOk,
                                  0);
            break;
        }
        case FRAME_MSG_NOTIFY: {
            const auto* rec = static_cast<const FrameNotifyRec*>(data);
            // Link numbers start at 1 and the table at 0: link 1 opens entry 17, link 9 entry 12.
            // Zero or anything above 9 would index outside the table and is ignored. A link does
            // not close the box; the message goes on to FrameCallBase.
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_LINK && rec->param >= 1 && rec->param <= 9)
                UrlOpen(kLinkUrls[rec->param - 1]);
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_OK) {
                Close(hdr.frameId, 7);
                // Returns without FrameCallBase because Close may already have destroyed the frame
                // that hdr refers to.
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// OK tells the parent 8 and Cancel 7, so 8 is the one answer that means "go on".
int32_t UiErrorQuestionBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            UiMessageDialogCreate(hdr.frameId, kDialogChild,
                                  DLG_MSG_STYLE_ICON_1 | DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL,
                                  TextOf(static_cast<uint32_t*>(data)), kTextOk, kTextCancel);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto* rec = static_cast<const FrameNotifyRec*>(data);
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_OK) {
                Close(hdr.frameId, 8);
                return 1;
            }
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_CANCEL) {
                Close(hdr.frameId, 7);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiErrorRestartBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            UiMessageDialogCreate(hdr.frameId, kDialogChild,
                                  DLG_MSG_STYLE_ICON_1 | DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL,
                                  TextOf(static_cast<uint32_t*>(data)), kTextRestart, kTextCancel);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto* rec = static_cast<const FrameNotifyRec*>(data);
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_OK) {
                // The new copy takes over; this one ends as a player's quit.
                if (s_relaunch && s_relaunch())
                    EventQuit();
                // Runs whether or not the relaunch succeeded. If it failed, EventQuit was not
                // called, the box still goes away, and the 0 means the parent hears nothing.
                Close(hdr.frameId, 0);
                return 1;
            }
            if (rec && rec->notifyId == DLG_MSG_NOTIFY_CANCEL) {
                Close(hdr.frameId, 7);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Holds the registered re-login dialog instead of a text. The dialog proc is read at create time,
// so changing it later does not affect a box that is already open.
int32_t UiErrorAuthBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId box = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            if (s_authDialog) {
                const FrameId dialog =
                    FrameCreate(box, kAuthDialogStyles, kDialogChild, s_authDialog, 0, s_authDialogName);
                // Layers UiCtlDlgProc over the registered proc, so that proc need not supply the
                // dialog behaviour itself.
                FrameSubclass(dialog, UiCtlDlgProc, 0);
            }
            break;
        case FRAME_MSG_NOTIFY: {
            const auto* rec = static_cast<const FrameNotifyRec*>(data);
            // The ids 7 and 8 count only when they come from the box's direct child 0. The same
            // numbers from the box itself or from a deeper frame would otherwise close it with the
            // wrong answer.
            if (rec && rec->childCode == kDialogChild && rec->childFrameId != box &&
                FrameGetParent(rec->childFrameId) == box &&
                (rec->notifyId == kAuthLoggedIn || rec->notifyId == kAuthCancelled)) {
                // The parent hears the other way round: 8 logged in again,
                // 7 cancelled (as a closed error box).
                Close(box, rec->notifyId == kAuthLoggedIn ? 8 : 7);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Keeps the name's pointer, not a copy, and uses it each time a box opens, so the string must
// outlive the registration. A null proc clears both.
void UiErrorSetAuthenticatorDialog(FrameProc proc, const char16_t name[]) {
    s_authDialog = proc;
    s_authDialogName = proc ? name : nullptr;
}

FrameId UiErrorShowAuthenticator(FrameId parent, uint32_t childCode) {
    // A parent has one box per child code: the old one is destroyed first, without a notification,
    // so the new one can take its place.
    if (const FrameId old = FrameGetChild(parent, childCode))
        FrameDestroy(old);
    if (!s_authDialog) {
        // Nothing can take the login again: the box says what the servers
        // asked for.
        LogWrite(LOG_ERROR, "Ui: the servers ask for the login again, but no re-login dialog is set");
        const std::u16string text = UiErrorAddCodeSuffix(UiErrorGetCodeText(UI_ERROR_CODE_AUTHENTICATOR),
                                                         UI_ERROR_CODE_AUTHENTICATOR);
        // Creates the box directly. UiErrorBoxCreate sends this code back here, so calling it
        // would recurse without end while no dialog is set.
        return FrameCreate(parent, kBoxStyles, childCode, UiErrorBoxProc, reinterpret_cast<uintptr_t>(text.c_str()),
                           nullptr);
    }
    LogWrite(LOG_DEBUG, "Ui: the servers ask for the login again");
    return FrameCreate(parent, kAuthBoxStyles, childCode, UiErrorAuthBoxProc, 0, nullptr);
}

// Null restores the built-in relaunch rather than disabling it.
void UiErrorSetRelaunch(UiErrorRelaunchFunc relaunch) {
    s_relaunch = relaunch ? relaunch : UiErrorRelaunchSelf;
}

// Starts the same program with its path as the sole argument and the current environment; this
// process's other command line arguments are not passed on. True means the process was started,
// and the caller then does the quitting.
bool UiErrorRelaunchSelf() {
    const std::string program = DnSelfUpdateProgramPath();
    if (program.empty()) {
        LogWrite(LOG_ERROR, "Ui: cannot restart: the program's path is unknown");
        return false;
    }
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself and does not search PATH, so the program path is
    // used as it stands.
    const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error) {
        LogWrite(LOG_ERROR, "Ui: cannot restart %s (error %d)", program.c_str(), error);
        return false;
    }
    LogWrite(LOG_DEBUG, "Ui: restarted as process %d", int(child));
    return true;
}

// The code selects both the proc and the text. The restart and plain boxes get the code suffix; a
// question is shown without one.
FrameId UiErrorBoxCreate(FrameId parent, uint32_t childCode, const char16_t codedText[], uint32_t code) {
    // Code 14 shows no text: the player logs in again in place.
    if (code == UI_ERROR_CODE_AUTHENTICATOR)
        return UiErrorShowAuthenticator(parent, childCode);
    if (const FrameId old = FrameGetChild(parent, childCode))
        FrameDestroy(old);
    FrameProc proc = UiErrorBoxProc;
    std::u16string text = codedText ? codedText : u"";
    if (code == UI_ERROR_CODE_RESTART) {
        proc = UiErrorRestartBoxProc;
        text = UiErrorAddCodeSuffix(text, code);
    } else if (code == UI_ERROR_CODE_QUESTION) {
        proc = UiErrorQuestionBoxProc;
    } else {
        text = UiErrorAddCodeSuffix(text, code);
    }
    const uint32_t styles = code == 227 ? kBoxStylesCode227 : kBoxStyles;
    // The text is a local string, so its pointer is good only during this call. A proc must take
    // the text while handling the create message and not keep the pointer.
    return FrameCreate(parent, styles, childCode, proc, reinterpret_cast<uintptr_t>(text.c_str()), nullptr);
}

FrameId UiErrorShow(FrameId parent, uint32_t childCode, uint32_t context, const void* record, size_t bytes) {
    const UiErrorText text = UiErrorGetText(context, record, bytes);
    LogWrite(LOG_DEBUG, "Ui: error box for code %03u (context %u)%s%s", text.shownCode, context,
             text.location.empty() ? "" : ", location ", text.location.c_str());
    // The box is chosen by the shown code, not the record's first word. For most errors they are
    // equal, but a store failure 175 with sub-code 1050 arrives as 1751050.
    return UiErrorBoxCreate(parent, childCode, text.coded.c_str(), text.shownCode);
}

// For failures known by code alone: with no record there is no location, server address or name to
// add.
FrameId UiErrorShowCode(FrameId parent, uint32_t childCode, uint32_t code) {
    const std::u16string text = UiErrorGetCodeText(code);
    return UiErrorBoxCreate(parent, childCode, text.c_str(), code);
}

// Shares UiErrorBoxProc, so links work and OK tells the parent 7, but the text gets no code
// suffix. A null text is shown as empty.
FrameId UiMessageBoxCreate(FrameId parent, uint32_t childCode, TextCodedString codedText, bool withoutIcon,
                           bool wide) {
    if (const FrameId old = FrameGetChild(parent, childCode))
        FrameDestroy(old);
    const std::u16string text = codedText ? codedText : u"";
    const uint32_t styles = (withoutIcon ? 0x10A0 : 0xA0) | (wide ? UI_ERROR_BOX_WIDE : 0);
    return FrameCreate(parent, styles, childCode, UiErrorBoxProc, reinterpret_cast<uintptr_t>(text.c_str()), nullptr);
}
