// The crafter's rules, apart from its page: how many of an item the player
// can make with the gold, skill points and materials carried, which
// material stacks a craft hands over, which entries a material change
// concerns, and the element pictures' order. Formulas and the crafter's
// items come from the server and the tables: an item without a formula, or
// a formula that asks for nothing per unit of a material, is shown as not
// craftable instead of being trusted. Pure; any thread.
#pragma once

#include "Game/Ui/Game/Vendor/VnCollectRules.h"

#include <cstdint>
#include <vector>

constexpr uint32_t VN_CRAFT_MAX_STACKS = 16;   // stacks one request hands over
constexpr uint32_t VN_CRAFT_ROWS_SHOWN = 4;    // material rows a display shows
constexpr uint32_t VN_CRAFT_ELEMENT_ANY = 41;  // "some material changed"
constexpr uint32_t VN_ITEM_FLAG_CRAFT_ONE = 0x2;  // at most one at a time

struct VnCraftRow {
    uint32_t element;   // below 41
    uint32_t quantity;  // per formula unit
};
struct VnCraftFormula {
    uint32_t gold;         // per crafted item
    uint32_t skillPoints;  // per crafted item, 0 for none
    std::vector<VnCraftRow> rows;
};

// What the player carries: gold, free skill points and each element's total.
struct VnCraftHoldings {
    uint32_t gold;
    uint32_t skillPoints;
    const uint32_t* elementTotals;  // 41 totals
};

// The most the player can craft of an item (0: not craftable). formula null
// means the item has none. A stackable item is capped at 250, any other at
// 10, and an item with flag 2 at 1.
uint32_t VnCraftLimit(const VnCraftFormula* formula, uint32_t formulaCount, uint32_t itemFlags,
                      const VnCraftHoldings& held);
// Whether the formula is one the page can use: every row asks for a
// material of a known element in a nonzero quantity, and a formula count
// is given.
bool VnCraftFormulaUsable(const VnCraftFormula& formula, uint32_t formulaCount);
// Whether a change of this element concerns an entry of this formula.
// Inline: every crafter entry asks it for each material picked up.
inline bool VnCraftUsesElement(const VnCraftFormula& formula, uint32_t element) {
    if (element == VN_CRAFT_ELEMENT_ANY)
        return true;
    for (const VnCraftRow& row : formula.rows)
        if (row.element == element)
            return true;
    return false;
}
// The material a row needs for `quantity` items.
uint64_t VnCraftNeeded(const VnCraftRow& row, uint32_t formulaCount, uint32_t quantity);

// The stacks a craft of `quantity` hands over: for every row, whole stacks
// of its element in ascending quantity until the row is covered.
// stacksByElement[e] lists element e's stacks, smallest first.
enum class VnCraftPick { Ok, TooManyStacks };
VnCraftPick VnCraftPickStacks(const VnCraftFormula& formula, uint32_t formulaCount, uint32_t quantity,
                              const std::vector<VnStack>* stacksByElement, std::vector<uint32_t>* items);

// The picture of an element in the element image list: elements 38 and 40
// trade places; -1 (hidden) for a value that is no element.
int32_t VnElementImageIndex(uint32_t element);
