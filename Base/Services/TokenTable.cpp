// Token tables.
#include "Base/Services/TokenTable.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <cstring>

namespace {

template <class Slot>
void TokenClearSlots(TArray<Slot>* slots, unsigned count) {
    slots->SetCapacityExact(count, count);
    // Zeroed memory gives each slot a null keyword, the mark of an empty slot at which the probe
    // loops stop.
    memset(static_cast<void*>(slots->Ptr()), 0, count * sizeof(Slot));
}

}  // namespace

// Fills two open-addressed tables of equal size under one mask: one placed by keyword hash, the
// other by id.
void TokenTableInit(CTokenTable* table, unsigned count, const TokenEntry entries[]) {
    ASSERT(table);
    ASSERT(count);
    ASSERT(entries);
    // Holds 2 * count to at most 2^31, so neither the product nor the doubling of slotCount wraps
    // to 0.
    ASSERT(count <= 0x40000000u);

    unsigned slotCount = 1;
    // Yields a power of two of at least 2 * count: 4 entries give 8 slots, 5 give 16. At least
    // half the slots stay empty, so a probe for an absent key comes to an end.
    while (slotCount < 2 * count)
        slotCount <<= 1;
    table->m_slotMask = slotCount - 1;

    unsigned hashLength = ~0u;
    for (unsigned i = 0; i < count; ++i) {
        ASSERT(entries[i].keyword);
        const unsigned length = StrLen(entries[i].keyword);
        if (length < hashLength)
            hashLength = length;
    }
    table->m_hashLength = hashLength;
    // Match and Find read a hash length of 0 as a table not yet initialised, so an empty keyword
    // cannot be admitted.
    ASSERT(table->m_hashLength);

    TokenClearSlots(&table->m_keywordSlots, slotCount);
    TokenClearSlots(&table->m_idSlots, slotCount);
    for (unsigned i = 0; i < count; ++i) {
        const TokenEntry& entry = entries[i];
        // Keywords that agree in their first hashLength characters share a hash and a home slot.
        // The earlier entry then lies earlier on the probe path, which also decides between
        // duplicates.
        const uint32_t hash = StrHashI(entry.keyword, hashLength);
        uint32_t slot = hash & table->m_slotMask;
        while (table->m_keywordSlots[slot].keyword)
            slot = (slot + 1) & table->m_slotMask;
        table->m_keywordSlots[slot] = {entry.keyword, entry.id, hash, StrLen(entry.keyword)};

        slot = uint32_t(entry.id) & table->m_slotMask;
        while (table->m_idSlots[slot].keyword)
            slot = (slot + 1) & table->m_slotMask;
        table->m_idSlots[slot] = {entry.keyword, entry.id};
    }
}

bool TokenTableMatch(const CTokenTable* table, const char16_t** cursor, int32_t* id) {
    ASSERT(table);
    ASSERT(cursor);
    ASSERT(*cursor);
    ASSERT(id);
    *id = -1;
    if (!table->m_hashLength)
        return false;
    const char16_t* text = *cursor;
    const uint32_t hash = StrHashI(text, table->m_hashLength);
    for (uint32_t slot = hash & table->m_slotMask;; slot = (slot + 1) & table->m_slotMask) {
        const TokenKeywordSlot& entry = table->m_keywordSlots[slot];
        if (!entry.keyword)
            return false;
        // The comparison is bounded by the keyword's length, so text may run on after it.
        if (entry.hash == hash && !StrCmpI(text, entry.keyword, entry.length)) {
            *cursor = text + entry.length;
            *id = entry.id;
            return true;
        }
    }
}

bool TokenTableFind(const CTokenTable* table, const char16_t text[], int32_t* id) {
    ASSERT(table);
    ASSERT(text);
    ASSERT(id);
    *id = -1;
    if (!table->m_hashLength)
        return false;
    const uint32_t hash = StrHashI(text, table->m_hashLength);
    for (uint32_t slot = hash & table->m_slotMask;; slot = (slot + 1) & table->m_slotMask) {
        const TokenKeywordSlot& entry = table->m_keywordSlots[slot];
        if (!entry.keyword)
            return false;
        // Unbounded comparison: longer text such as "sizes" does not equal "size".
        if (entry.hash == hash && !StrCmpI(text, entry.keyword)) {
            *id = entry.id;
            return true;
        }
    }
}

const char16_t* TokenTableGetText(const CTokenTable* table, int32_t id) {
    ASSERT(table);
    // Without slots there is nothing to probe.
    if (table->m_idSlots.Empty())
        return nullptr;
    // The cast wraps a negative id exactly as TokenTableInit did, so both start at the same slot.
    for (uint32_t slot = uint32_t(id) & table->m_slotMask;; slot = (slot + 1) & table->m_slotMask) {
        const TokenIdSlot& entry = table->m_idSlots[slot];
        if (!entry.keyword)
            return nullptr;
        if (entry.id == id)
            return entry.keyword;
    }
}
