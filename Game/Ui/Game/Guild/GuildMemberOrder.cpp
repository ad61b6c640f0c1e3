// The roster's member order and last-seen times (see GuildMemberOrder.h).
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"

#include "Game/Guild/GuildCli.h"

#include <algorithm>
#include <limits>

// Turns reported offline minutes and the tick of their arrival into a last-seen time, and orders
// the roster by it. GuildMemberLess goes from online state to known time, split time and name,
// moving on only at a tie. The tick difference is taken in 32 bits, so a tick that wrapped since
// the stamp still gives the true distance.
uint32_t GuildMemberLastSeenSeconds(uint32_t nowMs, uint32_t stampMs, uint32_t minutesOffline) {
    // In 64 bits: minutes offline times 60 alone passes 32 bits from about
    // 8 years of minutes on.
    const uint64_t seconds = uint64_t(uint32_t(nowMs - stampMs)) / 1000 + uint64_t(minutesOffline) * 60;
    return uint32_t(std::min<uint64_t>(seconds, std::numeric_limits<uint32_t>::max()));
}

TimeDuration GuildMemberLastSeen(uint32_t nowMs, uint32_t stampMs, uint32_t minutesOffline) {
    TimeDuration d{};
    TimeSplitDuration(GuildMemberLastSeenSeconds(nowMs, stampMs, minutesOffline), &d);
    return d;
}

bool GuildLastSeenBefore(const TimeDuration& a, const TimeDuration& b) {
    // Relies on the unit values rising with their length: 50 minutes come before 2 hours although
    // 50 is the larger count.
    if (a.unit != b.unit)
        return a.unit < b.unit;
    return a.count < b.count;
}

GuildMemberKey GuildMemberKeyOf(const GuildMember& member) {
    // The name is borrowed, so a key must not outlive the member's name.
    return {member.displayName, member.memberStatus, member.memberValue1, member.updateTime};
}

int GuildNameCompare(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        const uint16_t ca = uint16_t(*a), cb = uint16_t(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both units are equal here, so a zero ends both names; a shorter name has already sorted
        // first.
        if (!ca)
            return 0;
    }
}

bool GuildMemberLess(const GuildMemberKey& lhs, const GuildMemberKey& rhs, uint32_t nowMs) {
    const bool lhsOnline = lhs.status != 0, rhsOnline = rhs.status != 0;
    if (lhsOnline != rhsOnline)
        return lhsOnline;
    if (!lhsOnline) {
        const bool lhsKnown = lhs.minutesOffline != 0, rhsKnown = rhs.minutesOffline != 0;
        if (lhsKnown != rhsKnown)
            return lhsKnown;
        if (lhsKnown) {
            const TimeDuration l = GuildMemberLastSeen(nowMs, lhs.stampMs, lhs.minutesOffline);
            const TimeDuration r = GuildMemberLastSeen(nowMs, rhs.stampMs, rhs.minutesOffline);
            // Asked both ways, since two times can tie: 180 and 200 minutes are both 3 hours, and
            // then the name decides. A sort has to use one tick throughout, or the order could
            // shift midway.
            if (GuildLastSeenBefore(l, r))
                return true;
            if (GuildLastSeenBefore(r, l))
                return false;
        }
    }
    return GuildNameCompare(lhs.characterName, rhs.characterName) < 0;
}
