// The mercenary roster's decisions, apart from its frames: how many slots
// the account has, which slot a value selects, the chatter choice, what an
// empty or occupied slot offers, and the name check of the dismissal
// confirmation (which the character selection's deletion shares).
#pragma once

#include <cstdint>

constexpr uint32_t GM_MERCENARY_SLOTS = 8;
// Account counts that add up to the slots.
constexpr uint32_t GM_MERCENARY_COUNT_KINDS[3] = {119, 120, 121};
constexpr int32_t GM_MERCENARY_CHATTERS = 14;
constexpr int32_t GM_MERCENARY_NO_SLOT = -1;

enum : uint32_t {
    GM_MERCENARY_TEXT_NAMED = 8,          // the mercenary's name
    GM_MERCENARY_TEXT_NAME_TAKEN = 93733, // the player's name already serves
    GM_MERCENARY_TEXT_EMPTY = 93734,
    GM_MERCENARY_TEXT_CONFIRM = 93646,
};

// min(sum of the account counts, 8); counts past any sense do not wrap.
uint32_t GmMercenarySlotCount(uint32_t count119, uint32_t count120, uint32_t count121);
// One past the last slot wraps to slot 0; further past selects the last
// slot. Without slots nothing is selected.
int32_t GmMercenarySelect(uint32_t value, uint32_t slotCount);
// The chatter after a spinner step (+1 or -1), wrapping 13 <-> 0.
int32_t GmMercenaryChatterStep(int32_t chatter, int32_t step);
uint32_t GmMercenaryChatterText(int32_t chatter);

// What a selected slot offers.
struct GmMercenarySlotState {
    uint32_t infoText;
    bool hireShown;    // chatter spinner, cost line and hire button
    bool hireEnabled;
    bool dismissEnabled;
};
// occupied: the slot holds a mercenary; nameTaken: some slot's mercenary
// bears the player's account name (exact comparison).
GmMercenarySlotState GmMercenarySlotStateOf(bool occupied, bool nameTaken);
bool GmMercenaryNameTaken(const char16_t* const names[], uint32_t count, const char16_t* accountName);

// The typed name, normalised as names are kept, equals the expected one
// exactly.
bool GmNameConfirmMatches(const char16_t* typed, const char16_t* expected);
