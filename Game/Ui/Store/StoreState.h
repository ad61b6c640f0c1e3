// The store's navigation states and the table of its named child controls:
// which states show each control, its layer and whether it takes the focus.
// The store frame creates a control the first time one of its states is
// entered and afterwards only shows and hides it.
#pragma once

#include <cstdint>

enum StoreState : uint32_t {
    STORE_STATE_CHECKOUT = 0,
    STORE_STATE_CONFIRMATION = 1,
    STORE_STATE_CREATE_LOGIN = 2,    // never entered here
    STORE_STATE_CREATE_NEW = 3,      // never entered here
    STORE_STATE_GET_CATALOG = 4,
    STORE_STATE_LOGIN_EXISTING = 5,  // never entered here
    STORE_STATE_PHONE_PAYMENT = 6,   // never entered here
    STORE_STATE_PROMO = 7,
    STORE_STATE_DISPLAY = 8,
    STORE_STATE_STORE_CAMPAIGN = 9,
    STORE_STATE_STORE_UPGRADE = 10,
    STORE_STATES = 11,
};
constexpr uint32_t STORE_STATE_STORE_START = STORE_STATE_STORE_CAMPAIGN;
constexpr uint32_t STORE_STATE_STORE_LAST = STORE_STATE_STORE_UPGRADE;
// The next link that marks the confirmation as reached; no move follows it.
constexpr uint32_t STORE_STATE_NEXT_DONE = 11;

// The state's name as the log shows it; "?" outside the states.
const char* StoreStateName(uint32_t state);
// The form laid over "Store-Base" in the state, or null.
const char* StoreStateForm(uint32_t state);

enum StoreChild : uint32_t {
    STORE_CHILD_BTN_CANCEL = 0,
    STORE_CHILD_BTN_NEXT = 1,
    STORE_CHILD_BTN_PREV = 2,
    STORE_CHILD_BTN_SHOP_PREV = 3,
    STORE_CHILD_CATEGORIES = 4,
    STORE_CHILD_CHECKOUT = 5,
    STORE_CHILD_CHECKOUT_NEXT = 6,
    STORE_CHILD_CONFIRM = 7,
    STORE_CHILD_CREATE_LOGIN = 8,
    STORE_CHILD_CREATE_NEW = 9,
    STORE_CHILD_NEW_NEXT = 10,
    STORE_CHILD_LOGO = 11,
    STORE_CHILD_PROMO = 12,
    STORE_CHILD_NAV_BAR = 13,
    STORE_CHILD_START_PAGE = 14,
    STORE_CHILD_STORE = 15,
    STORE_CHILD_TOP_BAR = 16,
    STORE_CHILD_WARNING = 17,
    STORE_CONTROLS = 18,
    // Dialogs, made on demand.
    STORE_CHILD_LEAVE_BOX = 19,
    STORE_CHILD_CHECKOUT_WAIT = 20,
    STORE_CHILD_NET_WAIT = 22,
    STORE_CHILD_TIMEOUT_NOTICE = 23,
    STORE_CHILD_INIT_ERROR = 24,
    STORE_CHILD_CATALOG_ERROR = 25,
    STORE_CHILD_CHECKOUT_ERROR = 26,
    STORE_CHILD_INIT_ERROR_11 = 27,
};

struct StoreControlRow {
    const char* name;
    uint32_t states;   // bit per state
    int32_t layer;
    bool takesFocus;
    bool decorated;    // gets the store's frame decoration
};
// Row by child code 0..17.
const StoreControlRow& StoreControl(uint32_t child);
inline bool StoreControlShownIn(uint32_t child, uint32_t state) {
    return state < STORE_STATES && (StoreControl(child).states >> state) & 1;
}
