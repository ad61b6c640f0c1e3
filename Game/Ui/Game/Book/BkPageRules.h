// The book rules that need no frames: which pages a table of contents lists,
// what an empty table shows instead, and the page mask a server sent made to
// fit the book's pages. Page index 0 is the table of contents; bit n of a
// page mask stands for page index n + 1.
#pragma once

#include <cstdint>

constexpr uint32_t BK_TEXT_NONE = 100298;  // a book without a description

// The pages a bound book's table lists: first to end - 1. Side 0 (left)
// lists pages 1 to 9, side 1 (right) pages 10 to 18, both limited to the
// page count.
struct BkTocRange {
    uint32_t first, end;
};
BkTocRange BkTocRangeOfSide(uint32_t side, uint32_t pageCount);

// What a table of contents shows: its rows, or for an empty range the
// book's picture (file id, 0: none) and description (text id, 0: none).
struct BkTocShown {
    bool list;
    uint32_t picture;
    uint32_t description;
};
BkTocShown BkTocShow(const BkTocRange& range, uint32_t bookPicture, uint32_t bookDescription);

// The page mask limited to the book's pages (pageCount - 1 of them after
// the table of contents); bits past the last page are dropped and logged.
uint32_t BkPageMaskClip(uint32_t mask, uint32_t pageCount);
