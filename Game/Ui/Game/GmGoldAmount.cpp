/*
 * Plain arithmetic on gold amounts: how one is split and coloured, what a coin drags and how much
 * gold can move. No state is kept here; the caller passes in the carried and stored gold with each
 * question.
 */
#include "Game/Ui/Game/GmGoldAmount.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"

GmGoldShown GmGoldShow(uint32_t amount, uint32_t style) {
    if (style & GOLD_STYLE_ONE_NUMBER)
        return {false, true, 0, amount};
    return {amount >= GOLD_PER_PLATINUM || (style & GOLD_STYLE_ALWAYS_PLATINUM) != 0, false,
            amount / GOLD_PER_PLATINUM, amount % GOLD_PER_PLATINUM};
}

uint32_t GmGoldColor(uint32_t amount, uint32_t style, uint32_t carried, uint32_t storage) {
    const bool carriedOnly = style & GOLD_STYLE_AFFORD_CARRIED;
    const bool withAccount = style & GOLD_STYLE_AFFORD_ACCOUNT;
    ASSERT(!(carriedOnly && withAccount));
    if (!carriedOnly && !withAccount)
        return GOLD_COLOR_NORMAL;
    // Summed in 64 bits, so two large amounts cannot wrap to a small sum and turn the number red.
    const uint64_t available = carriedOnly ? carried : uint64_t(carried) + storage;
    return available < amount ? GOLD_COLOR_UNAFFORDABLE : GOLD_COLOR_NORMAL;
}

bool GmGoldCoinDrag(uint32_t style, uint32_t carried, uint32_t storage, uint32_t* dragCode, uint32_t* amount) {
    if (style & GOLD_STYLE_NO_DRAG)
        return false;
    if (style & GOLD_STYLE_CARRIED) {
        *dragCode = GOLD_DRAG_CARRIED;
        *amount = carried;
    } else if (style & GOLD_STYLE_STORAGE) {
        *dragCode = GOLD_DRAG_STORAGE;
        *amount = storage;
    } else {
        return false;
    }
    // With a following style the outputs are written even when there is no gold, so the result
    // must be tested before they are used.
    return *amount != 0;
}

uint32_t GmGoldDepositRoom(uint32_t carried, uint32_t storage) {
    // Tested before the unsigned subtraction: with 1000001 stored, the room would wrap to
    // 4294967295.
    if (storage >= GOLD_MAX_STORAGE)
        return 0;
    return std::min(carried, GOLD_MAX_STORAGE - storage);
}

uint32_t GmGoldWithdrawRoom(uint32_t carried, uint32_t storage) {
    if (carried >= GOLD_MAX_CARRIED)
        return 0;
    return std::min(storage, GOLD_MAX_CARRIED - carried);
}
