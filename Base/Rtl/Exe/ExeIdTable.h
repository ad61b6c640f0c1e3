// The archive's id table: file id -> its directory slot and the table index
// of its first stream, for the lookup every read by id starts with. Open addressing with linear probing in one flat
// array (no node per id, no division), at most half full; a removal shifts
// the entries behind it back, so no tombstones build up.
#pragma once

#include <cstdint>
#include <vector>

class ExeIdTable {
public:
    struct Entry {
        uint32_t fileId;  // 0: empty
        uint32_t slot;
        uint32_t mftIndex;
    };

    // The entry of fileId (non-zero), or null; valid until the next change.
    const Entry* Find(uint32_t fileId) const {
        if (!m_count)
            return nullptr;
        for (uint32_t at = Home(fileId);; at = (at + 1) & m_mask) {
            const Entry& e = m_entries[at];
            if (e.fileId == fileId)
                return &e;
            if (!e.fileId)
                return nullptr;
        }
    }
    bool Contains(uint32_t fileId) const { return Find(fileId) != nullptr; }
    uint32_t Count() const { return m_count; }

    // Adds fileId (non-zero, not yet present).
    void Add(uint32_t fileId, uint32_t slot, uint32_t mftIndex);
    // Removes fileId; false when it was not there.
    bool Remove(uint32_t fileId);
    void Clear();

private:
    uint32_t Home(uint32_t fileId) const { return uint32_t((fileId * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void Grow();

    std::vector<Entry> m_entries;
    uint32_t m_mask = 0;
    uint32_t m_shift = 64;
    uint32_t m_count = 0;
};
