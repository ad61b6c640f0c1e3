/*
 * Works out how many of an item the holdings can pay for and which stacks a craft uses up. The
 * limit first runs the usability check, which turns away unknown elements and zero amounts before
 * the limit indexes the totals or divides by them. It then takes the lowest quotient of holding
 * over cost and applies the item's cap. Stack picking works out the need again for the chosen
 * quantity. The functions share no state, so a result depends on the arguments alone.
 */
#include "Game/Ui/Game/Vendor/VnCraftRules.h"

#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"

#include <algorithm>
#include <limits>

bool VnCraftFormulaUsable(const VnCraftFormula& formula, uint32_t formulaCount) {
    // A count of 0 matters only when there are rows; a formula of gold or skill points alone
    // passes with it.
    if (!formulaCount && !formula.rows.empty())
        return false;
    for (const VnCraftRow& row : formula.rows)
        if (row.element >= VN_ELEMENT_KINDS || !row.quantity)
            return false;
    return true;
}

uint32_t VnCraftLimit(const VnCraftFormula* formula, uint32_t formulaCount, uint32_t itemFlags,
                      const VnCraftHoldings& held) {
    if (!formula || !VnCraftFormulaUsable(*formula, formulaCount))
        return 0;
    // A cost of 0 sets no limit, so a free formula falls through to the cap.
    uint64_t limit = std::numeric_limits<uint64_t>::max();
    if (formula->gold)
        limit = held.gold / formula->gold;
    if (formula->skillPoints)
        limit = std::min<uint64_t>(limit, held.skillPoints / formula->skillPoints);
    for (const VnCraftRow& row : formula->rows) {
        // Multiplied in 64 bits, so large factors cannot wrap to a small or zero divisor.
        const uint64_t per = uint64_t(formulaCount) * row.quantity;
        limit = std::min<uint64_t>(limit, held.elementTotals[row.element] / per);
    }
    // One at a time for these items, but still only when affordable.
    if (itemFlags & VN_ITEM_FLAG_CRAFT_ONE)
        return uint32_t(std::min<uint64_t>(limit, 1));
    const uint32_t cap = (itemFlags & VN_ITEM_FLAG_STACKABLE) ? VN_BUY_MAX_STACKABLE : VN_BUY_MAX_SINGLE;
    return uint32_t(std::min<uint64_t>(limit, cap));
}

uint64_t VnCraftNeeded(const VnCraftRow& row, uint32_t formulaCount, uint32_t quantity) {
    return uint64_t(row.quantity) * formulaCount * quantity;
}

VnCraftPick VnCraftPickStacks(const VnCraftFormula& formula, uint32_t formulaCount, uint32_t quantity,
                              const std::vector<VnStack>* stacksByElement, std::vector<uint32_t>* items) {
    items->clear();
    for (const VnCraftRow& row : formula.rows) {
        if (row.element >= VN_ELEMENT_KINDS)
            continue;
        const uint64_t needed = VnCraftNeeded(row, formulaCount, quantity);
        uint64_t added = 0;
        for (const VnStack& s : stacksByElement[row.element]) {
            if (added >= needed)
                break;
            items->push_back(s.item);
            added += s.quantity;
        }
    }
    // Sixteen stacks still pass; a seventeenth empties the list, so no partial pick is left
    // behind.
    if (items->size() > VN_CRAFT_MAX_STACKS) {
        items->clear();
        return VnCraftPick::TooManyStacks;
    }
    return VnCraftPick::Ok;
}

int32_t VnElementImageIndex(uint32_t element) {
    if (element == 38)
        return 40;
    if (element == 40)
        return 38;
    if (element < VN_ELEMENT_KINDS)
        return int32_t(element);
    return -1;
}
