// How the roster orders the members of one rank and says how long ago an
// offline member was last seen: online members first by character name,
// then offline members by their last-seen time (unknown times last).
// Game thread only.
#pragma once

#include "Base/Rtl/Time.h"

#include <cstdint>

struct GuildMember;

// Seconds since the member was last online: the time since the minutes
// offline arrived plus those minutes, saturated at the u32 maximum (a
// server's minutes can be any u32). stamp is the tick the minutes arrived.
uint32_t GuildMemberLastSeenSeconds(uint32_t nowMs, uint32_t stampMs, uint32_t minutesOffline);
// The seconds split into the largest fitting unit and its count.
TimeDuration GuildMemberLastSeen(uint32_t nowMs, uint32_t stampMs, uint32_t minutesOffline);
// Whether {unit, count} a is a shorter time ago than b.
bool GuildLastSeenBefore(const TimeDuration& a, const TimeDuration& b);

// The fields the order reads.
struct GuildMemberKey {
    const char16_t* characterName;
    uint32_t status;          // 0: offline
    uint32_t minutesOffline;  // 0: none reported
    uint32_t stampMs;
};
GuildMemberKey GuildMemberKeyOf(const GuildMember& member);
// Strict weak order of two members of one category at a tick.
bool GuildMemberLess(const GuildMemberKey& lhs, const GuildMemberKey& rhs, uint32_t nowMs);
// UTF-16 units compared as unsigned numbers.
int GuildNameCompare(const char16_t* a, const char16_t* b);
