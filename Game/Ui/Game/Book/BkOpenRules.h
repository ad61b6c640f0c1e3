// What the book window does when it is asked to open a book: open it (or
// reload it), close it because the same book is open and asked for again,
// or refuse because the item names no book the client has. The request comes
// from the server, so a bad item or book index is refused with a log line,
// never asserted.
#pragma once

#include <cstdint>

constexpr uint32_t BK_BOOK_KINDS = 4;  // bound book, cipher book, page album, note

enum class BkOpenAction { Refuse, Close, Open };

// openItem: the book shown now (0: none); item and bookIndex: the book asked
// for and its index (ITEM_BOOKS or more: none); kind: its record's kind;
// opening: an open asked for (a reload of the shown book never closes it).
BkOpenAction BkOpenDecide(uint32_t openItem, uint32_t item, uint32_t bookIndex, uint32_t kind, bool opening);
