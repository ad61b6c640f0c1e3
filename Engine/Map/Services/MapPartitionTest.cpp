// The spatial partition and the bit array's block walk.
#include "Engine/Map/Services/MapBitArray.h"
#include "Engine/Map/Services/MapPartition.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the partition's cell tagging and queries, and the bit array's block cursor. The first
// test carries two items through one grid, so its steps build on those before them: tagging,
// collecting, moving, removing, clearing. The out list is emptied before each further collect
// because PartitionCollect appends. The second test walks a single block, then three blocks after
// a row was added.
TEST(MapPartition, ItemsAreTaggedInTheCellsTheirSquareCovers) {
    Partition p;
    PartitionInit(&p);
    PartitionSetup(&p, {0, 0, 1536, 768}, 4);  // cells of 384: 4 x 2
    EXPECT_EQ(p.columns, 4);
    EXPECT_EQ(p.rows, 2);
    PartitionItem a, b;
    PartitionUpdateCircle(&p, &a, 380, 100, 10);  // straddles columns 0 and 1
    EXPECT_EQ(a.cells.size(), 2u);
    // 999 to 1001 falls in column 2 and 699 to 701 in row 1, so b sits in cell 1 * 4 + 2 = 6
    // alone.
    PartitionUpdateCircle(&p, &b, 1000, 700, 1);
    MathRectI cells;
    PartitionRectToCells(&p, &cells, {0, 0, 500, 500});
    EXPECT_EQ(cells.x0, 0);
    EXPECT_EQ(cells.x1, 2);
    EXPECT_EQ(cells.y1, 2);
    PartitionSelectCells(&p, cells);
    std::vector<PartitionItem*> out;
    PartitionCollect(&p, &out);
    EXPECT_EQ(out, std::vector<PartitionItem*>{&a});  // once, though in two cells
    PartitionSelectCells(&p, {0, 0, 4, 2});
    out.clear();
    PartitionCollect(&p, &out);
    EXPECT_EQ(out.size(), 2u);
    // Moving and removing.
    PartitionUpdateCircle(&p, &a, 1000, 700, 1);
    // Cell 0 held a before the move, so an empty result shows that the old tag is gone.
    PartitionSelectCells(&p, {0, 0, 1, 1});
    out.clear();
    PartitionCollect(&p, &out);
    EXPECT_TRUE(out.empty());
    PartitionRemove(&p, &b);
    PartitionRemove(&p, &b);  // in none: nothing happens
    PartitionSelectCells(&p, {0, 0, 4, 2});
    out.clear();
    PartitionCollect(&p, &out);
    EXPECT_EQ(out, std::vector<PartitionItem*>{&a});
    // A rect outside gives all zeros.
    PartitionRectToCells(&p, &cells, {5000, 5000, 6000, 6000});
    // The OR is 0 only when all four values are 0.
    EXPECT_EQ(cells.x0 | cells.y0 | cells.x1 | cells.y1, 0);
    PartitionClear(&p);
    EXPECT_TRUE(a.cells.empty());
    PartitionDestroy(&p);
    EXPECT_DEATH(PartitionSetup(&p, {0, 0, 10, 10}, 3), "MathIsPow2");
    // 64 is a power of two and passes the first two checks, so the upper bound is what stops it.
    EXPECT_DEATH(PartitionSetup(&p, {0, 0, 10, 10}, 64), "chunkTilesXy <");
}

TEST(MapBitArray, BlocksAreWalkedInOrderAndStartOver) {
    BitArray2d one;
    BitArray2dInit(&one, 4, 1);
    BitArray2dBlock* cursor = nullptr;
    EXPECT_EQ(BitArray2dNextBlock(&one, &cursor), one.words.data());
    EXPECT_EQ(BitArray2dNextBlock(&one, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(BitArray2dNextBlock(&one, &cursor), one.words.data());

    BitArray2d three;
    BitArray2dInit(&three, 2, 3);
    // Two rows become three, which makes index 2 valid in the loop below.
    BitArray2dAddRow(&three);
    cursor = nullptr;
    uint32_t* words[3];
    for (uint32_t*& w : words) {
        w = BitArray2dNextBlock(&three, &cursor);
        ASSERT_NE(w, nullptr);
        w[2] = 7;  // every block grew by the row
    }
    EXPECT_EQ(words[0], three.words.data());
    EXPECT_EQ(words[2], three.next->next->words.data());
    EXPECT_EQ(BitArray2dNextBlock(&three, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
    // A cursor at a middle block moves on to the next.
    cursor = three.next.get();
    EXPECT_EQ(BitArray2dNextBlock(&three, &cursor), three.next->next->words.data());
}

}  // namespace
