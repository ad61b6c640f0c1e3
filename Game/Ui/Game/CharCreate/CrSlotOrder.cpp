/*
 * Finds a new character's place in the slot order. Both functions sort a copy of the names and use
 * the same insertion point, so byte i of one result belongs to name i of the other.
 */
#include "Game/Ui/Game/CharCreate/CrSlotOrder.h"

#include <algorithm>

std::vector<uint8_t> CrSlotOrderInsert(const std::vector<std::u16string>& existingNames,
                                       const std::vector<uint8_t>& oldOrder, const std::u16string& newName,
                                       uint32_t slotIndex) {
    std::vector<std::u16string> sorted = existingNames;
    std::sort(sorted.begin(), sorted.end());
    const size_t count = sorted.size();
    // The first name that sorts after the new one.
    const size_t k = static_cast<size_t>(std::upper_bound(sorted.begin(), sorted.end(), newName) - sorted.begin());
    std::vector<uint8_t> order;
    order.reserve(count + 1);
    // Old bytes are matched to sorted names by position; those from k on move one place back.
    for (size_t i = 0; i < k; ++i)
        order.push_back(i < oldOrder.size() ? oldOrder[i] : CR_SLOT_ORDER_UNPLACED);
    // The cast keeps eight bits, so slotIndex may be at most 126 for a valid slot byte.
    order.push_back(static_cast<uint8_t>(slotIndex + 1));
    for (size_t i = k; i < count; ++i)
        order.push_back(i < oldOrder.size() ? oldOrder[i] : CR_SLOT_ORDER_UNPLACED);
    return order;
}

std::vector<std::u16string> CrSlotOrderNames(const std::vector<std::u16string>& existingNames,
                                             const std::u16string& newName) {
    std::vector<std::u16string> sorted = existingNames;
    std::sort(sorted.begin(), sorted.end());
    sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), newName), newName);
    return sorted;
}
