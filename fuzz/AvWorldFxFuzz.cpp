// The world's objects and effects under any input over the world double:
// launches with any floats and terrain profiles (empty included), streak
// classes and durations, mannequin messages of any number, item types 0 to
// 255, gadget calls for missing views and unknown parties, music settings
// and events, decal and frame steps of any length, shadow qualities 0 to
// 255, shadows faded and lit by any values. No abort.
#include "Game/AgentView/AvWorldFxFuzzTestUtil.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!AvWorldFxFuzzOneInput(data, size))
        abort();
    return 0;
}
