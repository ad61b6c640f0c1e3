// The options window, the game menu and the root's menu class (see
// DlgOptions.h).
#include "Game/Ui/Dialog/DlgOptions.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstKey.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiDlgCustomize.h"
#include "Game/Ui/Dialog/DlgGameMenu.h"
#include "Game/Ui/Dialog/DlgOptGr.h"
#include "Game/Ui/Dialog/DlgOptPages.h"
#include "Game/Ui/Dialog/DlgOptionsPlaces.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>

namespace {

// Runs the options window and opens it or the game menu when a key or message asks for one.
// UiOptionsInstall gives a root frame the class UiRootMenuProc, which turns hotkeys and open
// messages into actions; UiOptionsOnActionInState then decides from the UI state which window may
// be created or closed. The window's own procedure builds the tabs from kPages, lays them out and
// saves the window's place after a move or resize. The last page shown is kept in a static
// variable, so it outlives the window but not the program.
constexpr uint32_t kTextCaption = 1345;
constexpr uint32_t kTextVersion = 1346;
constexpr uint32_t kDialogFlags = UI_CTL_DLG_CLOSE | UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y | UI_CTL_DLG_TITLE;
constexpr uint32_t kGamepadNavigation = 8;

// Describes one tab. A scrolled page sits inside a view and a list, so both AddPage and
// DlgOptionsGetPage have to act on that flag in the same way.
struct PageInfo {
    FrameProc proc;
    uint32_t tabTextId;
    bool scrolled;
    bool gameOnly;  // absent (a disabled tab) outside the game world
};
// The position in this table is the page number used for tabs, for s_lastPage and for
// DlgOptionsGetPage, so its order must agree with the DLG_OPTIONS_PAGE constants.
const PageInfo kPages[DLG_OPTIONS_PAGES] = {
    {DlgOptGeneralProc, 38697, true, false},
    {DlgOptGrProc, 38700, true, false},
    {DlgOptSoundProc, 38701, true, false},
    {DlgKeyProc, 38699, false, true},
    {DlgCustomizeProc, 38698, false, true},
    {DlgOptGamepadProc, 79605, true, false},
};

// Page to select the next time the window opens. The notify handler updates it, except in a window
// opened for customizing.
uint32_t s_lastPage = 0;
DlgOptionsHooks s_hooks = {};

int32_t GameClientTerritory() {
    return NetGameClientGetAccountTerritory();
}

// The window has separate saved places before and inside the game, so moving it in one does not
// move it in the other.
uint32_t WindowPref(FrameId frameId) {
    return FrameTestStyles(frameId, DLG_OPTIONS_STYLE_PREGAME) ? DLG_OPTIONS_PREF_WINDOW_PREGAME
                                                               : DLG_OPTIONS_PREF_WINDOW_GAME;
}

// Receivers get a pointer to a local 32-bit value, so they must not keep that pointer.
void BroadcastCustomizeShown(bool shown) {
    uint32_t value = shown;
    FrameBroadcast(UI_MSG_OPTIONS_CUSTOMIZE_SHOWN, &value, nullptr);
}

// The frame that carries the menu class, and with it the options window and
// the game menu (the top frame until one is installed).
FrameId s_menuRoot;

// The installed frame may have been destroyed since, so it is checked at each use before the top
// frame is taken instead.
FrameId MenuRoot() {
    return s_menuRoot && FrameIsValid(s_menuRoot) ? s_menuRoot : FrameGetRoot();
}

// Where no form file gives the window and the menu a place: both centred;
// the window's default size is also the smallest the player can make it.
void RegisterDefaultForm() {
    const uint32_t size[2] = {1024, 768};
    const FrameFormControl controls[2] = {
        {UI_ROOT_CHILD_OPTIONS, 0, 0, 600, 620, FRAME_FORM_HCENTRE | FRAME_FORM_VCENTRE, 480, 400},
        {UI_ROOT_CHILD_GAME_MENU, 0, 0, 240, 220, FRAME_FORM_HCENTRE | FRAME_FORM_VCENTRE, 240, 220},
    };
    FrameRegisterForm(u"UiOptions", size, 2, controls);
}

// Adds one tab in one of three forms: disabled without a page, a page directly in the tab, or a
// page inside a scrolling view.
void AddPage(FrameId pages, uint32_t index, FrameProc proc) {
    const PageInfo& info = kPages[index];
    const std::u16string label = TextEncodeId(info.tabTextId);
    if (!proc) {
        // The tab is still added under its own index, so the numbers of the other pages do not
        // shift when one is unavailable.
        CtlPageAddPage(pages, label.c_str(), 0, int32_t(index), nullptr, 0);
        CtlPageEnablePage(pages, int32_t(index), false);
        return;
    }
    if (!info.scrolled) {
        CtlPageAddPage(pages, label.c_str(), 0, int32_t(index), proc, 0);
        return;
    }
    const FrameId view = CtlPageAddPage(pages, label.c_str(), 0x20000, int32_t(index), UiCtlViewProc, 0);
    const FrameId list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
    // The list item gets the page index as its code; DlgOptionsGetPage uses the same number to
    // find the page again.
    CtlFrameListAddItem(list, 0, index, proc, 0);
}

// Builds the version line and the tabs, chooses the first page and then puts the window where it
// was last left.
void Create(FrameId frameId) {
    FrameSetGamepadFlags(frameId, kGamepadNavigation, 0);
    const FrameId version = FrameCreate(frameId, 0, DLG_OPTIONS_CODE_VERSION, CtlTextProc, 0, nullptr);
    CtlTextSetCodedText(version, TextEncode(kTextVersion, {TextParam::Num(TEXT_PARAM_NUM1, ProgramGetBuild()),
                                                           TextParam::Str(TEXT_PARAM_LITERAL1, ProgramGetShortName())}));
    CtlTextSetTextFlags(version, 16);
    const FrameId pages = FrameCreate(frameId, CTL_PAGE_STYLE_WRAP_TABS, DLG_OPTIONS_CODE_PAGES, UiCtlPageProc, 0,
                                      nullptr);
    const bool pregame = FrameTestStyles(frameId, DLG_OPTIONS_STYLE_PREGAME) != 0;
    // The loop stops before the gamepad page, which is added separately and only with its feature.
    // Before the game, a gameOnly page is passed as null and so becomes a disabled tab.
    for (uint32_t index = 0; index < DLG_OPTIONS_PAGE_GAMEPAD; ++index)
        AddPage(pages, index, pregame && kPages[index].gameOnly ? nullptr : kPages[index].proc);
    if (ClientFeatureIsEnabled(CLIENT_FEATURE_GAMEPAD))
        AddPage(pages, DLG_OPTIONS_PAGE_GAMEPAD, kPages[DLG_OPTIONS_PAGE_GAMEPAD].proc);

    if (FrameTestStyles(frameId, DLG_OPTIONS_STYLE_CUSTOMIZE)) {
        CtlPageSelect(pages, DLG_OPTIONS_PAGE_CUSTOMIZE);
        BroadcastCustomizeShown(true);
    } else if (CtlPageIsPageEnabled(pages, int32_t(s_lastPage))) {
        CtlPageSelect(pages, int32_t(s_lastPage));
        BroadcastCustomizeShown(s_lastPage == DLG_OPTIONS_PAGE_CUSTOMIZE);
    }

    PrefWindowState state;
    PrefGetWindow(WindowPref(frameId), &state);
    // Bit 0 only records visibility, as DlgOptionsSavePosition writes it, so it is masked out
    // before the test. A record whose other flags differ is not used as a place.
    if ((state.flags & ~1u) == DLG_OPTIONS_PLACE_FLAGS) {
        FrameSetPosition(frameId, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR, state.x1, state.y1, state.x2, state.y2});
    }
}

// The record's x0..y1 is the outer rect, which takes in the dialog's title
// bar and its close button: the children fill the client rect only.
void Layout(FrameId frameId, const FrameLayoutRec& rec) {
    const float width = rec.clientWidth, height = rec.clientHeight;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(width > 0) || !(height > 0))
        return;
    float y = 0;
    if (const FrameId version = FrameGetChild(frameId, DLG_OPTIONS_CODE_VERSION)) {
        const MathVec2 size = FrameMeasure(version, {width, height});
        FrameSetRect(version, {0, y}, {std::min(size.x, width), std::min(size.y, height)});
        y += std::min(size.y, height);
    }
    if (const FrameId pages = FrameGetChild(frameId, DLG_OPTIONS_CODE_PAGES))
        FrameSetRect(pages, {0, y}, {width, height - y});
}

}  // namespace

const DlgOptionsHooks& DlgOptionsGetHooks() {
    return s_hooks;
}

// Passing null drops all hooks. The territory hook is then filled with the game client's own
// function, so callers can rely on it after this call.
void DlgOptionsSetHooks(const DlgOptionsHooks* hooks) {
    s_hooks = hooks ? *hooks : DlgOptionsHooks{};
    if (!s_hooks.getAccountTerritory)
        s_hooks.getAccountTerritory = GameClientTerritory;
}

uint32_t DlgOptionsGetLastPage() {
    return s_lastPage;
}

void DlgOptionsResetLastPage() {
    s_lastPage = 0;
}

// Returns the page's own frame, or 0 if the window has no page control, the number is out of range
// or the page has no frame. For a scrolled page the tab's frame is only the view, so the search
// goes on through its list.
FrameId DlgOptionsGetPage(FrameId window, uint32_t page) {
    const FrameId pages = FrameGetChild(window, DLG_OPTIONS_CODE_PAGES);
    if (!pages || page >= DLG_OPTIONS_PAGES)
        return 0;
    const FrameId frame = CtlPageGetPageFrame(pages, int32_t(page));
    if (!frame || !kPages[page].scrolled)
        return frame;
    const FrameId list = CtlViewGetContentFrame(frame);
    return list ? CtlFrameListGetItemFrameId(list, page) : 0;
}

// Stores edges and not a size: offset 100, 80 with size 600 by 620 is saved as 100, 80, 700, 700.
// The record is written whole, so the visible and extra flags are read from the preference first
// and carried over.
void DlgOptionsSavePosition(FrameId frameId, uint32_t windowPref) {
    MathVec2 offset = {}, size = {};
    FrameGetMetrics(frameId, &offset, &size, nullptr, nullptr);
    const uint32_t extra = PrefGetWindowExtraFlag(windowPref) ? 0x40 : 0;
    const uint32_t visible = PrefIsWindowVisible(windowPref) ? 1 : 0;
    // Edges in root units, the vertical ones upwards from the root's bottom.
    const PrefWindowState state = {DLG_OPTIONS_PLACE_FLAGS | visible | extra, offset.x, offset.y, offset.x + size.x,
                                   offset.y + size.y};
    PrefSetWindow(windowPref, &state);
}

// Adds its own work to the messages and then passes every one of them on to the base class,
// handled or not.
int32_t DlgOptionsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        Create(frameId);
        DlgOptionsForgetPlaces();
        FrameRegisterMsg(frameId, FRAME_MSG_TICK);
        break;
    case FRAME_MSG_TICK:
        DlgOptionsLogPlaces(frameId);
        break;
    case FRAME_MSG_DESTROY:
        LogWrite(LOG_DEBUG, "Options: closed");
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->childCode == DLG_OPTIONS_CODE_PAGES && rec->notifyId == CTL_PAGE_NOTIFY_SELECT) {
            const int32_t page = CtlPageGetCurrent(FrameGetChild(frameId, DLG_OPTIONS_CODE_PAGES));
            // A window opened for customizing leaves s_lastPage alone, so the next ordinary
            // opening returns to the page the player had chosen. A negative number means no
            // current page and must not reach the unsigned variable.
            if (!FrameTestStyles(frameId, DLG_OPTIONS_STYLE_CUSTOMIZE) && page >= 0)
                s_lastPage = uint32_t(page);
            // Sent on each selection, so leaving the customize page reports false just as entering
            // it reports true.
            BroadcastCustomizeShown(page == int32_t(DLG_OPTIONS_PAGE_CUSTOMIZE));
        }
        break;
    }
    case FRAME_MSG_LAYOUT:
        if (data)
            Layout(frameId, *static_cast<const FrameLayoutRec*>(data));
        break;
    // Saved once the drag is over and not at every step of it.
    case FRAME_MSG_MOVE_END:
    case FRAME_MSG_SIZE_END:
        DlgOptionsSavePosition(frameId, WindowPref(frameId));
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Takes the UI state as an argument, so the decision does not depend on the global state;
// UiOptionsOnAction supplies the current one.
void UiOptionsOnActionInState(FrameId screenFrame, uint32_t action, uint32_t uiState) {
    const FrameId root = screenFrame ? screenFrame : MenuRoot();
    if (action == CONST_KEY_MENU) {
        if (uiState == UI_STATE_ACCOUNT || uiState == UI_STATE_PREGAME_LOGIN || uiState == UI_STATE_LOADING ||
            uiState == UI_STATE_GAME_LEAVING)
            return;
        // An open menu is replaced by a new one, not toggled, and the new menu is given the
        // current state.
        if (const FrameId old = FrameGetChild(root, UI_ROOT_CHILD_GAME_MENU))
            FrameDestroy(old);
        const FrameId menu = FrameCreate(root, 0x30, UI_ROOT_CHILD_GAME_MENU, UiGameMenuProc, uiState, u"GameMenu");
        FrameSubclass(menu, UiCtlDlgProc, 0);
        RegisterDefaultForm();
        FrameApplyForm(root, u"UiOptions");
        FrameSetGamepadFocus(menu);
        return;
    }
    if (action != CONST_KEY_OPTIONS && action != CONST_KEY_CUSTOMIZE)
        return;
    if (uiState == UI_STATE_LOADING || uiState == UI_STATE_NONE)
        return;
    uint32_t styles = FRAME_STYLE_POPUP;
    // In the game both keys work, and the customize key adds its style. In the other states that
    // get this far the customize key does nothing and the options key opens the pregame form.
    if (uiState == UI_STATE_GAME)
        styles |= action == CONST_KEY_CUSTOMIZE ? uint32_t(DLG_OPTIONS_STYLE_CUSTOMIZE) : 0u;
    else if (action == CONST_KEY_CUSTOMIZE)
        return;
    else
        styles |= DLG_OPTIONS_STYLE_PREGAME;
    // Both keys share this one child, so either closes an open window. Pressing customize while
    // the ordinary options are showing therefore only closes them; a second press opens the
    // customize form.
    if (const FrameId old = FrameGetChild(root, UI_ROOT_CHILD_OPTIONS)) {
        FrameDestroy(old);
        return;
    }
    const FrameId window = FrameCreate(root, styles, UI_ROOT_CHILD_OPTIONS, DlgOptionsProc, 0, u"Options");
    FrameSubclass(window, UiCtlDlgProc, kDialogFlags);
    FrameSetTitle(window, TextEncodeId(kTextCaption));
    uint32_t enumIndex = 0, osKey = 0;
    // Shows the key bound to the options action, even when the customize key opened the window.
    // Without a bound key or a name for it, no hotkey text is set.
    if (FrameEnumOsKey(CONST_KEY_OPTIONS, &enumIndex, &osKey)) {
        ConstCodedText name;
        if (ConstKeyGetText(osKey, &name))
            FrameSetHotkeyText(window, UiConstTextEncode(name));
    }
    RegisterDefaultForm();
    FrameApplyForm(root, u"UiOptions");
    FrameSetGamepadFocus(window);
}

void UiOptionsOnAction(FrameId screenFrame, uint32_t action) {
    UiOptionsOnActionInState(screenFrame, action, UiGetState());
}

// Returns 1 for what it handles, which keeps those messages from the base class; other keys and
// notifications pass through.
int32_t UiRootMenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        for (uint32_t key : {CONST_KEY_MENU, CONST_KEY_OPTIONS, CONST_KEY_CUSTOMIZE})
            FrameRegisterHotkey(hdr.frameId, key, 4);
        FrameRegisterMsg(hdr.frameId, UI_MSG_OPEN_GAME_MENU);
        FrameRegisterMsg(hdr.frameId, UI_MSG_OPEN_OPTIONS);
        break;
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        if (rec && (rec->key == CONST_KEY_MENU || rec->key == CONST_KEY_OPTIONS || rec->key == CONST_KEY_CUSTOMIZE)) {
            UiOptionsOnAction(hdr.frameId, rec->key);
            return 1;
        }
        break;
    }
    case UI_MSG_OPEN_GAME_MENU:
        UiOptionsOnAction(hdr.frameId, CONST_KEY_MENU);
        return 1;
    case UI_MSG_OPEN_OPTIONS:
        UiOptionsOnAction(hdr.frameId, CONST_KEY_OPTIONS);
        return 1;
    case FRAME_MSG_NOTIFY:
        // Choices made in the game menu arrive here because the menu is a child of this frame.
        if (DlgGameMenuOnChoice(hdr.frameId, static_cast<const FrameNotifyRec*>(data)))
            return 1;
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void UiOptionsInstall(FrameId uiRoot) {
    const FrameId root = uiRoot ? uiRoot : FrameGetRoot();
    // The class test makes a repeated install harmless; a second copy of the class would register
    // the hotkeys and messages again.
    if (root && !FrameHasClass(root, UiRootMenuProc))
        FrameSubclass(root, UiRootMenuProc, 0);
    // Recorded even when the class was already there, so the latest install decides where MenuRoot
    // puts the windows.
    s_menuRoot = root;
}
