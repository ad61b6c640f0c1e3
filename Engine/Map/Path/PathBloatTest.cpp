/*
 * Builds full path chunks from a small made-up map and checks them by loading them and querying
 * the result. Stripped chunks come from the real writer, so writer, build and loader are tested
 * against each other. The tests cover a checksum fed back into a second build, refused inputs with
 * their log lines, and a prop layer joined to the ground by a portal. Refusals are read from a log
 * queue that lives only for the failing call.
 */
#include "Engine/Map/Path/PathBloat.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The checksum is stored as given, right or wrong, which lets a test choose whether the built
// chunk will be in sync. An empty list makes a well-formed chunk with a start count of 0.
std::vector<uint8_t> Stripped(const std::vector<MathVec2>& starts, uint32_t checksum) {
    std::vector<float> xy;
    for (const MathVec2& p : starts) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    TArray<uint8_t> out;
    PathStrippedWrite(unsigned(starts.size()), xy.data(), checksum, &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// A level 16 x 16 map of 1536 units with a raised block in its middle.
struct Hill {
    std::vector<float> heights = std::vector<float>(16 * 16, 0.0f);
    PathBloatSource source;
    Hill() {
        for (uint32_t r = 6; r <= 9; ++r)
            for (uint32_t c = 6; c <= 9; ++c)
                heights[r * 16 + c] = 100;
        source.rect = MathRect{0, 0, 1536, 1536};
        source.sampleColumns = source.sampleRows = 16;
        // Points into this object's own vector, so a Hill must outlive the builds that use its
        // source, and a copy would still point at the first one's heights.
        source.heights = heights.data();
        // One entry, as the ground is the only map these outlines and heights produce.
        source.props = {0};
        source.placements = {{300, 300, 20}};
    }
};

// The caller owns the state and has to pass it to PathDestroy.
PathState* Load(const TArray<uint8_t>& chunk) {
    const uint32_t guid[4] = {4, 4, 4, 4};
    return PathLoad(guid, chunk.Count(), chunk.Ptr(), nullptr);
}

TEST(PathBloat, BuildsALoadableChunkInSyncWithItsChecksum) {
    Hill hill;
    TArray<uint8_t> first;
    uint32_t checksum = 0;
    // The true checksum is not known yet. A mismatch does not fail the build, so this first pass
    // serves to learn it.
    const std::vector<uint8_t> unknown = Stripped({{200, 200}}, 0);
    ASSERT_TRUE(PathBloatBuild(hill.source, unknown.size(), unknown.data(), &first, &checksum));
    PathState* a = Load(first);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(PathIsInSync(a));  // 0 was not the checksum
    PathDestroy(a);

    // The same build again gives the same checksum, and with it sync.
    TArray<uint8_t> second;
    uint32_t again = 0;
    const std::vector<uint8_t> known = Stripped({{200, 200}}, checksum);
    ASSERT_TRUE(PathBloatBuild(hill.source, known.size(), known.data(), &second, &again));
    EXPECT_EQ(again, checksum);
    // Read back, the chunk's maps and obstacles sub-chunks give the same.
    uint32_t readBack = 0;
    ASSERT_TRUE(PathChunkChecksum(second.Count(), second.Ptr(), &readBack));
    EXPECT_EQ(readBack, checksum);
    PathState* b = Load(second);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(PathIsInSync(b));
    AgentPoint located;
    EXPECT_NE(PathLocate(b, AgentPoint{200, 200, 0, nullptr}, &located), nullptr);
    // The raised samples span x 576 to 864 and y 672 to 960. The point is at least 88 units inside
    // that, beyond the 50 units PathLocate would move it.
    EXPECT_EQ(PathLocate(b, AgentPoint{760, 760, 0, nullptr}, &located), nullptr);  // on the block
    EXPECT_TRUE(PathObstacleContains(b, hill.source.rect, MathVec2{305, 300}));
    PathDestroy(b);

    // One vertex of the terrain different: another checksum.
    hill.heights[3 * 16 + 3] = 80;
    TArray<uint8_t> third;
    uint32_t changed = 0;
    ASSERT_TRUE(PathBloatBuild(hill.source, known.size(), known.data(), &third, &changed));
    EXPECT_NE(changed, checksum);
    PathState* c = Load(third);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(PathIsInSync(c));
    PathDestroy(c);
}

TEST(PathBloat, RefusedInputsFailWithALine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stripped;
        const char* line;
    };
    std::vector<uint8_t> cut = Stripped({{200, 200}}, 0);
    ASSERT_GT(cut.size(), 8u);
    // The sync record and end mark take 7 bytes together, so removing 8 also takes the last byte
    // of the start point: 7 of its 8 bytes remain.
    cut.erase(cut.end() - 8, cut.end());
    // 131072 is one past the largest coordinate accepted, and three bytes are fewer than the 9 of
    // the header.
    const Case cases[] = {
        {"no start point", Stripped({}, 0), "no start point"},
        {"a start beyond 131071", Stripped({{200, 131072}}, 0), "outside the map's reach"},
        {"cut short", cut, "Path:"},
        {"no header", {1, 2, 3}, "no valid header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hill hill;
        // A new queue for each case, so that a line logged by one cannot satisfy the next.
        LogQueue* q = LogQueueCreate(0);
        TArray<uint8_t> out;
        EXPECT_FALSE(PathBloatBuild(hill.source, c.stripped.size(), c.stripped.data(), &out));
        const std::vector<std::string> lines = TestLogTake(q);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.line) != std::string::npos; }));
        LogQueueDestroy(q);
    }
}

TEST(PathBloat, MorePropsThanMapsFails) {
    Hill hill;
    // Three props against the single ground map; both numbers appear in the expected line.
    hill.source.props = {0, 3, 3};
    LogQueue* q = LogQueueCreate(0);
    TArray<uint8_t> out;
    const std::vector<uint8_t> s = Stripped({{200, 200}}, 0);
    EXPECT_FALSE(PathBloatBuild(hill.source, s.size(), s.data(), &out));
    const std::vector<std::string> lines = TestLogTake(q);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("This map has 3 pathable props but only 1 pathing maps were built.") != std::string::npos;
    }));
    LogQueueDestroy(q);
}

// A prop's walkable layer whose edge leads down to the ground: the layer is
// built as map 1 with the portal its records describe, and the chunk loads
// with the portal lined by the layer's trapezoids.
TEST(PathBloat, PropLayerWithAPortalBuildsItsOwnMap) {
    Hill hill;
    const uint32_t portal = PATH_RECORD_PORTAL | PATH_RECORD_OPEN_FIRST | PATH_RECORD_OPEN_SECOND;
    // A rectangle from (1000, 200) to (1200, 400) on map 1, closed by an end record that repeats
    // the first corner. The portal flag on the first record marks the edge to the second, x =
    // 1000, and leads to map 0. The point record seeds the inside.
    hill.source.outlines = {
        {1000, 200, 0, 1, portal, 9, 0}, {1000, 400, 0, 1, 0, 0, 0}, {1200, 400, 0, 1, 0, 0, 0},
        {1200, 200, 0, 1, 0, 0, 0},      {1000, 200, 0, 1, PATH_RECORD_END, 0, 0},
        {1100, 300.5f, 0, 1, PATH_RECORD_POINT, 0, 0},
    };
    hill.source.props = {0, 42};
    TArray<uint8_t> out;
    const std::vector<uint8_t> s = Stripped({{200, 200}}, 0);
    ASSERT_TRUE(PathBloatBuild(hill.source, s.size(), s.data(), &out));
    PathState* path = Load(out);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(PathGetMapCount(path), 2u);
    // Read straight from the loaded data, as the path queries do not expose portals.
    const PathMap& layer = path->staticData->map[1];
    ASSERT_EQ(layer.portalCount, 1u);
    const PathPortal& p = layer.portals[0];
    EXPECT_EQ(p.targetMap, 0u);
    EXPECT_EQ(p.flags, 3u);
    // Must hold before the first and last trapezoids are indexed; with a count of 0, count - 1
    // would wrap around.
    ASSERT_GE(p.trapezoidCount, 1u);
    for (uint32_t i = 0; i < p.trapezoidCount; ++i)
        EXPECT_EQ(p.trapezoids[i]->xHighLeft, 1000.0f);
    // The trapezoids run from high y to low, so the first one's top and the last one's bottom are
    // the ends of the portal edge, 400 and 200.
    EXPECT_EQ(p.trapezoids[0]->yHigh, 400.0f);
    EXPECT_EQ(p.trapezoids[p.trapezoidCount - 1]->yLow, 200.0f);
    uint32_t prop = 0, layerIndex = 0;
    PathGetProp(path, 1, &prop, &layerIndex);
    EXPECT_EQ(prop, 42u);
    PathDestroy(path);
}

}  // namespace
