// The account creation wizard, its start page and its e-mail page.
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActPlaces.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/Controls/UiInterfaceState.h"
#include "Game/Ui/UiError.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// kStateCreate plus the two states that have pages.
constexpr uint32_t kStates = 3;
// The e-mail page's next link while its fields are valid: the creation
// itself (no page of its own; it only enables "BtnCreate").
constexpr uint32_t kStateCreate = 0;
constexpr uint32_t kTextTitleStart = 78;
constexpr uint32_t kTextTitleEmail = 76;
constexpr uint32_t kTextCreate = 447;
constexpr uint32_t kTextCancel = 24;
constexpr uint32_t kTextBack = 27;
constexpr uint32_t kTextNext = 28;
constexpr uint32_t kTextCreated = 298;
constexpr uint32_t kCancelCreation = 0;
constexpr uint32_t kErrorCancelled = 1;
// Also the offset of the password in the exchange buffer: ActCrEmailProc writes it there and
// Create reads it from there, so both sides must keep using this constant.
constexpr uint32_t kEmailChars = 64;

// Pages ---------------------------------------------------------------------------------

struct Page {
    // Child code under the screen. MakePage picks the frame procedure or button text by it, and
    // OnNotify knows the sender by it.
    uint32_t code;
    const char16_t* name;
    uint32_t states;  // bit per state
    int32_t layer;
    // focus and enableWithNext go to ActShowPage on every Update. dialog and layer are read once,
    // by ActFinishPage, when the frame is made.
    bool focus, enableWithNext, dialog;
};
// Shift counts are state numbers, the same ones Update shifts by, so a state number has to stay
// below 32.
constexpr uint32_t kAll = (1u << ACT_CREATE_STATE_START) | (1u << ACT_CREATE_STATE_EMAIL);
constexpr uint32_t kStart = 1u << ACT_CREATE_STATE_START;
constexpr uint32_t kEmail = 1u << ACT_CREATE_STATE_EMAIL;
// Drives both Update and EnablePages. A new page needs a row here, and a case in MakePage unless a
// frame without its own procedure will do, as for the bottom bar. The wait, error and done boxes
// are left out on purpose of these loops: neither a change of state nor a disabling of the pages
// touches them.
const Page kPages[] = {
    {ACT_CREATE_CHILD_BOTTOM_BAR, u"BottomBar", kAll, -1, false, false, false},
    {ACT_CREATE_CHILD_EMAIL, u"Email", kEmail, 0, true, false, true},
    {ACT_CREATE_CHILD_BTN_CANCEL, u"BtnCancel", kStart, 1, false, false, false},
    {ACT_CREATE_CHILD_BTN_CREATE, u"BtnCreate", kEmail, 1, false, true, false},
    {ACT_CREATE_CHILD_LOGIN, u"Login", kStart, 0, false, false, true},
    {ACT_CREATE_CHILD_BTN_NEXT, u"BtnNext", kStart, 1, false, true, false},
    {ACT_CREATE_CHILD_BTN_PREV, u"BtnPrev", kEmail, 1, false, false, false},
    {ACT_CREATE_CHILD_TOP_BAR_TEXT, u"TopBarText", kAll, 1, false, false, false},
};

// One record per wizard frame. ActCreateProc allocates it on FRAME_MSG_CREATE, keeps its address
// in the frame's param and deletes it on FRAME_MSG_DESTROY.
struct Screen {
    int32_t territory = 0;
    UiInterfaceState state{kStates, ACT_CREATE_STATE_START};
    std::vector<std::string> places;  // as last logged for scripts
    bool closing = false;             // fading out; the parent hears of it once faded
};

// Gives null when the frame has no param slot, and also while the slot holds zero, which is the
// case before creation and after destruction. Message handlers therefore test the record before
// they use it.
Screen* ScreenOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Screen*>(*hdr.param) : nullptr;
}

// Update hands this to ActShowPage as the maker of a page's frame. ActFinishPage then applies the
// row's dialog flag and layer to whatever frame the switch made.
FrameId MakePage(FrameId screen, const Page& page) {
    FrameId frame = 0;
    switch (page.code) {
        case ACT_CREATE_CHILD_EMAIL:
            frame = FrameCreate(screen, 0, page.code, ActCrEmailProc, 0, page.name);
            break;
        case ACT_CREATE_CHILD_LOGIN:
            frame = FrameCreate(screen, 0, page.code, ActCreateLoginProc, 0, page.name);
            break;
        case ACT_CREATE_CHILD_BTN_CANCEL:
            frame = ActMakeButton(screen, 0, page.code, kTextCancel, page.name);
            break;
        case ACT_CREATE_CHILD_BTN_CREATE:
            frame = ActMakeButton(screen, 0, page.code, kTextCreate, page.name);
            break;
        case ACT_CREATE_CHILD_BTN_NEXT:
            frame = ActMakeButton(screen, 0, page.code, kTextNext, page.name);
            break;
        case ACT_CREATE_CHILD_BTN_PREV:
            frame = ActMakeButton(screen, 0, page.code, kTextBack, page.name);
            break;
        case ACT_CREATE_CHILD_TOP_BAR_TEXT:
            frame = FrameCreate(screen, 0, page.code, CtlTextProc, 0, page.name);
            break;
        default:
            frame = FrameCreate(screen, 0, page.code, nullptr, 0, page.name);
            break;
    }
    ActFinishPage(frame, page.dialog, page.layer);
    return frame;
}

// Brings the frames in line with the state record. Whoever changes the state or the next link
// calls this afterwards, since nothing else carries the change to the screen. In the e-mail state,
// for example, the masks select BottomBar, Email, BtnCreate, BtnPrev and TopBarText, while
// BtnCancel, Login and BtnNext are passed as not shown.
void Update(FrameId screen, Screen* rec) {
    const uint32_t state = rec->state.GetState();
    ASSERTMSG(rec->state.ValidateState(state), "m_state.ValidateState(state)");
    // kStateCreate counts as a next link here although it has no page. That is how valid fields
    // enable BtnCreate.
    const bool hasNext = rec->state.GetNextState() != UiInterfaceState::NONE;
    for (const Page& page : kPages)
        ActShowPage(screen, page.code, {bool(page.states & (1u << state)), page.focus, page.enableWithNext}, hasNext,
                    [&] { return MakePage(screen, page); });
    // Has to follow the loop, because on the first call the title frame is made there. Its row has
    // kAll, so it belongs to both states.
    CtlTextSetCodedText(FrameGetChild(screen, ACT_CREATE_CHILD_TOP_BAR_TEXT),
                        TextEncodeId(state == ACT_CREATE_STATE_START ? kTextTitleStart : kTextTitleEmail));
    // Applied last, once the frames of the current state have been dealt with.
    FrameApplyForm(screen, u"ActCreate-Base");
}

// Pages without a live frame are skipped, so this works in either state.
void EnablePages(FrameId screen, bool enable) {
    for (const Page& page : kPages)
        if (const FrameId frame = ActLive(screen, page.code))
            FrameEnable(frame, enable);
}

// Starts the request and returns. The outcome arrives later as an ACT_RESULT_CREATE_ACCOUNT event
// and is handled in OnResult, which also lifts the lock set here.
void Create(FrameId screen, Screen* rec) {
    // The wait box doubles as the mark of a running request, so a second click on BtnCreate cannot
    // send another one.
    if (ActLive(screen, ACT_CREATE_CHILD_WAIT))
        return;
    EnablePages(screen, false);
    // Must exist before createAccount is called: ActCreateProc drops a result that arrives while
    // no wait box is alive.
    FrameCreate(screen, 0, ACT_CREATE_CHILD_WAIT, DlgNetCancelProc, 0, nullptr);
    // Two fixed parts without a separator: the e-mail in units 0 to 63, the password from unit 64
    // on.
    char16_t buffer[ACT_CR_EMAIL_BUFFER_UNITS] = {};
    FrameSend(FrameGetChild(screen, ACT_CREATE_CHILD_EMAIL), ACT_CR_EMAIL_MSG_GET, buffer, nullptr);
    // One unit more than the field's part of the buffer, because an e-mail of the full 64
    // characters leaves no room for a terminator there.
    char16_t address[kEmailChars + 1];
    char16_t password[ACT_PASSWORD_CHARS + 1];
    ActReadField(address, buffer, kEmailChars);
    ActReadField(password, buffer + kEmailChars, ACT_PASSWORD_CHARS);
    ActShellGet().createAccount(address, password);
    // The password sits in both arrays, in the second part of the buffer and in its own copy. The
    // wipe has to come after createAccount, which is given the copy.
    OsWipeMemory(buffer, sizeof(buffer));
    OsWipeMemory(password, sizeof(password));
    (void)rec;
}

// Fades out first; the parent hears of it and the login is dropped once the
// fade has ended (OnTick).
void Close(FrameId screen, Screen* rec) {
    // The cancel button and the done box both lead here. A repeated notice must not start the fade
    // again.
    if (rec->closing)
        return;
    rec->closing = true;
    ActStartCloseFade(screen);
}

// Called on each tick for as long as the record exists, not just during a fade.
void OnTick(FrameId screen, Screen* rec) {
    ActPlacesLogChanges(screen, &rec->places);
    if (rec->closing && ActCloseFadeEnded(screen)) {
        // Cleared before the parent is told, so that later ticks do not send the notice and
        // disconnect a second time. The record is not touched after the notice.
        rec->closing = false;
        FrameNotify(screen, 7, 0, nullptr);
        ActShellGet().disconnect();
    }
}

// Turns notices of the children into changes of state. The branches that change the state or its
// next link end in Update, while those of the boxes only enable, cancel or close.
void OnNotify(FrameId screen, Screen* rec, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_CREATE_CHILD_LOGIN:
            // The pair that ActCreateLoginProc sends when its create button is clicked or checked.
            // It may come repeatedly, which does no more than set the same link again.
            if (n.notifyId == 9 && n.param == 1) {
                if (rec->state.GetState() != ACT_CREATE_STATE_START)
                    rec->state.SetState(ACT_CREATE_STATE_START);
                // This link is what enables BtnNext and lets its click through below.
                rec->state.SetNext(ACT_CREATE_STATE_EMAIL);
                Update(screen, rec);
            }
            break;
        case ACT_CREATE_CHILD_BTN_NEXT:
            // The link is tested again here, so going forward does not rely on the button being
            // disabled.
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK && rec->state.GetNextState() != UiInterfaceState::NONE) {
                rec->state.GoForward();
                Update(screen, rec);
            }
            break;
        case ACT_CREATE_CHILD_BTN_PREV:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK && rec->state.GetPrevState() != UiInterfaceState::NONE) {
                rec->state.GoBack();
                Update(screen, rec);
            }
            break;
        case ACT_CREATE_CHILD_EMAIL:
            // Sent by EmailPageCheck after each edit: 7 when all four fields are valid, 8 when at
            // least one is not.
            if (n.notifyId == 7 || n.notifyId == 8) {
                rec->state.SetNext(n.notifyId == 7 ? kStateCreate : UiInterfaceState::NONE);
                Update(screen, rec);
            }
            break;
        case ACT_CREATE_CHILD_BTN_CREATE:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Create(screen, rec);
            break;
        case ACT_CREATE_CHILD_WAIT:
            // Cancelling only asks for the end of the request. The box stays up, disabled against
            // a second press, until a result event makes OnResult remove it.
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL) {
                FrameEnable(n.childFrameId, false);
                ActShellGet().cancel(kCancelCreation);
            }
            break;
        // The pages have been disabled since Create and stay so while the error is up. Closing it
        // gives the player the filled-in form back.
        case ACT_CREATE_CHILD_ERROR:
            if (n.notifyId == 7)
                EnablePages(screen, true);
            break;
        // After a success the pages are still disabled, so the done box leads out of the wizard by
        // the same path as the cancel button.
        case ACT_CREATE_CHILD_BTN_CANCEL:
        case ACT_CREATE_CHILD_DONE:
            if (n.notifyId == 7)
                Close(screen, rec);
            break;
        default:
            break;
    }
}

// Ends the request begun by Create: success shows the done box, a cancellation returns to the form
// at once, and anything else shows an error box first.
void OnResult(FrameId screen, const FrameAppEventRec& event) {
    // Comes first, since this also marks the request as over: Create may run again and further
    // results are ignored.
    ActDestroyChild(screen, ACT_CREATE_CHILD_WAIT);
    // Neither success nor kErrorCancelled, so a result too short for a code ends up in the last
    // branch. With 2 bytes, for instance, the value stays as set here, the log gets a line and the
    // error box is given these four bytes instead of the event's data.
    uint32_t error = 0xFFFFFFFF;
    if (event.data && event.bytes >= 4)
        memcpy(&error, event.data, 4);
    else
        LogWrite(LOG_ERROR, "Account creation: a result of %u bytes has no error code", event.bytes);
    if (error == 0) {
        UiMessageBoxCreate(screen, ACT_CREATE_CHILD_DONE, TextEncodeId(kTextCreated), false, false);
    } else if (error == kErrorCancelled) {
        // The player asked for this, so no message is shown.
        EnablePages(screen, true);
    } else if (event.data && event.bytes >= 4) {
        // The whole result: a refusal with a reason carries its words after
        // the code.
        UiErrorShow(screen, ACT_CREATE_CHILD_ERROR, ACT_RESULT_CREATE_ACCOUNT, event.data, event.bytes);
    } else {
        UiErrorShow(screen, ACT_CREATE_CHILD_ERROR, ACT_RESULT_CREATE_ACCOUNT, &error, sizeof(error));
    }
}

// Start page --------------------------------------------------------------------------------

constexpr uint32_t kTextHeader = 160;
constexpr uint32_t kTextStartCreate = 162;

// E-mail page ---------------------------------------------------------------------------------

// The marks show their image; art not in the archive yet is fetched by the
// texture loader and fills in when it arrives.
int32_t MarkProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The image number lives in the frame's user data, where SetMark puts it.
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // The mask keeps the number within the four 32 by 32 cells of a 64 by 64 sheet, counted
        // row by row. Image 1 starts at (32, 0), image 2 at (0, 32) and image 3 at (32, 32).
        const uint32_t image = uint32_t(FrameGetUserData(hdr.frameId)) & 3;
        if (rec && (rec->layers & 1)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(ACT_CR_EMAIL_MARK_ART_FILE, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {64, 64},
                             {float(image % 2) * 32, float(image / 2) * 32}, {32, 32}, 7, 0, 0, nullptr);
        }
    }
    return FrameCallBase(hdr, data, out);
}

// A hint text takes left clicks, so that the frame system tells the page
// of each (FRAME_NOTIFY_MOUSE_DOWN).
FrameId Hint(FrameId hint) {
    FrameSetMouseFlags(hint, FRAME_MOUSE_LEFT, 0);
    return hint;
}

// EmailPageCheck calls this for all four marks on every edit, so an unchanged mark returns early
// and is not repainted.
void SetMark(FrameId mark, uint32_t image) {
    if (uint32_t(FrameGetUserData(mark)) == image)
        return;
    FrameSetUserData(mark, image);
    FrameInvalidate(mark);
}

struct FieldRow {
    uint32_t code;
    const char16_t* name;
    uint32_t labelCode;
    const char16_t* labelName;
    uint32_t labelText;
    bool password;
};
// The order is shared: e-mail, its repeat, password, its repeat. Hints 17 to 20 and the marks
// follow it too, and ActCrEmailProc computes a field's code from its hint's code, so the edit
// codes must stay two apart in this order.
const FieldRow kFields[] = {
    {ACT_CR_EMAIL_CHILD_EMAIL, u"EmailEdit", 3, u"EmailText", 55, false},
    {ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, u"EmailVerifyEdit", 5, u"EmailVerifyText", 56, false},
    {ACT_CR_EMAIL_CHILD_PASSWORD, u"PasswordEdit", 7, u"PasswordText", 172, true},
    {ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY, u"PasswordVerifyEdit", 9, u"PasswordVerifyText", 57, true},
};

void EmailPageCreate(FrameId page) {
    ActMakeText(page, 0, 0, 31429, u"EmailExplain");
    CtlTextSetTextFlags(ActMakeText(page, 0, 1, 54, u"EmailPolicyText"), 8);
    CtlTextSetTextFlags(ActMakeText(page, 0, 2, 79267, u"EmailAgeText"), 8);
    FrameSetLayer(FrameCreate(page, 0, 11, nullptr, 0, u"Border"), -1);
    for (const FieldRow& f : kFields) {
        ActMakeText(page, 0, f.labelCode, f.labelText, f.labelName);
        const FrameId edit =
            FrameCreate(page, f.password ? uint32_t(CTL_EDIT_STYLE_PASSWORD) : 0, f.code, CtlEditProc, 0, f.name);
        // The password travels in 101 units: a longer one cannot be typed.
        CtlEditSetMaxChars(edit, (f.password ? ACT_PASSWORD_CHARS : kEmailChars) + 1);
    }
    // Codes 17 to 20 are the range ActCrEmailProc tests for a click on a hint.
    Hint(ActMakeText(page, 0x2000, 17, 52, u"ErrorEmail"));
    Hint(ActMakeText(page, 0x2000, 18, 129, u"ErrorEmailVerify"));
    const FrameId hint = Hint(FrameCreate(page, 0x2000, 19, CtlTextProc, 0, u"ErrorPassword"));
    // The text takes a number, which is written out here, whereas ActPasswordIsValid uses
    // ACT_CREATE_PASSWORD_MIN_EXCLUSIVE. A change of the limit has to be made in both places.
    CtlTextSetCodedText(hint, TextEncode(297, {TextParam::Num(TEXT_PARAM_NUM1, 7)}));
    Hint(ActMakeText(page, 0x2000, 20, 53, u"ErrorPasswordVerify"));
    static const char16_t* const kMarks[] = {u"ErrorEmailImg", u"ErrorEmailVerifyImg", u"ErrorPasswordImg",
                                             u"ErrorPasswordVerifyImg"};
    // Consecutive codes, so that EmailPageCheck can reach mark i as the first code plus i. The
    // marks start as invalid because no check runs before the first edit.
    for (uint32_t i = 0; i < 4; ++i) {
        const FrameId mark = FrameCreate(page, 0, ACT_CR_EMAIL_CHILD_MARK_FIRST + i, MarkProc, 0, kMarks[i]);
        FrameSetUserData(mark, ACT_CR_EMAIL_MARK_INVALID);
    }
    FrameApplyForm(page, u"ActCrEmail");
}

std::u16string FieldText(FrameId page, uint32_t code, uint32_t chars) {
    return ActEditText(FrameGetChild(page, code), chars);
}

// Checks all four fields whichever one changed, since an edit in one can spoil another: changing
// the e-mail after its repeat matched turns the repeat's mark to invalid.
void EmailPageCheck(FrameId page) {
    const std::u16string email = FieldText(page, ACT_CR_EMAIL_CHILD_EMAIL, kEmailChars);
    const std::u16string emailAgain = FieldText(page, ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, kEmailChars);
    std::u16string password = FieldText(page, ACT_CR_EMAIL_CHILD_PASSWORD, ACT_PASSWORD_CHARS);
    std::u16string passwordAgain = FieldText(page, ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY, ACT_PASSWORD_CHARS);
    // A repeat must be valid as well as equal. Two empty passwords are equal, for example, yet
    // neither passes.
    const bool valid[4] = {
        ActEmailAddressIsValid(email.c_str()),
        ActEmailAddressIsValid(emailAgain.c_str()) && emailAgain == email,
        ActPasswordIsValid(password.c_str()),
        ActPasswordIsValid(passwordAgain.c_str()) && passwordAgain == password,
    };
    // Only after the comparisons above, which still need the text. The size counts 2-byte units,
    // hence the factor.
    OsWipeMemory(password.data(), password.size() * 2);
    OsWipeMemory(passwordAgain.data(), passwordAgain.size() * 2);
    // The loop does not stop at the first invalid field, because every mark has to be brought up
    // to date.
    bool all = true;
    for (uint32_t i = 0; i < 4; ++i) {
        SetMark(FrameGetChild(page, ACT_CR_EMAIL_CHILD_MARK_FIRST + i),
                valid[i] ? ACT_CR_EMAIL_MARK_VALID : ACT_CR_EMAIL_MARK_INVALID);
        all = all && valid[i];
    }
    // The wizard's OnNotify turns this into setting or clearing the next link, and so enables or
    // disables BtnCreate.
    FrameNotify(page, all ? 7 : 8, 0, nullptr);
}

}  // namespace

// Null is not valid. The limit itself is still too short: a password needs at least one UTF-16
// unit more than it. The text must be zero-terminated.
bool ActPasswordIsValid(const char16_t password[]) {
    return password && std::char_traits<char16_t>::length(password) > ACT_CREATE_PASSWORD_MIN_EXCLUSIVE;
}

// Frame procedure of the wizard. Apart from notices of its own children, which end here, messages
// go on to the base procedure after they have been handled.
int32_t ActCreateProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId screen = hdr.frameId;
    Screen* rec = ScreenOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(!*hdr.param, "!*hdr.param");
            rec = new Screen{};
            *hdr.param = reinterpret_cast<uintptr_t>(rec);
            // For this message data points to the creation parameter, which carries the territory.
            // A value of -1 is stored as 0.
            const int32_t territory = int32_t(*static_cast<const uintptr_t*>(data));
            rec->territory = territory == -1 ? 0 : territory;
            FrameRegisterMsg(screen, FRAME_MSG_APP_EVENT);
            FrameRegisterMsg(screen, FRAME_MSG_TEXT_RELOAD);
            FrameRegisterMsg(screen, FRAME_MSG_TICK);
            // Builds the start page's frames, so the record has to be complete and stored by now.
            Update(screen, rec);
            break;
        }
        case FRAME_MSG_TICK:
            if (rec)
                OnTick(screen, rec);
            break;
        case FRAME_MSG_DESTROY:
            // With the slot zeroed afterwards, ScreenOf gives null for any message that still
            // follows.
            delete rec;
            *hdr.param = 0;
            break;
        // Update encodes the title again and reapplies the form.
        case FRAME_MSG_TEXT_RELOAD:
            if (rec)
                Update(screen, rec);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (rec && ActIsChildNotice(screen, n)) {
                OnNotify(screen, rec, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT: {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            // Without a wait box this wizard has no request under way, and the result is left
            // alone.
            if (event.code == ACT_RESULT_CREATE_ACCOUNT && ActLive(screen, ACT_CREATE_CHILD_WAIT))
                OnResult(screen, event);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The start page keeps no state of its own. It reports the choice to the wizard, which decides
// what follows.
int32_t ActCreateLoginProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE: {
            CtlTextSetTextFlags(ActMakeText(page, 0, 6, kTextHeader, u"Header"), 8);
            FrameSetLayer(FrameCreate(page, 0, 4, nullptr, 0, u"ImgBanner"), 1);
            FrameSetLayer(FrameCreate(page, 0, 1, nullptr, 0, u"BorderCreate"), -1);
            ActMakeButton(page, CTL_BTN_STYLE_RADIO, ACT_CREATE_LOGIN_CHILD_BTN_CREATE, kTextStartCreate, u"BtnCreate");
            FrameApplyForm(page, u"ActCreate-CreateLogin");
            break;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // A radio button can report its choice as a click or as a check, and both are passed
            // on as the same notice.
            if (ActIsChildNotice(page, n) && n.childCode == ACT_CREATE_LOGIN_CHILD_BTN_CREATE &&
                (n.notifyId == CTL_BTN_NOTIFY_CLICK || n.notifyId == CTL_BTN_NOTIFY_CHECKED)) {
                FrameNotify(page, 9, 1, nullptr);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The page holds no copy of the input: the edit controls keep the text, and it is read from them
// for each check and again when the wizard asks for it.
int32_t ActCrEmailProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId page = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            EmailPageCreate(page);
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // A hint's code gives its field: for hint 19, 2 * (19 - 17) = 4, so the focus goes to
            // the e-mail field's code plus 4, the password.
            if (ActIsChildNotice(page, n)) {
                // A click on a field's hint: the field takes the keyboard.
                if (n.notifyId == ACT_CR_EMAIL_HINT_NOTIFY_CLICK && n.childCode >= 17 && n.childCode <= 20)
                    FrameSetFocus(FrameGetChild(page, ACT_CR_EMAIL_CHILD_EMAIL + 2 * (n.childCode - 17)));
                else if (n.notifyId == CTL_EDIT_NOTIFY_CHANGED &&
                    (n.childCode == ACT_CR_EMAIL_CHILD_EMAIL || n.childCode == ACT_CR_EMAIL_CHILD_EMAIL_VERIFY ||
                     n.childCode == ACT_CR_EMAIL_CHILD_PASSWORD ||
                     n.childCode == ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY))
                    EmailPageCheck(page);
                return 1;
            }
            break;
        }
        // The caller supplies room for ACT_CR_EMAIL_BUFFER_UNITS units and has to wipe it, as the
        // password is written there in plain text.
        case ACT_CR_EMAIL_MSG_GET: {
            ASSERTMSG(data, "buffer");
            auto* buffer = static_cast<char16_t*>(data);
            // Zeroes fill whatever a short field leaves free, so nothing from earlier use of the
            // buffer remains behind its text. The count is in bytes, two per unit.
            memset(buffer, 0, ACT_CR_EMAIL_BUFFER_UNITS * 2);
            CtlEditGetText(FrameGetChild(page, ACT_CR_EMAIL_CHILD_EMAIL), buffer, kEmailChars);
            CtlEditGetText(FrameGetChild(page, ACT_CR_EMAIL_CHILD_PASSWORD), buffer + kEmailChars, ACT_PASSWORD_CHARS);
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
