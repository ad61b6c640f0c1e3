// The surf strips' geometry (normals, pieces, colours, widths, untwisting)
// and the grid of strip cells round the camera (its window on the map, the
// cells a moving window keeps, the gather's walk over the visible chunks).
#include "Engine/Map/Shore/ShrBuild.h"
#include "Engine/Map/Shore/ShrApi.h"
#include "Engine/Map/Shore/ShrMap.h"

#include "Engine/Gr/GrTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const float kChunk[4] = {0, 0, 3072, 3072};
const uint32_t kTexture[2] = {128, 128};
constexpr uint32_t kEdge = 0x00FFFFFF;

std::vector<MathVec2> Points(std::initializer_list<float> xy) {
    std::vector<MathVec2> points;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        points.push_back({it[0], it[1]});
    return points;
}

TEST(ShrBuild, ATextureOf128TexelsHighGivesStrips109Point71Wide) {
    EXPECT_NEAR(ShrStripWidth(128), 109.714f, 1e-3f);
    // Along +x the strip lies on the left (+y), its outer edge half as high
    // as the shoreline, which lies a unit above the chain's height; u runs
    // 112 texels per 96 units, in texture widths.
    std::vector<ShrVertex> v;
    std::vector<uint16_t> i;
    const std::vector<MathVec2> p = Points({100, 100, 196, 100});
    ASSERT_TRUE(ShrBuildStripData(kChunk, p.data(), 2, -3.0f, false, kTexture, 1.0f, &v, &i));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].y, 100 + 109.714f, 1e-3f);
    EXPECT_EQ(v[0].x, 100);
    EXPECT_EQ(v[1].y, 100);
    EXPECT_EQ(v[1].z, -4.0f);
    EXPECT_EQ(v[0].z, -2.0f);
    EXPECT_EQ(v[0].v, 1);
    EXPECT_EQ(v[1].v, 0);
    EXPECT_NEAR(v[3].u, 112.0f / 128.0f, 5e-3f);  // the length by the fast square root
    EXPECT_EQ(i, (std::vector<uint16_t>{0, 3, 1, 0, 2, 3}));
}

TEST(ShrBuild, PiecesEndsAndColours) {
    struct Case {
        const char* what;
        std::vector<MathVec2> points;
        bool loop;
        size_t vertices;  // 0: no strip
        // The shoreline vertices' alpha bytes, in order.
        std::vector<uint32_t> alphas;
    };
    const uint32_t a = uint32_t(std::floor(0.75f * 255.0f));
    const Case cases[] = {
        {"open: both ends transparent", Points({100, 100, 300, 100, 300, 300}), false, 6, {0, a, 0}},
        {"loop: opaque all round, closed by its first point again", Points({100, 100, 300, 100, 300, 300}), true, 8,
         {a, a, a, a}},
        {"leaving the chunk and coming back: two pieces, each with its end pair",
         Points({100, 100, 4000, 100, 4000, 200, 200, 200, 300, 200}), false, 8, {0, a, a, 0}},
        {"every point outside: none, though the bounds overlap", Points({-100, 100, 4000, 100}), false, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<ShrVertex> v;
        std::vector<uint16_t> i;
        const bool built = ShrBuildStripData(kChunk, c.points.data(), uint32_t(c.points.size()), 0, c.loop, kTexture,
                                             0.75f, &v, &i);
        EXPECT_EQ(built, c.vertices != 0) << c.what;
        ASSERT_EQ(v.size(), c.vertices) << c.what;
        std::vector<uint32_t> alphas;
        for (size_t k = 1; k < v.size(); k += 2) {
            alphas.push_back(v[k].color >> 24);
            EXPECT_EQ(v[k].color & 0xFFFFFF, 0xFFFFFFu) << c.what;
            EXPECT_EQ(v[k - 1].color, kEdge) << c.what;
        }
        EXPECT_EQ(alphas, c.alphas) << c.what;
        // Two triangles for each segment that starts inside.
        EXPECT_EQ(i.size() % 6, 0u) << c.what;
        for (uint16_t index : i)
            EXPECT_LT(index, v.size()) << c.what;
    }
}

TEST(ShrChainNormal, LeftOfTheChainOverItsNeighbours) {
    struct Case {
        const char* what;
        std::vector<MathVec2> points;
        bool loop;
        uint32_t index;
        MathVec2 normal;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"a straight open chain", Points({0, 0, 10, 0, 20, 0}), false, 1, {0, 1}},
        {"the first point of an open chain", Points({0, 0, 10, 0, 20, 0}), false, 0, {0, 1}},
        {"a corner of a small loop takes one segment each side", Points({0, 0, 10, 0, 10, 10, 0, 10}), true, 0,
         {h, h}},
        {"a loop wraps the index", Points({0, 0, 10, 0, 10, 10, 0, 10}), true, 4, {h, h}},
        {"points on top of each other: zero", Points({5, 5, 5, 5}), false, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const MathVec2 n = ShrChainNormal(c.points.data(), uint32_t(c.points.size()), c.loop, c.index);
        EXPECT_NEAR(n.x, c.normal.x, 1e-5f) << c.what;
        EXPECT_NEAR(n.y, c.normal.y, 1e-5f) << c.what;
    }
}

// A narrow turn, narrower than the strip is wide, crosses the outer
// vertices of the quads at the turn; untwisting leaves no quad whose second
// triangle faces down (edge-on ones may stay).
TEST(ShrBuild, UntwistingOpensQuadsCrossedAtASharpTurn) {
    const std::vector<MathVec2> p = Points({0, 0, 1000, 0, 1000, 20, 0, 20, 0, 40, 1000, 40});
    std::vector<ShrVertex> v;
    std::vector<uint16_t> i;
    ASSERT_TRUE(ShrBuildStripData(kChunk, p.data(), uint32_t(p.size()), 0, false, kTexture, 1, &v, &i));
    uint32_t exchanged = 0;
    for (size_t k = 0; k + 6 <= i.size(); k += 6) {
        const ShrVertex &a = v[i[k + 3]], &b = v[i[k + 4]], &c = v[i[k + 5]];
        const float e1x = c.x - b.x, e1y = c.y - b.y, e2x = a.x - b.x, e2y = a.y - b.y;
        const float z = e1x * e2y - e1y * e2x;
        EXPECT_LE(z, 0.0f) << "quad " << k / 6;
        // An exchanged pair carries the later u first.
        exchanged += a.u > b.u;
    }
    EXPECT_GT(exchanged, 0u);
}

class ShrMapTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
    }
    void TearDown() override {
        ShrDestroy(m_shore);
        GrRecordTest::TearDown();
    }
    // A map of 10 x 10 chunks with a short chain along x in every chunk
    // (its bounds have no height).
    void Make() {
        m_shore = ShrCreate({0, 0, 30720, 30720});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                ShrChain chain;
                chain.texture = u"Surf.dds";
                chain.points = {{3072.0f * x + 100, 3072.0f * y + 100}, {3072.0f * x + 900, 3072.0f * y + 100}};
                chain.bounds[0] = chain.points[0].x;
                chain.bounds[1] = chain.points[0].y;
                chain.bounds[2] = chain.points[1].x;
                chain.bounds[3] = chain.points[1].y;
                chain.waveFrequency = 0.5f;
                m_shore->chains.push_back(chain);
            }
    }
    void Follow(float x, float y) { ShrUpdate(m_shore, 0.1f, 0, {x, y, 0}); }
    std::vector<int32_t> Active() const { return {m_shore->active, m_shore->active + 4}; }

    MapShore* m_shore = nullptr;
};

TEST_F(ShrMapTest, TheWindowFollowsTheCameraCutByTheMap) {
    Make();
    struct Case {
        const char* what;
        float x, y;
        std::vector<int32_t> active;
    };
    const Case cases[] = {
        {"a camera in chunk 0 keeps columns and rows 0 to 4", 100, 100, {0, 0, 5, 5}},
        {"the middle: five chunks before and four after", 5 * 3072 + 10, 6 * 3072 + 10, {0, 1, 10, 10}},
        {"past the map's corner: clamped to it", 99999, -99999, {5, 0, 10, 5}},
    };
    for (const Case& c : cases) {
        Follow(c.x, c.y);
        EXPECT_EQ(Active(), c.active) << c.what;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                const bool in = x >= c.active[0] && x < c.active[2] && y >= c.active[1] && y < c.active[3];
                const ShrCell* cell = ShrMapCell(m_shore, x, y);
                EXPECT_EQ(cell && cell->a && cell->b, in) << c.what << " chunk " << x << ", " << y;
            }
    }
}

TEST_F(ShrMapTest, AMovingWindowKeepsTheCellsOfChunksStillInIt) {
    Make();
    Follow(5 * 3072 + 10, 5 * 3072 + 10);
    const HGrModel kept = ShrMapCell(m_shore, 4, 4)->a;
    Follow(6 * 3072 + 10, 5 * 3072 + 10);
    EXPECT_EQ((Active()), (std::vector<int32_t>{1, 0, 10, 10}));
    ASSERT_TRUE(ShrMapCell(m_shore, 4, 4));
    EXPECT_EQ(ShrMapCell(m_shore, 4, 4)->a, kept);
    EXPECT_FALSE(ShrMapCell(m_shore, 0, 4));
    // The same chunk again changes nothing.
    Follow(6 * 3072 + 900, 5 * 3072 + 900);
    EXPECT_EQ(ShrMapCell(m_shore, 4, 4)->a, kept);
}

// The gather walks the active chunks from the top row down, taking both
// instances of each visible chunk; the window's bit 12 of row 12 is the
// camera's chunk, rows counting down from the map's top.
TEST_F(ShrMapTest, TheGatherTakesTheVisibleChunksBothInstances) {
    Make();
    Follow(5 * 3072 + 10, 5 * 3072 + 10);
    uint32_t words[25] = {};
    words[12] |= 1u << 12;      // the camera's chunk (5, 5)
    words[11] |= 1u << 13;      // chunk (6, 6), a row above
    words[12 - 6] |= 1u << 12;  // chunk (5, 11): past the map, nothing
    TArray<HGrModel> list;
    ShrGather(m_shore, words, &list);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[0], ShrMapCell(m_shore, 6, 6)->a);
    EXPECT_EQ(list[1], ShrMapCell(m_shore, 6, 6)->b);
    EXPECT_EQ(list[2], ShrMapCell(m_shore, 5, 5)->a);
    EXPECT_EQ(list[3], ShrMapCell(m_shore, 5, 5)->b);
}

}  // namespace
