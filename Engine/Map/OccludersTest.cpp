// Occlusion quads: the payload's checks, the near gather's radius, and the
// ball tree against a linear scan (also when every centroid coincides).
#include "Engine/Map/Occluders.h"

#include "Engine/Map/MapTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Room for five points, one more than the loader takes, so that a record with too many can be
// written.
struct Quad {
    uint8_t points;
    MathVec3 p[5];
};

// Lays out magic at byte 0, version at 4, section tag at 8, section size at 9, record count at 13
// and the first record at 15; the tests that spoil single bytes rely on these offsets. With end
// false the closing sub-chunk is left out.
std::vector<uint8_t> Payload(const std::vector<Quad>& quads, bool end = true) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, OCCLUDERS_MAGIC);
    TestPutLe32(&out, OCCLUDERS_VERSION);
    std::vector<uint8_t> body = {uint8_t(quads.size()), uint8_t(quads.size() >> 8)};
    for (const Quad& q : quads) {
        body.push_back(q.points);
        TestPutLe32(&body, 77);
        for (uint8_t i = 0; i < q.points; ++i) {
            TestPutF32(&body, q.p[i].x);
            TestPutF32(&body, q.p[i].y);
            TestPutF32(&body, q.p[i].z);
        }
    }
    out.push_back(0);
    TestPutLe32(&out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (end) {
        out.push_back(255);
        TestPutLe32(&out, 0);
    }
    return out;
}

// An upright square with its centroid at (x, y, -side), since two corners lie at z = 0 and two at
// -2 * side. The fifth point stays zero.
Quad Square(float x, float y, float side = 10) {
    return {4, {{x - side, y, 0}, {x + side, y, 0}, {x + side, y, -2 * side}, {x - side, y, -2 * side}}};
}

MapOccluders* Load(const std::vector<uint8_t>& bytes) {
    return OccludersLoad(uint32_t(bytes.size()), bytes.data());
}

// Covers both ways to an empty set, a payload with count 0 and OccludersCreate; in each the tree
// is still empty after the rebuild and the query returns early.
TEST(Occluders, EmptySetGathersNothing) {
    MapOccluders* set = Load(Payload({}));
    ASSERT_TRUE(set);
    TArray<MathVec3> corners;
    EXPECT_EQ(OccludersGatherNear(set, {0, 0, 0}, &corners), 0u);
    EXPECT_EQ(corners.Count(), 0u);
    OccludersDestroy(set);
    MapOccluders* created = OccludersCreate();
    EXPECT_EQ(OccludersGatherNear(created, {0, 0, 0}, &corners), 0u);
    OccludersDestroy(created);
}

TEST(Occluders, ACentroidExactlyAtTheRadiusIsIncluded) {
    // Centroids at (0, 0, -10), (20000, 0, -10) and (20001, 0, -10).
    MapOccluders* set = Load(Payload({Square(0, 0), Square(20000, 0), Square(20001, 0)}));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->occluders[1].centroid.x, 20000.0f);
    EXPECT_EQ(set->occluders[1].centroid.z, -10.0f);
    TArray<MathVec3> corners;
    // 20,000 squared is 400,000,000, which a float holds exactly, so the <= in the query takes the
    // second quad and leaves out the third, one unit farther.
    EXPECT_EQ(OccludersGatherNear(set, {0, 0, -10}, &corners), 2u);
    EXPECT_EQ(corners.Count(), 8u);
    OccludersDestroy(set);
}

TEST(Occluders, MalformedPayloadsAreRefused) {
    Quad triangle = Square(0, 0);
    triangle.points = 3;
    Quad five = Square(0, 0);
    five.points = 5;
    std::vector<uint8_t> wrongMagic = Payload({Square(0, 0)});
    wrongMagic[0] ^= 1;
    std::vector<uint8_t> wrongVersion = Payload({Square(0, 0)});
    wrongVersion[4] = 2;
    std::vector<uint8_t> truncated = Payload({Square(0, 0)});
    // The closing sub-chunk is five bytes, so cutting seven also takes the last two bytes of the
    // record's final float.
    truncated.erase(truncated.end() - 7, truncated.end());
    std::vector<uint8_t> overCount = Payload({Square(0, 0)});
    // The section still holds one record, so the second finds no bytes left.
    overCount[13] = 2;  // claims two records
    const std::vector<uint8_t> kCases[] = {Payload({triangle}), Payload({five}), Payload({Square(0, 0)}, false),
                                           wrongMagic, wrongVersion, truncated, overCount, {}};
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(Load(kCases[i]), nullptr) << i;
}

TEST(Occluders, TheBallTreeAgreesWithALinearScan) {
    std::mt19937 rng(114);
    std::uniform_real_distribution<float> coord(-60000.0f, 60000.0f);
    for (int round = 0; round < 20; ++round) {
        std::vector<Quad> quads;
        const int n = 1 + int(rng() % 2000);
        for (int i = 0; i < n; ++i)
            quads.push_back(Square(coord(rng), coord(rng), 5 + float(rng() % 50)));
        MapOccluders* set = Load(Payload(quads));
        ASSERT_TRUE(set);
        for (int k = 0; k < 10; ++k) {
            const MathVec3 q = {coord(rng), coord(rng), -float(rng() % 1000)};
            const float r = float(rng() % 40000);
            TArray<uint32_t> found;
            OccludersQuery(set, q, r, &found);
            std::vector<uint32_t> got(found.Ptr(), found.Ptr() + found.Count());
            // The tree reports in walk order and the scan in index order.
            std::sort(got.begin(), got.end());
            std::vector<uint32_t> expect;
            for (uint32_t i = 0; i < set->occluders.size(); ++i) {
                const MathVec3& c = set->occluders[i].centroid;
                // Uses the stored centroids and the query's own squared comparison, so that a
                // mismatch points to the tree or its pruning.
                const float d2 = (c.x - q.x) * (c.x - q.x) + (c.y - q.y) * (c.y - q.y) + (c.z - q.z) * (c.z - q.z);
                if (d2 <= r * r)
                    expect.push_back(i);
            }
            ASSERT_EQ(got, expect) << "round " << round;
        }
        OccludersDestroy(set);
    }
}

TEST(Occluders, CoincidentCentroidsDoNotExhaustTheStack) {
    // 65,535 is the largest count the u16 field can hold. All distances tie, so each insertion
    // goes right past every full node, and the tree becomes a chain of 32,768 nodes, two occluders
    // in each but the last.
    std::vector<Quad> quads(65535, Square(100, 100));
    MapOccluders* set = Load(Payload(quads));
    ASSERT_TRUE(set);
    TArray<MathVec3> corners;
    EXPECT_EQ(OccludersGatherNear(set, {0, 0, 0}, &corners), 65535u);
    OccludersDestroy(set);
}

}  // namespace
