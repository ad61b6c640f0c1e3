/*
 * Keeps a sorted list of unique ids, searched by bisection, and works out how far a set of stacks
 * falls short of a needed count and which stacks would pay for it. The two stack functions use no
 * shared state and agree with each other: whenever the first returns more than 0, the second
 * returns an empty list.
 */
#include "Game/Ui/Game/Vendor/VnCollectRules.h"

#include <algorithm>

bool VnTrophyIndex::Insert(uint32_t item) {
    auto at = std::lower_bound(m_items.begin(), m_items.end(), item);
    if (at != m_items.end() && *at == item)
        return false;
    m_items.insert(at, item);
    return true;
}

bool VnTrophyIndex::Remove(uint32_t item) {
    auto at = std::lower_bound(m_items.begin(), m_items.end(), item);
    if (at == m_items.end() || *at != item)
        return false;
    m_items.erase(at);
    return true;
}

bool VnTrophyIndex::Contains(uint32_t item) const {
    return std::binary_search(m_items.begin(), m_items.end(), item);
}

uint32_t VnCollectMissing(uint32_t needed, const std::vector<VnStack>& stacks) {
    uint32_t missing = needed;
    for (const VnStack& s : stacks) {
        if (!missing)
            break;
        // Taking off at most what is still missing keeps the unsigned count from wrapping: 10
        // missing against a stack of 250 gives 0.
        missing -= std::min(missing, s.quantity);
    }
    return missing;
}

std::vector<VnStack> VnCollectTake(uint32_t needed, std::vector<VnStack> stacks) {
    std::stable_sort(stacks.begin(), stacks.end(),
                     [](const VnStack& a, const VnStack& b) { return a.quantity < b.quantity; });
    std::vector<VnStack> taken;
    for (const VnStack& s : stacks) {
        if (!needed)
            break;
        const uint32_t take = std::min(needed, s.quantity);
        if (!take)
            continue;
        taken.push_back({s.item, take});
        needed -= take;
    }
    if (needed)
        taken.clear();
    return taken;
}
