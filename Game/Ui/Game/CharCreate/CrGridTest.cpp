/*
 * Checks the grid and slider arithmetic without any frames. Navigation is tested twice, by a table
 * of exact moves and by a sweep over every grid size that only checks the bounds; the other tests
 * cover layout, the staggered refresh, the choice of update and the height field.
 */
#include "Game/Ui/Game/CharCreate/CrGrid.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/CharCreate/CrContext.h"

namespace {

// One key press: the choice it starts from, the grid's size and the expected result, where -1
// means the press is refused.
struct NavCase {
    uint32_t key;
    int32_t from;
    unsigned count;
    int32_t to;
};

const NavCase kNavCases[] = {
    // Five choices: two rows, the second holding only choice 4.
    {CR_KEY_DOWN, 0, 5, 4},
    {CR_KEY_DOWN, 2, 5, 2},  // 6 is beyond the grid: back to 2 mod 4
    {CR_KEY_DOWN, 4, 5, 0},
    {CR_KEY_UP, 4, 5, 0},
    {CR_KEY_UP, 0, 5, 4},
    {CR_KEY_UP, 1, 5, 1},    // 1 - 4 + 8 = 5 is beyond the grid: 1
    {CR_KEY_LEFT, 0, 5, 4},
    {CR_KEY_LEFT, 3, 5, 2},
    {CR_KEY_RIGHT, 4, 5, 0},
    {CR_KEY_RIGHT, 3, 5, 4},
    // Full grid.
    {CR_KEY_UP, 2, 16, 14},
    {CR_KEY_DOWN, 13, 16, 1},
    {CR_KEY_RIGHT, 15, 16, 0},
    // One choice stays put.
    {CR_KEY_DOWN, 0, 1, 0},
    {CR_KEY_UP, 0, 1, 0},
    {CR_KEY_LEFT, 0, 1, 0},
    // A stored value the grid does not offer moves as if from choice 0.
    {CR_KEY_RIGHT, 9, 5, 1},
    {CR_KEY_UP, -3, 5, 4},
    // Not a grid key, or nothing to move through.
    {20, 1, 5, -1},
    {CR_KEY_DOWN, 0, 0, -1},
};

TEST(CrGrid, ArrowKeysMoveThroughTheGrid) {
    for (const NavCase& c : kNavCases)
        EXPECT_EQ(CrGridNavigate(c.key, c.from, c.count), c.to)
            << "key " << c.key << " from " << c.from << " of " << c.count;
}

// The key loop relies on the four key codes being consecutive, 28 to 31. The lower bound also
// catches a -1, since no press here may be refused.
TEST(CrGrid, EveryMoveStaysInsideGridsOfEverySize) {
    for (unsigned n = 1; n <= CR_GRID_CELLS; ++n)
        for (int32_t l = 0; l < static_cast<int32_t>(n); ++l)
            for (uint32_t key = CR_KEY_DOWN; key <= CR_KEY_UP; ++key) {
                const int32_t to = CrGridNavigate(key, l, n);
                EXPECT_GE(to, 0);
                EXPECT_LT(to, static_cast<int32_t>(n)) << key << " " << l << " " << n;
            }
}

TEST(CrGrid, MeasureAndCellPlaces) {
    EXPECT_FLOAT_EQ(CrGridMeasure(5).x, 308.0f);
    // Five choices need a second row, although it holds one cell.
    EXPECT_FLOAT_EQ(CrGridMeasure(5).y, 2 * 73.0f + 27.0f);
    EXPECT_FLOAT_EQ(CrGridMeasure(16).y, 4 * 73.0f + 27.0f);
    const float h = CrGridMeasure(16).y;
    EXPECT_FLOAT_EQ(CrGridCellPosition(0, h).x, 8.0f);
    EXPECT_FLOAT_EQ(CrGridCellPosition(0, h).y, h - 73.0f - 23.0f);
    // Cell 7 is column 3 of row 1, so its corner lies two pitches below the top margin.
    EXPECT_FLOAT_EQ(CrGridCellPosition(7, h).x, 3 * 73.0f + 8.0f);
    EXPECT_FLOAT_EQ(CrGridCellPosition(7, h).y, h - 2 * 73.0f - 23.0f);
}

TEST(CrGrid, StaggeredRefreshGivesOneCellPerTickAndStopsAtTheChoiceCount) {
    CrGridRefresh refresh;
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(CrGridRefreshNext(&refresh, 5), i);
    EXPECT_EQ(CrGridRefreshNext(&refresh, 5), -1);
    // A restart begins again at cell 0, even after the refresh ran out.
    CrGridRefreshRestart(&refresh);
    EXPECT_EQ(CrGridRefreshNext(&refresh, 5), 0);
    CrGridRefresh big;
    int32_t last = -1;
    // Asks for 40 choices, more than the grid has cells, so the cell limit must end the refresh
    // before the count does. The -1 answers are skipped, which leaves the last real cell in
    // `last`.
    for (int i = 0; i < 40; ++i) {
        const int32_t cell = CrGridRefreshNext(&big, 40);
        if (cell >= 0)
            last = cell;
    }
    EXPECT_EQ(last, static_cast<int32_t>(CR_GRID_CELLS) - 1);
}

TEST(CrGrid, WhichChangesRefreshAGrid) {
    const unsigned face = CHAR_APPEARANCE_FACE;
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_APPEARANCE, face, face), CrGridUpdate::Selection);
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_APPEARANCE, CHAR_APPEARANCE_HAIR_COLOR, face), CrGridUpdate::Staggered);
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_APPEARANCE, CHAR_APPEARANCE_HEIGHT, face), CrGridUpdate::None);
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_APPEARANCE, CHAR_APPEARANCE_PROFESSION, face), CrGridUpdate::None);
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_SEX, 0, face), CrGridUpdate::Full);
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_PROFESSION, 0, face), CrGridUpdate::Full);
    // A message the grid does not handle falls through to no update.
    EXPECT_EQ(CrGridUpdateFor(CR_MSG_SLOT_ITEM, 0, face), CrGridUpdate::None);
}

TEST(CrGrid, PreviewWordAndHeight) {
    // Starts from a face and a height that both differ from the expected preview, so neither check
    // can pass on a value left over from the word.
    const uint32_t word = CrAppearanceWith(CrAppearanceWith(0, CHAR_APPEARANCE_FACE, 3), CHAR_APPEARANCE_HEIGHT, 2);
    const uint32_t preview = CrGridPreviewWord(word, CHAR_APPEARANCE_FACE, 9);
    EXPECT_EQ(CrAppearanceGet(preview, CHAR_APPEARANCE_FACE), 9u);
    EXPECT_EQ(CrAppearanceGet(preview, CHAR_APPEARANCE_HEIGHT), 0xfu);
    // Every slider position must survive being stored in the word and read back, negative ones
    // included.
    for (int32_t h = CR_HEIGHT_MIN; h <= CR_HEIGHT_MAX; ++h)
        EXPECT_EQ(CrHeightFromWord(CrAppearanceWith(0, CHAR_APPEARANCE_HEIGHT, CrHeightToField(h))), h);
    // Without the clamp, masking alone would turn 20 into field 4 and -20 into field 12, instead
    // of the end values 7 and 8.
    EXPECT_EQ(CrHeightToField(20), CrHeightToField(CR_HEIGHT_MAX));
    EXPECT_EQ(CrHeightToField(-20), CrHeightToField(CR_HEIGHT_MIN));
}

}  // namespace
