// The effect bar and its icons (see GmEffect.h).
#include "Game/Ui/Game/Hud/GmEffect.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/View/GmViewInput.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

using namespace gm_combat;

// The small set is the normal one plus kIconStyleSmall. CreateIcon picks a set from the bar's
// style, and the icon tests the extra bit later for its floater time and its text style, so 0x1300
// has to go on containing 0x1000.
constexpr uint32_t kIconStyles = 0x300, kIconStylesSmall = 0x1300, kIconStyleSmall = 0x1000;
constexpr uint32_t kPartStyles = 0x1080;  // fills the icon, drawn above the icon's own content
// An icon's user value is its sort group in the low byte plus this bit, so a group number must
// stay below 256.
constexpr uint32_t kGroupComputed = 0x100;  // user value bit: the group was computed once
constexpr uint32_t kTextStyleCount = 8;

// Code 0 and codes from the upkeep end on are no icons. Sorting, counting and laying out pass over
// children with such codes.
bool IsIconCode(uint32_t code) {
    return code != 0 && code < GM_EFFECT_CODE_UPKEEP_TERM;
}

// ---------------------------------------------------------------------------
// The bar.

struct Bar {
    // The frame owns this state: FRAME_MSG_CREATE allocates it and keeps its address in the
    // frame's parameter, FRAME_MSG_DESTROY deletes it.
    FrameId frame = 0;
    uint32_t agent = 0;
    float iconSize = GM_EFFECT_ICON_SIZE;
    // Counts up with each icon made and each activation, so the icon activated last has the
    // highest layer. A change of agent does not reset it.
    int32_t nextLayer = 0;
    // The last result of UpdateSide. CreateIcon hands it to new icons and Layout takes the filling
    // direction from it.
    uint32_t sideFlags = 0;
    // The skills each shown effect id was given to: the bar hands an effect's
    // renewal and removal to its skill's icon alone, where a broadcast to
    // every icon would cost each change a call per icon. One id may have come
    // with more than one skill (server data), so each pair is kept.
    std::unordered_multimap<uint32_t, uint32_t> skillsOfBuff;
    // An icon just made and sorted, while it takes its first effect: its
    // call to be sorted again would find it where it stands.
    FrameId placed = 0;
};

constexpr uint32_t kMsgGetBar = 0x7EC40101;
// Answered by the skill icon procedure alone; GmEffectSkillIconInstances and
// GmEffectSkillIconLevel check the frame's class before they send them.
constexpr uint32_t kMsgGetInstances = 0x7EC40102, kMsgGetLevel = 0x7EC40103;

// Calls f for the bar's icons in sibling order, which is also their order on screen. The next
// sibling is read before the call, so f may destroy the icon it is given, but not the one after
// it.
template <class F>
void ForEachIcon(FrameId bar, F&& f) {
    for (FrameId child = FrameGetRelative(bar, FRAME_REL_FIRST_CHILD, 0); child;) {
        const FrameId next = FrameGetRelative(bar, FRAME_REL_NEXT_CHILD, child);
        if (IsIconCode(FrameGetChildCode(child)))
            f(child);
        child = next;
    }
}

// Puts an icon in its place among the others and plays its entrance. It goes before the first icon
// of a higher group, and so behind the others of its own group. With groups 1, 5, 5, 13, renewing
// the first 5 moves it behind the second; renewing the second finds it in place already and
// returns without a floater or a new layer.
void ActivateEffect(Bar& bar, FrameId icon) {
    const uint32_t code = FrameGetChildCode(icon);
    if (!IsIconCode(code))
        return;
    uint32_t value = uint32_t(FrameGetUserData(icon));
    bool computed = false;
    // The group depends only on the code and the skill's type, so it is worked out once. This also
    // keeps the error below to one log line per icon, however often its effect is renewed.
    if (!(value & kGroupComputed)) {
        bool unassigned = false;
        uint32_t type = 0;
        if (code >= GM_EFFECT_CODE_SKILL_FIRST && code < GM_EFFECT_CODE_SKILL_TERM)
            type = SkillType(code - GM_EFFECT_CODE_SKILL_FIRST);
        const uint32_t group = GmEffectSortGroup(code, type, &unassigned);
        if (unassigned)
            LogWrite(LOG_ERROR,
                     "GmEffect::ActivateEffect() ERROR: Skill type %u could not be assigned to a sort group. "
                     "(Skill: %u) \n PLEASE REPORT THIS ERROR IN THE FORUMS!",
                     type, code - GM_EFFECT_CODE_SKILL_FIRST);
        value = group | kGroupComputed;
        FrameSetUserData(icon, value);
        computed = true;
    }
    // The mask takes off kGroupComputed. The comparison with the siblings masks in the same way,
    // otherwise the bit would count as part of the group.
    const uint32_t group = value & 0xFF;
    FrameId before = 0;
    for (FrameId child = FrameGetRelative(bar.frame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(bar.frame, FRAME_REL_NEXT_CHILD, child)) {
        if (child == icon || !IsIconCode(FrameGetChildCode(child)))
            continue;
        if ((FrameGetUserData(child) & 0xFF) > group) {
            before = child;
            break;
        }
    }
    // A before of 0 means that no icon of a higher group exists, and it equals the next sibling of
    // a last child. The one comparison therefore covers the end of the row as well.
    if (FrameGetRelative(bar.frame, FRAME_REL_NEXT_CHILD, icon) != before) {
        FrameSetSibling(icon, FRAME_SIBLING_BEFORE, before);
        FrameQueueLayout(bar.frame);
    } else if (!computed) {
        // Nothing moved and the icon was sorted earlier. A new icon goes on even when it already
        // stands right, because it still needs its entrance.
        return;
    }
    FrameSend(icon, GM_EFFECT_ICON_MSG_ACTIVATE, nullptr, nullptr);
    // The icon's procedure ran during the message, so the frame is looked at again before it is
    // used.
    if (FrameIsValid(icon))
        FrameSetLayer(icon, bar.nextLayer++);
}

// Makes an icon, tells it the bar's side and sorts it in. It returns 0 and makes nothing when the
// code is taken, so callers must test the result. The param of skill and upkeep icons is the
// address of a struct on the caller's stack, which the icon has to copy while FrameCreate runs.
FrameId CreateIcon(Bar& bar, uint32_t code, FrameProc proc, uintptr_t param) {
    if (FrameGetChild(bar.frame, code)) {
        LogWrite(LOG_ERROR, "Effect bar: icon %u exists already; not made again", code);
        return 0;
    }
    const uint32_t styles = FrameTestStyles(bar.frame, GM_EFFECT_BAR_STYLE_ICON_1000) ? kIconStylesSmall : kIconStyles;
    const FrameId icon = FrameCreate(bar.frame, styles, code, proc, param, nullptr);
    FrameSetLayer(icon, bar.nextLayer++);
    FrameSend(icon, GM_EFFECT_ICON_MSG_SET_SIDE, reinterpret_cast<void*>(uintptr_t(bar.sideFlags)), nullptr);
    // Stored without kGroupComputed, so that the first ActivateEffect works out the real group and
    // plays the entrance.
    FrameSetUserData(icon, GM_EFFECT_GROUP_UNSORTED);
    // Before 0 means last. ActivateEffect then moves the icon forward if its group asks for it.
    FrameSetSibling(icon, FRAME_SIBLING_BEFORE, 0);
    ActivateEffect(bar, icon);
    return icon;
}

// Creation data of a skill icon. It lives in AddSkill's stack frame and is not valid after the
// icon has been made.
struct SkillIconCreate {
    uint32_t agent;
    uint32_t skill;
};
// Holds the whole buff by value, as the upkeep icon later needs its id, skill and target.
struct UpkeepIconCreate {
    uint32_t agent;
    CharBuffSource buff;
};

// Only ever adds the icon. Once shown, the icon listens for the agent's value itself and asks to
// be removed when the counter reaches 0. Without an agent, with a counter of 0 or with the icon
// present, nothing happens.
void AddCounter(Bar& bar) {
    if (!bar.agent)
        return;
    if (Counter(bar.agent) != 0 && !FrameGetChild(bar.frame, GM_EFFECT_CODE_COUNTER))
        CreateIcon(bar, GM_EFFECT_CODE_COUNTER, GmEffectCounterIconProc, bar.agent);
}

// Works as AddCounter does, with the neutral morale in the place of 0.
void AddMorale(Bar& bar) {
    if (!bar.agent)
        return;
    if (Morale(bar.agent) != CHAR_MORALE_NEUTRAL && !FrameGetChild(bar.frame, GM_EFFECT_CODE_MORALE) &&
        CreateIcon(bar, GM_EFFECT_CODE_MORALE, GmEffectMoraleIconProc, bar.agent))
        LogWrite(LOG_DEBUG, "Effect bar: morale %d shown for agent %u", int(Morale(bar.agent)), bar.agent);
}

// Keeps each pair of effect and skill once. With a pair stored twice, IconsOfBuff would list the
// icon twice and it would get each renewal twice.
void NoteBuffSkill(Bar& bar, uint32_t buffId, uint32_t skill) {
    const auto [first, last] = bar.skillsOfBuff.equal_range(buffId);
    for (auto it = first; it != last; ++it)
        if (it->second == skill)
            return;
    bar.skillsOfBuff.emplace(buffId, skill);
}

// The icons the effect id was given to.
std::vector<FrameId> IconsOfBuff(const Bar& bar, uint32_t buffId) {
    // The result is a list of its own, so the caller can send messages that destroy icons or
    // change the map while it walks the list. Pairs whose icon is gone are left out.
    std::vector<FrameId> icons;
    const auto [first, last] = bar.skillsOfBuff.equal_range(buffId);
    for (auto it = first; it != last; ++it)
        if (const FrameId icon = FrameGetChild(bar.frame, GM_EFFECT_CODE_SKILL_FIRST + it->second))
            icons.push_back(icon);
    return icons;
}

// Makes the icon for an effect on the agent if its skill has none yet. An icon already shown does
// not take the effect here; the bar's handler for added effects passes it on after this call.
void AddSkill(Bar& bar, const CharBuffTarget& buff) {
    // The mission effect has an icon of its own code and is not entered in skillsOfBuff, so
    // renewals and removals are not routed to it.
    if (buff.skill == GM_EFFECT_SKILL_MISSION) {
        if (!FrameGetChild(bar.frame, GM_EFFECT_CODE_MISSION))
            CreateIcon(bar, GM_EFFECT_CODE_MISSION, GmEffectMissionIconProc, bar.agent);
        return;
    }
    // The skill id is added to a base to form the child code, so it is limited before the sum is
    // made.
    if (buff.skill == 0 || buff.skill >= GM_EFFECT_ID_LIMIT) {
        LogWrite(LOG_ERROR, "Effect bar: skill %u of buff %u on agent %u is out of range; no icon", buff.skill,
                 buff.buffId, bar.agent);
        return;
    }
    const uint32_t code = GM_EFFECT_CODE_SKILL_FIRST + buff.skill;
    // Noted even when the icon exists: a second effect id of the same skill must find the same
    // icon when it is renewed or removed.
    NoteBuffSkill(bar, buff.buffId, buff.skill);
    if (!FrameGetChild(bar.frame, code)) {
        SkillIconCreate create{bar.agent, buff.skill};
        const FrameId icon = CreateIcon(bar, code, GmEffectSkillIconProc, reinterpret_cast<uintptr_t>(&create));
        if (icon) {
            // The icon answers the message with GM_EFFECT_NOTIFY_SHOW, which the bar ignores for
            // the frame held here. It has to be cleared afterwards, or later renewals of this icon
            // would no longer move it.
            bar.placed = icon;
            FrameSend(icon, GM_EFFECT_ICON_MSG_ADD_BUFF, const_cast<CharBuffTarget*>(&buff), nullptr);
            bar.placed = 0;
            LogWrite(LOG_DEBUG, "Effect bar: effect of skill %u shown for agent %u", buff.skill, bar.agent);
        }
    }
    // This runs for a shown icon too, so each added effect is noted and not just the first of its
    // skill. Effects of type 8 are left out.
    if (SkillType(buff.skill) != 8)
        NoteSkill(buff.skill);
}

// Upkeep icons are keyed by buff id where skill icons are keyed by skill, so two upkept buffs of
// one skill get an icon each.
void AddUpkeep(Bar& bar, const CharBuffSource& buff) {
    if (buff.buffId == 0 || buff.buffId >= GM_EFFECT_ID_LIMIT) {
        LogWrite(LOG_ERROR, "Effect bar: upkeep buff %u of agent %u is out of range; no icon", buff.buffId, bar.agent);
        return;
    }
    UpkeepIconCreate create{bar.agent, buff};
    CreateIcon(bar, GM_EFFECT_CODE_UPKEEP_FIRST + buff.buffId, GmEffectUpkeepIconProc,
               reinterpret_cast<uintptr_t>(&create));
}

// Adds icons for what the agent has at this moment; later changes come as messages. A bar with the
// upkeep style shows only the buffs the agent is the source of, any other bar the counter, the
// morale and the effects on the agent.
void Fill(Bar& bar) {
    const GmCombatWorld& world = GmCombatGetWorld();
    unsigned cursor = 0;
    if (FrameTestStyles(bar.frame, GM_EFFECT_BAR_STYLE_UPKEEP)) {
        if (world.enumSources)
            while (const CharBuffSource* buff = world.enumSources(bar.agent, &cursor)) {
                // The record is copied first, because making an icon runs other code before the
                // record is done with.
                const CharBuffSource copy = *buff;
                AddUpkeep(bar, copy);
            }
        return;
    }
    AddCounter(bar);
    AddMorale(bar);
    if (world.enumTargets)
        while (const CharBuffTarget* buff = world.enumTargets(bar.agent, &cursor)) {
            const CharBuffTarget copy = *buff;
            AddSkill(bar, copy);
        }
}

// Setting the same agent again does nothing, not even a refill. Agent 0 leaves the bar empty.
void SetAgent(Bar& bar, uint32_t agent) {
    if (agent == bar.agent)
        return;
    FrameDestroyChildren(bar.frame);
    bar.skillsOfBuff.clear();
    // Must be set before Fill, as the functions that add icons read the agent from the bar. The
    // old icons and pairs are gone by then, so no code is still taken and no old effect id leads
    // to a new icon.
    bar.agent = agent;
    if (agent)
        Fill(bar);
    FrameQueueLayout(bar.frame);
}

// Works out which part of the screen the bar's centre is in. On a screen of 1024 by 768 a centre
// at (900, 100) gives right, as 900 is over 512, and lower, as 100 is under 384. The record is in
// the parent's coordinates, so the parent converts it.
void UpdateSide(Bar& bar, const FrameLayoutPreRec& rec) {
    const FrameId parent = FrameGetParent(bar.frame);
    const MathVec2 centre = FrameClientToScreen(parent, {rec.x + rec.width / 2, rec.y + rec.height / 2});
    const MathVec2 screen = FrameGetScreenSize();
    uint32_t side = 0;
    if (centre.x > screen.x / 2)
        side |= GM_EFFECT_SIDE_RIGHT;
    if (centre.y < screen.y / 2)
        side |= GM_EFFECT_SIDE_LOWER;
    // A square bar is not vertical, in line with the width >= height test in GmEffectCellOrigin.
    if (rec.width < rec.height)
        side |= GM_EFFECT_SIDE_VERTICAL;
    // This is called before every layout. Without the early return each layout would queue another
    // one.
    if (side == bar.sideFlags)
        return;
    bar.sideFlags = side;
    ForEachIcon(bar.frame, [side](FrameId icon) {
        FrameSend(icon, GM_EFFECT_ICON_MSG_SET_SIDE, reinterpret_cast<void*>(uintptr_t(side)), nullptr);
    });
    FrameQueueLayout(bar.frame);
}

// The index counts icons in sibling order, so the order that ActivateEffect keeps is the order of
// the cells.
void Layout(Bar& bar, float width, float height) {
    const float cell = GmEffectCellSize(bar.iconSize, width, height);
    unsigned index = 0;
    ForEachIcon(bar.frame, [&](FrameId icon) {
        FrameSetRect(icon, GmEffectCellOrigin(index++, width, height, cell, bar.sideFlags), {cell, cell});
    });
}

unsigned CountIcons(FrameId bar) {
    unsigned n = 0;
    ForEachIcon(bar, [&n](FrameId) { ++n; });
    return n;
}

// ---------------------------------------------------------------------------
// Icons: shared pieces.

void PlaceTooltip(FrameId icon, uint32_t side) {
    uint32_t anchor = 0, align = 0;
    GmEffectTooltipPlacement(side, &anchor, &align);
    FrameSetTooltipPlacement(icon, anchor, align, {0, 0});
}

// Sets or clears the tip according to the preference at the time of the call. The icons therefore
// call their tip function again when that preference changes. Null text clears the tip.
void SetTextTip(FrameId icon, const char16_t* coded) {
    if (PrefFlagOn(GM_EFFECT_PREF_NO_TIPS) || !coded) {
        FrameClearTooltip(icon);
        return;
    }
    // The size handed over is in bytes and counts the ending zero: a text of 5 units gives 12.
    const std::u16string text(coded, TextCodedLength(coded));
    FrameSetTooltip(icon, UI_TIP_STYLE_NARROW, UiTipProc, reinterpret_cast<uintptr_t>(text.c_str()),
                    uint32_t((text.size() + 1) * sizeof(char16_t)));
}

bool PrefFlagMessage(const void* data, uint32_t flag) {
    return data && static_cast<const PrefChangeMsg*>(data)->pref == flag;
}

// Makes an icon's picture. All its mouse flags are turned off, since presses are handled by the
// icon's own procedure.
FrameId MakeImage(FrameId icon, uint32_t code, uint32_t styles, int32_t layer) {
    const FrameId image = FrameCreate(icon, styles, code, GmPartImageProc, 0, nullptr);
    FrameSetMouseFlags(image, 0, 0xFFFFFFFF);
    FrameSetLayer(image, layer);
    return image;
}

// Hides the image and lets a floater bring it in; true when one started.
void StartFloater(FrameId icon, uint32_t floaterCode, int32_t layer, std::initializer_list<uint32_t> hide) {
    // A floater still running is left alone, so effects arriving in quick succession neither stack
    // floaters nor start one over.
    if (FrameGetChild(icon, floaterCode))
        return;
    for (uint32_t code : hide)
        if (const FrameId child = FrameGetChild(icon, code))
            FrameShow(child, false);
    // The floater's creation parameter is its duration: 200 for a small icon, 300 for a normal
    // one.
    const uintptr_t ms = FrameTestStyles(icon, kIconStyleSmall) ? 200 : 300;
    const FrameId floater = FrameCreate(icon, kPartStyles, floaterCode, GmPartFloaterProc, ms, nullptr);
    FrameSetMouseFlags(floater, 0, 0xFFFFFFFF);
    FrameSetLayer(floater, layer);
}

// A floater's end: the hidden children come back; true when it was one.
bool EndFloater(FrameId icon, const FrameNotifyRec& n, uint32_t floaterCode, std::initializer_list<uint32_t> show) {
    // Only the state notification with parameter 1 from the floater itself counts as its end; for
    // others the caller goes on to the base procedure. The list to show must match the one given
    // to StartFloater, or a child would stay hidden.
    if (n.childCode != floaterCode || n.notifyId != GM_PART_FLOATER_NOTIFY_STATE || n.param != 1)
        return false;
    for (uint32_t code : show)
        if (const FrameId child = FrameGetChild(icon, code))
            FrameShow(child, true);
    // Frees the child code, without which StartFloater would find the old floater and never start
    // another.
    FrameDestroy(n.childFrameId);
    return true;
}

// The bar acts on this before the call returns. After GM_EFFECT_NOTIFY_REMOVE the icon and its
// state may be gone, so a caller must not touch them again.
void NotifyBar(FrameId icon, uint32_t id) {
    FrameNotify(icon, id, 0, nullptr);
}

bool IsPrimaryPress(const void* data) {
    const auto* rec = static_cast<const FrameMouseRec*>(data);
    return rec && rec->button == 0;
}
bool IsDoubleClick(const void* data) {
    const auto* rec = static_cast<const FrameMouseRec*>(data);
    return rec && (rec->clickFlags & 1);
}

void Select(uint32_t flags, uint32_t agent) {
    GmGameSelect select{flags, agent};
    FrameBroadcast(GM_MSG_GAME_SELECT, &select, nullptr);
}

// ---------------------------------------------------------------------------
// Skill icon.

constexpr uint32_t kSkillImage = 0, kSkillFloater = 1;

// One effect on the agent that belongs to the icon's skill. The level is the effect's value as
// received, before ShownLevel takes 100 off.
struct SkillInstance {
    uint32_t buffId;
    uint32_t source;
    uint32_t level;
};

struct SkillIcon {
    uint32_t agent = 0;
    uint32_t skill = 0;
    // Ordered by the raw level, so the last entry is the strongest. ShownLevel and SkillClick rely
    // on this, and inserting and renewing both keep it.
    std::vector<SkillInstance> instances;  // ascending by level
    // The level the tip was last built for, and the answer to kMsgGetLevel.
    uint32_t shownLevel = 0;
    GmEffectTimer timer;
    // True while the frame is registered for FRAME_MSG_TICK, so that it is registered once and
    // unregistered once per run of the timer.
    bool ticking = false;
};

SkillIcon* SkillOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<SkillIcon*>(*hdr.param);
}

// Gives the level of the strongest effect, or 0 without one. Values from 100 on lose 100: 112
// shows as 12, and 12 stays 12. The order of the instances still uses the full value, so 101 ranks
// above 15 and shows as 1.
uint32_t ShownLevel(const SkillIcon& icon) {
    if (icon.instances.empty())
        return 0;
    const uint32_t level = icon.instances.back().level;
    return level >= 100 ? level - 100 : level;
}

void SkillTip(FrameId frame, const SkillIcon& icon) {
    // The bound is tested before the lookup, as skill ids can lie past the skill table. Such an
    // icon has no tip.
    const ConstSkillData* data = icon.skill < SKILLS ? ConstSkillGetData(icon.skill) : nullptr;
    if (!data) {
        FrameClearTooltip(frame);
        return;
    }
    SetTextTip(frame, TextEncodeId(data->nameTextId));
}

void ApplyImageOpacity(FrameId frame, float opacity) {
    if (const FrameId image = FrameGetChild(frame, kSkillImage))
        FrameSetOpacity(image, opacity);
}

// Starts or extends the countdown. When the timer refuses, because at least as much time is left
// already, the picture and the tick registration stay as they are.
void StartDuration(FrameId frame, SkillIcon& icon, float remaining) {
    if (!icon.timer.Start(remaining))
        return;
    ApplyImageOpacity(frame, icon.timer.opacity);
    // The picture gets the time left and the longest time seen so far, in this order. After 30
    // seconds and a later run of 10 it gets 10 and 30.
    const float seconds[2] = {remaining, icon.timer.longest};
    if (const FrameId image = FrameGetChild(frame, kSkillImage))
        FrameSend(image, GM_PART_IMAGE_MSG_SET_DURATION, const_cast<float*>(seconds), nullptr);
    if (!icon.ticking) {
        icon.ticking = true;
        FrameRegisterMsg(frame, FRAME_MSG_TICK);
    }
}

void LevelChanged(FrameId frame, SkillIcon& icon) {
    const uint32_t level = ShownLevel(icon);
    if (level != icon.shownLevel) {
        icon.shownLevel = level;
        SkillTip(frame, icon);
    }
}

// Takes a buff of the icon's skill; false when it was known already.
bool AddInstance(FrameId frame, SkillIcon& icon, const CharBuffTarget& buff) {
    // A known effect id changes nothing, so an effect delivered twice neither counts double nor
    // plays the entrance again.
    for (const SkillInstance& known : icon.instances)
        if (known.buffId == buff.buffId)
            return false;
    // Finds the first entry that is not lower, so a new effect goes before older ones of equal
    // level. With 5 and 9 present, another 9 lands between them and the older 9 stays last.
    const auto at = std::lower_bound(icon.instances.begin(), icon.instances.end(), buff.value,
                                     [](const SkillInstance& i, uint32_t level) { return i.level < level; });
    icon.instances.insert(at, SkillInstance{buff.buffId, buff.sourceAgent, buff.value});
    // An effect with a duration of 0 or less, or one that is not finite, is kept without a
    // countdown.
    if (buff.duration > 0 && std::isfinite(buff.duration)) {
        // The effect may have begun before the icon was made. One of 30 seconds that started 12000
        // ms ago has 18 left. If none is left, the effect still counts as an instance until its
        // removal arrives.
        const float remaining = buff.duration - float(NowMs() - buff.start) / 1000.0f;
        if (remaining > 0)
            StartDuration(frame, icon, remaining);
    }
    LevelChanged(frame, icon);
    return true;
}

// Selects the source of the strongest effect whose source is still a valid agent, then handles the
// callout key on its own. A press with the key held can do both, and the callout works even if no
// source is valid.
void SkillClick(const SkillIcon& icon, const void* data) {
    for (auto it = icon.instances.rbegin(); it != icon.instances.rend(); ++it) {
        if (AgentIsValid(it->source)) {
            Select(IsDoubleClick(data) ? 7 : 6, it->source);
            break;
        }
    }
    if (!CalloutKeyDown())
        return;
    const GmCombatWorld& world = GmCombatGetWorld();
    // This one skill is called out as an agent request, the others through the skill callout of
    // the combat world, if it has one.
    if (icon.skill == GM_EFFECT_SKILL_CALLOUT_AGENT)
        SendAgentRequest(8, icon.agent);
    else if (world.sendSkillCallout)
        world.sendSkillCallout(icon.agent, icon.skill);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules.

uint32_t GmEffectSortGroup(uint32_t code, uint32_t skillType, bool* unassigned) {
    // A lower group stands earlier in the bar: mission 0, morale 1, counter 2, upkeep 3, skills 4
    // to 13. The flag is raised only for a skill code whose type is outside 1 to 29; other unknown
    // codes come back unsorted without it. Type 22 gives 6, type 7 gives 13, type 30 raises the
    // flag. The flag pointer may be null.
    if (unassigned)
        *unassigned = false;
    switch (code) {
    case GM_EFFECT_CODE_MISSION:
        return 0;
    case GM_EFFECT_CODE_MORALE:
        return 1;
    case GM_EFFECT_CODE_COUNTER:
        return 2;
    default:
        break;
    }
    if (code >= GM_EFFECT_CODE_UPKEEP_FIRST && code < GM_EFFECT_CODE_UPKEEP_TERM)
        return 3;
    if (code < GM_EFFECT_CODE_SKILL_FIRST || code >= GM_EFFECT_CODE_SKILL_TERM)
        return GM_EFFECT_GROUP_UNSORTED;
    // Pairs of type and group. The groups rise through the list while the types do not, so the
    // order on screen is set here and not by the type numbers.
    static constexpr struct {
        uint32_t type, group;
    } kTypes[] = {{8, 4}, {4, 5}, {22, 6}, {5, 7}, {10, 8}, {3, 9}, {19, 10}, {12, 11}, {6, 12}};
    for (const auto& t : kTypes)
        if (t.type == skillType)
            return t.group;
    if (skillType >= 1 && skillType <= 29)
        return 13;
    if (unassigned)
        *unassigned = true;
    return GM_EFFECT_GROUP_UNSORTED;
}

std::u16string GmEffectMoraleText(int32_t morale) {
    // Any 32-bit value from the server, so the difference is taken wide.
    char text[24];
    // Morale 110 gives +10% and 85 gives -15%. The lowest 32-bit value gives -2147483748%, which
    // is 12 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%+" PRId64 "%%", int64_t(morale) - 100);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

float GmEffectCellSize(float iconSize, float width, float height) {
    // A cell is never larger than the bar's shorter side: icon size 50 in a bar of 200 by 40 gives
    // 40. The minimum of 1 keeps the divisions by the cell away from zero when the bar has no size
    // yet.
    float cell = std::min(iconSize, std::min(width, height));
    if (!(cell >= 1))
        cell = 1;
    return cell;
}

// Gives a cell's corner, filling along the longer side from the screen edge the bar is near. For
// index 5 in a bar of 200 by 100 with cell 50, right and lower: two lines of 4, so along is 1 and
// across is 1. x is 150 - 50 = 100 and y is 0 + 50 = 50.
MathVec2 GmEffectCellOrigin(unsigned index, float width, float height, float cell, uint32_t sideFlags) {
    const bool horizontal = width >= height;
    const float mainSize = horizontal ? width : height, crossSize = horizontal ? height : width;
    const float lines = std::floor(crossSize / cell);
    unsigned along = index, across = 0;
    // Wraps only if there is a second line to wrap into. In a bar one cell thick the icons run on
    // past its end in a straight row.
    if (lines > 1) {
        // At least 1, as the next two lines divide by it.
        const unsigned perLine = std::max(1u, unsigned(std::floor(mainSize / cell)));
        along = index % perLine;
        across = index / perLine;
    }
    const float x0 = (sideFlags & GM_EFFECT_SIDE_RIGHT) ? width - cell : 0;
    const float dx = (sideFlags & GM_EFFECT_SIDE_RIGHT) ? -cell : cell;
    const float y0 = (sideFlags & GM_EFFECT_SIDE_LOWER) ? 0 : height - cell;
    const float dy = (sideFlags & GM_EFFECT_SIDE_LOWER) ? cell : -cell;
    if (horizontal)
        return {x0 + dx * float(along), y0 + dy * float(across)};
    return {x0 + dx * float(across), y0 + dy * float(along)};
}

// The size needed for count icons, filling across the shorter side first. With 200 by 100
// available and icon size 50 there are 2 lines: 7 icons give 2 across and 4 along, so 200 by 100,
// and 3 icons give 100 by 100. The length is not cut to what is available: 20 icons ask for 500.
MathVec2 GmEffectMeasure(float iconSize, float width, float height, unsigned count) {
    const float cell = GmEffectCellSize(iconSize, width, height);
    const bool horizontal = width >= height;
    const float longer = horizontal ? width : height, shorter = horizontal ? height : width;
    const unsigned a = unsigned(std::max(0.0f, std::floor(longer / cell)));
    const unsigned b = std::max(1u, unsigned(std::max(0.0f, std::floor(shorter / cell))));
    const unsigned across = std::min(count, b);
    // Rounds up, so a line that is only partly filled gets its full cell. If just one cell fits
    // along the longer side, the length stays one cell whatever the count.
    const unsigned along = a > 1 ? (count + b - 1) / b : 1;
    if (horizontal)
        return {cell * float(along), cell * float(across)};
    return {cell * float(across), cell * float(along)};
}

void GmEffectTooltipPlacement(uint32_t side, uint32_t* anchor, uint32_t* align) {
    // The anchor points to the middle of the screen: left for a bar on the right, top for one in
    // the lower half. The alignment keeps one direction and turns the other, up and down for a
    // horizontal bar, left and right for a vertical one. Lower right and horizontal gives anchor
    // left and top, alignment left and bottom.
    const bool right = side & GM_EFFECT_SIDE_RIGHT, lower = side & GM_EFFECT_SIDE_LOWER;
    *anchor = (right ? FRAME_TIP_LEFT : FRAME_TIP_RIGHT) | (lower ? FRAME_TIP_TOP : FRAME_TIP_BOTTOM);
    if (!(side & GM_EFFECT_SIDE_VERTICAL))
        *align = (right ? FRAME_TIP_LEFT : FRAME_TIP_RIGHT) | (lower ? FRAME_TIP_BOTTOM : FRAME_TIP_TOP);
    else
        *align = (right ? FRAME_TIP_RIGHT : FRAME_TIP_LEFT) | (lower ? FRAME_TIP_TOP : FRAME_TIP_BOTTOM);
}

bool GmEffectTimer::Start(float remaining) {
    // Only a time longer than what is left is taken, so a short effect cannot cut a longer one
    // off. Written as a negation, the test refuses NaN as well. After a run has ended the time
    // left is below 0, so any positive time starts a new one.
    if (!(remaining > duration - elapsed) || !std::isfinite(remaining))
        return false;
    // Never falls over the timer's life, as the elapsed time and the duration do at each start.
    longest = std::max(longest, remaining);
    elapsed = 0;
    duration = remaining;
    opacity = 1;
    // Blinking covers the last fifth of the time, but at least 2 and at most 4 seconds. A run of
    // 10 seconds blinks from 8, one of 60 from 56, and one of 1 second from the first tick.
    const float lead = std::clamp(0.2f * remaining, 2.0f, 4.0f);
    blinkAt = std::max(0.0f, remaining - lead);
    running = true;
    return true;
}

// Moves the countdown on and tells whether it still runs; on false the caller stops its ticks. The
// opacity is only worked out here and must be applied by the caller.
bool GmEffectTimer::Tick(float seconds) {
    if (!running)
        return false;
    // A time that is negative or not finite counts as no time, since one NaN added to elapsed
    // would make all later comparisons false.
    if (std::isfinite(seconds) && seconds > 0)
        elapsed += seconds;
    // The run ends dimmed and stays so until Start sets the opacity back to 1 or the icon is
    // removed.
    if (elapsed > duration) {
        opacity = GM_EFFECT_DIM_OPACITY;
        running = false;
        return false;
    }
    if (elapsed > blinkAt) {
        opacity = opacity <= GM_EFFECT_DIM_OPACITY ? 1.0f : GM_EFFECT_DIM_OPACITY;
        // The next change comes after an eighth of the time then left, between 0.0625 and 0.333
        // seconds, so the blinking quickens towards the end. For 10 seconds the first step is 2 *
        // 0.125 = 0.25, from 8 to 8.25. One tick makes at most one change, however long it was.
        blinkAt += std::clamp((duration - blinkAt) * 0.125f, 0.0625f, 0.333f);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Bar procedure.

int32_t GmEffectBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    Bar* bar = reinterpret_cast<Bar*>(*hdr.param);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        bar = new Bar;
        bar->frame = hdr.frameId;
        *hdr.param = reinterpret_cast<uintptr_t>(bar);
        // All mouse flags of the bar itself are turned off; presses are handled by the icons.
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        // Both kinds of bar register for all of these, so each handler below has to test the
        // upkeep style itself.
        for (uint32_t msg : std::initializer_list<uint32_t>{CHAR_MSG_AGENT_VALUE, CHAR_MSG_MORALE, CHAR_MSG_BUFF_TARGET_ADDED,
                             CHAR_MSG_BUFF_TARGET_RENEWED, CHAR_MSG_BUFF_TARGET_REMOVED, CHAR_MSG_BUFF_SOURCE_ADDED})
            FrameRegisterMsg(hdr.frameId, msg);
        return 1;
    case FRAME_MSG_DESTROY:
        // The local pointer still holds the old address after this. The second switch has no case
        // for FRAME_MSG_DESTROY and goes straight to the base procedure, which keeps the freed
        // state from being read.
        delete bar;
        *hdr.param = 0;
        break;
    case kMsgGetBar:
        if (out)
            *static_cast<Bar**>(out) = bar;
        return 1;
    default:
        break;
    }
    if (!bar)
        return FrameCallBase(hdr, data, out);
    const bool upkeep = FrameTestStyles(hdr.frameId, GM_EFFECT_BAR_STYLE_UPKEEP);
    switch (hdr.msgId) {
    case GM_EFFECT_BAR_MSG_SET_AGENT:
        SetAgent(*bar, data ? *static_cast<const uint32_t*>(data) : 0);
        return 1;
    case GM_EFFECT_BAR_MSG_SET_ICON_SIZE: {
        // Null data brings the default size back. The size enters both the icons' places and the
        // measured size of the bar.
        const float size = data ? *static_cast<const float*>(data) : GM_EFFECT_ICON_SIZE;
        if (std::isfinite(size) && size > 0 && size != bar->iconSize) {
            bar->iconSize = size;
            FrameQueueLayout(hdr.frameId);
            FrameInvalidateLayout(hdr.frameId);
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (!n || !IsIconCode(n->childCode))
            break;
        if (n->notifyId == GM_EFFECT_NOTIFY_SHOW) {
            // An icon being given its first effect was sorted a moment ago by CreateIcon, so its
            // request is taken but not acted on.
            if (n->childFrameId != bar->placed)
                ActivateEffect(*bar, n->childFrameId);
            return 1;
        }
        if (n->notifyId == GM_EFFECT_NOTIFY_REMOVE) {
            // The icon is destroyed while its own procedure is still waiting in the notify call.
            FrameDestroy(n->childFrameId);
            FrameQueueLayout(hdr.frameId);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT_PRE:
        // Runs before the layout itself, so that Layout places the icons with the new side flags.
        if (data)
            UpdateSide(*bar, *static_cast<const FrameLayoutPreRec*>(data));
        break;
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Layout(*bar, rec->clientWidth, rec->clientHeight);
        return r;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 1;
        MathVec2 size{rec->availableWidth, rec->availableHeight};
        // A bar with the fill style takes all the space offered, any other only what its present
        // icons need.
        if (!FrameTestStyles(hdr.frameId, GM_EFFECT_BAR_STYLE_FILL))
            size = GmEffectMeasure(bar->iconSize, rec->availableWidth, rec->availableHeight, CountIcons(hdr.frameId));
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    // The first word of the data is the agent. The bar only makes a missing counter here; one
    // already shown follows the same message by itself.
    case CHAR_MSG_AGENT_VALUE:
        if (data && !upkeep && bar->agent && static_cast<const uint32_t*>(data)[0] == bar->agent)
            AddCounter(*bar);
        return 1;
    case CHAR_MSG_MORALE:
        if (data && !upkeep && bar->agent && static_cast<const CharMsgMorale*>(data)->agent == bar->agent)
            AddMorale(*bar);
        return 1;
    case CHAR_MSG_BUFF_TARGET_ADDED: {
        const auto* msg = static_cast<const CharMsgBuffTarget*>(data);
        if (msg && msg->target && !upkeep && bar->agent && msg->agent == bar->agent) {
            const CharBuffTarget copy = *msg->target;
            // Looked up before AddSkill, because afterwards a new icon would be found too and
            // could not be told from one that was shown already.
            const FrameId known = copy.skill != 0 && copy.skill < GM_EFFECT_ID_LIMIT
                                      ? FrameGetChild(hdr.frameId, GM_EFFECT_CODE_SKILL_FIRST + copy.skill)
                                      : 0;
            AddSkill(*bar, copy);
            // A new icon took the effect as it was made; a shown one takes it now.
            if (known && FrameIsValid(known)) {
                // Points to the local copy, which lives until the message has been handled.
                CharMsgBuffTarget forward{msg->agent, &copy};
                FrameSend(known, CHAR_MSG_BUFF_TARGET_ADDED, &forward, nullptr);
            }
        }
        return 1;
    }
    case CHAR_MSG_BUFF_TARGET_RENEWED:
        if (data && !upkeep) {
            CharMsgBuffRenewed copy = *static_cast<const CharMsgBuffRenewed*>(data);
            for (const FrameId icon : IconsOfBuff(*bar, copy.buffId))
                if (FrameIsValid(icon))
                    FrameSend(icon, CHAR_MSG_BUFF_TARGET_RENEWED, &copy, nullptr);
        }
        return 1;
    case CHAR_MSG_BUFF_TARGET_REMOVED:
        if (!upkeep) {
            // The message carries the effect id itself in the data pointer, so data must not be
            // dereferenced.
            const uint32_t buffId = uint32_t(reinterpret_cast<uintptr_t>(data));
            // The icons are collected before the pairs are erased, as they are found through those
            // pairs. Erasing comes before sending, so the map no longer holds the id while icons
            // are being destroyed.
            const std::vector<FrameId> icons = IconsOfBuff(*bar, buffId);
            bar->skillsOfBuff.erase(buffId);
            // An icon left without effects asks the bar to remove it.
            for (const FrameId icon : icons)
                if (FrameIsValid(icon))
                    FrameSend(icon, CHAR_MSG_BUFF_TARGET_REMOVED, data, nullptr);
        }
        return 1;
    case CHAR_MSG_BUFF_SOURCE_ADDED: {
        const auto* msg = static_cast<const CharMsgBuffSource*>(data);
        // The id is cut to the limit before it is added to the code, so a huge one cannot wrap
        // round to another child's code. AddUpkeep then refuses it with a log line. An effect
        // already shown is passed over in silence.
        if (msg && msg->source && upkeep && bar->agent && msg->agent == bar->agent &&
            !FrameGetChild(hdr.frameId, GM_EFFECT_CODE_UPKEEP_FIRST + std::min(msg->source->buffId, GM_EFFECT_ID_LIMIT))) {
            const CharBuffSource copy = *msg->source;
            AddUpkeep(*bar, copy);
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---------------------------------------------------------------------------
// Skill icon procedure.

int32_t GmEffectSkillIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    const FrameId frame = hdr.frameId;
    SkillIcon* icon = SkillOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The data points to the creation parameter, and that parameter is the address of the
        // create struct, hence the two steps. Without it the agent and the skill stay 0.
        const auto* create = data ? reinterpret_cast<const SkillIconCreate*>(*static_cast<uintptr_t*>(data)) : nullptr;
        icon = new SkillIcon;
        *hdr.param = reinterpret_cast<uintptr_t>(icon);
        if (create) {
            icon->agent = create->agent;
            icon->skill = create->skill;
        }
        const FrameId image = MakeImage(frame, kSkillImage, kPartStyles, 0);
        FrameSend(image, GM_PART_IMAGE_MSG_SET_SKILL, reinterpret_cast<void*>(uintptr_t(icon->skill)), nullptr);
        SkillTip(frame, *icon);
        // The bar hands the icon its skill's effect changes.
        FrameRegisterMsg(frame, UI_MSG_PREF_FLAG_CHANGED);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        delete icon;
        *hdr.param = 0;
        break;
    default:
        break;
    }
    if (!icon)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case kMsgGetInstances:
        if (out)
            *static_cast<unsigned*>(out) = unsigned(icon->instances.size());
        return 1;
    case kMsgGetLevel:
        if (out)
            *static_cast<unsigned*>(out) = icon->shownLevel;
        return 1;
    // Sent by the bar right after it has made the icon. The notification that follows is the one
    // the bar ignores for its placed icon.
    case GM_EFFECT_ICON_MSG_ADD_BUFF: {
        const auto* buff = static_cast<const CharBuffTarget*>(data);
        if (buff && buff->skill == icon->skill && AddInstance(frame, *icon, *buff))
            NotifyBar(frame, GM_EFFECT_NOTIFY_SHOW);
        return 1;
    }
    // Forwarded by the bar to an icon that was shown before. A new effect moves the icon to the
    // end of its group, a known one does nothing.
    case CHAR_MSG_BUFF_TARGET_ADDED: {
        const auto* msg = static_cast<const CharMsgBuffTarget*>(data);
        if (msg && msg->target && msg->agent == icon->agent && msg->target->skill == icon->skill) {
            const CharBuffTarget copy = *msg->target;
            if (AddInstance(frame, *icon, copy))
                NotifyBar(frame, GM_EFFECT_NOTIFY_SHOW);
        }
        return 1;
    }
    case CHAR_MSG_BUFF_TARGET_RENEWED: {
        const auto* msg = static_cast<const CharMsgBuffRenewed*>(data);
        if (!msg)
            return 1;
        auto it = std::find_if(icon->instances.begin(), icon->instances.end(),
                               [msg](const SkillInstance& i) { return i.buffId == msg->buffId; });
        if (it == icon->instances.end())
            return 1;
        // The new level can break the order, so the list is sorted again, with equal levels
        // keeping theirs. From the sort on, the iterator may stand at another effect and must not
        // be used.
        it->level = msg->value;
        std::stable_sort(icon->instances.begin(), icon->instances.end(),
                         [](const SkillInstance& a, const SkillInstance& b) { return a.level < b.level; });
        // Extends the countdown only if the new time is longer than what is left. The notification
        // below is sent either way.
        StartDuration(frame, *icon, msg->duration);
        LevelChanged(frame, *icon);
        NotifyBar(frame, GM_EFFECT_NOTIFY_SHOW);
        return 1;
    }
    case CHAR_MSG_BUFF_TARGET_REMOVED: {
        const uint32_t buffId = uint32_t(reinterpret_cast<uintptr_t>(data));
        auto it = std::find_if(icon->instances.rbegin(), icon->instances.rend(),
                               [buffId](const SkillInstance& i) { return i.buffId == buffId; });
        if (it == icon->instances.rend())
            return 1;
        // A reverse iterator's base lies one element further on, so the step by one gives the same
        // element: in a, b, c with the iterator at b, next is a and its base is b.
        icon->instances.erase(std::next(it).base());
        LevelChanged(frame, *icon);
        if (icon->instances.empty())
            NotifyBar(frame, GM_EFFECT_NOTIFY_REMOVE);  // may destroy this icon: nothing follows
        return 1;
    }
    case UI_MSG_PREF_FLAG_CHANGED:
        if (PrefFlagMessage(data, GM_EFFECT_PREF_NO_TIPS))
            SkillTip(frame, *icon);
        return 1;
    case FRAME_MSG_TICK: {
        const auto* rec = static_cast<const FrameTickRec*>(data);
        const bool running = icon->timer.Tick(rec ? rec->raw : 0);
        // Applied before the ticks are stopped, so that the dimmed value of the last tick still
        // reaches the picture.
        ApplyImageOpacity(frame, icon->timer.opacity);
        if (!running && icon->ticking) {
            icon->ticking = false;
            FrameUnregisterMsg(frame, FRAME_MSG_TICK);
        }
        return 1;
    }
    case GM_EFFECT_ICON_MSG_SET_SIDE:
        PlaceTooltip(frame, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_EFFECT_ICON_MSG_ACTIVATE:
        // The floater's layer is 1 and the picture's 0. The picture is hidden until the floater
        // reports its end.
        StartFloater(frame, kSkillFloater, 1, {kSkillImage});
        return 1;
    case FRAME_MSG_NOTIFY:
        if (data && EndFloater(frame, *static_cast<const FrameNotifyRec*>(data), kSkillFloater, {kSkillImage}))
            return 1;
        break;
    case FRAME_MSG_MOUSE_DOWN:
        if (IsPrimaryPress(data))
            SkillClick(*icon, data);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---------------------------------------------------------------------------
// Upkeep icon.

namespace {

// The picture's code must stay equal to kIndicatorImage, as GmEffectIconImageOpacity uses that
// constant for upkeep icons too.
constexpr uint32_t kUpkeepFloater = 0, kUpkeepImage = 1;

struct UpkeepIcon {
    uint32_t agent = 0;
    CharBuffSource buff{};
};

void UpkeepTip(FrameId frame, const UpkeepIcon& icon) {
    const ConstSkillData* data = icon.buff.skill < SKILLS ? ConstSkillGetData(icon.buff.skill) : nullptr;
    if (data)
        SetTextTip(frame, TextEncodeId(data->nameTextId));
    else
        FrameClearTooltip(frame);
}

}  // namespace

// Stands for one buff the agent keeps up on a target. Unlike a skill icon it registers for the
// removal message itself, since the bar does not route removals to upkeep icons, and it has no
// countdown.
int32_t GmEffectUpkeepIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    const FrameId frame = hdr.frameId;
    auto* icon = reinterpret_cast<UpkeepIcon*>(*hdr.param);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        const auto* create = data ? reinterpret_cast<const UpkeepIconCreate*>(*static_cast<uintptr_t*>(data)) : nullptr;
        icon = new UpkeepIcon;
        *hdr.param = reinterpret_cast<uintptr_t>(icon);
        if (create) {
            icon->agent = create->agent;
            icon->buff = create->buff;
        }
        const FrameId image = MakeImage(frame, kUpkeepImage, 0x80, 0);
        FrameSend(image, GM_PART_IMAGE_MSG_SET_SKILL, reinterpret_cast<void*>(uintptr_t(icon->buff.skill)), nullptr);
        UpkeepTip(frame, *icon);
        FrameRegisterMsg(frame, CHAR_MSG_BUFF_SOURCE_REMOVED);
        FrameRegisterMsg(frame, UI_MSG_PREF_FLAG_CHANGED);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        delete icon;
        *hdr.param = 0;
        break;
    default:
        break;
    }
    if (!icon)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case CHAR_MSG_BUFF_SOURCE_REMOVED: {
        // Buff ids are unique per agent only: the agent must match too.
        const auto* msg = static_cast<const CharMsgBuffRemoved*>(data);
        if (msg && msg->agent == icon->agent && msg->buffId == icon->buff.buffId)
            NotifyBar(frame, GM_EFFECT_NOTIFY_REMOVE);
        return 1;
    }
    case UI_MSG_PREF_FLAG_CHANGED:
        if (PrefFlagMessage(data, GM_EFFECT_PREF_NO_TIPS))
            UpkeepTip(frame, *icon);
        return 1;
    case GM_EFFECT_ICON_MSG_SET_SIDE:
        PlaceTooltip(frame, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_EFFECT_ICON_MSG_ACTIVATE:
        StartFloater(frame, kUpkeepFloater, 1, {kUpkeepImage});
        return 1;
    case FRAME_MSG_NOTIFY:
        if (data && EndFloater(frame, *static_cast<const FrameNotifyRec*>(data), kUpkeepFloater, {kUpkeepImage}))
            return 1;
        break;
    case FRAME_MSG_MOUSE_DOWN: {
        if (!IsPrimaryPress(data))
            return 1;
        const GmCombatWorld& world = GmCombatGetWorld();
        // A double click asks for the buff to be dropped and does nothing else. A single press
        // targets the buff's bearer and, with the callout key held, also calls the buff out.
        if (IsDoubleClick(data)) {
            if (world.requestDropBuff)
                world.requestDropBuff(icon->buff.buffId);
            return 1;
        }
        if (AgentIsValid(icon->buff.targetAgent))
            SetTarget(icon->buff.targetAgent);
        if (CalloutKeyDown() && world.sendBuffCallout)
            world.sendBuffCallout(icon->agent, icon->buff.buffId);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---------------------------------------------------------------------------
// Counter, morale and mission indicators.

namespace {

constexpr uint32_t kIndicatorFloater = 0, kIndicatorImage = 1, kIndicatorText = 2;

struct Indicator {
    uint32_t agent = 0;
    // The value read last. IndicatorTip takes it from here, so ShowIndicator has to store it
    // first. A counter is kept with its bits unchanged and cast back where it is shown.
    int32_t value = 0;
};

// The order matters: the mouse handler in IndicatorProc uses these as an index into its table of
// request kinds.
enum class IndicatorKind { Counter, Morale, Mission };

// Makes the picture and, for the counter and morale, the text above it. The mission icon has no
// text child; the functions that look for one simply find nothing.
void MakeIndicatorChildren(FrameId frame, bool withText) {
    MakeImage(frame, kIndicatorImage, 0x80, 0);
    if (!withText)
        return;
    const FrameId text = FrameCreate(frame, 0x94080, kIndicatorText, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    FrameSetLayer(text, 1);
    // A small icon's text keeps the style it was created with.
    if (!FrameTestStyles(frame, kIconStyleSmall))
        FrameSetTextStyle(text, kTextStyleCount);
}

void SetIndicatorArt(FrameId frame, uint32_t art, uint32_t index) {
    const uint32_t words[2] = {art, index};
    if (const FrameId image = FrameGetChild(frame, kIndicatorImage))
        FrameSend(image, GM_PART_IMAGE_MSG_SET_ART, const_cast<uint32_t*>(words), nullptr);
}

void SetIndicatorText(FrameId frame, const std::u16string& literal) {
    if (const FrameId text = FrameGetChild(frame, kIndicatorText))
        CtlTextSetCodedText(text, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
}

void IndicatorTip(FrameId frame, IndicatorKind kind, const Indicator& icon) {
    if (kind == IndicatorKind::Mission)
        return;
    const bool own = icon.agent == ControlledAgent();
    uint32_t text = 0;
    // Which way morale went is told by the choice of text, so the number has no sign: 85 gives the
    // text for down with 15, and 110 the one for up with 10.
    if (kind == IndicatorKind::Counter)
        text = own ? GM_EFFECT_TEXT_COUNTER_OWN : GM_EFFECT_TEXT_COUNTER_OTHER;
    else if (icon.value <= CHAR_MORALE_NEUTRAL)
        text = own ? GM_EFFECT_TEXT_MORALE_OWN_DOWN : GM_EFFECT_TEXT_MORALE_OTHER_DOWN;
    else
        text = own ? GM_EFFECT_TEXT_MORALE_OWN_UP : GM_EFFECT_TEXT_MORALE_OTHER_UP;
    // The counter's value, or how far morale is from neutral.
    const uint32_t shown = kind == IndicatorKind::Counter
                               ? uint32_t(icon.value)
                               : uint32_t(std::min<int64_t>(UINT32_MAX, std::llabs(int64_t(icon.value) - 100)));
    SetTextTip(frame, TextEncode(text, {TextParam::Num(TEXT_PARAM_NUM1, shown)}));
}

std::u16string Digits(uint32_t value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%u", value);
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

// Reads the value and shows it; false when there is nothing to show.
bool ShowIndicator(FrameId frame, IndicatorKind kind, Indicator& icon) {
    // Returns false as soon as the value says there is nothing to show, leaving the old picture,
    // text and tip in place. The caller then asks for the icon's removal.
    switch (kind) {
    case IndicatorKind::Counter: {
        const uint32_t value = Counter(icon.agent);
        icon.value = int32_t(value);
        if (!value)
            return false;
        SetIndicatorArt(frame, GM_EFFECT_ART_COUNTER, 0);
        SetIndicatorText(frame, Digits(value));
        break;
    }
    case IndicatorKind::Morale: {
        icon.value = Morale(icon.agent);
        if (icon.value == CHAR_MORALE_NEUTRAL)
            return false;
        const bool up = icon.value > CHAR_MORALE_NEUTRAL;
        SetIndicatorArt(frame, up ? GM_EFFECT_ART_MORALE_UP : GM_EFFECT_ART_MORALE_DOWN, up ? 0 : 1);
        SetIndicatorText(frame, GmEffectMoraleText(icon.value));
        break;
    }
    case IndicatorKind::Mission:
        SetIndicatorArt(frame, GM_EFFECT_ART_MISSION, 0);
        break;
    }
    IndicatorTip(frame, kind, icon);
    return true;
}

// A broadcast changed the value: the bar shows the icon again or removes it.
void RefreshIndicator(FrameId frame, IndicatorKind kind, Indicator& icon) {
    NotifyBar(frame, ShowIndicator(frame, kind, icon) ? GM_EFFECT_NOTIFY_SHOW : GM_EFFECT_NOTIFY_REMOVE);
}

// The shared procedure of the three indicators, with the kind passed in by thin wrappers. The
// mission icon registers for no value, so nothing in here asks for its removal.
int32_t IndicatorProc(IndicatorKind kind, const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    const FrameId frame = hdr.frameId;
    auto* icon = reinterpret_cast<Indicator*>(*hdr.param);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        icon = new Indicator;
        *hdr.param = reinterpret_cast<uintptr_t>(icon);
        // The creation parameter is the agent id itself here, not the address of a struct as with
        // skill and upkeep icons.
        icon->agent = data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0;
        // The children have to exist before ShowIndicator runs, as it fills them by looking them
        // up and skips those it does not find.
        MakeIndicatorChildren(frame, kind != IndicatorKind::Mission);
        if (kind == IndicatorKind::Counter)
            FrameRegisterMsg(frame, CHAR_MSG_AGENT_VALUE);
        else if (kind == IndicatorKind::Morale)
            FrameRegisterMsg(frame, CHAR_MSG_MORALE);
        FrameRegisterMsg(frame, UI_MSG_PREF_FLAG_CHANGED);
        // The bar sorts the new icon itself: no notification yet.
        ShowIndicator(frame, kind, *icon);
        return 1;
    case FRAME_MSG_DESTROY:
        delete icon;
        *hdr.param = 0;
        break;
    default:
        break;
    }
    if (!icon)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case CHAR_MSG_AGENT_VALUE:
        if (kind == IndicatorKind::Counter && data && static_cast<const uint32_t*>(data)[0] == icon->agent)
            RefreshIndicator(frame, kind, *icon);  // may destroy this icon
        return 1;
    case CHAR_MSG_MORALE:
        if (kind == IndicatorKind::Morale && data && static_cast<const CharMsgMorale*>(data)->agent == icon->agent)
            RefreshIndicator(frame, kind, *icon);  // may destroy this icon
        return 1;
    case UI_MSG_PREF_FLAG_CHANGED:
        if (PrefFlagMessage(data, GM_EFFECT_PREF_NO_TIPS))
            IndicatorTip(frame, kind, *icon);
        return 1;
    case GM_EFFECT_ICON_MSG_SET_SIDE:
        PlaceTooltip(frame, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_EFFECT_ICON_MSG_ACTIVATE:
        // The text has layer 1, so the floater goes above it. The mission icon has no text, and
        // hiding a child that does not exist is skipped.
        StartFloater(frame, kIndicatorFloater, kind == IndicatorKind::Mission ? 3 : 2,
                     {kIndicatorImage, kIndicatorText});
        return 1;
    case FRAME_MSG_NOTIFY:
        if (data && EndFloater(frame, *static_cast<const FrameNotifyRec*>(data), kIndicatorFloater,
                               {kIndicatorImage, kIndicatorText}))
            return 1;
        break;
    case FRAME_MSG_MOUSE_DOWN:
        if (IsPrimaryPress(data) && CalloutKeyDown()) {
            // Indexed by kind: counter 6, morale 7, mission 4. A new kind needs an entry here.
            const uint32_t kinds[] = {6, 7, 4};
            SendAgentRequest(kinds[int(kind)], icon->agent);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

int32_t GmEffectCounterIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return IndicatorProc(IndicatorKind::Counter, hdr, data, out);
}

int32_t GmEffectMoraleIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return IndicatorProc(IndicatorKind::Morale, hdr, data, out);
}

int32_t GmEffectMissionIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return IndicatorProc(IndicatorKind::Mission, hdr, data, out);
}

// ---------------------------------------------------------------------------
// Queries.

unsigned GmEffectSkillIconInstances(FrameId icon) {
    // The class is checked first because the query is a private message that only this procedure
    // answers. Any other frame, or 0, gives 0.
    if (!icon || !FrameHasClass(icon, GmEffectSkillIconProc))
        return 0;
    unsigned n = 0;
    FrameSend(icon, kMsgGetInstances, nullptr, &n);
    return n;
}

uint32_t GmEffectSkillIconLevel(FrameId icon) {
    if (!icon || !FrameHasClass(icon, GmEffectSkillIconProc))
        return 0;
    // Declared as unsigned to match what the handler writes through the out pointer; it stays 0 if
    // nothing is written.
    unsigned level = 0;
    FrameSend(icon, kMsgGetLevel, nullptr, &level);
    return level;
}

float GmEffectIconImageOpacity(FrameId icon) {
    // The picture has child code 0 in a skill icon, but 1 in upkeep icons and indicators, where 0
    // is the floater. The icon's own code tells the two layouts apart. Without a picture the
    // result is 0.
    const uint32_t code = FrameGetChildCode(icon);
    const FrameId image = FrameGetChild(icon, code >= GM_EFFECT_CODE_SKILL_FIRST && code < GM_EFFECT_CODE_SKILL_TERM
                                                  ? kSkillImage
                                                  : kIndicatorImage);
    return image ? FrameGetOpacity(image) : 0;
}
