/*
 * Tests the obstacle grid's building and its writing into the path chunk. One test builds a
 * fixture, writes its obstacles alone and looks for those bytes inside the whole chunk, then loads
 * that chunk and queries it. The others feed the writer sets one step past its limits, and the
 * builder circles it must drop. Both of these capture the log in a queue, which has to exist
 * before the call under test.
 */
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sub-chunk is the one the test fixtures' own writer lays into the
// chunk, which the loader reads back.
TEST(PathObstacleWrite, MatchesTheChunkTheLoaderReads) {
    PathFixture f;
    f.maps.push_back(PathFixtureMap{{{-1000, -1000, 1000, 1000}}});
    f.rect = MathRect{-2048, -2048, 2048, 2048};
    // The last circle has radius 0 and is dropped by the builder, so it appears in neither form.
    f.obstacles = {{0, 0, 30}, {1000, -900, 12}, {-2000, 2000, 5}, {100, 100, 0}};
    const PathRecData data = PathFixtureBuild(f);
    const std::vector<uint8_t> chunk = PathFixtureWrite(data);
    TArray<uint8_t> out;
    ASSERT_TRUE(PathObstacleWrite(data.obstacles, &out));
    const std::vector<uint8_t> mine(out.Ptr(), out.Ptr() + out.Count());
    // The fixture's form has 5 header bytes and three 16-bit sizes, 11 in all, so more than that
    // means cells or circles were written. An empty search pattern would match anywhere.
    ASSERT_GT(mine.size(), 11u);
    EXPECT_NE(std::search(chunk.begin(), chunk.end(), mine.begin(), mine.end()), chunk.end());
    const uint32_t guid[4] = {1, 3, 1, 3};
    PathState* path = PathLoad(guid, chunk.size(), chunk.data(), nullptr);
    ASSERT_NE(path, nullptr);
    // The squared distance is 50 against a squared radius of 900, which puts the point inside the
    // first circle.
    EXPECT_TRUE(PathObstacleContains(path, f.rect, MathVec2{5, 5}));
    PathDestroy(path);
}

TEST(PathObstacleWrite, SetsPastTheRecordsFieldsFail) {
    struct Case {
        const char* name;
        uint32_t columns, rows, cellCount;
        size_t obstacles;
    };
    // Each case passes a single limit by one, so that no other check can be the one that refuses
    // it: the second keeps its cell count at 0, and the third has no circles.
    const Case cases[] = {
        {"256 in a cell", 1, 1, 256, 256},
        {"65536 entries", 1, 1, 0, 65536},
        {"65536 columns", 65536, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathObstacleSet set;
        set.columns = c.columns;
        set.rows = c.rows;
        set.obstacles.assign(c.obstacles, PathObstacle{0, 0, 1});
        set.cells.assign(size_t(c.columns) * c.rows, PathObstacleCell{});
        set.cells[0] = PathObstacleCell{c.cellCount, c.cellCount ? set.obstacles.data() : nullptr};
        LogQueue* q = LogQueueCreate(0);
        TArray<uint8_t> out;
        EXPECT_FALSE(PathObstacleWrite(set, &out));
        // The limits are checked before the chunk is begun, so a refused set leaves no partial
        // bytes behind.
        EXPECT_EQ(out.Count(), 0u);
        EXPECT_EQ(TestLogTake(q).size(), 1u);
        LogQueueDestroy(q);
    }
}

TEST(PathObstacleWrite, NegativeAndNonFiniteRadiiAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Four bad placements, each bad in one value, and a good one last, which shows that skipping
    // carries on with the rest.
    const PathObstacle placements[] = {{0, 0, -5}, {0, 0, nan}, {nan, 0, 5}, {0, 0, inf}, {10, 10, 4}};
    LogQueue* q = LogQueueCreate(0);
    PathObstacleSet set;
    PathObstacleBuild(MathRect{-1024, -1024, 1024, 1024}, 5, placements, &set);
    ASSERT_EQ(set.obstacles.size(), 4u);  // the one kept, in each of the four cells it touches
    for (const PathObstacle& o : set.obstacles)
        EXPECT_EQ(o.radius, 4);
    const std::vector<std::string> lines = TestLogTake(q);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("placement") != std::string::npos; }),
              4);
    LogQueueDestroy(q);
}

}  // namespace
