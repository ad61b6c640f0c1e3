// The spatial partition: tags per cell, strip-wise moves, gathers by range
// and by viewpoint, against a brute-force overlap test on random items.
#include "Engine/Services/Partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

// Checks the partition from the outside, through its tag lists, its tag count and the cells and
// items that queries return. The fixture tests share a small grid of 8 x 4 cells, while the later
// ones build grids of their own to reach rounding, size limits and visibility bits. Items embed
// the entry that the partition links to, so the tests detach them, by a destroy or a second
// create, before they go out of scope.
struct Item {
    PartitionEntry entry;
    MathRect rect = {};
    // The entry points back at its own item and tags point at the entry, so an Item must stay at
    // one address while it is registered.
    Item() { entry.item = this; }
};

std::vector<std::pair<uint32_t, uint32_t>> TagCells(const PartitionEntry& e) {
    std::vector<std::pair<uint32_t, uint32_t>> cells;
    for (const PartitionTag* t = e.head; t; t = t->itemNext)
        cells.push_back({t->x, t->y});
    // The order of an item's tags depends on its earlier moves, so they are sorted by column, then
    // row, before comparison.
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::vector<void*> Collect(Partition* p, uint32_t slot = 0) {
    TArray<void*> out;
    PartitionCollectItems(p, &out, slot);
    return std::vector<void*>(out.Ptr(), out.Ptr() + out.Count());
}

class PartitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        PartitionInit(&m_p);
        // Cells of 4 tiles (384 units): 8 x 4 cells.
        PartitionCreate(&m_p, {0, 0, 8 * 384, 4 * 384}, 4);
    }
    void TearDown() override { PartitionDestroy(&m_p); }
    // The items live as long as the partition that resets them on destroy.
    Item a, b, c;
    Partition m_p;
};

TEST_F(PartitionTest, GridAndCellRectangles) {
    EXPECT_EQ(m_p.dims[0], 8u);
    EXPECT_EQ(m_p.dims[1], 4u);
    // Row 0 is the top row.
    EXPECT_EQ(m_p.cells[0].rect.y1, 4 * 384.0f);
    EXPECT_EQ(m_p.cells[0].rect.y0, 3 * 384.0f);
    // Index 8 * 3 + 7 is the bottom right cell, whose left edge is 7 * 384 = 2688.
    EXPECT_EQ(m_p.cells[8 * 3 + 7].rect.x0, 7 * 384.0f);
    EXPECT_EQ(m_p.cells[8 * 3 + 7].rect.y0, 0.0f);
}

TEST_F(PartitionTest, RectanglesThatOnlyTouchOrAreNotFiniteRemoveTheItem) {
    PartitionUpdateRect(&m_p, &a.entry, {100, 100, 200, 200});
    ASSERT_EQ(m_p.tagsInUse, 1u);
    struct Case {
        MathRect rect;
    };
    // In the fifth case the NaN alone causes the removal; the infinite bounds would just be cut to
    // the map's edges.
    const Case kCases[] = {
        {{-100, 100, 0, 200}},                   // touches the left edge only
        {{100, 1536, 200, 1700}},                // touches the top edge only
        {{5000, 5000, 6000, 6000}},              // outside
        {{100, 100, NAN, 200}},                  // not finite
        {{-INFINITY, -INFINITY, INFINITY, NAN}},
        {{300, 100, 200, 200}},                  // inverted
    };
    for (const Case& c : kCases) {
        // Registers the item afresh so that each case has a tag to lose and cannot pass on the
        // removal made by the case before.
        PartitionUpdateRect(&m_p, &a.entry, {100, 100, 200, 200});
        PartitionUpdateRect(&m_p, &a.entry, c.rect);
        EXPECT_EQ(m_p.tagsInUse, 0u);
        EXPECT_EQ(a.entry.head, nullptr);
        EXPECT_EQ(a.entry.range[2], 0u);
        EXPECT_EQ(a.entry.stamp[0], -1);
    }
    // An edge exactly on a cell border reaches no further.
    PartitionUpdateRect(&m_p, &a.entry, {384, 384, 768, 768});
    // The right edge gives 768 / 384 = 2 exactly, and as an exclusive bound that leaves column 2
    // out. The rows run from (1536 - 768) / 384 = 2 to (1536 - 384) / 384 = 3, so row 2 alone.
    EXPECT_EQ(TagCells(a.entry), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}}));
}

TEST_F(PartitionTest, MovesKeepTheSharedTagsAndMoveStrips) {
    PartitionUpdateRect(&m_p, &a.entry, {400, 400, 1100, 1100});  // columns 1..2, rows 1..2
    ASSERT_EQ(TagCells(a.entry).size(), 4u);
    std::vector<const PartitionTag*> before;
    for (const PartitionTag* t = a.entry.head; t; t = t->itemNext)
        before.push_back(t);
    // Within the same cells: nothing changes.
    PartitionUpdateRect(&m_p, &a.entry, {450, 420, 1130, 1140});
    std::vector<const PartitionTag*> after;
    for (const PartitionTag* t = a.entry.head; t; t = t->itemNext)
        after.push_back(t);
    EXPECT_EQ(before, after);
    // One cell right: column 1 goes, column 3 comes, column 2 keeps its tags.
    PartitionUpdateRect(&m_p, &a.entry, {400 + 384, 400, 1100 + 384, 1100});
    EXPECT_EQ(TagCells(a.entry), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_EQ(m_p.tagsInUse, 4u);
    // The pointer match is not enough by itself: the two tags freed from column 1 go back to the
    // pool and are handed out again for column 3. Requiring x == 2 counts the tags that stayed in
    // place.
    int kept = 0;
    for (const PartitionTag* t = a.entry.head; t; t = t->itemNext)
        kept += std::count(before.begin(), before.end(), t) && t->x == 2;
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(a.entry.range[0], 2u);
    EXPECT_EQ(a.entry.range[2], 4u);
}

TEST_F(PartitionTest, AnItemOverTheWholeMapHasATagInEveryCell) {
    // The circle's bounding box is cut to the map before cells are counted, so the huge radius
    // still ends at 32 tags.
    PartitionUpdateCircle(&m_p, &a.entry, {1500, 700}, 1e6f);
    EXPECT_EQ(m_p.tagsInUse, 8u * 4u);
    EXPECT_EQ(TagCells(a.entry).size(), 32u);
    PartitionRemove(&m_p, &a.entry);
    EXPECT_EQ(m_p.tagsInUse, 0u);
    for (const PartitionCell& c : m_p.cells)
        EXPECT_EQ(c.head, nullptr);
}

TEST_F(PartitionTest, CellsListItemsInTheOrderTheyEnteredAndCollectOnce) {
    PartitionUpdateRect(&m_p, &b.entry, {10, 10, 20, 20});
    PartitionUpdateRect(&m_p, &a.entry, {10, 10, 800, 20});  // three cells of the bottom row
    PartitionUpdateRect(&m_p, &c.entry, {15, 15, 16, 16});
    PartitionGatherCells(&m_p, {0, 0, 8, 4});
    EXPECT_EQ(m_p.result.Count(), 3u);
    // The first gathered cell lists b, a and c in order of arrival. The next two hold just a,
    // which is already stamped.
    EXPECT_EQ(Collect(&m_p), (std::vector<void*>{&b, &a, &c}));
    // The second stamp slot counts independently.
    EXPECT_EQ(Collect(&m_p, 1).size(), 3u);
    // An empty range keeps the previous gather.
    PartitionGatherCells(&m_p, {5, 0, 5, 4});
    EXPECT_EQ(m_p.result.Count(), 3u);
    PartitionGatherCells(&m_p, {20, 20, 30, 30});  // empty once clamped
    EXPECT_EQ(m_p.result.Count(), 3u);
    // A non-empty range starts from an empty list.
    PartitionGatherCells(&m_p, {1, 0, 2, 4});
    EXPECT_EQ(Collect(&m_p), (std::vector<void*>{&a}));
}

TEST_F(PartitionTest, RandomItemsAgreeWithABruteForceOverlapTest) {
    // A fixed seed makes the sequence repeat, so a failing round can be reproduced.
    std::mt19937 rng(129);
    // The spread passes the map's edges on both sides, so some items hang over the border and
    // others miss the map altogether and must drop out.
    std::uniform_real_distribution<float> coord(-400.0f, 3500.0f);
    // Sized once and never grown, since tags and collected pointers refer to these elements by
    // address.
    std::vector<Item> items(300);
    for (int round = 0; round < 400; ++round) {
        for (int k = 0; k < 30; ++k) {
            Item& it = items[rng() % items.size()];
            const float x = coord(rng), y = coord(rng) * 0.5f, w = float(rng() % 900), h = float(rng() % 900);
            it.rect = {x, y, x + w, y + h};
            PartitionUpdateRect(&m_p, &it.entry, it.rect);
        }
        const PartitionRange range = {uint32_t(rng() % 8), uint32_t(rng() % 4), uint32_t(rng() % 9),
                                      uint32_t(rng() % 5)};
        // An empty range would leave the previous round's cells in place, and the comparison below
        // would then be meaningless.
        if (range.x1 <= range.x0 || range.y1 <= range.y0)
            continue;
        PartitionGatherCells(&m_p, range);
        const std::vector<void*> got = Collect(&m_p);
        // Checked on the raw list, because the set comparison below would hide duplicates.
        ASSERT_EQ(std::set<void*>(got.begin(), got.end()).size(), got.size()) << "an item collected twice";
        // The world rectangle of the range; an item belongs when its rect
        // overlaps it with positive area (clipped to the map).
        const MathRect world = {range.x0 * 384.0f, (4 - float(range.y1)) * 384.0f, range.x1 * 384.0f,
                                (4 - float(range.y0)) * 384.0f};
        std::set<void*> expect;
        for (Item& it : items) {
            const MathRect r = {std::max({it.rect.x0, world.x0, 0.0f}), std::max({it.rect.y0, world.y0, 0.0f}),
                                std::min({it.rect.x1, world.x1, 3072.0f}), std::min({it.rect.y1, world.y1, 1536.0f})};
            if (r.x1 > r.x0 && r.y1 > r.y0)
                expect.insert(&it);
        }
        ASSERT_EQ(std::set<void*>(got.begin(), got.end()), expect) << "round " << round;
    }
    // Summing the lists item by item shows whether the pool's counter drifted over the many
    // partial moves.
    uint32_t tags = 0;
    for (Item& it : items)
        tags += uint32_t(TagCells(it.entry).size());
    EXPECT_EQ(tags, m_p.tagsInUse);
    // A second create empties the partition.
    PartitionCreate(&m_p, {0, 0, 3072, 1536}, 4);
    EXPECT_EQ(m_p.tagsInUse, 0u);
    for (Item& it : items)
        EXPECT_EQ(it.entry.head, nullptr);
}

TEST(Partition, RangesAreClampedToAGridThatIsNotWholeCells) {
    Partition p;
    PartitionInit(&p);
    PartitionCreate(&p, {0, 0, 1000, 1000}, 4);  // 2.6 cells a side: 3 x 3
    ASSERT_EQ(p.dims[0], 3u);
    const PartitionRange r = PartitionGetCellRange(&p, {0, 0, 1000, 1000});
    EXPECT_EQ(r.x1, 3u);
    EXPECT_EQ(r.y1, 3u);
    Item a;
    PartitionUpdateRect(&p, &a.entry, {900, 10, 999, 20});
    EXPECT_EQ(p.tagsInUse, 1u);
    PartitionDestroy(&p);
}

TEST(Partition, ALargestMapHas256CellsASide) {
    Partition p;
    PartitionInit(&p);
    PartitionCreate(&p, {0, 0, 128 * 3072, 128 * 3072}, 16);
    EXPECT_EQ(p.dims[0], 256u);
    EXPECT_EQ(p.dims[1], 256u);
    Item a;
    // The x bounds give floor(255.99) = 255 and 256, and the rows do the same from the top. The
    // exclusive bound of 256 shows why a range needs more than 8 bits per coordinate.
    PartitionUpdateRect(&p, &a.entry, {128 * 3072 - 10, 5, 128 * 3072, 10});
    EXPECT_EQ(TagCells(a.entry), (std::vector<std::pair<uint32_t, uint32_t>>{{255, 255}}));
    PartitionDestroy(&p);
}

// Visibility arrays of a level with the given (array-relative) bits set.
std::vector<uint32_t> VisBits(uint32_t level, const std::vector<std::pair<uint32_t, uint32_t>>& set) {
    const uint32_t words = PartitionVisWordsPerRow(level), bits = PartitionVisBitsPerRow(level);
    std::vector<uint32_t> out(size_t(words) * bits, 0);
    // Uses the layout PartitionGatherVisible reads: at level 3 a row has 2 words, so bit (23, 15)
    // lands in word 15 * 2 + 0 = 30 at bit 23.
    for (const auto& [x, y] : set)
        out[size_t(y) * words + (x >> 5)] |= 1u << (x & 31);
    return out;
}

TEST(Partition, VisibilityLevelsHaveTheExpectedSizes) {
    // Rows have 400, 200, 100, 50 and 25 bits, rounded up to 13, 7, 4, 2 and 1 words. Level 0 is
    // therefore 13 * 400 = 5200 words.
    const uint32_t kWords[5] = {5200, 1400, 400, 100, 25};
    for (uint32_t level = 0; level < 5; ++level)
        EXPECT_EQ(PartitionVisWordsPerRow(level) * PartitionVisBitsPerRow(level), kWords[level]) << level;
}

TEST(Partition, ViewpointGatherMapsCellsToVisibilityBits) {
    struct Case {
        uint32_t chunkTiles, level, cellsPerChunk;
    };
    // The cell size has to equal 2 << level tiles for a cell to match one bit: 2 << 3 = 16 and 2
    // << 2 = 8.
    const Case kCases[] = {{16, 3, 2}, {8, 2, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.chunkTiles);
        Partition p;
        PartitionInit(&p);
        // 8 x 8 visibility chunks of 32 tiles.
        PartitionCreate(&p, {0, 0, 8 * 3072, 8 * 3072}, c.chunkTiles);
        p.visLevel = c.level;
        // Wider than either grid (16 or 32 cells a side), so at first the bits alone decide what
        // is gathered.
        p.viewRadius = 100;
        ASSERT_EQ(p.dims[0], 8 * c.cellsPerChunk);
        // One item per cell, because a gather passes over cells with no tags even when their bit
        // is set.
        std::vector<Item> items(p.dims[0] * p.dims[1]);
        for (uint32_t y = 0; y < p.dims[1]; ++y)
            for (uint32_t x = 0; x < p.dims[0]; ++x) {
                const MathRect& r = p.cells[y * p.dims[0] + x].rect;
                // The one-unit inset keeps each item clear of the borders, so rounding cannot give
                // it a tag in a neighbouring cell.
                PartitionUpdateRect(&p, &items[y * p.dims[0] + x].entry, {r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1});
            }
        // The viewer in chunk (2, 5) (rows from the top); the arrays start
        // 12 chunks before it.
        const MathVec2 eye = {2 * 3072 + 100, 8 * 3072 - (5 * 3072 + 100)};
        const uint32_t k = c.cellsPerChunk;
        const uint32_t bx = (12 - 2) * k, by = (12 - 5) * k;  // bit of cell (0, 0)
        // Cell (3, 1) seen in array 0, cell (0, 0) in both, cell (1, 2) in array 1.
        const std::vector<uint32_t> v0 = VisBits(c.level, {{bx + 3, by + 1}, {bx, by}});
        const std::vector<uint32_t> v1 = VisBits(c.level, {{bx, by}, {bx + 1, by + 2}});
        PartitionGatherVisible(&p, eye, v0.data(), v1.data());
        ASSERT_EQ(p.result.Count(), 3u);
        // Results come row by row, not in the order the bits were set: (0, 0), then (3, 1), then
        // (1, 2).
        EXPECT_EQ(p.result[0], &p.cells[0]);
        EXPECT_EQ(p.result[0]->flags, 3u);
        EXPECT_EQ(p.result[1], &p.cells[1 * p.dims[0] + 3]);
        EXPECT_EQ(p.result[1]->flags, 1u);
        EXPECT_EQ(p.result[2], &p.cells[2 * p.dims[0] + 1]);
        EXPECT_EQ(p.result[2]->flags, 2u);
        // A radius of one cell keeps the viewer's own cell and the one before
        // it on each axis.
        p.viewRadius = 1;
        const std::vector<uint32_t> all0 = VisBits(c.level, [&] {
            std::vector<std::pair<uint32_t, uint32_t>> s;
            for (uint32_t y = 0; y < p.dims[1]; ++y)
                for (uint32_t x = 0; x < p.dims[0]; ++x)
                    s.push_back({bx + x, by + y});
            return s;
        }());
        // The null second array counts as unseen everywhere, so the first array alone selects the
        // cells.
        PartitionGatherVisible(&p, eye, all0.data(), nullptr);
        // The eye lies 100 units into its chunk, which is one tile further on: tile (65, 161).
        // With 16-tile cells that is cell (4, 10), with 8-tile cells (8, 20).
        const uint32_t cx = (2 * 32 + 1) / (c.chunkTiles), cy = (5 * 32 + 1) / (c.chunkTiles);
        ASSERT_EQ(p.result.Count(), 4u);
        EXPECT_EQ(p.result[0], &p.cells[(cy - 1) * p.dims[0] + cx - 1]);
        EXPECT_EQ(p.result[3], &p.cells[cy * p.dims[0] + cx]);
        PartitionDestroy(&p);
    }
}

TEST(Partition, AViewpointOffTheMapIsClampedOntoItsLastRowAndColumn) {
    Partition p;
    PartitionInit(&p);
    PartitionCreate(&p, {0, 0, 4 * 3072, 4 * 3072}, 16);  // 8 x 8 cells, level 3
    p.visLevel = 3;
    p.viewRadius = 1;
    std::vector<Item> items(64);
    for (uint32_t i = 0; i < 64; ++i) {
        const MathRect& r = p.cells[i].rect;
        PartitionUpdateRect(&p, &items[i].entry, {r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1});
    }
    // With all bits set, the clamped position and the radius alone determine the result.
    std::vector<uint32_t> bits(PartitionVisWordsPerRow(3) * PartitionVisBitsPerRow(3), ~0u);
    // Far right and below the map: the last column of the bottom row.
    PartitionGatherVisible(&p, {1e6f, -1e6f}, bits.data(), nullptr);
    // The point is clamped to x = 12287, y = 0, which gives cell (7, 7). Radius 1 then takes
    // columns 6 and 7 of rows 6 and 7.
    ASSERT_EQ(p.result.Count(), 4u);
    EXPECT_EQ(p.result[0], &p.cells[6 * 8 + 6]);
    EXPECT_EQ(p.result[3], &p.cells[7 * 8 + 7]);
    PartitionDestroy(&p);
}

TEST(PartitionDeathTest, MisuseIsAProgrammingError) {
    Partition p;
    PartitionInit(&p);
    Item a;
    // EXPECT_DEATH runs its statement in a child process, so p stays uncreated here for the checks
    // that follow.
    EXPECT_DEATH(PartitionUpdateRect(&p, &a.entry, {0, 0, 1, 1}), "m_created");
    EXPECT_DEATH(PartitionCreate(&p, {0, 0, 10, 10}, 3), "MathIsPow2");
    // 64 is a power of two and large enough, so it reaches the third check, just as 1 passes the
    // first and stops at the second.
    EXPECT_DEATH(PartitionCreate(&p, {0, 0, 10, 10}, 64), "chunkTilesXy <");
    EXPECT_DEATH(PartitionCreate(&p, {0, 0, 10, 10}, 1), "chunkTilesXy >=");
}

}  // namespace
