// The id set.
#include "Base/Services/IdCache.h"

#include "Base/Rtl/Assert.h"

#include <cstring>

namespace {

// Sized for this many ids when the first add finds no slots.
constexpr unsigned IDCACHE_DEFAULT_IDS = 4;

// Gives the smallest power of two that is at least twice ids: 5 needs 10 and gets 16. The upper
// limit keeps 2 * ids and the shift within 32 bits.
uint32_t IdCacheSlotCount(unsigned ids) {
    ASSERT(ids && ids <= 0x40000000u);
    uint32_t slots = 1;
    while (slots < 2 * ids)
        slots <<= 1;
    return slots;
}

void IdCacheSetSlots(IdCache* cache, uint32_t slots) {
    cache->slots.SetCapacityExact(slots, slots);
    memset(cache->slots.Ptr(), 0, slots * sizeof(uint32_t));
    // Works as a wrap mask only because the slot count is a power of two. Ids held before are
    // dropped.
    cache->mask = slots - 1;
    cache->count = 0;
}

}  // namespace

void IdCacheReserve(IdCache* cache, unsigned n) {
    ASSERT(cache);
    // New slots would discard the ids held.
    if (cache->count)
        return;
    IdCacheSetSlots(cache, IdCacheSlotCount(n ? n : 1));
}

bool IdCacheAdd(IdCache* cache, uint32_t id) {
    ASSERT(cache);
    ASSERT(id);
    if (cache->slots.Empty())
        IdCacheReserve(cache, IDCACHE_DEFAULT_IDS);
    uint32_t* slots = cache->slots.Ptr();
    const uint32_t start = id & cache->mask;
    uint32_t index = start;
    for (;;) {
        if (!slots[index]) {
            slots[index] = id;
            ++cache->count;
            return true;
        }
        if (slots[index] == id)
            return false;
        index = (index + 1) & cache->mask;
        // Back at the start means that no slot is free and the id is absent.
        ASSERT(index != start);
    }
}

unsigned IdCacheAddMany(IdCache* cache, unsigned n, const uint32_t ids[]) {
    ASSERT(cache);
    ASSERT(!n || ids);
    const uint32_t slotCount = cache->slots.Count();
    // An unsized set has no slots, so it fails this test and is sized by the rebuild.
    if (uint64_t(3) * (cache->count + n) < uint64_t(2) * slotCount) {
        unsigned added = 0;
        for (unsigned i = 0; i < n; ++i)
            added += IdCacheAdd(cache, ids[i]);
        return added;
    }

    // Rebuild for every id held plus the new ones (duplicates counted).
    TArray<uint32_t> all;
    all.Reserve(cache->count + n);
    for (uint32_t id : cache->slots) {
        if (id)
            all.Add(id);
    }
    // Taken now because IdCacheSetSlots resets the count.
    const uint32_t before = cache->count;
    all.Add(ids, n);
    IdCacheSetSlots(cache, IdCacheSlotCount(all.Count()));
    for (uint32_t id : all)
        IdCacheAdd(cache, id);
    return cache->count - before;
}

bool IdCacheContains(const IdCache* cache, uint32_t id) {
    ASSERT(cache);
    // 0 marks an empty slot and would match one; the count check also covers a set without slots.
    if (!cache->count || !id)
        return false;
    const uint32_t* slots = cache->slots.Ptr();
    const uint32_t start = id & cache->mask;
    uint32_t index = start;
    do {
        if (slots[index] == id)
            return true;
        // Ids are not removed singly, so an empty slot ends the probe run.
        if (!slots[index])
            return false;
        index = (index + 1) & cache->mask;
    } while (index != start);
    return false;
}

void IdCacheClear(IdCache* cache) {
    ASSERT(cache);
    if (!cache->slots.Empty())
        memset(cache->slots.Ptr(), 0, cache->slots.Count() * sizeof(uint32_t));
    cache->count = 0;
}
