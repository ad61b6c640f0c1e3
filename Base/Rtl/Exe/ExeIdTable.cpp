/*
 * Adds to, removes from and rebuilds the probe table. Add makes room through Grow, and Grow puts
 * the old entries back through Add, which cannot grow again because the new array is already large
 * enough. Lookups stop at the first empty cell, so Remove must leave no gap inside a run.
 */
#include "Base/Rtl/Exe/ExeIdTable.h"

#include "Base/Rtl/Assert.h"

#include <utility>

namespace {
constexpr uint32_t MIN_CAPACITY_LOG2 = 4;
}

void ExeIdTable::Add(uint32_t fileId, uint32_t slot, uint32_t mftIndex) {
    ASSERT(fileId);
    // Counts the new entry too: the ninth in 16 cells gives 18 > 16, so the array grows to 32.
    if (2 * (m_count + 1) > m_entries.size())
        Grow();
    uint32_t at = Home(fileId);
    for (; m_entries[at].fileId; at = (at + 1) & m_mask)
        ASSERT(m_entries[at].fileId != fileId);
    m_entries[at] = {fileId, slot, mftIndex};
    ++m_count;
}

bool ExeIdTable::Remove(uint32_t fileId) {
    if (!m_count || !fileId)
        return false;
    uint32_t at = Home(fileId);
    for (; m_entries[at].fileId != fileId; at = (at + 1) & m_mask)
        if (!m_entries[at].fileId)
            return false;
    // Moves back each entry of the run behind the hole that may fill it:
    // one whose home is not cyclically within (hole, entry].
    uint32_t hole = at;
    for (uint32_t next = (hole + 1) & m_mask; m_entries[next].fileId; next = (next + 1) & m_mask) {
        const uint32_t home = Home(m_entries[next].fileId);
        // With the hole at 3 and an entry at 5, home 3 moves (2 >= 2) and home 4 stays (1 < 2).
        if (((next - home) & m_mask) >= ((next - hole) & m_mask)) {
            m_entries[hole] = m_entries[next];
            hole = next;
        }
    }
    m_entries[hole] = {0, 0, 0};
    --m_count;
    return true;
}

void ExeIdTable::Clear() {
    m_entries.clear();
    m_mask = 0;
    m_shift = 64;
    m_count = 0;
}

void ExeIdTable::Grow() {
    uint32_t log2 = MIN_CAPACITY_LOG2;
    while ((size_t(1) << log2) < 2 * size_t(m_count + 1))
        ++log2;
    std::vector<Entry> old;
    old.swap(m_entries);
    m_entries.assign(size_t(1) << log2, Entry{0, 0, 0});
    m_mask = uint32_t(m_entries.size() - 1);
    m_shift = 64 - log2;
    m_count = 0;
    for (const Entry& e : old)
        if (e.fileId)
            Add(e.fileId, e.slot, e.mftIndex);
}
