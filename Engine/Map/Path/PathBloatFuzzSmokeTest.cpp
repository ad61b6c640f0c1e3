// The path bloat's fuzz steps on mutations of a level map with a valid
// stripped chunk, so the sanitizer runs cover them.
#include "Engine/Map/Path/PathBloatFuzz.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::vector<uint8_t> Seed() {
    std::vector<uint8_t> b = {0, 0, 10, 10};  // class, parameters, 12 x 12 samples
    b.insert(b.end(), 144, 0);                // level ground
    b.insert(b.end(), {0, 0, 1});             // no outlines or props, one placement
    b.insert(b.end(), {100, 0, 100, 0, 20});  // at (100, 100), radius 20
    const uint8_t stripped[] = {0x4C, 0x70, 0xFE, 0xEE, 12, 1, 0, 0, 0, 7, 1, 0};
    b.insert(b.end(), stripped, stripped + sizeof stripped);
    const float start[2] = {500, 500};
    const uint8_t* s = reinterpret_cast<const uint8_t*>(start);
    b.insert(b.end(), s, s + 8);
    b.insert(b.end(), {14, 1, 2, 3, 4, 0, 255});
    return b;
}

TEST(PathBloatFuzzSmoke, MutatedInputs) {
    LogQueue* log = LogQueueCreate(0);  // keeps the refusals off the error log
    const std::vector<uint8_t> seed = Seed();
    ASSERT_TRUE(PathBloatFuzzOne(seed.data(), seed.size()));
    std::mt19937 rng(87);
    unsigned bloated = 0;
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bytes = seed;
        for (int e = 1 + int(rng() % 3); e > 0 && !bytes.empty(); --e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 4) {
            case 0: bytes[at] ^= uint8_t(1u << (rng() % 8)); break;
            case 1: bytes[at] = uint8_t(rng()); break;
            case 2: bytes.insert(bytes.begin() + ptrdiff_t(at), uint8_t(rng())); break;
            default: bytes.resize(at); break;
            }
        }
        bloated += PathBloatFuzzOne(bytes.data(), bytes.size());
    }
    EXPECT_GT(bloated, 10u);
    LogQueueDestroy(log);
}

}  // namespace
