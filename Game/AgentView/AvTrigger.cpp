// Timed triggers and the character records (see AvTrigger.h).
#include "Game/AgentView/AvTrigger.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvManager.h"

#include <algorithm>
#include <cmath>

namespace {

double s_clock = 0;
uint64_t s_order = 0;
// A min-heap by (due, order); due times are finite, so float comparison
// keeps the heap's order. Each queued trigger knows its place in the heap,
// so a cancel (every animation change cancels its view's end trigger) costs
// a sift of one entry, where a search and a rebuild of the whole heap made
// each cancel grow with the number of views.
std::vector<AvTrigger*> s_heap;
uint32_t s_records = 0;

bool Later(const AvTrigger* a, const AvTrigger* b) {
    return a->due > b->due || (a->due == b->due && a->order > b->order);
}

void Place(AvTrigger* t, size_t i) {
    s_heap[i] = t;
    t->heapIndex = uint32_t(i);
}

void SiftUp(size_t i) {
    AvTrigger* t = s_heap[i];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!Later(s_heap[parent], t))
            break;
        Place(s_heap[parent], i);
        i = parent;
    }
    Place(t, i);
}

void SiftDown(size_t i) {
    AvTrigger* t = s_heap[i];
    const size_t n = s_heap.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n)
            break;
        if (child + 1 < n && Later(s_heap[child], s_heap[child + 1]))
            ++child;
        if (!Later(t, s_heap[child]))
            break;
        Place(s_heap[child], i);
        i = child;
    }
    Place(t, i);
}

void Push(AvTrigger* t) {
    s_heap.push_back(t);
    SiftUp(s_heap.size() - 1);
    t->queued = true;
}

void Unqueue(AvTrigger* t) {
    if (!t->queued)
        return;
    const size_t i = t->heapIndex;
    t->queued = false;
    if (i >= s_heap.size() || s_heap[i] != t)
        return;  // a stale record: the heap keeps every queued trigger at its place
    AvTrigger* last = s_heap.back();
    s_heap.pop_back();
    if (i == s_heap.size())
        return;
    Place(last, i);
    SiftDown(i);
    SiftUp(last->heapIndex);
}

AvTrigger* Add(uint32_t code, float delay, uint32_t data, uint32_t data2, uint32_t agent, AvTriggerCallback cb) {
    // Server times reach here as delays: one that is not a number would
    // stall the queue for the session.
    if (std::isnan(delay) || delay < 0) {
        LOG_ONCE(LOG_ERROR, "AgentView: trigger %u with delay %g fires at once", code, double(delay));
        delay = 0;
    } else if (std::isinf(delay)) {
        LOG_ONCE(LOG_ERROR, "AgentView: trigger %u with an endless delay dropped", code);
        return nullptr;
    }
    auto* t = new AvTrigger;
    t->due = float(s_clock) + delay;
    if (!std::isfinite(t->due)) {
        LOG_ONCE(LOG_ERROR, "AgentView: trigger %u due beyond the clock's range dropped", code);
        delete t;
        return nullptr;
    }
    t->order = s_order++;
    t->agent = agent;
    t->code = code;
    t->callback = cb;
    t->data = data;
    t->data2 = data2;
    Push(t);
    return t;
}

void HandOut(AvTrigger* t) {
    t->firing = 1;
    if (t->agent) {
        if (AvAgent* view = ManagerFindAgent(t->agent))
            view->OnTrigger(t);
    } else if (t->callback) {
        t->callback(t);
    }
    Unqueue(t);
    delete t;
}

}  // namespace

AvTrigger* AvTriggerAddForAgent(uint32_t code, float delay, uint32_t data, uint32_t data2, uint32_t agent) {
    return Add(code, delay, data, data2, agent, nullptr);
}

AvTrigger* AvTriggerAddCallback(uint32_t code, float delay, uint32_t data, uint32_t data2,
                                AvTriggerCallback callback) {
    return Add(code, delay, data, data2, 0, callback);
}

void AvTriggerFire(AvTrigger* trigger) {
    if (trigger && !trigger->firing)
        HandOut(trigger);
}

void AvTriggerCancel(AvTrigger* trigger) {
    if (!trigger)
        return;
    Unqueue(trigger);
    if (!trigger->firing)
        delete trigger;
}

void AvTriggerUpdate(float dt) {
    if (std::isfinite(dt) && dt > 0)
        s_clock += dt;
    // Only triggers that existed when the pass began: one that adds itself
    // again would otherwise come round for ever once the clock is so large
    // that a float due time no longer moves by its delay.
    const uint64_t end = s_order;
    while (!s_heap.empty() && double(s_heap.front()->due) <= s_clock && s_heap.front()->order < end) {
        AvTrigger* t = s_heap.front();
        Unqueue(t);
        HandOut(t);
    }
}

void AvTriggerResetClock() {
    s_clock = 0;
}

double AvTriggerClock() {
    return s_clock;
}

uint32_t AvTriggerQueued() {
    return uint32_t(s_heap.size());
}

void AvTriggerShutdown() {
    for (AvTrigger* t : s_heap)
        delete t;
    s_heap.clear();
    s_heap.shrink_to_fit();
}

AvActionChar* AvActionCharAlloc() {
    ++s_records;
    return new AvActionChar;
}

void AvActionCharFree(AvActionChar* action) {
    if (!action)
        return;
    for (AvEffectChar* e : action->effects)
        e->action = nullptr;
    --s_records;
    delete action;
}

AvEffectChar* AvEffectCharAlloc() {
    ++s_records;
    return new AvEffectChar;
}

void AvEffectCharFree(AvEffectChar* effect) {
    if (!effect)
        return;
    if (effect->action) {
        auto& list = effect->action->effects;
        list.erase(std::remove(list.begin(), list.end(), effect), list.end());
    }
    --s_records;
    delete effect;
}

uint32_t AvCharRecordsInUse() {
    return s_records;
}

void AvCharRecordPoolsShutdown() {
    // The records are owned by the views that queued them; each view frees
    // its own before this runs.
}
