// Chunk triangulation: every chunk's triangles tile its square, no vertex
// lies inside another triangle's edge within a chunk or across chunk edges,
// whatever the box sets and the order in which chunks are built, and
// profile changes reach the neighbours.
#include "Engine/Map/Terrain/TrnLodTri.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

constexpr uint32_t kGrid = 4;

// A 4 x 4 grid of chunks built and modelled as the decimation task does.
class TrnLodTriTest : public ::testing::Test {
protected:
    void SetUp() override { TrnChunkMgrInit(&m_mgr, kGrid * CHUNK_SIZE, kGrid * CHUNK_SIZE); }
    void TearDown() override { TrnChunkMgrFree(&m_mgr); }

    TrnChunk* At(uint32_t x, uint32_t y) { return TrnChunkGet(&m_mgr, {x, y}); }

    // A new unbuilt chunk whose current set holds the boxes listed as split.
    TrnChunk* Make(uint32_t x, uint32_t y, const std::vector<uint32_t>& splits) {
        TrnChunk* c = TrnChunkCreate(&m_mgr, {x, y});
        TrnChunkSetOrigin(c, {x, y}, {0, 0, kGrid * CHUNK_WORLD_SIZE, kGrid * CHUNK_WORLD_SIZE});
        SetBoxes(c, splits);
        return c;
    }
    static void SetBoxes(TrnChunk* c, const std::vector<uint32_t>& splits) {
        TrnBoxSet& set = c->current;
        set.leafCount = 1;
        set.hash = 0;
        std::fill(set.BoxMap(), set.BoxMap() + TRN_BOX_MAP_BYTES, uint8_t(0));
        set.BoxMap()[0] = 0xFF;
        for (uint32_t b : splits)
            TrnBoxSetSplit(&set, b);
    }
    // Builds the chunk: links it, triangulates it, sends its profiles and
    // models it and every neighbour that got one.
    void Build(TrnChunk* c) {
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (uint32_t d = 0; d < DIRECTIONS; ++d) {
            const int x = int(c->coord.x) + dx[d], y = int(c->coord.y) + dy[d];
            TrnChunk* n = x >= 0 && y >= 0 && x < int(kGrid) && y < int(kGrid) ? At(x, y) : nullptr;
            c->neighbours[d] = n && n->FlagTest(CHUNK_FLAG_BUILT) ? n : nullptr;
            if (c->neighbours[d])
                n->neighbours[d ^ 1] = c;
        }
        c->flags |= CHUNK_FLAG_BUILT;
        Retriangulate(c);
    }
    void Retriangulate(TrnChunk* c) {
        c->flags |= CHUNK_FLAG_AWAITING_TRIANGULATION;
        std::vector<TrnSend> sends;
        TrnChunkTriangulate(&m_mgr, c, &sends);
        Model(c);
        for (const TrnSend& s : sends) {
            TrnChunk* from = At(s.x, s.y);
            from->m_splitsToBeSent = 0;
            Model(from->neighbours[s.direction]);
        }
    }
    void Model(TrnChunk* c) {
        c->flags |= CHUNK_FLAG_AWAITING_MODELING;
        TrnChunkBuildIndices(c);
        ++m_models;
    }
    // The installed triangles of a chunk as grid points of the whole grid.
    std::vector<TrnCoord> Triangles(const TrnChunk* c) {
        const TrnTables& t = TrnTab();
        std::vector<TrnCoord> out;
        for (uint32_t i = 0; i < c->m_indexBuffer.indexCount; ++i) {
            const TrnCoord p = t.s_vertCoord[c->m_indexBuffer.indices[i]];
            out.push_back({c->coord.x * CHUNK_SIZE + p.x, c->coord.y * CHUNK_SIZE + p.y});
        }
        return out;
    }
    // Checks tiling and conformity of every built chunk, stopping after a
    // few faults.
    void ExpectConforming() {
        std::set<std::pair<uint32_t, uint32_t>> vertices;
        std::vector<std::vector<TrnCoord>> tris(kGrid * kGrid);
        for (uint32_t y = 0; y < kGrid; ++y)
            for (uint32_t x = 0; x < kGrid; ++x) {
                if (!At(x, y) || !At(x, y)->FlagTest(CHUNK_FLAG_BUILT))
                    continue;
                tris[y * kGrid + x] = Triangles(At(x, y));
                for (TrnCoord p : tris[y * kGrid + x])
                    vertices.insert({p.x, p.y});
            }
        int faults = 0;
        for (uint32_t k = 0; k < kGrid * kGrid && faults < 5; ++k) {
            const std::vector<TrnCoord>& list = tris[k];
            if (list.empty())
                continue;
            int64_t area = 0;
            for (size_t i = 0; i + 2 < list.size(); i += 3) {
                const TrnCoord a = list[i], b = list[i + 1], c = list[i + 2];
                const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
                if (cross <= 0) {
                    ADD_FAILURE() << "chunk " << k << " triangle " << i / 3 << " is not wound clockwise";
                    ++faults;
                }
                area += cross;
                // No vertex of any chunk strictly inside an edge.
                const TrnCoord e[3][2] = {{a, b}, {b, c}, {c, a}};
                for (const auto& edge : e) {
                    const int64_t ex = int64_t(edge[1].x) - edge[0].x, ey = int64_t(edge[1].y) - edge[0].y;
                    const uint32_t x0 = std::min(edge[0].x, edge[1].x), x1 = std::max(edge[0].x, edge[1].x);
                    const uint32_t y0 = std::min(edge[0].y, edge[1].y), y1 = std::max(edge[0].y, edge[1].y);
                    for (auto it = vertices.lower_bound({x0, 0}); it != vertices.end() && it->first <= x1; ++it) {
                        if (it->second < y0 || it->second > y1)
                            continue;
                        const int64_t px = int64_t(it->first) - edge[0].x, py = int64_t(it->second) - edge[0].y;
                        if (ex * py - ey * px != 0)
                            continue;
                        if ((px == 0 && py == 0) || (px == ex && py == ey))
                            continue;
                        ADD_FAILURE() << "vertex (" << it->first << ", " << it->second << ") inside an edge of chunk "
                                      << k << " from (" << edge[0].x << ", " << edge[0].y << ") to (" << edge[1].x
                                      << ", " << edge[1].y << ")";
                        ++faults;
                    }
                }
            }
            // Twice the area of the 32 x 32 square: with every triangle
            // positive and conforming, the triangles tile it.
            EXPECT_EQ(area, 2 * int64_t(CHUNK_SIZE * CHUNK_SIZE)) << "chunk " << k;
        }
    }

    TrnChunkMgr m_mgr;
    uint32_t m_models = 0;
};

// Random quadtree splits: each box splits with a chance that falls with size.
std::vector<uint32_t> RandomSplits(std::mt19937* rng) {
    std::vector<uint32_t> out;
    std::vector<uint32_t> stack = {0};
    std::uniform_real_distribution<float> u(0, 1);
    const float chance[6] = {0, 0, 0.35f, 0.5f, 0.6f, 0.7f};  // by log2 of the size
    while (!stack.empty()) {
        const uint32_t b = stack.back();
        stack.pop_back();
        const uint32_t size = TrnTab().s_boxSize[b];
        if (size < 2)
            continue;
        uint32_t log = 0;
        while ((1u << log) < size)
            ++log;
        if (u(*rng) < chance[log]) {
            out.push_back(b);
            if (size > 2)
                for (uint32_t k = 1; k <= 4; ++k)
                    stack.push_back(4 * b + k);
        }
    }
    return out;
}

TEST_F(TrnLodTriTest, RandomBoxSetsInRandomBuildOrdersConform) {
    std::mt19937 rng(20261216);
    for (uint32_t round = 0; round < 2000 / (kGrid * kGrid); ++round) {
        std::vector<TrnCoord> order;
        for (uint32_t y = 0; y < kGrid; ++y)
            for (uint32_t x = 0; x < kGrid; ++x) {
                if (At(x, y))
                    TrnChunkDestroy(&m_mgr, {x, y});
                Make(x, y, RandomSplits(&rng));
                order.push_back({x, y});
            }
        std::shuffle(order.begin(), order.end(), rng);
        for (TrnCoord c : order)
            Build(At(c.x, c.y));
        ExpectConforming();
        // Some chunks change their boxes (finer and coarser): their
        // neighbours follow.
        for (int k = 0; k < 4; ++k) {
            TrnChunk* c = At(rng() % kGrid, rng() % kGrid);
            SetBoxes(c, RandomSplits(&rng));
            Retriangulate(c);
        }
        ExpectConforming();
        if (HasFailure())
            break;
    }
}

TEST_F(TrnLodTriTest, FullDetailUsesEveryVertex) {
    TrnChunk* c = Make(1, 1, {});
    TrnBoxSetFill(&c->current);
    Build(c);
    EXPECT_EQ(c->m_indexBuffer.indexCount, 6144u);
    EXPECT_EQ(c->m_indexBuffer.vertexCount, 1089u);
}

TEST_F(TrnLodTriTest, EqualBoxesGiveTwoTrianglesEach) {
    TrnChunk* c = Make(1, 1, {0, 1, 2, 3, 4});  // sixteen boxes of 8
    Build(c);
    EXPECT_EQ(c->m_indexBuffer.indexCount, 16u * 2 * 3);
    // A coarse mesh reaches only the first vertex numbers.
    EXPECT_LT(c->m_indexBuffer.vertexCount, 30u);
}

TEST_F(TrnLodTriTest, ACoarseBoxTakesInItsFinerNeighboursCorners) {
    // Box 5 (size 8 at the top-left) stays a leaf; box 6 beside it is cut
    // down to size 2 along its left edge.
    TrnChunk* c = Make(1, 1, {0, 1, 6, 25, 27});
    Build(c);
    std::set<std::pair<uint32_t, uint32_t>> onEdge;
    const std::vector<TrnCoord> tris = Triangles(c);
    for (TrnCoord p : tris)
        if (p.x == 32 + 8 && p.y >= 32 && p.y <= 32 + 8)
            onEdge.insert({p.x, p.y - 32});
    EXPECT_EQ(onEdge, (std::set<std::pair<uint32_t, uint32_t>>{{40, 0}, {40, 2}, {40, 4}, {40, 6}, {40, 8}}));
    ExpectConforming();
}

TEST_F(TrnLodTriTest, EdgeProfilesReachNeighboursBuiltLaterAndWithdraw) {
    for (uint32_t y = 0; y < kGrid; ++y)
        for (uint32_t x = 0; x < kGrid; ++x)
            Make(x, y, {});
    TrnChunk* left = At(0, 0);
    Build(left);
    // On the map's edge nothing is published.
    EXPECT_TRUE(left->splitLists[DIR_LEFT].empty());
    EXPECT_TRUE(left->splitLists[DIR_UP].empty());
    EXPECT_EQ(left->m_indexBuffer.indexCount, 6u);
    // The right neighbour comes later with fine boxes along its left edge:
    // the left chunk's mesh takes in its corners.
    TrnChunk* right = At(1, 0);
    SetBoxes(right, {0, 1, 3, 5, 7, 13, 15});
    Build(right);
    EXPECT_GT(left->m_indexBuffer.indexCount, 6u);
    ExpectConforming();
    // The neighbour coarsens: the points are withdrawn and the left chunk
    // is modelled again without them.
    SetBoxes(right, {});
    Retriangulate(right);
    EXPECT_EQ(left->m_indexBuffer.indexCount, 6u);
}

}  // namespace
