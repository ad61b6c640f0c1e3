// State names, forms and the control table of the store.
#include "Game/Ui/Store/StoreState.h"

#include "Base/Rtl/Assert.h"

#include <iterator>

namespace {

// Answers lookups by state number or child code: a state's name, the form laid over the base, and
// the row that says how a control is shown. Both tables are positional, so their order has to
// follow StoreState and StoreChild; the asserts check the number of entries, not their order. A
// state out of range gives "?" or null, while a child out of range hits the assert.
constexpr const char* kNames[] = {
    "STORE_STATE_CHECKOUT",       "STORE_STATE_CONFIRMATION", "STORE_STATE_CREATE_LOGIN",
    "STORE_STATE_CREATE_NEW",     "STORE_STATE_GET_CATALOG",  "STORE_STATE_LOGIN_EXISTING",
    "STORE_STATE_PHONE_PAYMENT",  "STORE_STATE_PROMO",        "STORE_STATE_DISPLAY",
    "STORE_STATE_STORE_CAMPAIGN", "STORE_STATE_STORE_UPGRADE",
};
static_assert(std::size(kNames) == STORE_STATES);

// Bit s stands for state s: {9, 10} gives 0x200 | 0x400 = 0x600, which StoreControlShownIn shifts
// right by the state to test the lowest bit.
constexpr uint32_t Bits(std::initializer_list<uint32_t> states) {
    uint32_t bits = 0;
    for (uint32_t s : states)
        bits |= 1u << s;
    return bits;
}

constexpr StoreControlRow kControls[] = {
    {"BtnCancel", Bits({4}), 0, false, false},
    {"BtnNext", Bits({4}), 0, false, false},
    {"BtnPrev", Bits({0}), 1, false, false},
    {"BtnShopPrev", Bits({9, 10}), 1, false, false},
    {"Categories", Bits({7, 9, 10}), 2, false, false},
    {"Checkout", Bits({0}), 0, true, true},
    {"CheckoutNext", Bits({0}), 0, false, false},
    {"Confirm", Bits({1}), 0, true, true},
    {"CreateLogin", Bits({2}), 0, false, false},
    {"CreateNew", Bits({3}), 0, false, false},
    {"NewNext", Bits({2}), 0, false, false},
    {"Logo", Bits({0, 1, 2, 3, 4, 5, 6, 7, 9, 10}), 5, false, false},
    {"Promo", Bits({7}), 2, true, false},
    {"NavBar", Bits({7, 8, 9, 10}), 4, false, false},
    {"StartPage", Bits({8}), 1, true, false},
    {"Store", Bits({9, 10}), 0, false, false},
    {"TopBar", Bits({7, 8, 9, 10}), -1, false, false},
    {"Warning", Bits({0, 9, 10}), 0, false, false},
};
static_assert(std::size(kControls) == STORE_CONTROLS);

}  // namespace

const char* StoreStateName(uint32_t state) {
    return state < STORE_STATES ? kNames[state] : "?";
}

const char* StoreStateForm(uint32_t state) {
    switch (state) {
        case STORE_STATE_CHECKOUT: return "Store-Checkout";
        case STORE_STATE_GET_CATALOG: return "Store-Link";
        default: return nullptr;
    }
}

const StoreControlRow& StoreControl(uint32_t child) {
    ASSERT(child < STORE_CONTROLS);
    // Should ASSERT let execution go on, a bad child gets row 0, so the reference stays inside the
    // table.
    return kControls[child < STORE_CONTROLS ? child : 0];
}
