// Account features as the UI shows them: five unlock types (the character
// slots, storage, the bonus and the two campaign packs, in the UI's order)
// and the account features of the constant tables and the account client
// behind each. The store, account and merchant windows use them.
#pragma once

#include <cstdint>

constexpr uint32_t UI_UNLOCK_TYPES = 5;
constexpr uint32_t UI_UNLOCK_TYPE_NONE = 5;

// The name text of an unlock type (0..4); another is a programming error.
uint32_t UiAccountFeatureGetNameTextId(uint32_t unlockType);
// How many of the type the account may still use (both features of the
// two-feature types together).
uint32_t UiAccountFeatureGetAvailable(uint32_t unlockType);
// The unlock type an account feature belongs to, UI_UNLOCK_TYPE_NONE for
// the others.
uint32_t UiAccountFeatureGetType(uint32_t feature);
