/*
 * Checks how outline records become segments, portal descriptors and points, and how start points
 * are snapped or refused. The record tests build small arrays with Rec, pass them to
 * PathCollectRecords and compare what it appended. Where log lines are expected, a queue is
 * created before the calls and Lines counts the matching lines taken from it afterwards.
 */
#include "Engine/Map/Path/PathBuild/PathCollect.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The pair id is 7 in every record, which lets the portal test see that it reaches the descriptor.
PathOutlineRecord Rec(float x, float y, uint32_t flags, uint32_t map = 1) {
    return PathOutlineRecord{x, y, 0, map, flags, 7, 0};
}

size_t Lines(LogQueue* q, const std::string& part) {
    const std::vector<std::string> lines = TestLogTake(q);
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST(PathCollect, EqualPointsGiveNoSegmentAndOneLine) {
    LogQueue* q = LogQueueCreate(0);
    // Records 0 and 1 coincide, so their segment is dropped, while 1 to 2 runs from (5, 5) down to
    // (9, 1) and keeps its direction.
    const PathOutlineRecord r[] = {Rec(5, 5, 0), Rec(5, 5, 0), Rec(9, 1, PATH_RECORD_END)};
    PathCollected out;
    PathCollectRecords(3, r, &out);
    ASSERT_EQ(out.segments.size(), 1u);  // only the second record's segment
    EXPECT_EQ(out.segments[0].x0, 5);
    EXPECT_EQ(Lines(q, "Degenerate pathing segment at (5, 5)"), 1u);
    LogQueueDestroy(q);
}

TEST(PathCollect, PortalSidesFollowTheSegmentsDirection) {
    struct Case {
        float ay, by;  // a above b keeps the records' order
        uint32_t open;
        uint8_t sides;
    };
    const Case cases[] = {
        {10, 0, PATH_RECORD_OPEN_FIRST, 1},
        {0, 10, PATH_RECORD_OPEN_FIRST, 2},  // stored bottom to top: swapped
        {10, 0, PATH_RECORD_OPEN_SECOND, 2},
        {0, 10, PATH_RECORD_OPEN_SECOND, 1},
        {0, 10, PATH_RECORD_OPEN_FIRST | PATH_RECORD_OPEN_SECOND, 3},
    };
    for (const Case& c : cases) {
        const PathOutlineRecord r[] = {Rec(3, c.ay, PATH_RECORD_PORTAL | c.open), Rec(3, c.by, PATH_RECORD_END)};
        PathCollected out;
        PathCollectRecords(2, r, &out);
        ASSERT_EQ(out.segments.size(), 1u);
        ASSERT_EQ(out.portals.size(), 1u);
        EXPECT_EQ(out.portals[0].sides, c.sides) << c.ay << " " << c.open;
        // Holds for every case, since the higher end becomes the start whichever record came
        // first.
        EXPECT_EQ(out.segments[0].y0, 10);
        EXPECT_EQ(out.segments[0].portal, 0);
        EXPECT_EQ(out.portals[0].pairId, 7);
    }
}

TEST(PathCollect, PortalIndicesCountFromEachMapsFirst) {
    // The point record already switches to map 2, so the count restarts there: one portal is
    // stored by then, and the next two get 1 - 1 = 0 and 2 - 1 = 1.
    const PathOutlineRecord r[] = {Rec(0, 0, PATH_RECORD_PORTAL, 1), Rec(0, 5, PATH_RECORD_END, 1),
                                   Rec(1, 0, PATH_RECORD_POINT, 2), Rec(0, 0, PATH_RECORD_PORTAL, 2),
                                   Rec(5, 0, PATH_RECORD_PORTAL, 2), Rec(5, 5, PATH_RECORD_END, 2)};
    PathCollected out;
    PathCollectRecords(6, r, &out);
    ASSERT_EQ(out.segments.size(), 3u);
    EXPECT_EQ(out.segments[0].portal, 0);
    EXPECT_EQ(out.segments[1].portal, 0);  // the first of map 2
    EXPECT_EQ(out.segments[2].portal, 1);
    ASSERT_EQ(out.points.size(), 1u);
    EXPECT_EQ(out.points[0].map, 2);
}

TEST(PathCollect, StartPointsSnapAndStayInReach) {
    std::vector<PathPointRecord> out;
    const float points[] = {13.6f, -13.6f, 2.5f, -1.5f};
    ASSERT_TRUE(PathCollectStartPoints(2, points, &out));
    EXPECT_EQ(out[0].x, 12);
    EXPECT_EQ(out[0].y, -12);
    EXPECT_EQ(out[1].x, 0);  // 3 / 4 truncates to 0
    EXPECT_EQ(out[1].y, 0);

    LogQueue* q = LogQueueCreate(0);
    // The limit itself is refused because the comparison is strict.
    const float far[] = {0, 131071.0f};
    EXPECT_FALSE(PathCollectStartPoints(1, far, &out));
    EXPECT_FALSE(PathCollectStartPoints(0, nullptr, &out));
    EXPECT_EQ(Lines(q, "Path build:"), 2u);
    LogQueueDestroy(q);
}

}  // namespace
