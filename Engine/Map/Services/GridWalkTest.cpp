// The grid walk: cells in order, entry from outside, corners and edges.
#include "Engine/Map/Services/GridWalk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<uint32_t, uint32_t>>;

Cells Walk(const MathRect& rect, uint32_t nx, uint32_t ny, MathVec2 from, MathVec2 to) {
    GridWalk w;
    GridWalkInit(&w, rect, nx, ny);
    Cells out;
    if (!GridWalkStart(&w, from, to))
        return out;
    do
        out.push_back({w.cell[0], w.cell[1]});
    while (GridWalkStep(&w));
    return out;
}

TEST(GridWalk, VisitsTheCellsCrossedInOrder) {
    const MathRect r = {0, 0, 400, 300};  // 4 x 3 cells of 100; row 0 at the top
    EXPECT_EQ(Walk(r, 4, 3, {50, 250}, {350, 250}), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Walk(r, 4, 3, {50, 50}, {50, 250}), (Cells{{0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Walk(r, 4, 3, {150, 150}, {150, 150}), (Cells{{1, 1}}));  // zero length
    // From outside: enters at the nearest border crossing.
    EXPECT_EQ(Walk(r, 4, 3, {-100, 150}, {150, 150}), (Cells{{0, 1}, {1, 1}}));
    EXPECT_TRUE(Walk(r, 4, 3, {-100, -100}, {-50, 500}).empty());
    EXPECT_TRUE(Walk(r, 4, 3, {-100, 150}, {-100, 150}).empty());
    // Through a corner: the vertically adjacent cell first, then the diagonal.
    EXPECT_EQ(Walk(r, 4, 3, {50, 250}, {150, 150}), (Cells{{0, 0}, {0, 1}, {1, 1}}));
    // From the top-right corner inwards: clamped into the last column, first row.
    EXPECT_EQ(Walk(r, 4, 3, {400, 300}, {350, 250}), (Cells{{3, 0}}));
    // Leaving the grid ends the walk.
    EXPECT_EQ(Walk(r, 4, 3, {350, 50}, {900, 50}), (Cells{{3, 2}}));
}

TEST(GridWalk, CellRectFollowsTheWalk) {
    GridWalk w;
    GridWalkInit(&w, {-300, 1000, 0, 1300}, 3, 3);
    ASSERT_TRUE(GridWalkStart(&w, {-250, 1050}, {-50, 1050}));
    MathRect c = GridWalkGetCellRect(w);
    EXPECT_EQ(c.x0, -300.0f);
    EXPECT_EQ(c.x1, -200.0f);
    EXPECT_EQ(c.y0, 1000.0f);
    EXPECT_EQ(c.y1, 1100.0f);
    ASSERT_TRUE(GridWalkStep(&w));
    c = GridWalkGetCellRect(w);
    EXPECT_EQ(c.x0, -200.0f);
    EXPECT_EQ(w.cell[0], 1u);
    EXPECT_EQ(w.cell[1], 2u);
}

}  // namespace
