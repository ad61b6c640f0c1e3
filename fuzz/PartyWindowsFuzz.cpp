// The party window fed any sequence of the party and guild clients'
// messages and calls mixed with the player's actions on it, in maps of any
// kind (see Game/Ui/Game/Party/PartyWindowsFuzzTestUtil.h): nothing may
// trip an assertion, every request has its row's size, and none goes out
// while the fake connection is detached.
#include "Game/Ui/Game/Party/PartyWindowsFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!PartyWindowsFuzzOneInput(data, size))
        abort();
    return 0;
}
