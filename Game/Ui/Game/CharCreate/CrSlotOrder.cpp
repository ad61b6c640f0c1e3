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
    for (size_t i = 0; i < k; ++i)
        order.push_back(i < oldOrder.size() ? oldOrder[i] : CR_SLOT_ORDER_UNPLACED);
    order.push_back(static_cast<uint8_t>(slotIndex + 1));
    for (size_t i = k; i < count; ++i)
        order.push_back(i < oldOrder.size() ? oldOrder[i] : CR_SLOT_ORDER_UNPLACED);
    return order;
}

std::vector<uint8_t> CrSlotOrderUnpack(const char16_t* value) {
    std::vector<uint8_t> order;
    for (; value && *value; ++value) {
        const uint8_t low = static_cast<uint8_t>(*value & 0xff);
        const uint8_t high = static_cast<uint8_t>(*value >> 8);
        if (low == 0)
            break;
        order.push_back(low);
        if (high == 0)
            break;
        order.push_back(high);
    }
    return order;
}

std::u16string CrSlotOrderPack(const std::vector<uint8_t>& order) {
    std::u16string value;
    for (size_t i = 0; i < order.size(); i += 2) {
        const uint16_t high = i + 1 < order.size() ? order[i + 1] : 0;
        value.push_back(static_cast<char16_t>(order[i] | high << 8));
    }
    return value;  // the terminating zero unit is the string's own
}
