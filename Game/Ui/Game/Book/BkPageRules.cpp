// The book rules that need no frames (see BkPageRules.h).
#include "Game/Ui/Game/Book/BkPageRules.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

namespace {

// Each side lists nine pages. The ends are exclusive, so kRightFirst also closes the left range.
constexpr uint32_t kLeftFirst = 1, kRightFirst = 10, kRightEnd = 19;
constexpr uint32_t kMaskBits = 32;

}  // namespace

BkTocRange BkTocRangeOfSide(uint32_t side, uint32_t pageCount) {
    const uint32_t first = side ? kRightFirst : kLeftFirst;
    const uint32_t end = side ? kRightEnd : kRightFirst;
    // Limiting both bounds keeps first <= end: with a page count of 5 the right side gives 5 to 5,
    // an empty range, not 10 to 5.
    return {std::min(first, pageCount), std::min(end, pageCount)};
}

BkTocShown BkTocShow(const BkTocRange& range, uint32_t bookPicture, uint32_t bookDescription) {
    if (range.first < range.end)
        return {true, 0, 0};
    const bool described = bookDescription && bookDescription != BK_TEXT_NONE;
    return {false, bookPicture, described ? bookDescription : 0};
}

uint32_t BkPageMaskClip(uint32_t mask, uint32_t pageCount) {
    const uint32_t pages = pageCount ? pageCount - 1 : 0;
    // A shift by 32 would be undefined, so 32 or more pages keep the whole mask. A page count of 4
    // leaves 3 pages and the mask 0x7, which cuts 0xF to 0x7.
    const uint32_t kept = pages >= kMaskBits ? mask : mask & ((uint32_t(1) << pages) - 1);
    if (kept != mask)
        LogWrite(LOG_ERROR, "Book: page mask 0x%x names pages past the book's %u; kept 0x%x", mask, pages, kept);
    return kept;
}
