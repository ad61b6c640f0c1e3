// The rule on the account rights masks shared with the servers: the two
// 64-bit masks received at login become their effective copies.
#pragma once

#include <cstdint>

// Bit 30 of the first mask's high word: the account's rights are raised.
constexpr uint64_t ACCOUNT_RIGHTS_RAISED = uint64_t(1) << 62;

// With ACCOUNT_RIGHTS_RAISED set, account types 10 and 12 gain 0x2d in the
// first mask; every other type gains 0x3f there, and the second mask gains
// 0x20000 in its low word and 1 in its high word. Without it nothing changes.
void AccountAdjustRights(uint64_t* rights, uint64_t* secondRights, unsigned accountType);
