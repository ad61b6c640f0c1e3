#include "Engine/Gr/GrTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvExplore.h"
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvFootprintCut.h"
#include "Game/AgentView/AvFootprintRing.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

// --- the cut ---

AvFootprintPiece Square(MathVec2 centre, float half) {
    // The texture spans the square: u along x, v along y.
    return {{{centre.x - half, centre.y - half}, {0, 0}},
            {{centre.x + half, centre.y - half}, {1, 0}},
            {{centre.x + half, centre.y + half}, {1, 1}},
            {{centre.x - half, centre.y + half}, {0, 1}}};
}

float PieceArea(const AvFootprintPiece& piece) {
    float a = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        const MathVec2 p = piece[i].p, q = piece[(i + 1) % piece.size()].p;
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

// The terrain triangle a point of a piece's inside lies on: its cell and
// which side of the cell's diagonal.
std::string TriangleOf(MathVec2 p) {
    const float cx = std::floor(p.x / 96), cy = std::floor(p.y / 96);
    const bool upper = p.x + p.y > (cx + cy + 1) * 96;
    return std::to_string(int(cx)) + "," + std::to_string(int(cy)) + (upper ? "u" : "l");
}

TEST(AvFootprintCut, PiecesLieOnSingleTerrainTrianglesAndKeepTheirTexture) {
    struct Case {
        const char* what;
        MathVec2 centre;
        float half;
        size_t pieces;
    };
    const Case kCases[] = {
        {"inside one triangle", {20, 20}, 3.5f, 1},
        {"across x = 96", {96, 10}, 3.5f, 2},
        {"across y = 96", {10, 96}, 3.5f, 2},
        {"across a cell's diagonal", {48, 48}, 3.5f, 2},
        {"over a grid corner", {96, 96}, 3.5f, 6},
        {"on the negative side", {-96, -50}, 3.5f, 2},
        {"a large scale over several cells", {100, 100}, 100.0f, 0},  // counted below, not fixed
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const AvFootprintPiece quad = Square(c.centre, c.half);
        std::vector<AvFootprintPiece> pieces;
        ASSERT_TRUE(AvFootprintCut(quad, &pieces));
        if (c.pieces)
            EXPECT_EQ(pieces.size(), c.pieces);
        else
            EXPECT_GT(pieces.size(), 8u);
        float area = 0;
        std::set<std::string> triangles;
        for (const AvFootprintPiece& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            area += PieceArea(piece);
            MathVec2 mid = {0, 0};
            for (const AvFootprintCorner& corner : piece) {
                mid.x += corner.p.x / float(piece.size());
                mid.y += corner.p.y / float(piece.size());
                // The texture follows the position through every cut.
                EXPECT_NEAR(corner.uv.x, (corner.p.x - quad[0].p.x) / (2 * c.half), 1e-4);
                EXPECT_NEAR(corner.uv.y, (corner.p.y - quad[0].p.y) / (2 * c.half), 1e-4);
            }
            const std::string t = TriangleOf(mid);
            // Every corner is on the middle's triangle (its edges included).
            for (const AvFootprintCorner& corner : piece) {
                const MathVec2 towards = {mid.x + (corner.p.x - mid.x) * 0.999f,
                                          mid.y + (corner.p.y - mid.y) * 0.999f};
                EXPECT_EQ(TriangleOf(towards), t) << corner.p.x << "," << corner.p.y;
            }
            EXPECT_TRUE(triangles.insert(t).second) << "two pieces on " << t;
        }
        EXPECT_NEAR(area, 4 * c.half * c.half, 1e-2 * c.half * c.half);
    }
}

// The area of a piece about its first corner, in double: the world position
// itself would swamp a thin piece's area.
double LocalArea(const AvFootprintPiece& piece) {
    double a = 0;
    const MathVec2 o = piece[0].p;
    for (size_t i = 1; i + 1 < piece.size(); ++i)
        a += (double(piece[i].p.x) - o.x) * (double(piece[i + 1].p.y) - o.y) -
             (double(piece[i + 1].p.x) - o.x) * (double(piece[i].p.y) - o.y);
    return std::fabs(a) * 0.5;
}

TEST(AvFootprintCut, FarFromTheOriginAThinPieceOverALineIsKept) {
    // A 7-unit square reaching 0.4 over a grid line, thousands of units out:
    // both sides stay, and together cover the whole square.
    struct Case {
        const char* what;
        MathVec2 centre;
        double thin;
    };
    const Case kCases[] = {
        {"over y = 3072 near x 2750", {2750, 3072 + 3.5f - 0.4f}, 0.4 * 7},
        {"over x = 30720 near y 29043", {30720 - 3.5f + 0.4f, 29043}, 0.4 * 7},
        {"under y = -24000", {-5000, -24000 - 3.5f + 0.4f}, 0.4 * 7},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<AvFootprintPiece> pieces;
        ASSERT_TRUE(AvFootprintCut(Square(c.centre, 3.5f), &pieces));
        ASSERT_EQ(pieces.size(), 2u);
        std::vector<double> areas = {LocalArea(pieces[0]), LocalArea(pieces[1])};
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], c.thin, 0.05);
        EXPECT_NEAR(areas[0] + areas[1], 49.0, 0.1);
    }
}

TEST(AvFootprintCut, RefusesCornersNotFiniteAndReachesTooFar) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        AvFootprintPiece polygon;
    };
    AvFootprintPiece withNan = Square({10, 10}, 3), withInf = Square({10, 10}, 3),
                     withNanUv = Square({10, 10}, 3);
    withNan[2].p.x = nan;
    withInf[1].p.y = inf;
    withNanUv[0].uv.y = nan;
    const Case kCases[] = {
        {withNan}, {withInf}, {withNanUv}, {Square({0, 0}, 1e6f)}, {{}}, {{Square({0, 0}, 1)[0]}}};
    for (const Case& c : kCases) {
        std::vector<AvFootprintPiece> pieces;
        EXPECT_FALSE(AvFootprintCut(c.polygon, &pieces));
        EXPECT_TRUE(pieces.empty());
    }
}

// --- a square's ring ---

std::vector<AvFootprintVertex> Vertices(uint32_t n, float tag) {
    std::vector<AvFootprintVertex> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i].pos = {tag, float(i), 0};
    return v;
}

std::vector<uint16_t> Fan(uint32_t n) {
    std::vector<uint16_t> indices;
    AvFootprintFan(n, 0, &indices);
    return indices;
}

// Footprints of 4 vertices fill the 512 exactly; the 513th vertex makes the
// square a ring that overwrites the oldest footprint in its place.
TEST(AvFootprintRing, The513thVertexDropsTheOldest) {
    AvFootprintRing ring;
    for (uint32_t i = 0; i < 128; ++i)
        ASSERT_TRUE(ring.Add(Vertices(4, float(i)), Fan(4)));
    EXPECT_EQ(ring.Vertices().size(), 512u);
    EXPECT_FALSE(ring.IsRing());
    ASSERT_TRUE(ring.Add(Vertices(4, 1000), Fan(4)));
    EXPECT_TRUE(ring.IsRing());
    EXPECT_EQ(ring.Vertices().size(), 512u);
    EXPECT_EQ(ring.Footprints(), 128u);
    EXPECT_EQ(ring.Vertices()[0].pos.x, 1000);  // the first footprint's place
    EXPECT_EQ(ring.Vertices()[4].pos.x, 1);
    // Oldest first: the second footprint's triangles lead, the new one's end.
    const std::vector<uint16_t>& idx = ring.Indices();
    ASSERT_EQ(idx.size(), 128u * 6);
    EXPECT_EQ(std::vector<uint16_t>(idx.begin(), idx.begin() + 6), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(std::vector<uint16_t>(idx.end() - 6, idx.end()), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

// Whole footprints go until the new one fits from the write position; what
// they leave over is used by the next.
TEST(AvFootprintRing, WholeFootprintsGoAndTheRingWraps) {
    AvFootprintRing ring;
    for (uint32_t i = 0; i < 102; ++i)  // 510 vertices
        ASSERT_TRUE(ring.Add(Vertices(5, float(i)), Fan(5)));
    struct Step {
        uint32_t vertices;
        uint32_t footprints, write;
    };
    const Step kSteps[] = {
        {5, 102, 5},   // the ring is the 510 in use: the first goes
        {6, 101, 11},  // two go (10 vertices), 4 are left over
        {3, 102, 14},  // fits in what was left over
        {7, 101, 21},  // 1 left over and one footprint make 6 < 7: two go
    };
    for (const Step& s : kSteps) {
        ASSERT_TRUE(ring.Add(Vertices(s.vertices, 2000), Fan(s.vertices)));
        EXPECT_EQ(ring.Footprints(), s.footprints) << s.vertices;
        EXPECT_EQ(ring.WritePosition(), s.write) << s.vertices;
        EXPECT_EQ(ring.Vertices().size(), 510u);
    }
    // 4-vertex footprints from 24 on until one straddles the ring's end.
    ASSERT_TRUE(ring.Add(Vertices(3, 3000), Fan(3)));
    for (int i = 0; i < 200 && ring.WritePosition() != 508; ++i)
        ASSERT_TRUE(ring.Add(Vertices(4, 3000), Fan(4)));
    ASSERT_EQ(ring.WritePosition(), 508u);
    ASSERT_TRUE(ring.Add(Vertices(4, 4000), Fan(4)));
    EXPECT_EQ(ring.WritePosition(), 2u);
    const std::vector<uint16_t>& idx = ring.Indices();
    EXPECT_EQ(std::vector<uint16_t>(idx.end() - 6, idx.end()),
              (std::vector<uint16_t>{508, 509, 0, 508, 0, 1}));
    EXPECT_EQ(ring.Vertices()[509].pos.x, 4000);
    EXPECT_EQ(ring.Vertices()[1].pos.x, 4000);
    for (uint16_t i : idx)
        EXPECT_LT(i, 510u);
}

TEST(AvFootprintRing, RefusesWhatIsNoFootprint) {
    struct Case {
        uint32_t vertices;
        std::vector<uint16_t> indices;
    };
    const Case kCases[] = {{0, {}}, {3, {}}, {3, {0, 1}}, {3, {0, 1, 3}}, {513, Fan(513)}};
    AvFootprintRing ring;
    ASSERT_TRUE(ring.Add(Vertices(4, 1), Fan(4)));
    for (const Case& c : kCases) {
        EXPECT_FALSE(ring.Add(Vertices(c.vertices, 9), c.indices)) << c.vertices;
        EXPECT_EQ(ring.Footprints(), 1u);
        EXPECT_EQ(ring.Vertices().size(), 4u);
    }
}

// --- the module ---

class AvFootprintTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
        world.rect = {-4096, -4096, 1 << 20, 4096};
        world.Install();
        AvInit(AV_MAP_GAME);
    }
    void TearDown() override {
        AvShutdown();
        GrRecordTest::TearDown();
    }
    bool Step(float x, float y, uint32_t surface = 4, uint32_t plane = 0, uint32_t variant = 0,
              float scale = 1) {
        const float z = world.ground + world.slope.x * x + world.slope.y * y;
        return AvFootprintAdd(AvAgentPoint{x, y, plane, surface}, {x, y, z}, {1, 0}, scale, variant);
    }
    AvFakeWorld world;
};

// Footprints keep 3 apart whoever steps; refused steps move nothing, steps
// on other planes count but leave none; some surfaces and the map's edge
// leave none.
TEST_F(AvFootprintTest, StepsLeaveFootprintsByPlaceSurfaceAndPlane) {
    struct Case {
        const char* what;
        float x, y;
        uint32_t surface, plane;
        bool laid;
    };
    const Case kCases[] = {
        {"a first step", 100, 100, 4, 0, true},
        {"2 from it", 102, 100, 4, 0, false},
        {"2.9 from the first still", 100, 102.9f, 4, 0, false},
        {"3.1 from the first", 103.1f, 100, 4, 0, true},
        {"another plane", 200, 200, 4, 1, false},
        {"within 3 of that step", 201, 200, 4, 0, false},
        {"surface 8", 300, 300, 8, 0, false},
        {"surface 12", 310, 300, 12, 0, false},
        {"surface 28", 320, 300, 28, 0, false},
        {"surface 40", 330, 300, 40, 0, false},
        {"surface 9 as 8", 340, 300, 9, 0, false},
        {"surface 0", 350, 300, 0, 0, true},
        {"surface 48", 360, 300, 48, 0, true},
        {"surface 200", 370, 300, 200, 0, true},
        {"half a footprint from the map's edge", -4093, 0, 4, 0, false},
        {"7 from the map's edge", -4089, 0, 4, 0, true},
        {"outside the map", 0, 5000, 4, 0, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Step(c.x, c.y, c.surface, c.plane), c.laid) << c.what;
}

TEST_F(AvFootprintTest, HostileStepsLeaveNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        MathVec3 foot;
        MathVec2 dir;
        float scale;
    };
    const Case kCases[] = {{{nan, 0, 0}, {1, 0}, 1},  {{0, inf, 0}, {1, 0}, 1},  {{0, 0, nan}, {1, 0}, 1},
                           {{10, 0, 0}, {0, 0}, 1},   {{20, 0, 0}, {nan, 0}, 1}, {{30, 0, 0}, {1, 0}, 0},
                           {{40, 0, 0}, {1, 0}, -1},  {{50, 0, 0}, {1, 0}, nan}, {{60, 0, 0}, {1, 0}, 1e6f},
                           {{1e30f, 0, 0}, {1, 0}, 1}};
    world.rect = {-inf, -inf, inf, inf};
    for (const Case& c : kCases)
        EXPECT_FALSE(AvFootprintAdd(AvAgentPoint{c.foot.x, c.foot.y, 0, 4}, c.foot, c.dir, c.scale, 0))
            << c.foot.x << " " << c.dir.x << " " << c.scale;
    EXPECT_EQ(AvFootprintChunkCount(), 0u);
}

// On a slope the footprint's corners lie 1 above the ground at their own
// place, and across a terrain line both sides follow their triangle.
TEST_F(AvFootprintTest, AFootprintFollowsTheSlopeAcrossATerrainLine) {
    world.slope = {0.5f, -0.25f};
    ASSERT_TRUE(Step(96, 40));
    const AvFootprintRing* ring = AvFootprintChunkAt({96, 40});
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->Footprints(), 1u);
    bool left = false, right = false;
    for (const AvFootprintVertex& v : ring->Vertices()) {
        EXPECT_NEAR(v.pos.z, 0.5f * v.pos.x - 0.25f * v.pos.y - 1, 1e-3) << v.pos.x << "," << v.pos.y;
        left |= v.pos.x < 96;
        right |= v.pos.x > 96;
        // The facing laid on the slope: forward has no part along the normal.
        const MathVec3 n = v.normal, f = v.forward;
        EXPECT_NEAR(n.x * f.x + n.y * f.y + n.z * f.z, 0, 1e-4);
    }
    EXPECT_TRUE(left && right);
    EXPECT_EQ(ring->Indices().size() % 3, 0u);
    EXPECT_GE(ring->Indices().size(), 12u);  // at least two pieces of two triangles
}

// Every variant's triangles face up alike (a mirrored foot mirrors its
// texture, not its winding, or it would be culled); the two groups take
// the atlas's two halves, and the mirror swaps a print's u edges.
TEST_F(AvFootprintTest, EveryVariantFacesUpAndTakesItsHalfOfTheAtlas) {
    struct Case {
        uint32_t variant;
        bool rightHalf, mirrored;
    };
    const Case kCases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {3, false, true}};
    float x = 100;
    for (const Case& c : kCases) {
        x += 20;
        ASSERT_TRUE(Step(x, 20, 4, 0, c.variant)) << c.variant;
        const AvFootprintRing* ring = AvFootprintChunkAt({x, 20});
        ASSERT_NE(ring, nullptr);
        const std::vector<AvFootprintVertex>& v = ring->Vertices();
        const std::vector<uint16_t>& idx = ring->Indices();
        ASSERT_GE(idx.size(), 3u);
        const AvFootprintVertex &a = v[idx[idx.size() - 3]], &b = v[idx[idx.size() - 2]],
                                &d = v[idx[idx.size() - 1]];
        const float area =
            (b.pos.x - a.pos.x) * (d.pos.y - a.pos.y) - (d.pos.x - a.pos.x) * (b.pos.y - a.pos.y);
        EXPECT_LT(area, 0) << c.variant;  // up is -z: facing up turns clockwise in x, y
        // The print's four corners: u grows across the side (or falls, mirrored).
        float uMin = 1, uMax = 0;
        const AvFootprintVertex* side = nullptr;  // the corner furthest along the side, +y facing +x
        for (size_t i = v.size() - 4; i < v.size(); ++i) {
            uMin = std::min(uMin, v[i].u);
            uMax = std::max(uMax, v[i].u);
            if (!side || v[i].pos.y > side->pos.y)
                side = &v[i];
        }
        EXPECT_EQ(uMin >= 0.5f, c.rightHalf) << c.variant;
        EXPECT_NEAR(uMax - uMin, 0.25f, 1e-5) << c.variant;
        EXPECT_EQ(side->u == uMax, !c.mirrored) << c.variant;
    }
}

// The 257th square drops the first made; the squares around the camera are
// drawn.
TEST_F(AvFootprintTest, The257thSquareDropsTheFirstAndTheCameraSeesItsNeighbours) {
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE(Step(float(i) * AV_FOOTPRINT_CHUNK_SIZE + 100, 100)) << i;
    EXPECT_EQ(AvFootprintChunkCount(), 256u);
    ASSERT_NE(AvFootprintChunkAt({100, 100}), nullptr);
    ASSERT_TRUE(Step(256 * AV_FOOTPRINT_CHUNK_SIZE + 100, 100));
    EXPECT_EQ(AvFootprintChunkCount(), 256u);
    EXPECT_EQ(AvFootprintChunkAt({100, 100}), nullptr);
    EXPECT_NE(AvFootprintChunkAt({AV_FOOTPRINT_CHUNK_SIZE + 100, 100}), nullptr);

    struct Case {
        float eyeX;
        size_t drawn;
    };
    const Case kCases[] = {{100, 1},  // squares 0 (gone) and 1
                           {5 * AV_FOOTPRINT_CHUNK_SIZE + 10, 3},
                           {300 * AV_FOOTPRINT_CHUNK_SIZE, 0}};
    for (const Case& c : kCases) {
        AvSetCamera({c.eyeX, 100, -100}, {c.eyeX + 1, 100, 0});
        std::vector<HGrModel> list;
        AvFootprintCollectDraw(&list);
        EXPECT_EQ(list.size(), c.drawn) << c.eyeX;
    }
}

// The exploration grid: a cell per 1152 units; marks keep about a cell
// apart, each where the walk first came.
TEST(AvExplore, MarksKeepACellApart) {
    AvExploreInit({-1000, -1000, 3608, 1304});  // 4608 x 2304: 5 x 3 cells
    uint32_t size[2] = {};
    const uint16_t* cells = AvGetExploreGrid(size);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(size[0], 5u);
    EXPECT_EQ(size[1], 3u);
    struct Case {
        MathVec2 pos;
        uint32_t cx, cy;
        uint16_t mark;  // the cell's after the step; 0 unmarked
    };
    const Case kCases[] = {
        {{-1000, -1000}, 0, 0, 0x8000},             // the origin: fractions 0
        {{-1000 + 576, -1000}, 0, 0, 0x8000},       // a marked cell keeps its first mark
        {{252, -1000}, 1, 0, 0x8000 | 5},           // 1252 from that mark: 100 / 1152 x 63 = 5.5
        {{1314, -990}, 2, 0, 0},                    // within 1152 of the last mark, a cell over
        {{728, 728}, 1, 1, 0x8000 | 32 << 6 | 32},  // the middle of a cell
        {{3608, 1304}, 4, 2, 0x8000},               // the far corner: the last cell's own
        {{3609, 0}, 4, 1, 0},                       // outside: nothing
    };
    for (const Case& c : kCases) {
        AvMapMarkExplored(c.pos);
        EXPECT_EQ(cells[c.cy * size[0] + c.cx], c.mark) << c.pos.x << "," << c.pos.y;
    }
    AvExploreShutdown();
    EXPECT_EQ(AvGetExploreGrid(size), nullptr);
    EXPECT_EQ(size[0], 0u);
}

TEST(AvExplore, AHostileMapRectangleHasNoGrid) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const MathRect kCases[] = {{0, 0, nan, 10}, {0, 0, inf, 10}, {10, 0, 0, 10}, {0, 0, 1152.0f * 2000, 10}};
    for (const MathRect& r : kCases) {
        AvExploreInit(r);
        uint32_t size[2] = {9, 9};
        EXPECT_EQ(AvGetExploreGrid(size), nullptr);
        EXPECT_EQ(size[0] * size[1], 0u);
        AvMapMarkExplored({1, 1});  // nothing to mark, no fault
    }
    AvExploreShutdown();
}

// The player's own character marks the cells it walks through; another
// player's character marks nothing.
TEST_F(AvCharTest, TheOwnCharacterMarksWhereItWalks) {
    AvChar* own = Add(41, kAvTestPlayerClass, fw.ownPlayer);
    AvChar* other = Add(42, kAvTestPlayerClass, fw.ownPlayer + 1);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    world.agents[42].point = {-3000, -3000, 0, 0};
    world.agents[42].velocity = {100, 0};
    Frame();
    uint32_t size[2] = {};
    for (float x = 0; x < 4000; x += 100) {
        world.agents[41].point.x = x;
        world.agents[41].velocity = {100, 0};
        world.agents[42].point.x = -3000 + x * 0.1f;
        Frame();
    }
    const uint16_t* cells = AvGetExploreGrid(size);
    ASSERT_NE(cells, nullptr);
    // The fake map spans -8192 .. 8192: the walk crossed the cells of x 0 ..
    // 3900 in row y = 0; a mark at least every other cell.
    auto cell = [&](float x, float y) {
        return cells[uint32_t((y + 8192) / AV_EXPLORE_CELL) * size[0] +
                     uint32_t((x + 8192) / AV_EXPLORE_CELL)];
    };
    uint32_t marked = 0;
    for (float x = 0; x < 4000; x += AV_EXPLORE_CELL)
        marked += cell(x, 0) ? 1 : 0;
    EXPECT_GE(marked, 2u);
    EXPECT_NE(cell(0, 0), 0u);
    EXPECT_EQ(cell(-3000, -3000), 0u);  // the other player's walk
}

// The walk's foot-down events: the first foot at 0.25 s, the other at
// 0.75 s of its 1 s.
class AvCharStepTest : public AvCharTest {
protected:
    std::vector<AvTestSequence> ExtraSequences() const override {
        return {{AvTestSeqU(17), 100000, {{25000, 2}, {75000, 6}}}};
    }
    void SetUp() override {
        AvCharTest::SetUp();
        AvFootprintSetStepsEnabled(true);
    }
    void TearDown() override {
        AvFootprintSetStepsEnabled(false);
        AvCharTest::TearDown();
    }
    // The agent walks 60 a second along y = 0 from x = 100 for `seconds`.
    void Walk(uint32_t agent, float seconds) {
        world.agents[agent].point = {100, 0, 0, 4};
        world.agents[agent].velocity = {60, 0};
        Frame();
        for (float t = 0; t < seconds; t += 0.1f) {
            world.agents[agent].point.x += 6;
            Frame();
        }
    }
    static uint32_t FootprintsAt(MathVec2 point) {
        const AvFootprintRing* ring = AvFootprintChunkAt(point);
        return ring ? ring->Footprints() : 0;
    }
};

// Every character that takes footsteps leaves a footprint at each of its
// walk's foot-down moments, from the half of the atlas of its group; others,
// and every character while the steps are switched off, leave none.
TEST_F(AvCharStepTest, WalkersLeaveAFootprintAtEachFootDown) {
    struct Case {
        const char* what;
        uint32_t map;
        uint32_t player;  // the own player: fw.ownPlayer
        uint32_t flags;
        bool enabled;
        uint32_t footprints;
    };
    const Case kCases[] = {
        {"a party member", AV_MAP_GAME, 9, AV_CHAR_PARTY, true, 4},
        {"a party member of the other group", AV_MAP_GAME, 9, AV_CHAR_PARTY | AV_CHAR_SEX_1, true, 4},
        {"a stranger", AV_MAP_GAME, 9, 0, true, 0},
        {"a party member with the steps switched off", AV_MAP_GAME, 9, AV_CHAR_PARTY, false, 0},
        {"the own character on an outpost", AV_MAP_OUTPOST, 7, 0, true, 4},
        {"a party member on an outpost", AV_MAP_OUTPOST, 9, AV_CHAR_PARTY, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AvShutdown();
        AvInit(c.map);
        AvFootprintSetStepsEnabled(c.enabled);
        AvChar* view = Add(41, kAvTestPlayerClass, c.player);
        ASSERT_NE(view, nullptr);
        view->SetStateFlag(c.flags, true);
        // The first frame starts the idle; the walk starts at the second.
        Walk(41, 1.95f);
        EXPECT_EQ(view->Animation(), 17u);
        EXPECT_EQ(FootprintsAt({200, 0}), c.footprints);
        const AvFootprintRing* ring = AvFootprintChunkAt({200, 0});
        if (!ring || !c.footprints)
            continue;
        // Group one takes the atlas's right half, the others its left.
        const bool right = (c.flags & AV_CHAR_SEX_1) != 0;
        for (const AvFootprintVertex& v : ring->Vertices())
            EXPECT_TRUE(right ? v.u >= 0.5f : v.u <= 0.5f) << v.u;
        AvDestroyView(41);
    }
}

// A sequence's steps go with it: a walk replaced before its first
// foot-down leaves nothing.
TEST_F(AvCharStepTest, AReplacedWalkTakesItsStepsAlong) {
    AvShutdown();
    AvInit(AV_MAP_OUTPOST);
    AvChar* view = Add(41, kAvTestPlayerClass, fw.ownPlayer);
    ASSERT_NE(view, nullptr);
    world.agents[41].point = {100, 0, 0, 4};
    Frame();
    world.agents[41].velocity = {60, 0};
    world.agents[41].point.x += 6;
    Frame(0.1f);
    ASSERT_EQ(view->Animation(), 17u);
    EXPECT_TRUE(view->AnimFlags() & 0x80) << "no footstep pending";
    world.agents[41].velocity = {0, 0};
    Frame(0.1f);  // idle again at 0.1 s: the steps at 0.25 and 0.75 go
    ASSERT_EQ(view->Animation(), 2u);
    Run(1.0f);
    EXPECT_EQ(FootprintsAt({106, 0}), 0u);
}

}  // namespace
