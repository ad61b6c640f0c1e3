// The page questions of the book controls: loose pages mapped to their page,
// presence from the mask, titles, the cipher book's opening page and the
// drops the cipher book and the album take.
#include "Game/Ui/Game/Book/BkPageInfo.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Four pages; the loose page 9003 names a page the book does not have.
const BkPageDef kDefs[] = {
    {9001, 0, 0, 332700}, {9002, 2, BK_PAGE_FLAG_SMALL, 332701}, {9004, 1, 0, 332702}, {9003, 7, 0, 332703},
};
// One more than the definitions, since the table of contents takes index 0: 5 here.
constexpr uint32_t kPageCount = std::size(kDefs) + 1;

TEST(BkPageInfoTest, LoosePagesMapToTheirPage) {
    struct Case {
        uint32_t itemDef;
        int32_t pageIndex;
    };
    // The index comes from the definition's number, not its place in the array: 9002 is second but
    // has number 2, so it gives 3. 9003 matches a key, but its number 7 is not below 4; 9005 and 0
    // match no key.
    const Case cases[] = {{9001, 1}, {9002, 3}, {9004, 2}, {9003, -1}, {9005, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(BkPageIndexOfItemDef(kDefs, std::size(kDefs), c.itemDef), c.pageIndex) << c.itemDef;
    // With a count of 0 the loop never reads the array, so a null pointer is allowed.
    EXPECT_EQ(BkPageIndexOfItemDef(nullptr, 0, 9001), -1);
}

TEST(BkPageInfoTest, PresenceAndTitles) {
    struct Case {
        uint32_t pageIndex, mask, pageCount;
        bool present;
    };
    // A set bit is not enough: index 5 has its bit in 0x10 but lies past a book of 5, whose last
    // index is 4. Index 32 uses the top bit, and 33 has no bit although the page count would allow
    // it.
    const Case cases[] = {
        {0, 0, 5, true},  {0, 0, 0, false}, {1, 0x1, 5, true},   {2, 0x1, 5, false}, {4, 0x8, 5, true},
        {5, 0x10, 5, false}, {33, 0xFFFFFFFF, 40, false}, {32, 0x80000000, 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BkPagePresent(c.pageIndex, c.mask, c.pageCount), c.present) << c.pageIndex << " " << c.mask;
    // Index 0 gives the contents' title before presence or the missing title is looked at.
    EXPECT_EQ(BkPageTitleOf(0, false, true), BkPageTitleKind::Contents);
    EXPECT_EQ(BkPageTitleOf(3, false, true), BkPageTitleKind::Missing);
    EXPECT_EQ(BkPageTitleOf(3, false, false), BkPageTitleKind::Own);
    EXPECT_EQ(BkPageTitleOf(3, true, true), BkPageTitleKind::Own);
}

TEST(BkPageInfoTest, ACipherBookOpensOnItsHighestPageAndThenTakesNoMore) {
    struct Case {
        uint32_t mask, openPage;
    };
    const Case cases[] = {{0, 0}, {0x1, 1}, {0x6, 3}, {0x80000000, 32}, {0xFFFFFFFF, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(BkCipherOpenPage(c.mask), c.openPage) << c.mask;

    struct Drop {
        const char* what;
        uint32_t mask;
        int64_t pending;
        uint32_t item;
        int32_t pageIndex;
        bool accepted;
    };
    // A pending value of -1 equals no uint32_t item once both are 64 bits wide, so it blocks
    // nothing. Each refused drop fails just one of the three conditions.
    const Drop drops[] = {
        {"an empty book", 0, -1, 70, 2, true},
        {"a page already inserted", 0x2, -1, 70, 3, false},
        {"the item already waiting", 0, 70, 70, 2, false},
        {"another item while one waits", 0, 70, 71, 2, true},
        {"an item of no page", 0, -1, 70, -1, false},
    };
    for (const Drop& d : drops)
        EXPECT_EQ(BkCipherAcceptsPage(d.mask, d.pending, d.item, d.pageIndex), d.accepted) << d.what;
}

TEST(BkPageInfoTest, TheAlbumTakesMissingPagesInRowsOfThree) {
    EXPECT_TRUE(BkAlbumAcceptsPage(0x1, kPageCount, 2));
    EXPECT_FALSE(BkAlbumAcceptsPage(0x1, kPageCount, 1));
    EXPECT_FALSE(BkAlbumAcceptsPage(0, kPageCount, -1));
    // Page 5 has no bit in the mask either, so only the upper bound refuses it.
    EXPECT_FALSE(BkAlbumAcceptsPage(0, kPageCount, int32_t(kPageCount)));
    struct Case {
        uint32_t pageCount, rows;
    };
    // The count includes the contents: 4 leaves three pages and one full row, 5 leaves a fourth
    // page that starts a second row.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(BkAlbumRows(c.pageCount), c.rows) << c.pageCount;
}

}  // namespace
