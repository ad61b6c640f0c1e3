// The mercenary roster window (see GmMercenaryRoster.h); its picker and
// preview are in GmMercenaryFigures.cpp.
#include "Game/Ui/Game/GmMercenaryRoster.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstChar.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmNameConfirm.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr uint32_t kTextDismiss = 93651, kTextCancel = 24, kTextHire = 93650;
constexpr uint32_t kButtonStyles = 0x40000, kSpinnerStyles = 0x8000, kPreviewStyles = 0x1040;
constexpr uint32_t kConfirmStyles = 48;
constexpr float kGap = 6, kButtonHeight = 28, kButtonWidth = 96, kTextHeight = 20;

// Defaults over the client modules ---------------------------------------------

// The hero pool's record: its own look is the mercenary (a dismissal
// clears it); the record's first full word is the appearance it copies.
bool DefaultMercenary(uint32_t hero, GmMercenary* out) {
    // A hero the pool does not know returns false with out untouched; GmMercenaryOfSlot turns that
    // into an empty slot.
    const CharHeroData* data = CharHeroFind(CharCliCtx().heroes, hero);
    if (!data)
        return false;
    *out = {};
    out->occupied = data->hasLook != 0;
    out->appearance = data->value3;
    std::copy(std::begin(data->name), std::end(data->name), out->name);
    // A record name may fill its units without an ending. The last unit is given up for the zero,
    // so such a name loses its final character.
    out->name[CHAR_HERO_NAME_UNITS - 1] = 0;
    // The middle value counts up from 2 with the piece: piece 0 joins model[0] and dye[0] with 2,
    // piece 1 joins model[1] and dye[1] with 3.
    for (uint32_t i = 0; i < GM_MERC_PIECES; ++i)
        out->pieces[i] = {data->model[i], 2 + i, data->dye[i]};
    return true;
}
uint32_t DefaultAppearance() {
    return CharCliAgentGetComposite(CharCliAgentGetControlled());
}
// The chatter value is passed on unshifted. In the realm test a hire with chatter 2 goes out with
// 3 as its last word, where a dismissal carries 0.
void DefaultHire(uint32_t hero, uint32_t chatter) {
    CharCliHeroReleaseTo(hero, chatter);
}

// One world serves every roster window and GmMercenaryOfSlot. It is replaced as a whole by
// GmMercenarySetWorld.
GmMercenaryWorld s_world = GmMercenaryDefaultWorld();

// Window -----------------------------------------------------------------------

struct Roster {
    FrameId frame = 0;
    // Read from the account once, in CreateWindow; a later change of the account's counts does not
    // reach an open window.
    uint32_t count = 0;
    // GM_MERCENARY_NO_SLOT or a slot that GmMercenarySelect accepted for count. Rule out the
    // former before casting it to a slot number.
    int32_t selected = GM_MERCENARY_NO_SLOT;
    int32_t chatter = 0;
    // The outcome of the last ShowState. The click handlers decide by this copy, not by the
    // buttons, so it can lag behind the hero pool until ShowState runs again.
    GmMercenarySlotState state{GM_MERCENARY_TEXT_EMPTY, false, false, false};
    // The mercenary the open confirmation asks about: its slot and name.
    int32_t confirmSlot = GM_MERCENARY_NO_SLOT;
    // A copy of its own, because the record it was read from is a local of AskDismissal and the
    // pool can change while the dialog is open.
    std::u16string confirmName;
    bool ready = false;
};

// Null before CreateWindow has stored the roster and again after destruction has zeroed the
// parameter.
Roster* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Roster*>(*hdr.param) : nullptr;
}

FrameId Child(const Roster& r, uint32_t code) {
    return FrameGetChild(r.frame, code);
}

// Whether a slot of the account holds a mercenary of the player's name.
bool NameServes(const Roster& r) {
    // Without an account name nothing can match. An empty one has to stop here too, or it would
    // equal an occupied slot whose name is empty.
    const char16_t* account = s_world.accountName();
    if (!account || !*account)
        return false;
    for (uint32_t slot = 0; slot < r.count; ++slot) {
        const GmMercenary m = GmMercenaryOfSlot(slot);
        // Both views end at the first zero, so whole names are compared, exactly: "Bran" does not
        // match "Brannoc". GmMercenaryOfSlot guarantees the ending on the slot's side.
        if (m.occupied && std::u16string_view(m.name) == std::u16string_view(account))
            return true;
    }
    return false;
}

void ShowChatter(const Roster& r) {
    CtlTextMlSetCodedText(Child(r, GM_MERC_CHILD_CHATTER_TEXT),
                          TextEncodeId(GmMercenaryChatterText(r.chatter)));
}

// Reads the selected slot from the pool again, keeps the resulting state in r.state and applies it
// to the text and controls. Whatever may change a slot or the selection has to end here, or the
// buttons keep acting on the old state.
void ShowState(Roster& r) {
    const FrameId info = Child(r, GM_MERC_CHILD_INFO);
    if (r.selected == GM_MERCENARY_NO_SLOT) {
        // An account without slots: nothing to hire into or dismiss.
        r.state = {GM_MERCENARY_TEXT_EMPTY, false, false, false};
        CtlTextMlSetCodedText(info, TextEncodeId(GM_MERCENARY_TEXT_EMPTY));
    } else {
        const GmMercenary m = GmMercenaryOfSlot(uint32_t(r.selected));
        // The name matters only for a free slot. With the player's own copy in slot 0 and free
        // slot 2 selected, the second argument is true and the slot reads
        // GM_MERCENARY_TEXT_NAME_TAKEN with the hire disabled.
        r.state = GmMercenarySlotStateOf(m.occupied, !m.occupied && NameServes(r));
        // The text of an occupied slot has a place for the mercenary's name, so it is encoded with
        // a parameter; the others are plain ids.
        if (m.occupied)
            CtlTextMlSetCodedText(
                info, TextEncode(GM_MERCENARY_TEXT_NAMED, {TextParam::Str(TEXT_PARAM_LITERAL1, m.name)}));
        else
            CtlTextMlSetCodedText(info, TextEncodeId(r.state.infoText));
    }
    FrameShow(Child(r, GM_MERC_CHILD_CHATTER), r.state.hireShown);
    FrameShow(Child(r, GM_MERC_CHILD_CHATTER_TEXT), r.state.hireShown);
    FrameEnable(Child(r, GM_MERC_CHILD_HIRE), r.state.hireEnabled);
    FrameEnable(Child(r, GM_MERC_CHILD_DISMISS), r.state.dismissEnabled);
}

// Takes any value, since it may come straight from a picker notification; GmMercenarySelect
// settles it against the count. ShowState runs even when no slot results, so that hiring and
// dismissing are switched off.
void Select(Roster& r, uint32_t value) {
    r.selected = GmMercenarySelect(value, r.count);
    if (r.selected != GM_MERCENARY_NO_SLOT) {
        uint32_t slot = uint32_t(r.selected);
        FrameSend(Child(r, GM_MERC_CHILD_PREVIEW), MERC_PREVIEW_MSG_SELECT, &slot, nullptr);
        FrameSend(Child(r, GM_MERC_CHILD_PICKER), MERC_PICKER_MSG_SELECT, &slot, nullptr);
    }
    ShowState(r);
}

// After a hire or a dismissal: the slot's figures and state anew.
void Refresh(Roster& r) {
    if (r.selected != GM_MERCENARY_NO_SLOT) {
        uint32_t slot = uint32_t(r.selected);
        FrameSend(Child(r, GM_MERC_CHILD_PREVIEW), MERC_PREVIEW_MSG_SELECT, &slot, nullptr);
    }
    FrameSend(Child(r, GM_MERC_CHILD_PICKER), MERC_PICKER_MSG_REFRESH, nullptr, nullptr);
    // The lower bound keeps a negative selection from wrapping in the cast: -1 would become
    // 4294967295.
    Select(r, uint32_t(std::max(r.selected, 0)));
}

// Hero 0 stands for no selection, the same value GmMercenaryOfSlot treats as no hero.
uint32_t SelectedHero(const Roster& r) {
    return r.selected == GM_MERCENARY_NO_SLOT ? 0 : ConstCharGetMercenaryHero(uint32_t(r.selected));
}

void AskDismissal(Roster& r) {
    // Only one confirmation may be open. A second would overwrite confirmSlot and confirmName
    // while the first still asks about the earlier mercenary.
    if (!r.state.dismissEnabled || Child(r, GM_MERC_CHILD_CONFIRM))
        return;
    const GmMercenary m = GmMercenaryOfSlot(uint32_t(r.selected));
    // Slot and name are fixed before the dialog exists, so its answer is tied to this mercenary
    // even if another slot is chosen meanwhile.
    r.confirmSlot = r.selected;
    r.confirmName = m.name;
    // The dialog is handed a pointer into the local m, which is valid only until this function
    // returns.
    const FrameId dialog = FrameCreate(r.frame, kConfirmStyles, GM_MERC_CHILD_CONFIRM, GmNameConfirmProc,
                                       reinterpret_cast<uintptr_t>(m.name), nullptr);
    FrameSubclass(dialog, UiCtlDlgProc, 0);
}

void Hire(Roster& r) {
    if (!r.state.hireEnabled)
        return;
    // The hero records may have changed since the slot was shown (the realm
    // sends them at any time and the window is not told): a hire would
    // overwrite a mercenary that arrived meanwhile, or copy the player a
    // second time. The slot's state is read again first.
    ShowState(r);
    // ShowState has already brought the window up to date, so a refused hire leaves the user
    // looking at the slot's present state.
    if (!r.state.hireEnabled) {
        LogWrite(LOG_ERROR, "Mercenary roster: slot %d can no longer be hired into; nothing hired", r.selected);
        return;
    }
    // An enabled hire implies a selected slot, because ShowState disables it for
    // GM_MERCENARY_NO_SLOT; SelectedHero therefore does not take its zero branch here.
    s_world.hire(SelectedHero(r), uint32_t(r.chatter));
    LogWrite(LOG_DEBUG, "Mercenary roster: hired into slot %d with chatter %d", r.selected, r.chatter);
    Refresh(r);
}

// The confirmed name is the one asked about: the mercenary of the slot the
// confirmation opened for, whichever slot is selected by now, and only
// while that slot still holds it.
void Dismiss(Roster& r) {
    // The slot is taken and cleared before any check, so one confirmation leads to one dismissal
    // at most; a repeated OK finds no slot and returns.
    const int32_t slot = r.confirmSlot;
    r.confirmSlot = GM_MERCENARY_NO_SLOT;
    if (slot == GM_MERCENARY_NO_SLOT)
        return;
    const GmMercenary m = GmMercenaryOfSlot(uint32_t(slot));
    // Occupancy alone is not enough: the slot may have been emptied and filled with a different
    // mercenary while the dialog was open.
    if (!m.occupied || std::u16string_view(m.name) != r.confirmName) {
        LogWrite(LOG_ERROR,
                 "Mercenary roster: slot %d no longer holds the mercenary confirmed; nothing dismissed",
                 slot);
        return;
    }
    s_world.dismiss(ConstCharGetMercenaryHero(uint32_t(slot)));
    LogWrite(LOG_DEBUG, "Mercenary roster: dismissed slot %d", slot);
    // Needed even if another slot is selected. With slot 2 shown and the player's copy dismissed
    // from slot 0, the name is free again and slot 2 can be hired into.
    Refresh(r);
}

// The name argument only names the frame; the label comes from the text id. The child code is what
// Notified and LayoutWindow go by.
FrameId Labelled(FrameId window, uint32_t code, uint32_t styles, uint32_t text, const char16_t* name) {
    const FrameId button = FrameCreate(window, styles, code, UiCtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, TextEncodeId(text));
    return button;
}

void CreateWindow(const FrameMsgHdr& hdr) {
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    // The frame's parameter owns the roster from here until FRAME_MSG_DESTROY deletes it.
    auto* r = new Roster;
    r->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(r);
    const FrameId f = hdr.frameId;
    // The frame names differ from the roles: u"Apply" is the dismissal and u"Random" the hire.
    Labelled(f, GM_MERC_CHILD_DISMISS, kButtonStyles, kTextDismiss, u"Apply");
    Labelled(f, GM_MERC_CHILD_CANCEL, kButtonStyles, kTextCancel, u"Cancel");
    FrameCreate(f, kSpinnerStyles, GM_MERC_CHILD_CHATTER, UiCtlSpinnerProc, 0, u"SpinnerChatter");
    Labelled(f, GM_MERC_CHILD_HIRE, kButtonStyles, kTextHire, u"Random");
    FrameCreate(f, kPreviewStyles, GM_MERC_CHILD_PREVIEW, GmMercenaryPreviewProc, 0, u"Preview");
    FrameCreate(f, 0, GM_MERC_CHILD_INFO, CtlTextMlProc, 0, u"InfoText");
    FrameCreate(f, 0, GM_MERC_CHILD_CHATTER_TEXT, CtlTextMlProc, 0, u"CostText");
    FrameCreate(f, 0, GM_MERC_CHILD_PICKER, GmMercenaryPickerProc, 0, u"RosterPicker");
    // The counts of the kinds together give the slots: the realm test's 2 and 1 make 3.
    r->count = GmMercenarySlotCount(s_world.accountCount(GM_MERCENARY_COUNT_KINDS[0]),
                                    s_world.accountCount(GM_MERCENARY_COUNT_KINDS[1]),
                                    s_world.accountCount(GM_MERCENARY_COUNT_KINDS[2]));
    uint32_t count = r->count;
    // The picker learns its count before Select sends it a slot to mark.
    FrameSend(Child(*r, GM_MERC_CHILD_PICKER), MERC_PICKER_MSG_SET_COUNT, &count, nullptr);
    Select(*r, 0);
    ShowChatter(*r);
    FrameSend(Child(*r, GM_MERC_CHILD_PICKER), MERC_PICKER_MSG_REFRESH, nullptr, nullptr);
    // Set last, so that notifications the children send while being created and filled are dropped
    // by Notified.
    r->ready = true;
}

// The preview at the left, the picker across the top of the right side, the
// slot's text, the chatter and the buttons below it (frame space grows
// upwards).
void LayoutWindow(FrameId f, const FrameLayoutRec& rec) {
    // For a client area of 800 by 600, left is 320 and the buttons keep their 96: hire at 320,
    // dismiss at 602, cancel at 704. The rows start at 34 for the chatter, 60 for the text and 106
    // for the picker, which gets the remaining 494. At a width of 200 the buttons shrink to 36 and
    // exactly fill the right side with their two gaps. The lower bounds of zero keep a tiny window
    // from producing negative sizes.
    const float w = rec.clientWidth, h = rec.clientHeight;
    // The preview takes two fifths; the rest is the right side's.
    const float left = w * 0.4f;
    // The three buttons share the right side, at most their usual width.
    const float button = std::max(0.0f, std::min(kButtonWidth, (w - left - 2 * kGap) / 3));
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_HIRE), {left, 0}, {button, kButtonHeight});
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_CANCEL), {std::max(0.0f, w - button), 0},
                 {button, kButtonHeight});
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_DISMISS), {std::max(0.0f, w - 2 * button - kGap), 0},
                 {button, kButtonHeight});
    const float chatter = kButtonHeight + kGap;
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_CHATTER), {left, chatter}, {48, kTextHeight});
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_CHATTER_TEXT), {left + 48 + kGap, chatter},
                 {std::max(0.0f, w - left - 48 - kGap), kTextHeight});
    const float info = chatter + kTextHeight + kGap;
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_INFO), {left, info}, {w - left, 2 * kTextHeight});
    const float picker = info + 2 * kTextHeight + kGap;
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_PICKER), {left, picker},
                 {w - left, std::max(0.0f, h - picker)});
    FrameSetRect(FrameGetChild(f, GM_MERC_CHILD_PREVIEW), {0, 0}, {std::max(0.0f, left - kGap), h});
    // Present only while a dismissal is being asked about. The dialog is centred at its measured
    // size, cut to the window: one 300 wide in 800 starts at 250.
    if (const FrameId confirm = FrameGetChild(f, GM_MERC_CHILD_CONFIRM)) {
        const MathVec2 size = FrameMeasure(confirm, {w, h});
        FrameSetRect(confirm, {std::max(0.0f, (w - size.x) / 2), std::max(0.0f, (h - size.y) / 2)},
                     {std::min(w, size.x), std::min(h, size.y)});
    }
}

void Notified(Roster& r, const FrameNotifyRec& n) {
    if (!r.ready || n.notifyId < FRAME_NOTIFY_EX)
        return;
    switch (n.childCode) {
        case GM_MERC_CHILD_DISMISS:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                AskDismissal(r);
            return;
        case GM_MERC_CHILD_CANCEL:
            // Closing can lead to FRAME_MSG_DESTROY, which deletes r, so nothing may use r after
            // this call.
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameClose(r.frame);
            return;
        case GM_MERC_CHILD_HIRE:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Hire(r);
            return;
        case GM_MERC_CHILD_CHATTER:
            if (n.notifyId == UI_SPINNER_NOTIFY_UP || n.notifyId == UI_SPINNER_NOTIFY_DOWN) {
                // One step per notification, with the limits left to GmMercenaryChatterStep. The
                // value belongs to the window, not the slot: choosing another slot keeps it.
                r.chatter = GmMercenaryChatterStep(r.chatter, n.notifyId == UI_SPINNER_NOTIFY_UP ? 1 : -1);
                ShowChatter(r);
            }
            return;
        case GM_MERC_CHILD_PICKER:
            if (n.notifyId == GM_MERC_NOTIFY_CHOSEN)
                Select(r, uint32_t(n.param));
            return;
        case GM_MERC_CHILD_CONFIRM:
            // The dialog closes itself after either answer.
            if (n.notifyId == GM_NAME_CONFIRM_NOTIFY_OK)
                Dismiss(r);
            else if (n.notifyId == GM_NAME_CONFIRM_NOTIFY_CANCEL)
                r.confirmSlot = GM_MERCENARY_NO_SLOT;
            return;
        default:
            return;
    }
}

}  // namespace

GmMercenaryWorld GmMercenaryDefaultWorld() {
    GmMercenaryWorld w;
    w.accountCount = AccountCliGetFeatureTotal;
    w.mercenary = DefaultMercenary;
    w.accountName = MissionCliGetAccountName;
    w.appearance = DefaultAppearance;
    w.characterFlags = CharCliGetContextValue;
    w.hire = DefaultHire;
    w.dismiss = CharCliHeroRelease;
    return w;
}

// The world is copied, so the caller's struct need not outlive the call; null brings back the
// defaults. Open windows are not redrawn and meet the new world at their next read.
void GmMercenarySetWorld(const GmMercenaryWorld* world) {
    s_world = world ? *world : GmMercenaryDefaultWorld();
}

// The reference stays valid, but what it refers to changes with the next GmMercenarySetWorld.
const GmMercenaryWorld& GmMercenaryWorldGet() {
    return s_world;
}

// An unknown hero is an empty slot; the record's name ends in the record.
GmMercenary GmMercenaryOfSlot(uint32_t slot) {
    GmMercenary m{};
    // The range is checked before the hero lookup, so any slot number may be passed in.
    const uint32_t hero = slot < GM_MERCENARY_SLOTS ? ConstCharGetMercenaryHero(slot) : 0;
    // Cleared again on failure, because a world's callback may have written part of m before
    // returning false.
    if (!hero || !s_world.mercenary(hero, &m))
        m = {};
    m.name[CHAR_HERO_NAME_UNITS - 1] = 0;
    return m;
}

// Creation, destruction and layout are handled before the roster is fetched: it does not exist
// yet, is being deleted, or is not needed. Other messages go to the base procedure when there is
// no roster.
int32_t GmMercenaryRosterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            CreateWindow(hdr);
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_DESTROY:
            // Deleting null is harmless if no roster was stored. The parameter is zeroed before
            // the base procedure runs, so messages arriving during the rest of the destruction
            // find no roster.
            delete WindowOf(hdr);
            if (hdr.param)
                *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_LAYOUT:
            if (data)
                LayoutWindow(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
            return 1;
        default:
            break;
    }
    Roster* r = WindowOf(hdr);
    if (!r)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_NOTIFY:
            if (data) {
                Notified(*r, *static_cast<const FrameNotifyRec*>(data));
                return 1;
            }
            break;
        case MERC_MSG_GET_STATE:
            if (out) {
                // The doll sits inside the preview, hence the two lookups. Visibility and enabling
                // are likewise asked of the frames themselves, so the answer tells what the window
                // shows, not what r.state intends.
                const GmDollState doll = GmDollGetState(
                    FrameGetChild(Child(*r, GM_MERC_CHILD_PREVIEW), GM_MERC_PREVIEW_CHILD_DOLL));
                *static_cast<GmMercenaryRosterState*>(out) = {
                    r->count,
                    r->selected,
                    r->chatter,
                    GmMercenaryChatterText(r->chatter),
                    r->state.infoText,
                    FrameIsShown(Child(*r, GM_MERC_CHILD_CHATTER)),
                    FrameIsEnabled(Child(*r, GM_MERC_CHILD_HIRE)),
                    FrameIsEnabled(Child(*r, GM_MERC_CHILD_DISMISS)),
                    Child(*r, GM_MERC_CHILD_CONFIRM) != 0,
                    doll.appearance};
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The state starts zeroed, so a window that does not answer the message yields zeros.
GmMercenaryRosterState GmMercenaryRosterGetState(FrameId window) {
    GmMercenaryRosterState state{};
    FrameSend(window, MERC_MSG_GET_STATE, nullptr, &state);
    return state;
}
