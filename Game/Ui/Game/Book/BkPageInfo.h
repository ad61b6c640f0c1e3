// What the book controls ask about pages, without frames: the page a loose
// page item belongs to, whether a page is in the book, which title a page
// shows, the page a cipher book opens on, which pages a dropped item may go
// to, and how many rows a page album has. Page index 0 is the table of
// contents; page index n (n >= 1) is page definition n - 1 and bit n - 1 of
// the page mask.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t BK_TEXT_CONTENTS = 71972;  // the table of contents' title
constexpr uint32_t BK_ALBUM_COLUMNS = 3;

struct BkPageDef {
    uint32_t itemKey;  // item definition of the loose page that belongs here
    uint32_t number;   // from 0
    uint32_t flags;
    uint32_t fileId;
};
enum : uint32_t {
    BK_PAGE_FLAG_COMPOSITE = 0x1,  // the picture is a composite texture, not a file
    BK_PAGE_FLAG_SMALL = 0x2,      // a 64 x 64 picture instead of the large one
    BK_PAGE_FLAG_TAKE_OUT = 0x4,   // the page may be taken out of the book
};

// The page index of an item with that item definition: the first page
// definition whose key matches, its number + 1; -1 when none matches or the
// number lies past the book's pages (pageCount = definitions + 1).
int32_t BkPageIndexOfItemDef(const BkPageDef* defs, size_t defCount, uint32_t itemDef);

// Page 0 is there when the book has pages; page n when bit n - 1 is set.
bool BkPagePresent(uint32_t pageIndex, uint32_t pageMask, uint32_t pageCount);

// Which title a page shows: the contents' title on page 0, the title a
// missing page has when it has one, else the page's own.
enum class BkPageTitleKind { Contents, Missing, Own };
BkPageTitleKind BkPageTitleOf(uint32_t pageIndex, bool present, bool hasMissingTitle);

// The page a cipher book opens on: the highest page in the book, 0 (its
// table) when none is.
uint32_t BkCipherOpenPage(uint32_t pageMask);
// A cipher book takes a dropped page only while it holds none, and not the
// item already waiting to go in.
bool BkCipherAcceptsPage(uint32_t pageMask, int64_t pendingItem, uint32_t item, int32_t pageIndex);
// A page album takes an item that belongs to a page not in it yet.
bool BkAlbumAcceptsPage(uint32_t pageMask, uint32_t pageCount, int32_t pageIndex);
// The album's rows of BK_ALBUM_COLUMNS cells for pages 1 to pageCount - 1.
uint32_t BkAlbumRows(uint32_t pageCount);
