// The character views' deeds, results and setters under any call sequence
// over the world double: attacks, actions of every code, damage, status
// words, knock-backs, attack timings and stats with any floats (NaN,
// infinities, negative, huge) for agents 0, small and past the cap, and
// frames of any length between them. No abort; the queues drain and every
// record is freed at shut-down.
#include "Game/AgentView/AvCharFuzzTestUtil.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!AvCharFuzzOneInput(data, size))
        abort();
    return 0;
}
