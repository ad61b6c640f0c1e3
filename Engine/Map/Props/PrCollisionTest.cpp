// The collision build: outlines placed per prop with their own group and
// portal ids, straight runs merged, rounding, and missing model files.
#include "Engine/Map/Props/PrCollision.h"
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const MathRect kRect = {-6144, -6144, 6144, 6144};

class PrCollisionTest : public testing::Test {
protected:
    void SetUp() override {
        PrSetOutlineReader(PrTestOutlineReader);
        g_prTestModels.clear();
    }
    void TearDown() override { PrSetOutlineReader(nullptr); }

    static MapProps* BloatAndImport(const PrTestPayload& payload, const std::u16string& names) {
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> out;
        if (!PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &out))
            return nullptr;
        return PrDataImport(kRect, out.Count(), out.Ptr(), names.c_str(), true);
    }
};

// A wall of one group with a portal on its first edge into group 2.
PrTestModel Wall() {
    PrTestModel wall;
    wall.outline = {
        {1, 0, 1, 2, -100, -10, 0}, {1, 0, 0, 0, 100, -10, 0}, {1, 0, 0, 0, 100, 10, 0}, {1, 2, 0, 0, -100, 10, 0},
        {2, 0, 0, 0, 0, 20, 0},     {2, 0, 0, 0, 10, 20, 0},   {2, 2, 0, 0, 10, 30, 0},
    };
    wall.factor = 1.5f;
    return wall;
}

TEST_F(PrCollisionTest, TwoPropsOfOneModelGetTheirOwnIds) {
    g_prTestModels[u"wall.mdl"] = Wall();
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[0].position = {1000, 0, 0};
    payload.props[1].position = {-1000, 0, 0};
    payload.props[1].scaleCode = 255;
    MapProps* props = BloatAndImport(payload, PrTestNames({u"Wall.mdl"}));
    ASSERT_TRUE(props);
    // Radius field: scale x factor.
    uint32_t groupCount = 0;
    const uint16_t* groups = PrGetCollisionGroups(props, &groupCount);
    ASSERT_EQ(groupCount, 5u);
    EXPECT_EQ(groups[0], 0u);
    EXPECT_EQ(groups[1], 0u);
    EXPECT_EQ(groups[2], 0u);
    EXPECT_EQ(groups[3], 1u);
    EXPECT_EQ(groups[4], 1u);
    TArray<PrCollisionPoint> points;
    TArray<MathVec2> portals;
    PrGetCollisionPoints(props, &points, &portals);
    ASSERT_EQ(points.Count(), 14u);  // all grouped: array B, in prop order
    EXPECT_EQ(points[0].group, 1u);
    EXPECT_EQ(points[0].flags, 4u);
    EXPECT_EQ(points[0].portal, 1u);
    EXPECT_EQ(points[0].otherGroup, 2u);
    EXPECT_EQ(points[4].group, 2u);
    EXPECT_EQ(points[7].group, 3u);
    EXPECT_EQ(points[7].portal, 2u);
    EXPECT_EQ(points[7].otherGroup, 4u);
    // Portal points come only from ungrouped points.
    EXPECT_EQ(portals.Count(), 0u);
    PrDestroy(props);
}

TEST_F(PrCollisionTest, FlagOneKeepsOnlyTheRecordsOwnOutline) {
    g_prTestModels[u"wall.mdl"] = Wall();
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    payload.props[0].flags = PR_FLAG_NO_OUTLINE;
    payload.props[0].position = {50, 60, 0};
    payload.props[0].outline = {{0, 0}, {10, 0}, {10, 10}};
    MapProps* props = BloatAndImport(payload, PrTestNames({u"Wall.mdl"}));
    ASSERT_TRUE(props);
    ASSERT_EQ(props->collisionPoints.Count(), 3u);
    EXPECT_EQ(props->collisionPoints[1].x, 60.0f);
    EXPECT_EQ(props->collisionPoints[1].y, 60.0f);
    EXPECT_EQ(props->collisionPoints[0].flags, 0u);
    EXPECT_EQ(props->collisionPoints[2].flags, 2u);
    EXPECT_EQ(props->collisionGroups.Count(), 0u);
    PrDestroy(props);
}

TEST_F(PrCollisionTest, StraightRunsReduceToTheirEnds) {
    TArray<PrOutlinePoint> out;
    const PrOutlinePoint run[] = {
        {0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 10, 0.5f, 0}, {0, 0, 0, 0, 20, -0.5f, 0}, {0, 0, 0, 0, 30, 0, 0},
        {0, 0, 0, 0, 40, 5, 0}, {0, 1, 0, 0, 50, 0, 0},    {0, 0, 0, 0, 60, 0, 0},     {0, 2, 0, 0, 70, 0, 0},
    };
    PrOutlineSimplify(run, 8, &out);
    // 10 and 20 lie within 2 of the lines from 0 to the point after them;
    // 30 lies 3.7 off the line from 0 to 40; 50 (flag 1) is kept and stops
    // the run; 60 has only one point after it.
    std::vector<float> xs;
    for (const PrOutlinePoint& p : out)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 30, 40, 50, 60, 70}));
    // A point of another group is never merged.
    const PrOutlinePoint mixed[] = {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 20, 0, 0}};
    out.SetCount(0);
    PrOutlineSimplify(mixed, 3, &out);
    EXPECT_EQ(out.Count(), 3u);
}

TEST_F(PrCollisionTest, ForwardPlacesAndRoundsHalvesAwayFromZero) {
    PrOutlineBuilder builder;
    const PrOutlinePoint points[] = {{0, 0, 0, 0, 3, 7, 2}, {0, 2, 0, 0, 0.25f, -0.25f, 0}};
    // Forward (1, 0): model (x, y) to world (y, -x) around the position.
    PrOutlineAdd(&builder, 0, {100, 200, 10}, 1, 0, 1, points, 2);
    ASSERT_EQ(builder.ungrouped.Count(), 2u);
    EXPECT_EQ(builder.ungrouped[0].x, 107.0f);
    EXPECT_EQ(builder.ungrouped[0].y, 197.0f);
    EXPECT_EQ(builder.ungrouped[0].z, 12.0f);
    // (-0.25, -0.25) x 2 + (0.5, 0.5): halves go away from zero.
    PrOutlineAdd(&builder, 0, {0.5f, -0.5f, 0}, 1, 0, 2, points + 1, 1);
    EXPECT_EQ(builder.ungrouped[2].x, 0.0f);
    EXPECT_EQ(builder.ungrouped[2].y, -1.0f);
}

TEST_F(PrCollisionTest, MissingModelFileFailsTheBloat) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    LogQueue* log = LogQueueCreate(0);
    EXPECT_FALSE(BloatAndImport(payload, PrTestNames({u"missing.mdl"})));
    const std::vector<std::string> lines = TestLogTake(log);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Prop FileExists: 00001234");
    LogQueueDestroy(log);
}

}  // namespace
