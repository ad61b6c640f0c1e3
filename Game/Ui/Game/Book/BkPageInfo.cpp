// What the book controls ask about pages (see BkPageInfo.h).
#include "Game/Ui/Game/Book/BkPageInfo.h"

#include "Base/Rtl/Log.h"

namespace {

// Page index 0 has no bit, so a 32-bit mask covers page indexes 1 to 32; the range checks below
// keep every shift under 32.
constexpr uint32_t kMaskBits = 32;

}  // namespace

int32_t BkPageIndexOfItemDef(const BkPageDef* defs, size_t defCount, uint32_t itemDef) {
    for (size_t i = 0; i < defCount; ++i) {
        // The first matching key decides: if its number is out of range the search ends with -1,
        // even when a later definition has the same key.
        if (defs[i].itemKey != itemDef)
            continue;
        // A number past the book would name a page no mask bit or
        // definition stands for.
        if (defs[i].number >= defCount || defs[i].number >= kMaskBits) {
            LogWrite(LOG_ERROR, "Book: page item %u names page %u of %u", itemDef, defs[i].number, unsigned(defCount));
            return -1;
        }
        return int32_t(defs[i].number) + 1;
    }
    return -1;
}

bool BkPagePresent(uint32_t pageIndex, uint32_t pageMask, uint32_t pageCount) {
    if (pageIndex == 0)
        return pageCount != 0;
    // Index 32 is still valid because it uses bit 31; index 33 would shift by 32, which is
    // undefined for a 32-bit value.
    if (pageIndex >= pageCount || pageIndex > kMaskBits)
        return false;
    return (pageMask >> (pageIndex - 1)) & 1;
}

BkPageTitleKind BkPageTitleOf(uint32_t pageIndex, bool present, bool hasMissingTitle) {
    if (pageIndex == 0)
        return BkPageTitleKind::Contents;
    return !present && hasMissingTitle ? BkPageTitleKind::Missing : BkPageTitleKind::Own;
}

uint32_t BkCipherOpenPage(uint32_t pageMask) {
    // __builtin_clz is undefined for 0, hence the test. Mask 0x6 has 29 leading zeros, so 32 - 29
    // gives page 3.
    return pageMask ? kMaskBits - uint32_t(__builtin_clz(pageMask)) : 0;
}

bool BkCipherAcceptsPage(uint32_t pageMask, int64_t pendingItem, uint32_t item, int32_t pageIndex) {
    return pageMask == 0 && pendingItem != int64_t(item) && pageIndex > 0;
}

bool BkAlbumAcceptsPage(uint32_t pageMask, uint32_t pageCount, int32_t pageIndex) {
    // BkPagePresent also answers false past the book's end, so the page count needs its own check.
    return pageIndex > 0 && !BkPagePresent(uint32_t(pageIndex), pageMask, pageCount) &&
           uint32_t(pageIndex) < pageCount;
}

uint32_t BkAlbumRows(uint32_t pageCount) {
    const uint32_t pages = pageCount ? pageCount - 1 : 0;
    // Rounds up so a part-filled row counts: 4 pages give (4 + 2) / 3 = 2 rows.
    return (pages + BK_ALBUM_COLUMNS - 1) / BK_ALBUM_COLUMNS;
}
