// Grid coordinate queries on a 64 x 64-sample terrain.
#include "Engine/Map/Terrain/TrnQueryGrid.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnLightMap.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gets its own terrain of 2 x 2 chunks: 6144 units a side, or 64 cells of 96. It starts
// out without chunk records.
class TrnQueryGridTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a null terrain.
    void SetUp() override { ASSERT_TRUE(m_terrain); }
    void TearDown() override { TrnDestroy(m_terrain); }
    // Vertex (x, y) in world units.
    static MathVec2 At(float x, float y) { return {kX0 + 96 * x, kY1 - 96 * y}; }
    // Both are multiples of 96, so snapping in world units lands on the terrain's own vertices.
    static constexpr float kX0 = -3072, kY1 = 9216;
    TrnTerrain* m_terrain = TrnCreate({kX0, 3072, 3072, kY1}, 0);
};

// Needs no terrain, hence a plain TEST without the fixture.
TEST(TrnQueryGrid, ElementSizes) {
    MathVec2 size;
    TrnGetElementSize(&size, TRN_ELEMENT_CHUNK);
    EXPECT_EQ(size.x, 3072.0f);
    EXPECT_EQ(size.y, 3072.0f);
    TrnGetElementSize(&size, TRN_ELEMENT_CELL);
    EXPECT_EQ(size.x, 96.0f);
    EXPECT_EQ(size.y, 96.0f);
}

TEST_F(TrnQueryGridTest, VertexAtPoint) {
    struct Case {
        float x, y;  // in cells from vertex (0, 0)
        bool found;
        int32_t vx, vy;
    };
    // The limits are probed from both sides: 64.49 still rounds to the last vertex, 64, while 64.5
    // would round to 65 and is refused.
    const Case kCases[] = {
        {-47.9f / 96, 0, true, 0, 0},
        {-0.5f, 0, false, 0, 0},   // exactly half a cell left
        {1.5f, 0, true, 2, 0},     // halves away from zero
        {1.49f, 2.51f, true, 1, 3},
        {64.49f, 64.49f, true, 64, 64},
        {64.5f, 3, false, 0, 0},
        {3, -0.5f, false, 0, 0},
    };
    for (const Case& c : kCases) {
        // A value no case expects, to show that a refused point leaves the array alone.
        int32_t v[2] = {-7, -7};
        EXPECT_EQ(TrnQueryVertexAt(m_terrain, At(c.x, c.y), v), c.found) << c.x << " " << c.y;
        if (c.found) {
            EXPECT_EQ(v[0], c.vx) << c.x;
            EXPECT_EQ(v[1], c.vy) << c.y;
        } else {
            EXPECT_EQ(v[0], -7) << "not written";
        }
    }
}

TEST_F(TrnQueryGridTest, VertexRectAroundAVertex) {
    struct Case {
        float cx, cy;  // centre in vertex units
        uint32_t alignment;
        MathRectI expect;
        bool found;
    };
    // Each rectangle reaches one cell to either side of its centre. In the case at (0, 0) with
    // alignment 8, clipping leaves vertices 0 and 1, an exclusive end of 2, which rounds up to 8.
    const Case kCases[] = {
        {5, 5, 1, {4, 4, 7, 7}, true},
        {5, 5, 4, {4, 4, 8, 8}, true},
        {5.3f, 4.8f, 1, {4, 4, 7, 7}, true},  // the centre snaps to vertex (5, 5)
        {64, 64, 1, {63, 63, 65, 65}, true},  // alignment 1 reaches dims + 1
        {63, 10, 4, {60, 8, 64, 12}, true},   // aligned, limited to dims
        {0, 0, 8, {0, 0, 8, 8}, true},
        {-3, 10, 1, {0, 0, 0, 0}, false},  // wholly off the map
    };
    for (const Case& c : kCases) {
        const MathVec2 p = At(c.cx, c.cy);
        // Starting at -1 proves that the refused case really writes its zeros.
        MathRectI r{-1, -1, -1, -1};
        int32_t origin[2], size[2];
        EXPECT_EQ(TrnQueryVertexRect(m_terrain, {p.x - 96, p.y - 96, p.x + 96, p.y + 96}, c.alignment, &r, origin,
                                     size),
                  c.found)
            << c.cx;
        EXPECT_EQ(r.x0, c.expect.x0) << c.cx;
        EXPECT_EQ(r.y0, c.expect.y0) << c.cx;
        EXPECT_EQ(r.x1, c.expect.x1) << c.cx;
        EXPECT_EQ(r.y1, c.expect.y1) << c.cx;
        // Size and origin ignore clipping, so they hold for the rectangle off the map as well.
        EXPECT_EQ(size[0], 3);
        EXPECT_EQ(size[1], 3);
        EXPECT_EQ(origin[0], MathRoundToInt(c.cx));
        EXPECT_EQ(origin[1], MathRoundToInt(c.cy));
    }
}

TEST_F(TrnQueryGridTest, AllVertices) {
    MathRectI r;
    TrnGetVertexRectAll(&r, m_terrain);
    EXPECT_EQ(r.x1, 65);
    EXPECT_EQ(r.y1, 65);
    EXPECT_EQ(r.x0, 0);
}

TEST_F(TrnQueryGridTest, PointDarkReadsTheChunksLightMap) {
    // Chunk (1, 0) at texture level 1 (128 texels): its left half unlit.
    std::vector<uint8_t> light(TRN_LIGHT_BUFFER_BYTES);
    // Columns 0 to 63 are unlit, which is the western 16 of the chunk's 32 cells. Light 0 has to
    // come back as alpha 255 for the query to call it dark.
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x)
            light[y * 128 + x] = x < 64 ? 0 : 200;
    ImgLevelTable map = TrnLightEncode(1, light.data(), 0);
    HGrTexture texture = GrTextureCreate(map, GR_FORMAT_DXT5, {128, 128}, 8, GR_TEXTURE_TRANSFER_OWNERSHIP);
    ASSERT_TRUE(texture);
    // Chunk (1, 0) covers cells 32 to 63 across and 0 to 31 down; it is the one record this test
    // creates.
    TrnChunk* c = TrnChunkCreate(&m_terrain->chunkMgr, {1, 0});
    c->textureLevelCurrent = 1;
    c->handles[CHUNK_TEXTURE] = HandleRecOf(texture);
    struct Case {
        float x, y;  // in cells from vertex (0, 0)
        bool dark;
    };
    // Four cells into the chunk is u = 0.125, texel 16 of 128 and dark; 28 cells in is u = 0.875,
    // texel 112 and lit.
    const Case kCases[] = {
        {32 + 4, 10, true},    // chunk (1, 0), left half
        {32 + 28, 10, false},  // its right half
        {4, 10, false},        // chunk (0, 0) has no chunk record
        {4, 40, false},        // nor has (0, 1)
        {-1, 10, false},       // off the map
        {32 + 4, -1, false},
    };
    for (const Case& k : kCases)
        EXPECT_EQ(TrnQueryPointDark(m_terrain, At(k.x, k.y)), k.dark) << k.x << "," << k.y;
    // Starts at a value neither lookup returns, so a level left unwritten would show.
    uint32_t level = 9;
    const uint32_t sample[2] = {40, 3};
    HGrTexture got = TrnGetChunkLightMap(m_terrain, sample, &level);
    EXPECT_TRUE(got);
    EXPECT_EQ(level, 1u);
    // The lookup handed out a duplicate, which the test has to close itself.
    GrTextureClose(got);
    // Sample (3, 40) falls in chunk (0, 1), which has no record, so the level must drop from 1 to
    // 0 along with the null handle.
    const uint32_t empty[2] = {3, 40};
    EXPECT_FALSE(TrnGetChunkLightMap(m_terrain, empty, &level));
    EXPECT_EQ(level, 0u);
}

}  // namespace
