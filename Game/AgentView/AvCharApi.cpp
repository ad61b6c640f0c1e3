// The agent views' character entries (see AvCharApi.h).
#include "Game/AgentView/AvCharApi.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvSound.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t kMsgLevel = 0x10000014;        // {agent, level}
constexpr uint32_t kMsgProfessions = 0x1000001d;  // {agent, primary, secondary}
// {agent, status, changed bits}. AvCharSetStatus sends both words whole, AvCharSetStatusChange
// only their 0x80008892 bits.
constexpr uint32_t kMsgStatusChanged = 0x10000009;

// Without a handler in the world the message is simply dropped. Callers pass words from their own
// stack, so a handler has to copy what it wants to keep.
void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (AvGetWorld().broadcast)
        AvGetWorld().broadcast(code, words, count);
}

// The record a setter changes; null (logged) for agent 0 or an id out of
// range: server values for those are dropped.
CCharData* Record(uint32_t agent, const char* what) {
    // Agent 0 is sorted out before the lookup. A view is not asked for, so a value can be stored
    // for an agent that has none yet.
    CCharData* data = agent ? AvCharDataGet(agent) : nullptr;
    if (!data)
        LOG_ONCE(LOG_ERROR, "AgentView: %s of agent %u dropped", what, agent);
    return data;
}

// Turns away NaN and infinities only. Values outside 0 to 1 pass and are stored as they come;
// BarOf limits them when it reads.
bool FiniteFraction(float f) {
    return std::isfinite(f);
}

// Has the view take up a changed record. Without a view there is nothing to do, as the record
// already holds the value.
void Refresh(uint32_t agent) {
    if (AvChar* view = AvFindChar(agent))
        view->RefreshData();
}

}  // namespace

// Refuses first, then builds the view, hands it to the manager and announces it. False means that
// no view was added and nobody was told.
bool AvCreateChar(uint32_t agent, uint32_t classId, uint32_t player) {
    if (!AvIsRunning()) {
        LogWrite(LOG_ERROR, "AgentView: character view of agent %u asked while the views are not running", agent);
        return false;
    }
    // A maxAgentId of 0 stands for no limit given, and 1 << 20 (1048576) applies instead; the
    // limit itself is still a valid id. An agent that the manager already knows is refused, so an
    // id never gets a second view here.
    if (!agent || agent > (AvGetWorld().maxAgentId ? AvGetWorld().maxAgentId : 1u << 20) ||
        ManagerFindAgent(agent)) {
        LogWrite(LOG_ERROR, "AgentView: character view of agent %u refused", agent);
        return false;
    }
    const AvCharWorld& w = AvCharGetWorld();
    // Without a hook, or with an answer outside 1 to 6, the agent gets allegiance 3. The check
    // comes before the narrowing to a byte, where 257 would pass as 1.
    uint32_t allegiance = w.allegiance ? w.allegiance(agent) : 3;
    if (allegiance < 1 || allegiance > 6)
        allegiance = 3;
    auto* view = new AvChar(agent, AV_KIND_CHAR, classId, uint8_t(allegiance), player);
    if (!AvManagerAddView(view))
        return false;
    // Selection and listeners hear of the agent only after the manager has taken the view, so a
    // refused one is never announced.
    AvSelectOnAgentAdded(agent);
    Broadcast(AV_MSG_AGENT_CREATED, &agent, 1);
    return true;
}

// The way in for the getters below: null both for an unknown agent and while the views are not
// running, so they need no running check of their own.
AvChar* AvGetCharView(uint32_t agent) {
    return AvIsRunning() ? AvFindChar(agent) : nullptr;
}

// 0 covers both an agent without a view and a character that no player owns; AvIsPlayer rests on
// that.
uint32_t AvGetPlayerId(uint32_t agent) {
    const AvChar* view = AvGetCharView(agent);
    return view ? view->Player() : 0;
}

bool AvIsPlayer(uint32_t agent) {
    return AvGetPlayerId(agent) != 0;
}

// The view answers first, then the data record, so an agent whose view is not there yet still has
// its professions. With neither, both are 0.
void AvGetProfessions(uint32_t agent, uint32_t* primary, uint32_t* secondary) {
    if (const AvChar* view = AvGetCharView(agent)) {
        *primary = view->GetProfession(0);
        *secondary = view->GetProfession(1);
        return;
    }
    const CCharData* data = AvCharDataFind(agent);
    *primary = data ? data->m_profession[0] : 0;
    *secondary = data ? data->m_profession[1] : 0;
}

// 7 means no view. It lies outside the 1 to 6 that AvCreateChar gives out, so it cannot be taken
// for a starting allegiance.
uint32_t AvGetAllegiance(uint32_t agent) {
    const AvChar* view = AvGetCharView(agent);
    return view ? view->Allegiance() : 7;
}

// The view comes before the record because the two can be at different stages:
// AvCharSetStatusChange writes the record at once but only queues an effect on the view.
uint32_t AvGetCharFlags(uint32_t agent) {
    if (const AvChar* view = AvGetCharView(agent))
        return view->Visible().m_status;
    const CCharData* data = AvCharDataFind(agent);
    return data ? data->m_status : 0;
}

bool AvIsChar(uint32_t agent) {
    return AvGetCharView(agent) || AvCharDataIsValid(agent);
}

// An agent with neither view nor record gets AV_CHAR_LEVEL_UNKNOWN, not the 0 that the flags fall
// back to.
uint32_t AvGetCharLevel(uint32_t agent) {
    if (const AvChar* view = AvGetCharView(agent))
        return view->Visible().m_level;
    const CCharData* data = AvCharDataFind(agent);
    return data ? data->m_level : AV_CHAR_LEVEL_UNKNOWN;
}

namespace {
// One reader for both bars, taking its values from the view, or from the record through
// AvCharDataGetStat when there is no view. The stat is used as an index unchecked, so callers must
// pass one below AV_CHAR_STATS.
AvBarInfo BarOf(uint32_t agent, uint32_t stat) {
    const AvChar* view = AvGetCharView(agent);
    if (!view)
        return AvCharDataGetStat(agent, stat);
    const CCharData& d = view->Visible();
    const CharStat& s = d.m_stat[stat];
    AvBarInfo out;
    out.status = d.m_status;
    out.max = s.m_max;
    // A dead character's bar is empty and stands still whatever the stat holds, while current is
    // reported as 1. Status and maximum stay the real ones.
    if (d.m_status & AV_CHAR_STATUS_DEAD) {
        out.fill = 0;
        out.rate = 0;
        out.current = 1.0f;
    } else {
        const float shown = StatShown(s);
        // The fill is held within 0 to 1, so a shown 1.2 fills the bar and -0.1 empties it. The
        // current value below is only kept from going negative and may exceed 1.
        out.fill = shown < 0 ? 0 : (shown > 1 ? 1 : shown);
        out.rate = s.m_eventRegen;
        out.current = s.m_fraction < 0 ? 0 : s.m_fraction;
    }
    return out;
}
}  // namespace

AvBarInfo AvGetEnergyBar(uint32_t agent) {
    return BarOf(agent, AV_CHAR_STAT_ENERGY);
}

AvBarInfo AvGetHealthBar(uint32_t agent) {
    return BarOf(agent, AV_CHAR_STAT_HEALTH);
}

// Read from the record alone, so it needs no view; 0 when there is no record.
uint32_t AvGetTeamColor(uint32_t agent) {
    const CCharData* data = AvCharDataFind(agent);
    return data ? data->m_teamColor : 0;
}

// The view is tested before its class is used, and the hook before it is called. A missing one of
// either makes the answer false.
bool AvIsHero(uint32_t agent) {
    const AvChar* view = AvGetCharView(agent);
    const AvCharWorld& w = AvCharGetWorld();
    return view && w.classFlags && (w.classFlags(view->Class()) & 0x10);
}

// The model handle handed out is a duplicate, not the view's own, whereas the composite is passed
// on as the plain value. Both outputs are written in every case, as null and 0 without a view.
void AvGetCharModels(uint32_t agent, HModel* model, uintptr_t* composite) {
    const AvChar* view = AvGetCharView(agent);
    *model = view && view->Model() ? ModelDuplicate(view->Model()) : nullptr;
    *composite = view ? view->Composite() : 0;
}

void AvCharSetStatus(uint32_t agent, uint32_t status) {
    CCharData* data = Record(agent, "status");
    if (!data)
        return;
    // Taken before the record is overwritten, since the old status is gone afterwards. From 0x10
    // to 0x12 it is 0x2.
    const uint32_t changed = data->m_status ^ status;
    data->m_status = status;
    // Runs for a status with the dead bit even if it was set before, so the event fraction is
    // zeroed again each time.
    if (status & AV_CHAR_STATUS_DEAD)
        for (CharStat& s : data->m_stat)
            s.m_eventFraction = 0;
    // Only a change in one of these bits is worth a message: 0x2 is among them, while a change of
    // 0x1 alone goes no further than the record and the view.
    if (changed & 0x80008892u) {
        const uint32_t words[3] = {agent, status, changed};
        Broadcast(kMsgStatusChanged, words, 3);
    }
    Refresh(agent);
}

// Levels above 255 are stored as 255, and the message carries the stored value, so 300 is
// announced as 255.
void AvCharSetLevel(uint32_t agent, uint32_t level) {
    CCharData* data = Record(agent, "level");
    if (!data)
        return;
    data->m_level = uint8_t(level > 255 ? 255 : level);
    const uint32_t words[2] = {agent, data->m_level};
    Broadcast(kMsgLevel, words, 2);
    Refresh(agent);
}

// The message goes out on each call, even when neither profession changed, and before the view is
// refreshed.
void AvCharSetProfessions(uint32_t agent, uint32_t primary, uint32_t secondary) {
    CCharData* data = Record(agent, "professions");
    if (!data)
        return;
    data->m_profession[0] = uint8_t(primary);
    data->m_profession[1] = uint8_t(secondary);
    const uint32_t words[3] = {agent, primary, secondary};
    Broadcast(kMsgProfessions, words, 3);
    Refresh(agent);
}

void AvCharSetGuild(uint32_t agent, uint32_t guild) {
    if (CCharData* data = Record(agent, "guild")) {
        data->m_guild = uint16_t(guild);
        Refresh(agent);
    }
}

void AvCharSetTeamColor(uint32_t agent, uint32_t colour) {
    if (CCharData* data = Record(agent, "team colour")) {
        data->m_teamColor = uint8_t(colour);
        Refresh(agent);
    }
}

void AvCharSetPosture(uint32_t agent, uint32_t posture) {
    if (CCharData* data = Record(agent, "posture")) {
        // The upper bound itself is allowed and anything above becomes 0. The test works on the
        // full value, as narrowing first would let 257 through as 1.
        data->m_posture = uint8_t(posture <= AV_CHAR_POSTURES ? posture : 0);
        Refresh(agent);
    }
}

void AvCharSetStatFraction(uint32_t agent, uint32_t stat, float fraction, float regen) {
    // The stat is checked before the record is looked up, so a bad one never reaches the m_stat
    // index; it is dropped without a log line.
    CCharData* data = stat < AV_CHAR_STATS ? Record(agent, "stat fraction") : nullptr;
    // One bad number drops both, so the fraction and its rate always change together.
    if (!data || !FiniteFraction(fraction) || !std::isfinite(regen))
        return;
    data->m_stat[stat].m_fraction = fraction;
    data->m_stat[stat].m_regen = regen;
    Refresh(agent);
}

void AvCharSetStatEventFraction(uint32_t agent, uint32_t stat, float fraction) {
    CCharData* data = stat < AV_CHAR_STATS ? Record(agent, "stat event fraction") : nullptr;
    if (!data || !FiniteFraction(fraction))
        return;
    data->m_stat[stat].m_eventFraction = fraction;
    Refresh(agent);
}

void AvCharSetStatMax(uint32_t agent, uint32_t stat, uint32_t max) {
    CCharData* data = stat < AV_CHAR_STATS ? Record(agent, "stat maximum") : nullptr;
    if (!data)
        return;
    // A dead character's maximum is written as it is; a living one goes through StatSetMax, which
    // works on the whole stat.
    if (data->m_status & AV_CHAR_STATUS_DEAD)
        data->m_stat[stat].m_max = max;
    else
        StatSetMax(&data->m_stat[stat], max);
    // In an outpost a new maximum also shows the stat as full. The map is asked for its kind only
    // while the views run.
    if (AvIsRunning() && AvMapGetKind() == AV_MAP_OUTPOST)
        data->m_stat[stat].m_eventFraction = 1.0f;
    Refresh(agent);
}

void AvCharSetStatEventRegen(uint32_t agent, uint32_t stat, float rate) {
    CCharData* data = stat < AV_CHAR_STATS ? Record(agent, "stat event rate") : nullptr;
    if (!data || !std::isfinite(rate))
        return;
    data->m_stat[stat].m_eventRegen = rate;
    Refresh(agent);
}

// Returns what StatAddEvent made of the amount, or 0 when the agent or the amount was turned away.
// The refresh follows, so the view sees the stat with the event in it.
float AvCharSetHealthEvent(uint32_t agent, float amount) {
    CCharData* data = Record(agent, "health event");
    if (!data || !std::isfinite(amount))
        return 0;
    const float delta = StatAddEvent(&data->m_stat[AV_CHAR_STAT_HEALTH], amount);
    Refresh(agent);
    return delta;
}

// Touches the view only and stores nothing, so a fade for an agent without one is lost, and
// without a log line.
void AvCharFadeTo(uint32_t agent, float opacity, uint32_t ms) {
    if (AvChar* view = AvGetCharView(agent))
        view->SetFade(opacity, ms);
}

// Deeds and results ---------------------------------------------------------------------

namespace {

// Shared by all agents and good for one attack: the next AvCharAttack or AvCharAttackSkill that
// gets queued copies it and clears it. A dropped attack returns earlier and leaves it set.
bool s_chainFlag = false;

// The agent's view for a deed; a deed without one is dropped.
AvChar* DeedView(uint32_t agent, const char* what) {
    // Unlike the setters above, a deed leaves nothing in a record, so without a view there is
    // nowhere to keep it for later.
    AvChar* view = agent ? AvFindChar(agent) : nullptr;
    if (!view)
        LOG_ONCE(LOG_ERROR, "AgentView: %s of agent %u without a character view dropped", what, agent);
    return view;
}

}  // namespace

void AvCharSetAttackTiming(uint32_t agent, float interval, float modifier) {
    if (AvChar* view = DeedView(agent, "attack timing"))
        view->SetAttackTiming(interval, modifier);
}

void AvCharSetChainFlag(bool chained) {
    s_chainFlag = chained;
}

void AvCharAttack(uint32_t agent, uint32_t target, uint32_t variant) {
    AvChar* view = DeedView(agent, "attack");
    // The entry is queued first and its parameters are written into it afterwards, a pattern the
    // other deeds with parameters share. The pointer is meant for filling in right away, not for
    // keeping.
    AvActionChar* action = view ? view->QueueAction(3) : nullptr;
    if (!action)
        return;
    action->param[0] = target;
    action->param[2] = variant;
    action->param[3] = s_chainFlag ? 1 : 0;
    s_chainFlag = false;
}

// Takes only the codes that work without parameters. Others, such as 3, 9 or 25, have their own
// entry points here that fill them in; a code added to the list is queued with nothing set.
void AvCharQueueAction(uint32_t agent, uint32_t code) {
    static const uint32_t kPlain[] = {0, 1, 2, 17, 18, 19, 20, 22, 23};
    if (std::find(std::begin(kPlain), std::end(kPlain), code) == std::end(kPlain)) {
        LOG_ONCE(LOG_ERROR, "AgentView: action %u of agent %u needs its parameters; dropped", code, agent);
        return;
    }
    if (AvChar* view = DeedView(agent, "action"))
        view->QueueAction(code);
}

// The health record changes at once, while the view gets an effect to play when its queue reaches
// it. Without a view the record is still kept up to date, and the result is the same.
float AvCharDamage(uint32_t agent, uint32_t source, float amount, uint32_t kind, uint32_t flags) {
    CCharData* data = Record(agent, "damage");
    if (!data || !std::isfinite(amount))
        return 0;
    float delta = 0;
    // With this flag the stat is left alone and delta stays 0; the effect is queued all the same
    // and carries the original amount.
    if (!(flags & AV_CHAR_DAMAGE_NO_NUMBER))
        delta = StatAddEvent(&data->m_stat[AV_CHAR_STAT_HEALTH], amount);
    if (AvChar* view = AvFindChar(agent)) {
        AvEffectChar* e = view->QueueEffect(2);
        e->param[0] = source;
        e->param[1] = AvCharF2U(amount);
        // Parameters are plain words, so floats pass through AvCharF2U.
        e->param[2] = AvCharF2U(delta);
        e->param[3] = kind;
        // Of the caller's flags only these two travel with the effect.
        e->param[4] = flags & (AV_CHAR_DAMAGE_CRITICAL | AV_CHAR_DAMAGE_NO_NUMBER);
    }
    return delta;
}

// The status change that plays out on screen: the record is written at once, but the view is not
// refreshed and learns of it from effect 18. AvCharSetStatus is the direct form.
void AvCharSetStatusChange(uint32_t agent, uint32_t status) {
    CCharData* data = Record(agent, "status change");
    if (!data)
        return;
    const uint32_t changed = data->m_status ^ status;
    data->m_status = status;
    // Holds only when the dead bit is newly set, so a repeated dead status does not reset the
    // stats again. The event rate is cleared along with the fraction.
    if ((changed & status) & AV_CHAR_STATUS_DEAD)
        for (CharStat& s : data->m_stat)
            s.m_eventFraction = s.m_eventRegen = 0;
    // With a view the change travels in the queued effect and no message is sent from here.
    // Without one the message goes out now, cut to the listed bits: from 0x10 to 0x13 it carries
    // 0x12 and 0x2. The temporary array lasts until the call returns.
    if (AvChar* view = AvFindChar(agent))
        view->QueueEffect(18)->param[0] = status;
    else if (changed & 0x80008892u)
        Broadcast(kMsgStatusChanged, std::array<uint32_t, 3>{agent, status & 0x80008892u, changed & 0x80008892u}.data(), 3);
}

void AvCharKnockBack(uint32_t agent, float duration) {
    if (AvChar* view = DeedView(agent, "knock-back"))
        view->QueueEffect(19)->param[0] = AvCharF2U(duration);
}

void AvCharEquip(uint32_t agent, uint32_t slot, uint32_t item) {
    AvChar* view = DeedView(agent, "equipment");
    if (AvActionChar* action = view ? view->QueueAction(9) : nullptr) {
        action->param[0] = slot;
        action->param[1] = item;
    }
}

void AvCharUnequip(uint32_t agent, uint32_t slot) {
    AvChar* view = DeedView(agent, "unequipment");
    if (AvActionChar* action = view ? view->QueueAction(27) : nullptr)
        action->param[0] = slot;
}

// Switching on and off share effect 0 and differ only in the second parameter.
void AvCharAura(uint32_t agent, uint32_t aura, bool on) {
    if (AvChar* view = DeedView(agent, "aura")) {
        AvEffectChar* e = view->QueueEffect(0);
        e->param[0] = aura;
        e->param[1] = on ? 1 : 0;
    }
}

void AvCharSetAllegiance(uint32_t agent, uint32_t allegiance) {
    if (AvChar* view = DeedView(agent, "allegiance"))
        view->QueueEffect(8)->param[0] = allegiance;
}

void AvCharSetMarker(uint32_t agent, uint32_t value) {
    if (AvChar* view = DeedView(agent, "marker"))
        view->QueueEffect(3)->param[0] = value;
}

// The point is spread over parameters 3 to 5, with the plane as it is and x and y as float words.
// The key comes first, as it does in AvCharAction12.
void AvCharAction11(uint32_t agent, const AvAgentPoint& point, float flightTime, uint32_t key,
                    uint32_t effect) {
    AvChar* view = DeedView(agent, "ranged attack");
    if (AvActionChar* action = view ? view->QueueAction(11) : nullptr) {
        action->param[0] = key;
        action->param[1] = AvCharF2U(flightTime);
        action->param[2] = effect;
        action->param[3] = AvCharF2U(point.x);
        action->param[4] = AvCharF2U(point.y);
        action->param[5] = point.plane;
    }
}

void AvCharAction12(uint32_t agent, uint32_t key, uint32_t value) {
    AvChar* view = DeedView(agent, "completion");
    if (AvActionChar* action = view ? view->QueueAction(12) : nullptr) {
        action->param[0] = key;
        action->param[1] = value;
    }
}

// Here the point takes parameters 1 to 3, not 3 to 5 as in action 11, so the two layouts are not
// interchangeable.
void AvCharEffect10(uint32_t agent, const AvAgentPoint& point, uint32_t effect, uint32_t seconds,
                    uint32_t teamColor) {
    if (AvChar* view = DeedView(agent, "ground effect")) {
        AvEffectChar* e = view->QueueEffect(10);
        e->param[0] = effect;
        e->param[1] = AvCharF2U(point.x);
        e->param[2] = AvCharF2U(point.y);
        e->param[3] = point.plane;
        e->param[4] = seconds;
        e->param[5] = teamColor;
    }
}

// Played at once at the view's present position, not queued behind its other deeds. A character
// marked AV_CHAR_OWN counts as important even without the flag.
void AvCharPlaySound(uint32_t agent, uint32_t file, uint32_t flags) {
    if (AvChar* view = DeedView(agent, "sound"))
        AvSoundPlayFile(file, view->Pos(),
                        (flags & AV_CHAR_SOUND_IMPORTANT) || (view->StateFlags() & AV_CHAR_OWN));
}

void AvSetCharacterLook(uint32_t agent, uint32_t word5, uint32_t word6) {
    if (CCharData* data = Record(agent, "look")) {
        data->m_look[0] = word5;
        data->m_look[1] = word6;
        Refresh(agent);
    }
}

void AvCharEmote(uint32_t agent, uint32_t sequence, uint32_t flags, uint32_t variant) {
    AvChar* view = DeedView(agent, "emote");
    if (AvActionChar* action = view ? view->QueueAction(5) : nullptr) {
        action->param[0] = sequence;
        action->param[1] = flags;
        action->param[2] = variant;
    }
}

// Action 24 joins the same queue as the skill's action 25, so this call has to come before
// AvCharUseSkill to stand ahead of it.
void AvCharSetNextCastTime(uint32_t agent, float seconds) {
    AvChar* view = DeedView(agent, "cast time");
    if (AvActionChar* action = view ? view->QueueAction(24) : nullptr)
        action->param[0] = AvCharF2U(seconds);
}

void AvCharUseSkill(uint32_t agent, uint32_t target, uint32_t skill) {
    AvChar* view = DeedView(agent, "skill");
    if (AvActionChar* action = view ? view->QueueAction(25) : nullptr) {
        action->param[0] = target;
        action->param[1] = skill;
    }
}

// Uses up the chain flag as AvCharAttack does, but hands it over in parameter 2, where action 3
// has it in 3.
void AvCharAttackSkill(uint32_t agent, uint32_t target, uint32_t skill) {
    AvChar* view = DeedView(agent, "attack skill");
    AvActionChar* action = view ? view->QueueAction(21) : nullptr;
    if (!action)
        return;
    action->param[0] = target;
    action->param[1] = skill;
    action->param[2] = s_chainFlag ? 1 : 0;
    s_chainFlag = false;
}
