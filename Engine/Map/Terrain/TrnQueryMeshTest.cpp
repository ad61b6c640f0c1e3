// Altitude, overlay and draping queries on small terrains with known
// shapes, and on drawn meshes built by the updater.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Map/Terrain/TrnLodTri.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {

// A 2 x 2-chunk terrain over (0, 0)-(6144, 6144) with heights h(x, y).
TrnTerrain* Make(const std::function<float(uint32_t, uint32_t)>& h, uint32_t flags = 0) {
    TrnTerrain* t = TrnCreate({0, 0, 6144, 6144}, flags);
    for (uint32_t y = 0; y <= 64; ++y)
        for (uint32_t x = 0; x <= 64; ++x)
            *t->mapMgr.heights.At(x, y) = h(x, y);
    TrnMapMgrComputeAllRanges(&t->mapMgr);
    return t;
}

// Builds every chunk with the updater from a camera over the middle.
void BuildAll(TrnTerrain* t) {
    TrnUpdateFrame(t, {3072, 3072, -2000}, {}, false);
    for (int guard = 0; guard < 1000 && TrnTaskCount(t->taskMgr); ++guard)
        TrnRunTasks(t, 100000);
    TrnRunTasks(t, 100000);
}

// Gives chunk (cx, cy) a box set of its own (the boxes listed split) and
// its index list, as the decimation would.
void SetMesh(TrnTerrain* t, TrnCoord coord, const std::vector<uint32_t>& splits) {
    TrnChunk* c = TrnChunkGet(&t->chunkMgr, coord);
    ASSERT_TRUE(c);
    TrnBoxSet& set = c->current;
    set.leafCount = 1;
    set.hash = 0;
    std::memset(set.BoxMap(), 0, TRN_BOX_MAP_BYTES);
    set.BoxMap()[0] = 0xFF;
    for (uint32_t b : splits)
        TrnBoxSetSplit(&set, b);
    c->flags |= CHUNK_FLAG_AWAITING_TRIANGULATION;
    c->flags &= ~(CHUNK_FLAG_FULL_DETAIL | CHUNK_FLAG_HIGH_DETAIL);
    std::vector<TrnSend> sends;
    TrnChunkTriangulate(&t->chunkMgr, c, &sends);
    for (uint32_t d = 0; d < DIRECTIONS; ++d)
        c->m_splitsToBeSent = 0;
}

class TrnQueryMeshTest : public ::testing::Test {
protected:
    void SetUp() override { TrnPrefsReset(); }
    void TearDown() override {
        if (m_t)
            TrnDestroy(m_t);
        TrnPrefsReset();
    }
    TrnTerrain* m_t = nullptr;
};

TEST_F(TrnQueryMeshTest, AltitudeOnTheSampleGrid) {
    m_t = Make([](uint32_t, uint32_t) { return -50.0f; });
    float z = 1;
    MathVec3 n;
    EXPECT_EQ(TrnQueryAltitude(m_t, {1000, 2000, 30}, &z, &n), 1u);
    EXPECT_FLOAT_EQ(z, -50.0f);
    EXPECT_NEAR(n.x, 0, 1e-6);
    EXPECT_NEAR(n.y, 0, 1e-6);
    EXPECT_NEAR(n.z, -1, 5e-3);  // two fast reciprocal square roots
    // Off the map, and not finite: a miss with altitude 0.
    EXPECT_EQ(TrnQueryAltitude(m_t, {-500, 9000, 30}, &z, &n), 0u);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(TrnQueryAltitude(m_t, {NAN, 100, 30}, &z, nullptr), 0u);
    EXPECT_EQ(TrnQueryMeshAltitude(m_t, {100, INFINITY, 30}, &z), 0u);
    TrnDestroy(m_t);

    // Radius 0 is radius 1.
    m_t = Make([](uint32_t x, uint32_t y) { return -30.0f * std::sin(float(x) * 0.7f) * std::cos(float(y) * 0.4f); });
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(0, 6144);
    for (int i = 0; i < 200; ++i) {
        const float x = at(rng), y = at(rng);
        float a = 0, b = 0;
        TrnQueryAltitude(m_t, {x, y, 0}, &a, nullptr);
        TrnQueryAltitude(m_t, {x, y, 1}, &b, nullptr);
        ASSERT_EQ(a, b);
    }
    TrnDestroy(m_t);

    // The zero floor: ground below z = 0 answers 0.
    m_t = Make([](uint32_t, uint32_t) { return 20.0f; }, TERRAIN_FLAG_ZERO_FLOOR);
    EXPECT_EQ(TrnQueryAltitude(m_t, {3000, 3000, 10}, &z, &n), 1u);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(n.z, -1.0f);
    TrnDestroy(m_t);
    m_t = Make([](uint32_t, uint32_t) { return 20.0f; });
    TrnQueryAltitude(m_t, {3000, 3000, 10}, &z, nullptr);
    EXPECT_FLOAT_EQ(z, 20.0f);
}

// Sample (2, 2) of chunk (0, 0) raised to -96, the others at 0: on the grid
// the circle round the middle of cell (2, 2) lies on the cell's diagonal.
TEST_F(TrnQueryMeshTest, AltitudeOnTheGridAndOnTheDrawnMesh) {
    m_t = Make([](uint32_t x, uint32_t y) { return x == 2 && y == 2 ? -96.0f : 0.0f; });
    BuildAll(m_t);
    const MathCircle circle = {2 * 96 + 48, 6144 - 2 * 96 - 48, 1};
    float z = 0;
    EXPECT_EQ(TrnQueryAltitude(m_t, circle, &z, nullptr), 1u);
    EXPECT_NEAR(z, -std::sqrt(2.0f), 1e-3);
    // Single cells drawn: the same.
    SetMesh(m_t, {0, 0}, [] {
        std::vector<uint32_t> all;
        for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
            all.push_back(b);
        return all;
    }());
    EXPECT_EQ(TrnQueryMeshAltitude(m_t, circle, &z), 1u);
    EXPECT_NEAR(z, -std::sqrt(2.0f), 1e-3);
    // Boxes of two cells drawn as two halves: the raised sample is a box
    // corner and the circle sits on its slope, halfway down.
    std::vector<uint32_t> toSize2;
    for (uint32_t b = 0; b < 85; ++b)
        toSize2.push_back(b);
    SetMesh(m_t, {0, 0}, toSize2);
    EXPECT_EQ(TrnQueryMeshAltitude(m_t, circle, &z), 1u);
    EXPECT_NEAR(z, -48.0f - std::sqrt(2.0f) / 2, 1e-2);
}

TEST_F(TrnQueryMeshTest, ABoxWhollyInsideAnswersFromItsPeak) {
    // A bump inside chunk (0, 0), drawn as the root box only (a fan round
    // its middle, since its neighbours are finer).
    m_t = Make([](uint32_t x, uint32_t y) { return x == 8 && y == 8 ? -200.0f : 0.0f; });
    BuildAll(m_t);
    SetMesh(m_t, {0, 0}, {});
    float z = 0;
    EXPECT_EQ(TrnQueryMeshAltitude(m_t, {1536, 6144 - 1536, 3000}, &z), 1u);
    EXPECT_EQ(z, -200.0f);
    // A smaller circle sees only the flat drawn triangles.
    EXPECT_EQ(TrnQueryMeshAltitude(m_t, {1536, 6144 - 1536, 40}, &z), 1u);
    EXPECT_NEAR(z, 0.0f, 1e-4);
}

// The triangles of a chunk's installed geoset, in world space.
std::vector<MathVec3> InstalledTriangles(const TrnChunk* c) {
    std::vector<MathVec3> out;
    const IGrGeoset* g = GrModelGetSubmodelGeoset(HandleFromRec<HGrModel>(c->handles[CHUNK_MODEL]), 0);
    const GrGeosetData& d = *g->m_data;
    for (uint16_t i : d.indices) {
        MathVec3 p;
        std::memcpy(&p, d.vertices.data() + size_t(i) * d.vertexSize, sizeof(p));
        out.push_back(p);
    }
    return out;
}

TEST_F(TrnQueryMeshTest, MeshAltitudeAgreesWithTheInstalledTriangles) {
    // A hill; the camera over one corner, so that detail varies.
    m_t = Make([](uint32_t x, uint32_t y) {
        const float dx = float(x) - 40, dy = float(y) - 24;
        return -400.0f * std::exp(-(dx * dx + dy * dy) / 120.0f);
    });
    TrnUpdateFrame(m_t, {500, 5600, -300}, {}, false);
    for (int guard = 0; guard < 1000 && TrnTaskCount(m_t->taskMgr); ++guard)
        TrnRunTasks(m_t, 100000);
    TrnRunTasks(m_t, 100000);
    std::vector<std::vector<MathVec3>> tris;
    for (uint32_t cy = 0; cy < 2; ++cy)
        for (uint32_t cx = 0; cx < 2; ++cx) {
            TrnChunk* c = TrnChunkGet(&m_t->chunkMgr, {cx, cy});
            ASSERT_TRUE(c && c->handles[CHUNK_MODEL]);
            tris.push_back(InstalledTriangles(c));
        }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(10, 6134), radius(1, 60);
    for (int i = 0; i < 500; ++i) {
        const MathCircle circle = {at(rng), at(rng), radius(rng)};
        float want = INFINITY;
        bool hit = false;
        MathVec3 unused = {};
        for (const std::vector<MathVec3>& list : tris)
            for (size_t k = 0; k + 2 < list.size(); k += 3) {
                MathVec3 p[3];
                for (int j = 0; j < 3; ++j)
                    p[j] = {list[k + j].x - circle.x, list[k + j].y - circle.y, list[k + j].z};
                hit |= TrnAltitudeTriangle(p[0], p[1], p[2], circle.r, 1, &want, &unused) != 0;
            }
        float got = 0;
        ASSERT_EQ(TrnQueryMeshAltitude(m_t, circle, &got), hit ? 1u : 0u);
        ASSERT_NEAR(got, want, 1e-3) << circle.x << ", " << circle.y << " r " << circle.r;
    }
}

TEST_F(TrnQueryMeshTest, OverlayGeometryUnderACircle) {
    m_t = Make([](uint32_t x, uint32_t) { return -float(x); });
    BuildAll(m_t);
    HGrGeoset geoset = nullptr;
    uint32_t key = 77;
    bool changed = false;
    TrnQueryGeoCircle(m_t, {3000, 3000, 0}, &geoset, &key, &changed);
    EXPECT_FALSE(geoset);
    EXPECT_EQ(key, 0u);
    EXPECT_TRUE(changed);
    TrnQueryGeoCircle(m_t, {3000, 3000, 200}, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_TRUE(changed);
    const HGrGeoset first = geoset;
    const uint32_t firstKey = key;
    TrnQueryGeoCircle(m_t, {3000, 3000, 200}, &geoset, &key, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(geoset, first);
    EXPECT_EQ(key, firstKey);

    // Across a chunk with a record and one without: vertices from both,
    // each within a cell of the circle's bounding square.
    TrnChunkGet(&m_t->chunkMgr, {1, 1})->neighbours[DIR_LEFT]->neighbours[DIR_RIGHT] = nullptr;
    TrnChunkGet(&m_t->chunkMgr, {1, 1})->neighbours[DIR_UP]->neighbours[DIR_DOWN] = nullptr;
    TrnChunkDestroy(&m_t->chunkMgr, {1, 1});
    const MathCircle across = {3072, 1500, 300};
    TrnQueryGeoCircle(m_t, across, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    const GrGeosetData& d = *GrGeosetLookup(geoset)->m_data;
    bool left = false, right = false;
    for (uint32_t i = 0; i < d.vertexCount; ++i) {
        MathVec3 p;
        std::memcpy(&p, d.vertices.data() + size_t(i) * d.vertexSize, sizeof(p));
        left |= p.x < 3072;
        right |= p.x > 3072;
        EXPECT_GE(p.x, across.x - across.r - 96);
        EXPECT_LE(p.x, across.x + across.r + 96);
        EXPECT_GE(p.y, across.y - across.r - 96);
        EXPECT_LE(p.y, across.y + across.r + 96);
    }
    EXPECT_TRUE(left && right);
    GrGeosetClose(geoset);
}

TEST_F(TrnQueryMeshTest, OverlayGeometryUnderAQuadrilateral) {
    m_t = Make([](uint32_t, uint32_t) { return 0.0f; });
    BuildAll(m_t);
    TrnChunkGet(&m_t->chunkMgr, {1, 1})->neighbours[DIR_LEFT]->neighbours[DIR_RIGHT] = nullptr;
    TrnChunkGet(&m_t->chunkMgr, {1, 1})->neighbours[DIR_UP]->neighbours[DIR_DOWN] = nullptr;
    TrnChunkDestroy(&m_t->chunkMgr, {1, 1});
    // Inside one cell of the chunk without a record: that cell's two triangles.
    const MathVec2 small[4] = {{3200, 1000}, {3210, 1000}, {3210, 990}, {3200, 990}};  // clockwise
    HGrGeoset geoset = nullptr;
    uint32_t key = 0;
    bool changed = false;
    TrnQueryGeoQuad(m_t, small, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 6u);

    // In a drawn chunk of single cells: a quadrilateral inside one triangle
    // finds it (its first corner lies in the triangle), either way round.
    SetMesh(m_t, {0, 0}, [] {
        std::vector<uint32_t> all;
        for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
            all.push_back(b);
        return all;
    }());
    const float cx = 5 * 96, top = 6144 - 5 * 96;  // cell (5, 5): its top-left triangle near the corner
    const MathVec2 cw[4] = {{cx + 10, top - 10}, {cx + 20, top - 10}, {cx + 20, top - 20}, {cx + 10, top - 20}};
    const MathVec2 ccw[4] = {cw[3], cw[2], cw[1], cw[0]};
    TrnQueryGeoQuad(m_t, cw, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 3u);
    TrnQueryGeoQuad(m_t, ccw, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 3u);
    // Over 3 x 3 cells: clockwise, all 18 triangles; counter-clockwise it
    // contains nothing, so the middle cell's two, whose edges it does not
    // cross, are left out.
    const MathVec2 wide[4] = {{cx + 10, top - 10}, {cx + 278, top - 10}, {cx + 278, top - 278}, {cx + 10, top - 278}};
    const MathVec2 wideCcw[4] = {wide[3], wide[2], wide[1], wide[0]};
    TrnQueryGeoQuad(m_t, wide, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 18u * 3);
    TrnQueryGeoQuad(m_t, wideCcw, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 16u * 3);
    GrGeosetClose(geoset);
}

TEST_F(TrnQueryMeshTest, ALargeOverlayStopsAtTheIndexLimit) {
    m_t = Make([](uint32_t, uint32_t) { return 0.0f; });
    BuildAll(m_t);
    std::vector<uint32_t> all;
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
        all.push_back(b);
    for (uint32_t cy = 0; cy < 2; ++cy)
        for (uint32_t cx = 0; cx < 2; ++cx)
            SetMesh(m_t, {cx, cy}, all);
    LogQueue* log = LogQueueCreate(0);
    HGrGeoset geoset = nullptr;
    uint32_t key = 0;
    bool changed = false;
    TrnQueryGeoCircle(m_t, {3072, 3072, 3000}, &geoset, &key, &changed);
    ASSERT_TRUE(geoset);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(geoset)), 3u * TRN_OVERLAY_MAX_TRIANGLES);
    const std::vector<std::string> lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("5461"), std::string::npos);
    LogQueueDestroy(log);
    GrGeosetClose(geoset);
}

TEST_F(TrnQueryMeshTest, DrapedLines) {
    m_t = Make([](uint32_t, uint32_t) { return -50.0f; });
    BuildAll(m_t);
    std::vector<MathVec3> line;
    // Zero length: the start and the end at p0.
    EXPECT_TRUE(TrnQueryLine(m_t, {1000, 1000}, {1000, 1000}, &line));
    ASSERT_EQ(line.size(), 2u);
    EXPECT_FLOAT_EQ(line[0].z, -50.0f);
    EXPECT_FLOAT_EQ(line[1].z, -50.0f);
    // Flat ground: every vertex at -50, from the start to the end.
    line.clear();
    EXPECT_TRUE(TrnQueryLine(m_t, {100, 200}, {5000, 4100}, &line));
    ASSERT_GE(line.size(), 2u);
    for (const MathVec3& v : line)
        EXPECT_FLOAT_EQ(v.z, -50.0f);
    EXPECT_EQ(line.back().x, 5000.0f);
    // A start outside the map starts where the line enters it.
    line.clear();
    EXPECT_TRUE(TrnQueryLine(m_t, {-1000, 3000}, {2000, 3000}, &line));
    EXPECT_EQ(line.front().x, 0.0f);
    // Never on the map, or not finite: the two flat points.
    for (const auto& ends : {std::pair<MathVec2, MathVec2>{{-1000, -1000}, {-10, -5000}},
                             std::pair<MathVec2, MathVec2>{{NAN, 0}, {10, 10}}}) {
        line.clear();
        EXPECT_FALSE(TrnQueryLine(m_t, ends.first, ends.second, &line));
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0].z, 0.0f);
        EXPECT_EQ(line[1].x, ends.second.x);
    }
}

TEST_F(TrnQueryMeshTest, DrapedLinesBendAtEveryDrawnEdge) {
    // A ridge along x: heights change with x only.
    m_t = Make([](uint32_t x, uint32_t) { return -float(x % 7) * 10.0f; });
    BuildAll(m_t);
    std::vector<uint32_t> all;
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
        all.push_back(b);
    SetMesh(m_t, {0, 0}, all);
    // Along a cell diagonal from top-right to bottom-left: the line runs on
    // drawn edges (the collinear case) and meets every sample on it.
    std::vector<MathVec3> line;
    const float top = 6144;
    EXPECT_TRUE(TrnQueryLine(m_t, {10 * 96, top - 2 * 96}, {4 * 96, top - 8 * 96}, &line));
    // The start (its height the highest within a unit of it), then the
    // seven samples on the diagonal.
    ASSERT_EQ(line.size(), 8u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(line[i + 1].x, float(10 - i) * 96, 1e-2);
        EXPECT_NEAR(line[i + 1].z, -float((10 - i) % 7) * 10.0f, 1e-3);
    }
    // Thinned: no two neighbours within 0.1 of each other.
    line.clear();
    TrnQueryLine(m_t, {96, top - 300}, {2900, top - 310}, &line);
    for (size_t i = 0; i + 1 < line.size(); ++i)
        EXPECT_TRUE(std::fabs(line[i].x - line[i + 1].x) > 0.1f || std::fabs(line[i].y - line[i + 1].y) > 0.1f ||
                    std::fabs(line[i].z - line[i + 1].z) > 0.1f);
    // One vertex per column line crossed (x = 96 .. 2880), plus the ends
    // and the diagonals and rows in between.
    EXPECT_GT(line.size(), 29u);
}

}  // namespace
