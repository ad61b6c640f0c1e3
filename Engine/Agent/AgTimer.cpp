// The agent worlds' timer queues.
#include "Engine/Agent/AgTimer.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

AgTimer::~AgTimer() {
    Clear();
}

void AgTimer::Clear() {
    m_queue.PriQClear();
}

void AgTimer::Schedule(AgTimerNode* node, uint32_t time, uint32_t tieId) {
    ASSERT(node);
    if (node->IsLinked())
        node->GetTimer()->Remove(node);
    ASSERTMSG(int32_t(time - m_time) >= 0, "(int)delay >= 0");
    node->PriQLinkSetPriority(time, tieId);
    node->m_timer = this;
    m_queue.PriQAdd(node);
}

void AgTimer::Remove(AgTimerNode* node) {
    ASSERT(node && node->IsLinked() && node->m_timer == this);
    m_queue.PriQRemove(node);
}

void AgTimer::SetTime(uint32_t time) {
    // Every node moves by the same amount, so their signed differences and
    // with them the heap's order stay as they are.
    const uint32_t delta = time - m_time;
    for (unsigned i = 0; i < m_queue.Count(); ++i)
        m_queue.At(i)->ShiftTime(delta);
    m_time = time;
}

int32_t AgTimer::Advance(uint32_t elapsed) {
    ASSERTMSG(int32_t(elapsed) >= 0, "(int)elapsedMs >= 0");
    ASSERTMSG(!m_advancing, "!m_advancing");
    m_advancing = true;
    uint32_t remaining = elapsed;
    AgTimerNode* head = nullptr;
    for (;;) {
        if (m_flush)
            m_flush();
        head = m_queue.Top();
        if (!head)
            break;
        const uint32_t delay = head->GetTargetTime() - m_time;
        ASSERTMSG(int32_t(delay) >= 0, "(int)delay >= 0");
        if (delay > remaining)
            break;
        m_time += delay;
        remaining -= delay;
        if (head->m_repTime != m_time || delay) {
            head->m_repTime = m_time;
            head->m_reps = 0;
        }
        if (++head->m_reps > AG_TIMER_REPS_LIMIT) {
            // A node that fired this often at one time keeps putting itself
            // back at the present; move it on so the clock can go forward.
            if (!m_movedOn++ || (m_movedOn & 0x3ff) == 0)
                LogWrite(LOG_ERROR, "Agent timer: node %u fired %u times at %u; moved on by 1 ms", head->GetTieId(),
                         head->m_reps - 1, m_time);
            head->m_reps = 0;
            Schedule(head, m_time + 1, head->GetTieId());
            continue;
        }
        m_queue.PriQRemove(head);
        head->OnTimer();
    }
    m_time += remaining;
    m_advancing = false;
    if (!head)
        return -1;
    const uint32_t delay = head->GetTargetTime() - m_time;
    return int32_t(delay);
}
