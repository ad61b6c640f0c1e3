// The account edit screen: the menu by account kind, and the account web
// page for every change.
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActPlaces.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiInterfaceState.h"

#include <string>
#include <vector>

namespace {

// Runs the account edit screen as a frame procedure driven by two tables. Creating the frame
// allocates a record, kept in the frame's parameter word, and picks the first state from a style
// bit and the shell's login kind and account type. Each state's row gives a title, a form and a
// bit set of child pages, and one update routine brings the children in line with it. A menu
// choice only records a next state, which enables the Next button; pressing Next then opens a web
// page or moves on. Leaving takes several ticks: Back starts a fade, and the parent gets notice 7
// once it has ended.
constexpr uint32_t kUrlAccountPage = 17;
constexpr uint32_t kUrlExplain = 34;
constexpr uint32_t kTextNext = 28;
constexpr uint32_t kTextBack = 27;
constexpr uint32_t kTextReset = 31;
constexpr uint32_t kTextWebTitle = 97913;

// Page flags.
constexpr uint32_t kFocus = 1;
// Ties a button to the pending choice: Update passes this bit and hasNext to ActShowPage, so the
// button is disabled until a menu choice has set a next state.
constexpr uint32_t kEnableWithNext = 4;

// The code serves both as the child's frame code and as its bit number in StateRow::pages, so it
// must stay below 64. The layer and the dialog flag are handed to ActFinishPage when the child is
// made.
struct Page {
    uint32_t code;
    const char16_t* name;
    int32_t layer;
    uint32_t flags;
    bool dialog;
};
// Update walks only this table, so a bit in a state's row without an entry here shows nothing and
// raises no error. A new child needs an entry here, a bit in a row, and a case in MakePage unless
// a bare frame will do.
const Page kPages[] = {
    {ACT_EDIT_CHILD_BOTTOM_BAR, u"BottomBar", -1, 0, false},
    {ACT_EDIT_CHILD_BTN_BACK, u"BtnBack", 1, 0, false},
    {ACT_EDIT_CHILD_BTN_NEXT, u"BtnNext", 1, kEnableWithNext, false},
    {ACT_EDIT_CHILD_BTN_RESET, u"BtnReset", 1, kEnableWithNext, false},
    {ACT_EDIT_CHILD_TOP_BAR_TEXT, u"TopBarText", 1, 0, false},
    {ACT_EDIT_CHILD_PASSWORD_RESET, u"PasswordReset", 0, kFocus, true},
    {ACT_EDIT_CHILD_TYPE_EXPLAIN, u"TypeExplainText", -1, 0, true},
    {ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME, u"TypeAccountNameBtn", 0, 0, false},
    {ACT_EDIT_CHILD_TYPE_PASSWORD, u"TypePasswordBtn", 0, 0, false},
    {ACT_EDIT_CHILD_TYPE_ADDRESS, u"TypeAddressBtn", 0, 0, false},
    {ACT_EDIT_CHILD_EXPLAIN_LINK, u"JolbexExplain", 1, 0, false},
};

// Widened before the shift, so codes from 32 to 63 would work too; the highest in use is 22.
uint64_t Bit(uint32_t code) {
    return uint64_t(1) << code;
}

struct StateRow {
    uint32_t state;
    uint32_t title;
    const char16_t* form;
    uint64_t pages;  // bit per child code
};
// Update ORs these into every row, so the rows need not list them and Back is there in each state.
constexpr uint64_t kAlways = (uint64_t(1) << ACT_EDIT_CHILD_BOTTOM_BAR) | (uint64_t(1) << ACT_EDIT_CHILD_TOP_BAR_TEXT) |
                             (uint64_t(1) << ACT_EDIT_CHILD_BTN_BACK);
constexpr uint64_t kMenuShort = (uint64_t(1) << ACT_EDIT_CHILD_TYPE_EXPLAIN) |
                                (uint64_t(1) << ACT_EDIT_CHILD_TYPE_PASSWORD) |
                                (uint64_t(1) << ACT_EDIT_CHILD_TYPE_ADDRESS) |
                                (uint64_t(1) << ACT_EDIT_CHILD_EXPLAIN_LINK) | (uint64_t(1) << ACT_EDIT_CHILD_BTN_NEXT);
constexpr uint64_t kMenuFull = kMenuShort | (uint64_t(1) << ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME);
// Has no radio buttons, so nothing in this menu sets a next state and Next is shown but stays
// disabled.
constexpr uint64_t kMenuPlatform = (uint64_t(1) << ACT_EDIT_CHILD_TYPE_EXPLAIN) |
                                   (uint64_t(1) << ACT_EDIT_CHILD_EXPLAIN_LINK) |
                                   (uint64_t(1) << ACT_EDIT_CHILD_BTN_NEXT);
// A state without a row cannot become the current one, since Update asserts on it. The values 2 to
// 11 from ActEditMenuNext have none because they stand only as pending choices. States 15 and 17
// draw the same menu but stay separate: the account name button gives 11 in one and 5 in the
// other.
const StateRow kStates[] = {
    {13, 339, u"ActEdit-Base",
     (uint64_t(1) << ACT_EDIT_CHILD_BTN_RESET) | (uint64_t(1) << ACT_EDIT_CHILD_PASSWORD_RESET)},
    {14, 339, u"ActEdit-Base",
     (uint64_t(1) << ACT_EDIT_CHILD_PASSWORD_RESET) | (uint64_t(1) << ACT_EDIT_CHILD_BTN_NEXT)},
    {15, 149, u"ActEdit-TypeDefault", kMenuFull},
    {17, 149, u"ActEdit-TypeDefault", kMenuFull},
    {18, 151, u"ActEdit-TypeDMCoin", kMenuShort},
    {19, 150, u"ActEdit-TypeDMCoin", kMenuShort},
    {20, 152, u"ActEdit-TypeDMCoin", kMenuShort},
    {21, 149, u"ActEdit-TypePlatformNative", kMenuPlatform},
    {22, 153, u"ActEdit-TypeJolbex", kMenuShort},
};

const StateRow* RowOf(uint32_t state) {
    for (const StateRow& row : kStates)
        if (row.state == state)
            return &row;
    return nullptr;
}

// Owned by the frame: made in FRAME_MSG_CREATE, reached through the parameter word, deleted in
// FRAME_MSG_DESTROY.
struct Screen {
    UiInterfaceState state{ACT_EDIT_STATES};
    std::vector<std::string> places;  // as last logged for scripts
    bool closing = false;             // fading out; the parent hears of it once faded
};

// Gives null before the record is stored and after the word is zeroed, which is why message cases
// test rec before using it.
Screen* ScreenOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Screen*>(*hdr.param) : nullptr;
}

FrameId MakePage(FrameId screen, const Page& page) {
    FrameId frame = 0;
    switch (page.code) {
        case ACT_EDIT_CHILD_BTN_NEXT:
            frame = ActMakeButton(screen, 0, page.code, kTextNext, page.name);
            break;
        case ACT_EDIT_CHILD_BTN_BACK:
            frame = ActMakeButton(screen, 0, page.code, kTextBack, page.name);
            break;
        case ACT_EDIT_CHILD_BTN_RESET:
            frame = ActMakeButton(screen, 0, page.code, kTextReset, page.name);
            break;
        case ACT_EDIT_CHILD_TOP_BAR_TEXT:
            frame = FrameCreate(screen, 0, page.code, CtlTextProc, 0, page.name);
            break;
        case ACT_EDIT_CHILD_PASSWORD_RESET:
            frame = FrameCreate(screen, 0, page.code, nullptr, 0, page.name);
            // The title is child 1 of the bare notice frame, not of the screen, so it is shown and
            // hidden with the notice.
            CtlTextSetTextFlags(ActMakeText(frame, 0x24000, 1, kTextWebTitle, u"Title"), 8);
            FrameApplyForm(frame, u"ActEditWeb");
            break;
        case ACT_EDIT_CHILD_TYPE_EXPLAIN:
            frame = ActMakeText(screen, 0, page.code, 136, page.name);
            CtlTextSetTextFlags(frame, 8);
            break;
        case ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME:
            frame = ActMakeButton(screen, CTL_BTN_STYLE_RADIO, page.code, 137, page.name);
            break;
        case ACT_EDIT_CHILD_TYPE_PASSWORD:
            frame = ActMakeButton(screen, CTL_BTN_STYLE_RADIO, page.code, 140, page.name);
            break;
        case ACT_EDIT_CHILD_TYPE_ADDRESS:
            frame = ActMakeButton(screen, CTL_BTN_STYLE_RADIO, page.code, 138, page.name);
            break;
        case ACT_EDIT_CHILD_EXPLAIN_LINK: {
            // The local keeps the characters alive through the call that takes their pointer. The
            // braces end its scope before the default label, as C++ forbids a jump past its
            // initialisation.
            const std::u16string text = TextEncodeId(41047);
            frame = ActMakeMarkup(screen, 0, page.code, text.c_str(), page.name);
            break;
        }
        default:
            frame = FrameCreate(screen, 0, page.code, nullptr, 0, page.name);
            break;
    }
    ActFinishPage(frame, page.dialog, page.layer);
    return frame;
}

// Safe to repeat after any change of state or choice, since it works everything out afresh from
// the record. The current state must have a row in kStates.
void Update(FrameId screen, Screen* rec) {
    const uint32_t state = rec->state.GetState();
    const StateRow* row = RowOf(state);
    ASSERTMSG(row, "m_state.ValidateState(state)");
    const bool hasNext = rec->state.GetNextState() != UiInterfaceState::NONE;
    // In state 21, for example, the row gives codes 9, 16 and 22 and kAlways adds 2, 3 and 12, so
    // six children are shown and the other five are not.
    const uint64_t shown = row->pages | kAlways;
    for (const Page& page : kPages)
        ActShowPage(screen, page.code, {(shown & Bit(page.code)) != 0, (page.flags & kFocus) != 0, (page.flags & kEnableWithNext) != 0}, hasNext,
                    [&] { return MakePage(screen, page); });
    // Must follow the loop, which is what creates the top bar text on the first update.
    CtlTextSetCodedText(FrameGetChild(screen, ACT_EDIT_CHILD_TOP_BAR_TEXT), TextEncodeId(row->title));
    FrameApplyForm(screen, row->form);
}

void OnNotify(FrameId screen, Screen* rec, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME:
        case ACT_EDIT_CHILD_TYPE_PASSWORD:
        case ACT_EDIT_CHILD_TYPE_ADDRESS:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK || n.notifyId == CTL_BTN_NOTIFY_CHECKED) {
                // The choice depends on the current state, which stays as it is: password in state
                // 18 makes 7 pending. A click and a checked notice may both arrive for one press;
                // the second merely sets the same value.
                rec->state.SetNext(ActEditMenuNext(n.childCode, rec->state.GetState()));
                Update(screen, rec);
            }
            break;
        case ACT_EDIT_CHILD_BTN_NEXT: {
            if (n.notifyId != CTL_BTN_NOTIFY_CLICK)
                break;
            const uint32_t next = rec->state.GetNextState();
            // Covers every value the menu buttons yield, from 2 (address in state 15) to 11
            // (account name in state 15). NONE is 0xFFFFFFFF and so falls outside. The pending
            // choice is kept, so Next can be pressed again.
            if (next >= 2 && next <= 11) {
                // The change is made on the account web page; the screen
                // stays where it is.
                ActShellGet().openUrl(kUrlAccountPage);
            } else if (next != UiInterfaceState::NONE && RowOf(next)) {
                rec->state.GoForward();
                Update(screen, rec);
            }
            break;
        }
        case ACT_EDIT_CHILD_EXPLAIN_LINK:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK && n.param == 1)
                ActShellGet().openUrl(kUrlExplain);
            break;
        case ACT_EDIT_CHILD_BTN_BACK:
            // The screen fades out; the parent hears of it once faded.
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK && !rec->closing) {
                // Tested above, so a second click during the fade does not start it again. The
                // tick case polls for the end.
                rec->closing = true;
                ActStartCloseFade(screen);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// The order of the tests is the priority: a reset beats a provider login, which beats the account
// type. With type 8, a reset gives 13, a provider login 21 and any other login 22. Every result
// needs a row in kStates, or the first Update asserts.
uint32_t ActEditInitialState(bool passwordReset, uint32_t loginKind, uint32_t accountType) {
    if (passwordReset)
        return ACT_EDIT_STATE_PASSWORD_RESET;
    if (loginKind == ACT_EDIT_LOGIN_KIND_PROVIDER)
        return ACT_EDIT_STATE_PLATFORM;
    switch (accountType) {
        case 4:
        case 13:
            return 19;
        case 8:
            return 22;
        case 9:
            return 18;
        default:
            return ACT_EDIT_STATE_DEFAULT;
    }
}

// States 18 and 19 give one value for both password and address (7 and 6), while 20 tells them
// apart as 9 and 8. State 22 has its own value only for the address, 10; its password choice takes
// the default 3. A new value outside 2 to 11 would not open the web page from OnNotify.
uint32_t ActEditMenuNext(uint32_t button, uint32_t state) {
    switch (button) {
        case ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME:
            return state == 17 ? 5 : 11;
        case ACT_EDIT_CHILD_TYPE_PASSWORD:
            return state == 18 ? 7 : state == 19 ? 6 : state == 20 ? 9 : 3;
        case ACT_EDIT_CHILD_TYPE_ADDRESS:
            return state == 18 ? 7 : state == 19 ? 6 : state == 20 ? 8 : state == 22 ? 10 : 2;
        default:
            return UiInterfaceState::NONE;
    }
}

int32_t ActEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId screen = hdr.frameId;
    Screen* rec = ScreenOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(!*hdr.param, "!*hdr.param");
            rec = new Screen{};
            *hdr.param = reinterpret_cast<uintptr_t>(rec);
            const ActShell& shell = ActShellGet();
            rec->state.SetState(ActEditInitialState((hdr.styles & ACT_EDIT_STYLE_PASSWORD_RESET) != 0,
                                                    shell.loginKind(), shell.accountType()));
            // The end of the close fade is noticed only on a tick, so without this the parent
            // would not be told that the player left.
            FrameRegisterMsg(screen, FRAME_MSG_TICK);
            Update(screen, rec);
            break;
        }
        case FRAME_MSG_TICK:
            if (rec) {
                ActPlacesLogChanges(screen, &rec->places);
                if (rec->closing && ActCloseFadeEnded(screen)) {
                    // Cleared before the notice, so the next tick cannot send it twice; rec is not
                    // read again after the parent has been called.
                    rec->closing = false;
                    FrameNotify(screen, 7, 0, nullptr);
                }
            }
            break;
        case FRAME_MSG_DESTROY:
            delete rec;
            *hdr.param = 0;
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (rec && ActIsChildNotice(screen, n)) {
                OnNotify(screen, rec, n);
                return 1;
            }
            break;
        }
        case ACT_EDIT_MSG_GET_STATE:
            // Without a record or an out pointer nothing is written, yet the answer is still 1, so
            // callers should initialise their struct.
            if (rec && out)
                *static_cast<ActEditState*>(out) = {rec->state.GetState(), rec->state.GetNextState()};
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
