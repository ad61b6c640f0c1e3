// The agent status control (see GmAgentStatus.h).
#include "Game/Ui/Game/Hud/GmAgentStatus.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"
#include "Game/Ui/Game/View/GmViewInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace gm_combat;

// Shows one agent's health, energy, name, icon and dot, and turns clicks into selection messages.
// SetAgent is the one way to change the agent: it resets the bars, derives the state bits afresh
// and refreshes. Afterwards messages flip single bits through SetState, while each tick reads the
// agent's records again. Both paths end in SendBar, which compares a bar with the one last sent
// and forwards only changes. The GmAgentStatus functions without a frame argument are pure rules
// that turn records, flags and sizes into bars, colours and measurements.
constexpr uint32_t kBarStyles = 0x8100, kBarStylesLong = 0x18100;
constexpr uint32_t kMsgGet = 0x7EC40201;
// The stat bar's colour id for "none"; the view's colour byte is held to it.
constexpr uint32_t kNoColorId = UI_CTL_PROGRESS_COLOR_IDS;

// One per control, on the heap from create to destroy, with its address in the frame's parameter
// word. The state field holds GM_AGENT_STATUS bits; player is 0 when the control was given an
// agent directly.
struct Status {
    FrameId frame = 0;
    uint32_t agent = 0;
    uint32_t player = 0;
    uint32_t state = 0;
    uint32_t nameColor = GM_AGENT_STATUS_NAME_NORMAL;
    GmAgentStatusBar bars[2];  // health, energy: what each bar was last told
    // False makes the next SendBar go through whatever bars holds. It must be cleared whenever a
    // bar is changed behind SendBar's back, as SetAgent does.
    bool sent[2] = {};
};

// Has to cover each field that SendBar forwards; one left out here would change without the bar
// ever being told.
bool Same(const GmAgentStatusBar& a, const GmAgentStatusBar& b) {
    return a.value == b.value && a.hasText == b.hasText && a.number == b.number && a.mark == b.mark &&
           a.regenMarks == b.regenMarks && a.colorCode == b.colorCode && a.secondCode == b.secondCode;
}

// Reads the 32-bit argument of a message, with null as 0. The show-values and set-targeted
// messages use it for their flags too.
uint32_t AgentOf(const void* data) {
    return data ? *static_cast<const uint32_t*>(data) : 0;
}

Status* StatusOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Status*>(*hdr.param);
}

bool Has(const Status& s, uint32_t style) {
    return FrameTestStyles(s.frame, style);
}

// Bad input still ends within 0 to 1: positive infinity gives 1, negative infinity and NaN give 0.
float Fraction(float f) {
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : (f > 0 ? 1.0f : 0.0f);
}

// Turns a fraction into bar units, the scale MakeBar sets as each bar's maximum.
uint32_t RoundUnits(float f) {
    return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * GM_AGENT_STATUS_BAR_MAX));
}

// The bar child must exist, so callers check the matching show style first. Any code but health
// uses the energy slot.
void SendBar(Status& s, uint32_t code, const GmAgentStatusBar& bar) {
    const FrameId child = FrameGetChild(s.frame, code);
    ASSERTMSG(child, "progressFrame");
    // Bars refresh every frame: only a change reaches the bar, so a still
    // display stays at rest.
    const unsigned which = code == GM_AGENT_STATUS_CODE_HEALTH ? 0 : 1;
    if (s.sent[which] && Same(s.bars[which], bar))
        return;
    s.sent[which] = true;
    s.bars[which] = bar;
    CtlProgressSetPos(child, bar.value);
    if (bar.hasText) {
        // The longest 32-bit number has ten digits, so twelve characters hold it with its
        // terminator.
        char digits[12];
        std::snprintf(digits, sizeof digits, "%u", bar.number);
        const std::u16string literal(digits, digits + std::char_traits<char>::length(digits));
        CtlProgressSetText(child, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
    } else {
        CtlProgressSetText(child, nullptr);
    }
    FrameSend(child, UI_CTL_PROGRESS_STAT_MSG_SET_SECOND, reinterpret_cast<void*>(uintptr_t(bar.mark)),
              nullptr);
    // The marks are signed. Casting through uint32_t keeps just 32 bits: -3 travels as 0xFFFFFFFD
    // and is not widened to 64 bits.
    FrameSend(child, UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS,
              reinterpret_cast<void*>(uintptr_t(uint32_t(bar.regenMarks))), nullptr);
    // The names cross over here: secondCode goes out as the colour id, and colorCode below as the
    // skin.
    FrameSend(child, UI_CTL_PROGRESS_STAT_MSG_SET_COLOR_ID,
              reinterpret_cast<void*>(uintptr_t(bar.secondCode)), nullptr);
    FrameSend(child, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(bar.colorCode)),
              nullptr);
}

void RefreshEnergy(Status& s) {
    if (!Has(s, AGENT_STATUS_STYLE_SHOW_ENERGY))
        return;
    const bool numbers = Has(s, GM_AGENT_STATUS_STYLE_HUD);
    GmAgentBarRecord rec{};
    // Hidden is tested first, so a hidden control does not read the agent's record at all.
    if (s.state & GM_AGENT_STATUS_HIDDEN)
        SendBar(s, GM_AGENT_STATUS_CODE_ENERGY, GmAgentStatusEmpty(2));
    else if (AgentIsCharacter(s.agent) && EnergyRecord(s.agent, &rec))
        SendBar(s, GM_AGENT_STATUS_CODE_ENERGY,
                GmAgentStatusFilled(rec, numbers, 0.33f, 0, 0, 3, 8, s.state & GM_AGENT_STATUS_DEAD));
    else
        SendBar(s, GM_AGENT_STATUS_CODE_ENERGY, GmAgentStatusEmpty(8));
}

void RefreshHealth(Status& s) {
    if (!Has(s, AGENT_STATUS_STYLE_SHOW_HEALTH))
        return;
    const bool numbers = Has(s, GM_AGENT_STATUS_STYLE_HUD);
    GmAgentBarRecord rec{};
    if (s.state & GM_AGENT_STATUS_HIDDEN) {
        SendBar(s, GM_AGENT_STATUS_CODE_HEALTH, GmAgentStatusEmpty(2));
    } else if (AgentIsCharacter(s.agent) && HealthRecord(s.agent, &rec)) {
        // The defaults serve the view-colour style, which keeps skin 5 and puts the agent's own
        // colour byte, capped at the none id, in second. Otherwise the health flags choose the
        // skin and may set a scale, and second stays 8.
        uint32_t color = 5, second = 8;
        float scale = 0;
        if (Has(s, GM_AGENT_STATUS_STYLE_VIEW_COLOR))
            second = std::min(ColorByte(s.agent), kNoColorId);
        else
            color = GmAgentStatusHealthColor(rec.flags, &scale);
        // The minimum of 1 keeps a living agent from reading 0: a fraction of 0.0005 of 480 is
        // 0.24 and shows as 1. Energy has a minimum of 0.
        SendBar(
            s, GM_AGENT_STATUS_CODE_HEALTH,
            GmAgentStatusFilled(rec, numbers, 2, 1, scale, color, second, s.state & GM_AGENT_STATUS_DEAD));
    } else if (Has(s, GM_AGENT_STATUS_STYLE_WIDE_NAME) && !AgentHasView(s.agent)) {
        // An agent without a view that yields no health record gets a made-up full bar in the
        // wide-name style instead of an empty one.
        const GmAgentBarRecord full{1, 1, 0, 1, 0};
        SendBar(s, GM_AGENT_STATUS_CODE_HEALTH, GmAgentStatusFilled(full, numbers, 2, 1, 0, 5, 8, false));
    } else {
        SendBar(s, GM_AGENT_STATUS_CODE_HEALTH, GmAgentStatusEmpty(8));
    }
}

void ColorName(Status& s) {
    // The colour is kept even when there is no name child, as in the heads-up style, so that
    // GmAgentStatusGetNameColor can still answer.
    s.nameColor = GmAgentStatusNameColor(
        s.state, Has(s, GM_AGENT_STATUS_STYLE_HIGHLIGHT) ? uint32_t(GM_AGENT_STATUS_STYLE_HIGHLIGHT) : 0u);
    if (const FrameId name = FrameGetChild(s.frame, GM_AGENT_STATUS_CODE_NAME))
        CtlTextSetColor(name, s.nameColor);
}

void Highlight(Status& s) {
    if (!Has(s, GM_AGENT_STATUS_STYLE_HIGHLIGHT))
        return;
    for (uint32_t code : {GM_AGENT_STATUS_CODE_HEALTH, GM_AGENT_STATUS_CODE_ENERGY})
        if (const FrameId bar = FrameGetChild(s.frame, code)) {
            // Both flags are sent whether on or off, so a bit that was cleared also clears its
            // mark on the bar.
            FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_1,
                      reinterpret_cast<void*>(uintptr_t((s.state & GM_AGENT_STATUS_OVER) != 0)), nullptr);
            FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_2,
                      reinterpret_cast<void*>(uintptr_t((s.state & GM_AGENT_STATUS_TARGETED) != 0)), nullptr);
        }
}

void Refresh(Status& s) {
    RefreshEnergy(s);
    RefreshHealth(s);
}

// Does nothing when the bit already has the wanted value. Otherwise highlight, name colour and
// bars are all brought up to date, since dead and hidden affect more than one of them.
void SetState(Status& s, uint32_t bit, bool on) {
    const uint32_t next = on ? (s.state | bit) : (s.state & ~bit);
    if (next == s.state)
        return;
    s.state = next;
    Highlight(s);
    ColorName(s);
    Refresh(s);
}

void NotifySelected(Status& s) {
    FrameNotify(s.frame, GM_AGENT_STATUS_NOTIFY_SELECTED, 1, nullptr);
}

void FollowTarget(Status& s, uint32_t target) {
    // Agent 0 never counts as the target, even when the target is 0 too. In an outpost the owner
    // is notified on each match, also when the bit was already set.
    if (s.agent && s.agent == target) {
        SetState(s, GM_AGENT_STATUS_TARGETED, true);
        if (InOutpost())
            NotifySelected(s);
    } else if (!InOutpost()) {
        // In an outpost the highlight stays until the owner clears it.
        SetState(s, GM_AGENT_STATUS_TARGETED, false);
    }
}

void SetMouse(Status& s, bool on) {
    if (on)
        FrameSetMouseFlags(s.frame, FRAME_MOUSE_DEFAULT, 0);
    else
        FrameSetMouseFlags(s.frame, 0, 0xFFFFFFFF);
}

// Changes agent, player or both. A new player with the same agent keeps the name text and the
// bars' sent marks, but the state is still derived again.
void SetAgent(Status& s, uint32_t agent, uint32_t player) {
    if (agent == s.agent && player == s.player)
        return;
    // The name child stands in for the game windows' agent name control,
    // which names the agent it is given. (A party row names its player
    // itself, after this.)
    if (agent != s.agent)
        if (const FrameId name = FrameGetChild(s.frame, GM_AGENT_STATUS_CODE_NAME)) {
            const TextCodedString coded = agent ? AgentName(agent) : u"";
            // An empty coded name clears the text, so the previous agent's name does not stay on
            // screen.
            if (coded[0])
                CtlTextSetCodedText(name, coded);
            else
                CtlTextSetText(name, u"");
        }
    if (agent != s.agent)
        for (uint32_t code : {GM_AGENT_STATUS_CODE_HEALTH, GM_AGENT_STATUS_CODE_ENERGY})
            if (const FrameId bar = FrameGetChild(s.frame, code)) {
                // The old agent's colour and skin are wiped directly, past SendBar. What it
                // remembers is then out of date, hence the cleared sent mark: without that, a new
                // agent with identical values would keep skin 9.
                FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_COLOR_ID, reinterpret_cast<void*>(uintptr_t(8)),
                          nullptr);
                FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(9)),
                          nullptr);
                s.sent[code == GM_AGENT_STATUS_CODE_HEALTH ? 0 : 1] = false;
            }
    s.agent = agent;
    s.player = player;
    // Hidden and mouse-over belong to the control and survive the change. Dead, targeted and
    // no-view belong to the agent and are worked out again.
    uint32_t state = s.state & (GM_AGENT_STATUS_HIDDEN | GM_AGENT_STATUS_OVER);
    if (AgentIsCharacter(agent) && AgentIsDead(agent))
        state |= GM_AGENT_STATUS_DEAD;
    if (agent && agent == ManualTarget())
        state |= GM_AGENT_STATUS_TARGETED;
    if (Has(s, GM_AGENT_STATUS_STYLE_TRACK_VIEW) && agent && !AgentHasView(agent))
        state |= GM_AGENT_STATUS_NO_VIEW;
    // Set directly, not through SetState, because the name and highlight must be redone even when
    // the bits come out the same.
    s.state = state;
    Highlight(s);
    ColorName(s);
    // The icon and the dot stand in for the game windows' agent controls:
    // each shows a square in a colour of the agent.
    for (uint32_t code : {GM_AGENT_STATUS_CODE_ICON, GM_AGENT_STATUS_CODE_DOT})
        if (const FrameId child = FrameGetChild(s.frame, code)) {
            const uint32_t art[2] = {agent, code};
            FrameSend(child, GM_PART_IMAGE_MSG_SET_ART, const_cast<uint32_t*>(art), nullptr);
        }
    if (const FrameId dot = FrameGetChild(s.frame, GM_AGENT_STATUS_CODE_DOT))
        FrameShow(dot, !(s.state & GM_AGENT_STATUS_HIDDEN));
    SetMouse(s, true);
    // The targeted bit is already right by now; what this adds is the notification in an outpost
    // when the new agent is the target.
    FollowTarget(s, ManualTarget());
    Refresh(s);
    // The name's placement depends on whether the agent is a character, so a new agent needs a new
    // layout.
    FrameQueueLayout(s.frame);
}

void ShowValues(Status& s, bool show) {
    const bool hidden = (s.state & GM_AGENT_STATUS_HIDDEN) != 0;
    // Already in the wanted state: showing while not hidden, or hiding while hidden.
    if (hidden == !show)
        return;
    s.state = show ? (s.state & ~GM_AGENT_STATUS_HIDDEN) : (s.state | GM_AGENT_STATUS_HIDDEN);
    if (const FrameId dot = FrameGetChild(s.frame, GM_AGENT_STATUS_CODE_DOT))
        FrameShow(dot, show);
    // In an outpost the control stays clickable even with its values hidden.
    SetMouse(s, show || InOutpost());
    Refresh(s);
    ColorName(s);
}

void Click(Status& s, const FrameMouseRec* rec) {
    // Only button 0 selects; others are swallowed, since the caller returns 1 either way.
    if (!rec || rec->button != 0)
        return;
    uint32_t flags = 0;
    if (Has(s, GM_AGENT_STATUS_STYLE_HUD)) {
        const bool bars = Has(s, AGENT_STATUS_STYLE_SHOW_ENERGY | AGENT_STATUS_STYLE_SHOW_HEALTH);
        // With the callout key held, a click on a heads-up bar also sends a request about the
        // agent: 0 if it is dead, else 5 from a control that shows energy and 1 from one that does
        // not. The selection below still follows.
        if (bars && CalloutKeyDown() && AgentIsCharacter(s.agent)) {
            if (s.state & GM_AGENT_STATUS_DEAD)
                SendAgentRequest(0, s.agent);
            else
                SendAgentRequest(Has(s, AGENT_STATUS_STYLE_SHOW_ENERGY) ? 5 : 1, s.agent);
        }
        flags = 6 | (rec->clickFlags & 1);
    } else {
        flags = (rec->clickFlags & 1) ? 3 : 6;
    }
    // A player id wins over the agent id, and the message differs with it, so the receiver knows
    // which kind of id it holds.
    GmGameSelect select{flags, s.player ? s.player : s.agent};
    FrameBroadcast(s.player ? GM_MSG_GAME_SELECT_PLAYER : GM_MSG_GAME_SELECT, &select, nullptr);
    if (InOutpost() && FrameIsValid(s.frame))
        NotifySelected(s);
}

void Layout(Status& s, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    MathRect margins = {0, 0, width, height};
    const FrameId frame = s.frame;
    if (const FrameId icon = FrameGetChild(frame, GM_AGENT_STATUS_CODE_ICON)) {
        FramePlaceInMargins(icon, 134, &margins, nullptr);
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_Y0, &margins);
    }
    const FrameId health = FrameGetChild(frame, GM_AGENT_STATUS_CODE_HEALTH);
    const FrameId energy = FrameGetChild(frame, GM_AGENT_STATUS_CODE_ENERGY);
    // Energy takes a strip of exactly 12 first and health gets the rest; GmAgentStatusMeasure adds
    // the same 12 for two bars, so the two numbers belong together.
    if (health && energy) {
        FrameMarginsParams params{FrameMarginsParams::INPUT_HEIGHT_EXACT, 0, 12.0f, 0, 0, 0, 0};
        FramePlaceInMargins(energy, 289, &margins, &params);
        FramePlaceInMargins(health, 96, &margins, nullptr);
    } else if (health || energy) {
        FramePlaceInMargins(health ? health : energy, 96, &margins, nullptr);
    }
    if (!MathRectIsValid(margins))
        return;
    // A hidden dot takes no room, so the name can use the full width.
    const FrameId dot = FrameGetChild(frame, GM_AGENT_STATUS_CODE_DOT);
    if (dot && FrameIsShown(dot)) {
        FramePlaceInMargins(dot, 138, &margins, nullptr);
        FrameMarginsInset(8, FRAME_MARGIN_EDGE_X1, &margins);
    }
    if (const FrameId name = FrameGetChild(frame, GM_AGENT_STATUS_CODE_NAME)) {
        // Characters, and any agent in the wide-name style, get a gap of 4 before the name; others
        // use a different placement without it.
        if (Has(s, GM_AGENT_STATUS_STYLE_WIDE_NAME) || AgentIsCharacter(s.agent)) {
            FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0, &margins);
            FramePlaceInMargins(name, 6, &margins, nullptr);
        } else {
            FramePlaceInMargins(name, 2, &margins, nullptr);
        }
    }
}

FrameId MakeBar(Status& s, uint32_t code) {
    uint32_t styles = Has(s, GM_AGENT_STATUS_STYLE_LONG) ? kBarStylesLong : kBarStyles;
    if (Has(s, GM_AGENT_STATUS_STYLE_BAR_DIMMED))
        styles |= UI_CTL_PROGRESS_STYLE_DIMMED;
    if (Has(s, GM_AGENT_STATUS_STYLE_BAR_OPEN_RIGHT))
        styles |= UI_CTL_PROGRESS_STYLE_OPEN_RIGHT;
    if (Has(s, GM_AGENT_STATUS_STYLE_BAR_OPEN_LEFT))
        styles |= UI_CTL_PROGRESS_STYLE_OPEN_LEFT;
    const FrameId bar = FrameCreate(s.frame, styles, code, UiCtlProgressStatProc, 0, nullptr);
    CtlProgressSetMax(bar, GM_AGENT_STATUS_BAR_MAX);
    // Layer -1 puts the bar behind the name and dot laid over it, and with its mouse flags cleared
    // the clicks are left to the control.
    FrameSetLayer(bar, -1);
    FrameSetMouseFlags(bar, 0, 0xFFFFFFFF);
    return bar;
}

void Create(Status& s, uint32_t agent) {
    const FrameId frame = s.frame;
    const bool hud = Has(s, GM_AGENT_STATUS_STYLE_HUD);
    if (Has(s, GM_AGENT_STATUS_STYLE_ICON)) {
        const FrameId icon = FrameCreate(frame, 0, GM_AGENT_STATUS_CODE_ICON, GmPartImageProc, 0, nullptr);
        FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
    }
    // The heads-up style has neither name nor dot; later code looks children up and skips those
    // that are absent.
    if (!hud) {
        const FrameId name = FrameCreate(frame, 0x100, GM_AGENT_STATUS_CODE_NAME, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(name, 0, 0xFFFFFFFF);
        if (!Has(s, 0x1000)) {
            const FrameId dot =
                FrameCreate(frame, 0x100, GM_AGENT_STATUS_CODE_DOT, GmPartImageProc, 0, nullptr);
            FrameSetMouseFlags(dot, 0, 0xFFFFFFFF);
        }
    }
    if (Has(s, AGENT_STATUS_STYLE_SHOW_HEALTH))
        MakeBar(s, GM_AGENT_STATUS_CODE_HEALTH);
    if (Has(s, AGENT_STATUS_STYLE_SHOW_ENERGY))
        MakeBar(s, GM_AGENT_STATUS_CODE_ENERGY);
    // Ticks serve only to refresh bars, so a control without any does not ask for them.
    if (Has(s, AGENT_STATUS_STYLE_SHOW_ENERGY | AGENT_STATUS_STYLE_SHOW_HEALTH))
        FrameRegisterMsg(frame, FRAME_MSG_TICK);
    for (uint32_t msg : {uint32_t(AV_MSG_AGENT_CREATED), uint32_t(AV_MSG_AGENT_DESTROYED),
                         GM_COMBAT_MSG_AGENT_STATE, uint32_t(AV_MSG_TARGET_CHANGED)})
        FrameRegisterMsg(frame, msg);
    // The complement differs from any agent. With the default 0 left in place, creating a control
    // for agent 0 would return at SetAgent's first test, with bars, art and mouse never set up.
    s.agent = ~agent;  // so that the agent is set in full
    SetAgent(s, agent, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules.

GmAgentStatusBar GmAgentStatusFilled(const GmAgentBarRecord& rec, bool numbers, float divisor, float minimum,
                                     float scale, uint32_t colorCode, uint32_t secondCode, bool dead) {
    // Turns a record into what a bar shows. The fraction is held to the maximum fraction, so value
    // cannot pass mark and the assert below holds.
    GmAgentStatusBar bar;
    const float maxFraction = Fraction(rec.maxFraction);
    const float v = std::min(Fraction(rec.fraction), maxFraction);
    if (numbers) {
        bar.hasText = true;
        if (!dead) {
            // The small addition makes up for float error before rounding down: 0.29 as a float
            // times 100 is about 28.999999, which would read 28 and now reads 29.
            const double shown = std::floor(std::max(double(minimum), double(v) * rec.maxValue) + 0.001);
            // Capped before the cast, because converting a double beyond the 32-bit range is
            // undefined.
            bar.number = uint32_t(std::min(shown, double(UINT32_MAX)));
        }
        // Arrows are the regeneration in points over the divisor, rounded: 0.0125 of 480 is 6, and
        // with health's divisor of 2 that is 3 arrows. A regeneration that is not finite, or a
        // divisor of 0, gives none.
        const double marks = std::isfinite(rec.regen) && divisor > 0
                                 ? std::round(double(rec.regen) * rec.maxValue / divisor)
                                 : 0;
        // The stat bar draws a handful of arrows at most; keep the count in range.
        bar.regenMarks = int32_t(std::clamp(marks, -100.0, 100.0));
    }
    // A scale shrinks the whole bar and replaces the maximum fraction as the mark: with 0.8, a
    // fraction of 0.5 fills 40 percent and the mark stands at 80.
    if (scale > 0) {
        bar.value = RoundUnits(scale * v);
        bar.mark = RoundUnits(scale);
    } else {
        bar.value = RoundUnits(v);
        bar.mark = RoundUnits(maxFraction);
    }
    ASSERTMSG(bar.value <= bar.mark, "progressCurr <= progressLowMax");
    bar.colorCode = colorCode;
    bar.secondCode = secondCode;
    return bar;
}

GmAgentStatusBar GmAgentStatusEmpty(uint32_t colorCode) {
    GmAgentStatusBar bar;
    bar.colorCode = colorCode;
    bar.secondCode = 8;
    return bar;
}

// The first match wins in the order below, while the scale depends on 0x20 alone and is always
// written. Flags 0x121 give 0.8 and colour 0, because 0x1 is tested before 0x100.
uint32_t GmAgentStatusHealthColor(uint32_t flags, float* scale) {
    *scale = (flags & 0x20) ? 0.8f : 0;
    if (flags & 0x40)
        return 7;
    if (flags & 0x1)
        return 0;
    if (flags & 0x100)
        return 1;
    return 5;
}

// Only one colour can show, so order decides: hidden beats dead, dead beats no view, and targeted
// comes last and counts only with the highlight style.
uint32_t GmAgentStatusNameColor(uint32_t state, uint32_t styles) {
    if (state & GM_AGENT_STATUS_HIDDEN)
        return GM_AGENT_STATUS_NAME_HIDDEN;
    if (state & GM_AGENT_STATUS_DEAD)
        return GM_AGENT_STATUS_NAME_DEAD;
    if (state & GM_AGENT_STATUS_NO_VIEW)
        return GM_AGENT_STATUS_NAME_NO_VIEW;
    if ((state & GM_AGENT_STATUS_TARGETED) && (styles & GM_AGENT_STATUS_STYLE_HIGHLIGHT))
        return GM_AGENT_STATUS_NAME_TARGETED;
    return GM_AGENT_STATUS_NAME_NORMAL;
}

MathVec2 GmAgentStatusMeasure(uint32_t styles, float width, float height) {
    MathVec2 size{width, 22};
    // The long style runs along the greater side and is 8 percent of it thick, at least 4: 400 x
    // 100 gives 400 x 32. A 20 x 400 area gives 20 x 400, since 32 would not fit the width.
    if (styles & GM_AGENT_STATUS_STYLE_LONG) {
        if (width >= height)
            size = {width, std::max(4.0f, std::min(0.08f * width, height))};
        else
            size = {std::max(4.0f, std::min(0.08f * height, width)), height};
    }
    const uint32_t both = AGENT_STATUS_STYLE_SHOW_ENERGY | AGENT_STATUS_STYLE_SHOW_HEALTH;
    if ((styles & both) == both)
        size.y += 12;
    return size;
}

// ---------------------------------------------------------------------------
// Procedure.

int32_t GmAgentStatusProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    Status* s = StatusOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            s = new Status;
            // Frame and parameter word are set before Create, which relies on s.frame and whose
            // child calls may send messages back to this control.
            s->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(s);
            Create(*s, data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0);
            return 1;
        case FRAME_MSG_DESTROY:
            delete s;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!s)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kMsgGet:
            if (out)
                *static_cast<Status**>(out) = s;
            return 1;
        case FRAME_MSG_TICK:
            // Reads the records again on each tick; SendBar drops whatever has not changed. The
            // tick then goes on to the base.
            Refresh(*s);
            break;
        case FRAME_MSG_ENABLE:
            // The data pointer is itself the flag here, not the address of one.
            SetMouse(*s, uintptr_t(data) != 0);
            break;
        case FRAME_MSG_MOUSE_DOWN:
            Click(*s, static_cast<const FrameMouseRec*>(data));
            return 1;
        case FRAME_MSG_MOUSE_OVER:
            SetState(*s, GM_AGENT_STATUS_OVER, uintptr_t(data) != 0);
            Highlight(*s);
            return 1;
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                Layout(*s, rec->clientWidth, rec->clientHeight);
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec || !rec->desired)
                return 1;
            const MathVec2 size = GmAgentStatusMeasure(hdr.styles, rec->availableWidth, rec->availableHeight);
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
            return 1;
        }
        case AGENT_STATUS_MSG_SET_AGENT:
            SetAgent(*s, AgentOf(data), 0);
            return 1;
        case AGENT_STATUS_MSG_SHOW_VALUES:
            ShowValues(*s, AgentOf(data) != 0);
            return 1;
        case AGENT_STATUS_MSG_SET_PLAYER: {
            const uint32_t player = AgentOf(data);
            // The agent is looked up once, now; if the player's agent changes later, the owner has
            // to send this message again.
            SetAgent(*s, PlayerAgent(player), player);
            return 1;
        }
        case AGENT_STATUS_MSG_SET_TARGETED:
            // Lets the owner set or clear the highlight itself, which it must do in outposts
            // because FollowTarget never clears it there.
            SetState(*s, GM_AGENT_STATUS_TARGETED, AgentOf(data) != 0);
            return 1;
        case AV_MSG_AGENT_CREATED:
        case AV_MSG_AGENT_DESTROYED:
            if (Has(*s, GM_AGENT_STATUS_STYLE_TRACK_VIEW) && s->agent && AgentOf(data) == s->agent)
                SetState(*s, GM_AGENT_STATUS_NO_VIEW, hdr.msgId == AV_MSG_AGENT_DESTROYED);
            return 1;
        case GM_COMBAT_MSG_AGENT_STATE: {
            const auto* msg = static_cast<const GmCombatAgentState*>(data);
            // Bit 0x10 of changed says whether the dead bit in flags is news; a message with
            // changed 0x01 leaves the state alone whatever its flags hold.
            if (msg && s->agent && msg->agent == s->agent && (msg->changed & 0x10))
                SetState(*s, GM_AGENT_STATUS_DEAD, (msg->flags & 0x10) != 0);
            return 1;
        }
        case AV_MSG_TARGET_CHANGED:
            FollowTarget(*s, ManualTarget());
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

namespace {

// Returns null for frame 0 or a frame of another class. The record belongs to the control, so the
// pointer must not be kept beyond its life.
const Status* Get(FrameId frame) {
    Status* s = nullptr;
    if (frame && FrameHasClass(frame, GmAgentStatusProc))
        FrameSend(frame, kMsgGet, nullptr, &s);
    return s;
}

}  // namespace

// 0 can mean no agent or not a status control; the getters below blend the two cases in the same
// way.
uint32_t GmAgentStatusGetAgent(FrameId frame) {
    const Status* s = Get(frame);
    return s ? s->agent : 0;
}

uint32_t GmAgentStatusGetState(FrameId frame) {
    const Status* s = Get(frame);
    return s ? s->state : 0;
}

uint32_t GmAgentStatusGetNameColor(FrameId frame) {
    const Status* s = Get(frame);
    return s ? s->nameColor : 0;
}

GmAgentStatusBar GmAgentStatusGetBar(FrameId frame, uint32_t code) {
    const Status* s = Get(frame);
    if (!s)
        return {};
    // Gives the bar as last sent, not a fresh reading; a bar that was never sent comes back with
    // its default values.
    return s->bars[code == GM_AGENT_STATUS_CODE_HEALTH ? 0 : 1];
}
