// The map helpers on a made-up world: rectangles, centres, travel flags,
// port lists, sides and the two geometry builders.
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Runs the map helpers against a made-up game whose state each fixture test sets by hand. The
// fixture points g_fake at its own FakeWorld and installs kWorld, whose callbacks read through
// that pointer, so a change to m_world shows in the next helper call. Most tests walk a table of
// cases, and those that alter locks put the whole bit set back for each case. The two geometry
// tests need no world and call the vertex builders directly.
struct FakeWorld {
    uint32_t mapKind = 0;
    uint32_t continent = 1;
    uint32_t observer = 0;
    uint32_t flag11 = 0;
    uint32_t allowed = 0xFFFFFFFFu;
    std::vector<uint32_t> unlocked = std::vector<uint32_t>(28, 0xFFFFFFFFu);
    MapId quest = MAP_ID_NONE;
    uint32_t factionValue = 0;
    MathRect mapRect = {-4608, -3072, 4608, 6144};
    std::map<MapId, ConstMissionData> records;
    MapId current = 7;
    uint32_t cols = 0, rows = 0;
    std::vector<uint32_t> explored;
};
// The callbacks are plain function pointers and cannot capture a fixture, so they reach the
// current one through this global.
FakeWorld* g_fake = nullptr;

// The entries are positional and must follow the member order of GmMapWorld. Several neighbours
// have the same signature, so a swapped pair would still compile.
const GmMapWorld kWorld = {
    [] { return g_fake->mapKind; },
    [] { return g_fake->continent; },
    [] { return g_fake->observer; },
    [] { return g_fake->flag11; },
    [] { return g_fake->allowed; },
    [](const uint32_t** words, uint32_t* count) {
        *words = g_fake->unlocked.data();
        *count = uint32_t(g_fake->unlocked.size());
        return true;
    },
    [] { return g_fake->quest; },
    [] { return g_fake->factionValue; },
    [](MathRect* rect) {
        *rect = g_fake->mapRect;
        return true;
    },
    [](MapId map) -> const ConstMissionData* {
        auto it = g_fake->records.find(map);
        // An id that was not added has no record, which is how the tests get maps that do not
        // exist.
        return it == g_fake->records.end() ? nullptr : &it->second;
    },
    [] { return g_fake->current; },
    [](uint32_t* cols, uint32_t* rows, const uint32_t** words, uint32_t* count) {
        *cols = g_fake->cols, *rows = g_fake->rows;
        *words = g_fake->explored.data();
        *count = uint32_t(g_fake->explored.size());
        return true;
    },
};

class GmMapHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the table is installed, since the callbacks dereference it without a test.
        g_fake = &m_world;
        GmMapSetWorld(&kWorld);
    }
    void TearDown() override {
        // The table goes first, then the pointer, so that no installed callback is left with a
        // null g_fake.
        GmMapSetWorld(nullptr);
        g_fake = nullptr;
    }
    ConstMissionData& Map(MapId id, uint32_t world = 1, uint32_t type = 0, uint32_t flags = 0) {
        // References into a std::map survive later insertions, so a test may keep one record while
        // adding others.
        ConstMissionData& r = m_world.records[id];
        // Wipes what an earlier case left in the same record. The defaults below then make a plain
        // map with an icon point on the fake's own continent.
        r = {};
        r.world = world;
        r.type = type;
        r.flags = flags;
        // Zero would be a valid map id, so the absence of a successor has to be written out.
        r.successor = MAP_ID_NONE;
        r.iconX = 100;
        r.iconY = 200;
        return r;
    }
    // Indexes the words without a bounds test, so the id must lie within the current size; the
    // default 28 words reach id 895.
    void Lock(MapId id) { m_world.unlocked[id / 32] &= ~(1u << (id % 32)); }
    FakeWorld m_world;
};

void SetRect(uint32_t out[4], uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    out[0] = x0, out[1] = y0, out[2] = x1, out[3] = y1;
}

// Rectangle A outside a game map, B in one; the fallback only when every
// word of the preferred rectangle is 0.
TEST_F(GmMapHelpers, TheMissionRectFallsBackOnlyWhenAllFourWordsAreZero) {
    struct Case {
        uint32_t kind;
        uint32_t a[4], b[4];
        uint32_t expected[4];
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
        {1, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 8}},
        {0, {0, 0, 0, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}},
        {1, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}},
        {0, {0, 0, 0, 9}, {5, 6, 7, 8}, {0, 0, 0, 9}},  // one word set: kept although empty
        {1, {1, 2, 3, 4}, {0, 7, 0, 0}, {0, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        // Map resets the record for each case, so neither rectangle carries over from the one
        // before.
        ConstMissionData& r = Map(40);
        memcpy(r.rect1, c.a, sizeof(c.a));
        memcpy(r.rect2, c.b, sizeof(c.b));
        m_world.mapKind = c.kind;
        uint32_t rect[4];
        GmMapGetMissionRect(rect, 40);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rect[i], c.expected[i]) << "kind " << c.kind << " word " << i;
    }
    // Starts with nonzero words so that the check shows the helper really writes zeros for an
    // unknown map.
    uint32_t rect[4] = {9, 9, 9, 9};
    GmMapGetMissionRect(rect, MAP_ID_NONE);
    EXPECT_EQ(rect[0] | rect[1] | rect[2] | rect[3], 0u);
}

TEST_F(GmMapHelpers, WorldPointsBecomeMapPointsOnTheRectangle) {
    uint32_t rect[4];
    SetRect(rect, 1000, 2000, 1096, 2096);
    // The point lies 960 right of the left edge and 1920 below the top edge; divided by 96 that is
    // 10 and 20 map units from the rectangle's corner.
    const MathVec2 p = GmMapWorldToMap(rect, {-4608 + 960, 6144 - 1920});
    EXPECT_FLOAT_EQ(p.x, 1010);
    EXPECT_FLOAT_EQ(p.y, 2020);
    SetRect(rect, 1000, 2000, 1000, 2096);  // empty: its corner
    const MathVec2 q = GmMapWorldToMap(rect, {0, 0});
    EXPECT_FLOAT_EQ(q.x, 1000);
    EXPECT_FLOAT_EQ(q.y, 2000);
}

TEST_F(GmMapHelpers, TheMapCentreIsThePointRaisedBy35OrTheRectangleMiddle) {
    const float inf = std::numeric_limits<float>::infinity();
    uint32_t view[4];
    SetRect(view, 0, 0, 2048, 4096);
    ConstMissionData& r = Map(40);
    // The fake's map kind is 0, so rect1 is the one in use. The odd 31 makes the middle 20.5
    // before the division drops the half.
    SetRect(r.rect1, 10, 20, 31, 40);
    MathVec2 c = GmMapGetMapCenter(view, 40);
    EXPECT_FLOAT_EQ(c.x, 100);
    // The default iconY of 200 less 35, which also shows that the point wins over the rectangle.
    EXPECT_FLOAT_EQ(c.y, 165);
    r.iconX = r.iconY = 0;
    c = GmMapGetMapCenter(view, 40);
    EXPECT_FLOAT_EQ(c.x, 20);  // unsigned halves
    EXPECT_FLOAT_EQ(c.y, 30);
    SetRect(r.rect1, 0, 0, 0, 0);
    EXPECT_EQ(GmMapGetMapCenter(view, 40).x, inf);  // neither point nor rectangle
    // The fake's current continent is 1, so the default icon point does not help this map.
    Map(41, 2);
    c = GmMapGetMapCenter(view, 41);  // another continent
    EXPECT_EQ(c.x, inf);
    EXPECT_EQ(c.y, inf);
    // Has a usable point, so the infinity checked for it below can come only from the empty view
    // rectangle.
    Map(42);
    EXPECT_EQ(GmMapGetMapCenter(view, MAP_ID_NONE).x, inf);
    SetRect(view, 0, 0, 0, 10);
    EXPECT_EQ(GmMapGetMapCenter(view, 42).x, inf);  // empty view rectangle
}

TEST_F(GmMapHelpers, TravelFlagsFollowTheTypeTheLockAndTheQuest) {
    struct Case {
        const char* what;
        uint32_t type, flags;
        bool locked, quest, noPoint;
        uint32_t expected;
    };
    const Case cases[] = {
        {"plain map", 0, 0, false, false, false, 0x7},
        {"type 14", 14, 0, false, true, false, 0},
        {"type 2", 2, 0, false, false, false, 0x4},
        {"type 17", 17, 0, false, false, false, 0x2},
        {"type 18 without a point", 18, 0, false, false, true, 0},
        {"type 2 without a point keeps its name", 2, 0, false, false, true, 0x4},
        {"hidden", 0, 0x20, false, false, false, 0},
        {"locked", 0, 0, true, false, false, 0},
        {"locked but always open", 0, 0x10000, true, false, false, 0x7},
        {"a quest's locked map keeps its name", 0, 0, true, true, false, 0x4},
        {"a quest's hidden map keeps its name", 0, 0x20, false, true, false, 0x4},
    };
    for (const Case& c : cases) {
        // Lock clears bits in the shared world, so every case starts from a fully unlocked set.
        m_world.unlocked.assign(28, 0xFFFFFFFFu);
        ConstMissionData& r = Map(70, 1, c.type, c.flags);
        if (c.noPoint)
            r.iconX = r.iconY = 0;
        if (c.locked)
            Lock(70);
        // The quest's map is the tested map or none, which isolates the exemption that keeps a
        // name visible.
        m_world.quest = c.quest ? 70 : MAP_ID_NONE;
        EXPECT_EQ(GmMapGetTravelFlags(70), c.expected) << c.what;
    }
}

TEST_F(GmMapHelpers, AMapStandsForItsSuccessor) {
    // Type 14 would give 0 by itself, so the 0x7 below proves that the successor's type is the one
    // used.
    ConstMissionData& r = Map(80, 1, 14, MISSION_FLAG_SUCCESSOR);
    r.successor = 81;
    Map(81, 1, 0, 0);
    EXPECT_EQ(GmMapGetTravelFlags(80), 0x7u);
    // Locks the successor and leaves map 80 unlocked; the 0 shows that the lock is looked up under
    // the successor's id.
    Lock(81);
    EXPECT_EQ(GmMapGetTravelFlags(80), 0u);
    m_world.quest = 81;
    EXPECT_EQ(GmMapGetTravelFlags(80), 0x4u);
    // The id now has no record, so map 80 is judged by its own type 14 and yields 0 although the
    // quest is still set to 81.
    r.successor = MAP_ID_NONE;  // content without the successor: the map itself
    EXPECT_EQ(GmMapGetTravelFlags(80), 0u);
}

TEST_F(GmMapHelpers, TheTrailNeedsAGameMapWithoutTheNoTrailFlag) {
    EXPECT_FALSE(GmMapUsesTrail(0, 0));
    EXPECT_TRUE(GmMapUsesTrail(1, 0));
    EXPECT_FALSE(GmMapUsesTrail(1, 0x40000));
    // Any nonzero kind will do, and 0x20000 is a neighbouring bit that must not be mistaken for
    // the flag.
    EXPECT_TRUE(GmMapUsesTrail(2, 0x20000));
}

TEST_F(GmMapHelpers, FactionsAndTheirColours) {
    struct Case {
        uint32_t world, word10, word11, value, expected;
    };
    // The last two rows sit on either side of the threshold 5, so they pin the strict comparison:
    // 4 is side 1 and 5 is side 0.
    const Case cases[] = {
        {1, 5, 0, 0, 4},   // not on continent 2
        {2, 5, 0, 0, 0},   // word 11 names the side
        {2, 5, 1, 0, 1},
        {2, 0, 4, 0, 4},   // no threshold
        {2, 5, 4, 4, 1},   // value below the threshold
        {2, 5, 4, 5, 0},
    };
    for (const Case& c : cases) {
        ConstMissionData& r = Map(90, c.world);
        r.field10 = c.word10;
        r.field11 = c.word11;
        m_world.factionValue = c.value;
        EXPECT_EQ(GmMapGetFaction(90), c.expected) << c.world << " " << c.word10 << " " << c.word11;
    }
    EXPECT_EQ(GmMapGetFaction(MAP_ID_NONE), 4u);
    EXPECT_EQ(GmMapFactionColor(0), 1u);
    EXPECT_EQ(GmMapFactionColor(1), 2u);
    EXPECT_EQ(GmMapFactionColor(4), 5u);
    // A value that is no faction takes the same colour as 4.
    EXPECT_EQ(GmMapFactionColor(77), 5u);
}

// The port table's rows: 248, 55, 194, 449, none, none.
TEST_F(GmMapHelpers, PortLists) {
    // The table rows come from the constant chapter data, not from the fake. These records supply
    // the continents, and 857 shares continent 3 with 194 alone, which is why locking 194 also
    // drops 857 from the list.
    Map(248, 1);
    Map(55, 2);
    Map(194, 3);
    Map(449, 4);
    Map(GM_MAP_PORT_EXTRA, 3);
    struct Case {
        const char* what;
        uint32_t observer, flag11, allowed, source;
        std::vector<MapId> locked;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"observer", 1, 0, 0xFF, 1, {}, {}},
        {"every chapter", 0, 0, 0xFF, 1, {}, {449, 194, 55, 248, 857}},
        {"bit 0 alone: empty, no row 0", 0, 0, 0x1, 1, {}, {}},
        {"bit 1: its map and row 0", 0, 0, 0x2, 1, {}, {55, 248}},
        {"a locked port is left out", 0, 0, 0xFF, 1, {194}, {449, 55, 248}},
        {"857 locked", 0, 0, 0xFF, 1, {857}, {449, 194, 55, 248}},
        {"flag 11: row 0 only", 0, 1, 0xFF, 1, {}, {248}},
        {"flag 11 on continent 3: none", 0, 1, 0xFF, 3, {}, {}},
        {"continent past the table", 0, 0, 0xFF, 9, {}, {}},
    };
    for (const Case& c : cases) {
        // Undoes the locks of the previous case before this one's are applied.
        m_world.unlocked.assign(28, 0xFFFFFFFFu);
        for (MapId id : c.locked)
            Lock(id);
        m_world.observer = c.observer;
        m_world.flag11 = c.flag11;
        m_world.allowed = c.allowed;
        TArray<uint32_t> list;
        // The leftover entry must be gone even in the cases that return early, such as the
        // observer and the continent past the table.
        list.Add(12345);  // emptied first
        GmMapGetPortList(c.source, &list);
        std::vector<uint32_t> got(list.Ptr(), list.Ptr() + list.Count());
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(GmMapHelpers, UnlockedBitsPastTheSetAreLocked) {
    // 0x5 sets bits 0 and 2 of a single word, so map 32 would need a second word and counts as
    // locked.
    m_world.unlocked.assign(1, 0x5u);
    EXPECT_TRUE(GmMapIsUnlocked(0));
    EXPECT_FALSE(GmMapIsUnlocked(1));
    EXPECT_TRUE(GmMapIsUnlocked(2));
    EXPECT_FALSE(GmMapIsUnlocked(32));
    EXPECT_FALSE(GmMapIsUnlocked(876));
}

TEST(GmMapGeometry, TheEdgeBandHas16VerticesAnd48Indices) {
    const MathRect b = {0, -1024, 2048, 0}, v = {-100, -1200, 2200, 50};
    GmMapVertexUv vertices[GM_MAP_EDGE_VERTICES];
    uint16_t indices[GM_MAP_EDGE_INDICES];
    // The second width, 16, is the one left in the arrays after the loop, and the area check
    // further down depends on it.
    for (float w : {85.0f, 16.0f}) {
        GmMapEdgeBandGeometry(b, w, v, vertices, indices);
        const float d = 0.5f / 32, e = 31.5f / 32;
        // The band's inner corners are width inside the bounds, the outer
        // ring lies on the visible rectangle.
        EXPECT_FLOAT_EQ(vertices[1].x, w);
        EXPECT_FLOAT_EQ(vertices[4].x, 2048 - w);
        EXPECT_FLOAT_EQ(vertices[8].y, -w);
        EXPECT_FLOAT_EQ(vertices[10].y, -1024 + w);
        EXPECT_FLOAT_EQ(vertices[12].x, -100);
        EXPECT_FLOAT_EQ(vertices[12].y, 50);
        EXPECT_FLOAT_EQ(vertices[15].x, 2200);
        EXPECT_FLOAT_EQ(vertices[15].y, -1200);
        for (uint32_t i = 0; i < GM_MAP_EDGE_VERTICES; ++i) {
            // Picks out vertices 1, 3, 4, 6 and 8 to 11, those on the inner edge of the band,
            // which carry the clear end of the fade.
            const bool inner = i == 1 || i == 3 || (i >= 4 && i <= 6 && i != 5) || (i >= 8 && i <= 11);
            EXPECT_FLOAT_EQ(vertices[i].u, inner ? e : d) << i;
            EXPECT_FLOAT_EQ(vertices[i].u, vertices[i].v) << i;
            EXPECT_EQ(vertices[i].z, 0);
        }
    }
    // Every triangle is used once and all 16 vertices are reached.
    uint32_t seen = 0;
    for (uint16_t i : indices) {
        ASSERT_LT(i, GM_MAP_EDGE_VERTICES);
        // One bit per vertex, so 16 used vertices add up to 0xFFFF.
        seen |= 1u << i;
    }
    EXPECT_EQ(seen, 0xFFFFu);
    // The outside triangles together cover the visible rectangle minus the
    // bounds; the band's triangles cover the frame inside the bounds:
    // areas add up to the visible rectangle's.
    double area = 0;
    for (uint32_t t = 0; t < GM_MAP_EDGE_INDICES; t += 3) {
        const GmMapVertexUv &p = vertices[indices[t]], &q = vertices[indices[t + 1]], &r = vertices[indices[t + 2]];
        // Half the cross product of two edges. The absolute value makes the sum independent of the
        // winding.
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    // The visible rectangle runs from -100 to 2200 and from -1200 to 50, hence 2300 by 1250, less
    // the 2048 by 1024 bounds.
    const double frame = 2300.0 * 1250.0 - 2048.0 * 1024.0;
    const double band = 2048.0 * 1024.0 - (2048.0 - 32) * (1024.0 - 32);  // corners counted twice
    // Adjoining bands overlap in a 16 by 16 square at each corner, so the triangles sum to 1024
    // more than the area they cover.
    EXPECT_NEAR(area, frame + band + 4 * 16 * 16, 1.0);
}

// The local picture: an observer always; else a game map whose record names
// a picture and carries flag 0x40000.
TEST_F(GmMapHelpers, LocalMapNeedsAPictureTheFlagAndAGameMap) {
    struct Case {
        uint32_t observer, mapKind, picture, flags;
        bool local;
    };
    // The second case meets all three conditions; each later one breaks a single condition: the
    // map kind, the picture or the flag.
    const Case kCases[] = {
        {1, 0, 0, 0, true},        {0, 1, 5000, 0x40000, true}, {0, 0, 5000, 0x40000, false},
        {0, 1, 0, 0x40000, false}, {0, 1, 5000, 0x10000, false},
    };
    for (const Case& c : kCases) {
        m_world.observer = c.observer;
        m_world.mapKind = c.mapKind;
        // Id 7 is the fake's default current map, the one whose record the helper looks up.
        Map(7, 1, 2, c.flags).fileId26 = c.picture;
        EXPECT_EQ(GmMapUsesLocalMap(), c.local) << c.observer << " " << c.mapKind << " " << c.flags;
    }
    // No record for the current map: the continent.
    m_world.observer = 0;
    m_world.current = MAP_ID_NONE;
    EXPECT_FALSE(GmMapUsesLocalMap());
}

// Cells of 32 map units, bit x + y * cols of the words. Points outside the
// grid or past its words are unexplored; no grid at all explores everything.
TEST_F(GmMapHelpers, BlockExploredReadsTheGridAndRefusesOutsidePoints) {
    // The default grid has 0 columns, so even a point far outside any map counts as explored.
    EXPECT_TRUE(GmMapIsBlockExplored({1e9f, -1e9f}));  // no grid yet
    m_world.cols = 40, m_world.rows = 3;
    m_world.explored = {0x1, 0x0, 0x0};  // cell (0, 0) only; bit 41 = (1, 1) is in word 1
    // Cell (1, 1) is 1 + 1 * 40 = 41, that is bit 9 of word 1.
    m_world.explored[1] |= 1u << (41 - 32);
    struct Case {
        float x, y;
        bool explored;
    };
    // The last case is inside the 40 by 3 grid, but its bit 2 * 40 + 39 = 119 would be in word 3
    // and there are three words. NaN and 1e30 check that such values are refused before they
    // become an index.
    const Case kCases[] = {
        {0, 0, true},     {31.9f, 31.9f, true},   {32, 0, false},       {33, 33, true},
        {-0.5f, 0, false}, {40 * 32, 0, false},   {0, 3 * 32, false},   {1e30f, 1e30f, false},
        {NAN, 0, false},   {39 * 32, 2 * 32, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GmMapIsBlockExplored({c.x, c.y}), c.explored) << c.x << " " << c.y;
    // Words falling short of the grid: the missing cells are unexplored.
    m_world.explored = {0xFFFFFFFFu};
    // Cell 31 is the last bit of the one word left; cell 32, next to it, would start a second word
    // and is unexplored although the grid has 40 columns.
    EXPECT_TRUE(GmMapIsBlockExplored({31 * 32, 0}));
    EXPECT_FALSE(GmMapIsBlockExplored({32 * 32, 0}));
}

TEST(GmMapGeometry, TiledQuadsInsetTheirCoordinatesByHalfATexel) {
    const MathRect rect = {0, -4096, 2048, 0};
    GmMapVertexUv v[4];
    // Four tiles of 512 texels fill the width of 2048 exactly, so one texel is one unit and tile
    // (0, 0) ends at (512, -512).
    GmMapTiledQuad(rect, {4, 8}, {512, 512}, 0, 0, 0, v);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f / 512);
    EXPECT_FLOAT_EQ(v[3].u, 1 - 0.5f / 512);
    EXPECT_FLOAT_EQ(v[0].v, 0.5f / 512);
    EXPECT_FLOAT_EQ(v[3].v, 1 - 0.5f / 512);
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[0].y, 0);
    EXPECT_FLOAT_EQ(v[3].x, 512);
    EXPECT_FLOAT_EQ(v[3].y, -512);
    // Row 1, column 2, with trim 1: neighbours share their border texel.
    GmMapTiledQuad(rect, {4, 8}, {256, 128}, 1, 2, 1, v);
    // The scale is 2 here. Each tile spans 255 texels across and 127 down, so this one runs from
    // (1020, -254) to (1530, -508).
    const float dx = 2048.0f / (4 * 256);
    EXPECT_FLOAT_EQ(v[0].x, 2 * 255 * dx);
    EXPECT_FLOAT_EQ(v[0].y, -127 * dx);
    EXPECT_FLOAT_EQ(v[3].x, 3 * 255 * dx);
    EXPECT_FLOAT_EQ(v[3].y, -2 * 127 * dx);
    // The inset depends on the full tile size of 256 by 128 and not on the trimmed one.
    EXPECT_FLOAT_EQ(v[1].u, 1 - 0.5f / 256);
    EXPECT_FLOAT_EQ(v[2].v, 1 - 0.5f / 128);
}

}  // namespace
