// The path chunk's loader and the data queries: maps, props, portal pairing,
// node ids, and damaged chunks of every kind refused without a crash.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Builds path chunks from fixtures, loads them, and compares the loaded state with what the
// fixture described. A PathFixture is turned into a PathRecData by PathFixtureBuild and then into
// bytes by PathFixtureWrite; tests that need a damaged or unusual chunk edit the record or the
// bytes between those steps. PathFixtureLoad serves the tests that need no such edit. A refused
// chunk shows as a null PathState, and a loaded one is given back with PathDestroy.
const uint32_t kGuid[4] = {0x11, 0x22, 0x33, 0x44};

// The size goes before the data pointer. The result is null when the chunk is refused, so callers
// test it before use.
PathState* Load(const std::vector<uint8_t>& bytes) {
    return PathLoad(kGuid, bytes.size(), bytes.data(), nullptr);
}

// Ground room, a two-layer prop (bridge over the gap, and a deck beside it)
// joined to the ground by portals.
PathFixture Bridge() {
    // Maps 1 and 2 share prop 9, which makes them its layers 0 and 1. A fixture portal names two
    // maps, an x and a y range: the first joins map 0 to map 1 at x = 400 for y 100 to 300, where
    // the left room ends and the bridge begins. The deck, map 2, has no portal.
    PathFixture f;
    f.maps.resize(3);
    f.maps[0].rects = {{0, 0, 400, 400}, {600, 0, 1000, 400}};
    f.maps[1].rects = {{400, 100, 600, 300}};
    f.maps[1].prop = 9;
    f.maps[2].rects = {{600, 500, 700, 600}};
    f.maps[2].prop = 9;
    f.portals = {{0, 1, 400, 100, 300}, {1, 0, 600, 100, 300}};
    return f;
}

TEST(PathLoad, NoChunkGivesNoMaps) {
    const float start[2] = {0, 0};
    PathState* path = PathCreate(kGuid, 1, start);
    EXPECT_EQ(PathGetMapCount(path), 0u);
    EXPECT_FALSE(PathIsPointOnMap(path, AgentPointMake(0, 0)));
    AgentPoint out[4];
    // Starts at 9 so that the 0 expected below proves the call wrote the count.
    unsigned count = 9;
    PathFind(path, AgentPointMake(0, 0), AgentPointMake(10, 10), 1000, 4, &count, out);
    EXPECT_EQ(count, 0u);
    count = 9;
    // Unlike a failed search, PathDir reports true here although it yields no points.
    EXPECT_TRUE(PathDir(path, AgentPointMake(0, 0), 1, 0, 100, false, 4, &count, out));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(PathFindPropMap(path, 5, 0), 0u);
    EXPECT_TRUE(PathIsInSync(path));
    PathDestroy(path);
}

TEST(PathLoad, MapCountZero) {
    PathState* path = PathFixtureLoad(PathFixture{});
    EXPECT_EQ(PathGetMapCount(path), 0u);
    PathDestroy(path);
}

// Layers are numbered per prop in map order: maps 1 and 2 both carry prop 5 and become layers 0
// and 1, while map 3 is the first map of prop 7 and restarts at 0. Map 0 is the ground and has
// neither.
TEST(PathLoad, PropsAndLayers) {
    PathFixture f = Bridge();
    f.maps.resize(4);
    f.maps[1].prop = 5;
    f.maps[2].prop = 5;
    f.maps[3].prop = 7;
    PathState* path = PathFixtureLoad(f);
    struct Case {
        uint32_t map, prop, layer;
    };
    const Case cases[] = {{0, PATH_NONE, PATH_NONE}, {1, 5, 0}, {2, 5, 1}, {3, 7, 0}};
    for (const Case& c : cases) {
        uint32_t prop = 0, layer = 0;
        PathGetProp(path, c.map, &prop, &layer);
        EXPECT_EQ(prop, c.prop) << c.map;
        EXPECT_EQ(layer, c.layer) << c.map;
    }
    // A missing layer (7, 1) and a missing prop (8, 0) both give 0, which is also the ground's
    // index, so 0 doubles as "not found".
    EXPECT_EQ(PathFindPropMap(path, 5, 0), 1u);
    EXPECT_EQ(PathFindPropMap(path, 5, 1), 2u);
    EXPECT_EQ(PathFindPropMap(path, 7, 0), 3u);
    EXPECT_EQ(PathFindPropMap(path, 7, 1), 0u);
    EXPECT_EQ(PathFindPropMap(path, 8, 0), 0u);
    PathDestroy(path);
}

TEST(PathLoad, PlanePastTheMapsAnswersAsTheGroundAfterLogging) {
    LogQueue* log = LogQueueCreate(0);
    PathState* path = PathFixtureLoad(Bridge());
    uint32_t prop = 0, layer = 0;
    // Plane 3 is the first index past maps 0 to 2.
    PathGetProp(path, 3, &prop, &layer);
    EXPECT_EQ(prop, PATH_NONE);
    EXPECT_EQ(layer, PATH_NONE);
    const auto lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 2u);
    // The guid is the one PathFixtureLoad passes, not kGuid.
    EXPECT_NE(lines[0].find("PathGetProp: Map=3 (guid=00000001-00000002-00000003-00000004)"), std::string::npos);
    EXPECT_NE(lines[1].find("PathGetProp: mission="), std::string::npos);
    PathDestroy(path);
    LogQueueDestroy(log);
}

TEST(PathLoad, PortalsPairInEitherOrderAndALoneOneStaysUnpaired) {
    for (bool reversed : {false, true}) {
        PathFixture f = Bridge();
        if (reversed)
            f.portals = {{1, 0, 600, 100, 300}, {0, 1, 400, 100, 300}};
        f.maps.push_back(PathFixtureMap{{{0, 700, 100, 800}}, 3});
        // One fixture portal yields two records, so map 3 ends up with two portals that are each
        // other's partner.
        f.portals.push_back({3, 3, 50, 700, 800});  // both halves in map 3
        PathRecData rec = PathFixtureBuild(f);
        // The portal to map 3 in map 0 lacks its partner there.
        rec.maps[0].portals.push_back(PathRecPortal{0, 0, 2, 77, 1});
        const std::vector<uint8_t> bytes = PathFixtureWrite(rec);
        PathState* path = Load(bytes);
        ASSERT_TRUE(path);
        const PathStaticData& d = *path->staticData;
        for (uint32_t m = 0; m < 2; ++m)
            for (uint32_t i = 0; i < d.map[m].portalCount; ++i) {
                const PathPortal& p = d.map[m].portals[i];
                // Only the record added by hand targets map 2, and map 2 has no portal leading
                // back, so its pair must stay null.
                if (p.targetMap == 2) {
                    EXPECT_FALSE(p.pair);
                    continue;
                }
                ASSERT_TRUE(p.pair) << m << " " << i;
                // Pairing must be mutual: following pair twice returns to the same portal object,
                // whichever half came first in the chunk.
                EXPECT_EQ(p.pair->pair, &p);
                EXPECT_EQ(p.pair->ownMap, p.targetMap);
                EXPECT_EQ(p.ownMap, m);
                EXPECT_GT(p.trapezoidCount, 0u);
            }
        ASSERT_EQ(d.map[3].portalCount, 2u);
        EXPECT_EQ(d.map[3].portals[0].pair, &d.map[3].portals[1]);
        PathDestroy(path);
    }
}

// Ids must be unique over all maps, not just within one. In each map the X nodes come first and
// the sinks last, so map 1 starts one past map 0's last sink. Trapezoid ids count on in the same
// way: with 6 trapezoids in map 0, map 1 would begin at 6.
TEST(PathLoad, NodeIdsAndTrapezoidIdsContinueAcrossMaps) {
    PathState* path = PathFixtureLoad(Bridge());
    const PathStaticData& d = *path->staticData;
    const PathMap& m0 = d.map[0];
    const PathMap& m1 = d.map[1];
    EXPECT_EQ(m0.xNodes[0].id, 1u);
    ASSERT_GT(m0.sinkNodeCount, 0u);
    EXPECT_EQ(m1.xNodes[0].id, m0.sinkNodes[m0.sinkNodeCount - 1].id + 1);
    EXPECT_EQ(m1.trapezoids[0].id, m0.trapezoidCount);
    EXPECT_EQ(d.trapezoidTotal, m0.trapezoidCount + m1.trapezoidCount + d.map[2].trapezoidCount);
    PathDestroy(path);
}

TEST(PathLoad, SeedsWithTheDoubledByteCountAreRead) {
    PathRecData rec = PathFixtureBuild(Bridge());
    rec.maps[1].seeds = {{450, 150}, {550, 250}};
    PathState* path = Load(PathFixtureWrite(rec));
    ASSERT_TRUE(path);
    ASSERT_EQ(path->staticData->map[1].seedCount, 2u);
    // The second seed is the one checked, because its place depends on the first having been read
    // at the right size.
    EXPECT_EQ(path->staticData->map[1].seeds[1].x, 550);
    PathDestroy(path);
}

TEST(PathLoad, SyncFlag) {
    PathFixture f = Bridge();
    f.mismatch = 1;
    PathState* path = PathFixtureLoad(f);
    EXPECT_FALSE(PathIsInSync(path));
    PathDestroy(path);
}

TEST(PathLoad, DamagedChunksAreRefused) {
    // Ordered comparisons with NaN are false, so a range check that only looks for "too small" or
    // "too large" would let it pass.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(PathRecData&)> damage;
    };
    // Each entry spoils one thing in an otherwise valid record, and the bytes are written
    // afterwards, so the framing stays intact and only the content checks can refuse it. Bounds
    // are tried at the edge where it matters: with three maps, portal target 3 is the first bad
    // one and four props are one too many. X node children are plain indices, with 0x40000000
    // added for a Y node and 0x80000000 for a sink.
    const Case cases[] = {
        {"fast-save sequence", [](PathRecData& r) { r.sequence = PATH_SEQUENCE_FAST_SAVE; }},
        {"neighbour index", [](PathRecData& r) { r.maps[0].trapezoids[0].neighbour[0] = 999; }},
        {"second neighbour alone", [](PathRecData& r) { r.maps[1].trapezoids[0].neighbour[1] = 0; }},
        {"portal index", [](PathRecData& r) { r.maps[0].trapezoids[0].portalLeft = 40; }},
        {"vertex index", [](PathRecData& r) { r.maps[0].xNodes[0].a = 1000; }},
        {"X child", [](PathRecData& r) { r.maps[0].xNodes[0].left = 500; }},
        {"Y child", [](PathRecData& r) { r.maps[0].xNodes[0].left = 0x40000000 + 500; }},
        {"sink child", [](PathRecData& r) { r.maps[0].xNodes[0].left = 0x80000000 + 500; }},
        {"sink index", [](PathRecData& r) { r.maps[0].sinks[0] = 500; }},
        {"portal list index", [](PathRecData& r) { r.maps[0].portalList[0] = 500; }},
        {"portal run", [](PathRecData& r) { r.maps[0].portals[0].count = 50; }},
        {"portal target", [](PathRecData& r) { r.maps[0].portals[0].target = 3; }},
        {"root kind", [](PathRecData& r) { r.maps[0].rootKind = 3; }},
        {"float", [nan](PathRecData& r) { r.maps[0].trapezoids[1].xLowLeft = nan; }},
        {"infinite vertex", [](PathRecData& r) { r.maps[0].vertices[0].x = INFINITY; }},
        {"edge order y", [](PathRecData& r) { std::swap(r.maps[0].trapezoids[0].yLow, r.maps[0].trapezoids[0].yHigh); }},
        {"edge order x", [](PathRecData& r) { r.maps[0].trapezoids[0].xLowLeft = 1e6f; }},
        {"props past maps", [](PathRecData& r) { r.props.resize(4); }},
        {"obstacle", [nan](PathRecData& r) { r.obstacles.obstacles[0].radius = nan; }},
    };
    for (const Case& c : cases) {
        PathFixture f = Bridge();
        // The "obstacle" case writes to obstacles[0], so one must exist.
        f.obstacles = {{100, 100, 20}};
        PathRecData rec = PathFixtureBuild(f);
        c.damage(rec);
        // A fresh queue per case lets the count below belong to this load alone: one line for each
        // refusal.
        LogQueue* log = LogQueueCreate(0);
        PathState* path = Load(PathFixtureWrite(rec));
        EXPECT_FALSE(path) << c.name;
        if (path)
            PathDestroy(path);
        EXPECT_EQ(TestLogTake(log).size(), 1u) << c.name;
        LogQueueDestroy(log);
    }
}

TEST(PathLoad, EveryTruncationAndWrongTagIsRefused) {
    PathFixture f = Bridge();
    f.obstacles = {{100, 100, 20}, {900, 50, 5}};
    const std::vector<uint8_t> bytes = PathFixtureWrite(PathFixtureBuild(f));
    LogQueue* log = LogQueueCreate(0);
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The empty prefix is passed with a null pointer, so size 0 must be handled before the
        // data is touched.
        PathState* path = PathLoad(kGuid, n, n ? bytes.data() : nullptr, nullptr);
        EXPECT_FALSE(path) << n;
        if (path)
            PathDestroy(path);
    }
    // The full chunk still loads, which shows that the missing bytes caused the refusals above.
    PathState* whole = Load(bytes);
    EXPECT_TRUE(whole);
    PathDestroy(whole);
    // Each tag byte changed: walk the sub-chunk heads of the top level.
    for (size_t at : {size_t(12), size_t(12 + 5 + 2)}) {
        std::vector<uint8_t> bad = bytes;
        // Flipping one bit always changes the byte, whatever its value, and the copy is renewed so
        // that only one tag is wrong at a time.
        bad[at] ^= 0x20;
        EXPECT_FALSE(Load(bad)) << at;
    }
    // A count far larger than the data.
    std::vector<uint8_t> big = bytes;
    // Sets the lowest and highest byte of the little-endian count, making it at least 0x7f0000ff,
    // over two billion entries.
    big[12 + 5 + 2 + 5] = 0xff;
    big[12 + 5 + 2 + 5 + 3] = 0x7f;
    EXPECT_FALSE(Load(big));
    TestLogTake(log);
    LogQueueDestroy(log);
}

}  // namespace
