/*
 * Answers a trader page's questions from the arguments and one constant table, with no state kept
 * between calls. Goods are matched by a switch on the trader kind, and a kind without a case deals
 * in nothing. Buttons and professions are mapped both ways through the same table, so the two
 * directions agree.
 */
#include "Game/Ui/Game/Vendor/VnTradeRules.h"

#include "Game/Item/ItemCli.h"

namespace {

constexpr uint32_t FLAG_0x20 = 0x20;
constexpr uint32_t FLAG_0x100 = 0x100;
constexpr uint32_t FLAG_0x20000 = 0x20000;
constexpr uint32_t FLAG_0x800000 = 0x800000;

// profBtn0..7 are professions 1..8; the last three are out of order.
constexpr uint32_t kButtonProfession[VN_PROF_BUTTONS] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 0};

}  // namespace

bool VnTraderDealsIn(uint32_t traderKind, const VnTraderItemFacts& item) {
    switch (traderKind) {
    case 10:
        return item.type == 10 && !(item.flags & FLAG_0x100) && item.components != 0 && item.components != 1 &&
               item.components != 14;
    case 11:
        return item.type == 11 && (item.flags & FLAG_0x20) && !(item.flags & FLAG_0x100);
    case 14:
        return item.type == 14;
    case 31:
        return item.type == 31;
    case VN_TRADER_KIND_PROFESSIONS:
        return item.type == ITEM_TYPE_UPGRADE && item.targetType == 0 && !(item.flags & FLAG_0x800000);
    case 258:
        // Any one of the three flags rejects the item. Kind 11 demands 0x20, so no item suits both
        // kinds: flags 0x20 go to kind 11, flags 0 to kind 258.
        return item.type == 11 && !(item.flags & (FLAG_0x100 | FLAG_0x20 | FLAG_0x20000));
    default:
        return false;
    }
}

uint32_t VnTraderButtonProfession(uint32_t button) {
    // The last button gives 0 as well, so 0 alone does not tell a bad index from that button.
    return button < VN_PROF_BUTTONS ? kButtonProfession[button] : 0;
}

uint32_t VnTraderProfessionButton(uint32_t profession) {
    for (uint32_t b = 0; b < VN_PROF_BUTTONS; ++b)
        if (kButtonProfession[b] == profession)
            return b;
    return VN_PROF_BUTTONS;
}

bool VnTraderProfessionShows(uint32_t filter, uint32_t itemProfession) {
    if (filter == 0)
        return itemProfession == 0 || itemProfession == ITEM_RESTRICTION_NONE;
    return itemProfession == filter;
}

std::vector<uint32_t> VnTradeTakeQuestionBatch(std::vector<uint32_t>* pending) {
    const size_t take = pending->size() < VN_TRADE_QUESTION_BATCH ? pending->size() : VN_TRADE_QUESTION_BATCH;
    // Copied before the resize cuts the tail off: with 20 pending, indices 4 to 19 go out in their
    // old order and 0 to 3 stay.
    std::vector<uint32_t> batch(pending->end() - ptrdiff_t(take), pending->end());
    pending->resize(pending->size() - take);
    return batch;
}

VnTradeUnits VnTradeSellUnits(uint32_t quantity, uint32_t unit) {
    VnTradeUnits units{};
    // A unit of 0 would divide by zero, so the quantity itself is the count.
    units.count = unit ? quantity / unit : quantity;
    units.shown = !(unit < 2 && units.count < 2);
    units.shortOfUnit = quantity < unit;
    return units;
}
