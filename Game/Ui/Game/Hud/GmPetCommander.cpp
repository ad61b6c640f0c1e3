// The pet commander window and its mode buttons (see GmPetCommander.h).
#include "Game/Ui/Game/Hud/GmPetCommander.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"
#include "Game/Ui/Game/Hud/GmEffect.h"

#include <algorithm>

namespace {

using P = TextParam;

// The window owns a PetWindow and each mode button a PetButton, both reached through the frame's
// param word from create to destroy. A button keeps only its mode and tooltip and asks the window
// for the pet, the shown mode and the locked target through notifications, which Answer() serves.
// A click runs GmPetChoose(), stores the new lock in the window and passes target and mode to the
// commander world. The CHAR_MSG_PET messages then update the window's record and redraw the
// buttons.
constexpr uint32_t kButtonStyles = 0x100, kPortraitStyles = 0x2000;
constexpr uint32_t kEffectStyles = 0x4100, kHealthStyles = 0xA0100, kEffect2Styles = 0x6100;
constexpr uint32_t kTargetChanged = 0x10000020;
constexpr float kButtonSide = 32, kEffectRow = 26;
// Queries of the buttons to their window (notifications with an out word).
constexpr uint32_t kAskPet = 7, kAskShownMode = 8, kAskLocked = 9, kStoreLocked = 10;

// One set shared by all the buttons, made when the button class is registered and closed when it
// is unregistered.
GmCommanderImages s_images;

// Reads the i-th 32-bit word of a message payload, or 0 without one. The length is not checked, so
// the caller must know the message has that many words.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

// Null becomes an empty string, since std::u16string cannot be built from a null pointer.
std::u16string Coded(TextCodedString s) {
    return s ? std::u16string(s) : std::u16string();
}

// Window ----------------------------------------------------------------------

struct PetWindow {
    FrameId frame = 0;
    // 0 marks an empty window: it has no children, sends no closed message and ignores the pet
    // messages.
    uint32_t pet = 0;
    // The mode last taken from the pet's record or a mode message. What the buttons show is worked
    // out from this and the lock by GmPetShownMode().
    uint32_t mode = GM_COMMANDER_MODE_NONE;
    // The locked target's agent id, 0 for none.
    uint32_t locked = 0;
    std::u16string title;
};

PetWindow* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<PetWindow*>(*hdr.param) : nullptr;
}

void BuildTitle(PetWindow& w) {
    const CharPet* record = GmCommanderGetWorld().petOf(w.pet);
    // The number is asked for by broadcast and stays 0 if nobody answers.
    uint32_t words[1] = {w.pet}, number = 0;
    FrameBroadcast(UI_MSG_PET_COMMANDER_NUMBER, words, &number);
    const P n = P::Num(TEXT_PARAM_NUM1, number);
    if (record && !record->name.empty())
        w.title = Coded(TextEncode(GM_PET_TEXT_TITLE, {n, P::Str(TEXT_PARAM_LITERAL1, record->name.c_str())}));
    else
        w.title = Coded(TextEncode(GM_PET_TEXT_TITLE, {n, P::Coded(TEXT_PARAM_CODED1, TextEncodeId(GM_COMMANDER_TEXT_NO_NAME))}));
    FrameSetTitle(w.frame, w.title.c_str());
}

// Invalidating is enough: a button asks for the shown mode again each time it repaints.
void RedrawButtons(const PetWindow& w) {
    for (uint32_t mode = 0; mode < GM_COMMANDER_AI_MODES; ++mode)
        FrameInvalidate(FrameGetChild(w.frame, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode));
}

void CreateWindow(const FrameMsgHdr& hdr, uint32_t pet) {
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    // Attached to the frame before the pet is looked up, so that an empty window also has a record
    // for FRAME_MSG_DESTROY to free.
    auto* w = new PetWindow;
    w->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(w);
    const CharPet* record = pet ? GmCommanderGetWorld().petOf(pet) : nullptr;
    if (!record) {
        // The pet went between the open message and the window.
        LogWrite(LOG_ERROR, "Pet commander: agent %u has no pet record; the window stays empty.", pet);
        return;
    }
    // Pet, mode and lock must be set before the buttons are made: the aggressive button queries
    // the window while it is being created, and with pet still 0 it would start with an empty
    // tooltip.
    w->pet = pet;
    w->mode = GmPetModeFromRealm(record->aiMode);
    w->locked = record->target;
    const FrameId f = hdr.frameId;
    for (uint32_t mode = 0; mode < GM_COMMANDER_AI_MODES; ++mode)
        FrameCreate(f, kButtonStyles, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode, GmPetCommanderButtonProc, mode, nullptr);
    const FrameId portrait = FrameCreate(f, kPortraitStyles, GM_PET_COMMANDER_CHILD_PORTRAIT, GmAgentDollProc, 0, nullptr);
    GmAgentDollSetView(portrait, 0, 0, 14);
    GmAgentDollSetAgent(portrait, pet);
    GmAgentDollSetCamera(portrait, 3, true);
    const struct {
        uint32_t code, styles;
        FrameProc proc;
    } rows[] = {{GM_PET_COMMANDER_CHILD_EFFECTS, kEffectStyles, GmEffectBarProc},
                {GM_PET_COMMANDER_CHILD_HEALTH, kHealthStyles, GmAgentStatusProc},
                {GM_PET_COMMANDER_CHILD_EFFECTS_2, kEffect2Styles, GmEffectBarProc}};
    for (const auto& row : rows) {
        const FrameId child = FrameCreate(f, row.styles, row.code, row.proc, 0, nullptr);
        // The effect bars and the health bar all take the pet's id by this message, as a pointer
        // to it.
        FrameSend(child, 84, &pet, nullptr);
    }
    for (uint32_t msg : {uint32_t(CHAR_MSG_PET_REMOVED), uint32_t(CHAR_MSG_PET_AI_MODE), uint32_t(CHAR_MSG_PET_TARGET),
                         uint32_t(CHAR_MSG_PET_RENAMED), UI_MSG_PET_COMMANDER_QUERY})
        FrameRegisterMsg(f, msg);
    BuildTitle(*w);
    // Sent last, when the children and the title are already in place for whoever reacts to it.
    FrameBroadcast(UI_MSG_PET_COMMANDER_OPENED, &pet, nullptr);
}

// The portrait at the left, the mode buttons beside it at the top and the
// health bar under them; the effect rows hang above the window (frame
// space grows upwards).
void LayoutWindow(FrameId f, const FrameLayoutRec& rec) {
    // With a client area of 200 by 56 the portrait is 56 square at x 3, the buttons are 34 square
    // at y 20 from x 61 on, and the health bar is 137 by 18.
    const float h = rec.clientHeight;
    float left = 3;
    FrameSetRect(FrameGetChild(f, GM_PET_COMMANDER_CHILD_PORTRAIT), {left, 0}, {h, h});
    left += h + 2;
    // Leaves 20 units under the buttons for the health bar and its gap. Below a height of 22 the
    // side is held at 0 instead of going negative.
    const float side = std::max(h - 2 - 20, 0.0f);
    float x = left;
    for (uint32_t mode = 0; mode < GM_COMMANDER_AI_MODES; ++mode) {
        FrameSetRect(FrameGetChild(f, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode), {x, h - 2 - side}, {side, side});
        x += side;
    }
    FrameSetRect(FrameGetChild(f, GM_PET_COMMANDER_CHILD_HEALTH), {left, 0},
                 {std::max(0.0f, rec.clientWidth - left - 2), std::max(0.0f, h - 2 - side - 2)});
    float row = kEffectRow;
    const FrameId effects2 = FrameGetChild(f, GM_PET_COMMANDER_CHILD_EFFECTS_2);
    const FrameId effects = FrameGetChild(f, GM_PET_COMMANDER_CHILD_EFFECTS);
    FrameSend(effects2, GM_EFFECT_BAR_MSG_SET_ICON_SIZE, &row, nullptr);
    FrameSend(effects, GM_EFFECT_BAR_MSG_SET_ICON_SIZE, &row, nullptr);
    // At a height of 56 the second effect row sits at y 65 and the first above it at y 94.
    FrameSetRect(effects2, {0, h + 9}, {rec.clientWidth, row});
    FrameSetRect(effects, {0, h + 9 + row + 3}, {rec.clientWidth, row});
}

// The buttons' queries.
void Answer(PetWindow& w, const FrameNotifyRec& n) {
    uint32_t* out = static_cast<uint32_t*>(n.out);
    switch (n.notifyId) {
    case kAskPet:
        if (out)
            *out = w.pet;
        break;
    case kAskShownMode:
        // The flag comes from the asking button: 1 when it picks its image, 0 when it works out a
        // choice.
        if (out)
            *out = GmPetShownMode(w.locked, n.param != 0, w.mode);
        break;
    case kAskLocked:
        if (out)
            *out = w.locked;
        break;
    case kStoreLocked:
        // Taken over at once, so the buttons show the new lock without waiting for
        // CHAR_MSG_PET_TARGET.
        w.locked = uint32_t(n.param);
        RedrawButtons(w);
        break;
    default:
        break;
    }
}

// Buttons ---------------------------------------------------------------------

struct PetButton {
    uint32_t mode = 0;
    std::u16string tooltip;
};

PetButton* ButtonOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<PetButton*>(*hdr.param) : nullptr;
}

// The answer starts at 0 and stays so if the window does not reply, which callers read as no pet
// or no lock.
uint32_t Ask(FrameId button, uint32_t query, uintptr_t param = 0) {
    uint32_t answer = 0;
    FrameNotify(button, query, param, &answer);
    return answer;
}

uint32_t ShownImage(FrameId button, const PetButton& b) {
    return GmPetModeImage(b.mode, Ask(button, kAskShownMode, 1));
}

// Looked up afresh on every call and null once the pet's record is gone, so callers must test it.
const CharPet* Record(FrameId button) {
    const uint32_t pet = Ask(button, kAskPet);
    return pet ? GmCommanderGetWorld().petOf(pet) : nullptr;
}

void RefreshTip(FrameId button, PetButton& b) {
    const uint32_t pet = Ask(button, kAskPet);
    // Only the aggressive mode's tooltip depends on targets; the other modes have a fixed text.
    if (b.mode != GM_COMMANDER_MODE_AGGRESSIVE) {
        b.tooltip = Coded(TextEncodeId(GmPetTooltip(b.mode, 0, false)));
    } else if (!pet) {
        b.tooltip.clear();
    } else {
        const CharPet* record = GmCommanderGetWorld().petOf(pet);
        const uint32_t recordTarget = record ? record->target : 0;
        const uint32_t target = gm_combat::Target();
        const bool attackable = GmCommanderTargetAttackable(target);
        const std::u16string name = GmCommanderNameOf(pet);
        const P n = P::Coded(TEXT_PARAM_CODED1, name.c_str());
        const uint32_t text = GmPetTooltip(b.mode, recordTarget, attackable);
        // This text names the pet alone; the others take a second name as well.
        if (text == GM_COMMANDER_TEXT_NO_TARGET) {
            b.tooltip = Coded(TextEncode(text, {n}));
        } else {
            // The target in the pet's record goes before the player's current one: with 40
            // recorded and 55 targeted, 40 is named. With nothing recorded it is 55.
            const std::u16string other = GmCommanderNameOf(recordTarget ? recordTarget : target);
            b.tooltip = Coded(TextEncode(text, {n, P::Coded(TEXT_PARAM_CODED1 + 1, other.c_str())}));
        }
    }
    GmCommanderSetTip(button, b.tooltip);
}

void RefreshAggressive(FrameId button, PetButton& b) {
    // Runs at creation and on each target change. Without a record the rule gets a target of 0,
    // and the tooltip is rebuilt along with the enabled state.
    const CharPet* record = Record(button);
    FrameEnable(button, GmPetAggressiveEnabled(record != nullptr, record ? record->target : 0,
                                               GmCommanderTargetAttackable(gm_combat::Target())));
    RefreshTip(button, b);
    FrameInvalidate(button);
}

void Choose(FrameId button, const PetButton& b) {
    const uint32_t pet = Ask(button, kAskPet);
    if (!pet)
        return;
    const GmPetChoice choice =
        GmPetChoose(b.mode, gm_combat::Target(), Ask(button, kAskLocked), Ask(button, kAskShownMode, 0));
    // The window's copy is set before the world is told; a later CHAR_MSG_PET_TARGET replaces it
    // with the reported target.
    FrameNotify(button, kStoreLocked, choice.target, nullptr);
    const GmCommanderWorld& w = GmCommanderGetWorld();
    w.lockTarget(pet, choice.target);
    // GM_COMMANDER_MODE_NONE means that the choice changes only the lock and leaves the pet's mode
    // alone.
    if (choice.mode != GM_COMMANDER_MODE_NONE)
        w.setAiMode(pet, choice.mode);
}

}  // namespace

int32_t GmPetCommanderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // This first switch holds the messages that make or free the record or must cope without one;
    // those in the second need it.
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        CreateWindow(hdr, data ? uint32_t(*static_cast<const uintptr_t*>(data)) : 0);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete WindowOf(hdr);
        // Cleared before the base runs, so that a message arriving during the rest of the teardown
        // finds no record instead of a freed one.
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CLOSE:
        if (PetWindow* w = WindowOf(hdr); w && w->pet) {
            uint32_t pet = w->pet;
            FrameBroadcast(UI_MSG_PET_COMMANDER_CLOSED, &pet, nullptr);
        }
        break;
    case FRAME_MSG_LAYOUT:
        if (data && WindowOf(hdr) && WindowOf(hdr)->pet)
            LayoutWindow(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    default:
        break;
    }
    PetWindow* w = WindowOf(hdr);
    if (!w)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_NOTIFY:
        // Only children with a code below the number of modes are answered; other notifications go
        // to the base.
        if (data && static_cast<const FrameNotifyRec*>(data)->childCode < GM_COMMANDER_AI_MODES) {
            Answer(*w, *static_cast<const FrameNotifyRec*>(data));
            return 1;
        }
        break;
    case PET_COMMANDER_MSG_GET_PET:
        if (out)
            *static_cast<uint32_t*>(out) = w->pet;
        return 1;
    case PET_COMMANDER_MSG_GET_STATE:
        if (out)
            *static_cast<GmPetCommanderState*>(out) = {w->pet, w->mode, w->locked, w->title};
        return 1;
    case CHAR_MSG_PET_REMOVED:
        if (w->pet && Word(data, 0) == w->pet) {
            // Destroying the frame frees the record, so w must not be touched after this call.
            FrameDestroy(hdr.frameId);
            return 1;
        }
        return 1;
    case CHAR_MSG_PET_AI_MODE:
        if (w->pet && Word(data, 0) == w->pet) {
            // While a target is locked the reported mode is not taken over, so w->mode keeps its
            // earlier value; the buttons are redrawn either way.
            if (!w->locked)
                w->mode = GmPetModeFromRealm(Word(data, 1));
            RedrawButtons(*w);
        }
        return 1;
    case CHAR_MSG_PET_TARGET:
        if (w->pet && Word(data, 0) == w->pet) {
            w->locked = Word(data, 1);
            RedrawButtons(*w);
        }
        return 1;
    case CHAR_MSG_PET_RENAMED:
        if (w->pet && Word(data, 0) == w->pet)
            BuildTitle(*w);
        return 1;
    case UI_MSG_PET_COMMANDER_QUERY:
        // A window with another pet leaves the out word alone, so in a broadcast to several
        // windows a non-match cannot wipe out a match.
        if (w->pet && Word(data, 0) == w->pet && out)
            *static_cast<uint32_t*>(out) = 1;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmPetCommanderButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        GmCommanderImagesCreate(&s_images, GM_PET_COMMANDER_BUTTON_ART, {128, 64}, 6);
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        GmCommanderImagesClose(&s_images);
        return 1;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        const uint32_t mode = data ? uint32_t(*static_cast<const uintptr_t*>(data)) : 0;
        ASSERTMSG(mode < GM_COMMANDER_AI_MODES, "m_aiMode < CHAR_AI_MODES");
        auto* b = new PetButton;
        b->mode = mode;
        *hdr.param = reinterpret_cast<uintptr_t>(b);
        // Only this mode depends on the player's target, so only its button listens for target
        // changes.
        if (mode == GM_COMMANDER_MODE_AGGRESSIVE) {
            FrameRegisterMsg(hdr.frameId, kTargetChanged);
            RefreshAggressive(hdr.frameId, *b);
        } else {
            RefreshTip(hdr.frameId, *b);
        }
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        delete ButtonOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = rec->desired[1] = kButtonSide;
            return 1;
        }
        break;
    case FRAME_MSG_MOUSE_OVER:
        FrameInvalidate(hdr.frameId);
        return 1;
    default:
        break;
    }
    PetButton* b = ButtonOf(hdr);
    if (!b)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        // The tooltip is rebuilt with every repaint, so RedrawButtons() brings both it and the
        // image up to date.
        RefreshTip(hdr.frameId, *b);
        GmCommanderPaintButton(hdr.frameId, data, s_images, ShownImage(hdr.frameId, *b));
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        // A press on a disabled button, or with a mouse button other than 0, is consumed without a
        // choice.
        if (data && static_cast<const FrameMouseRec*>(data)->button == 0 && FrameIsEnabled(hdr.frameId))
            Choose(hdr.frameId, *b);
        return 1;
    case PET_COMMANDER_MSG_GET_PET:
        // Sent to a button, this message makes the choice as a click does, but without the enabled
        // check; sent to the window, it returns the pet.
        Choose(hdr.frameId, *b);
        return 1;
    case PET_COMMANDER_MSG_GET_STATE:
        if (out)
            *static_cast<GmCommanderButtonState*>(out) = {ShownImage(hdr.frameId, *b), FrameIsEnabled(hdr.frameId),
                                                           b->tooltip};
        return 1;
    case kTargetChanged:
        RefreshAggressive(hdr.frameId, *b);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

FrameId GmPetCommanderOpen(FrameId parent, uint32_t styles, uint32_t code, uint32_t pet) {
    // Refused here before any frame exists; CreateWindow() looks the record up again because the
    // pet may go in between.
    if (!pet || !GmCommanderGetWorld().petOf(pet)) {
        LogWrite(LOG_ERROR, "Pet commander: agent %u has no pet record; no window opens.", pet);
        return 0;
    }
    return FrameCreate(parent, styles, code, GmPetCommanderProc, pet, nullptr);
}

GmPetCommanderState GmPetCommanderGetState(FrameId commander) {
    GmPetCommanderState state{};
    // Set for the case that the frame does not answer: 0 is the first real mode and would read as
    // one.
    state.mode = GM_COMMANDER_MODE_NONE;
    FrameSend(commander, PET_COMMANDER_MSG_GET_STATE, nullptr, &state);
    return state;
}
