// The agent commander window and its buttons (see GmAgentCommander.h).
#include "Game/Ui/Game/Hud/GmAgentCommander.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmAgentNameLabel.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmHeroCommander.h"

#include <algorithm>

namespace {

using P = TextParam;

// Shows one agent in a window with a title, portrait, effect rows, status bars, AI mode buttons
// and a target button. The window passes its agent on to these children, and each button keeps its
// own copy. A hero's mode and locked target are not stored here: the buttons read them from the
// commander world when they paint or are clicked, and send clicks back to it as requests.
// Broadcasts then trigger the redraw. Each frame keeps its record in *hdr.param from
// FRAME_MSG_CREATE to FRAME_MSG_DESTROY.
constexpr uint32_t kButtonStyles = 0x100, kPortraitStyles = 0x2000;
constexpr uint32_t kEffectStyles = 0x4100, kEffect2Styles = 0x6100;
constexpr uint32_t kEnergyStyles = 0x90100, kHealthStyles = 0xa0100;
constexpr uint32_t kLevelChanged = 0x10000014, kProfessionsChanged = 0x1000001D, kCharDataChanged = 0x1000001E;
constexpr uint32_t kAgentCreated = 0x10000007, kTargetChanged = 0x10000020, kBundleTaken = 0x10000031,
                   kBundleDropped = 0x10000032;
constexpr float kButtonSide = 32, kEffectRowCap = 26;

// One set per button class, shared by all its buttons: made when the class is registered, closed
// when it is unregistered.
GmCommanderImages s_modeImages, s_targetImages;

// Reads the i-th 32-bit word of a message, or 0 without data, which the agent messages take as no
// agent. The data must hold at least i + 1 words.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

// An owned copy, empty for null, so that several encoded strings can be held at once while another
// is being put together.
std::u16string Coded(TextCodedString s) {
    return s ? std::u16string(s) : std::u16string();
}

// The hero's own name in its tooltips, text 704 without one.
std::u16string HeroName(uint32_t agent) {
    TextCodedString name = GmCommanderGetWorld().agentName(agent);
    return Coded(name && name[0] ? name : TextEncodeId(GM_COMMANDER_TEXT_NO_NAME));
}

// Window ----------------------------------------------------------------------

struct Commander {
    FrameId frame = 0;
    uint32_t agent = 0;
    std::u16string title;
};

// Null before creation and again after destruction, when the slot is 0; callers have to test it.
Commander* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Commander*>(*hdr.param) : nullptr;
}

// Names the window after its agent, with the roster number in front when the agent is a hero that
// has one. Works for agent 0 as well, which skips the hero lookup and gets the unnumbered title.
void BuildTitle(Commander& c) {
    const GmCommanderWorld& w = GmCommanderGetWorld();
    // The text parameters are built from c_str() of these two strings, so both must stay alive and
    // unchanged until the title is encoded.
    const std::u16string profession = Coded(GmAgentDollGetProfessionText(c.agent, true));
    const std::u16string name = HeroName(c.agent);
    const P p = P::Coded(TEXT_PARAM_CODED1, profession.c_str());
    const P n = P::Coded(TEXT_PARAM_CODED1 + 1, name.c_str());
    const CharHeroActive* hero = c.agent ? w.heroOf(c.agent) : nullptr;
    const uint32_t number = hero ? w.heroNumber(hero->hero) : GM_HERO_ROSTER_UNKNOWN;
    // Roster numbers count from 0 and titles from 1, so the first hero shows as 1.
    if (number != GM_HERO_ROSTER_UNKNOWN)
        c.title = Coded(TextEncode(GM_COMMANDER_TEXT_HERO_TITLE, {P::Num(TEXT_PARAM_NUM1, number + 1), p, n}));
    else
        c.title = Coded(TextEncode(GM_COMMANDER_TEXT_TITLE, {p, n}));
    FrameSetTitle(c.frame, c.title.c_str());
}

void SetAgent(Commander& c, uint32_t agent) {
    // Setting the same agent again does nothing, so a new window that is given 0 sends no
    // broadcast.
    if (agent == c.agent)
        return;
    c.agent = agent;
    BuildTitle(c);
    // The children hold agents of their own and are told one by one. The portrait is not in this
    // list; it takes its agent through the doll functions below.
    for (uint32_t code : {GM_AGENT_COMMANDER_CHILD_EFFECTS, GM_AGENT_COMMANDER_CHILD_ENERGY,
                          GM_AGENT_COMMANDER_CHILD_HEALTH, GM_AGENT_COMMANDER_CHILD_EFFECTS_2,
                          GM_AGENT_COMMANDER_CHILD_TARGET, 0u, 1u, 2u})
        FrameSend(FrameGetChild(c.frame, code), AGENT_COMMANDER_MSG_SET_AGENT, &agent, nullptr);
    const FrameId portrait = FrameGetChild(c.frame, GM_AGENT_COMMANDER_CHILD_PORTRAIT);
    GmAgentDollSetAgent(portrait, agent);
    GmAgentDollSetCamera(portrait, 3, true);
    // Sent last, when the title and the children already show the new agent. Clearing to 0 is
    // announced too.
    FrameBroadcast(UI_MSG_AGENT_COMMANDER_AGENT, &agent, nullptr);
}

void CreateWindow(const FrameMsgHdr& hdr) {
    // The slot must be empty, or the record already in it would be lost.
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    auto* c = new Commander;
    c->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(c);
    const FrameId f = hdr.frameId;
    for (uint32_t mode = 0; mode < GM_COMMANDER_AI_MODES; ++mode) {
        const FrameId button = FrameCreate(f, kButtonStyles, GM_AGENT_COMMANDER_CHILD_MODE_FIRST + mode,
                                           GmAgentCommanderModeBtnProc, 0, nullptr);
        // A new button stands at mode 0. This message gives it its own mode and the tooltip that
        // goes with it.
        FrameSend(button, AGENT_COMMANDER_MSG_SET_MODE, &mode, nullptr);
    }
    const FrameId portrait = FrameCreate(f, kPortraitStyles, GM_AGENT_COMMANDER_CHILD_PORTRAIT, GmAgentDollProc, 0, nullptr);
    GmAgentDollSetView(portrait, 0, 0, 14);
    FrameCreate(f, kEffectStyles, GM_AGENT_COMMANDER_CHILD_EFFECTS, GmEffectBarProc, 0, nullptr);
    FrameCreate(f, kEnergyStyles, GM_AGENT_COMMANDER_CHILD_ENERGY, GmAgentStatusProc, 0, nullptr);
    FrameCreate(f, kHealthStyles, GM_AGENT_COMMANDER_CHILD_HEALTH, GmAgentStatusProc, 0, nullptr);
    FrameCreate(f, kButtonStyles, GM_AGENT_COMMANDER_CHILD_TARGET, GmAgentCommanderTargetBtnProc, 0, nullptr);
    FrameCreate(f, kEffect2Styles, GM_AGENT_COMMANDER_CHILD_EFFECTS_2, GmEffectBarProc, 0, nullptr);
    for (uint32_t msg : {kLevelChanged, kProfessionsChanged, kCharDataChanged, UI_MSG_AGENT_COMMANDER_QUERY,
                         GM_MSG_HERO_COMMANDER_RENUMBERED})
        FrameRegisterMsg(f, msg);
    // Gives the window a title for agent 0 before anyone sets one.
    BuildTitle(*c);
    // Comes last, so that whoever handles it finds the record and the children in place and can
    // set the agent at once.
    FrameNotify(f, GM_AGENT_COMMANDER_NOTIFY_CREATED, 0, nullptr);
}

// The target button at the bottom right; above it the portrait at the left,
// the mode buttons at the right and the two status bars between them; the
// effect rows hang above the window (frame space grows upwards).
void LayoutWindow(FrameId f, const FrameLayoutRec& rec) {
    const float w = rec.clientWidth, h = rec.clientHeight;
    const float row = kButtonSide;
    FrameSetRect(FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_TARGET), {std::max(0.0f, w - row), 0}, {row, row});
    // Held at 0, since a window lower than 37 would otherwise give the portrait and the bars
    // negative sizes.
    const float bottom = row + 3, side = std::max(0.0f, h - 2 - bottom);
    float left = 3;
    FrameSetRect(FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_PORTRAIT), {left, bottom}, {side, side});
    left += side + 2;
    const float button = std::max(side - 4, 0.0f);
    float right = w - 2;
    // Places the buttons from the right edge inwards, so the last mode ends up rightmost. Testing
    // before the decrement lets the unsigned counter stop after 0 without wrapping round.
    for (uint32_t mode = GM_COMMANDER_AI_MODES; mode-- > 0;) {
        right -= button;
        FrameSetRect(FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_MODE_FIRST + mode), {right, bottom + 2}, {button, button});
    }
    right -= 4;
    const float barWidth = std::max(0.0f, right - left), half = side / 2;
    FrameSetRect(FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_ENERGY), {left, bottom + half}, {barWidth, half});
    FrameSetRect(FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_HEALTH), {left, bottom}, {barWidth, half});
    // Sent by address as a float, and before the rectangle is set, so the bar knows its icon size
    // when it is laid out. The second row is capped at 26, the first uses the full 32.
    float effectRow = std::min(row, kEffectRowCap);
    const FrameId effects2 = FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_EFFECTS_2);
    FrameSend(effects2, GM_EFFECT_BAR_MSG_SET_ICON_SIZE, &effectRow, nullptr);
    FrameSetRect(effects2, {0, h + 9}, {w, effectRow});
    float iconRow = row;
    const FrameId effects = FrameGetChild(f, GM_AGENT_COMMANDER_CHILD_EFFECTS);
    FrameSend(effects, GM_EFFECT_BAR_MSG_SET_ICON_SIZE, &iconRow, nullptr);
    FrameSetRect(effects, {0, h + 9 + effectRow + 3}, {w, iconRow});
}

// Mode buttons ---------------------------------------------------------------

struct ModeButton {
    uint32_t agent = 0;
    uint32_t mode = 0;
};

ModeButton* ModeOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<ModeButton*>(*hdr.param) : nullptr;
}

// Worked out anew on each call, so a repaint is enough to show a changed mode. Without a hero the
// current mode counts as GM_COMMANDER_MODE_NONE.
uint32_t ModeImage(const ModeButton& b) {
    const CharHeroActive* hero = b.agent ? GmCommanderGetWorld().heroOf(b.agent) : nullptr;
    return GmCommanderModeImage(b.mode, hero != nullptr, hero ? hero->aiMode : GM_COMMANDER_MODE_NONE);
}

// Target button --------------------------------------------------------------

struct TargetButton {
    uint32_t agent = 0;
    std::u16string tooltip;
};

TargetButton* TargetOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<TargetButton*>(*hdr.param) : nullptr;
}

// Gathers in one place what decides the button's image, tooltip and click, so that all three
// follow the same rules. Agent 0 is not looked up and counts as no hero, no bundle and no locked
// target. The last fact concerns the player's current target, not the hero's.
GmCommanderTargetFacts TargetFacts(const TargetButton& b) {
    const GmCommanderWorld& w = GmCommanderGetWorld();
    const CharHeroActive* hero = b.agent ? w.heroOf(b.agent) : nullptr;
    GmCommanderTargetFacts f{};
    f.mapKind = w.mapKind();
    f.agent = b.agent;
    f.hero = hero != nullptr;
    f.carriesBundle = b.agent && gm_combat::BundleOf(b.agent) != 0;
    f.lockedTarget = hero ? hero->target : 0;
    f.targetAttackable = GmCommanderTargetAttackable(gm_combat::Target());
    return f;
}

// Builds the text for the chosen tooltip id; 0 means none and gives an empty string. The bundle,
// locked and attack texts take a second name after the hero's, namely the item, the locked target
// or the current target. Other ids take the hero's name alone.
std::u16string TargetTip(const TargetButton& b, const GmCommanderTargetFacts& facts, uint32_t tooltip) {
    if (!tooltip)
        return {};
    const std::u16string name = HeroName(b.agent);
    const P n = P::Coded(TEXT_PARAM_CODED1, name.c_str());
    // Lives outside the switch because the last line passes its c_str() on to the encoder.
    std::u16string other;
    switch (tooltip) {
    case GM_COMMANDER_TEXT_BUNDLE: {
        TextCodedString item = GmCommanderGetWorld().itemName(gm_combat::BundleOf(b.agent));
        other = Coded(item && item[0] ? item : TextEncodeId(GM_COMMANDER_TEXT_NO_NAME));
        break;
    }
    case GM_COMMANDER_TEXT_LOCKED:
        other = GmCommanderNameOf(facts.lockedTarget);
        break;
    case GM_COMMANDER_TEXT_ATTACK:
        other = GmCommanderNameOf(gm_combat::Target());
        break;
    default:
        return Coded(TextEncode(tooltip, {n}));
    }
    return Coded(TextEncode(tooltip, {n, P::Coded(TEXT_PARAM_CODED1 + 1, other.c_str())}));
}

// Brings the enabled state and the tooltip in line with one set of facts. The image is not stored;
// the invalidation makes the repaint work it out.
void RefreshTarget(FrameId frame, TargetButton& b) {
    const GmCommanderTargetFacts facts = TargetFacts(b);
    const GmCommanderTargetState state = GmCommanderTargetStateOf(facts);
    FrameEnable(frame, state.enabled);
    b.tooltip = TargetTip(b, facts, state.tooltip);
    GmCommanderSetTip(frame, b.tooltip);
    FrameInvalidate(frame);
}

void ClickTarget(TargetButton& b) {
    // Taken at the moment of the click, so the action fits the present target and bundle even if
    // the last refresh is older.
    const GmCommanderTargetFacts facts = TargetFacts(b);
    const GmCommanderWorld& w = GmCommanderGetWorld();
    // The second argument tells the player's own agent from a hero, since each drops a bundle by a
    // different call.
    switch (GmCommanderTargetClick(facts, b.agent == gm_combat::ControlledAgent())) {
    case GmCommanderTargetAction::DropOwnBundle:
        gm_combat::DropBundle();
        break;
    case GmCommanderTargetAction::DropHeroBundle:
        w.heroDropBundle(b.agent);
        break;
    case GmCommanderTargetAction::Unlock:
        // Locking onto target 0 is how a lock is released.
        w.lockTarget(b.agent, 0);
        break;
    case GmCommanderTargetAction::LockCurrent:
        w.lockTarget(b.agent, gm_combat::Target());
        break;
    case GmCommanderTargetAction::None:
        break;
    }
}

// Button 0 is the primary one; a message without data counts as no press.
bool PrimaryPress(const void* data) {
    return data && static_cast<const FrameMouseRec*>(data)->button == 0;
}

}  // namespace

// The first switch takes the messages that create or destroy the record or can do without it. The
// second needs the record, and without one everything else goes to the base procedure.
int32_t GmAgentCommanderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        CreateWindow(hdr);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete WindowOf(hdr);
        // Clearing the slot makes WindowOf return null for messages that still arrive after this
        // one.
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CLOSE:
        if (Commander* c = WindowOf(hdr)) {
            // A copy, so the broadcast does not point into the record, which a handler might
            // change.
            uint32_t agent = c->agent;
            FrameBroadcast(UI_MSG_AGENT_COMMANDER_CLOSED, &agent, nullptr);
            FrameNotify(hdr.frameId, GM_AGENT_COMMANDER_NOTIFY_CLOSED, 0, nullptr);
        }
        break;
    case FRAME_MSG_LAYOUT:
        // Needs no record, because the children are found by their codes.
        if (data)
            LayoutWindow(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    default:
        break;
    }
    Commander* c = WindowOf(hdr);
    if (!c)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case AGENT_COMMANDER_MSG_SET_AGENT:
        SetAgent(*c, Word(data, 0));
        return 1;
    case AGENT_COMMANDER_MSG_GET_STATE:
        if (out)
            *static_cast<GmAgentCommanderState*>(out) = {c->agent, c->title};
        return 1;
    case kLevelChanged:
    case kProfessionsChanged:
    case kCharDataChanged:
    case GM_MSG_HERO_COMMANDER_RENUMBERED:
        // These broadcasts can concern any agent; only one about the window's own agent rebuilds
        // the title, and a window without an agent ignores them.
        if (data && c->agent && Word(data, 0) == c->agent)
            BuildTitle(*c);
        return 1;
    case UI_MSG_AGENT_COMMANDER_QUERY:
        // Writes 1 on a match and otherwise leaves out alone, so the asker has to clear it first.
        // With several windows open, one match is enough.
        if (data && c->agent && Word(data, 0) == c->agent && out)
            *static_cast<uint32_t*>(out) = 1;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmAgentCommanderModeBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        GmCommanderImagesCreate(&s_modeImages, GM_AGENT_COMMANDER_MODE_ART, {128, 64}, 6);
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        GmCommanderImagesClose(&s_modeImages);
        return 1;
    case FRAME_MSG_CREATE:
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new ModeButton);
        // The button's single broadcast: it signals that a hero's mode changed and the highlighted
        // button may be a different one.
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_HERO_AI_MODE);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete ModeOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_MEASURE:
        // Without a place for the size, the question goes on to the base procedure.
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = rec->desired[1] = kButtonSide;
            return 1;
        }
        break;
    // The look depends on the pointer, so entering or leaving asks for a repaint.
    case FRAME_MSG_MOUSE_OVER:
        FrameInvalidate(hdr.frameId);
        return 1;
    default:
        break;
    }
    ModeButton* b = ModeOf(hdr);
    if (!b)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        GmCommanderPaintButton(hdr.frameId, data, s_modeImages, ModeImage(*b));
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        // Asks for the mode and stores nothing; the button changes its image when
        // CHAR_MSG_HERO_AI_MODE comes back. An agent that is not a hero is ignored, yet the press
        // still counts as handled.
        if (PrimaryPress(data) && b->agent && GmCommanderGetWorld().heroOf(b->agent))
            GmCommanderGetWorld().setAiMode(b->agent, b->mode);
        return 1;
    case AGENT_COMMANDER_MSG_SET_AGENT:
        b->agent = Word(data, 0);
        FrameInvalidate(hdr.frameId);
        return 1;
    case AGENT_COMMANDER_MSG_SET_MODE:
        // Tested before it is stored, since the mode later selects the image and the tooltip.
        ASSERTMSG(Word(data, 0) < GM_COMMANDER_AI_MODES, "aiMode < CHAR_AI_MODES");
        b->mode = Word(data, 0);
        // The tooltip depends on the mode alone, so a change of agent need not set it again.
        GmCommanderSetTip(hdr.frameId, Coded(TextEncodeId(GmCommanderModeTooltip(b->mode))));
        FrameInvalidate(hdr.frameId);
        return 1;
    case AGENT_COMMANDER_MSG_GET_STATE:
        if (out)
            *static_cast<GmCommanderButtonState*>(out) = {ModeImage(*b), FrameIsEnabled(hdr.frameId),
                                                           Coded(TextEncodeId(GmCommanderModeTooltip(b->mode)))};
        return 1;
    case CHAR_MSG_HERO_AI_MODE:
        // The message carries the hero's record, and buttons that show another agent skip the
        // repaint.
        if (const auto* hero = static_cast<const CharHeroActive*>(data); hero && hero->agent == b->agent)
            FrameInvalidate(hdr.frameId);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmAgentCommanderTargetBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        GmCommanderImagesCreate(&s_targetImages, GM_AGENT_COMMANDER_TARGET_ART, {128, 32}, 4);
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        GmCommanderImagesClose(&s_targetImages);
        return 1;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* b = new TargetButton;
        *hdr.param = reinterpret_cast<uintptr_t>(b);
        // The cast gives all five numbers one type, which the braced list needs.
        for (uint32_t msg : {kAgentCreated, kTargetChanged, kBundleTaken, kBundleDropped, uint32_t(CHAR_MSG_HERO_TARGET)})
            FrameRegisterMsg(hdr.frameId, msg);
        // Sets the enabled state and tooltip for agent 0, so the button is consistent before the
        // window names an agent.
        RefreshTarget(hdr.frameId, *b);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        delete TargetOf(hdr);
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
    TargetButton* b = TargetOf(hdr);
    if (!b)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        // Reads fresh facts, unlike the tooltip and enabled state, which date from the last
        // RefreshTarget.
        GmCommanderPaintButton(hdr.frameId, data, s_targetImages, GmCommanderTargetStateOf(TargetFacts(*b)).image);
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        if (PrimaryPress(data)) {
            ClickTarget(*b);
            // A repaint only. The enabled state and tooltip change once the broadcast that follows
            // the action runs RefreshTarget.
            FrameInvalidate(hdr.frameId);
        }
        return 1;
    case AGENT_COMMANDER_MSG_SET_AGENT:
        // Stored first, since RefreshTarget takes its facts from the record.
        b->agent = Word(data, 0);
        RefreshTarget(hdr.frameId, *b);
        return 1;
    case AGENT_COMMANDER_MSG_GET_STATE:
        if (out) {
            const GmCommanderTargetState state = GmCommanderTargetStateOf(TargetFacts(*b));
            *static_cast<GmCommanderButtonState*>(out) = {state.image, FrameIsEnabled(hdr.frameId), b->tooltip};
        }
        return 1;
    // The payload is not examined: the facts depend on the hero, the player's target and the
    // bundle together, so any of these broadcasts leads to a full refresh.
    case kAgentCreated:
    case kTargetChanged:
    case kBundleTaken:
    case kBundleDropped:
    case CHAR_MSG_HERO_TARGET:
        RefreshTarget(hdr.frameId, *b);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmAgentCommanderSetAgent(FrameId commander, uint32_t agent) {
    FrameSend(commander, AGENT_COMMANDER_MSG_SET_AGENT, &agent, nullptr);
}

// Starts from an empty state, which is also the result when the frame has no record to answer
// from.
GmAgentCommanderState GmAgentCommanderGetState(FrameId commander) {
    GmAgentCommanderState state{};
    FrameSend(commander, AGENT_COMMANDER_MSG_GET_STATE, nullptr, &state);
    return state;
}

// Works for mode and target buttons alike, as both fill a GmCommanderButtonState. The commander
// window answers the same message with a different structure, so it must not be passed here.
GmCommanderButtonState GmCommanderButtonGetState(FrameId button) {
    GmCommanderButtonState state{};
    FrameSend(button, AGENT_COMMANDER_MSG_GET_STATE, nullptr, &state);
    return state;
}
