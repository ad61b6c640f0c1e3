// The agent views' API under any call sequence over the world double:
// creation and destruction of views for ids 0, small, at and past the cap;
// focus on agents and markers; label masks; hiding; targets, cycle steps and
// picks; triggers with any delay (NaN, infinities, negative). No abort, and
// the view table stays within the largest agent id.
#include "Game/AgentView/AvFuzzTestUtil.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!AvFuzzOneInput(data, size))
        abort();
    return 0;
}
