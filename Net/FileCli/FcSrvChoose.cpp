// The file-server choice rule.
#include "Net/FileCli/FcSrvChoose.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"

uint16_t FcSrvOtherPort(uint16_t port) {
    return port == 6112 ? 80 : port == 80 ? 6112 : 80;
}

int FcSrvChoose(const FcSrvView* servers, unsigned count, int current) {
    ASSERT(servers || !count);
    // The cast keeps this signed; against an unsigned count, a current of -1 would turn into a
    // huge value and fail.
    ASSERT(current < int(count));
    unsigned size[FC_SERVER_GROUPS] = {};
    unsigned ready[FC_SERVER_GROUPS] = {};
    unsigned explored[FC_SERVER_GROUPS] = {};
    // Each group needs its own -1: an entry left out would start as 0, a valid server index.
    int best[FC_SERVER_GROUPS] = {-1, -1, -1};
    for (unsigned i = 0; i < count; ++i) {
        const FcSrvView& s = servers[i];
        ASSERT(s.group < FC_SERVER_GROUPS);
        ++size[s.group];
        if (s.ready) {
            ++ready[s.group];
            if (best[s.group] < 0 || s.latencyMs < servers[best[s.group]].latencyMs)
                best[s.group] = int(i);
        } else if (s.sinceAttemptMs > 3000 && s.sinceAttemptMs < 10000) {
            // Tried recently enough to count, long enough ago to have answered.
            ++explored[s.group];
        }
    }

    bool allSettled = true;
    int choice = -1;
    for (unsigned g = 0; g < FC_SERVER_GROUPS; ++g) {
        // Without a ready server, a group is settled once two of its servers, or its only one,
        // count as tried. Two idle servers tried 5000 and 100 ms ago give 1 >= 2, so the group
        // stays open.
        bool settled = !size[g] || ready[g] || ready[g] + explored[g] >= std::min(size[g], 2u);
        allSettled = allSettled && settled;
        if (best[g] >= 0 && (choice < 0 || servers[best[g]].latencyMs < servers[choice].latencyMs))
            choice = best[g];
    }
    if (choice < 0 || choice == current)
        return -1;
    if (servers[choice].latencyMs >= FC_CHOOSE_FAST_MS && !allSettled)
        return -1;
    // At 129 against 80 ms the current server stays, as 129 < 130; at 130 it is replaced.
    if (current >= 0 && servers[current].latencyMs < servers[choice].latencyMs + FC_CHOOSE_SWITCH_MS)
        return -1;
    return choice;
}
