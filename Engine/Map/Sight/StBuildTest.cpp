// The line-of-sight build: solid vertices, the tree's splits and the
// blobs, read back by the import and queried.
#include "Engine/Map/Sight/StBuild.h"
#include "Engine/Map/Sight/StInt.h"
#include "Engine/Map/Sight/StTestUtil.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

// The square is centred on the origin, so the root's first split falls at x 0; the tree tests
// place their boxes around that line.
const MathRect kRect = {-3072, -3072, 3072, 3072};

// What FakeReader serves, by model name. A name with no entry reads as a model without collision
// data.
std::map<std::u16string, std::vector<StTestSolid>> g_models;
std::set<std::u16string> g_mismatched;

// Stands in for the model files' reader. It appends one flag word and one plane count per solid
// and puts the planes of all solids end to end, so a consumer has to walk the counts to find where
// each solid's planes begin.
bool FakeReader(const char16_t name[], std::vector<uint32_t>* flags, std::vector<uint32_t>* counts,
                std::vector<std::array<float, 4>>* planes) {
    auto it = g_models.find(name);
    if (it == g_models.end())
        return false;
    for (const StTestSolid& solid : it->second) {
        flags->push_back(solid.flags);
        counts->push_back(uint32_t(solid.planes.size()));
        planes->insert(planes->end(), solid.planes.begin(), solid.planes.end());
    }
    // One flag word too many: a single box then yields two flag words but one plane count, which
    // is the disagreement the mismatch test needs.
    if (g_mismatched.count(name))
        flags->push_back(8);
    return true;
}

class StBuildTest : public testing::Test {
protected:
    void SetUp() override {
        StSetSolidReader(FakeReader);
        g_models.clear();
        g_mismatched.clear();
        g_models[u"box"] = {StTestBox({-10, -10, -10}, {10, 10, 10})};
    }
    // The reader is global state, so it is put back here; otherwise later tests would go on
    // reading g_models.
    void TearDown() override { StSetSolidReader(nullptr); }

    // Builds and imports; the blobs stay for inspection.
    MapSight* Build(const std::vector<StSource>& sources) {
        TArray<StSource> list;
        for (const StSource& s : sources)
            list.Add(s);
        // A test may build twice. Starting from empty arrays keeps root offset 0 and every child
        // offset relative to the newest tree.
        tree.SetCount(0);
        placements.SetCount(0);
        models.SetCount(0);
        StBuild(list, kRect, &tree, &placements, &models);
        StTestBlobs blobs;
        blobs.tree.assign(tree.begin(), tree.end());
        blobs.placements.assign(placements.begin(), placements.end());
        blobs.models.assign(models.begin(), models.end());
        // Going through the payload and StImport means each build is also checked by the import's
        // validation; a null result says the blobs were refused. The caller must destroy the
        // returned sight.
        const std::vector<uint8_t> payload = StTestPayload(blobs);
        return StImport(kRect, uint32_t(payload.size()), payload.data());
    }
    // Reads the fixture's own copy of the tree, so it works whether or not the sight still exists.
    // A node holds its child offsets at bytes 0 and 4, its index count at byte 12 and the indices
    // from byte 16.
    uint32_t NodeCount(uint32_t offset) const { return ByteGetLe32(tree.Ptr() + offset + 12); }
    // Offsets count from the start of the tree blob. As the root sits at 0, a result of 0 means
    // there is no child.
    uint32_t Child(uint32_t offset, int c) const { return ByteGetLe32(tree.Ptr() + offset + 4 * uint32_t(c)); }

    TArray<uint8_t> tree, placements, models;
};

StSource At(float x, float y, const char16_t* name = u"box", float scale = 1, uint32_t key = ST_NO_KEY) {
    return {name, {x, y, 0}, {0, 1, 0}, {0, 0, -1}, scale, key};
}

TEST_F(StBuildTest, BoxHasEightCorners) {
    std::vector<std::array<double, 3>> vertices;
    const StTestSolid box = StTestBox({-1, -2, -3}, {4, 5, 6});
    // Six faces give 20 triples. The 12 that contain two opposite faces have a zero determinant
    // and are dropped, which leaves one triple for each of the 8 corners.
    StSolidVertices(box.planes.data(), 6, &vertices);
    ASSERT_EQ(vertices.size(), 8u);
    // The set would shrink if a corner were reported twice, so both sizes have to be 8.
    std::set<std::array<double, 3>> distinct(vertices.begin(), vertices.end());
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_TRUE(distinct.count({-1, -2, -3}));
    EXPECT_TRUE(distinct.count({4, 5, 6}));
}

TEST_F(StBuildTest, PlacedBoxesBlockWhereTheyStand) {
    // Turned a quarter and doubled: the box covers x 80..120, y 180..220.
    StSource turned = At(100, 200, u"box", 2, 5);
    turned.forward = {1, 0, 0};
    MapSight* sight = Build({turned, At(-500, -500)});
    ASSERT_TRUE(sight);
    float fraction = 1;
    EXPECT_TRUE(StQuery(sight, {0, 200, 0}, {200, 200, 0}, 0, &fraction, 0));
    // The segment runs from x 0 to 200 and enters the box at x 80, hence 80 / 200 = 0.4. The next
    // query, at y 225, passes just beyond the box's edge at 220.
    EXPECT_NEAR(fraction, 0.4f, 1e-5);
    EXPECT_FALSE(StQuery(sight, {0, 225, 0}, {200, 225, 0}, 0, &fraction, 0));
    EXPECT_TRUE(StQuery(sight, {-600, -500, 0}, {0, -500, 0}, 0, &fraction, 0));
    // This box spans x -510 to -490, so a line starting at -600 travels 90 of its 600 units before
    // the block.
    EXPECT_NEAR(fraction, 90.0f / 600.0f, 1e-5);
    StDestroy(sight);
}

TEST_F(StBuildTest, NoSolidsGiveOneEmptyRoot) {
    // The first two normals are parallel, so the only triple of planes has a zero determinant and
    // the solid gets no vertices. It must be left out just like a model the reader knows nothing
    // of.
    g_models[u"open"] = {StTestSolid{8, {{1, 0, 0, 0}, {-1, 0, 0, -5}, {0, 1, 0, 0}}}};
    MapSight* sight = Build({At(0, 0, u"nothing"), At(10, 10, u"open")});
    ASSERT_TRUE(sight);
    // Even with nothing to place, the tree is one 16-byte node without indices, not an empty blob.
    EXPECT_EQ(tree.Count(), 16u);
    EXPECT_EQ(NodeCount(0), 0u);
    EXPECT_EQ(placements.Count(), 0u);
    EXPECT_EQ(models.Count(), 0u);
    StDestroy(sight);
}

TEST_F(StBuildTest, MismatchedSolidListsLeaveTheModelOut) {
    g_models[u"odd"] = g_models[u"box"];
    g_mismatched.insert(u"odd");
    LogQueue* log = LogQueueCreate(0);
    MapSight* sight = Build({At(0, 0, u"odd")});
    LogQueueDestroy(log);
    ASSERT_TRUE(sight);
    EXPECT_EQ(placements.Count(), 0u);
    StDestroy(sight);
}

TEST_F(StBuildTest, SixthSmallPlacementSplitsALeaf) {
    std::vector<StSource> sources;
    // The boxes stand at x -2000, -1200, -400, 400 and 1200. Five still fit in the root, so it
    // stays a leaf.
    for (int i = 0; i < 5; ++i)
        sources.push_back(At(-2000.0f + 800 * float(i), 1000));
    MapSight* sight = Build(sources);
    ASSERT_TRUE(sight);
    EXPECT_EQ(NodeCount(0), 5u);
    EXPECT_EQ(Child(0, 0), 0u);
    StDestroy(sight);
    // The sixth box, at x 500, joins 400 and 1200 on the high side, which gives three on each
    // side. No box reaches within 10 of x 0, so none is counted twice.
    sources.push_back(At(500, -1000));
    sight = Build(sources);
    ASSERT_TRUE(sight);
    EXPECT_EQ(NodeCount(0), 0u);
    ASSERT_NE(Child(0, 0), 0u);
    // Split at x 0: three on the low side, three on the high side.
    EXPECT_EQ(NodeCount(Child(0, 0)), 3u);
    EXPECT_EQ(NodeCount(Child(0, 1)), 3u);
    EXPECT_EQ(placements.Count(), 6u * ST_PLACEMENT_BYTES);
    StDestroy(sight);
}

TEST_F(StBuildTest, StraddlingPlacementSitsInBothChildrenWrittenOnce) {
    std::vector<StSource> sources = {At(0, 500)};  // x -10..10 across the split at 0
    // These stand at x -2000, -1100, -200, 700 and 1600, clear of the split, so only the first
    // source belongs to both sides.
    for (int i = 0; i < 5; ++i)
        sources.push_back(At(-2000.0f + 900 * float(i), -1000));
    MapSight* sight = Build(sources);
    ASSERT_TRUE(sight);
    const uint32_t low = Child(0, 0), high = Child(0, 1);
    ASSERT_NE(low, 0u);
    // Looks for a placement index among a node's own indices, without descending into children.
    auto holds = [&](uint32_t node, uint32_t index) {
        for (uint32_t i = 0; i < NodeCount(node); ++i)
            if (ByteGetLe32(tree.Ptr() + node + 16 + 4 * i) == index)
                return true;
        return false;
    };
    // Children 1 are written first: the straddler is met first there.
    EXPECT_TRUE(holds(high, 0));
    EXPECT_TRUE(holds(low, 0));
    // The leaves refer to seven placements, four low and three high, but the straddler's record is
    // shared, so six are stored.
    EXPECT_EQ(placements.Count(), 6u * ST_PLACEMENT_BYTES);
    float fraction = 1;
    EXPECT_TRUE(StQuery(sight, {-100, 500, 0}, {100, 500, 0}, 0, &fraction, 0));
    StDestroy(sight);
}

TEST_F(StBuildTest, CoincidentFlatPlacementsStopSplitting) {
    g_models[u"sheet"] = {StTestBox({-10, 0, -10}, {10, 0, 0})};
    // Eight placements are more than the five a leaf held above, and no split can separate
    // coincident ones. The test is that the build comes to an end and its blobs import.
    std::vector<StSource> sources(8, At(100, 100));
    for (StSource& s : sources)
        s.scale = 0;  // every placement collapses onto one point
    MapSight* sight = Build(sources);
    ASSERT_TRUE(sight);
    StDestroy(sight);
}

TEST_F(StBuildTest, PropsWithFlag80NeverBlock) {
    PrSetOutlineReader(PrTestOutlineReader);
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[0].position = {0, 0, 0};
    payload.props[1].position = {100, 0, 0};
    payload.props[1].flags = PR_FLAG_NO_SIGHT;
    // Gives key 12 to prop 0, the one that stays; the key has to survive the way from prop to
    // placement.
    payload.keys = {{12, 0}};
    const std::u16string names = PrTestNames({u"box"});
    const std::vector<uint8_t> stripped = PrTestStripped(payload);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated));
    PrSetOutlineReader(nullptr);
    MapProps* props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), names.c_str(), true);
    ASSERT_TRUE(props);
    // The smallest stripped payload: four signature bytes, version 2 as a little-endian word and
    // the end tag 255.
    const uint8_t header[] = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0, 255};
    TArray<uint8_t> out;
    ASSERT_TRUE(StBloat(kRect, sizeof header, header, props, &out));
    MapSight* sight = StImport(kRect, out.Count(), out.Ptr());
    ASSERT_TRUE(sight);
    ASSERT_EQ(sight->placements.size(), 1u);
    EXPECT_EQ(sight->placements[0].key, 12u);
    float fraction = 1;
    // The line passes through (100, 0), the centre of the flagged prop, and must stay open. The
    // next one passes through the origin, where the unflagged prop blocks.
    EXPECT_FALSE(StQuery(sight, {50, -50, -1}, {150, 50, -1}, 0, &fraction, 0));
    EXPECT_TRUE(StQuery(sight, {-50, 0, -1}, {50, 0, -1}, 0, &fraction, 0));
    StDestroy(sight);
    PrDestroy(props);
}

// The query descends the built tree nearest region first and stops short of
// regions beyond the nearest hit: over many placements in a deep tree its
// answer is the nearest hit of every placement, tested one by one.
TEST_F(StBuildTest, QueryThroughADeepTreeFindsTheNearestHitOfEveryPlacement) {
    // A fixed seed keeps the scene the same from run to run, so a failing index can be looked at
    // again.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> xy(-3000, 3000), turn(0, 6.2831853f), scale(0.5f, 3.0f);
    std::vector<StSource> sources;
    for (int i = 0; i < 3000; ++i) {
        const float a = turn(rng);
        sources.push_back({u"box", {xy(rng), xy(rng), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, -1}, scale(rng),
                           ST_NO_KEY});
    }
    MapSight* sight = Build(sources);
    ASSERT_TRUE(sight);
    ASSERT_GT(tree.Count(), 1000u);  // a deep tree, not one leaf
    // Heights stay within 9 of the ground plane, while a box at scale 0.5 reaches only 5 up and
    // down. Some lines therefore pass over small boxes that they cross in plan.
    std::uniform_real_distribution<float> length(20, 2500), z(-9, 9);
    int blocked = 0;
    for (int i = 0; i < 2000; ++i) {
        const MathVec3 a = {xy(rng), xy(rng), z(rng)};
        const float t = turn(rng), l = length(rng);
        const MathVec3 b = {a.x + l * std::cos(t), a.y + l * std::sin(t), z(rng)};
        float nearest = 1;
        for (const StPlacement& p : sight->placements) {
            // Takes a world point into the placement's model space, where the solid's planes are
            // stored.
            auto to = [&p](const MathVec3& v) {
                return MathVec3{p.rows[0][0] * v.x + p.rows[0][1] * v.y + p.rows[0][2] * v.z + p.rows[0][3],
                                p.rows[1][0] * v.x + p.rows[1][1] * v.y + p.rows[1][2] * v.z + p.rows[1][3],
                                p.rows[2][0] * v.x + p.rows[2][1] * v.y + p.rows[2][2] * v.z + p.rows[2][3]};
            };
            // A model starts with its solid count, followed by solid offsets that count from the
            // start of the blob. The box has one solid, so the word at +4 is enough; its planes
            // follow a flag word and a plane count, hence +8 below.
            const uint8_t* solid = sight->models.data() + ByteGetLe32(sight->models.data() + p.model + 4);
            float hit = 1;
            // The transform is affine, so a fraction along the segment is the same in model and
            // world space, and hits from differently scaled placements compare directly.
            if (StSegmentSolid(solid + 8, ByteGetLe32(solid + 4), to(a), to(b), &hit))
                nearest = std::min(nearest, hit);
        }
        // A value no query can return: an open line must have it overwritten with 1.
        float fraction = 7;
        EXPECT_EQ(StQuery(sight, a, b, 0, &fraction, 0), nearest < 1) << i;
        EXPECT_FLOAT_EQ(fraction, nearest) << i;
        blocked += nearest < 1;
    }
    // Both bounds keep the comparison meaningful: of 2000 lines, more than 400 are blocked and
    // more than 100 are open.
    EXPECT_GT(blocked, 400);
    EXPECT_LT(blocked, 1900);
    StDestroy(sight);
}

TEST_F(StBuildTest, BloatWritesTheSectionsOrRefuses) {
    const uint8_t stripped[] = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0, 255};
    MapProps* props = PrCreate(kRect);
    TArray<uint8_t> out;
    // Props that exist but are empty are valid input and give an importable payload; only a null
    // pointer is refused, as checked below.
    ASSERT_TRUE(StBloat(kRect, sizeof stripped, stripped, props, &out));
    MapSight* sight = StImport(kRect, out.Count(), out.Ptr());
    ASSERT_TRUE(sight);
    StDestroy(sight);
    LogQueue* log = LogQueueCreate(0);
    out.SetCount(0);
    // Length 8 ends right after the version, so the end tag is missing.
    EXPECT_FALSE(StBloat(kRect, 8, stripped, props, &out));
    uint8_t badVersion[sizeof stripped];
    memcpy(badVersion, stripped, sizeof stripped);
    badVersion[4] = 3;
    EXPECT_FALSE(StBloat(kRect, sizeof badVersion, badVersion, props, &out));
    EXPECT_FALSE(StBloat(kRect, sizeof stripped, stripped, nullptr, &out));
    LogQueueDestroy(log);
    PrDestroy(props);
}

}  // namespace
