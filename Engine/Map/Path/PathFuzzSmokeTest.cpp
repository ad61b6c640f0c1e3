// The path fuzz target's steps on seeded mutations of fixture chunks (bytes
// flipped, counts and indices overwritten, data cut short), so the
// sanitizer run covers them.
#include "Engine/Map/Path/PathFuzz.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(PathFuzzSmoke, MutatedChunks) {
    LogQueue* log = LogQueueCreate(0);  // keeps the refusals off the error log
    std::vector<std::vector<uint8_t>> seeds;
    PathFixture bridge;
    bridge.maps.resize(2);
    bridge.maps[0].rects = {{0, 0, 300, 400}, {500, 0, 800, 400}, {0, -50, 800, 0}};
    bridge.maps[1].rects = {{300, 100, 500, 300}};
    bridge.portals = {{0, 1, 300, 100, 300}, {1, 0, 500, 100, 300}};
    bridge.obstacles = {{100, 100, 20}};
    seeds.push_back(PathFixtureWrite(PathFixtureBuild(bridge)));
    seeds.push_back(PathFixtureWrite(PathFixtureBuild(PathFixtureMaze(7, 4, 3, 200, 20, 30))));
    std::mt19937 rng(86);
    unsigned loaded = 0;
    for (int i = 0; i < 1500; ++i) {
        std::vector<uint8_t> bytes = seeds[i % seeds.size()];
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 5) {
            case 0: bytes[at] ^= uint8_t(1u << (rng() % 8)); break;
            case 4: bytes[at] ^= uint8_t(1u << (rng() % 3)); break;  // low bits: floats and indices stay near
            case 1: bytes[at] = uint8_t(rng()); break;
            case 2:
                for (size_t k = at; k < std::min(bytes.size(), at + 4); ++k)
                    bytes[k] = 0xff;
                break;
            default: bytes.resize(at); break;
            }
            if (bytes.empty())
                break;
        }
        loaded += PathFuzzOne(bytes.data(), bytes.size());
    }
    EXPECT_GT(loaded, 100u);  // enough damaged chunks load to reach the queries
    LogQueueDestroy(log);
}

}  // namespace
