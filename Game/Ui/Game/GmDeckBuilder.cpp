// The deck builder window (see GmDeckBuilder.h).
#include "Game/Ui/Game/GmDeckBuilder.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/GmDeckBuilderRules.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds the window that lists one agent's skills and offers its secondary professions. The
// roster's selection or a set-agent message reaches DeckBuilder::SetAgent, which hands the agent
// to the SkillPanel and the template button, refills the profession list and broadcasts the agent;
// the panel then refills its list and bar rows. Professions, unlocks, hotkeys and preferences are
// read through s_world, which GmDeckBuilderSetWorld swaps, while GmDeckListedSkills and
// GmDeckBuildProfessionList decide what is offered. Procs for the template button and skill bar
// must be set before a window is created, because OnCreate reads them.
constexpr uint32_t kChildStyles = 0x100;
constexpr uint32_t kBarHotkeys = 8;
// The panel's and the window's own messages.
constexpr uint32_t GM_DECK_PANEL_MSG_SET_AGENT = 84;
// The same numbers serve several procs, as these messages are sent straight to one frame: 85 asks
// this window for its agent but gives the skill bar its agent.
constexpr uint32_t GM_DECK_MSG_SET_AGENT = 84, GM_DECK_MSG_GET_AGENT = 85;
constexpr uint32_t kListPrefType = 1;
// The template storage button's messages: the agent (84) and the template
// type (85; the deck builder stores skill templates, type 0).
constexpr uint32_t kTemplateMsgSetAgent = 84, kTemplateMsgSetType = 85, kTemplateTypeSkills = 0;
constexpr uint32_t kMapFlagVariants = 0x40000;
constexpr float kRowHeight = 24, kToggleHeight = 16, kGap = 4, kMinListWidth = 100;
constexpr float kSelectorGap = 3;  // below the roster
// The skill bar: one row of eight slots at most this tall; its agent (85).
constexpr float kBarHeight = 40;
constexpr uint32_t kBarStyles = 0x11100, kBarMsgSetAgent = 85;
// A bar skill dropped on the window is thrown away.
constexpr int32_t kDropThrownAway = 5;
// Registering and unregistering both walk these arrays, so a message added here is also released
// again.
const uint32_t kWindowFollowed[] = {CHAR_MSG_PROFESSIONS, UI_MSG_DECK_BUILDER_QUERY};
const uint32_t kPanelFollowed[] = {CHAR_MSG_PROFESSIONS,  CHAR_MSG_SKILL_OWNED,    CHAR_MSG_SKILL_COPY_LOST,
                                   CHAR_MSG_SKILLS_OWNED, CHAR_MSG_SKILL_BAR,      ACCOUNT_MSG_SKILL_UNLOCKED,
                                   ACCOUNT_MSG_SKILLS,    UI_MSG_PREF_FLAG_CHANGED};

// Small values travel in the message's data pointer itself. They are never dereferenced; Word
// takes the low 32 bits back out.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// The stand-ins of windows that do not exist yet: empty frames under their
// codes, so the layout and the tests stand.
int32_t StandInProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}
// While these are null the children are made with StandInProc, so their codes exist and messages
// to them have a receiver.
FrameProc s_templateButton = nullptr;
FrameProc s_skillBar = nullptr;

// Numbers the active heroes from 1 in enumeration order, because slot 0 is the controlled
// character's in RememberedSlot and 0 here means no hero. The second active hero gets 2. Counting
// stops at GM_DECK_REMEMBERED, the size of the remembered array; a hero beyond it gets 0 too, and
// KindOf then sees it as Other.
uint32_t DefaultHeroSlot(uint32_t agent) {
    unsigned cursor = 0;
    uint32_t slot = 1;
    while (const CharHeroActive* hero = CharCliHeroEnumActive(&cursor)) {
        if (slot >= GM_DECK_REMEMBERED)
            break;
        if (hero->agent == agent)
            return slot;
        ++slot;
    }
    return 0;
}
// Goes from the agent to the active hero and from there to the hero's record. Returns false, with
// word untouched, when either is absent.
bool DefaultHeroFlagWord(uint32_t agent, uint32_t* word) {
    const CharHeroActive* active = CharCliHeroFindByAgent(agent);
    const CharHeroData* data = active ? CharHeroFind(CharCliCtx().heroes, active->hero) : nullptr;
    if (!data)
        return false;
    *word = data->flags;
    return true;
}
bool DefaultInCombat() {
    // Map 0 is the one where skills and professions may be changed; other values count as combat.
    return MissionCliGetMap() != 0;
}
bool DefaultBarOnly() {
    return false;
}
bool DefaultVariantMode() {
    return (MissionCliGetMapFlags() & kMapFlagVariants) != 0;
}
uint32_t DefaultSealedSeed() {
    return 0;
}
// The cursor starts at 0 and is moved on by the enumeration; the pairs are skill id and number of
// copies.
std::vector<std::pair<uint32_t, uint32_t>> DefaultLearned() {
    std::vector<std::pair<uint32_t, uint32_t>> learned;
    uint32_t cursor = 0, skill = 0, copies = 0;
    while (CharSkillInvEnum(CharCliCtx().skillBar, &cursor, &skill, &copies))
        learned.push_back({skill, copies});
    return learned;
}
uint32_t DefaultHotkeySkill(uint32_t agent, uint32_t hotkey) {
    // Starts at 0, which the callers take as an empty hotkey.
    uint32_t skill = 0, copy = 0;
    CharCliSkillGetHotkey(agent, hotkey, &skill, &copy);
    return skill;
}
bool DefaultPrefFlag(uint32_t pref) {
    return PrefGetFlag(pref) != 0;
}
void DefaultSetPrefFlag(uint32_t pref, bool on) {
    PrefSetFlag(pref, on ? 1 : 0);
}
uint32_t* DefaultRemembered() {
    // One array for the whole process, zero at first, so remembered selections outlive the window.
    // Entries are skill ids and 0 means nothing was selected.
    static uint32_t s_remembered[GM_DECK_REMEMBERED] = {};
    return s_remembered;
}

// Filled by position, so the order must follow the fields of GmDeckBuilderWorld. Two entries with
// the same signature, such as those for the primary and secondary profession, could trade places
// without a compile error.
const GmDeckBuilderWorld kDefaultWorld = {
    CharCliAgentGetControlled,
    DefaultHeroSlot,
    DefaultHeroFlagWord,
    CharCliAgentGetPrimaryProfession,
    CharCliAgentGetSecondaryProfession,
    CharCliAgentGetSecondaryProfessions,
    CharCliAgentGetName,
    DefaultInCombat,
    DefaultBarOnly,
    DefaultVariantMode,
    DefaultSealedSeed,
    DefaultLearned,
    AccountCliGetSkillUnlocks,
    DefaultHotkeySkill,
    DefaultPrefFlag,
    DefaultSetPrefFlag,
    CharCliSendSecondaryProfession,
    DefaultRemembered,
};
GmDeckBuilderWorld s_world = kDefaultWorld;

// The remembered selection's slot of an agent; GM_DECK_REMEMBERED for none.
uint32_t RememberedSlot(uint32_t agent) {
    if (!agent)
        return GM_DECK_REMEMBERED;
    if (agent == s_world.controlledAgent())
        return 0;
    const uint32_t slot = s_world.heroSlot(agent);
    // A heroSlot of 0 means no hero and is turned into GM_DECK_REMEMBERED; passed on as it is, it
    // would file the agent under the controlled character's slot.
    return slot && slot < GM_DECK_REMEMBERED ? slot : GM_DECK_REMEMBERED;
}

// The controlled agent is tested before the hero slots, so it counts as Controlled even if it is
// listed among the heroes.
GmDeckAgentKind KindOf(uint32_t agent) {
    if (!agent)
        return GmDeckAgentKind::None;
    if (agent == s_world.controlledAgent())
        return GmDeckAgentKind::Controlled;
    return s_world.heroSlot(agent) ? GmDeckAgentKind::Hero : GmDeckAgentKind::Other;
}

std::u16string ProfessionName(uint32_t profession) {
    // Ids past the table get the no-name text instead of a lookup out of range.
    return profession < CHAR_PROFESSIONS ? TextEncodeId(ConstCharGetProfessionTextId(profession))
                                         : TextEncodeId(GM_DECK_TEXT_NO_NAME);
}

// The skill panel: the list of the agent's skills or its bar rows.
class SkillPanel : public CtlInstance {
public:
    uint32_t m_agent = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return Child(GM_DECK_PANEL_CODE_LIST); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, kChildStyles, GM_DECK_PANEL_CODE_TOGGLE, UiCtlBtnProc, 0, nullptr);
        const FrameId rows =
            FrameCreate(f, kChildStyles, GM_DECK_PANEL_CODE_BAR_ROWS, StandInProc, 0, nullptr);
        // The row texts are children of the rows frame, not of the panel, so they are looked up
        // through it and are hidden along with it.
        for (uint32_t hotkey = 0; hotkey < kBarHotkeys; ++hotkey)
            FrameCreate(rows, kChildStyles, GM_DECK_BAR_CODE_TEXT_FIRST + hotkey, CtlTextMlProc, 0, nullptr);
        // Read once here: a bar proc set later affects only panels created after that.
        FrameCreate(f, kBarStyles, GM_DECK_PANEL_CODE_BAR, s_skillBar ? s_skillBar : StandInProc, 0, nullptr);
        const FrameId list =
            FrameCreate(f, kChildStyles, GM_DECK_PANEL_CODE_LIST, GmCtlSkListProc, 0, nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE, Value(kListPrefType), nullptr);
        for (uint32_t msg : kPanelFollowed)
            FrameRegisterMsg(f, msg);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        // The only call, so the combat area is judged once per panel. It also runs ApplyView,
        // which gives the new children their first visibility.
        NoEditingNotice();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kPanelFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    // The scripts that drive the client under a virtual display read where
    // the list's skills and the bar's hotkeys are ("Deck builder: place
    // Skill54 500 300", "Hotkey2 ..."), then "Deck builder: places logged",
    // when they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        // Collected anew on each tick and compared with m_places. A hidden list or bar adds no
        // places, since there is nothing to click.
        std::vector<std::string> places;
        if (FrameIsShown(List()))
            GmCtlSkListAddPlaces(List(), &places);
        const FrameId bar = Child(GM_DECK_PANEL_CODE_BAR);
        for (uint32_t hotkey = 0; bar && FrameIsShown(bar) && hotkey < kBarHotkeys; ++hotkey)
            UiPlaceAdd(&places, FrameGetChild(bar, hotkey), ("Hotkey" + std::to_string(hotkey)).c_str());
        UiPlacesLogChanges("Deck builder", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    std::vector<std::string> m_places;

    void SetAgent(uint32_t agent) {
        // The panel starts with agent 0, so a first call with 0 returns here and leaves the list
        // unfilled.
        if (agent == m_agent)
            return;
        // Must run before m_agent changes and before Fill clears the list: it reads the list's
        // selection and stores it under the agent being left.
        Remember();
        m_agent = agent;
        FrameSend(Child(GM_DECK_PANEL_CODE_BAR), kBarMsgSetAgent, Value(agent), nullptr);
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_SET_AGENT, Value(agent), nullptr);
        // A null name, also used for agent 0, becomes the no-name text in the title.
        const TextCodedString name = agent ? s_world.agentName(agent) : nullptr;
        const std::u16string title = TextEncode(
            GM_DECK_TEXT_LIST_TITLE,
            {TextParam::Coded(TEXT_PARAM_CODED1, name ? name : TextEncodeId(GM_DECK_TEXT_NO_NAME))});
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_SET_TITLE, const_cast<char16_t*>(title.c_str()), nullptr);
        Fill();
        RefreshRows();
    }

    // The selection of the agent the panel leaves, for its return.
    void Remember() {
        // Agents without a slot, 0 among them, have nowhere to keep a selection, so nothing is
        // stored.
        const uint32_t slot = RememberedSlot(m_agent);
        if (slot >= GM_DECK_REMEMBERED)
            return;
        // Zeroed first: if the list reports no selection, 0 is stored and Fill selects nothing.
        GmCtlSkListEntryRec selection{};
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        s_world.remembered()[slot] = selection.skillId;
    }

    // Rebuilds the list from the agent's facts. Callers that want to keep the selection run
    // Remember first, because the clear drops it and the last step restores it only from the
    // remembered slot.
    void Fill() {
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_CLEAR, nullptr, nullptr);
        // For no agent or one that is neither controlled nor a hero, only the kind is filled in;
        // the rest stays empty and the rule decides on that.
        GmDeckFillFacts facts{};
        facts.kind = KindOf(m_agent);
        if (facts.kind == GmDeckAgentKind::Controlled || facts.kind == GmDeckAgentKind::Hero) {
            facts.primary = s_world.primary(m_agent);
            facts.secondary = s_world.secondary(m_agent);
            facts.barOnlyMap = s_world.barOnlyMap();
            // The hotkeys are read only on maps that allow just the bar; elsewhere facts.bar stays
            // empty.
            for (uint32_t hotkey = 0; facts.barOnlyMap && hotkey < kBarHotkeys; ++hotkey)
                facts.bar.push_back(s_world.hotkeySkill(m_agent, hotkey));
            facts.sealedSeed = s_world.sealedSeed();
            // The controlled character offers the skills it has learned, a hero those unlocked on
            // the account.
            if (facts.kind == GmDeckAgentKind::Controlled)
                facts.learned = s_world.learned();
            else
                facts.unlocked = s_world.unlockedSkills();
            facts.variantMode = s_world.variantMode();
        }
        const std::vector<uint32_t> listed = GmDeckListedSkills(facts);
        for (uint32_t skill : listed) {
            const GmCtlSkListEntryRec entry = {skill, 0};
            FrameSend(List(), GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry),
                      nullptr);
        }
        LogListed(listed);
        // After the entries are added, as it asks the list whether it is empty.
        EmptyNotice();
        // Last, so that the skill to select is already in the list.
        const uint32_t slot = RememberedSlot(m_agent);
        if (slot < GM_DECK_REMEMBERED && s_world.remembered()[slot])
            FrameSend(List(), GM_CTL_SKILL_LIST_MSG_SELECT, Value(s_world.remembered()[slot]), nullptr);
    }

    // The walks wait on what the list shows for which agent ("Deck
    // builder: agent 2000 lists skills 5 46"), logged when it changes.
    void LogListed(const std::vector<uint32_t>& listed) {
        // The agent is part of the line, so a switch to an agent with the same skills is still
        // logged. An empty list gives the line without ids.
        std::string line = "agent " + std::to_string(m_agent) + " lists skills";
        for (uint32_t skill : listed)
            line += " " + std::to_string(skill);
        if (line == m_logged)
            return;
        m_logged = line;
        LogWrite(LOG_DEBUG, "Deck builder: %s", line.c_str());
    }
    std::string m_logged;

    // Brings the notice frame into line with present: destroys it, makes it, or leaves it as it
    // is. A notice that already exists keeps the text it was made with.
    void Notice(uint32_t code, bool present, uint32_t text) {
        const FrameId notice = Child(code);
        if (!present) {
            if (notice)
                FrameDestroy(notice);
            return;
        }
        if (!notice) {
            const FrameId made = FrameCreate(m_frameId, kChildStyles, code, CtlTextMlProc, 0, nullptr);
            CtlTextMlSetCodedText(made, TextEncodeId(text));
        }
    }
    void EmptyNotice() {
        // Stays 0, meaning not empty, if the list gives no answer.
        uint32_t empty = 0;
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_IS_EMPTY, nullptr, &empty);
        Notice(GM_DECK_PANEL_CODE_EMPTY, empty != 0, GM_DECK_TEXT_EMPTY);
        // Needed after the notice comes or goes, since ApplyView hides the list whenever the
        // notice exists.
        ApplyView();
    }
    void NoEditingNotice() {
        Notice(GM_DECK_PANEL_CODE_NO_EDITING, s_world.inCombatArea(),
               s_world.barOnlyMap() ? GM_DECK_TEXT_NO_EDITING_BAR_ONLY : GM_DECK_TEXT_NO_EDITING);
        ApplyView();
    }

    // Sets visibility from the preference: either the eight text rows, or the list view with the
    // bar and notices. Within the list view, the empty notice and the list exclude each other. The
    // children must exist already, so OnCreate reaches this only at its end.
    void ApplyView() {
        const bool list = s_world.prefFlag(GM_DECK_PREF_SHOW_LIST);
        FrameShow(Child(GM_DECK_PANEL_CODE_BAR_ROWS), !list);
        if (const FrameId notice = Child(GM_DECK_PANEL_CODE_NO_EDITING))
            FrameShow(notice, list);
        FrameShow(Child(GM_DECK_PANEL_CODE_BAR), list);
        const FrameId empty = Child(GM_DECK_PANEL_CODE_EMPTY);
        if (empty)
            FrameShow(empty, list);
        FrameShow(List(), list && !empty);
        // OnLayout gives no room to a hidden notice or bar, so a change of visibility moves what
        // lies below.
        FrameInvalidateLayout(m_frameId);
    }

    void RefreshRows() {
        const FrameId rows = Child(GM_DECK_PANEL_CODE_BAR_ROWS);
        // Counts from 7 down to 0. The test compares before it decrements, so the unsigned counter
        // does not wrap inside the body.
        for (uint32_t hotkey = kBarHotkeys; hotkey-- > 0;) {
            const FrameId text = FrameGetChild(rows, GM_DECK_BAR_CODE_TEXT_FIRST + hotkey);
            const uint32_t skill = m_agent ? s_world.hotkeySkill(m_agent, hotkey) : 0;
            const ConstSkillData* data = skill ? GmSkWorldGet().skillData(skill) : nullptr;
            // Covers no agent, an empty hotkey and a skill without data alike: the row shows the
            // empty text.
            if (!data) {
                CtlTextMlSetCodedText(text,
                                      TextEncodeId(s_world.barOnlyMap() ? GM_DECK_TEXT_ROW_EMPTY_BAR_ONLY
                                                                        : GM_DECK_TEXT_ROW_EMPTY));
                continue;
            }
            // Name and description are kept in locals so that the pointers passed to TextEncode
            // stay valid during the call.
            const std::u16string name = TextEncodeId(data->nameTextId);
            const std::u16string description =
                m_agent ? GmSkGetDescriptionAtRank(skill, GmSkGetRank(skill, m_agent))
                        : GmSkGetDescriptionFull(skill);
            CtlTextMlSetCodedText(
                text,
                TextEncode(GM_DECK_TEXT_ROW, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                              TextParam::Coded(TEXT_PARAM_CODED1 + 1, description.c_str())}));
        }
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GM_DECK_PANEL_CODE_TOGGLE && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // The preference is switched first because ApplyView reads it back.
            s_world.setPrefFlag(GM_DECK_PREF_SHOW_LIST, !s_world.prefFlag(GM_DECK_PREF_SHOW_LIST));
            ApplyView();
            return 1;
        }
        if (rec->childCode == GM_DECK_PANEL_CODE_LIST && rec->notifyId == GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG) {
            // Skills leave the list for the bar only where the bar may change.
            if (rec->out)
                *static_cast<uint32_t*>(rec->out) = s_world.inCombatArea() ? 0 : 1;
            // Handled even where dragging is refused; the answer itself is in rec->out, 0 for no
            // and 1 for yes.
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Rectangles count from the bottom: a child t units below the top
    // edge with height hh stands at h - t - hh.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // A client area without size is left to the base, so the arithmetic below can rely on
        // positive w and h.
        if (!rec || rec->clientWidth <= 0 || rec->clientHeight <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float w = rec->clientWidth, h = rec->clientHeight;
        FrameSetRect(Child(GM_DECK_PANEL_CODE_TOGGLE), {0, h - kToggleHeight}, {w, kToggleHeight});
        // The distance from the top edge down to the next free place, 16 + 4 = 20 at first. It
        // grows with each shown part.
        float top = kToggleHeight + kGap;
        if (const FrameId notice = Child(GM_DECK_PANEL_CODE_NO_EDITING)) {
            const float nh = FrameMeasure(notice, {w, h}).y;
            // Placed even while hidden, but only a shown notice moves the parts below it.
            FrameSetRect(notice, {0, std::max(h - top - nh, 0.0f)}, {w, nh});
            if (FrameIsShown(notice))
                top += nh + kGap;
        }
        // The bar's row, centred; a bar that measures nothing takes none.
        const FrameId bar = Child(GM_DECK_PANEL_CODE_BAR);
        const MathVec2 barSize = FrameMeasure(bar, {w, kBarHeight});
        // Clamped to the panel and the bar's row. With w 300 and a bar measuring 280 by 35, it
        // stands 10 from the left, and top goes from 20 to 59.
        const float barWidth = std::clamp(barSize.x, 0.0f, w), barHeight = std::clamp(barSize.y, 0.0f, kBarHeight);
        FrameSetRect(bar, {(w - barWidth) / 2, std::max(h - top - barHeight, 0.0f)}, {barWidth, barHeight});
        if (barHeight > 0 && FrameIsShown(bar))
            top += barHeight + kGap;
        const float rest = std::max(h - top, 0.0f);
        FrameSetRect(List(), {0, 0}, {w, rest});
        // Same rectangle as the list; ApplyView shows only one of the two.
        if (const FrameId empty = Child(GM_DECK_PANEL_CODE_EMPTY))
            FrameSetRect(empty, {0, 0}, {w, rest});
        const FrameId rows = Child(GM_DECK_PANEL_CODE_BAR_ROWS);
        // The rows ignore the notice and the bar, which belong to the other view, and start right
        // below the toggle. With h 180 there are 160 units, so a row is 20 high: hotkey 0 stands
        // at 140 and hotkey 7 at 0.
        const float rowsHeight = std::max(h - kToggleHeight - kGap, 0.0f);
        FrameSetRect(rows, {0, 0}, {w, rowsHeight});
        const float rowHeight = rowsHeight / kBarHotkeys;
        for (uint32_t hotkey = 0; hotkey < kBarHotkeys; ++hotkey)
            FrameSetRect(FrameGetChild(rows, GM_DECK_BAR_CODE_TEXT_FIRST + hotkey),
                         {0, rowsHeight - rowHeight * float(hotkey + 1)}, {w, rowHeight});
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_DECK_PANEL_MSG_SET_AGENT:
                SetAgent(Word(data));
                return 1;
            // The agent named in the message is not looked at; a change for another agent refills
            // the list as well.
            case CHAR_MSG_PROFESSIONS:
            case CHAR_MSG_SKILL_OWNED:
            case CHAR_MSG_SKILL_COPY_LOST:
            case CHAR_MSG_SKILLS_OWNED:
            case ACCOUNT_MSG_SKILL_UNLOCKED:
            case ACCOUNT_MSG_SKILLS:
                // Refilled keeping the selection.
                Remember();
                Fill();
                return FrameCallBase(hdr, data, out);
            // The rows show the bar, so they are renewed in either case. The list depends on the
            // hotkeys only on bar-only maps and is refilled just there.
            case CHAR_MSG_SKILL_BAR:
                RefreshRows();
                if (s_world.barOnlyMap()) {
                    Remember();
                    Fill();
                }
                return FrameCallBase(hdr, data, out);
            case UI_MSG_PREF_FLAG_CHANGED:
                if (const auto* msg = static_cast<const PrefChangeMsg*>(data);
                    msg && msg->pref == GM_DECK_PREF_SHOW_LIST)
                    ApplyView();
                return FrameCallBase(hdr, data, out);
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t SkillPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillPanel>(hdr, data, out);
}

class DeckBuilder : public CtlInstance {
public:
    uint32_t m_agent = 0;
    // Set while FillProfessions works on the drop list, so that selecting an entry from code is
    // not taken for the player's choice and sent.
    bool m_filling = false;
    bool m_created = false;  // the roster may select while the children are made
    // The visibility last applied to the roster; OnLayout also uses it to decide whether the
    // roster takes up height.
    bool m_selectorShown = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, kChildStyles, GM_DECK_CODE_ATTRIBUTES, StandInProc, 0, nullptr);
        FrameCreate(f, kChildStyles, GM_DECK_CODE_PROFESSIONS, UiCtlDropListProc, 0, nullptr);
        const FrameId templates = FrameCreate(f, kChildStyles, GM_DECK_CODE_TEMPLATES,
                                              s_templateButton ? s_templateButton : StandInProc, 0, u"SaveLoad");
        // Sent once here, as the type does not change; the agent follows from SetAgent.
        FrameSend(templates, kTemplateMsgSetType, Value(kTemplateTypeSkills), nullptr);
        const FrameId label = FrameCreate(f, kChildStyles, GM_DECK_CODE_LABEL, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(label, TextEncodeId(GM_DECK_TEXT_LABEL));
        const FrameId selector =
            FrameCreate(f, kChildStyles, GM_DECK_CODE_SELECTOR, GmPosseRosterProc, 0, nullptr);
        // Hidden to match m_selectorShown, which starts false: ShowSelector returns early when
        // nothing changes and would otherwise leave the roster visible.
        FrameShow(selector, false);
        ShowSelector();
        // Made before SetAgent runs below, because SetAgent sends the agent to this child.
        FrameCreate(f, kChildStyles, GM_DECK_CODE_SKILLS, SkillPanelProc, 0, nullptr);
        FrameSetMouseFlags(f, FRAME_MOUSE_DROP, 0);
        for (uint32_t msg : kWindowFollowed)
            FrameRegisterMsg(f, msg);
        // An agent asked for in the create parameter becomes the roster's
        // selection; the window edits whatever the roster selects (the
        // controlled character while the roster has none).
        if (const uint32_t asked = uint32_t(createParam))
            GmPosseRosterSelect(selector, asked);
        // Read back rather than taken from the parameter, so the window follows what the roster
        // really selected.
        const uint32_t selected = GmPosseRosterGetSelected(selector);
        // From here on the roster's notifications are obeyed. Until now they were ignored, as
        // SetAgent needs children that might not have been made.
        m_created = true;
        SetAgent(selected ? selected : s_world.controlledAgent());
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kWindowFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
        // Null data stands for agent 0: listeners learn that no agent is being edited any more.
        FrameBroadcast(UI_MSG_DECK_BUILDER_AGENT, nullptr, nullptr);
    }

    // The roster shows while it offers a choice (the character and at
    // least one hero) outside the maps that allow only the bar; the rows
    // below move up when it goes.
    void ShowSelector() {
        const FrameId selector = Child(GM_DECK_CODE_SELECTOR);
        // With a single agent there is nothing to choose, so more than one is asked for.
        const bool shown = !s_world.barOnlyMap() && GmPosseRosterGetAgents(selector).size() > 1;
        if (shown == m_selectorShown)
            return;
        m_selectorShown = shown;
        FrameShow(selector, shown);
        FrameInvalidateLayout(m_frameId);
    }

    void SetAgent(uint32_t agent) {
        // Agent 0 is let through even when it is already set. A new window has m_agent 0, and its
        // title, profession list and broadcast are still due then.
        if (agent == m_agent && agent)
            return;
        m_agent = agent;
        FrameSend(Child(GM_DECK_CODE_SKILLS), GM_DECK_PANEL_MSG_SET_AGENT, Value(agent), nullptr);
        FrameSend(Child(GM_DECK_CODE_TEMPLATES), kTemplateMsgSetAgent, Value(agent), nullptr);
        FillProfessions();
        FrameSetTitle(m_frameId,
                      TextEncodeId(s_world.barOnlyMap() ? GM_DECK_TEXT_TITLE_BAR_ONLY : GM_DECK_TEXT_TITLE));
        FrameBroadcast(UI_MSG_DECK_BUILDER_AGENT, Value(agent), nullptr);
    }

    void FillProfessions() {
        const FrameId list = Child(GM_DECK_CODE_PROFESSIONS);
        // Stays set over the clear, the additions and the selection; OnNotify drops the selections
        // reported meanwhile.
        m_filling = true;
        CtlDropListClear(list);
        // Without a controlled or hero agent the facts stay zero and the list is built from those.
        GmDeckProfessionFacts facts{};
        const GmDeckAgentKind kind = KindOf(m_agent);
        facts.hasAgent = kind == GmDeckAgentKind::Controlled || kind == GmDeckAgentKind::Hero;
        if (facts.hasAgent) {
            facts.hero = kind == GmDeckAgentKind::Hero;
            facts.primary = s_world.primary(m_agent);
            facts.secondary = s_world.secondary(m_agent);
            facts.unlockedMask = s_world.unlockedProfessions(m_agent);
            facts.inTown = !s_world.inCombatArea();
            // The flag word is asked for only for a hero. heroRecord is false when there is no
            // record, which keeps that apart from a word of 0.
            facts.heroRecord = facts.hero && s_world.heroFlagWord(m_agent, &facts.heroFlagWord);
        }
        const GmDeckProfessionList professions = GmDeckBuildProfessionList(facts);
        const std::u16string primary = ProfessionName(facts.primary);
        for (const GmDeckProfessionEntry& entry : professions.entries) {
            // An entry with profession 0 is the primary alone. The name made inside the braces is
            // a temporary, which lives until the whole initialisation ends and so covers the
            // TextEncode call.
            std::u16string text =
                entry.profession == 0
                    ? primary
                    : TextEncode(GM_DECK_TEXT_TWO_PROFESSIONS,
                                 {TextParam::Coded(TEXT_PARAM_CODED1, primary.c_str()),
                                  TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                                   ProfessionName(entry.profession).c_str())});
            if (entry.suffixText)
                text = TextConcatId(text.c_str(), entry.suffixText);
            // The profession goes along as item data, because an item's index is only its place in
            // the list.
            CtlDropListAddItem(list, text.c_str(), entry.profession);
        }
        // GM_DECK_NONE means no entry matches, and the list is then left without a selection from
        // here.
        if (professions.selected != GM_DECK_NONE)
            CtlDropListSelect(list, professions.selected);
        FrameEnable(list, professions.enabled);
        m_filling = false;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == GM_DECK_CODE_SELECTOR && rec->notifyId == GM_ROSTER_NOTIFY_SELECTED) {
            // The notification is reported as handled even when it comes too early; OnCreate reads
            // the selection itself afterwards.
            if (m_created)
                SetAgent(uint32_t(rec->param));
            return 1;
        }
        // The roster's cells changed, so there may now be a choice of agents or none.
        if (rec && rec->childCode == GM_DECK_CODE_SELECTOR && rec->notifyId == GM_ROSTER_NOTIFY_CELLS) {
            if (m_created)
                ShowSelector();
            return 1;
        }
        if (rec && rec->childCode == GM_DECK_CODE_PROFESSIONS &&
            rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            const FrameId list = Child(GM_DECK_CODE_PROFESSIONS);
            const uint32_t index = uint32_t(rec->param);
            // Sends only for a player's choice with an agent set and an index inside the list.
            // m_agent's professions are not changed here; the list is filled again when
            // CHAR_MSG_PROFESSIONS arrives for that agent.
            if (!m_filling && m_agent && index < CtlDropListGetCount(list))
                s_world.sendSecondary(m_agent, CtlDropListGetItemData(list, index));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // From the top: the selector, the row of the template button, label and
    // profession list, the attribute panel, then the skill panel filling the
    // rest. Rectangles count from the bottom.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec || rec->clientWidth <= 0 || rec->clientHeight <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float w = rec->clientWidth, h = rec->clientHeight;
        const FrameId list = Child(GM_DECK_CODE_PROFESSIONS);
        // At least 24 units, more when the drop list measures taller at a larger UI size.
        const float row = std::max(kRowHeight, FrameMeasure(list, {w, h}).y);
        // The roster at its own size at the top, its row rounded up to
        // whole units so that the rows below stay on whole pixels.
        const FrameId selector = Child(GM_DECK_CODE_SELECTOR);
        const MathVec2 roster = FrameMeasure(selector, {w, h});
        const float rosterWidth = std::clamp(roster.x, 0.0f, w), rosterHeight = std::clamp(roster.y, 0.0f, h);
        FrameSetRect(selector, {0, h - rosterHeight}, {rosterWidth, rosterHeight});
        // The height used above the first row: a roster 44.4 high gives 45 + 3 = 48. A hidden or
        // empty one gives 0, so the rows move up to the edge.
        const float head = m_selectorShown && rosterHeight > 0 ? std::ceil(rosterHeight) + kSelectorGap : 0;
        // The template button at its own size, centred in the row; the
        // label 10 units after it.
        const FrameId templates = Child(GM_DECK_CODE_TEMPLATES);
        const MathVec2 button = FrameMeasure(templates, {w, row});
        const float buttonWidth = std::clamp(button.x, 0.0f, w), buttonHeight = std::clamp(button.y, 0.0f, row);
        // Half of the spare height goes below the button: 20 high in a row of 24, it stands 2
        // above the row's bottom.
        FrameSetRect(templates, {1, h - head - row + (row - buttonHeight) / 2}, {buttonWidth, buttonHeight});
        const float labelLeft = 1 + buttonWidth + 10;
        const FrameId label = Child(GM_DECK_CODE_LABEL);
        const float labelWidth = std::min(FrameMeasure(label, {w, row}).x, w);
        FrameSetRect(label, {labelLeft, h - head - row}, {labelWidth, row});
        // The list beside its label, or below it where the row is too
        // narrow for both (a large UI size on a small screen).
        float listLeft = labelLeft + labelWidth + 5, top = head + row;
        // With a button 20 wide and a label 60 wide, the label starts at 31 and the list at 96. At
        // w 200 the list keeps 104 units and stays; at w 180 only 84 are left, so it moves under
        // the label and top grows by one more row.
        if (w - listLeft < kMinListWidth) {
            listLeft = labelLeft;
            top += row;
        }
        // The width is kept just above 0 when nothing is left of the row.
        FrameSetRect(list, {listLeft, h - top}, {std::max(w - listLeft, 0.000001f), row});
        // Placed with no height, so the skill panel follows the profession row directly, 6 units
        // below it.
        FrameSetRect(Child(GM_DECK_CODE_ATTRIBUTES), {0, h - top}, {w, 0});
        FrameSetRect(Child(GM_DECK_CODE_SKILLS), {0, 0}, {w, std::max(h - top - 6, 0.0f)});
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case CHAR_MSG_PROFESSIONS:
                if (const auto* msg = static_cast<const CharMsgProfessions*>(data);
                    msg && msg->agent == m_agent)
                    FillProfessions();
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_DRAG_OVER:
                // A skill dragged from a bar is thrown away here, where the
                // bar may change.
                if (const auto* rec = static_cast<const FrameDragRec*>(data);
                    rec && rec->type == MOUSE_OP_DRAG_SKILL && rec->data && rec->resultOut &&
                    static_cast<const GmCtlSkDragData*>(rec->data)->hotkey != GM_CTL_SKILL_DRAG_NOT_FROM_BAR &&
                    !s_world.inCombatArea())
                    *rec->resultOut = kDropThrownAway;
                // Handled whether or not the skill is accepted; where it is not, resultOut keeps
                // the value it came with.
                return 1;
            case UI_MSG_DECK_BUILDER_QUERY:
                // While the window is being destroyed the answer is left unset, so the sender
                // keeps its own initial value instead of an agent that is about to go.
                if (out && !FrameIsDestroying(m_frameId))
                    *static_cast<uint32_t*>(out) = m_agent;
                return 1;
            case GM_DECK_MSG_SET_AGENT:
                SetAgent(Word(data));
                return 1;
            case GM_DECK_MSG_GET_AGENT:
                if (out)
                    *static_cast<uint32_t*>(out) = m_agent;
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

void GmDeckBuilderSetTemplateButton(FrameProc proc) {
    s_templateButton = proc;
}

void GmDeckBuilderSetSkillBar(FrameProc proc) {
    s_skillBar = proc;
}

// Copies the table, so the caller's own may go afterwards; null puts the defaults back. Open
// windows are not refreshed and use the new functions from their next call on.
void GmDeckBuilderSetWorld(const GmDeckBuilderWorld* world) {
    s_world = world ? *world : kDefaultWorld;
}

const GmDeckBuilderWorld& GmDeckBuilderGetWorld() {
    return s_world;
}

int32_t GmDeckBuilderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<DeckBuilder>(hdr, data, out);
}

uint32_t GmDeckBuilderGetAgent(FrameId window) {
    // Remains 0 if the window does not answer the message.
    uint32_t agent = 0;
    FrameSend(window, GM_DECK_MSG_GET_AGENT, nullptr, &agent);
    return agent;
}

// Changes what the window edits but leaves the roster's selection as it was, unlike an agent given
// in the create parameter. Setting the agent already shown does nothing, unless it is 0.
void GmDeckBuilderSetAgent(FrameId window, uint32_t agent) {
    FrameSend(window, GM_DECK_MSG_SET_AGENT, Value(agent), nullptr);
}
