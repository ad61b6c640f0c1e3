// The in-game window registry (see GmWindows.h).
#include "Game/Ui/Game/View/GmWindows.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstKey.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/View/GmStartMenu.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/UiConstText.h"

#include <string>

namespace {

// Opens, raises, closes and places the in-game windows, each a child frame of the view. A window's
// row in the table below is its identity: the row number plus GM_VIEW_CODE_WINDOW_FIRST is its
// child code, and the same number picks its registered procedure. Whether a window is open is read
// from the frame tree, not stored here. DialogShow is the way in for toggling and reopening, while
// preferences carry visibility and placement from one view to the next. The short names here mark
// table cells with no preference, key, menu item or title.
constexpr uint32_t P = GM_WINDOW_NO_PREF, K = GM_WINDOW_NO_KEY, M = GM_WINDOW_NO_MENU_ITEM, T = GM_WINDOW_NO_TITLE;

// name, class flags, styles, flags, title, key action, menu item, window preference, touch page
const GmWindowDef kWindows[GM_WINDOWS] = {
    {u"AgentCommander0", 0x163, 0x20, 0x1, T, 220, M, 54, 10},
    {u"AgentCommander1", 0x163, 0x20, 0x1, T, 221, M, 55, 0},
    {u"AgentCommander2", 0x163, 0x20, 0x1, T, 222, M, 56, 0},
    {u"AgentCommander3", 0x163, 0x20, 0x1, T, 294, M, 97, 0},
    {u"AgentCommander4", 0x163, 0x20, 0x1, T, 295, M, 98, 0},
    {u"AgentCommander5", 0x163, 0x20, 0x1, T, 296, M, 99, 0},
    {u"AgentCommander6", 0x163, 0x20, 0x1, T, 297, M, 100, 0},
    {u"Announcement", 0x159, 0x20, 0, 823, K, M, P, 0},
    {u"Attributes", 0x159, 0x20, 0x1, 706, 138, 1, 57, 4},
    {u"AutoTourn", 0x159, 0x20, 0, T, K, M, 58, 0},
    {u"DeckBuilder", 0x159, 0x20, 0x1, T, 143, 2, 59, 15},
    {u"Dye", 0x159, 0x20, 0, 56399, K, M, 60, 0},
    {u"FeatBoard", 0x159, 0x20, 0, T, K, M, P, 0},
    {u"Friends", 0x159, 0x20, 0x1, 1343, 185, 4, 61, 1},
    {u"Guild", 0x159, 0x20, 0x1, 1344, 186, 5, 62, 2},
    {u"HairStyle", 0x141, 0x20, 0, 84433, K, M, 63, 0},
    {u"HelpGuide", 0x159, 0x20, 0x1, 69097, 228, 6, 64, 3},
    {u"Inventory", 0x141, 0x20, 0x1, T, 139, 7, 65, 5},
    {u"InvAccount", 0x141, 0x20, 0, 795, K, M, 66, 6},
    {u"InvAggregate", 0x159, 0x20, 0x1, 843, 184, 0, 67, 5},
    {u"InvAuxiliary", 0x141, 0, 0x20, 802, K, M, 68, 7},
    {u"InvEquipSet", 0x141, 0x20, 0, 1161, K, M, P, 0},
    {u"InvUpgrade", 0x141, 0x30, 0, 39909, K, M, 94, 0},
    {u"MapWindow", 0x159, 0x20, 0x1, T, 182, 9, 69, 8},
    {u"MercenaryRoster", 0x141, 0x20, 0, 93655, K, M, P, 0},
    {u"NPCInteract", 0x1, 0x20, 0, T, K, M, P, 0},
    {u"ObserveSelect", 0x159, 0x20, 0x1, 827, 194, 10, 71, 9},
    {u"PartyBattle", 0x159, 0x20, 0, T, K, M, 74, 0},
    {u"PartyContextMenu", 0, 0x20, 0, T, K, M, P, 0},
    {u"PartyMinions", 0x159, 0x20, 0x7, 88052, 253, M, 96, 0},
    {u"PartySearch", 0x159, 0x20, 0x1, 52266, 191, 14, 76, 11},
    {u"PetCommanderPlayer", 0x163, 0x20, 0, T, 223, M, 77, 0},
    {u"PetCommanderHero0", 0x163, 0x20, 0, T, 224, M, 78, 0},
    {u"PetCommanderHero1", 0x163, 0x20, 0, T, 225, M, 79, 0},
    {u"PetCommanderHero2", 0x163, 0x20, 0, T, 226, M, 80, 0},
    {u"PetCommanderHero3", 0x163, 0x20, 0, T, 254, M, 101, 0},
    {u"PetCommanderHero4", 0x163, 0x20, 0, T, 255, M, 102, 0},
    {u"PetCommanderHero5", 0x163, 0x20, 0, T, 256, M, 103, 0},
    {u"PetCommanderHero6", 0x163, 0x20, 0, T, 257, M, 104, 0},
    {u"PvpItemCreate", 0x159, 0x20, 0, 50515, 218, M, 81, 12},
    {u"Quest", 0x159, 0x20, 0x1, 1116, 142, 15, 82, 13},
    {u"Salvage", 0x141, 0x30, 0, 38526, K, M, 83, 0},
    {u"ScoreChart", 0x159, 0x20, 0x1, 1151, 189, 16, 84, 14},
    {u"SelectMission", 0x159, 0x20, 0, 836, K, M, 86, 0},
    {u"DlgSkillCapture", 0x159, 0x20, 0, 860, K, M, P, 0},
    {u"DlgSkillPlace", 0x1, 0x20, 0, T, K, M, P, 0},
    {u"SkillTome", 0x159, 0x20, 0, T, K, M, 87, 0},
    {u"TempltCodeEquip", 0x141, 0x20, 0, 50525, 209, M, P, 0},
    {u"TempltCodeSkill", 0x141, 0x20, 0, 50526, 210, M, P, 0},
    {u"TempltLoadEquip", 0x159, 0x20, 0, 50525, 209, M, 88, 0},
    {u"TempltLoadSkill", 0x159, 0x20, 0, 50526, 210, M, 88, 0},
    {u"TempltManage", 0x159, 0x20, 0, 54203, 211, M, 90, 0},
    {u"TempltSaveEquip", 0x159, 0x20, 0, 50530, 212, M, 91, 0},
    {u"TempltSaveSkill", 0x159, 0x20, 0, 50531, 213, M, 92, 0},
    {u"DlgTrade", 0x141, 0x20, 0, T, K, M, 93, 16},
    {u"Vendor", 0x159, 0x20, 0, T, K, M, P, 0},
    {u"NPCInteract", 0x141, 0x20, 0, T, K, M, P, 0},
    {u"Vote", 0, 0x30, 0, T, K, M, P, 0},
};

// These are row numbers in kWindows, from TempltCodeEquip at 47 to TempltSaveSkill at 53. A row
// added or removed above them shifts the numbers, and this list must follow.
constexpr uint32_t kTemplateToDialog[7] = {47, 48, 49, 50, 51, 52, 53};
constexpr uint32_t kPrefDialogPinning = 103;
// The Vendor row names no preference, so DialogOnPlaced uses this one for it.
constexpr uint32_t kVendorPref = 95;
// The party frame has its own control code and no row in the table, so its preference is named
// here.
constexpr uint32_t kPartyPref = 75;
constexpr uint32_t kGamepadFlags = 0x48;
constexpr uint32_t kChatRefresh = 84;
// The stand-in's size when no form or saved placement places it.
constexpr float kStandInWidth = 360, kStandInHeight = 220;

FrameProc s_procs[GM_WINDOWS] = {};
// While null, GmStartMenuIsItemShown decides which menu items are offered.
bool (*s_menuOffers)(uint32_t) = nullptr;

// A missing service counts as not mobile.
bool Mobile() {
    const GmViewServices& s = GmViewGetServices();
    return s.isMobilePlatform && s.isMobilePlatform();
}

bool PrefsReady() {
    return PrefIsInitialized();
}

void StoreVisible(const GmWindowDef& def, bool show) {
    // Rows without the remember flag or a usable preference, and calls before the preferences are
    // up, store nothing.
    if ((def.flags & GM_WINDOW_FLAG_REMEMBER) && def.windowPref < PREF_WINDOWS && PrefsReady())
        PrefSetWindowVisible(def.windowPref, show);
}

// The inverse of adding GM_VIEW_CODE_WINDOW_FIRST: that code plus 17 gives 17, the Inventory row.
// GM_WINDOWS means the code is no registry window's.
uint32_t DialogOfCode(uint32_t code) {
    return code >= GM_VIEW_CODE_WINDOW_FIRST && code < GM_VIEW_CODE_WINDOW_FIRST + GM_WINDOWS
               ? code - GM_VIEW_CODE_WINDOW_FIRST
               : GM_WINDOWS;
}

// Logs the window's end whichever way it goes (its close button, Escape,
// the registry, the view's destruction). A window the player closes (its
// close button, Escape, closing all) is remembered as closed, as one the
// registry closes is; one that ends with the view stays remembered as open,
// so that it opens again with the next map's view.
int32_t TrackProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_DESTROY || hdr.msgId == FRAME_MSG_CLOSE) {
        // One procedure serves all the windows, so the row is worked out from the frame's child
        // code.
        const uint32_t dialog = DialogOfCode(FrameGetChildCode(hdr.frameId));
        // Only a close message stores the window as closed. Destruction is just logged, which
        // keeps a window that ends with its view remembered as open.
        if (dialog < GM_WINDOWS && hdr.msgId == FRAME_MSG_CLOSE)
            StoreVisible(kWindows[dialog], false);
        else if (dialog < GM_WINDOWS)
            LogWrite(LOG_DEBUG, u"Window: %s closed", kWindows[dialog].name);
    }
    // The message is only watched here and goes on to the base in either case.
    return FrameCallBase(hdr, data, out);
}

void SetKeyText(FrameId window, uint32_t keyAction) {
    if (keyAction == GM_WINDOW_NO_KEY)
        return;
    uint32_t enumIndex = 0, osKey = 0;
    // An action with no key bound leaves the hotkey text untouched.
    if (!FrameEnumOsKey(keyAction, &enumIndex, &osKey))
        return;
    ConstCodedText name;
    if (ConstKeyGetText(osKey, &name))
        FrameSetHotkeyText(window, UiConstTextEncode(name));
}

void SetCaption(FrameId window, const GmWindowDef& def) {
    // Rows marked T have no text id and show the table's own name as literal text.
    if (def.titleText < GM_WINDOW_NO_TITLE)
        FrameSetTitle(window, TextEncodeId(def.titleText));
    else
        FrameSetTitle(window, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, def.name)}));
    SetKeyText(window, def.keyAction);
}

// Takes 0 and frames that are already gone, so callers need not check first.
void Destroy(FrameId window) {
    if (window && FrameIsValid(window))
        FrameDestroy(window);
}

}  // namespace

const GmWindowDef& GmWindowGetDef(uint32_t dialog) {
    ASSERTMSG(dialog < GM_WINDOWS, "dialog < arrsize(s_floatingDialogs)");
    return kWindows[dialog];
}

uint32_t GmWindowClassFlags(uint32_t dialog, bool pinning) {
    const GmWindowDef& def = GmWindowGetDef(dialog);
    // Pinning is dropped when it is turned off or when the row has no window preference.
    // Announcement, for one, has none and never gets the pin flag.
    if (def.windowPref >= GM_WINDOW_NO_PREF || !pinning)
        return def.classFlags & ~uint32_t(UI_CTL_DLG_PIN);
    return def.classFlags;
}

void GmViewRegisterWindowProc(uint32_t dialog, FrameProc proc) {
    ASSERTMSG(dialog < GM_WINDOWS, "dialog < arrsize(s_floatingDialogs)");
    s_procs[dialog] = proc;
}

FrameProc GmViewGetWindowProc(uint32_t dialog) {
    // Out of range gives null here, where registering asserts.
    return dialog < GM_WINDOWS ? s_procs[dialog] : nullptr;
}

uint32_t GmWindowOfTouchPage(uint32_t page) {
    if (page == GM_WINDOW_NO_PAGE)
        return GM_WINDOWS;
    // The first row with the page wins: page 5 is on both Inventory (row 17) and InvAggregate (row
    // 19) and gives Inventory.
    for (uint32_t dialog = 0; dialog < GM_WINDOWS; ++dialog)
        if (kWindows[dialog].touchPage == page)
            return dialog;
    return GM_WINDOWS;
}

int32_t GmWindowStandInProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

void GmWindowsSetMenuOffers(bool (*offers)(uint32_t menuItem)) {
    s_menuOffers = offers;
}

FrameId DialogGetFrame(FrameId view, uint32_t dialog) {
    // Checked here so that callers can pass a zero view or a row past the end and get 0 back.
    if (!view || dialog >= GM_WINDOWS)
        return 0;
    return FrameGetChild(view, dialog + GM_VIEW_CODE_WINDOW_FIRST);
}

FrameId DialogShow(FrameId view, uint32_t dialog, bool show, uintptr_t param) {
    // The nested call names another window, so it does not come through this branch again.
    if (Mobile() && dialog == GM_WINDOW_INVENTORY) {
        // On a phone the inventory comes with all bags.
        DialogShow(view, GM_WINDOW_ALL_BAGS, show, 1);
        // Being nonzero, this also makes an inventory that is already open be rebuilt instead of
        // raised.
        param = 1;
    }
    const GmWindowDef& def = GmWindowGetDef(dialog);
    // Stored here because the destruction below sends no close message through this code, and
    // TrackProc stores on a close message only.
    StoreVisible(def, show);
    FrameId window = DialogGetFrame(view, dialog);
    if (!show) {
        Destroy(window);
        return 0;
    }
    if (window) {
        // The parameter reaches a window only when it is created. Without one the open window is
        // raised as it is; with one it has to be replaced.
        if (!param) {
            FrameActivatePopup(window);
            if (!(def.flags & GM_WINDOW_FLAG_NO_FOCUS))
                FrameSetGamepadFocus(window);
            return window;
        }
        // The old window must go first, as the new one takes the same child code.
        Destroy(window);
    }
    const uint32_t code = dialog + GM_VIEW_CODE_WINDOW_FIRST;
    ASSERTMSG(code < GM_VIEW_CODES_MAPPED, "controlCode < CONTROL_DIRECTLY_MAPPED_TERM");
    const FrameProc proc = s_procs[dialog] ? s_procs[dialog] : GmWindowStandInProc;
    window = FrameCreate(view, def.styles, code, proc, param, def.name);
    FrameSubclass(window, TrackProc, 0);
    FrameSetGamepadFlags(window, kGamepadFlags, 0);
    // A window under any hide reason is still created, but it is not shown and takes no gamepad
    // focus.
    if (GmViewGetHideMask(code))
        FrameShow(window, false);
    else if (!(def.flags & GM_WINDOW_FLAG_NO_FOCUS))
        FrameSetGamepadFocus(window);
    // The preferences are checked first, as the pinning flag is read from them; until they are up,
    // windows come without the pin.
    const uint32_t classFlags = GmWindowClassFlags(dialog, PrefsReady() && PrefGetFlag(kPrefDialogPinning));
    FrameSubclass(window, UiCtlDlgProc, classFlags);
    SetCaption(window, def);
    if (!s_procs[dialog]) {
        // The stand-in has no content to measure: a plain size in the middle
        // of the view until a form or a saved placement says otherwise.
        // (On an axis anchored on neither side the offsets are the edges'
        // distances from the parent's centre.)
        FrameSetPosition(window, {0, kStandInWidth / 2, kStandInHeight / 2, kStandInWidth / 2,
                                  kStandInHeight / 2});
    }
    // The form is applied to the view and has to come before the saved placement, so that the
    // player's own placement has the last word.
    FrameApplyForm(view, u"GmView-Dialog");
    // A stand-in keeps its plain size: a saved placement sizes a window
    // that is not resizable to its content, which a stand-in lacks.
    if (def.windowPref < GM_WINDOW_NO_PREF && s_procs[dialog])
        DialogApplySavedPlacement(window, classFlags & UI_CTL_DLG_SIZE_X, classFlags & UI_CTL_DLG_SIZE_Y,
                                  def.windowPref);
    LogWrite(LOG_DEBUG, u"Window: %s opened", def.name);
    return window;
}

FrameId DialogToggle(FrameId view, uint32_t dialog, uintptr_t param) {
    const GmWindowDef& def = GmWindowGetDef(dialog);
    // On the touch layout a window with a page stands for the whole touch menu: an open menu
    // closes whatever page it shows, and a closed one opens at this window's page. The parameter
    // is not used there.
    if (GmViewIsMobileHud() && def.touchPage != GM_WINDOW_NO_PAGE)
        return DialogShowTouchMenu(view, !FrameGetChild(view, GM_VIEW_CODE_TOUCH_MENU), def.touchPage);
    return DialogShow(view, dialog, !DialogGetFrame(view, dialog), param);
}

FrameId DialogShowTouchMenu(FrameId view, bool show, uint32_t page) {
    FrameId menu = FrameGetChild(view, GM_VIEW_CODE_TOUCH_MENU);
    if (!show) {
        if (menu)
            LogWrite(LOG_DEBUG, "Game view: the touch menu closed");
        Destroy(menu);
        return 0;
    }
    // An open menu is only raised. The page asked for matters at creation alone, where it is the
    // create parameter.
    if (menu) {
        FrameActivatePopup(menu);
        return menu;
    }
    const FrameProc proc = GmViewGetHudProc(GM_VIEW_CODE_TOUCH_MENU);
    menu = FrameCreate(view, 0x320, GM_VIEW_CODE_TOUCH_MENU, proc ? proc : GmWindowStandInProc, page,
                       u"MobileMenu");
    FrameSetLayer(menu, 7);
    FrameSetGamepadFocus(menu);
    FrameApplyForm(view, u"GmView-Dialog");
    return menu;
}

void DialogCloseNpcWindows(FrameId view) {
    for (uint32_t dialog : {GM_WINDOW_NPC, GM_WINDOW_PARTY_MENU, GM_WINDOW_NPC_SERVICE}) {
        const GmWindowDef& def = kWindows[dialog];
        // These windows are destroyed, not closed, so TrackProc would not store them as closed.
        StoreVisible(def, false);
        Destroy(DialogGetFrame(view, dialog));
    }
}

bool DialogCloseAll(FrameId view, bool keepMinions) {
    bool closed = false;
    for (uint32_t dialog = 0; dialog < GM_WINDOWS; ++dialog) {
        // The trade window is never closed from here; the minions' window stays when the caller
        // asks for it.
        if (dialog == GM_WINDOW_TRADE || (keepMinions && dialog == GM_WINDOW_MINIONS))
            continue;
        const FrameId window = DialogGetFrame(view, dialog);
        if (!window)
            continue;
        // Takes the gamepad focus off a window that is about to go, instead of leaving it there
        // during the close.
        if (keepMinions && FrameGetGamepadFocus() == window)
            FrameSetGamepadFocus(0);
        // A hidden window stays open and does not count towards the result. Closing goes through
        // TrackProc, so these windows are remembered as closed.
        if (FrameIsShown(window)) {
            FrameClose(window);
            closed = true;
        }
    }
    // Sent even when no window was closed.
    if (const FrameId chat = FrameGetChild(view, GM_VIEW_CODE_CHAT))
        FrameSend(chat, kChatRefresh, nullptr, nullptr);
    return closed;
}

void DialogApplySavedPlacement(FrameId frame, bool widthResizable, bool heightResizable, uint32_t windowPref) {
    // The touch layout neither reads nor writes placements, so the ones saved for the other layout
    // stay as they are.
    if (GmViewIsMobileHud() || windowPref >= PREF_WINDOWS || !PrefsReady())
        return;
    PrefWindowState state;
    PrefGetWindow(windowPref, &state);
    if (state.flags & 0x2)
        return;  // the default placement: the form's
    // The two records hold y in opposite order: the state's y2 becomes the position's y0 and its
    // y1 the position's y1. DialogSavePlacement swaps them back, and the two must change together.
    FramePosition pos = {GmViewAnchorsFromState(state.flags), state.x1, state.y2, state.x2, state.y1};
    FrameSetPosition(frame, pos);
    // A width of 0 leaves the size to the window's content, so a saved width does not stick to a
    // window the player cannot resize. The height works the same way.
    if (!widthResizable)
        FrameSetWidth(frame, 0);
    if (!heightResizable)
        FrameSetHeight(frame, 0);
}

void DialogSavePlacement(FrameId frame, uint32_t windowPref) {
    if (GmViewIsMobileHud() || windowPref >= PREF_WINDOWS || !PrefsReady())
        return;
    FramePosition pos;
    FrameGetPosition(frame, &pos);
    PrefWindowState state;
    // The old state is read first for its bits 0x1 and 0x40, which a frame position does not carry
    // and which would be lost otherwise.
    PrefGetWindow(windowPref, &state);
    // Anchor flags back to state flags (the inverse of GmViewAnchorsFromState).
    uint32_t flags = state.flags & (0x1 | 0x40);
    // With this bit set, DialogApplySavedPlacement returns early next time and leaves the window
    // to the form.
    if (pos.flags & FRAME_ANCHOR_FORM)
        flags |= 0x2;
    // A frame anchored near in x and far in y, for example, adds 0x4 and 0x8, giving 0xC on top of
    // the kept bits.
    if (pos.flags & FRAME_ANCHOR_X_NEAR)
        flags |= 0x4;
    if (pos.flags & FRAME_ANCHOR_Y_FAR)
        flags |= 0x8;
    if (pos.flags & FRAME_ANCHOR_X_FAR)
        flags |= 0x10;
    if (pos.flags & FRAME_ANCHOR_Y_NEAR)
        flags |= 0x20;
    const PrefWindowState saved = {flags, pos.x0, pos.y1, pos.x1, pos.y0};
    PrefSetWindow(windowPref, &saved);
}

// The title and key text are worked out when they are set, so open windows need this to pick up a
// changed key binding.
void DialogRefreshCaptions(FrameId view) {
    for (uint32_t dialog = 0; dialog < GM_WINDOWS; ++dialog)
        if (const FrameId window = DialogGetFrame(view, dialog))
            SetCaption(window, kWindows[dialog]);
}

void DialogOnPlaced(FrameId view, FrameId frame) {
    // Takes any frame, but only a live direct child of the view has a code that means something
    // here.
    if (!frame || !FrameIsValid(frame) || FrameGetParent(frame) != view)
        return;
    const uint32_t code = FrameGetChildCode(frame);
    const uint32_t dialog = DialogOfCode(code);
    // Has to be asked first: the Vendor row has no preference, so the general case below would
    // pass it over.
    if (dialog == GM_WINDOW_VENDOR)
        DialogSavePlacement(frame, kVendorPref);
    else if (dialog < GM_WINDOWS && kWindows[dialog].windowPref < GM_WINDOW_NO_PREF && s_procs[dialog])
        DialogSavePlacement(frame, kWindows[dialog].windowPref);  // (a stand-in's is not the window's)
    else if (code == GM_VIEW_CODE_PARTY && !GmViewIsMobileHud())
        DialogSavePlacement(frame, kPartyPref);
}

void DialogReopenRemembered(FrameId view) {
    // Without preferences nothing is known to have been open.
    if (!PrefsReady())
        return;
    for (uint32_t dialog = 0; dialog < GM_WINDOWS; ++dialog) {
        const GmWindowDef& def = kWindows[dialog];
        if (!(def.flags & GM_WINDOW_FLAG_REMEMBER) || def.windowPref >= PREF_WINDOWS)
            continue;
        // A window without a menu item comes back only if its row asks for that with the reopen
        // flag.
        if (def.menuItem == GM_WINDOW_NO_MENU_ITEM && !(def.flags & GM_WINDOW_FLAG_REOPEN))
            continue;
        if (!PrefIsWindowVisible(def.windowPref))
            continue;
        // A window whose menu item is not offered now is passed over without being stored as
        // closed, so a later view can still bring it back.
        if (def.menuItem != GM_WINDOW_NO_MENU_ITEM &&
            !(s_menuOffers ? s_menuOffers(def.menuItem) : GmStartMenuIsItemShown(def.menuItem)))
            continue;
        DialogShow(view, dialog, true, 0);
    }
}

uint32_t TemplatesDialogToRegistry(uint32_t templatesDialog) {
    ASSERTMSG(templatesDialog < 7, "templatesDialog < arrsize(templateToDialogMap)");
    // Dialog 0 gives row 47 and dialog 6 gives row 53; anything higher would read past the list,
    // hence the assertion.
    return kTemplateToDialog[templatesDialog];
}
