// The agent message fuzz target's steps, run on seeded random inputs in
// the test program (and so under the sanitizers with it): random sequences
// of malformed and ordinary server messages, ticks and API calls never
// reach an assertion.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz/AgentMsgFuzz.cpp"

namespace {

TEST(AgentMsgFuzzSmoke, SeededRandomInputsRunClean) {
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> input(64 + rng() % 2048);
        // Small byte values favour the ordinary ids and kinds.
        for (uint8_t& b : input)
            b = uint8_t(rng() % 4 ? rng() % 40 : rng());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
    }
}

}  // namespace
