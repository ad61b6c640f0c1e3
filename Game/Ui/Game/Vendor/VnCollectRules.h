// The collector's rules, apart from its page: the index of the player's
// stacks of the trophy (sorted by item id; an id arriving twice is kept
// once), how many trophies are still missing, and which stacks a
// collection takes from (the smallest first). Pure; any thread.
#pragma once

#include <cstdint>
#include <vector>

struct VnStack {
    uint32_t item;
    uint32_t quantity;
    bool operator==(const VnStack&) const = default;
};

class VnTrophyIndex {
public:
    // False when the id is already indexed (the server sent it twice).
    bool Insert(uint32_t item);
    bool Remove(uint32_t item);
    bool Contains(uint32_t item) const;
    void Clear() { m_items.clear(); }
    const std::vector<uint32_t>& Items() const { return m_items; }

private:
    std::vector<uint32_t> m_items;  // ascending
};

// needed less what the stacks hold, never below 0.
uint32_t VnCollectMissing(uint32_t needed, const std::vector<VnStack>& stacks);
// The stacks a collection of `needed` takes from, smallest first (equal
// quantities in index order), each with the quantity taken; empty when the
// stacks do not add up to needed.
std::vector<VnStack> VnCollectTake(uint32_t needed, std::vector<VnStack> stacks);
