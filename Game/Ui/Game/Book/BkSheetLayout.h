// The two sheets of a bound book during a turn, without frames: which sheet
// shows the page lying flat and which the page being turned to, and where a
// sheet puts its two halves and the fold's shades for a fold position. The
// sheets are only moved and clipped by these rules, never rebuilt, while a
// page turns. Coordinates are the book's own (512 x 450, y grows upward).
#pragma once

#include <cstdint>

// The pages the two sheets show (-1: none). The front sheet takes the page
// lying flat, the back sheet the page being turned to; a sheet already
// showing one of them keeps it, so a turn never reloads a page.
struct BkSheetPages {
    int32_t page[2];
};
struct BkSheetRoles {
    uint32_t frontSheet, backSheet;  // 0 or 1, never the same
    bool changed[2];                 // the sheet's page changed (it reloads)
};
BkSheetRoles BkSheetAssign(BkSheetPages* pages, uint32_t frontPage, int32_t backPage);

struct BkSheetPiece {
    bool shown;
    float x, y, width, height;
    float contentOffsetX;  // where the piece's page starts, relative to the piece
};
struct BkSheetPlacement {
    BkSheetPiece left, right;
    // The shades either side of the fold; the first is the sheet's child 2.
    BkSheetPiece shades[2];
    bool shadesMirrored;  // a backward turn draws them mirrored
    float shadeOpacity;
};
// A sheet for the fold at x (0 to 512): lying flat, or turning in a
// direction (BK_BOOK_FORWARD, BK_BOOK_BACKWARD, BK_BOOK_NO_TURN hides it).
BkSheetPlacement BkSheetPlace(float x, bool front, uint32_t direction);
