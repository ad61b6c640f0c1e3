// The edit page of the UiGallery program (see UiGalleryEdit.h).
#include "Game/Ui/Gallery/UiGalleryEdit.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiGalleryBuilder.h"

#include <string>

namespace {

// Builds a page of two dialogs and reacts to what its edits report. UiGalleryEditCreate stores the
// frame ids here, and the frame procedures compare incoming ids with them to tell which edit is
// meant. Notifications from the edits reach DialogProc, which moves the focus or calls SignIn. The
// ids hold from creation until PageProc sees the page's destroy message; zero in s_page means
// there is no page.
FrameId s_page, s_account, s_password, s_notes, s_result;

// The warning's text is set plain over the coded text the edit asks for:
// the program has no string files to decode from.
int32_t CapsWarningProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The base runs first, so the text control has handled its own creation before its text is
    // replaced.
    const int32_t result = FrameCallBase(hdr, data, out);
    if (hdr.msgId == FRAME_MSG_CREATE)
        CtlTextSetText(hdr.frameId, u"Caps Lock is on");
    return result;
}

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Clearing the ids here covers every way the page can be destroyed, and lets a later
    // UiGalleryEditCreate build a new page instead of returning a dead id.
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_page)
        s_page = s_account = s_password = s_notes = s_result = 0;
    return FrameCallBase(hdr, data, out);
}

int32_t PasswordProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Answered without the base, whose own answer would otherwise compete with the text and
    // procedure filled in here.
    if (hdr.msgId == CTL_EDIT_MSG_GET_CAPS_WARNING) {
        auto* warning = static_cast<CtlEditCapsWarning*>(out);
        warning->codedText = TextEncodeId(1);
        warning->proc = CapsWarningProc;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

const char* EditName(FrameId edit) {
    if (edit == s_account)
        return "account";
    if (edit == s_password)
        return "password";
    return edit == s_notes ? "notes" : "other";
}

std::string Utf8(const std::u16string& text) {
    std::string out;
    // Each UTF-16 unit from 0x80 up becomes one '?', so the result is plain ASCII and a surrogate
    // pair gives two.
    for (char16_t ch : text)
        out += ch < 0x80 ? char(ch) : '?';
    return out;
}

// Signing in shows and logs the account; of the password only its length.
void SignIn() {
    // One unit more than the length leaves room for the terminator, which pop_back drops again:
    // "bob" takes a buffer of 4 and ends as 3.
    std::u16string account(CtlEditGetTextLength(s_account) + 1, u'\0');
    CtlEditGetText(s_account, account.data(), uint32_t(account.size()));
    account.pop_back();
    const uint32_t passwordLength = CtlEditGetTextLength(s_password);
    CtlTextSetText(s_result, (u"Signed in as " + account).c_str());
    LogWrite(LOG_DEBUG, "UiGallery: signed in as \"%s\" with a password of %u characters", Utf8(account).c_str(),
             passwordLength);
}

int32_t DialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // Both dialogs share this procedure; for the notes edit this is false, so Tab and Enter
        // there do nothing here and only its focus is logged.
        const bool signIn = n.childFrameId == s_account || n.childFrameId == s_password;
        if (n.notifyId == CTL_EDIT_NOTIFY_FOCUS_GAINED)
            LogWrite(LOG_DEBUG, "UiGallery: the %s edit has the focus", EditName(n.childFrameId));
        else if (signIn && n.notifyId == CTL_EDIT_NOTIFY_TAB)
            FrameSetFocus(n.childFrameId == s_account ? s_password : s_account);
        else if (signIn && n.notifyId == CTL_EDIT_NOTIFY_ENTER)
            SignIn();
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

FrameId UiGalleryEditCreate() {
    if (s_page)
        return s_page;
    s_page = FrameCreate(0, 0, 0x6A12, PageProc, 0, nullptr);
    const float u = FrameGetUiScale();
    // Sizes are multiplied by the UI scale: at 1.5 the page is 1536 by 1152.
    FrameSetRect(s_page, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    UiGalleryBuilder b(s_page);
    // The Caps Lock warning hangs left of the password edit: the sign-in
    // dialog leaves it room.
    FrameSubclass(b.Dialog(232, 120, u"Sign in"), DialogProc, 0);
    b.Label(u"Account", 8, 40);
    s_account = b.Control(CtlEditProc, CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_NO_WHITESPACE, 8, 60, 280, 24);
    CtlEditSetMaxChars(s_account, 33);
    b.Label(u"Password", 8, 100);
    s_password = b.Control(CtlEditProc, CTL_EDIT_STYLE_PASSWORD, 8, 120, 280, 24);
    FrameSubclass(s_password, PasswordProc, 0);
    CtlEditSetMaxChars(s_password, 33);
    s_result = b.Label(u"Not signed in", 8, 164);
    FrameSubclass(b.Dialog(576, 120, u"Notes"), DialogProc, 0);
    s_notes = b.Control(CtlEditProc, CTL_EDIT_STYLE_MULTILINE, 8, 40, 300, 200);
    // Comes after s_account is set and DialogProc is attached, so a focus notification can be
    // logged under the right name.
    FrameSetFocus(s_account);
    return s_page;
}

void UiGalleryEditDestroy() {
    // s_page is not reset here but by PageProc; with no page the call does nothing.
    if (s_page)
        FrameDestroy(s_page);
}
