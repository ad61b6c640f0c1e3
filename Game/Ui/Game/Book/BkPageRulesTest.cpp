// The book's tables of contents and page mask: the pages each side lists,
// what an empty table shows, and masks from the server cut to the book.
#include "Game/Ui/Game/Book/BkPageRules.h"

#include <gtest/gtest.h>

namespace {

TEST(BkPageRulesTest, EachSideListsItsPagesWithinTheBook) {
    struct Case {
        uint32_t pageCount, side;
        uint32_t first, end;
    };
    const Case cases[] = {
        {12, 0, 1, 10}, {12, 1, 10, 12},  // pages 1-9 left, 10-11 right
        {5, 0, 1, 5},   {5, 1, 5, 5},     // the right table is empty
        {30, 0, 1, 10}, {30, 1, 10, 19},  // no more than 18 pages are listed
        {10, 1, 10, 10}, {11, 1, 10, 11}, {1, 0, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const BkTocRange r = BkTocRangeOfSide(c.side, c.pageCount);
        EXPECT_EQ(r.first, c.first) << c.pageCount << " side " << c.side;
        EXPECT_EQ(r.end, c.end) << c.pageCount << " side " << c.side;
        EXPECT_LE(r.first, r.end);
    }
}

TEST(BkPageRulesTest, AnEmptyTableShowsTheBooksPictureAndDescription) {
    struct Case {
        uint32_t pageCount, picture, description;
        BkTocShown shown;
    };
    const Case cases[] = {
        {5, 332700, 4242, {false, 332700, 4242}},
        {5, 0, BK_TEXT_NONE, {false, 0, 0}},
        {5, 332700, 0, {false, 332700, 0}},
        {12, 332700, 4242, {true, 0, 0}},
    };
    for (const Case& c : cases) {
        const BkTocShown s = BkTocShow(BkTocRangeOfSide(1, c.pageCount), c.picture, c.description);
        EXPECT_EQ(s.list, c.shown.list) << c.pageCount;
        EXPECT_EQ(s.picture, c.shown.picture) << c.pageCount;
        EXPECT_EQ(s.description, c.shown.description) << c.pageCount;
    }
}

TEST(BkPageRulesTest, MaskBitsPastTheLastPageAreDropped) {
    struct Case {
        uint32_t mask, pageCount, kept;
    };
    const Case cases[] = {
        {0x7, 4, 0x7},               {0xF, 4, 0x7},       {0xFFFFFFFF, 13, 0xFFF},
        {0xFFFFFFFF, 33, 0xFFFFFFFF}, {0x80000000, 40, 0x80000000}, {0x80000000, 32, 0},
        {0x5, 1, 0},                 {0x5, 0, 0},         {0, 13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BkPageMaskClip(c.mask, c.pageCount), c.kept) << std::hex << c.mask << " " << std::dec << c.pageCount;
}

}  // namespace
