// The deeds a character view plays from its action queue: attacks timed
// to the character's attack interval so the swing connects at the hit
// moment, the ends of deeds, the victim's flinch and knock-backs.
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlInst.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvUtil.h"
#include "Game/AgentView/AvWorld.h"

#include <cmath>

namespace {

constexpr uint32_t kAnimWindUp = 35;
constexpr uint32_t kAnimAttack = 41;
constexpr uint32_t kAnimAttackChained = 42;
constexpr uint32_t kAnimAttackVariant = 43;
constexpr uint32_t kAnimAttackStance = 44;
constexpr uint32_t kAnimFlinch = 53;
constexpr uint32_t kAnimFlinchStatus = 54;
constexpr uint32_t kAnimKnockFall = 56;
constexpr uint32_t kAnimKnockDown = 57;
constexpr uint32_t kAnimKnockRise = 58;
constexpr uint32_t kAnimAttackSkill = 45;
constexpr uint32_t kAnimEmote = 12;
constexpr uint32_t kAnimEmoteLoop = 13;
constexpr uint32_t kSeqDance = 0x43394f1d;
constexpr uint32_t kSeqDanceCommon = 0x31939cbb;
constexpr uint32_t kSkillOwnCast = 0x100;
constexpr uint32_t kSkillTypeOwnCastB = 22;
constexpr float kQuickCast = 0.1f;
constexpr uint32_t kEventHit = 1;
constexpr uint32_t kEventRelease = 19;
constexpr uint32_t kEventSecondHit = 21;

bool Finite(float f) {
    return std::isfinite(f);
}

constexpr uint32_t kPointRelease = 0xaff10225;  // the bow's string, when the figure has one
constexpr uint32_t kPointHand = 0x5f19ea9b;
constexpr float kMissileLanding = 24.0f;  // missiles land this far above the ground

// The ground under a point; false where the world knows none.
bool GroundAt(const AvAgentPoint& point, float* altitude) {
    const AvWorld& w = AvGetWorld();
    MathVec3 normal;
    return w.queryAltitude && w.queryAltitude(point, 5.0f, altitude, &normal) && Finite(*altitude);
}

// The effect's model file as a path; false for an effect without one.
bool EffectPath(uint32_t effect, char16_t path[FILE_ID_MAX_PATH]) {
    const AvCharWorld& w = AvCharGetWorld();
    const uint32_t file = w.effectFile ? w.effectFile(effect) : 0;
    if (!file)
        return false;
    FileIdToPath(file, path);
    return true;
}

float s_castTime = AV_CHAR_INFINITE;

void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (AvGetWorld().broadcast)
        AvGetWorld().broadcast(code, words, count);
}

}  // namespace

void AvCharSetCastTime(float seconds) {
    s_castTime = seconds;
}

float AvCharCastTime() {
    return s_castTime;
}

// The server's attack timing. A timing that is not a positive finite pair
// keeps the previous one (logged): a zero would make every swing endless.
void AvChar::SetAttackTiming(float interval, float modifier) {
    if (!(Finite(interval) && interval > 0 && Finite(modifier) && modifier > 0)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: attack timing %g x %g ignored", m_agent, double(interval),
                 double(modifier));
        return;
    }
    m_attackInterval = interval;
    m_attackModifier = modifier;
}

// Action 3 {target, result slot, variant, chain flag}.
void AvChar::RunAttack(AvActionChar* action) {
    const bool chained = action->param[3] != 0;
    uint32_t a = kAnimAttack;
    if (chained)
        a = kAnimAttackChained;
    else if (action->param[2])
        a = kAnimAttackVariant;
    else if (m_animFlags & AV_CHAR_ANIM_ATTACK_STANCE)
        a = kAnimAttackStance;
    uint32_t seqId = AV_SEQ_NONE, index = 0;
    const int32_t seqIndex = AvCharAnimLookup(AnimSet(), m_stance, a, &seqId, &index) ? int32_t(index) : -1;
    float T;
    if (m_attackInterval > 0) {
        T = m_attackModifier * m_attackInterval * (chained ? 1.25f : 1.0f);
    } else {
        T = UntimedSwing(seqIndex, chained);
        LOG_ONCE(LOG_ERROR, "AgentView: character %u attacks before its attack timing; played untimed", m_agent);
    }
    StartAttack(a, seqId, seqIndex, chained, T, 0);
    m_attackStreak = 0;
    if (AvChar* target = AvFindChar(action->param[0]))
        target->EnterCombat();
    ReleaseAction(action);
}

// A swing without a timing plays at its sequence's own speed, its hit at
// the sequence's hit event.
float AvChar::UntimedSwing(int32_t seqIndex, bool chained) {
    const float e1 = m_model ? AvSeqGetEventTime(m_model, seqIndex, kEventHit) : AV_CHAR_INFINITE;
    const float k = chained ? 0.4f : 0.5f;
    return Finite(e1) && e1 > 0 ? e1 / k
                                : (m_model && seqIndex >= 0 ? AvSeqGetLength(m_model, seqIndex) : 1.0f);
}

void AvChar::StartAttack(uint32_t a, uint32_t seqId, int32_t seqIndex, bool chained, float T, uint32_t streakClass) {
    float e1 = m_model ? AvSeqGetEventTime(m_model, seqIndex, kEventHit) : AV_CHAR_INFINITE;
    if (!Finite(e1) || e1 <= 0)
        e1 = 0.001f;
    float e19 = AV_CHAR_INFINITE;
    (void)kEventRelease;  // the release event belongs to weapon types not shown yet
    const float hit = T * (chained ? 0.4f : 0.5f);
    const float first = hit - 0.1f;
    float e21 = m_model ? AvSeqGetEventTime(m_model, seqIndex, kEventSecondHit) : AV_CHAR_INFINITE;
    if (!Finite(e21) && chained)
        e21 = T * 0.3f + hit;
    if (hit <= e1 + 0.05f) {
        // The swing reaches its hit soon enough: play it faster or slower so
        // its hit event falls on the hit moment.
        const float s = hit / e1;
        const float length = m_model && seqIndex >= 0 ? AvSeqGetLength(m_model, seqIndex) : 1.0f;
        SetAnimation(a, seqId, seqIndex, length * s);
        e19 *= s;
        e21 *= s;
        (void)streakClass;
    } else {
        // The swing would connect too early: wind up, then swing.
        const float d = hit - e1;
        e19 += d;
        e21 += d;
        PlayAnimation(kAnimWindUp);
        const uint32_t packed = ((a << 8) | (streakClass & 0x7f)) << 16 | (uint32_t(seqIndex) & 0xffff);
        AddTrigger(d, AV_CHAR_TRIGGER_SWING, seqIndex >= 0 ? seqId : 0, packed);
    }
    AddTrigger(std::fmax(0.0f, first), AV_CHAR_TRIGGER_SWING_SOUND, 0, 0);
    AddTrigger(std::fmax(0.0f, first + 0.05f), AV_CHAR_TRIGGER_IMPACT, 0, 0);
    AddTrigger(hit, AV_CHAR_TRIGGER_HIT, 0, 0);
    if (Finite(e19))
        AddTrigger(e19, AV_CHAR_TRIGGER_RELEASE_EFFECT, 0, 0);
    if (Finite(e21)) {
        AddTrigger(std::fmax(0.0f, e21 - 0.05f), AV_CHAR_TRIGGER_SWING_SOUND, 0, 0);
        AddTrigger(e21, AV_CHAR_TRIGGER_REACTION, 0, 0);
    }
}

// Trigger 4: the wind-up is over; the swing starts.
void AvChar::OnSwingTrigger(uint32_t data, uint32_t data2) {
    const uint32_t a = data2 >> 24;
    const int32_t index = data ? int32_t(data2 & 0xffff) : -1;
    if (a >= CHAR_ANIMATIONS)
        return;
    if (index >= 0)
        SetAnimation(a, data, index, AV_CHAR_INFINITE);
    else
        PlayAnimation(a);
}

// Actions 2 (the deed stops), 19 (a skill is cancelled), 23 (a skill ends).
void AvChar::EndDeed(AvActionChar* action) {
    const uint32_t code = action->code;
    if (code == 2 || code == 19) {
        CancelTriggers(AV_CHAR_TRIGGER_SWING);
        for (uint32_t t : {AV_CHAR_TRIGGER_RELEASE_EFFECT, AV_CHAR_TRIGGER_SWING_SOUND, AV_CHAR_TRIGGER_IMPACT,
                           AV_CHAR_TRIGGER_HIT, AV_CHAR_TRIGGER_REACTION})
            CancelTriggers(t);
    } else {
        CancelTriggers(AV_CHAR_TRIGGER_CAST);
        CancelTriggers(AV_CHAR_TRIGGER_HIT);
    }
    const uint32_t m = m_animation;
    const bool attacking = m == kAnimWindUp || (m >= kAnimAttack && m <= kAnimAttackStance);
    if ((code == 2 && attacking) || (code == 19 && m == 45) || (code == 23 && (m_animFlags & 0x1)))
        PlayAnimation(SelectDefaultAnimation());
    if (code != 23)
        DetachLinkObject(0, 0);
    s_castTime = AV_CHAR_INFINITE;
    const uint32_t words[2] = {m_agent, m_skill};
    Broadcast(AV_MSG_DEED_ENDED, words, 2);
    RunTiedEffects(action);
    ReleaseAction(action);
    m_skill = 0;
    m_attackStreak = 0;
}

// On the attacker's view: the victim flinches unless the blow knocks it
// back or kills it, or the flags say the flinch was already shown.
void AvChar::HitReaction(uint32_t victim, uint32_t flags) {
    AvChar* v = AvFindChar(victim);
    if (!v || (flags & AV_CHAR_DAMAGE_NO_FLINCH) || (v->AnimFlags() & AV_CHAR_ANIM_KNOCKED) ||
        (v->StateFlags() & AV_CHAR_DEAD))
        return;
    v->Flinch((flags & AV_CHAR_DAMAGE_CRITICAL) != 0);
}

// The flinch is laid over the current animation; the animation stays.
void AvChar::Flinch(bool critical) {
    ++m_flinches;
    const uint32_t a = (m_dataVisible.m_status & 0x4000) ? kAnimFlinchStatus : kAnimFlinch;
    uint32_t seq = 0, index = 0;
    if (!m_model || !AvCharAnimLookup(AnimSet(), m_stance, a, &seq, &index))
        return;
    if (critical)
        ModelPlaySequenceBlend(m_model, index, 0, 0.4f, 0.1f, 0.3f, 0.8f);
    else
        ModelPlaySequenceBlend(m_model, index, 0, 0.25f, 0.05f, 0.2f, 0.5f);
}

// Effect 19: fall, lie for the rest of the duration, rise.
void AvChar::KnockBack(float D) {
    if (AvCharAnimGetRow(m_animation).priority > 0x201)
        return;
    if (!(Finite(D) && D > 0)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: knock-back of %g seconds ignored", m_agent, double(D));
        return;
    }
    uint32_t seq = 0, fallIndex = 0, riseIndex = 0;
    const bool hasFall = AvCharAnimLookup(AnimSet(), m_stance, kAnimKnockFall, &seq, &fallIndex);
    const bool hasRise = AvCharAnimLookup(AnimSet(), m_stance, kAnimKnockRise, &seq, &riseIndex);
    if (!hasFall || !hasRise || !m_model) {
        PlayAnimationTimed(kAnimKnockRise, D);
        return;
    }
    float fall = AvSeqGetLength(m_model, int32_t(fallIndex));
    float rise = AvSeqGetLength(m_model, int32_t(riseIndex));
    if (fall + rise > D) {
        const float k = D / (fall + rise);
        fall *= k;
        rise *= k;
    }
    if (m_animation != kAnimKnockFall && m_animation != kAnimKnockDown)
        PlayAnimationTimed(kAnimKnockFall, fall);
    else
        CancelTriggers(AV_CHAR_TRIGGER_KNOCK_RISE);
    AddTrigger(D - rise, AV_CHAR_TRIGGER_KNOCK_RISE, AvCharF2U(rise), 0);
}

// Action 11 {completion key, flight time, effect, x, y, plane}, at the hit
// of the deed under way: the missile leaves the hand (or the bow's string)
// for the ground under the target point, and the results waiting on the
// key (action 12) show when it lands. A flight time from the server that is
// no positive finite number launches nothing; the results show at once.
void AvChar::ReleaseRanged(const AvActionChar* action) {
    DetachLinkObject(0, 0);
    const uint32_t key = action->param[0];
    const float flight = AvCharU2F(action->param[1]);
    const AvAgentPoint target{AvCharU2F(action->param[3]), AvCharU2F(action->param[4]), action->param[5], 0};
    const bool timed = Finite(flight) && flight > 0 && flight < AV_CHAR_MAX_FLIGHT;
    if (!timed)
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: missile flight of %g seconds; none shown", m_agent,
                 double(flight));
    char16_t path[FILE_ID_MAX_PATH];
    if (timed && Finite(target.x) && Finite(target.y) && EffectPath(action->param[2], path)) {
        MathVec3 start;
        if (!((m_flags & AV_FLAG_DRAWN) && m_model && AvGetModelPoint(m_model, kPointRelease, &start)))
            start = GetAttachPoint(kPointHand);
        float ground = 0;
        if (GroundAt({start.x, start.y, m_plane, 0}, &ground) && start.z > ground)
            start.z = ground - 1.0f;  // a start under the ground (z grows downwards) rises just above it
        float landing = m_pos.z;
        GroundAt(target, &landing);
        AvProjLaunch(path, start, {target.x, target.y, landing - kMissileLanding}, flight, 0);
    }
    AddTrigger(timed ? flight : 0.0f, AV_CHAR_TRIGGER_COMPLETION, key, 0);
}

// Effect 10 {effect, x, y, plane, seconds, team colour}: the effect's model
// stands on the ground at the point for the time (0: its own length).
void AvChar::ShowGroundEffect(const AvEffectChar* effect) {
    const AvAgentPoint point{AvCharU2F(effect->param[1]), AvCharU2F(effect->param[2]), effect->param[3], 0};
    char16_t path[FILE_ID_MAX_PATH];
    if (!Finite(point.x) || !Finite(point.y) || !EffectPath(effect->param[0], path))
        return;
    float ground = m_pos.z;
    GroundAt(point, &ground);
    AvGhostCreate(path, 0, float(effect->param[4]), {point.x, point.y, ground}, 0);
}

namespace {

// The skill's record, or an instant skill of no type for one the tables do
// not know (logged).
AvCharSkill SkillOf(uint32_t agent, uint32_t id) {
    AvCharSkill skill;
    const AvCharWorld& w = AvCharGetWorld();
    if (!w.skill || !w.skill(id, &skill)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u uses skill %u, which is unknown; shown as instant",
                 agent, id);
        skill = AvCharSkill{};
    }
    return skill;
}

void BroadcastSkill(uint32_t agent, uint32_t skill, float hit, float activation) {
    const uint32_t words[4] = {agent, skill, AvCharF2U(hit), AvCharF2U(activation)};
    Broadcast(AV_MSG_SKILL_ACTIVATED, words, 4);
}

}  // namespace

// Action 25 {target, skill}: the cast plays so that its release (trigger 6,
// when the skill's results show) falls on the activation time; a cast below
// 0.1 s shows no animation. The cast animation follows the time and whether
// the skill aims at another character; a start animation covers the time
// before the cast's own release event.
void AvChar::RunSkill(AvActionChar* action) {
    const uint32_t target = action->param[0];
    const AvCharSkill skill = SkillOf(m_agent, action->param[1]);
    m_skill = uint16_t(action->param[1]);
    float t = skill.activation;
    if (s_castTime != AV_CHAR_INFINITE) {
        t = s_castTime;
        s_castTime = AV_CHAR_INFINITE;
    }
    if (!(Finite(t) && t >= 0)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: activation of %g seconds shown as instant", m_agent,
                 double(t));
        t = 0;
    }
    t = std::fmin(t, AV_CHAR_MAX_CAST);
    if (t < kQuickCast) {
        AddTrigger(t, AV_CHAR_TRIGGER_HIT, 0, 0);
        BroadcastSkill(m_agent, m_skill, t, t);
        ReleaseAction(action);
        return;
    }
    const bool self = target == 0 || target == m_agent;
    uint32_t cast, start;
    if (skill.flags & kSkillOwnCast) {
        cast = skill.type == kSkillTypeOwnCastB ? 46 : 47;
        start = skill.type == kSkillTypeOwnCastB ? 38 : 39;
    } else {
        cast = t <= 0.667f ? 52 : (t <= 1.5f ? (self ? 50 : 51) : (self ? 48 : 49));
        start = self ? 36 : 37;
    }
    uint32_t seqId = AV_SEQ_NONE, index = 0;
    const int32_t seqIndex =
        AvCharAnimLookup(AnimSet(), m_stance, cast, &seqId, &index) ? int32_t(index) : -1;
    float e1 = m_model ? AvSeqGetEventTime(m_model, seqIndex, kEventHit) : AV_CHAR_INFINITE;
    if (!Finite(e1) || e1 < 0)
        e1 = 0;
    const float d = t - e1;
    if (d > kQuickCast || !(e1 > 0)) {
        // The cast's release event comes too early (or it has none): the
        // start animation plays first.
        PlayAnimation(start);
        const uint32_t packed = (cast << 16) | (uint32_t(seqIndex) & 0xffff);
        AddTrigger(std::fmax(d, 0.0f), AV_CHAR_TRIGGER_CAST, seqIndex >= 0 ? seqId : 0, packed);
    } else {
        SetAnimation(cast, seqId, seqIndex, AvSeqGetLength(m_model, seqIndex) * t / e1);
    }
    AddTrigger(t, AV_CHAR_TRIGGER_HIT, 0, 0);
    BroadcastSkill(m_agent, m_skill, e1 + d, t);
    ReleaseAction(action);
}

// Trigger 5: the start animation is over; the cast plays.
void AvChar::OnCastTrigger(uint32_t data, uint32_t data2) {
    const uint32_t cast = (data2 >> 16) & 0xff;
    const int32_t index = data ? int32_t(data2 & 0xffff) : -1;
    if (cast >= CHAR_ANIMATIONS)
        return;
    if (index >= 0)
        SetAnimation(cast, data, index, AV_CHAR_INFINITE);
    else
        PlayAnimation(cast);
}

// Action 21 {target, skill, chain flag}: a skill swung like an attack, timed
// by the skill's activation (the attack interval for a skill without one).
void AvChar::RunAttackSkill(AvActionChar* action) {
    const uint32_t target = action->param[0];
    const AvCharSkill skill = SkillOf(m_agent, action->param[1]);
    const bool chained = action->param[2] != 0;
    m_skill = uint16_t(action->param[1] & 0xffff);
    uint32_t seqId = AV_SEQ_NONE, index = 0;
    const uint32_t swing = chained ? kAnimAttackChained : kAnimAttack;
    const int32_t seqIndex =
        AvCharAnimLookup(AnimSet(), m_stance, swing, &seqId, &index) ? int32_t(index) : -1;
    const float base = skill.activation > 0 ? skill.activation : m_attackInterval;
    float T = base * m_attackModifier * (chained ? 1.25f : 1.0f);
    if (!(Finite(T) && T > 0)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: attack skill %u without a time; played untimed",
                 m_agent, action->param[1]);
        T = UntimedSwing(seqIndex, chained);
    }
    T = std::fmin(T, AV_CHAR_MAX_CAST);
    StartAttack(kAnimAttackSkill, seqId, seqIndex, chained, T, 0);
    m_attackStreak = 0;
    if (AvChar* victim = AvFindChar(target))
        victim->EnterCombat();
    BroadcastSkill(m_agent, m_skill, T * (chained ? 0.4f : 0.5f), skill.activation);
    ReleaseAction(action);
}

// Action 5 {sequence, flags, variant}: an emote, only over idles and
// movement (priority 0x20 at most). Flag 0x10 loops it; with 0x8 a loop of
// the same sequence already playing is left alone. The dance plays the
// common dance. A figure without the sequence plays its default animation.
void AvChar::RunEmote(AvActionChar* action) {
    const uint32_t flags = action->param[1];
    const uint32_t id = action->param[0] == kSeqDance ? kSeqDanceCommon : action->param[0];
    if (AvCharAnimGetRow(m_animation).priority <= 0x20 &&
        !((flags & AV_CHAR_EMOTE_LOOP) && (flags & AV_CHAR_EMOTE_KEEP_LOOP) &&
          m_animation == kAnimEmoteLoop && m_seqId == id)) {
        const int32_t index = m_model ? AvSeqPick(m_model, id, action->param[2]) : -1;
        if (index >= 0)
            SetAnimation(flags & AV_CHAR_EMOTE_LOOP ? kAnimEmoteLoop : kAnimEmote, id, index,
                         AV_CHAR_INFINITE);
        else
            PlayAnimation(SelectDefaultAnimation());
    }
    RunTiedEffects(action);
    ReleaseAction(action);
}
