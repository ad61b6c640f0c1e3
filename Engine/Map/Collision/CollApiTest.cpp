// Collision outlines and their path-builder input.
#include "Engine/Map/Collision/CollApi.h"

#include "Engine/Map/MapTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Pt {
    int32_t x, y;
    uint8_t flags;
};

// Builds a payload whose header can disagree with its content: declared is written as the polygon
// count whatever is held, and totalExtra shifts the total point count. A polygon may have at most
// 255 points, as its count is one byte.
std::vector<uint8_t> CollPayload(uint16_t declared, const std::vector<std::vector<Pt>>& polygons, int totalExtra = 0) {
    uint32_t total = 0;
    for (const auto& p : polygons)
        total += uint32_t(p.size());
    std::vector<uint8_t> out;
    TestPutLe32(&out, 0xFA9A8550);
    out.push_back(0);
    out.push_back(uint8_t(declared));
    out.push_back(uint8_t(declared >> 8));
    // A negative extra works through unsigned wrap-around: 2 points with -1 give a total of 1.
    total += totalExtra;
    out.push_back(uint8_t(total));
    out.push_back(uint8_t(total >> 8));
    for (const auto& polygon : polygons) {
        out.push_back(uint8_t(polygon.size()));
        for (const Pt& p : polygon) {
            TestPutLe32(&out, uint32_t(p.x));
            TestPutLe32(&out, uint32_t(p.y));
            out.push_back(p.flags);
        }
    }
    return out;
}

TEST(CollApi, PolygonsAreReadOrRefusedWhole) {
    const std::vector<uint8_t> two = CollPayload(2, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{-4, 5, 1}}});
    MapCollision* coll = CollLoad(uint32_t(two.size()), two.data(), true);
    ASSERT_TRUE(coll);
    ASSERT_EQ(coll->polygons.Count(), 2u);
    // The first polygon holds points 0 to 2, so the second starts at 3.
    EXPECT_EQ(coll->polygons[1].first, 3u);
    EXPECT_EQ(coll->polygons[1].count, 1u);
    EXPECT_EQ(coll->points[3].x, -4.0f);
    EXPECT_EQ(coll->points[3].flags, 1u);
    CollFree(coll);

    const std::vector<uint8_t> none = CollPayload(0, {});
    coll = CollLoad(uint32_t(none.size()), none.data(), true);
    ASSERT_TRUE(coll);
    EXPECT_EQ(coll->polygons.Count(), 0u);
    CollFree(coll);

    // A loaded map's object is empty whatever the data.
    coll = CollLoad(3, two.data(), false);
    ASSERT_TRUE(coll);
    EXPECT_EQ(coll->points.Count(), 0u);
    CollFree(coll);

    // The payload is 9 + 28 + 10 = 47 bytes; dropping one leaves the last point with 8 of its 9
    // bytes.
    std::vector<uint8_t> cut = two;
    cut.pop_back();
    // Each entry fails a different check: no byte left for the second polygon's count, 2 points
    // against a total of 1, a short last point, and 8 bytes where the header needs 9.
    const std::vector<std::vector<uint8_t>> kBad = {
        CollPayload(2, {{{0, 0, 0}}}),             // 2 declared, 1 held
        CollPayload(1, {{{0, 0, 0}, {1, 1, 0}}}, -1),  // more points than the total
        cut,
        std::vector<uint8_t>(two.begin(), two.begin() + 8),
    };
    for (size_t i = 0; i < kBad.size(); ++i)
        EXPECT_FALSE(CollLoad(uint32_t(kBad[i].size()), kBad[i].data(), true)) << i;
}

TEST(CollApi, PathInputMarksFlaggedPointsAndTheirFollowers) {
    // The second polygon's last point is flagged: the third polygon's first
    // point adds a pair as well.
    const std::vector<uint8_t> payload =
        CollPayload(3, {{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {3, 0, 2}}, {{4, 0, 0}, {5, 0, 1}, {6, 0, 0}}});
    MapCollision* coll = CollLoad(uint32_t(payload.size()), payload.data(), true);
    ASSERT_TRUE(coll);
    TArray<CollPathVertex> vertices;
    TArray<CollPathPair> pairs;
    CollBuildPathInput(coll, &vertices, &pairs);
    // A null collision adds nothing, so the counts below are those of the first call alone.
    CollBuildPathInput(nullptr, &vertices, &pairs);
    ASSERT_EQ(vertices.Count(), 7u);
    // The fourth point has flag 2 and also ends its polygon, hence 0x14 + 2. Ids run on across
    // polygons.
    const uint32_t flags[7] = {0, 2, 0, 0x14 + 2, 0, 0xC, 2};
    const uint16_t ids[7] = {0, 0, 0, 0x8000, 0, 0x8001, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(vertices[i].flags, flags[i]) << i;
        EXPECT_EQ(vertices[i].id, ids[i]) << i;
    }
    const float one = 1.0f;
    uint32_t oneBits;
    memcpy(&oneBits, &one, 4);
    EXPECT_EQ(vertices[1].x, oneBits);
    std::vector<float> xs;
    for (const CollPathPair& p : pairs)
        xs.push_back(p.x);
    // The flagged points at 3 and 5 are each followed by their successor, 4 and 6; the first of
    // these successors lies in the next polygon.
    EXPECT_EQ(xs, (std::vector<float>{3, 4, 5, 6}));
    CollFree(coll);
}

TEST(CollApi, MoreFlaggedPointsThanIdsAreRefused) {
    // 0x8001 flagged points in polygons of 255.
    std::vector<std::vector<Pt>> polygons;
    // 0x8001 is 32769: 128 polygons of 255 points make 32640 and a last one holds the other 129.
    uint32_t left = 0x8001;
    while (left) {
        const uint32_t n = std::min<uint32_t>(left, 255);
        polygons.emplace_back(n, Pt{1, 1, 1});
        left -= n;
    }
    // The total point count is 16 bits: the payload stays within it.
    const std::vector<uint8_t> payload = CollPayload(uint16_t(polygons.size()), polygons);
    EXPECT_FALSE(CollLoad(uint32_t(payload.size()), payload.data(), true));
    // One point fewer leaves exactly COLL_MAX_FLAGGED, the largest number accepted, so the two
    // loads test both sides of the limit.
    polygons.back().pop_back();
    const std::vector<uint8_t> fits = CollPayload(uint16_t(polygons.size()), polygons);
    MapCollision* coll = CollLoad(uint32_t(fits.size()), fits.data(), true);
    ASSERT_TRUE(coll);
    CollFree(coll);
}

}  // namespace
