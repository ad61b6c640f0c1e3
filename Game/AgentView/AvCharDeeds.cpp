// The deeds a character view plays from its action queue: attacks timed
// to the character's attack interval so the swing connects at the hit
// moment, the ends of deeds, the victim's flinch and knock-backs.
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlInst.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvUtil.h"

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
constexpr uint32_t kEventHit = 1;
constexpr uint32_t kEventRelease = 19;
constexpr uint32_t kEventSecondHit = 21;

bool Finite(float f) {
    return std::isfinite(f);
}

}  // namespace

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
        // No timing yet: the swing plays at its sequence's own speed, its
        // hit at the sequence's hit event.
        const float e1 = m_model ? AvSeqGetEventTime(m_model, seqIndex, kEventHit) : AV_CHAR_INFINITE;
        const float k = chained ? 0.4f : 0.5f;
        T = Finite(e1) && e1 > 0 ? e1 / k : (m_model && seqIndex >= 0 ? AvSeqGetLength(m_model, seqIndex) : 1.0f);
        LOG_ONCE(LOG_ERROR, "AgentView: character %u attacks before its attack timing; played untimed", m_agent);
    }
    StartAttack(a, seqId, seqIndex, chained, T, 0);
    m_attackStreak = 0;
    if (AvChar* target = AvFindChar(action->param[0]))
        target->EnterCombat();
    ReleaseAction(action);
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
