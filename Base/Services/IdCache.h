// The id set: a compact open-addressing set of non-zero 32-bit ids, for code
// that must quickly ask whether an id was already seen.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct IdCache {
    uint32_t count = 0;      // ids held
    uint32_t mask = 0;       // slot count - 1
    TArray<uint32_t> slots;  // 0 marks an empty slot
};

// On an empty set only: sizes it for n ids (2n slots, rounded up to a power
// of two). Does nothing while the set holds ids.
void IdCacheReserve(IdCache* cache, unsigned n);
// True if the id was added, false if it was already there. The set must have
// a free slot; an unsized set is sized for a few ids first.
bool IdCacheAdd(IdCache* cache, uint32_t id);
// Adds n ids, rebuilding the set larger when it would be more than two
// thirds full. Returns how many of them were new.
unsigned IdCacheAddMany(IdCache* cache, unsigned n, const uint32_t ids[]);
bool IdCacheContains(const IdCache* cache, uint32_t id);
// Empties the set, keeping its slots.
void IdCacheClear(IdCache* cache);
