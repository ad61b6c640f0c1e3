// The account storage's rules (see InvAccountRules.h).
#include "Game/Ui/Game/Inventory/InvAccountRules.h"

#include "Game/Ui/Game/GmGoldAmount.h"

#include <algorithm>
#include <bit>

namespace {

// Tooltip text and icon by tab column; column 13 is the extra pane's.
constexpr uint32_t kTooltip[INV_ACCOUNT_PANES + 1] = {47760, 47761, 47762,  47763,  87534,  87535,  87536, 87537,
                                                      87538, 100282, 100283, 100284, 100285, 100279, 18435};
// Works out the unlocked pane count, each page's tab and the balances after a gold move, all from
// the arguments given. This table and the tooltips are read with the same column, so their entries
// must stay in step.
constexpr uint32_t kIcon[INV_ACCOUNT_PANES + 1] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 16, 17};
constexpr uint32_t kExtraColumn = 13;

}  // namespace

uint32_t InvAccountUnlockedPanes(uint32_t allowedMask, uint32_t boughtPanes, bool extraPane) {
    // Bit 0 is left out because the + 1 below already grants one pane. A mask of 0b0111 counts 2
    // regions and so 3 base panes, if the cap allows.
    const uint32_t regions = uint32_t(std::popcount(allowedMask & ~1u));
    return std::min(regions + 1, INV_ACCOUNT_BASE_PANES_MAX) + std::min(boughtPanes, INV_ACCOUNT_BOUGHT_PANES_MAX) +
           (extraPane ? 1u : 0u);
}

InvAccountTab InvAccountTabOf(uint32_t page, uint32_t unlocked, bool extraPane) {
    page = std::min(page, INV_ACCOUNT_PAGE_MATERIALS);
    uint32_t column = page;
    // The extra pane takes the last unlocked page, and the locked pages after it move back one
    // column. With 5 unlocked, page 4 shows column 13, page 5 column 4 and page 13 column 12.
    // Testing unlocked first keeps unlocked - 1 from wrapping.
    if (extraPane && page < INV_ACCOUNT_PAGE_MATERIALS && unlocked > 0) {
        if (page == unlocked - 1)
            column = kExtraColumn;
        else if (page > unlocked - 1)
            column = page - 1;
    }
    return {kTooltip[column], kIcon[column], page >= unlocked && page != INV_ACCOUNT_PAGE_MATERIALS};
}

bool InvAccountDeposit(uint32_t carried, uint32_t stored, uint32_t amount, InvGoldMove* move) {
    // A larger amount is cut to the room. When nothing can move, the result is false and *move is
    // left untouched.
    const uint32_t moved = std::min(amount, GmGoldDepositRoom(carried, stored));
    if (!moved)
        return false;
    *move = {carried - moved, stored + moved};
    return true;
}

bool InvAccountWithdraw(uint32_t carried, uint32_t stored, uint32_t amount, InvGoldMove* move) {
    const uint32_t moved = std::min(amount, GmGoldWithdrawRoom(carried, stored));
    if (!moved)
        return false;
    *move = {carried + moved, stored - moved};
    return true;
}
