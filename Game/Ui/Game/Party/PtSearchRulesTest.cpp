// The party search's rules: the listing types' order, names and fold
// preferences, the language filter of territory 2 and the row order.
#include "Game/Ui/Game/Party/PtSearchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(PtSearchRulesTest, TypesListInTheirOrderWithTheirNamesAndFoldPreferences) {
    EXPECT_EQ(std::vector<uint32_t>(PtSearchTypeOrder().begin(), PtSearchTypeOrder().end()),
              (std::vector<uint32_t>{1, 2, 0, 4, 3}));
    EXPECT_EQ(PtSearchTypeOrder()[0], PT_SEARCH_TYPE_DEFAULT);
    struct Case {
        uint32_t type, text;
        bool folds;
        uint32_t pref;
    };
    const Case cases[] = {
        {0, 57782, true, 39},
        {1, 57784, true, 40},
        {2, 57785, true, 41},
        {3, 57786, true, 42},
        {4, 57833, true, 38},
        // Types from the server past the table: the empty text, nothing to fold.
        {5, 100298, false, 0},
        {0xFFFFFFFF, 100298, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t pref = 0;
        EXPECT_EQ(PtSearchTypeText(c.type), c.text) << c.type;
        EXPECT_EQ(PtSearchTypeFoldPref(c.type, &pref), c.folds) << c.type;
        EXPECT_EQ(pref, c.pref) << c.type;
    }
}

TEST(PtSearchRulesTest, TerritoryTwoHidesOtherLanguagesUnlessARequestRunsOrAllAreShown) {
    struct Case {
        uint32_t territory;
        bool showAll;
        uint32_t rowLanguage;
        bool in, out, hidden;
    };
    const uint32_t own = 3;
    const Case cases[] = {
        {2, false, 4, false, false, true},
        {2, false, own, false, false, false},  // the same language
        {2, true, 4, false, false, false},     // every language shown
        {2, false, 4, true, false, false},     // it asked to join
        {2, false, 4, false, true, false},     // the own party asked
        {2, false, 4, true, true, false},
        {0, false, 4, false, false, false},  // other territories never filter
        {1, false, 4, false, false, false},
        {3, false, 4, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtSearchRowHidden(c.territory, c.showAll, c.rowLanguage, own, {c.in, c.out, 0}), c.hidden)
            << c.territory << " " << c.showAll << " " << c.rowLanguage << " " << c.in << c.out;
}

// Rows asked both ways, then asked by the own party, then asking it, then
// the rest; the smaller sort key first within each; a row never belongs
// after itself, so a stable sort keeps equal rows as they came.
TEST(PtSearchRulesTest, RequestsMoveRowsUpThenTheSortKeyOrdersThem) {
    struct Row {
        PtSearchRowFacts facts;
        char name;
    };
    std::vector<Row> rows = {
        {{false, false, 5}, 'a'}, {{true, false, 9}, 'b'},  {{false, true, 7}, 'c'},
        {{true, true, 8}, 'd'},   {{false, false, 1}, 'e'}, {{true, false, 2}, 'f'},
        {{false, true, 3}, 'g'},  {{true, true, 4}, 'h'},   {{false, false, 5}, 'i'},
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& l, const Row& r) { return PtSearchRowAfter(r.facts, l.facts); });
    std::string order;
    for (const Row& r : rows)
        order += r.name;
    EXPECT_EQ(order, "hdgcfbeai");
    for (const Row& r : rows)
        EXPECT_FALSE(PtSearchRowAfter(r.facts, r.facts)) << r.name;
    // Receiving a request moves a row above every row without one, whatever its key.
    EXPECT_TRUE(PtSearchRowAfter({false, false, 0}, {true, false, 0xFFFFFFFF}));
    EXPECT_FALSE(PtSearchRowAfter({true, false, 0xFFFFFFFF}, {false, false, 0}));
}

}  // namespace
