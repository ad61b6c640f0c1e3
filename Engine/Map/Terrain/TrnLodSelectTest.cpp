// Chunk detail selection: texture levels and detail modes from the camera,
// the detail scale, and the box selection driven by distance and the error
// field.
#include "Engine/Map/Terrain/TrnLodSelect.h"

#include "Engine/Map/Terrain/TrnPrefs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One chunk of a 4 x 4 grid at world (0, 3072) .. (3072, 0), flat at 0, with
// a zero error field.
class TrnLodSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        TrnSetDetailScale(nullptr, 1.0f);
        TrnChunkMgrInit(&m_mgr, 128, 128);
        m_chunk = TrnChunkCreate(&m_mgr, {0, 0});
        TrnChunkSetOrigin(m_chunk, {0, 0}, {0, -9216, 12288, 3072});
        TrnChunkSetCorners(m_chunk, 0, 0, 0, 0);
        std::memset(m_chunk->m_errorField, 0, TRN_SPLIT_BOXES);
        // As after a first triangulation: a settled root box.
        m_chunk->flags = CHUNK_FLAG_BUILT;
        TrnBoxSetInit(&m_chunk->current);
        TrnBoxSetBind(&m_chunk->current, &m_mgr.pool);
        TrnBoxSetInit(&m_chunk->previous);
        TrnBoxSetBind(&m_chunk->previous, &m_mgr.pool);
    }
    void TearDown() override {
        TrnChunkMgrFree(&m_mgr);
        TrnSetDetailScale(nullptr, 1.0f);
    }
    uint32_t Select(const MathVec3& view, uint32_t* mask = nullptr) {
        uint32_t m = 0;
        bool changed = false;
        TrnBoxSetCopy(&m_chunk->previous, &m_chunk->current);
        TrnChunkSelectBoxes(m_chunk, view, &m, &changed);
        if (mask)
            *mask = m;
        return m_chunk->current.leafCount;
    }

    TrnChunkMgr m_mgr;
    TrnChunk* m_chunk = nullptr;
};

TEST_F(TrnLodSelectTest, TextureLevelsByDistanceAndQuality) {
    struct Case {
        float x;
        uint32_t quality;
        int32_t level;
        uint32_t flags;
    };
    // The camera east of the chunk at y = 1500, so the distance is x - 3072
    // (times the fast reciprocal of the scale, so a little off the edges).
    const Case kCases[] = {
        {1500, 1, 0, CHUNK_FLAG_FULL_DETAIL},
        {1500, 2, 0, CHUNK_FLAG_FULL_DETAIL | CHUNK_FLAG_HIGH_DETAIL | CHUNK_FLAG_HIGH_DETAIL_PENDING},
        {3072 + 1530, 1, 0, CHUNK_FLAG_FULL_DETAIL},
        {3072 + 1545, 1, 1, 0},
        {3072 + 3060, 2, 0, CHUNK_FLAG_FULL_DETAIL | CHUNK_FLAG_HIGH_DETAIL | CHUNK_FLAG_HIGH_DETAIL_PENDING},
        {3072 + 3090, 2, 1, 0},
        {3072 + 1545 + 3 * 3072, 1, 3, 0},
        {1e30f, 4, 3, 0},
    };
    for (const Case& c : kCases) {
        m_chunk->flags = CHUNK_FLAG_BUILT;
        m_chunk->textureLevel = -1;
        TrnChunkUpdateDetail(m_chunk, {c.x, 1500, -100}, c.quality);
        EXPECT_EQ(m_chunk->textureLevel, c.level) << c.x;
        EXPECT_EQ(m_chunk->flags & ~CHUNK_FLAG_BUILT, c.flags) << c.x;
    }
}

TEST_F(TrnLodSelectTest, ChangeCodesFollowTheDetailMode) {
    m_chunk->textureLevel = 2;
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {1000, 1000, 0}, 2), TRN_DETAIL_REBUILD);  // into full detail
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {1000, 1000, 0}, 2), TRN_DETAIL_SAME);
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {9000, 1000, 0}, 2), TRN_DETAIL_REBUILD);  // out of it
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {20000, 1000, 0}, 2), TRN_DETAIL_RETEXTURE);
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {1000, 1000, 0}, 1), TRN_DETAIL_RETEXTURE);
    EXPECT_EQ(TrnChunkUpdateDetail(m_chunk, {1000, 1000, 0}, 1), TRN_DETAIL_SAME);
}

TEST_F(TrnLodSelectTest, DetailScaleCoarsensBoxesAndSharpensTextures) {
    const MathVec3 view = {0, 0, 0}, far = {6000, 8000, 0};
    const float base = TrnDetailMetric(view, far);
    TrnChunkUpdateDetail(m_chunk, {20000, 1500, 0}, 2);
    const float baseDistance = m_chunk->detailDistance;
    TrnSetDetailScale(nullptr, 10.0f);
    EXPECT_NEAR(TrnDetailMetric(view, far) / base, 10.0f, 0.15f);
    TrnChunkUpdateDetail(m_chunk, {20000, 1500, 0}, 2);
    EXPECT_NEAR(m_chunk->detailDistance / baseDistance, 0.1f, 0.0015f);
    TrnSetDetailScale(nullptr, 0.05f);
    const float clamped = TrnDetailMetric(view, far);
    TrnSetDetailScale(nullptr, 0.1f);
    EXPECT_EQ(TrnDetailMetric(view, far), clamped);
    // A view inside the square is level 0 whatever the scale.
    TrnChunkUpdateDetail(m_chunk, {100, 100, -5000}, 2);
    EXPECT_EQ(m_chunk->textureLevel, 0);
}

TEST_F(TrnLodSelectTest, RoughBoxesSplitAtAnyDistance) {
    const MathVec3 far = {200000, 200000, 0};
    m_chunk->m_errorField[0] = 40;
    EXPECT_EQ(Select(far), 1u);
    m_chunk->m_errorField[0] = 41;
    EXPECT_EQ(Select(far), 4u);
}

TEST_F(TrnLodSelectTest, ARougherChildStopsTheCoarsening) {
    const MathVec3 corner = {0, 3072, 0};
    // Flat ground coarsens back to the root even with the camera on it.
    EXPECT_EQ(Select(corner), 1u);
    // Box 5 (a child of box 1) rougher than its parent: box 1 cannot stand
    // for it, so boxes 0 and 1 split; box 5 is rougher than its own
    // children by more than the margin, so it splits as well.
    m_chunk->m_errorField[5] = 20;
    EXPECT_EQ(Select(corner), 10u);
    EXPECT_TRUE(m_chunk->current.BoxExists(21));
    EXPECT_FALSE(m_chunk->current.BoxExists(85));
    // Ancestors as rough as box 5, which is within the margin of its
    // children: the root stands for everything again.
    m_chunk->m_errorField[0] = m_chunk->m_errorField[1] = m_chunk->m_errorField[5] = 6;
    EXPECT_EQ(Select(corner), 1u);
}

TEST_F(TrnLodSelectTest, NearBoxesAreFinerAndARepeatChangesNothing) {
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
        m_chunk->m_errorField[b] = uint8_t(40 - 8 * (b >= 1) - 8 * (b >= 5) - 8 * (b >= 21) - 8 * (b >= 85));
    const MathVec3 view = {100, 3000, -50};
    uint32_t mask = 0;
    const uint32_t near = Select(view, &mask);
    EXPECT_GT(near, 16u);
    EXPECT_EQ(mask & (1u << DIR_LEFT), 1u << DIR_LEFT);
    // The same view again: the same set, nothing for the neighbours.
    std::vector<TrnCoord> list;
    m_chunk->flags = CHUNK_FLAG_BUILT;
    TrnBoxSetBuildLeaves(&m_chunk->current);
    TrnChunkPredecimate(m_chunk, view, &list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(m_chunk->current.leafCount, near);
    EXPECT_EQ(m_chunk->current.leaves.count, near);  // the leaves moved back
    // Far away the boxes coarsen.
    EXPECT_LT(Select({90000, 3000, -50}), near);
}

TEST_F(TrnLodSelectTest, FullDetailReportsOnce) {
    std::vector<TrnCoord> list;
    m_chunk->flags = CHUNK_FLAG_BUILT | CHUNK_FLAG_FULL_DETAIL;
    TrnChunkPredecimate(m_chunk, {0, 0, 0}, &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(m_chunk->current.leafCount, 1024u);
    EXPECT_EQ(m_chunk->drawing, &m_chunk->previous);
    m_chunk->flags &= ~CHUNK_FLAG_AWAITING_TRIANGULATION;
    m_chunk->drawing = &m_chunk->current;
    list.clear();
    TrnChunkPredecimate(m_chunk, {0, 0, 0}, &list);
    EXPECT_TRUE(list.empty());
}

TEST_F(TrnLodSelectTest, AFirstTriangulationRefreshesEveryBuiltNeighbour) {
    TrnChunk* right = TrnChunkCreate(&m_mgr, {1, 0});
    TrnChunkSetOrigin(right, {1, 0}, {0, -9216, 12288, 3072});
    right->flags |= CHUNK_FLAG_BUILT;
    TrnChunk* below = TrnChunkCreate(&m_mgr, {0, 1});  // not built
    TrnChunkSetOrigin(below, {0, 1}, {0, -9216, 12288, 3072});
    m_chunk->neighbours[DIR_RIGHT] = right;
    m_chunk->neighbours[DIR_DOWN] = below;
    m_chunk->flags = CHUNK_FLAG_BUILT | CHUNK_FLAG_FIRST_TRIANGULATION;
    std::vector<TrnCoord> list;
    TrnChunkPredecimate(m_chunk, {90000, 0, 0}, &list);
    ASSERT_EQ(list.size(), 1u);  // unchanged itself; the built neighbour only
    EXPECT_EQ(list[0].x, 1u);
    EXPECT_TRUE(right->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION));
    EXPECT_FALSE(below->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION));
}

}  // namespace
