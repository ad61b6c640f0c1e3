// The world's objects and effects under any input over the world double:
// launches with any floats and terrain profiles (empty included), streak
// classes and durations, mannequin messages of any number, item types 0 to
// 255, gadget calls for missing views and unknown parties, music settings
// and events, decal and frame steps of any length, shadow qualities 0 to
// 255, shadows faded and lit by any values. No abort. Seeded with the inputs
// it stopped on when the corpus folder is empty.
#include "Game/AgentView/AvWorldFxFuzzTestUtil.h"
#include "fuzz/FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, AvWorldFxFuzzFound());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!AvWorldFxFuzzOneInput(data, size))
        abort();
    return 0;
}
