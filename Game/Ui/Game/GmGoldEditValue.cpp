/*
 * Holds the gold edit's amount to its limits. Typed numbers are checked and refused when out of
 * range, while spinner steps and the parent's requests are clamped. If the minimum lies above the
 * maximum, the minimum wins and the value equals it.
 */
#include "Game/Ui/Game/GmGoldEditValue.h"

#include <algorithm>

#include "Game/Ui/Game/GmGoldAmount.h"

namespace {

// The boxes hold at most four digits; anything else is not an amount.
bool ParseDigits(const char16_t text[], uint32_t* n) {
    uint32_t result = 0;
    unsigned digits = 0;
    for (; text[digits]; ++digits) {
        // Nine digits at most, so the result, up to 999999999, cannot overflow 32 bits.
        if (digits == 9 || text[digits] < u'0' || text[digits] > u'9')
            return false;
        result = result * 10 + uint32_t(text[digits] - u'0');
    }
    *n = result;  // an empty box is 0
    return true;
}

}  // namespace

bool GmGoldEditLimit(uint32_t style, uint32_t carried, uint32_t storage, uint32_t* maximum) {
    if (style & GOLD_EDIT_LIMIT_DEPOSIT)
        *maximum = GmGoldDepositRoom(carried, storage);
    else if (style & GOLD_EDIT_LIMIT_WITHDRAW)
        *maximum = GmGoldWithdrawRoom(carried, storage);
    else if (style & GOLD_EDIT_LIMIT_CARRIED)
        *maximum = carried;
    else
        return false;
    return true;
}

uint32_t GmGoldEditValue::Clamp(uint64_t v) const {
    return uint32_t(std::max<uint64_t>(std::min<uint64_t>(v, maximum), minimum));
}

void GmGoldEditValue::Set(uint32_t v) {
    value = Clamp(v);
}

void GmGoldEditValue::Fill() {
    value = std::max(maximum, minimum);
}

void GmGoldEditValue::SetMaximum(uint32_t m) {
    maximum = m;
    value = Clamp(value);
}

void GmGoldEditValue::SetMinimum(uint32_t m) {
    minimum = m;
    value = uint32_t(std::max<uint64_t>(std::min(value, maximum), m));
}

bool GmGoldEditValue::Typed(GmGoldEditBox box, const char16_t text[]) {
    uint32_t n = 0;
    if (!ParseDigits(text, &n))
        return false;
    // Typing platinum 12 over 345 gives 12345; typing gold 7 over 12345 gives 12007. In 64 bits a
    // long platinum number cannot wrap back into range.
    const uint64_t candidate = box == GOLD_EDIT_BOX_PLATINUM
                                   ? uint64_t(n) * GOLD_PER_PLATINUM + value % GOLD_PER_PLATINUM
                                   : n + uint64_t(value / GOLD_PER_PLATINUM) * GOLD_PER_PLATINUM;
    if (candidate < minimum || candidate > maximum)
        return false;
    value = uint32_t(candidate);
    return true;
}

void GmGoldEditValue::Spin(int32_t step) {
    int64_t next = int64_t(value) + step;
    if (next < 0)
        return;
    // From 1050 with a minimum of 100, a step of -1000 reaches 50 and is raised to 100.
    value = Clamp(uint64_t(next));
}

bool GmGoldEditValue::FollowLimit(uint32_t newMaximum, bool* belowMinimum) {
    // *belowMinimum is not written on this path, so the caller has to give it a value first.
    if (newMaximum == maximum)
        return false;
    SetMaximum(newMaximum);
    *belowMinimum = maximum < minimum;
    return true;
}
