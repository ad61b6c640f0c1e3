// What the book window does when asked to open a book (see BkOpenRules.h).
#include "Game/Ui/Game/Book/BkOpenRules.h"

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstItem.h"

BkOpenAction BkOpenDecide(uint32_t openItem, uint32_t item, uint32_t bookIndex, uint32_t kind, bool opening) {
    if (!item || bookIndex >= ITEM_BOOKS) {
        LogWrite(LOG_ERROR, "Book: item %u has no book (index %u); not opened", item, bookIndex);
        return BkOpenAction::Refuse;
    }
    if (kind >= BK_BOOK_KINDS) {
        LogWrite(LOG_ERROR, "Book: book %u is of unknown kind %u; not opened", bookIndex, kind);
        return BkOpenAction::Refuse;
    }
    // Asking for the book that is open again puts it away.
    if (opening && item == openItem)
        return BkOpenAction::Close;
    return BkOpenAction::Open;
}
