// An agent world's clock and timer queue. The world's time is the queue's
// time; advancing it fires every queued node whose target time is reached,
// in time order and, at one time, in ascending tie-break id. Agents queue
// themselves at their next event; other modules queue their own nodes in
// the synchronised world's queue. Times are 32-bit milliseconds that wrap,
// compared by signed difference.
#pragma once

#include <cstdint>

#include "Base/Rtl/TPriQ.h"

class AgTimer;

class AgTimerNode : public TPriQLink2 {
public:
    AgTimerNode() = default;
    AgTimerNode(const AgTimerNode&) = delete;
    AgTimerNode& operator=(const AgTimerNode&) = delete;
    ~AgTimerNode() override = default;

    // Called by the queue at the node's target time; the node has left the
    // queue and may queue itself again.
    virtual void OnTimer() = 0;

    uint32_t GetTargetTime() const { return GetPriority(); }
    uint32_t GetTieId() const { return GetPriority2(); }
    bool IsQueued() const { return IsLinked(); }
    AgTimer* GetTimer() const { return IsLinked() ? m_timer : nullptr; }

private:
    friend class AgTimer;
    void ShiftTime(uint32_t delta) { m_priority += delta; }

    AgTimer* m_timer = nullptr;
    // Firings at one time: a node that keeps queueing itself at the present
    // time is moved on by a millisecond instead of stalling the clock.
    uint32_t m_repTime = 0;
    uint32_t m_reps = 0;
};

// Time by signed difference, then the tie-break id ascending.
struct AgTimerBefore {
    static bool Before(const TPriQLink2& a, const TPriQLink2& b) {
        const int32_t d = int32_t(a.GetPriority() - b.GetPriority());
        if (d)
            return d < 0;
        return a.GetPriority2() < b.GetPriority2();
    }
};

// Firings of one node at one time before it is moved on.
constexpr uint32_t AG_TIMER_REPS_LIMIT = 0x1000;

class AgTimer {
public:
    AgTimer() = default;
    ~AgTimer();
    AgTimer(const AgTimer&) = delete;
    AgTimer& operator=(const AgTimer&) = delete;

    uint32_t GetTime() const { return m_time; }
    unsigned Count() const { return m_queue.Count(); }
    bool IsAdvancing() const { return m_advancing; }

    // Fires what is due within elapsed ms (negative is a programming error);
    // the delay to the next queued node afterwards, or -1 when none. The
    // flush runs before every firing and when the queue runs dry.
    int32_t Advance(uint32_t elapsed);
    // Moves the clock to time; queued nodes keep their distance to now.
    void SetTime(uint32_t time);
    // Queues (or re-queues) the node at time with its tie-break id; the
    // time must not lie before now.
    void Schedule(AgTimerNode* node, uint32_t time, uint32_t tieId);
    void Remove(AgTimerNode* node);
    AgTimerNode* Head() const { return m_queue.Top(); }
    // Unlinks every node.
    void Clear();

    // Run before each firing (the agent notifications).
    void SetFlush(void (*flush)()) { m_flush = flush; }
    // Nodes moved on because they fired too often at one time.
    uint32_t GetMovedOnCount() const { return m_movedOn; }

private:
    TPriQ<AgTimerNode, TPriQLink2, AgTimerBefore> m_queue;
    uint32_t m_time = 0;
    bool m_advancing = false;
    uint32_t m_movedOn = 0;
    void (*m_flush)() = nullptr;
};
