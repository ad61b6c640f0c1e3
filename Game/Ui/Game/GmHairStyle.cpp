// The stylist window and its preview (see GmHairStyle.h).
#include "Game/Ui/Game/GmHairStyle.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSheet.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmStylistPicker.h"
#include "Game/Ui/UiMessageDialog.h"

#include <algorithm>
#include <string>

namespace {

using P = TextParam;

// Runs the stylist window and its preview as two frame procedures, each keeping a heap record in
// its frame's param from create to destroy. Child notifications reach setters that clamp a part,
// store it, push the whole set of choices to the preview and bring the picker or slider into line;
// the cost text and the Apply button are then worked out again. Apply only opens a question or
// notice, and the new appearance word is sent from Confirmed alone, after a yes. The preview keeps
// its own copy of the choices and dresses a doll from it and the worn items. Both procedures reach
// the character, unlocks and sound through s_world.
constexpr uint32_t kTextSex = 84439, kTextHeadgear = 84440, kTextApply = 87740, kTextCancel = 24, kTextRandom = 34;
constexpr uint32_t kTextYes = 25, kTextNo = 26, kTextOk = 23;
constexpr uint32_t kCheckStyles = 0x10100, kButtonStyles = 0x40000, kPreviewStyles = 0x1040;
constexpr uint32_t kConfirmStyles = 0x254000, kNoticeStyles = 0x88000;
constexpr uint32_t kEquipSlots = 9, kHeadgearTypes[2] = {45, 16};
constexpr float kGap = 6, kButtonHeight = 28, kButtonWidth = 96;

uint32_t DefaultAppearance() {
    return CharCliAgentGetComposite(CharCliAgentGetControlled());
}
bool DefaultGameMaster() {
    return MissionCliIsGameMaster() != 0;
}
// The item world is looked up on each call, so a replaced item world also takes over this sound.
void DefaultSound(const char16_t file[]) {
    GmItemWorldGet().playSound(file);
}

// Shared by the window and the preview. It is read at each use, so a change through
// GmHairStyleSetWorld also affects windows already open.
GmHairStyleWorld s_world = GmHairStyleDefaultWorld();

// Missing data reads as 0, so a headgear message without data switches the headgear off. The index
// counts 32-bit words and is not checked, so the sender's block must be long enough.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

// Preview ----------------------------------------------------------------------

struct Preview {
    // A copy, replaced as a whole by HAIR_PREVIEW_MSG_SET_STYLE; the window's own choices are
    // never referenced from here.
    GmStyleChoices choices;
    // Starts off, so worn headgear is left off the doll until the checkbox asks for it.
    bool headgear = false;
};

// Gives null both without a param slot and while the slot holds 0, as it does before create and
// after destroy.
Preview* PreviewOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Preview*>(*hdr.param) : nullptr;
}

bool IsHeadgear(uint32_t item) {
    // Item 0 and items that fail validation give null here and count as no headgear; the data is
    // looked up only after validation has passed.
    const ItemData* data = item && GmItemWorldGet().validate(item) ? GmItemWorldGet().data(item) : nullptr;
    return data && std::find(std::begin(kHeadgearTypes), std::end(kHeadgearTypes), data->type) != std::end(kHeadgearTypes);
}

// Dresses the doll afresh from the worn items and the choices. It finds the doll as a child of the
// frame, so the doll must exist before the first call.
void Rebuild(FrameId frame, const Preview& p, bool resetView) {
    const FrameId doll = FrameGetChild(frame, GM_HAIR_PREVIEW_CHILD_DOLL);
    const uint32_t inventory = GmItemWorldGet().ownInventory();
    const uint32_t flags = CharCliGetContextValue();
    for (uint32_t slot = 0; slot < kEquipSlots; ++slot) {
        uint32_t shown = 0;
        uint32_t item = inventory ? ItemCliGetEquipped(inventory, slot, &shown) : 0;
        // Slots 7 and 8 show only while their bit, 0x20 or 0x80, is set in the context value. A
        // hidden item becomes 0 and is still passed on below, so that whatever the doll wore in
        // that slot before is overwritten.
        if ((slot == 7 && !(flags & 0x20)) || (slot == 8 && !(flags & 0x80)) || (!p.headgear && IsHeadgear(item)))
            item = 0;
        GmDollSetEquipment(doll, item, slot, 0);
    }
    // Starts from the character's present word on each rebuild, not from the word the window read
    // when it opened.
    GmDollSetAppearance(doll, GmHairStyleBuild(s_world.appearance(), p.choices));
    if (resetView)
        GmDollSetFocus(doll, 3, true);
}

// Window -----------------------------------------------------------------------

struct Stylist {
    FrameId frame = 0;
    // The word read once when the window opens. Limits, cost and the word finally sent are all
    // worked out from it.
    uint32_t current = 0;
    GmStyleChoices choices;
    // Depends on the sex as switched. UpdatePickers must renew it before any setter clamps against
    // it.
    GmStyleLimits limits{};
    // The text of the last question or notice. It outlives a dialog that goes away without
    // notifying, which is why the state query also checks that the dialog exists.
    uint32_t askText = 0;
    bool ready = false;  // the children are made
};

Stylist* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Stylist*>(*hdr.param) : nullptr;
}

FrameId Child(const Stylist& s, uint32_t code) {
    return FrameGetChild(s.frame, code);
}

uint32_t Profession(const Stylist& s) {
    return GmStyleGet(s.current, GM_STYLE_SLOT_PROFESSION);
}
// The switch flips the character's own sex: with 1 in the word and the switch on, this gives 0.
// Limits, picker base and random picks all follow the switched sex.
uint32_t Sex(const Stylist& s) {
    return GmStyleGet(s.current, GM_STYLE_SLOT_SEX) ^ (s.choices.sexSwitch ? 1 : 0);
}

// Sends the complete choices each time, so the preview cannot end up with a mix of old and new
// parts. The cast only satisfies FrameSend; the preview reads the data as const and copies it.
void SendPreview(const Stylist& s) {
    FrameSend(Child(s, GM_HAIR_CHILD_PREVIEW), HAIR_PREVIEW_MSG_SET_STYLE, const_cast<GmStyleChoices*>(&s.choices),
              nullptr);
}

// One setter per part: the value brought into the limits, stored, shown on
// the preview and selected in its picker (the height on its slider).
void SetPart(Stylist& s, int32_t GmStyleChoices::*part, int32_t highest, uint32_t picker, int32_t value) {
    // An index one past the end wraps to 0 and a larger one stops at the end: with a highest of 7,
    // 8 becomes 0 and 12 becomes 7. The picker is therefore sent the stored value, not the one
    // asked for.
    s.choices.*part = GmStyleClamp(value, highest);
    SendPreview(s);
    if (picker) {
        uint32_t index = uint32_t(s.choices.*part);
        FrameSend(Child(s, picker), STYLIST_PICKER_MSG_SELECT, &index, nullptr);
    }
}
void SetHairStyle(Stylist& s, int32_t v) {
    SetPart(s, &GmStyleChoices::hairStyle, s.limits.hairStyle, GM_HAIR_CHILD_STYLE_PICKER, v);
}
void SetHairColor(Stylist& s, int32_t v) {
    SetPart(s, &GmStyleChoices::hairColor, s.limits.hairColor, GM_HAIR_CHILD_COLOR_PICKER, v);
}
void SetFace(Stylist& s, int32_t v) {
    SetPart(s, &GmStyleChoices::face, s.limits.face, GM_HAIR_CHILD_FACE_PICKER, v);
}
void SetSkinColor(Stylist& s, int32_t v) {
    SetPart(s, &GmStyleChoices::skinColor, s.limits.skinColor, GM_HAIR_CHILD_SKIN_PICKER, v);
}
// Unlike the other parts, an unchanged height ends here, so a slider notification repeating the
// present value rebuilds nothing. The height is stored before the slider is moved, so a
// notification caused by that move would stop here as well.
void SetHeight(Stylist& s, int32_t v) {
    const int32_t height = GmStyleClamp(v, GM_STYLE_HEIGHT_MAX);
    if (height == s.choices.height)
        return;
    s.choices.height = height;
    SendPreview(s);
    CtlSliderSetValue(Child(s, GM_HAIR_CHILD_HEIGHT), height);
}

// Takes the choices one by one through the setters, so each is clamped to s.limits, which must be
// current. sexSwitch is not copied; SwitchSex owns it.
void SetAll(Stylist& s, const GmStyleChoices& c) {
    SetHairStyle(s, c.hairStyle);
    SetHairColor(s, c.hairColor);
    SetFace(s, c.face);
    SetSkinColor(s, c.skinColor);
    SetHeight(s, c.height);
}

// The pickers' limits and base: the character as it is, of the sex as
// switched, at the middle height.
void UpdatePickers(Stylist& s) {
    // Comes first because the picker table below takes its highest values from these limits, and
    // so do the setters that run after this method.
    s.limits = GmStyleLimitsFor(Profession(s), Sex(s));
    uint32_t base = GmStyleWith(s.current, GM_STYLE_SLOT_SEX, Sex(s));
    // The height goes into the word in its stored form: 8 as shown becomes (8 + 8) & 15 = 0.
    base = GmStyleWith(base, GM_STYLE_SLOT_HEIGHT, GmStyleHeightStored(8));
    const struct {
        uint32_t code, kind;
        int32_t highest;
    } pickers[] = {{GM_HAIR_CHILD_STYLE_PICKER, GM_STYLE_SLOT_HAIR_STYLE, s.limits.hairStyle},
                   {GM_HAIR_CHILD_COLOR_PICKER, GM_STYLE_SLOT_HAIR_COLOR, s.limits.hairColor},
                   {GM_HAIR_CHILD_FACE_PICKER, GM_STYLE_SLOT_FACE, s.limits.face},
                   {GM_HAIR_CHILD_SKIN_PICKER, GM_STYLE_SLOT_SKIN_COLOR, s.limits.skinColor}};
    for (const auto& p : pickers) {
        uint32_t kind = p.kind, highest = uint32_t(p.highest);
        FrameSend(Child(s, p.code), STYLIST_PICKER_MSG_SET_KIND, &kind, nullptr);
        FrameSend(Child(s, p.code), STYLIST_PICKER_MSG_SET_HIGHEST, &highest, nullptr);
        FrameSend(Child(s, p.code), STYLIST_PICKER_MSG_SET_BASE, &base, nullptr);
    }
}

uint32_t Unlocks(uint32_t kind) {
    return s_world.unlocksLeft(kind);
}

// Must run after each change of the choices, as Notified does, since the setters do not touch the
// cost text or the button.
void UpdateApplyState(Stylist& s) {
    const GmStyleApplyState state =
        GmStyleApplyStateOf(s.current, s.choices, Unlocks(GM_STYLE_UNLOCK_CHANGE), Unlocks(GM_STYLE_UNLOCK_CHANGE_SEX));
    const FrameId cost = Child(s, GM_HAIR_CHILD_COST);
    // The text is renewed only while it is shown; with nothing changed the old one stays in the
    // hidden control.
    FrameShow(cost, state.changed);
    if (state.changed)
        CtlTextMlSetCodedText(cost, TextEncodeId(state.costText));
    FrameEnable(Child(s, GM_HAIR_CHILD_APPLY), state.changed);
}

// Opens a yes/no question when the change can be paid for or the account is a game master, and
// otherwise a notice with just an OK. Nothing is sent here; the answer comes back through
// Notified.
void Ask(Stylist& s) {
    const GmStyleApplyAsk ask = GmStyleApplyAskOf(s.choices.sexSwitch, Unlocks(GM_STYLE_UNLOCK_CHANGE),
                                                  Unlocks(GM_STYLE_UNLOCK_CHANGE_SEX), s_world.gameMaster());
    // A second press of Apply replaces the open dialog, so that only one child ever carries this
    // code.
    if (const FrameId open = Child(s, GM_HAIR_CHILD_ASK))
        FrameDestroy(open);
    s.askText = ask.text;
    const FrameId dialog = UiMessageDialogCreate(s.frame, GM_HAIR_CHILD_ASK, ask.confirm ? kConfirmStyles : kNoticeStyles,
                                                 TextEncodeId(ask.text), 0, 0);
    if (ask.confirm) {
        // Kept in named variables so that the character pointers stay valid through both sends.
        const std::u16string yes = TextEncodeId(kTextYes), no = TextEncodeId(kTextNo);
        FrameSend(dialog, DLG_MSG_MSG_SET_YES_TEXT, const_cast<char16_t*>(yes.c_str()), nullptr);
        FrameSend(dialog, DLG_MSG_MSG_SET_NO_TEXT, const_cast<char16_t*>(no.c_str()), nullptr);
    } else {
        const std::u16string ok = TextEncodeId(kTextOk);
        FrameSend(dialog, DLG_MSG_MSG_SET_OK_TEXT, const_cast<char16_t*>(ok.c_str()), nullptr);
    }
}

void Confirmed(Stylist& s) {
    // Built on the word from when the window opened, so parts without a valid choice go out with
    // the bits they had then.
    s_world.sendAppearance(GmHairStyleBuild(s.current, s.choices));
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(GM_HAIR_APPLY_SOUND, path);
    s_world.playSound(path);
    // Has to stay last: destroying the frame deletes s.
    FrameClose(s.frame);
}

void Randomise(Stylist& s) {
    // Braced initialisers run left to right, so the four numbers are drawn in a fixed order, which
    // matters when s_world supplies a predictable source.
    const GmStyleRandomWords words = {s_world.random(), s_world.random(), s_world.random(), s_world.random()};
    const GmStyleChoices random = GmStyleRandom(s.choices, Profession(s), Sex(s), words);
    // Height and sex keep their values. The setters still clamp each pick to s.limits, whose hair
    // and skin counts come from other functions than those the draw uses.
    SetFace(s, random.face);
    SetHairColor(s, random.hairColor);
    SetHairStyle(s, random.hairStyle);
    SetSkinColor(s, random.skinColor);
}

void SwitchSex(Stylist& s, bool on) {
    // Set before anything else, because Sex, and through it the limits and the picker base, reads
    // this flag.
    s.choices.sexSwitch = on;
    CtlBtnSetChecked(Child(s, GM_HAIR_CHILD_SEX_SWITCH), on);
    UpdatePickers(s);
    // A copy is needed: SetAll takes a reference, and the setters write to s.choices while it is
    // being read.
    const GmStyleChoices before = s.choices;
    s.choices.height = GM_STYLE_UNSET;  // set again below
    // Brings the old picks into the new sex's limits. With a highest style of 20, a pick of 21
    // becomes 0 and 25 becomes 20. Without the unset height above, SetHeight would find no change
    // and leave the preview and slider alone.
    SetAll(s, before);
    // Relies on the four picker codes being consecutive, 14 to 17, as the layout does too.
    for (uint32_t code = GM_HAIR_CHILD_STYLE_PICKER; code <= GM_HAIR_CHILD_SKIN_PICKER; ++code)
        FrameSend(Child(s, code), STYLIST_PICKER_MSG_REFRESH, nullptr, nullptr);
}

// FrameCreate takes the styles before the child code, the other way round from this helper.
FrameId Make(FrameId window, uint32_t code, uint32_t styles, FrameProc proc, const char16_t* name) {
    return FrameCreate(window, styles, code, proc, 0, name);
}

void Labelled(FrameId window, uint32_t code, uint32_t styles, uint32_t text, const char16_t* name) {
    const FrameId button = Make(window, code, styles, UiCtlBtnProc, name);
    CtlBtnSetCodedText(button, TextEncodeId(text));
}

void CreateWindow(const FrameMsgHdr& hdr) {
    // The slot must exist and be empty, or an earlier record would be lost when it is overwritten.
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    auto* s = new Stylist;
    s->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(s);
    const FrameId f = hdr.frameId;
    // Read before UpdatePickers and SetAll, which derive limits and starting choices from it.
    s->current = s_world.appearance();
    Labelled(f, GM_HAIR_CHILD_SEX_SWITCH, kCheckStyles, kTextSex, u"CheckboxGender");
    Labelled(f, GM_HAIR_CHILD_HEADGEAR, kCheckStyles, kTextHeadgear, u"CheckboxHelm");
    Labelled(f, GM_HAIR_CHILD_APPLY, kButtonStyles, kTextApply, u"Apply");
    Labelled(f, GM_HAIR_CHILD_CANCEL, kButtonStyles, kTextCancel, u"Cancel");
    Labelled(f, GM_HAIR_CHILD_RANDOM, kButtonStyles, kTextRandom, u"Random");
    Make(f, GM_HAIR_CHILD_PREVIEW, kPreviewStyles, GmHairStylePreviewProc, u"Preview");
    const uint32_t left101 = Unlocks(GM_STYLE_UNLOCK_CHANGE), left102 = Unlocks(GM_STYLE_UNLOCK_CHANGE_SEX);
    const FrameId info = Make(f, GM_HAIR_CHILD_INFO, 0, CtlTextMlProc, u"InfoText");
    // The counts are shown if either kind of unlock is left, so 0 and 2 still shows both numbers;
    // the other text needs both to be 0.
    CtlTextMlSetCodedText(info, left101 || left102
                                    ? TextEncode(GM_STYLE_TEXT_UNLOCKS_LEFT,
                                                 {P::Num(TEXT_PARAM_NUM1, left101), P::Num(TEXT_PARAM_NUM1 + 1, left102)})
                                    : TextEncodeId(GM_STYLE_TEXT_NO_UNLOCKS_LEFT));
    FrameShow(Make(f, GM_HAIR_CHILD_COST, 0, CtlTextMlProc, u"CostText"), false);
    Make(f, GM_HAIR_CHILD_STYLE_PICKER, 0, GmStylistPickerProc, u"HairStylePicker");
    Make(f, GM_HAIR_CHILD_COLOR_PICKER, 0, GmStylistPickerProc, u"HairColorPicker");
    Make(f, GM_HAIR_CHILD_FACE_PICKER, 0, GmStylistPickerProc, u"FacePicker");
    Make(f, GM_HAIR_CHILD_SKIN_PICKER, 0, GmStylistPickerProc, u"SkinColorPicker");
    CtlSliderSetRange(Make(f, GM_HAIR_CHILD_HEIGHT, 0, UiCtlSliderProc, u"SizeSlider"), 0, GM_STYLE_HEIGHT_MAX);
    // The order matters: the limits are set first, then the character's present parts are clamped
    // to them and selected, and only then can the cost and Apply state be judged.
    UpdatePickers(*s);
    SetAll(*s, GmStyleChoicesOf(s->current));
    UpdateApplyState(*s);
    for (uint32_t code = GM_HAIR_CHILD_STYLE_PICKER; code <= GM_HAIR_CHILD_SKIN_PICKER; ++code)
        FrameSend(Child(*s, code), STYLIST_PICKER_MSG_REFRESH, nullptr, nullptr);
    // Set last, so that notifications sent while the children are made and filled are ignored by
    // Notified.
    s->ready = true;
}

// The preview at the left; at the right the four pickers stacked from the
// top, the height slider and the switches; the texts and buttons at the
// bottom (frame space grows upwards).
void LayoutWindow(FrameId f, const FrameLayoutRec& rec) {
    // Heights add up from the bottom: buttons to 28, texts from 34 to 74, preview and checkboxes
    // from 80, slider at 134, pickers from 160.
    const float w = rec.clientWidth, h = rec.clientHeight;
    const float half = w / 2;
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_RANDOM), {0, 0}, {kButtonWidth, kButtonHeight});
    // The maximum keeps the buttons from sliding off the left edge of a narrow window. At a width
    // of 400, Cancel starts at 304 and Apply at 202.
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_CANCEL), {std::max(0.0f, w - kButtonWidth), 0}, {kButtonWidth, kButtonHeight});
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_APPLY), {std::max(0.0f, w - 2 * kButtonWidth - kGap), 0},
                 {kButtonWidth, kButtonHeight});
    const float texts = kButtonHeight + kGap;
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_COST), {0, texts}, {w, 20});
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_INFO), {0, texts + 20}, {w, 20});
    const float top = texts + 40 + kGap;
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_PREVIEW), {0, top}, {std::max(0.0f, half - kGap), std::max(0.0f, h - top)});
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_HEADGEAR), {half, top}, {half, 24});
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_SEX_SWITCH), {half, top + 24}, {half, 24});
    const float slider = top + 48 + kGap;
    FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_HEIGHT), {half, slider}, {half, 20});
    const float pickers = slider + 20 + kGap;
    const float pickerHeight = std::max(0.0f, (h - pickers) / 4);
    // Because y grows upwards, the first picker gets the highest place. At a height of 560 each is
    // 100 tall, and they start at 460, 360, 260 and 160.
    for (uint32_t i = 0; i < 4; ++i)
        FrameSetRect(FrameGetChild(f, GM_HAIR_CHILD_STYLE_PICKER + i), {half, h - float(i + 1) * pickerHeight},
                     {half, pickerHeight});
}

// Cases that may alter the choices break and reach UpdateApplyState at the end; those for Apply,
// Cancel and the dialog return, since they change no choice.
void Notified(Stylist& s, const FrameNotifyRec& n) {
    if (!s.ready || n.notifyId < FRAME_NOTIFY_EX)
        return;
    switch (n.childCode) {
    case GM_HAIR_CHILD_APPLY:
        if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
            Ask(s);
        return;
    case GM_HAIR_CHILD_CANCEL:
        if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
            FrameClose(s.frame);
        return;
    case GM_HAIR_CHILD_RANDOM:
        if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
            Randomise(s);
        break;
    case GM_HAIR_CHILD_SEX_SWITCH:
        if (n.notifyId == CTL_BTN_NOTIFY_CHECKED || n.notifyId == CTL_BTN_NOTIFY_UNCHECKED)
            SwitchSex(s, n.notifyId == CTL_BTN_NOTIFY_CHECKED);
        break;
    case GM_HAIR_CHILD_HEADGEAR:
        if (n.notifyId == CTL_BTN_NOTIFY_CHECKED || n.notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
            uint32_t on = n.notifyId == CTL_BTN_NOTIFY_CHECKED ? 1 : 0;
            FrameSend(Child(s, GM_HAIR_CHILD_PREVIEW), HAIR_PREVIEW_MSG_SET_HEADGEAR, &on, nullptr);
        }
        break;
    case GM_HAIR_CHILD_STYLE_PICKER:
    case GM_HAIR_CHILD_COLOR_PICKER:
    case GM_HAIR_CHILD_FACE_PICKER:
    case GM_HAIR_CHILD_SKIN_PICKER:
        if (n.notifyId == GM_STYLIST_NOTIFY_CHOSEN) {
            const int32_t index = int32_t(n.param);
            if (n.childCode == GM_HAIR_CHILD_STYLE_PICKER)
                SetHairStyle(s, index);
            else if (n.childCode == GM_HAIR_CHILD_COLOR_PICKER)
                SetHairColor(s, index);
            else if (n.childCode == GM_HAIR_CHILD_FACE_PICKER)
                SetFace(s, index);
            else
                SetSkinColor(s, index);
        }
        break;
    case GM_HAIR_CHILD_HEIGHT:
        if (n.notifyId == CTL_SLIDER_NOTIFY_CHANGED || n.notifyId == CTL_SLIDER_NOTIFY_ENDED)
            SetHeight(s, int32_t(n.param));
        break;
    case GM_HAIR_CHILD_ASK:
        if (n.notifyId == DLG_MSG_NOTIFY_YES) {
            // The return right after is needed because Confirmed closes the window, and
            // UpdateApplyState would go on using s.
            Confirmed(s);
            return;
        }
        // Any other answer that gets this far, such as a no, just forgets the text; the choices
        // stay and the player can go on.
        s.askText = 0;
        return;
    default:
        return;
    }
    UpdateApplyState(s);
}

}  // namespace

GmHairStyleWorld GmHairStyleDefaultWorld() {
    GmHairStyleWorld w;
    w.appearance = DefaultAppearance;
    w.unlocksLeft = AccountCliGetAvailableCount;
    w.gameMaster = DefaultGameMaster;
    w.random = RandGetU32;
    w.sendAppearance = CharCliSend55;
    w.playSound = DefaultSound;
    return w;
}

// Copies the table, so the caller's may go away afterwards. All its function pointers must be set,
// as they are called without a check.
void GmHairStyleSetWorld(const GmHairStyleWorld* world) {
    s_world = world ? *world : GmHairStyleDefaultWorld();
}

// Create, destroy and layout come first because they work without an existing record. The
// remaining messages need one and go to the base procedure when there is none.
int32_t GmHairStyleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        CreateWindow(hdr);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete WindowOf(hdr);
        // Clearing the slot makes later messages find no record instead of a deleted one.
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
    Stylist* s = WindowOf(hdr);
    if (!s)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_NOTIFY:
        if (data) {
            Notified(*s, *static_cast<const FrameNotifyRec*>(data));
            return 1;
        }
        break;
    case HAIR_MSG_GET_STATE:
        if (out) {
            // Worked out afresh, so costText is filled in even while the cost is hidden; costShown
            // tells whether the player sees it.
            const GmStyleApplyState state = GmStyleApplyStateOf(
                s->current, s->choices, Unlocks(GM_STYLE_UNLOCK_CHANGE), Unlocks(GM_STYLE_UNLOCK_CHANGE_SEX));
            // Asks the doll itself, so the reported word is what the preview really shows and not
            // what the window believes it sent.
            const GmDollState doll =
                GmDollGetState(FrameGetChild(Child(*s, GM_HAIR_CHILD_PREVIEW), GM_HAIR_PREVIEW_CHILD_DOLL));
            *static_cast<GmHairStyleState*>(out) = {s->choices,
                                                    s->current,
                                                    doll.appearance,
                                                    FrameIsEnabled(Child(*s, GM_HAIR_CHILD_APPLY)),
                                                    FrameIsShown(Child(*s, GM_HAIR_CHILD_COST)),
                                                    state.costText,
                                                    Child(*s, GM_HAIR_CHILD_ASK) ? s->askText : 0};
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmHairStylePreviewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* p = new Preview;
        *hdr.param = reinterpret_cast<uintptr_t>(p);
        // Made before Rebuild is called, which looks the doll up by this child code.
        const FrameId doll = FrameCreate(hdr.frameId, uint32_t(DOLL_STYLE_BACKGROUND) | FRAME_STYLE_FILL_PARENT,
                                         GM_HAIR_PREVIEW_CHILD_DOLL, GmDollProc, 0, nullptr);
        GmDollSetBackgroundColor(doll, 0xFF808080, true);
        GmDollSetInput(doll, true, true, 3);
        FrameSetMouseFlags(hdr.frameId, 9, 0xFFFFFFFF);
        // With these two registrations the doll follows equipment changes made while the window is
        // open.
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_EQUIPPED);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_UNEQUIPPED);
        Rebuild(hdr.frameId, *p, true);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        delete PreviewOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    Preview* p = PreviewOf(hdr);
    if (!p)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    // Has the same number, 100, as the window's HAIR_MSG_GET_STATE; only the receiving frame tells
    // them apart.
    case HAIR_PREVIEW_MSG_SET_STYLE:
        if (data) {
            // Compares with the stored choices and so must run before they are overwritten. It is
            // also true when nothing changed. In both cases the view is not reset, so dragging the
            // height slider does not keep turning the doll back.
            const bool heightOnly = [&] {
                GmStyleChoices next = *static_cast<const GmStyleChoices*>(data);
                next.height = p->choices.height;
                return next.face == p->choices.face && next.hairColor == p->choices.hairColor &&
                       next.hairStyle == p->choices.hairStyle && next.skinColor == p->choices.skinColor &&
                       next.sexSwitch == p->choices.sexSwitch;
            }();
            p->choices = *static_cast<const GmStyleChoices*>(data);
            Rebuild(hdr.frameId, *p, !heightOnly);
        }
        return 1;
    case HAIR_PREVIEW_MSG_SET_HEADGEAR:
        p->headgear = Word(data, 0) != 0;
        Rebuild(hdr.frameId, *p, true);
        return 1;
    case ITEM_MSG_EQUIPPED:
    case ITEM_MSG_UNEQUIPPED:
        Rebuild(hdr.frameId, *p, true);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The state is initialised first, so a window without a record still yields defined values.
GmHairStyleState GmHairStyleGetState(FrameId window) {
    GmHairStyleState state{};
    FrameSend(window, HAIR_MSG_GET_STATE, nullptr, &state);
    return state;
}
