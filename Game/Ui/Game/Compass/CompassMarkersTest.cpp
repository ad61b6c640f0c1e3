// The compass's markers: the icons' fade from the middle and their place on
// the rim beyond the range, which markers show (explored parts, their flag,
// a map shown whole), icon cells kept for good and sixteen to a page, the
// markers under the pointer and under a world point, and the bound on
// markers from the server.
#include "Game/Ui/Game/Compass/CompassMarkers.h"

#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const MathRect kDisc{0, 20, 200, 220};
const MathVec2 kCentre{1000, 2000}, kNorth{0, 1};

std::map<uint32_t, CompassMarkerRecord>* s_records = nullptr;

bool Lookup(uint32_t id, CompassMarkerRecord* out) {
    const auto it = s_records->find(id);
    if (it == s_records->end())
        return false;
    *out = it->second;
    return true;
}

class CompassMarkersTest : public testing::Test {
protected:
    void SetUp() override { s_records = &m_records; }
    void TearDown() override { s_records = nullptr; }
    void Put(uint32_t id, MathVec2 p, uint32_t flags = COMPASS_MARKER_ON_COMPASS, bool explored = true) {
        m_records[id] = {id, p, flags, 1000 + id, 0};
        m_markers.Add(m_records[id], explored);
    }
    std::vector<CompassMarkerShown> Update(MathVec2 rot = kNorth) {
        std::vector<CompassMarkerShown> out;
        m_markers.Update(kDisc, kCentre, rot, Lookup, &out);
        return out;
    }
    std::map<uint32_t, CompassMarkerRecord> m_records;
    CompassMarkers m_markers;
};

TEST(CompassMarkerAlphaTest, FadesInFromTheMiddleAndIsRimAlphaBeyond) {
    struct Case {
        float g;
        uint32_t alpha;
    };
    const Case kCases[] = {
        {0, 0},           {0.05078125f, 79}, {0.1f, 155},  {0.1015625f, 158}, {0.2f, 158},
        {0.328125f, 158}, {0.3671875f, 174}, {0.40625f, 191}, {0.41f, 191},      {0.8125f, 191},
        {-1, 0},          {std::nanf(""), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CompassMarkerAlpha(c.g), c.alpha) << c.g;
}

TEST_F(CompassMarkersTest, FarMarkersStandOnTheRimAndTheMiddleOneIsClear) {
    Put(1, {kCentre.x + 9000, kCentre.y});
    Put(2, kCentre);
    Put(3, {kCentre.x, kCentre.y - 2250});
    const std::vector<CompassMarkerShown> shown = Update();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].alpha, 191u);
    EXPECT_NEAR(shown[0].at.x, 100 + 0.40625f * 200, 1e-3f);
    EXPECT_NEAR(shown[0].at.y, 120, 1e-3f);
    EXPECT_EQ(shown[1].alpha, 0u);
    EXPECT_NEAR(shown[1].at.x, 100, 1e-3f);
    EXPECT_NEAR(shown[2].at.y, 120 - 0.203125f * 200, 1e-3f);
    EXPECT_EQ(shown[2].alpha, 158u);
    // Turned: the camera looking east puts east up.
    const std::vector<CompassMarkerShown> turned = Update({1, 0});
    EXPECT_NEAR(turned[0].at.x, 100, 1e-3f);
    EXPECT_NEAR(turned[0].at.y, 120 + 0.40625f * 200, 1e-3f);
    // The marker under a dragged flag shows fully.
    m_markers.SetHighlight(2);
    EXPECT_EQ(Update()[1].alpha, 255u);
}

TEST_F(CompassMarkersTest, WhichMarkersShow) {
    struct Case {
        uint32_t flags;
        bool explored;
        bool shows;
        bool hasCell;
    };
    const Case kCases[] = {
        {COMPASS_MARKER_ON_COMPASS, true, true, true},
        {COMPASS_MARKER_ON_COMPASS, false, false, true},
        {COMPASS_MARKER_ON_COMPASS | COMPASS_MARKER_ANYWHERE, false, true, true},
        {COMPASS_MARKER_ANYWHERE, true, false, false},
        {0, true, false, false},
    };
    uint32_t id = 10;
    for (const Case& c : kCases) {
        Put(id, {kCentre.x + 100, kCentre.y}, c.flags, c.explored);
        const std::vector<CompassMarkerShown> shown = Update();
        const bool shows = !shown.empty() && shown.back().id == id;
        EXPECT_EQ(shows, c.shows) << c.flags << " " << c.explored;
        uint32_t cell;
        EXPECT_EQ(m_markers.CellOf(id, &cell), c.hasCell) << c.flags;
        m_records.erase(id);  // gone: no longer drawn
        ++id;
    }
    // The explored map grows: the retest shows the hidden marker.
    Put(50, {kCentre.x + 100, kCentre.y}, COMPASS_MARKER_ON_COMPASS, false);
    EXPECT_TRUE(Update().empty());
    m_markers.Retest(Lookup, [](const CompassMarkerRecord&) { return true; });
    EXPECT_EQ(Update().size(), 1u);
    // A point that is not finite does not show.
    Put(51, {std::nanf(""), 0});
    EXPECT_EQ(Update().size(), 1u);
    // Nor does a marker without an icon, or with one no file path can name
    // (the server's ids).
    for (const uint32_t icon : {0u, FILE_ID_MAX + 1}) {
        Put(52, kCentre);
        m_records[52].icon = icon;
        EXPECT_EQ(Update().size(), 1u) << icon;
    }
}

TEST_F(CompassMarkersTest, CellsAreKeptAndSixteenFillAPage) {
    for (uint32_t id = 1; id <= 16; ++id)
        Put(id, kCentre);
    EXPECT_EQ(m_markers.Pages(), 1u);
    Put(17, kCentre);
    EXPECT_EQ(m_markers.Pages(), 2u);
    uint32_t cell = 0;
    ASSERT_TRUE(m_markers.CellOf(17, &cell));
    EXPECT_EQ(cell, 16u);
    // A new icon for marker 5 reuses its cell.
    m_records[5].icon = 77;
    m_markers.Add(m_records[5], true);
    ASSERT_TRUE(m_markers.CellOf(5, &cell));
    EXPECT_EQ(cell, 4u);
    EXPECT_EQ(m_markers.Pages(), 2u);
    // Marker ids are the server's: any id, a bounded number of markers.
    CompassMarkers many;
    uint32_t taken = 0;
    for (uint32_t i = 0; i < COMPASS_MARKERS_MAX + 10; ++i)
        taken += many.Add({0xFFFFFFFFu - i, kCentre, COMPASS_MARKER_ON_COMPASS, 1, 0}, true);
    EXPECT_EQ(taken, COMPASS_MARKERS_MAX);
}

TEST_F(CompassMarkersTest, TheMarkerUnderThePointerOrAFlag) {
    Put(1, {kCentre.x + 1000, kCentre.y});
    Put(2, {kCentre.x + 1100, kCentre.y});
    Update();
    MathVec2 at{};
    // 1000 units is 18.06 frame units east of the middle.
    const float x1 = 100 + 1000 * 0.40625f / 4500 * 200;
    EXPECT_EQ(m_markers.FindNearest(kDisc, {x1 - 1, 121}, &at), 1u);
    EXPECT_NEAR(at.x, x1, 1e-3f);
    EXPECT_EQ(m_markers.FindNearest(kDisc, {x1 + 3, 120}, &at), 2u);
    // Beyond the pick distance (0.0469 of the disc): none.
    EXPECT_EQ(m_markers.FindNearest(kDisc, {x1, 120 + 10}, &at), 0u);
    EXPECT_EQ(m_markers.AtWorldPoint({kCentre.x + 1010, kCentre.y}), 1u);
    EXPECT_EQ(m_markers.AtWorldPoint({kCentre.x + 1090, kCentre.y}), 2u);
    EXPECT_EQ(m_markers.AtWorldPoint({kCentre.x + 1000, kCentre.y + 600}), 0u);
}

}  // namespace
