// Item timers, assignment and market lists. An item on the ground can be
// reserved for one agent for a time: its timer holds entries ordered by due
// time on the agent system's clock and sits in the agent timer queue (or, as
// long as the item client is given none, on an event-system timer). The
// market keeps six server lists and the pending entries of the next commit.
#include <algorithm>
#include <cmath>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Game/Item/ItemCliInt.h"

namespace ItemClient {

namespace {

// Longest reservation a message may ask for (about 24 days).
constexpr float ASSIGN_SECONDS_MAX = 2147483.0f;

// Due times and the present must come from the same clock, so both AddEntry and Schedule ask here.
uint32_t Now() {
    const ItemCliWorld& w = ItemCliGetWorld();
    return w.syncTime ? w.syncTime() : TimeGetMs();
}

// The event carries the item id rather than a pointer, so a timer destroyed in the meantime is
// just not found.
void EventFired(const EventInfo&, const EventTimerData& data) {
    ItemCliTimerFire(uint32_t(data.param));
}

void Schedule(CAssignTimer* t, uint32_t due) {
    const ItemCliWorld& w = ItemCliGetWorld();
    t->scheduled = true;
    t->scheduledDue = due;
    if (w.timerSchedule) {
        w.timerSchedule(t->item, due);
        return;
    }
    // Removes the item's earlier event first; otherwise rescheduling would leave two pending for
    // one item.
    EventRemoveTimer(EventFired, t->item);
    const uint32_t now = Now();
    // The signed difference survives the clock's wrap: now 0xFFFFFFF0 and due 0x10 give 32 ms. A
    // due time already past, such as 5000 at 5200, gives a wait of 0.
    const uint32_t wait = int32_t(due - now) > 0 ? due - now : 0;
    EventAddTimer(float(wait) / 1000.0f, EventFired, t->item);
}

void Unschedule(CAssignTimer* t) {
    if (!t->scheduled)
        return;
    t->scheduled = false;
    const ItemCliWorld& w = ItemCliGetWorld();
    if (w.timerRemove)
        w.timerRemove(t->item);
    else
        EventRemoveTimer(EventFired, t->item);
}

// Takes the timer out of the queue and moves it from the map to the pool. The object is not freed,
// so ItemAssign may still compare its pointer afterwards.
void Destroy(CAssignTimer* t) {
    CContext& c = Ctx();
    // Pending entries are cancelled; cancelling does nothing for an assignment.
    t->list.clear();
    Unschedule(t);
    auto it = c.timers.find(t->item);
    // Only the timer the map holds for this item is pooled.
    if (it != c.timers.end() && it->second.get() == t) {
        c.timerPool.push_back(std::move(it->second));
        c.timers.erase(it);
    }
}

// The assignment ran out.
void AssignFired(CAssignTimer* t, uint32_t key) {
    // The item may have gone or lost its reservation while the timer ran; then only the timer is
    // left to tidy up.
    CItem* item = ItemGet(t->item);
    if (!item || !item->IsAssigned()) {
        Ctx().drops.Write("ItemCli: the reservation of item %u ran out, but the item is not reserved",
                          t->item);
        Destroy(t);
        return;
    }
    const ItemCliWorld& w = ItemCliGetWorld();
    if (item->agent && w.viewSetAssigned)
        w.viewSetAssigned(item->agent, 0);
    item->internalFlags &= ~ITEM_FLAG_INTERNAL_ASSIGNED;
    // Cancel the key's other entry, then the timer goes.
    auto at = std::find_if(t->list.begin(), t->list.end(), [key](const CTimerEntry& e) { return e.key == key; });
    if (at != t->list.end())
        t->list.erase(at);
    Destroy(t);
}

// Adds an entry; a delay of 0 fires it at once.
void AddEntry(CAssignTimer* t, uint32_t key, uint32_t delay, uint32_t data) {
    // AssignFired destroys the timer, so after a delay of 0 the caller must look it up again
    // before using it.
    if (!delay) {
        AssignFired(t, key);
        return;
    }
    const uint32_t due = Now() + delay;
    // Keeps the list sorted by due time. With entries due at 100 and 300, one due at 200 goes
    // between them and the queue stays set for 100; one due at 50 becomes the head and is
    // scheduled instead.
    auto at = std::find_if(t->list.begin(), t->list.end(), [due](const CTimerEntry& e) { return e.due >= due; });
    const bool first = at == t->list.begin();
    t->list.insert(at, CTimerEntry{due, key, data});
    if (first)
        Schedule(t, due);
}

CAssignTimer* TimerFind(uint32_t item) {
    CContext& c = Ctx();
    auto it = c.timers.find(item);
    return it == c.timers.end() ? nullptr : it->second.get();
}

// Call only when TimerFind has nothing for the item: storing into the map would free a timer
// already there. A pooled timer still has its old holder, so the fields are set anew.
CAssignTimer* TimerMake(uint32_t item) {
    CContext& c = Ctx();
    std::unique_ptr<CAssignTimer> t;
    if (!c.timerPool.empty()) {
        t = std::move(c.timerPool.back());
        c.timerPool.pop_back();
    } else {
        t = std::make_unique<CAssignTimer>();
    }
    t->item = item;
    t->holder = 0;
    t->list.clear();
    t->scheduled = false;
    CAssignTimer* raw = t.get();
    c.timers[item] = std::move(t);
    return raw;
}

}  // namespace

bool ItemAssign(CItem* item, uint32_t holder, float seconds) {
    if (!item->IsDetailHigh()) {
        Ctx().drops.Write("ItemCli: reservation of item %u before its detail; dropped", item->id);
        return false;
    }
    // Written as a negation so that NaN is refused too. Values from -0.5 up to 0 count as no time
    // at all.
    if (!(seconds >= -0.5f)) {
        Ctx().drops.Write("ItemCli: reservation of item %u for a negative time; dropped", item->id);
        return false;
    }
    // 1.5 seconds become 1500 ms. The cap gives 2147483000 ms, which still fits a signed 32-bit
    // value, as the signed comparison in Schedule needs.
    const uint32_t delay = seconds <= 0 ? 0 : uint32_t(std::lround(double(std::min(seconds, ASSIGN_SECONDS_MAX)) * 1000.0));
    ItemUnassign(item);
    // Must be set before AddEntry, because a delay of 0 runs AssignFired at once and that checks
    // the flag.
    item->internalFlags |= ITEM_FLAG_INTERNAL_ASSIGNED;
    CAssignTimer* t = TimerFind(item->id);
    if (!t)
        t = TimerMake(item->id);
    AddEntry(t, 0, delay, 0);
    // False when a delay of 0 has already ended the reservation; then no holder is stored and the
    // view is not told of one.
    if (TimerFind(item->id) == t) {
        t->holder = holder;
        const ItemCliWorld& w = ItemCliGetWorld();
        if (item->agent && w.viewSetAssigned)
            w.viewSetAssigned(item->agent, holder);
    }
    return true;
}

void ItemUnassign(CItem* item) {
    if (!item->IsAssigned())
        return;
    if (CAssignTimer* t = TimerFind(item->id))
        Destroy(t);
    const ItemCliWorld& w = ItemCliGetWorld();
    if (item->agent && w.viewSetAssigned)
        w.viewSetAssigned(item->agent, 0);
    item->internalFlags &= ~ITEM_FLAG_INTERNAL_ASSIGNED;
}

void ItemPickUp(CItem* item, uint32_t picker) {
    // Ending the reservation first means the view hears holder 0 before the pick-up.
    ItemUnassign(item);
    item->data.flags &= ~ITEM_FLAG_GROUND;
    const ItemCliWorld& w = ItemCliGetWorld();
    if (item->agent && w.viewPickUp)
        w.viewPickUp(item->agent, picker);
}

uint32_t ItemAssignHolder(uint32_t item) {
    const CAssignTimer* t = TimerFind(item);
    return t ? t->holder : 0;
}

void TimersReset() {
    CContext& c = Ctx();
    // Destroy erases the map entry, so the loop takes the first one afresh each time instead of
    // keeping an iterator.
    while (!c.timers.empty())
        Destroy(c.timers.begin()->second.get());
}

// Market -----------------------------------------------------------------------

void MarketAppend(uint32_t item, uint32_t a, uint32_t b, uint32_t age) {
    CContext& c = Ctx();
    if (c.marketPending.size() >= ITEM_MARKET_ENTRIES_MAX) {
        Ctx().drops.Write("ItemCli: more than %u pending market entries; item %u dropped",
                          ITEM_MARKET_ENTRIES_MAX, item);
        return;
    }
    // The age in seconds becomes a point in time: age 30 at second 1000 is stored as 970.
    c.marketPending.push_back(CMarketEntry{item, a, b, TimeGetSeconds() - age});
}

void MarketCommit(uint32_t list, uint32_t value) {
    CContext& c = Ctx();
    if (list >= ITEM_MARKET_LISTS) {
        Ctx().drops.Write("ItemCli: market list %u is beyond the %u lists; dropped", list, ITEM_MARKET_LISTS);
        return;
    }
    if (!c.market[list])
        c.market[list] = std::make_unique<CMarketList>();
    CMarketList& l = *c.market[list];
    l.entries.clear();
    // The list takes over the pending entries and leaves its own emptied vector for the next
    // batch. The broadcast comes last, so listeners read the new content.
    l.entries.swap(c.marketPending);
    l.value = value;
    ItemBroadcast(ITEM_MSG_MARKET, {list});
}

void MarketRemoveItem(uint32_t item) {
    CContext& c = Ctx();
    for (uint32_t list = 0; list < ITEM_MARKET_LISTS; ++list) {
        if (!c.market[list])
            continue;
        std::vector<CMarketEntry>& e = c.market[list]->entries;
        // Removes the item's first entry in each list by moving the last one into its place, so
        // order is not kept: A, B, C, D without B is A, D, C.
        auto it = std::find_if(e.begin(), e.end(), [item](const CMarketEntry& m) { return m.item == item; });
        if (it == e.end())
            continue;
        *it = e.back();
        e.pop_back();
        ItemBroadcast(ITEM_MSG_MARKET, {list});
    }
}

void MarketClear() {
    CContext& c = Ctx();
    for (uint32_t list = 0; list < ITEM_MARKET_LISTS; ++list) {
        if (!c.market[list])
            continue;
        // Dropped before the broadcast, so a listener that asks for the list gets false.
        c.market[list].reset();
        ItemBroadcast(ITEM_MSG_MARKET, {list});
    }
    c.marketPending.clear();
}

}  // namespace ItemClient

using namespace ItemClient;

void ItemCliTimerFire(uint32_t itemId) {
    CAssignTimer* t = TimerFind(itemId);
    if (!t)
        return;
    if (t->list.empty()) {
        Destroy(t);
        return;
    }
    // Copied, because the erase below destroys the original. The entry leaves the list before
    // AssignFired, which looks there for another one with the same key.
    const CTimerEntry entry = t->list.front();
    t->list.erase(t->list.begin());
    if (!t->list.empty())
        Schedule(t, t->list.front().due);
    else
        Unschedule(t);
    AssignFired(t, entry.key);
}

// entries must not be null and is emptied even on failure; value may be null and is written only
// on success. A committed list without entries still returns true.
bool ItemCliGetMarket(uint32_t list, std::vector<ItemMarketEntry>* entries, uint32_t* value) {
    CContext& c = Ctx();
    entries->clear();
    if (list >= ITEM_MARKET_LISTS || !c.market[list])
        return false;
    for (const CMarketEntry& e : c.market[list]->entries)
        entries->push_back(ItemMarketEntry{e.item, e.a, e.b, e.time});
    if (value)
        *value = c.market[list]->value;
    return true;
}
