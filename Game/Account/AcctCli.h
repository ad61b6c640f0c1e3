// The account client: what the game server reports about the player's
// account as a whole (as opposed to the character in play): the counts of
// account features, the account timers with their warnings, and three
// unlock sets (account flags, the competitive item unlocks with their stored
// upgrade values, and the unlocked skills). It lives in property slot 10 and
// is fed by the game-server messages 0x0f to 0x1d; every change is
// broadcast to the windows. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcProto.h"

enum : uint32_t {
    ACCOUNT_MSG_FEATURE = 0x10000001,        // {feature, total, used}
    ACCOUNT_MSG_FLAG_CLEARED = 0x100000a5,   // {bit}
    ACCOUNT_MSG_UNLOCK_REMOVED = 0x100000a6, // {unlock index}
    ACCOUNT_MSG_SKILL_LOCKED = 0x100000a7,   // {skill}
    ACCOUNT_MSG_FLAG_SET = 0x100000bc,       // {bit, value, value, value}
    ACCOUNT_MSG_FLAGS = 0x100000bd,          // no payload
    ACCOUNT_MSG_UNLOCK = 0x100000be,         // AccountMsgUnlock
    ACCOUNT_MSG_SKILL_UNLOCKED = 0x100000c1, // {skill, 0}
    ACCOUNT_MSG_SKILLS = 0x100000c2,         // no payload
    ACCOUNT_MSG_TEXT = 0x100000c4,           // a pointer to the text
    ACCOUNT_MSG_UNLOCKS = 0x100000fa,        // no payload
    ACCOUNT_MSG_TIMER_REMOVED = 0x10000147,  // {type}
    ACCOUNT_MSG_TIMER = 0x10000148,          // {type, remaining, duration or period, end}
    ACCOUNT_MSG_TIMER_WARNING = 0x10000149,  // {type, remaining, 0}
};

constexpr uint32_t ACCOUNT_TIMER_NONE = 10;
constexpr unsigned ACCOUNT_TIMER_THRESHOLDS = 6;
constexpr uint32_t ACCOUNT_TIMERS_MAX = 256;
constexpr uint32_t ACCOUNT_UNLOCK_VALUES_MAX = 64;
// The unlock pools are rebuilt rather than grown past this many values.
constexpr uint32_t ACCOUNT_UNLOCK_POOL_MAX = 0x10000;

struct AccountMsgUnlock {
    uint32_t unlockIndex;
    TextCodedString text;
    uint32_t value;
    uint32_t first;  // the first field of the unlock's constant record
};

// The item client's description of a competitive unlock from its values.
using AccountUnlockDescriber = void (*)(uint32_t unlockIndex, uint32_t flags, uint32_t count, const uint32_t values[],
                                        TextCodedString* text, uint32_t* value);
void AccountCliSetUnlockDescriber(AccountUnlockDescriber describer);

// The clock of the timers, in seconds; null: program time.
void AccountCliSetClock(uint32_t (*seconds)());

// The rows 0x0f to 0x1d of protocol 0.
const GcProtoModule* AccountCliModule();

uint32_t AccountCliGetAvailableCount(uint32_t feature);
uint32_t AccountCliGetFeatureTotal(uint32_t feature);
uint32_t AccountCliTimerGetActive();
const std::vector<uint32_t>& AccountCliGetPvpUnlocks();
bool AccountCliUnlocksReceived();
const std::vector<uint32_t>& AccountCliGetSkillUnlocks();
const std::vector<uint32_t>& AccountCliGetFlags();
// The description of a competitive unlock: from its stored values when it
// is unlocked, else from the defaults of its constant record. False for an
// index beyond the unlock table.
bool AccountCliUnlockDescribe(uint32_t unlockIndex, uint32_t flags, TextCodedString* text, uint32_t* value);
// Called when the game connection is left: clears the feature counts, the
// pending unlocks and the timers.
void AccountCliReset();
