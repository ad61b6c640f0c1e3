#include "Net/FileCli/FcSpeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the reply times in order and returns the chunk size after each.
std::vector<uint32_t> Replies(uint32_t chunk, unsigned mode, std::vector<uint32_t> replies) {
    FcSpeed speed;
    std::vector<uint32_t> sizes;
    for (uint32_t ms : replies) {
        uint32_t before = chunk;
        bool changed = FcSpeedSample(&speed, &chunk, ms, mode);
        EXPECT_EQ(changed, chunk != before);
        sizes.push_back(chunk);
    }
    return sizes;
}

TEST(FcSpeed, FourFastRepliesDoubleFourSlowHalve) {
    using V = std::vector<uint32_t>;
    // Mode 1 aims at 500 ms: at most 500 is fast, at least 1000 slow.
    EXPECT_EQ((V{512, 512, 512, 1024}), Replies(512, 1, {0, 500, 100, 499}));
    EXPECT_EQ((V{512, 512, 512, 512}), Replies(512, 1, {1000, 5000, 1000, 1000}));  // never below 512
    EXPECT_EQ((V{4096, 4096, 4096, 2048}), Replies(4096, 1, {1000, 5000, 1000, 1000}));
    EXPECT_EQ((V{32768, 32768, 32768, 32768}), Replies(32768, 1, {1, 1, 1, 1}));  // never above 32768
    // Mode 0 aims at 10000 ms.
    EXPECT_EQ((V{16384, 16384, 16384, 32768}), Replies(16384, 0, {10000, 9000, 1, 2}));
    EXPECT_EQ((V{16384, 16384, 16384, 8192}), Replies(16384, 0, {20000, 20000, 30000, 20000}));
}

TEST(FcSpeed, RunsAreBrokenByOtherSamples) {
    using V = std::vector<uint32_t>;
    // A reply in between resets both counts.
    EXPECT_EQ((V(7, 512)), Replies(512, 1, {1, 1, 1, 700, 1, 1, 1}));
    // A slow reply in a fast run resets, and so does a fast one in a slow run.
    EXPECT_EQ((V(7, 4096)), Replies(4096, 1, {1, 1, 1, 2000, 1, 1, 1}));
    EXPECT_EQ((V(7, 4096)), Replies(4096, 1, {2000, 2000, 2000, 1, 2000, 2000, 2000}));
    // After a change the count starts again from zero.
    EXPECT_EQ((V{512, 512, 512, 1024, 1024, 1024, 1024, 2048}), Replies(512, 1, {1, 1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
