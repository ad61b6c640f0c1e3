// Opening a book: the same book again closes it, a reload never does, and an
// item without a book or with a book of no known kind is refused.
#include "Game/Ui/Game/Book/BkOpenRules.h"

#include <gtest/gtest.h>

namespace {

TEST(BkOpenRulesTest, TheSameBookClosesAndBadBooksAreRefused) {
    struct Case {
        const char* what;
        uint32_t openItem, item, bookIndex, kind;
        bool opening;
        BkOpenAction action;
    };
    const Case cases[] = {
        {"a first book", 0, 70, 4, 0, true, BkOpenAction::Open},
        {"the open book again", 70, 70, 4, 0, true, BkOpenAction::Close},
        {"the open book reloaded", 70, 70, 4, 0, false, BkOpenAction::Open},
        {"another book while one is open", 70, 71, 9, 2, true, BkOpenAction::Open},
        {"the last book index", 0, 70, 32, 3, true, BkOpenAction::Open},
        {"an item without a book", 0, 70, 33, 0, true, BkOpenAction::Refuse},
        {"an index far past the books", 70, 70, 0xFFFFFFFF, 0, true, BkOpenAction::Refuse},
        {"a book of unknown kind", 0, 70, 4, 4, true, BkOpenAction::Refuse},
        {"no item", 0, 0, 4, 0, true, BkOpenAction::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BkOpenDecide(c.openItem, c.item, c.bookIndex, c.kind, c.opening), c.action) << c.what;
}

}  // namespace
