// The path build's fuzz steps on random inputs, so the sanitizer run covers
// them.
#include "Engine/Map/Path/PathBuild/PathBuildFuzz.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(PathBuildFuzzSmoke, RandomInputs) {
    LogQueue* log = LogQueueCreate(0);  // keeps the refusals off the error log
    std::mt19937 rng(87);
    unsigned built = 0;
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> bytes(64 + rng() % 2048);
        for (uint8_t& b : bytes)
            b = uint8_t(rng());
        // Mostly level ground, so that floods reach somewhere.
        if (i % 2)
            for (size_t k = 4; k < bytes.size() && k < 4 + 64 * 64; ++k)
                bytes[k] = uint8_t(bytes[k] % 3);
        built += PathBuildFuzzOne(bytes.data(), bytes.size());
    }
    EXPECT_GT(built, 0u);
    LogQueueDestroy(log);
}

}  // namespace
