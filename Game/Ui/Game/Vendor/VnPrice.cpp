// The merchant's arithmetic (see VnPrice.h).
#include "Game/Ui/Game/Vendor/VnPrice.h"

#include <cmath>
#include <limits>

namespace {

// Prices purchases and sales and bounds quantities, with no shared state. VnBuyUnitPrice yields a
// validity flag and a unit, and VnBuyLargest and VnAffordable take both, because a failed price
// leaves the unit at 0, just like a free item.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

bool VnBuyUnitPrice(uint32_t value, float factor, uint64_t* unit) {
    *unit = 0;
    if (!std::isfinite(factor) || factor < 0)
        return false;
    // The product in single precision, as the server prices it; only its
    // rounding and range are widened.
    const float price = float(value) * factor * 2.0f;
    // The half is added before the comparison so that the converted number stays below 2^63;
    // converting an out-of-range double is undefined.
    if (!std::isfinite(price) || double(price) + 0.5 >= kTwoTo63)
        return false;
    *unit = uint64_t(std::floor(double(price) + 0.5));
    return true;
}

uint32_t VnBuyLargest(bool priceValid, uint64_t unit, uint32_t gold, bool stackable) {
    const uint32_t cap = stackable ? VN_BUY_MAX_STACKABLE : VN_BUY_MAX_SINGLE;
    if (!priceValid)
        return 1;
    // Must come before the division, since a free item would divide by zero.
    if (unit == 0)
        return cap;
    const uint64_t most = gold / unit;
    // 29 gold at 30 each divides to 0 but still offers 1; VnAffordable is what refuses the
    // purchase.
    if (most < 1)
        return 1;
    return most > cap ? cap : uint32_t(most);
}

bool VnCost(uint64_t unit, uint32_t quantity, uint64_t* cost) {
    return !__builtin_mul_overflow(unit, uint64_t(quantity), cost);
}

bool VnAffordable(bool priceValid, uint64_t unit, uint32_t quantity, uint32_t gold) {
    uint64_t cost = 0;
    return priceValid && VnCost(unit, quantity, &cost) && cost <= gold;
}

uint64_t VnSellUnitPrice(uint32_t value) {
    return value;
}

bool VnGoldAmount(uint64_t amount, uint32_t* gold) {
    if (amount > std::numeric_limits<uint32_t>::max())
        return false;
    *gold = uint32_t(amount);
    return true;
}

uint32_t VnQuantityClamp(uint32_t value, uint32_t step, uint32_t maximum) {
    if (step == 0)
        step = 1;
    // Tested before rounding: with step 5, 25 against a maximum of 22 gives 22, while 12 gives 10.
    if (value > maximum)
        return maximum;
    if (value < step)
        return step;
    return value - value % step;
}

uint32_t VnQuantityInitial(uint32_t value, uint32_t step, uint32_t maximum) {
    return value > maximum ? maximum : VnQuantityClamp(value, step, maximum);
}

uint32_t VnQuantityParse(const char16_t* text, uint32_t step, uint32_t maximum) {
    uint64_t value = 0;
    for (const char16_t* c = text; c && *c >= u'0' && *c <= u'9'; ++c) {
        value = value * 10 + uint32_t(*c - u'0');
        // Saturating after each digit keeps the next multiplication inside 64 bits, however long
        // the text.
        if (value > std::numeric_limits<uint32_t>::max())
            value = std::numeric_limits<uint32_t>::max();
    }
    return VnQuantityClamp(uint32_t(value), step, maximum);
}

uint32_t VnQuantityDown(uint32_t value, uint32_t step, uint32_t maximum) {
    const uint32_t lower = value >= step ? value - step : step;
    return VnQuantityClamp(lower, step, maximum);
}

uint32_t VnQuantityUp(uint32_t value, uint32_t step, uint32_t maximum) {
    uint32_t upper = 0;
    // A wrapped sum would clamp low: 0xFFFFFFFF + 1 is 0, which would give 1.
    if (__builtin_add_overflow(value, step, &upper)) {
        const uint32_t s = step ? step : 1;
        const uint32_t rounded = maximum - maximum % s;
        return rounded < s ? s : rounded;
    }
    return VnQuantityClamp(upper, step, maximum);
}
