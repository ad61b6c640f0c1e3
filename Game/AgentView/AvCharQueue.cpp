// The character view's action queue: deeds are queued as actions and
// their results as effects; a result tied to a deed is shown when the deed
// reaches its moment (the swing connects), through the view's triggers.
// Each frame the view runs its ready effects and pumps its actions; a slow
// client catches up, a queue blocked too long is unblocked, and a flush
// shows every result at once.
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/AgentView/AvWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// The global action queue, in queueing order; a null action's slot holds a
// callback.
struct GlobalEntry {
    AvActionChar* action = nullptr;
    void (*callback)() = nullptr;
};
// Shared by the character views: a callback in it runs once the actions queued before it, on
// whichever view, have left the list.
std::list<GlobalEntry> s_global;

// The deed that newly queued effects are tied to, as an action code and the agent whose view holds
// it. Agent 0 means there is none, whatever the code says.
uint32_t s_contextCode = 0;
uint32_t s_contextAgent = 0;

// Ages are measured on the trigger clock from an action's stamp. A queue head younger than
// kCatchUpAge runs normally; an older one is hurried until its age is below kCatchUpStep.
constexpr float kCatchUpAge = 2.0f;
constexpr float kCatchUpStep = 0.05f;
constexpr float kUnblockAge = 6.0f;
constexpr float kGlobalCongestionAge = 5.0f;
// No congestion is reported until the trigger clock itself has passed this value.
constexpr float kGlobalCongestionClock = 30.0f;

// What queueing an action does to the context: 1 set, 0 clear, 2 keep.
// Codes never queued on a view are -1.
const int8_t kContext[28] = {1, 1, 2, 0, -1, 0, 0, 0, 0, 0, -1, 1, 1, 0, -1, 0,
                             -1, 1, 1, 2, 2, 0, 1, 2, 2, 0, -1, 0};

// The trigger an action waits on: 8, 6 or 7 (0: it does not wait).
uint32_t WaitTrigger(uint32_t code) {
    // A nonzero result also means that the action leaves the main queue for the sideline and
    // blocks the queue, see Wait.
    switch (code) {
        case 0:
        case 17:
            return AV_CHAR_TRIGGER_IMPACT;
        case 11:
        case 22:
            return AV_CHAR_TRIGGER_HIT;
        case 1:
        case 18:
            return AV_CHAR_TRIGGER_REACTION;
        default:
            return 0;
    }
}

// The animation-flag bits a pending trigger of the code holds.
uint32_t TriggerBits(uint32_t code) {
    // AddTrigger sets these bits, and OnTrigger clears them only when no other trigger of the code
    // is pending.
    switch (code) {
        case AV_CHAR_TRIGGER_ANIM_END:
            return 0x40;
        case AV_CHAR_TRIGGER_SWING:
            return 0x100;
        case AV_CHAR_TRIGGER_CAST:
            return 0x200;
        case AV_CHAR_TRIGGER_FOOTSTEP:
            return 0x80;
        default:
            return 0;
    }
}

// Whether a flush fires (true) or drops a pending trigger of the code.
bool TriggerFires(uint32_t code) {
    // Codes 0, 9 to 12, 17, 20 and those above 21 are dropped.
    return (code >= 1 && code <= 8) || (code >= 13 && code <= 16) || code == 18 || code == 19 || code == 21;
}

void RunGlobalCallbacks() {
    while (!s_global.empty() && !s_global.front().action) {
        // The entry is popped before the call, so a callback that queues or releases something
        // finds the list without itself in it.
        void (*fn)() = s_global.front().callback;
        s_global.pop_front();
        if (fn)
            fn();
    }
}

// Takes the action out of the global order; a second call does nothing. Callbacks that stood
// behind it are not run here, so callers follow up with RunGlobalCallbacks.
void Unsequence(AvActionChar* action) {
    if (!action->sequenced)
        return;
    action->sequenced = false;
    for (auto it = s_global.begin(); it != s_global.end(); ++it)
        if (it->action == action) {
            s_global.erase(it);
            break;
        }
}

bool IsDeadStatusChange(const AvEffectChar* e) {
    return e->code == 18 && (e->param[0] & AV_CHAR_STATUS_DEAD);
}

}  // namespace

void AvCharQueueCallback(void (*fn)()) {
    if (!fn)
        return;
    // With nothing queued the callback runs before this returns; otherwise it keeps its place
    // behind the actions already there.
    if (s_global.empty()) {
        fn();
        return;
    }
    s_global.push_back({nullptr, fn});
}

bool AvCharIsCongested() {
    const double now = AvTriggerClock();
    // Only an action at the front counts. At clock 40 a front stamped 34 has age 6, above 5, and
    // is congested; at clock 25 nothing is.
    return !s_global.empty() && s_global.front().action && now > kGlobalCongestionClock &&
           now - double(s_global.front().action->stamp) > kGlobalCongestionAge;
}

size_t AvCharGlobalQueued() {
    return s_global.size();
}

// Leftover callbacks are discarded without being called, and the context is cleared so that later
// effects start untied.
void AvCharGlobalClear() {
    // Views free their own actions; what is left here are callbacks.
    s_global.clear();
    s_contextAgent = 0;
}

// Queueing ---------------------------------------------------------------------------

AvActionChar* AvChar::QueueAction(uint32_t code) {
    // The range test comes first because kContext has 28 entries. Codes 4, 10, 14, 16 and 26 are
    // refused, and the caller gets null.
    if (code >= 28 || kContext[code] < 0) {
        LogWrite(LOG_ERROR, "AgentView: character %u: action %u is not queued", m_agent, code);
        return nullptr;
    }
    AvActionChar* action = AvActionCharAlloc();
    action->code = code;
    action->agent = m_agent;
    action->stamp = float(AvTriggerClock());
    // The list number records where the action sits, 1 for m_actionQueue and 2 for
    // m_actionSidelineQueue; ReleaseAction relies on it to remove the action from the right one.
    action->list = 1;
    action->sequenced = true;
    m_actionQueue.push_back(action);
    s_global.push_back({action, nullptr});
    // Code 0 sets the context, so effects queued next, on this or another view, tie to it. Code 2
    // leaves that as it is, and code 3 ends it, so effects after it stand alone.
    if (kContext[code] == 1) {
        s_contextCode = code;
        s_contextAgent = m_agent;
    } else if (kContext[code] == 0) {
        s_contextAgent = 0;
    }
    return action;
}

// The effect joins the queue of the view it will be shown on, while the action it is tied to may
// belong to another view. Without a match it stays untied and runs as soon as it reaches the head.
AvEffectChar* AvChar::QueueEffect(uint32_t code) {
    AvEffectChar* effect = AvEffectCharAlloc();
    effect->code = code;
    effect->agent = m_agent;
    m_effectQueue.push_back(effect);
    if (AvChar* context = s_contextAgent ? AvFindChar(s_contextAgent) : nullptr) {
        for (AvActionChar* a : context->m_actionQueue)
            if (a->code == s_contextCode) {
                // The tie is kept on both sides, and both must change together: ReleaseAction
                // clears it from the action's side, ReleaseEffect from the effect's.
                effect->action = a;
                a->effects.push_back(effect);
                break;
            }
    }
    return effect;
}

// Ends an action wherever it stands; the pointer is dead afterwards. Effects still tied to it are
// not freed but untied, so RunReadyEffects can show them later. To show them now, call
// RunTiedEffects first.
void AvChar::ReleaseAction(AvActionChar* action) {
    for (AvEffectChar* e : action->effects)
        e->action = nullptr;
    action->effects.clear();
    if (action->list == 1)
        m_actionQueue.remove(action);
    else if (action->list == 2)
        m_actionSidelineQueue.remove(action);
    // The trigger's record must forget the action too, or it would hand out a freed pointer when
    // it fires.
    if (AvCharTrigger* t = action->waitsOn) {
        auto& list = t->actions;
        list.erase(std::remove(list.begin(), list.end(), action), list.end());
    }
    Unsequence(action);
    AvActionCharFree(action);
    // This comes last: the action may have been all that held back the callbacks, and they should
    // find the queues already settled.
    RunGlobalCallbacks();
}

void AvChar::ReleaseEffect(AvEffectChar* effect) {
    m_effectQueue.remove(effect);
    AvEffectCharFree(effect);  // unties it from its action
}

void AvChar::MoveToSideline(AvActionChar* action, bool unlinkSequence) {
    if (action->list == 1)
        m_actionQueue.remove(action);
    action->list = 2;
    m_actionSidelineQueue.push_back(action);
    // An action that stays in the global order goes on holding back the callbacks behind it until
    // it is released.
    if (unlinkSequence) {
        Unsequence(action);
        RunGlobalCallbacks();
    }
}

// Triggers ---------------------------------------------------------------------------

AvCharTrigger* AvChar::AddTrigger(float delay, uint32_t code, uint32_t data, uint32_t data2) {
    AvTrigger* trigger = AvTriggerAddForAgent(code, delay, data, data2, m_agent);
    if (!trigger)
        return nullptr;  // never due (logged)
    m_animFlags |= TriggerBits(code);
    m_triggerList.push_back({trigger, code, false, {}});
    // The list keeps its elements in place, so the pointer stays valid until this record is
    // erased.
    return &m_triggerList.back();
}

// Gives the time left to the first pending trigger of the code. It is negative when that trigger
// is overdue, and AV_CHAR_INFINITE when there is none.
float AvChar::TriggerDelay(uint32_t code) const {
    for (const AvCharTrigger& t : m_triggerList)
        if (t.code == code && !t.handing)
            return float(double(t.trigger->due) - AvTriggerClock());
    return AV_CHAR_INFINITE;
}

// A record being handed out is passed over: OnTrigger removes it when its handler ends, so an
// action added to it now would lose its trigger.
AvCharTrigger* AvChar::FindPendingTrigger(uint32_t code) {
    for (AvCharTrigger& t : m_triggerList)
        if (t.code == code && !t.handing)
            return &t;
    return nullptr;
}

void AvChar::CancelTriggers(uint32_t code) {
    bool handingLeft = false;
    for (auto it = m_triggerList.begin(); it != m_triggerList.end();) {
        if (it->code != code) {
            ++it;
        } else if (it->handing) {
            // OnTrigger still holds a pointer to this record further up the stack, so erasing it
            // is left to OnTrigger.
            handingLeft = true;
            ++it;
        } else {
            // Actions waiting on it go back to waiting on nothing: a flush
            // releases them from the sideline.
            for (AvActionChar* a : it->actions)
                a->waitsOn = nullptr;
            AvTriggerCancel(it->trigger);
            it = m_triggerList.erase(it);
        }
    }
    if (!handingLeft)
        m_animFlags &= ~TriggerBits(code);
}

// Actions still on the record are cut loose first, so that none keeps a waitsOn pointer to an
// erased record.
void AvChar::RemoveTriggerRecord(AvCharTrigger* record) {
    for (AvActionChar* a : record->actions)
        a->waitsOn = nullptr;
    for (auto it = m_triggerList.begin(); it != m_triggerList.end(); ++it)
        if (&*it == record) {
            m_triggerList.erase(it);
            return;
        }
}

void AvChar::OnTrigger(const AvTrigger* trigger) {
    AvCharTrigger* record = nullptr;
    for (AvCharTrigger& t : m_triggerList)
        if (t.trigger == trigger) {
            record = &t;
            break;
        }
    if (!record)
        return;  // not ours any more (cancelled while being handed out)
    // From here on the record is hidden from FindPendingTrigger, TriggerDelay and CancelTriggers,
    // so a handler can add a new trigger of the same code without meeting the old one.
    record->handing = true;
    // With two footstep triggers pending, the first to fire leaves bit 0x80 set and the second
    // clears it.
    bool otherPending = false;
    for (const AvCharTrigger& t : m_triggerList)
        if (&t != record && t.code == record->code && !t.handing)
            otherPending = true;
    if (!otherPending)
        m_animFlags &= ~TriggerBits(record->code);
    switch (trigger->code) {
        case AV_CHAR_TRIGGER_COMBAT_END:
        case AV_CHAR_TRIGGER_ANIM_END:
        case AV_CHAR_TRIGGER_FIDGET:
        case AV_CHAR_TRIGGER_FOOTSTEP:
            OnAnimTrigger(trigger);
            break;
        case AV_CHAR_TRIGGER_HIT:
        case AV_CHAR_TRIGGER_REACTION:
        case AV_CHAR_TRIGGER_IMPACT:
        case AV_CHAR_TRIGGER_COMPLETION:
            OnQueueTrigger(record, trigger);
            break;
        case AV_CHAR_TRIGGER_SWING:
            OnSwingTrigger(trigger->data, trigger->data2);
            break;
        case AV_CHAR_TRIGGER_CAST:
            OnCastTrigger(trigger->data, trigger->data2);
            break;
        case AV_CHAR_TRIGGER_LINK_FADED:
            RemoveFadedLinks(trigger->data, trigger->data2);
            break;
        case AV_CHAR_TRIGGER_HIT_FLASH_END:
            // Undoes what RunDamage did; only after this can a new hit flash again.
            m_stateFlags &= ~AV_CHAR_HIT_FLASH;
            if (m_model)
                ModelRemoveVariantId(m_model, 8);
            break;
        case AV_CHAR_TRIGGER_KNOCK_RISE:
            // The rise is skipped when the character is no longer knocked or when an animation of
            // priority above 0x201 is playing. The lookup only asks whether animation 58 exists
            // for the stance; if not, an idle one is played. The trigger's data carries a float's
            // bits.
            if ((m_animFlags & AV_CHAR_ANIM_KNOCKED) && AvCharAnimGetRow(m_animation).priority <= 0x201) {
                uint32_t seq = 0, index = 0;
                if (AvCharAnimLookup(AnimSet(), m_stance, 58, &seq, &index))
                    PlayAnimationTimed(58, AvCharU2F(trigger->data));
                else
                    PlayAnimation(SelectIdleAnimation());
            }
            break;
        default:
            // Swing sounds, release effects and link fades belong to the
            // sound and link modules; nothing is shown for them here yet.
            break;
    }
    // The record goes only now because OnQueueTrigger takes the waiting actions from it.
    RemoveTriggerRecord(record);
}

// Trigger 6 releases the waiting actions; 7 also plays the hit reaction; 8
// is the impact: the hit reaction, then the actions wait for the hit (6).
void AvChar::OnQueueTrigger(AvCharTrigger* record, const AvTrigger* trigger) {
    std::vector<AvActionChar*> actions;
    // The actions are moved out and their waitsOn cleared before any runs, because releasing one
    // would otherwise edit the record's list during the loop.
    actions.swap(record->actions);
    for (AvActionChar* a : actions)
        a->waitsOn = nullptr;
    const bool any = !actions.empty();
    switch (trigger->code) {
        case AV_CHAR_TRIGGER_HIT:
        case AV_CHAR_TRIGGER_REACTION:
        case AV_CHAR_TRIGGER_COMPLETION: {
            if (trigger->code == AV_CHAR_TRIGGER_REACTION && trigger->data)
                if (AvChar* attacker = AvFindChar(trigger->data))
                    attacker->HitReaction(m_agent, AV_CHAR_DAMAGE_NO_FLINCH);
            // A hit or reaction lets the main queue move again; a completion never blocked it, so
            // it leaves the flag alone.
            if (trigger->code != AV_CHAR_TRIGGER_COMPLETION)
                m_animFlags &= ~AV_CHAR_ANIM_QUEUE_BLOCKED;
            for (AvActionChar* a : actions) {
                if (trigger->code == AV_CHAR_TRIGGER_HIT && (a->code == 1 || a->code == 18)) {
                    // Reactions wait on 7; one here would be a queueing fault.
                    LogWrite(LOG_ERROR, "AgentView: character %u: reaction released by the hit", m_agent);
                }
                if (trigger->code == AV_CHAR_TRIGGER_HIT && a->code == 11)
                    ReleaseRanged(a);
                // The results must be shown before the release, which would empty the action's
                // effect list.
                RunTiedEffects(a);
                ReleaseAction(a);
            }
            // The skill and the attack streak are reset only if some action was released. A hit
            // also leaves them alone while a reaction is still pending, and the reaction then
            // resets them.
            if (any && trigger->code != AV_CHAR_TRIGGER_COMPLETION &&
                (trigger->code == AV_CHAR_TRIGGER_REACTION || !FindPendingTrigger(AV_CHAR_TRIGGER_REACTION))) {
                m_skill = 0;
                m_attackStreak = 0;
            }
            break;
        }
        case AV_CHAR_TRIGGER_IMPACT: {
            if ((m_flags & AV_FLAG_DRAWN) && any) {
                AvEffectChar* damage = nullptr;
                bool fallsOrDies = false;
                // Looks through the results of all the waiting actions: the last damage found is
                // the one reacted to, and a knock-back or a death anywhere among them suppresses
                // its flinch.
                for (AvActionChar* a : actions)
                    for (AvEffectChar* e : a->effects) {
                        if (e->code == 2)
                            damage = e;
                        else if (e->code == 19 || IsDeadStatusChange(e))
                            fallsOrDies = true;
                    }
                if (damage) {
                    if (fallsOrDies)
                        damage->param[4] |= AV_CHAR_DAMAGE_NO_FLINCH;
                    HitReaction(damage->agent, damage->param[4]);
                    if (AvCharTrigger* reaction = FindPendingTrigger(AV_CHAR_TRIGGER_REACTION)) {
                        // The pending reaction trigger now carries the damaged agent, which the
                        // reaction case above reads when it fires.
                        reaction->trigger->data = damage->agent;
                        reaction->trigger->data2 = 0;
                    }
                    // Tells RunDamage that the reaction has been shown, so it does not show it
                    // again.
                    damage->param[4] |= AV_CHAR_DAMAGE_REACTED;
                }
            }
            // The impact releases nothing itself: its actions move on to the pending hit trigger,
            // or to a new one with no delay.
            AvCharTrigger* hit = FindPendingTrigger(AV_CHAR_TRIGGER_HIT);
            if (!hit)
                hit = AddTrigger(0, AV_CHAR_TRIGGER_HIT, 0, 0);
            for (AvActionChar* a : actions) {
                a->waitsOn = hit;
                hit->actions.push_back(a);
            }
            break;
        }
        default:
            break;
    }
}

// Running ----------------------------------------------------------------------------

void AvChar::RunTiedEffects(AvActionChar* action) {
    // Shows the results of one deed on the views of their victims. The list is moved out first,
    // because running effects changes the ties it is built from.
    std::vector<AvEffectChar*> effects;
    effects.swap(action->effects);
    for (AvEffectChar* effect : effects) {
        effect->action = nullptr;
        AvChar* v = AvFindChar(effect->agent);
        if (!v) {
            // The victim's view went: its effect went with it.
            continue;
        }
        // A flinch is not shown for damage that kills or knocks back.
        AvEffectChar* damage = nullptr;
        bool fallsOrDies = false;
        for (AvEffectChar* e : v->m_effectQueue) {
            if (e == effect)
                break;
            if (e->code == 2)
                damage = e;
            else if (e->code == 19 || IsDeadStatusChange(e))
                fallsOrDies = true;
        }
        if (damage && fallsOrDies)
            damage->param[4] |= AV_CHAR_DAMAGE_NO_FLINCH;
        // A view's effects keep their order, so those queued ahead of the tied one are shown too.
        // With A, B and C queued and B tied to this deed, A and B run here; C follows below if it
        // is untied.
        while (!v->m_effectQueue.empty()) {
            AvEffectChar* head = v->m_effectQueue.front();
            v->RunEffect(head);
            if (head == effect)
                break;
        }
        v->RunReadyEffects();
    }
}

void AvChar::RunReadyEffects() {
    // Stops at the first effect tied to a deed, even if untied ones stand behind it, so that
    // results are not shown out of order.
    while (!m_effectQueue.empty() && !m_effectQueue.front()->action)
        RunEffect(m_effectQueue.front());
    // The visible event fraction follows the lower of the real values: 0.6 and 0.4 give 0.4.
    if (m_data)
        for (uint32_t s = 0; s < AV_CHAR_STATS; ++s)
            m_dataVisible.m_stat[s].m_eventFraction =
                std::fmin(m_data->m_stat[s].m_fraction, m_data->m_stat[s].m_eventFraction);
}

// Returns false when the action waits (or the pass must stop).
bool AvChar::RunAction(AvActionChar* action) {
    // The waiting codes are taken out first; the switch sees only those that can go on now.
    // RunActions learns of a wait from AV_CHAR_ANIM_QUEUE_BLOCKED.
    if (WaitTrigger(action->code)) {
        Wait(action);
        return true;
    }
    switch (action->code) {
        case 3:
            RunAttack(action);
            return true;
        case 2:
        case 19:
        case 23:
            EndDeed(action);
            return true;
        case 9:
            EquipItem(action->param[0], action->param[1]);
            ReleaseAction(action);
            return true;
        case 27:
            UnequipWeapon(action->param[0]);
            ReleaseAction(action);
            return true;
        case 5:
            RunEmote(action);
            return true;
        case 21:
            RunAttackSkill(action);
            return true;
        case 24:
            AvCharSetCastTime(AvCharU2F(action->param[0]));
            ReleaseAction(action);
            return true;
        case 25:
            RunSkill(action);
            return true;
        case 12: {
            // This deed steps aside without blocking the queue or the global order. It waits for a
            // completion trigger whose data equals its param[0], and if none is pending one is
            // made with no delay.
            MoveToSideline(action, true);
            AvCharTrigger* t = nullptr;
            for (AvCharTrigger& c : m_triggerList)
                if (c.code == AV_CHAR_TRIGGER_COMPLETION && !c.handing && c.trigger->data == action->param[0]) {
                    t = &c;
                    break;
                }
            if (!t)
                t = AddTrigger(0, AV_CHAR_TRIGGER_COMPLETION, action->param[0], 1);
            if (t) {
                action->waitsOn = t;
                t->actions.push_back(action);
            }
            return true;
        }
        default:
            // Deeds whose showing lives in modules not here yet (emotes,
            // equipment, pick-ups) end at once; their results show.
            RunTiedEffects(action);
            ReleaseAction(action);
            return true;
    }
}

// Parks an action until its moment. Actions with the same trigger code share one pending trigger
// and are released together; if none is pending, one is made with no delay.
void AvChar::Wait(AvActionChar* action) {
    const uint32_t code = WaitTrigger(action->code);
    AvCharTrigger* t = FindPendingTrigger(code);
    if (!t)
        t = AddTrigger(0, code, 0, 0);
    EnterCombat();
    // The action keeps its place in the global order, so callbacks queued after it wait for its
    // result as well.
    MoveToSideline(action, false);
    if (t) {
        action->waitsOn = t;
        t->actions.push_back(action);
    }
    m_animFlags |= AV_CHAR_ANIM_QUEUE_BLOCKED;
}

void AvChar::RunActions() {
    // When a deed blocks, the waiting kinds directly behind it are parked too, up to the first
    // other kind. With codes 0, 1 and 3 queued, 0 and 1 go to the sideline and 3 stays at the
    // head.
    for (uint32_t round = 0; !m_actionQueue.empty(); ++round) {
        if (round == AV_CHAR_ACTIONS_PER_PASS)
            return;  // the rest runs next frame
        RunAction(m_actionQueue.front());
        if (m_animFlags & AV_CHAR_ANIM_QUEUE_BLOCKED)
            break;
    }
    // Blocked: the results behind the block still wait on their moments.
    while ((m_animFlags & AV_CHAR_ANIM_QUEUE_BLOCKED) && !m_actionQueue.empty() &&
           WaitTrigger(m_actionQueue.front()->code))
        Wait(m_actionQueue.front());
}

// Shows one effect and frees it at the end, whatever its code, so the caller must not touch it
// afterwards. Codes without a case change nothing on screen.
void AvChar::RunEffect(AvEffectChar* effect) {
    switch (effect->code) {
        case 0: {
            // An aura on or off; it scales with the character.
            const AvCharWorld& w = AvCharGetWorld();
            const char16_t* file = w.auraFile ? w.auraFile(effect->param[0]) : nullptr;
            // The factor is about one fourteenth: a radius of 14 gives a scale of about 1, and a
            // radius of 28 about 2.
            if (effect->param[1])
                AttachLinkObject(1, effect->param[0], file, Radius() * 0.071428575f, 0);
            else
                DetachLinkObject(1, effect->param[0]);
            break;
        }
        case 2:
            RunDamage(effect);
            break;
        case 3: {
            // The marker value, told to the user interface.
            m_marker = uint8_t(effect->param[0]);
            const uint32_t words[2] = {m_agent, effect->param[0]};
            if (AvGetWorld().broadcast)
                AvGetWorld().broadcast(0x1000000a, words, 2);
            break;
        }
        case 8:
            // A new allegiance: the selection, the name and the bar follow.
            if (effect->param[0] >= 1 && effect->param[0] <= 6) {
                m_allegiance = uint8_t(effect->param[0]);
                AvSelectRefreshAgent(m_agent);
            } else {
                LOG_ONCE(LOG_ERROR, "AgentView: character %u: allegiance %u dropped", m_agent, effect->param[0]);
            }
            break;
        case 6:
            // Held to a byte: 300 becomes 255 instead of wrapping to 44.
            m_dataVisible.m_level = uint8_t(effect->param[0] > 255 ? 255 : effect->param[0]);
            break;
        case 12:
            // The parameter is used as an array index, so a number outside the stats is ignored.
            if (effect->param[0] < AV_CHAR_STATS) {
                CharStat& s = m_dataVisible.m_stat[effect->param[0]];
                s.m_fraction = AvCharU2F(effect->param[1]);
                s.m_regen = AvCharU2F(effect->param[2]);
            }
            break;
        case 14:
            if (effect->param[0] < AV_CHAR_STATS) {
                CharStat& s = m_dataVisible.m_stat[effect->param[0]];
                if (m_stateFlags & AV_CHAR_DEAD)
                    s.m_max = effect->param[1];
                else
                    StatSetMax(&s, effect->param[1]);
                if (AvMapGetKind() == AV_MAP_OUTPOST)
                    s.m_eventFraction = 1.0f;
            }
            break;
        case 15:
            if (effect->param[0] < AV_CHAR_STATS)
                m_dataVisible.m_stat[effect->param[0]].m_eventRegen = AvCharU2F(effect->param[1]);
            break;
        case 16: {
            CharStat& s = m_dataVisible.m_stat[AV_CHAR_STAT_ENERGY];
            // The change starts from the lower of the two fractions: with 0.8 and 0.6 it is added
            // to 0.6.
            s.m_eventFraction = StatAdd(std::fmin(s.m_eventFraction, s.m_fraction), AvCharU2F(effect->param[1]), nullptr);
            break;
        }
        case 17:
        case 18:
            SetStatus(effect->param[0]);
            break;
        case 19:
            KnockBack(AvCharU2F(effect->param[0]));
            break;
        case 10:
            ShowGroundEffect(effect);
            break;
        default:
            break;
    }
    ReleaseEffect(effect);
}

void AvChar::RunDamage(AvEffectChar* effect) {
    const uint32_t source = effect->param[0];
    float amount = AvCharU2F(effect->param[1]);
    const float delta = AvCharU2F(effect->param[2]);
    const uint32_t flags = effect->param[4];
    if (!(flags & AV_CHAR_DAMAGE_NO_NUMBER)) {
        // Damage is expected as zero or a negative fraction. A positive amount is logged and shown
        // as 0, but its delta still goes to ShowDamage.
        if (amount > 0) {
            LOG_ONCE(LOG_ERROR, "AgentView: character %u: damage of %g above 0 shown as 0", m_agent, double(amount));
            amount = 0;
        }
        ShowDamage(source, amount, delta, effect->param[3], flags & AV_CHAR_DAMAGE_CRITICAL);
    }
    // The flag allows one flash at a time: a second hit within 0.15 neither adds the variant again
    // nor sets another trigger, so the flash is not prolonged.
    if (AvAreViewsShown() && !(m_stateFlags & AV_CHAR_HIT_FLASH)) {
        m_stateFlags |= AV_CHAR_HIT_FLASH;
        if (m_model)
            ModelAddVariantId(m_model, 8);
        AddTrigger(0.15f, AV_CHAR_TRIGGER_HIT_FLASH_END, 0, 0);
    }
    EnterCombat();
    // Only an effect still tied to an action leads to the view that did the deed; without one,
    // just this view enters combat.
    AvChar* q = effect->action ? AvFindChar(effect->action->agent) : nullptr;
    if (q) {
        q->EnterCombat();
        if (!(flags & AV_CHAR_DAMAGE_REACTED))
            q->HitReaction(m_agent, flags);
    }
}

void AvChar::ShowDamage(uint32_t source, float amount, float delta, uint32_t kind, uint32_t flags) {
    const AvChar* sourceView = AvFindChar(source);
    // A number is shown only if the player's own character was hit or is the source.
    const bool shown = (m_stateFlags & AV_CHAR_OWN) || (sourceView && (sourceView->StateFlags() & AV_CHAR_OWN));
    if (shown && m_maxOpacity) {
        const float max = float(m_dataVisible.m_stat[AV_CHAR_STAT_HEALTH].m_max);
        // The amount is a fraction of the maximum: -0.25 of 480 gives -120. The clamp comes before
        // rounding so that the result fits 32 bits; a NaN ends up at the upper bound.
        const int32_t n = int32_t(std::lround(std::fmax(std::fmin(amount * max, 1e9f), -1e9f)));
        const uint32_t record[11] = {m_agent, 0, 0, 0, kind ? 7u : 0u, kind ? 1u + (flags & 1) : 0u, kind, 0,
                                     source, uint32_t(n), 0};
        if (AvAreViewsShown() && m_maxOpacity > 1 && AvCameraDistance(m_pos) <= AV_VIEW_REACH &&
            AvGetWorld().broadcast)
            AvGetWorld().broadcast(AV_MSG_FLOAT_NUMBER, record, 11);
    }
    // The health bar moves even when no number was sent, but not for a dead character or a delta
    // that is not finite.
    if (!(m_stateFlags & AV_CHAR_DEAD)) {
        CharStat& health = m_dataVisible.m_stat[AV_CHAR_STAT_HEALTH];
        if (std::isfinite(delta))
            health.m_eventFraction = StatAdd(std::fmin(health.m_fraction, health.m_eventFraction), delta, nullptr);
    }
}

// Per frame --------------------------------------------------------------------------

void AvChar::PumpActions() {
    if (m_actionQueue.empty())
        return;
    const double now = AvTriggerClock();
    // A blocked queue is left alone until its head is older than 6. Then the block is lifted, and
    // since that age is also above 2, the catch-up below follows in the same call.
    if (m_animFlags & AV_CHAR_ANIM_QUEUE_BLOCKED) {
        if (now - double(m_actionQueue.front()->stamp) > kUnblockAge) {
            LogWrite(LOG_ERROR, "AgentView: character %u: ActionChar queue congestion", m_agent);
            m_animFlags &= ~AV_CHAR_ANIM_QUEUE_BLOCKED;
        } else {
            return;
        }
    }
    if (now - double(m_actionQueue.front()->stamp) < kCatchUpAge) {
        RunActions();
        return;
    }
    // Catch-up: the moments of the deeds under way come early, a step at a
    // time, until the head is recent.
    for (uint32_t round = 0; round < AV_CHAR_ACTIONS_PER_PASS && !m_actionQueue.empty() &&
                             now - double(m_actionQueue.front()->stamp) >= kCatchUpStep;
         ++round) {
        // The pending triggers are copied first, because firing one can add and remove records in
        // the list.
        const size_t count = m_triggerList.size();
        std::vector<AvTrigger*> due;
        size_t i = 0;
        for (const AvCharTrigger& t : m_triggerList) {
            if (i++ == count)
                break;
            if (!t.handing)
                due.push_back(t.trigger);
        }
        for (AvTrigger* t : due) {
            // An earlier trigger's handler may have cancelled this one, so it is looked up again
            // before it is fired.
            bool still = false;
            for (const AvCharTrigger& c : m_triggerList)
                if (c.trigger == t && !c.handing)
                    still = true;
            if (still)
                AvTriggerFire(t);
        }
        const size_t before = m_actionQueue.size();
        RunActions();
        if (due.empty() && m_actionQueue.size() == before)
            break;  // nothing moves: leave it to the unblock rule
    }
}

// Settles the triggers pending at the start of the call; those added meanwhile are left for the
// next call. Each is looked up again first, because an earlier one may have removed it.
void AvChar::FireOrDropTriggers() {
    std::vector<std::pair<AvTrigger*, uint32_t>> now;
    for (const AvCharTrigger& t : m_triggerList)
        if (!t.handing)
            now.push_back({t.trigger, t.code});
    for (auto [trigger, code] : now) {
        AvCharTrigger* record = nullptr;
        for (AvCharTrigger& c : m_triggerList)
            if (c.trigger == trigger && !c.handing)
                record = &c;
        if (!record)
            continue;
        if (TriggerFires(code)) {
            AvTriggerFire(trigger);
        } else {
            // The actions of a dropped trigger stay on the sideline waiting on nothing, and
            // DrainQueues releases them at its end.
            for (AvActionChar* a : record->actions)
                a->waitsOn = nullptr;
            AvTriggerCancel(trigger);
            RemoveTriggerRecord(record);
        }
    }
}

void AvChar::FlushSequences() {
    // Effects run first, even those tied to deeds that have not happened yet; the deeds are then
    // worked off by DrainQueues.
    while (!m_effectQueue.empty())
        RunEffect(m_effectQueue.front());
    DrainQueues();
}

void AvChar::DrainQueues() {
    if (!(m_animFlags & AV_CHAR_ANIM_QUEUE_BLOCKED))
        RunActions();
    uint32_t round = 0;
    // Firing triggers and running actions can create new ones of both, so the rounds are bounded.
    // Each lifts the block that the round before may have left.
    for (; (!m_triggerList.empty() || !m_actionQueue.empty()) && round < AV_CHAR_DRAIN_ROUNDS; ++round) {
        FireOrDropTriggers();
        m_animFlags &= ~AV_CHAR_ANIM_QUEUE_BLOCKED;
        RunActions();
    }
    if (round == AV_CHAR_DRAIN_ROUNDS && (!m_triggerList.empty() || !m_actionQueue.empty()))
        LogWrite(LOG_ERROR, "AgentView: character %u: queue still busy after %u rounds; the rest dropped", m_agent,
                 AV_CHAR_DRAIN_ROUNDS);
    FireOrDropTriggers();
    // What is left in either queue is no longer run as a deed, but its results are still shown
    // before it is released.
    for (auto* list : {&m_actionQueue, &m_actionSidelineQueue}) {
        while (!list->empty()) {
            AvActionChar* a = list->front();
            RunTiedEffects(a);
            ReleaseAction(a);
        }
    }
    // The waiting actions are cut loose and the triggers cancelled before the records go, so
    // neither side keeps a pointer to them.
    for (AvCharTrigger& t : m_triggerList) {
        for (AvActionChar* a : t.actions)
            a->waitsOn = nullptr;
        if (!t.handing)
            AvTriggerCancel(t.trigger);
    }
    // Records being handed out stay: this can run inside a trigger's handler, and OnTrigger
    // removes its own record afterwards.
    m_triggerList.remove_if([](const AvCharTrigger& t) { return !t.handing; });
    m_animFlags &= ~AV_CHAR_ANIM_QUEUE_BLOCKED;
    // The results of released deeds are shown now.
    while (!m_effectQueue.empty() && !m_effectQueue.front()->action)
        RunEffect(m_effectQueue.front());
}
