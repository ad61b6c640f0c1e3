// The skill slot control (see GmSkSlot.h).
#include "Game/Ui/Game/Play/GmSkSlot.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlotTip.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kAgentRequestCall = 9;
constexpr uint32_t kChatChannelNotices = 10;
constexpr uint32_t kModeEdges = GM_SK_BAR_MODE_EDGES, kModeTypes = GM_SK_BAR_MODE_TYPES;
// The preference that hides the skill tips of bars.
constexpr uint32_t kPrefHideSkillTips = 52;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}
// The counterpart of Value: takes the low 32 bits of the payload as a number, without
// dereferencing it.
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// The world is fetched at each use rather than kept, so a replaced world takes effect at once. Its
// members may be null and are tested before each call.
const GmSkSlotWorld& W() {
    return GmSkSlotGetWorld();
}
uint32_t MapKind() {
    return W().mapKind ? W().mapKind() : MISSION_MAP_NONE;
}
// Answers false for a missing query as well as for agent 0, so a slot without an agent never
// reaches the client with it.
bool Ask(bool (*f)(uint32_t, uint32_t), uint32_t agent, uint32_t hotkey) {
    return f && agent && f(agent, hotkey);
}

// Shows one hotkey of one agent through a child image and turns mouse input into requests. The
// skill and copy are cached by ReadHotkey, and Refresh pushes the image's state from that cache
// and the world's answers. Presses, drops and throws do not touch the cache: they ask the client
// for a change, and the slot follows when CHAR_MSG_SKILL_BAR arrives. The agent and mode come from
// the bar by direct message.
class Slot : public CtlInstance {
public:
    // m_skill and m_copy are written only in SetAgent and OnBarChanged, always together. The copy
    // is needed to match a recharge record to this hotkey.
    uint32_t m_agent = 0, m_hotkey = 0, m_skill = 0, m_copy = 0, m_styles = 0;
    bool m_darkened = false, m_hasTip = false;
    // Out of range on purpose of the comparison in SetMode: no valid mode equals it, so the first
    // one sent is applied and sets the tooltip placement.
    GmSkSlotMode m_mode = {kModeEdges, kModeTypes};
    TipSkillMsgCreate m_tip = {};

    FrameId Image() const { return FrameGetChild(m_frameId, GM_SK_SLOT_CODE_IMAGE); }
    void ToImage(uint32_t msg, void* data) const { FrameSend(Image(), msg, data, nullptr); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t hotkey) {
        ASSERTMSG(hotkey < GM_SK_SLOT_HOTKEYS, "hotKeyIndex < CHAR_SKILL_HOTKEYS");
        // The index is also bounded here, so that even if the assertion lets execution continue, a
        // value of 9 becomes 7 and later lookups stay within the bar.
        m_hotkey = uint32_t(std::min<uintptr_t>(hotkey, GM_SK_SLOT_HOTKEYS - 1));
        m_styles = hdr.styles;
        const FrameId image = FrameCreate(hdr.frameId, 0, GM_SK_SLOT_CODE_IMAGE, GmCtlSkImageProc, 0, nullptr);
        // The image covers the whole slot. Its mouse flags are cleared and the slot itself is
        // marked as a drop target, since the handlers for presses and drops are here.
        FrameSetMouseFlags(image, 0, 0xFFFFFFFF);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DROP, 0);
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
        // No agent is set yet, so this puts the image into its empty state. The bar sends the
        // agent later.
        Refresh();
        HotkeyLabel();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
    }

    void ReadHotkey(uint32_t* skill, uint32_t* copy) const {
        *skill = *copy = 0;
        if (m_agent && W().getHotkey)
            W().getHotkey(m_agent, m_hotkey, skill, copy);
    }

    // Everything the image shows of the hotkey, read again.
    void Refresh() {
        const bool game = MapKind() == MISSION_MAP_GAME;
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, Value(m_agent));
        // The image logs a server's id beyond the skill table and shows it
        // empty; the slot's marks follow it, as for an empty hotkey.
        GmCtlSkImageSetSkill(Image(), m_skill);
        // Null both for an empty hotkey and for an id without table data. The marks below depend
        // on has, so neither case shows a pending, disabled or recharging state.
        const ConstSkillData* data = m_skill ? ConstSkillGetData(m_skill) : nullptr;
        const bool has = data != nullptr;
        if (data && game) {
            // The pair is the adrenaline held and the amount the skill needs. Outside a game map
            // the null message below is sent instead, so values from an earlier state do not
            // remain.
            uint32_t adrenaline[2] = {W().adrenaline ? W().adrenaline(m_agent, m_hotkey) : 0, data->adrenaline};
            ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, adrenaline);
        } else {
            ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, nullptr);
        }
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_HOTKEY_DISABLED, Value(has && Ask(W().isDisabled, m_agent, m_hotkey)));
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING, Value(has && Ask(W().isPending, m_agent, m_hotkey)));
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_ACTIVATING, Value(has && Ask(W().isActivating, m_agent, m_hotkey)));
        // A missing query or skill gives 0 ms. The recharge is still sent then, because the image
        // must drop the one it showed before.
        const uint32_t ms = has && W().rechargeMs ? W().rechargeMs(m_agent, m_hotkey) : 0;
        const GmSkRecharge recharge = GmSkSlotRecharge(m_skill, ms);
        float pair[2] = {recharge.remaining, recharge.total};
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, pair);
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, Value(has && !GmSkIsAllowed(m_skill)));
        // Clickable needs the style, a known skill and a game map together; in an outpost the same
        // slot is not marked so.
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE, Value((m_styles & GM_SK_SLOT_STYLE_USE_ON_CLICK) && has && game));
        // Comes with every refresh because the tip depends on the skill, the agent and, for a
        // hero, the disabled state. Tip itself skips work when none of them changed.
        Tip();
    }

    // The skill's tip: none on an empty slot or while the player hides bar
    // tips; a hero's hotkey hints at allowing its AI to use the skill when
    // the hotkey is disabled for the AI, else at forbidding it.
    void Tip() {
        // The style overrides the player's preference, and a missing query counts as tips shown.
        const bool hidden = !(m_styles & GM_SK_SLOT_STYLE_ALWAYS_TIP) && W().tipsHidden && W().tipsHidden();
        if (!m_skill || !m_agent || hidden || !ConstSkillGetData(m_skill)) {
            // The tooltip is cleared only if this slot set one. m_tip keeps its old content, so it
            // may be read only while m_hasTip is true.
            if (m_hasTip)
                FrameClearTooltip(m_frameId);
            m_hasTip = false;
            return;
        }
        TipSkillMsgCreate tip = {m_skill, 0, GM_TIP_SKILL_POWER_AGENT, m_agent, 0};
        if (W().isHero && W().isHero(m_agent))
            tip.m_tipSkillFlags = Ask(W().isDisabled, m_agent, m_hotkey) ? TipSkillMsgCreate::FLAG_SHOW_ENABLE_AI_HINT
                                                                           : TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT;
        // The same tip again would close and reopen one under the pointer.
        if (m_hasTip && tip.m_skillId == m_tip.m_skillId && tip.m_tipSkillFlags == m_tip.m_tipSkillFlags &&
            tip.m_agentId == m_tip.m_agentId)
            return;
        m_tip = tip;
        m_hasTip = true;
        GmSkSlotTipSet(m_frameId, tip);
    }

    // The bar's mode: its edge places the skill tip away from the edge. A
    // mode out of range is the caller's fault; it is logged and ignored.
    void SetMode(const GmSkSlotMode* mode) {
        // Checked before use because edge and type index the art table and select the placement. A
        // null mode is logged as 0 0.
        if (!mode || mode->edge >= kModeEdges || mode->type >= kModeTypes) {
            LogWrite(LOG_ERROR, "Skill bar: hotkey %u ignores mode %u %u", m_hotkey, mode ? mode->edge : 0,
                     mode ? mode->type : 0);
            return;
        }
        if (mode->edge == m_mode.edge && mode->type == m_mode.type)
            return;
        m_mode = *mode;
        // For edge 1, a bar docked left, this anchors the tip at the slot's right side with the
        // offset {18, 0}, so it opens towards the middle of the screen.
        const GmSkBarTipPlacement p = GmSkBarGetTipPlacement(m_mode.type, m_mode.edge);
        FrameSetTooltipPlacement(m_frameId, p.anchorFlags, p.alignFlags, p.offset);
    }

    // A hint pointing at this hotkey of the controlled character's bar
    // flashes its skill.
    void OnHint(const uint32_t* id) const {
        // Hint ids for the hotkeys are consecutive: the slot with hotkey 3 answers only to
        // GM_HINT_SKILL_HOTKEY_FIRST + 3, and only when its agent is the controlled one.
        if (id && *id == GM_HINT_SKILL_HOTKEY_FIRST + m_hotkey && m_agent && W().isControlled &&
            W().isControlled(m_agent))
            ToImage(GM_CTL_SKILL_IMAGE_MSG_FLASH, nullptr);
    }

    // The key label appears only where the key would act: on a slot used by click, not barred by
    // style, showing the controlled character. Otherwise 0 is sent, which replaces a label from an
    // earlier agent. Runs again when the agent or the key map changes.
    void HotkeyLabel() const {
        const bool label = (m_styles & GM_SK_SLOT_STYLE_USE_ON_CLICK) && !(m_styles & GM_SK_SLOT_STYLE_NO_HOTKEY) &&
                           m_agent && W().isControlled && W().isControlled(m_agent);
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, Value(label ? GM_SK_SLOT_KEY_ACTION_FIRST + m_hotkey : 0));
    }

    void Darken(uint32_t deckAgent) {
        // Any nonzero deck agent darkens the slot, not just its own, and only with the deck
        // builder button style.
        const bool darkened = (m_styles & GM_SK_SLOT_STYLE_DECK_BUILDER_BUTTON) && deckAgent;
        if (darkened == m_darkened)
            return;
        m_darkened = darkened;
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED, Value(darkened));
    }

    void SetAgent(uint32_t agent) {
        if (agent == m_agent)
            return;
        m_agent = agent;
        // The cache must be filled before Refresh, which reads m_skill and not the hotkey. Unlike
        // OnBarChanged this does not flash: another agent's bar is not a change of skill.
        ReadHotkey(&m_skill, &m_copy);
        Refresh();
        HotkeyLabel();
        // The slot may have missed earlier UI_MSG_DECK_BUILDER_AGENT messages, so it asks for the
        // present state. If nobody answers, the value stays 0 and the slot is not darkened.
        uint32_t deckAgent = 0;
        FrameBroadcast(UI_MSG_DECK_BUILDER_QUERY, nullptr, &deckAgent);
        Darken(deckAgent);
    }

    // The bar changed: a new skill in a game map flashes.
    void OnBarChanged() {
        // Read into locals so that the new skill can be compared with the cached one before it is
        // overwritten.
        uint32_t skill = 0, copy = 0;
        ReadHotkey(&skill, &copy);
        if (skill && skill != m_skill && MapKind() == MISSION_MAP_GAME)
            ToImage(GM_CTL_SKILL_IMAGE_MSG_FLASH, nullptr);
        if (skill != m_skill)
            LogWrite(LOG_DEBUG, "Skill bar: hotkey %u of agent %u holds skill %u", m_hotkey, m_agent, skill);
        m_skill = skill;
        m_copy = copy;
        // Runs even for an unchanged skill, since the copy or the marks may differ.
        Refresh();
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Only button 0 is handled. Such a press is consumed with 1 even when the decision is
        // Nothing; other buttons go to the base.
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        const uint32_t kind = MapKind();
        // The facts are gathered first and GmSkSlotPress chooses a single action from them, so the
        // precedence between, say, dragging and using is settled there and not in this switch.
        GmSkPressState s{};
        s.hero = m_agent && W().isHero && W().isHero(m_agent);
        s.hasSkill = m_skill != 0;
        if (s.hero && s.hasSkill) {
            // The broadcast lets whoever knows the toggle key answer; without an answer it stays
            // 0. It is sent only for a hero's filled hotkey.
            uint32_t toggle = 0;
            FrameBroadcast(UI_MSG_QUERY_HERO_SKILL_TOGGLE, nullptr, &toggle);
            s.heroToggleKey = toggle != 0;
        }
        s.callKey = W().callKeyDown && W().callKeyDown();
        s.outpost = kind == MISSION_MAP_OUTPOST;
        s.gameMap = kind == MISSION_MAP_GAME;
        s.deckBuilderButton = (m_styles & GM_SK_SLOT_STYLE_DECK_BUILDER_BUTTON) != 0;
        s.useOnClick = (m_styles & GM_SK_SLOT_STYLE_USE_ON_CLICK) != 0;
        s.activating = s.hasSkill && Ask(W().isActivating, m_agent, m_hotkey);
        // Forwards this slot's agent and hotkey, and does nothing when the world lacks the action.
        auto call = [&](void (*f)(uint32_t, uint32_t)) {
            if (f)
                f(m_agent, m_hotkey);
        };
        switch (GmSkSlotPress(s)) {
            case GmSkPress::Nothing:
                break;
            case GmSkPress::ToggleHeroAi:
                call(W().heroToggle);
                break;
            case GmSkPress::CallRequest:
                if (W().callRequest)
                    W().callRequest(m_agent);
                break;
            case GmSkPress::OpenDeckBuilder:
                FrameBroadcast(UI_MSG_DECK_BUILDER_OPEN, Value(m_agent), nullptr);
                break;
            case GmSkPress::CancelHero:
                call(W().heroCancel);
                break;
            case GmSkPress::UseHero:
                call(W().heroUse);
                break;
            case GmSkPress::Use:
                // Only the controlled character's own hotkeys are used: a
                // slot may still show another agent's bar when the server
                // gave the player another character.
                if (W().isControlled && W().isControlled(m_agent))
                    call(W().useHotkey);
                else
                    LogWrite(LOG_DEBUG, "Skill bar: hotkey %u of agent %u is not the controlled character's; not used",
                             m_hotkey, m_agent);
                break;
            case GmSkPress::Drag:
                StartDrag(rec->button);
                break;
        }
        return 1;
    }

    void StartDrag(uint32_t button) {
        const MathRect r = FrameGetOuterRect(Image());
        // At least 1 unit each way, in case the image has no size yet. Half the size places the
        // pointer at the centre, (25, 25) for a 50 x 50 image.
        const MathVec2 size = {std::max(r.x1 - r.x0, 1.0f), std::max(r.y1 - r.y0, 1.0f)};
        // The image that follows the pointer is optional: if it is not made, the drag still starts
        // below.
        if (const FrameId image = FrameDragFrameBegin(0, GmCtlSkImageProc, 0, size, {size.x * 0.5f, size.y * 0.5f}))
            GmCtlSkImageSetSkill(image, m_skill);
        // The record names the source as well as the skill, so that OnDrop and the drag's end can
        // check that the hotkey still holds what was picked up.
        const GmCtlSkDragData drag = {m_skill, m_agent, m_hotkey};
        FrameDragBegin(m_frameId, button, 0, MOUSE_OP_DRAG_SKILL, &drag, sizeof(drag));
    }

    // Null for a missing record or another type of drag. Callers then leave the message to the
    // base.
    static const GmCtlSkDragData* SkillDrag(const FrameDragRec* rec) {
        return rec && rec->type == MOUSE_OP_DRAG_SKILL ? static_cast<const GmCtlSkDragData*>(rec->data) : nullptr;
    }

    int32_t OnDragOver(const FrameDragRec* rec) {
        const GmCtlSkDragData* drag = SkillDrag(rec);
        if (!drag)
            return 0;
        // Only an answer for the pointer and the highlight; nothing is changed here. OnDrop makes
        // its own checks, as the state may be different by then.
        const bool accepts =
            GmSkSlotAccepts(m_agent, m_skill, {drag->skillId, drag->agentId, drag->hotkey},
                            MapKind() == MISSION_MAP_OUTPOST);
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT, Value(accepts));
        if (rec->resultOut)
            *rec->resultOut = accepts ? GM_SK_DROP_TAKEN : GM_SK_DROP_REFUSED;
        // A refused skill is still handled, with 1; 0 is kept for drags that are not skills.
        return 1;
    }

    int32_t OnDrop(const FrameDragRec* rec) {
        const GmCtlSkDragData* drag = SkillDrag(rec);
        if (!drag)
            return 0;
        // Before the checks, so that the highlight goes out on the refused paths as well.
        ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT, Value(0));
        // A skill moves only within one agent's bar. The hotkey is a source index, or
        // GM_SK_SLOT_FROM_LIST for a skill taken from the list; larger values are refused.
        if (!m_agent || !drag->skillId || drag->agentId != m_agent || drag->hotkey > GM_SK_SLOT_FROM_LIST) {
            LogWrite(LOG_DEBUG, "Skill bar: a drop of skill %u from agent %u hotkey %u on hotkey %u of agent %u is refused",
                     drag->skillId, drag->agentId, drag->hotkey, m_hotkey, m_agent);
            return 1;
        }
        if (drag->hotkey == GM_SK_SLOT_FROM_LIST) {
            // Dropping the skill the hotkey already holds places nothing.
            if (drag->skillId != m_skill)
                GmSkSlotPlace(m_agent, m_hotkey, drag->skillId);
            return 1;
        }
        // A bar skill: swapped with this hotkey while its own hotkey still
        // holds it (an empty target makes it a move).
        uint32_t source = 0, copy = 0;
        if (W().getHotkey)
            W().getHotkey(m_agent, drag->hotkey, &source, &copy);
        // Dragging from hotkey 2 to hotkey 5 calls swapHotkeys(agent, 2, 5) only if hotkey 2 still
        // holds the dragged skill. Dropping a skill back on its own hotkey does nothing.
        if (source == drag->skillId && drag->hotkey != m_hotkey && W().swapHotkeys)
            W().swapHotkeys(m_agent, drag->hotkey, m_hotkey);
        return 1;
    }

    // Messages addressed to the slot are answered here, with 1 for those the bar sends. Followed
    // broadcasts also go on to the base after the slot has reacted.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_SK_SLOT_MSG_SET_AGENT:
                SetAgent(Word(data));
                return 1;
            case GM_SK_SLOT_MSG_SET_MODE:
                SetMode(static_cast<const GmSkSlotMode*>(data));
                return 1;
            case GM_MSG_HINT_SHOWN:
                OnHint(static_cast<const uint32_t*>(data));
                return FrameCallBase(hdr, data, out);
            case GM_SK_SLOT_MSG_GET_TIP:
                // The out record is written only when there is a tip, and the return value says
                // whether it was.
                if (out && m_hasTip)
                    *static_cast<TipSkillMsgCreate*>(out) = m_tip;
                return m_hasTip ? 1 : 0;
            case UI_MSG_PREF_FLAG_CHANGED:
                if (const auto* msg = static_cast<const PrefChangeMsg*>(data); msg && msg->pref == kPrefHideSkillTips)
                    Tip();
                return FrameCallBase(hdr, data, out);
            case CHAR_MSG_SKILL_BAR:
                if (const auto* msg = static_cast<const CharMsgAgent*>(data); msg && m_agent && msg->agent == m_agent)
                    OnBarChanged();
                return FrameCallBase(hdr, data, out);
            case CHAR_MSG_RECHARGE:
                // The copy is compared too, so the log names the right hotkey. A record for
                // another skill of the same agent falls through and still refreshes the slot by
                // the agent test below.
                if (const auto* msg = static_cast<const CharMsgRecharge*>(data);
                    msg && m_agent && msg->agent == m_agent && msg->skill == m_skill && msg->copy == m_copy) {
                    Refresh();
                    LogWrite(LOG_DEBUG, "Skill bar: hotkey %u of agent %u recharges for %.1f s", m_hotkey, m_agent,
                             double(msg->seconds));
                    return FrameCallBase(hdr, data, out);
                }
                [[fallthrough]];
            case CHAR_MSG_ADRENALINE:
            case CHAR_MSG_HOTKEY_DISABLED:
            case CHAR_MSG_SKILL_PENDING:
            case CHAR_MSG_SKILL_ACTIVE:
                // Every one of these records starts with its agent.
                if (data && m_agent && *static_cast<const uint32_t*>(data) == m_agent)
                    Refresh();
                return FrameCallBase(hdr, data, out);
            case UI_MSG_DECK_BUILDER_AGENT:
                Darken(Word(data));
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_KEYMAP_CHANGED:
                HotkeyLabel();
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_DRAG_OVER:
                return OnDragOver(static_cast<const FrameDragRec*>(data)) ? 1 : FrameCallBase(hdr, data, out);
            case FRAME_MSG_DROP:
                return OnDrop(static_cast<const FrameDragRec*>(data)) ? 1 : FrameCallBase(hdr, data, out);
            case FRAME_MSG_DRAG_TARGET:
                // A null payload means there is no drag over the slot any more, so the highlight
                // from OnDragOver is taken back.
                if (!data)
                    ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT, Value(0));
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_DRAG_MOVE:
                // The slot's own skill on its way: the pointer says whether
                // the place under it takes the skill.
                GmCtlSkDragFeedback(m_frameId, static_cast<const FrameDragRec*>(data));
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_DRAG_END: {
                // A skill thrown away empties the hotkey the drag took it
                // from, only while that hotkey still holds it: the slot may
                // have been given another agent, or the server's bar a new
                // skill, while the drag went on.
                const auto* rec = static_cast<const FrameDragRec*>(data);
                const GmCtlSkDragData* drag =
                    rec && rec->result == GM_SK_DROP_THROWN_AWAY ? SkillDrag(rec) : nullptr;
                // The agent and hotkey come from the drag record, not from the slot, which may
                // show someone else by now. An index below GM_SK_SLOT_FROM_LIST means the skill
                // came from a bar; a skill thrown away from the list empties nothing.
                if (drag && drag->agentId && drag->hotkey < GM_SK_SLOT_FROM_LIST && W().getHotkey && W().setHotkey) {
                    uint32_t held = 0, copy = 0;
                    W().getHotkey(drag->agentId, drag->hotkey, &held, &copy);
                    if (held == drag->skillId)
                        W().setHotkey(drag->agentId, drag->hotkey, 0, 0);
                }
                // Done for every outcome, taken, refused or thrown away, so that neither the
                // cursor nor the dragged image outlives the drag.
                FrameClearCursor(m_frameId);
                FrameDragFrameEnd();
                return FrameCallBase(hdr, data, out);
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }

    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        // Deck builder buttons show no hover, and elsewhere an empty hotkey does not either.
        if (!(m_styles & GM_SK_SLOT_STYLE_DECK_BUILDER_BUTTON))
            ToImage(GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER, Value(over && m_skill));
        return FrameCallBase(hdr, Value(over), nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (rec)
            FrameSetRect(Image(), {0, 0}, {rec->clientWidth, rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }

    // OnCreate registers and OnDestroy unregisters from this one list, which keeps them in step. A
    // new broadcast handled in OnMessage must be added here; GM_SK_SLOT_MSG_SET_AGENT and
    // GM_SK_SLOT_MSG_SET_MODE are sent straight to the slot and need no entry.
    static constexpr uint32_t kFollowed[] = {
        CHAR_MSG_SKILL_BAR,       CHAR_MSG_ADRENALINE, CHAR_MSG_HOTKEY_DISABLED,  CHAR_MSG_SKILL_PENDING,
        CHAR_MSG_SKILL_ACTIVE,    CHAR_MSG_RECHARGE,   UI_MSG_DECK_BUILDER_AGENT, FRAME_MSG_KEYMAP_CHANGED,
        UI_MSG_PREF_FLAG_CHANGED, GM_MSG_HINT_SHOWN,
    };
};

// The running client's answers.
void DefaultGetHotkey(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
    CharCliSkillGetHotkey(agent, hotkey, skill, copy);
}
void DefaultSetHotkey(uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy) {
    CharCliSkillSetHotkey(agent, hotkey, skill, copy);
}
bool DefaultIsControlled(uint32_t agent) {
    // The first test keeps agent 0 from matching when the client reports 0 as the controlled
    // agent.
    return agent && agent == CharCliAgentGetControlled();
}
bool DefaultIsHero(uint32_t agent) {
    return agent && CharCliHeroFindByAgent(agent) != nullptr;
}
uint32_t DefaultOwnedCopies(uint32_t skill) {
    return CharSkillInvGetCopies(CharCliCtx().skillBar, skill);
}
bool DefaultUnlocked(uint32_t skill) {
    const std::vector<uint32_t>& words = AccountCliGetSkillUnlocks();
    // One bit per skill, 32 to a word: skill 70 is bit 6 of word 2. An id past the end of the list
    // counts as locked, and the size test must come first to keep the index in range.
    return skill / 32 < words.size() && (words[skill / 32] >> (skill % 32) & 1);
}
// The chat's notice of a limited skill taken off the bar: how many of them
// a bar holds and the removed skill's name.
void DefaultNoticeLimited(uint32_t skill) {
    const ConstSkillData* data = ConstSkillGetData(skill);
    if (!data)
        return;
    // Held in a local because the text parameter takes a pointer into it, which must stay valid
    // until TextEncode has run.
    const std::u16string name = TextEncodeId(data->nameTextId);
    CommCliShowMessage(kChatChannelNotices,
                       TextEncode(GM_SK_SLOT_NOTICE_LIMITED, {TextParam::Num(TEXT_PARAM_NUM1, 3),
                                                              TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())}));
}
uint32_t DefaultMapKind() {
    return MissionCliGetMap();
}
void DefaultSwap(uint32_t agent, uint32_t hotkey1, uint32_t hotkey2) {
    CharCliSkillSwapHotkeys(agent, hotkey1, hotkey2);
}
bool DefaultDisabled(uint32_t agent, uint32_t hotkey) {
    return CharSkillBarIsDisabled(CharCliCtx().skillBar, agent, hotkey);
}
bool DefaultPending(uint32_t agent, uint32_t hotkey) {
    return CharSkillBarIsPending(CharCliCtx().skillBar, agent, hotkey);
}
bool DefaultActivating(uint32_t agent, uint32_t hotkey) {
    return CharSkillBarIsActive(CharCliCtx().skillBar, agent, hotkey);
}
uint32_t DefaultRecharge(uint32_t agent, uint32_t hotkey) {
    const uint32_t ms = CharCliSkillBarGetRecharge(agent, hotkey);
    // INT32_MAX is not treated as a duration but becomes GM_SK_SLOT_NEVER. Taken as milliseconds
    // it would read as a recharge of almost 25 days.
    return ms == uint32_t(INT32_MAX) ? GM_SK_SLOT_NEVER : ms;
}
uint32_t DefaultAdrenaline(uint32_t agent, uint32_t hotkey) {
    const CharHotKey* h = CharSkillBarGetHotkey(CharCliCtx().skillBar, agent, hotkey);
    // A hotkey the bar does not have reads as no adrenaline.
    return h ? h->adrenalineShown : 0;
}
bool DefaultCallKey() {
    return GmSkWorldGet().callKeyDown && GmSkWorldGet().callKeyDown();
}
void DefaultUse(uint32_t agent, uint32_t hotkey) {
    GmSkUseHotkey(agent, hotkey);
}
void DefaultHeroUse(uint32_t agent, uint32_t hotkey) {
    const GmSkWorld& sk = GmSkWorldGet();
    // The player's manual target goes along with the hero's request, or 0 when the query is
    // missing. DefaultHeroCancel sends a request without a target.
    CharCliSkillBarRequestHotkeyTarget(agent, hotkey, sk.avGetManualTarget ? sk.avGetManualTarget() : 0);
}
void DefaultHeroCancel(uint32_t agent, uint32_t hotkey) {
    CharCliSkillBarRequestHotkey(agent, hotkey);
}
void DefaultCallRequest(uint32_t agent) {
    CharCliSendAgentRequest(kAgentRequestCall, agent);
}
bool DefaultTipsHidden() {
    // The preference is read only once the preferences are initialized; until then tips are shown.
    return PrefIsInitialized() && PrefGetFlag(kPrefHideSkillTips);
}

}  // namespace

// Connects the slot's queries and actions to the running client. Callers skip null members
// silently, so a member added to GmSkSlotWorld and forgotten here would simply have no effect.
GmSkSlotWorld GmSkSlotWorldDefault() {
    GmSkSlotWorld w;
    w.getHotkey = DefaultGetHotkey;
    w.setHotkey = DefaultSetHotkey;
    w.isControlled = DefaultIsControlled;
    w.isHero = DefaultIsHero;
    w.ownedCopies = DefaultOwnedCopies;
    w.unlocked = DefaultUnlocked;
    w.noticeLimited = DefaultNoticeLimited;
    w.mapKind = DefaultMapKind;
    w.swapHotkeys = DefaultSwap;
    w.isDisabled = DefaultDisabled;
    w.isPending = DefaultPending;
    w.isActivating = DefaultActivating;
    w.rechargeMs = DefaultRecharge;
    w.adrenaline = DefaultAdrenaline;
    w.callKeyDown = DefaultCallKey;
    w.useHotkey = DefaultUse;
    w.heroUse = DefaultHeroUse;
    w.heroCancel = DefaultHeroCancel;
    w.heroToggle = CharCliHeroToggleSkill;
    w.callRequest = DefaultCallRequest;
    w.tipsHidden = DefaultTipsHidden;
    return w;
}

int32_t GmSkSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Slot>(hdr, data, out);
}
