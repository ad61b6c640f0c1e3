// The party search's rules: the listing types' order, names and fold
// preferences, the language filter of territory 2, the row order, the tab
// chosen, the action buttons and what a post sends.
#include "Game/Ui/Game/Party/PtSearchRules.h"

#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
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

// Going round from the stored tab; a tab that goes away (the last henchman
// left) is left for the next enabled one.
TEST(PtSearchRulesTest, TheTabIsTheFirstEnabledGoingRoundFromTheStoredOne) {
    struct Case {
        uint32_t stored;
        bool parties, heroes, henchmen;
        uint32_t tab;
    };
    const Case cases[] = {
        {0, true, true, true, 0},    {1, true, true, true, 1},    {1, true, false, true, 2},
        {1, true, false, false, 0},  {2, true, true, false, 0},    // the henchmen went: round to the parties
        {2, false, true, false, 1},                                // a map for one: the parties tab is closed
        {0, false, false, true, 2},  {2, false, false, false, 2},  // none enabled: the stored one
        {7, false, true, false, 1},  // a stored tab past the last starts at the parties
        {7, false, false, false, 0},
    };
    for (const Case& c : cases) {
        const bool enabled[PT_SEARCH_TABS] = {c.parties, c.heroes, c.henchmen};
        EXPECT_EQ(PtSearchChooseTab(c.stored, enabled), c.tab)
            << c.stored << " " << c.parties << c.heroes << c.henchmen;
    }
}

constexpr uint32_t B(std::initializer_list<uint32_t> codes) {
    uint32_t bits = 0;
    for (uint32_t c : codes)
        bits |= 1u << c;
    return bits;
}

TEST(PtSearchRulesTest, PartyButtonsFollowTheSelectionLeadershipRequestsDistrictAndSizes) {
    enum : uint32_t { ACCEPT = 0, DECLINE = 3, JOIN = 5, WITHDRAW = 7, WHISPER = 8, NAME = 9 };
    struct Case {
        const char* what;
        PtSearchPartyFacts f;
        PtSearchButtons buttons;
    };
    // own listing 10, selected 20; own party 3, the listed one 2, maximum 6.
    const Case cases[] = {
        {"nothing selected", {0, 10, true, false, false, true, 3, 2, 6}, {}},
        {"the own listing, leading", {10, 10, true, false, false, true, 3, 2, 6}, {B({WHISPER}), 0}},
        {"the own listing, not leading",
         {10, 10, false, false, false, true, 3, 2, 6},
         {B({WHISPER}), B({WHISPER})}},
        {"not leading: only 8 and 9",
         {20, 10, false, true, false, true, 3, 2, 6},
         {B({WHISPER, NAME}), B({WHISPER, NAME})}},
        {"another district",
         {20, 10, false, false, false, false, 3, 2, 6},
         {B({WHISPER, NAME}), B({WHISPER})}},
        {"no request: join",
         {20, 10, true, false, false, true, 3, 2, 6},
         {B({WHISPER, NAME, JOIN}), B({WHISPER, NAME, JOIN})}},
        {"no request, too large",
         {20, 10, true, false, false, true, 5, 2, 6},
         {B({WHISPER, NAME, JOIN}), B({WHISPER, NAME})}},
        {"exactly the maximum",
         {20, 10, true, false, false, true, 4, 2, 6},
         {B({WHISPER, NAME, JOIN}), B({WHISPER, NAME, JOIN})}},
        {"asked by it: accept and decline",
         {20, 10, true, true, false, true, 3, 2, 6},
         {B({WHISPER, NAME, ACCEPT, DECLINE}), B({WHISPER, NAME, ACCEPT, DECLINE})}},
        {"asked by it, too large",
         {20, 10, true, true, false, true, 3, 4, 6},
         {B({WHISPER, NAME, ACCEPT, DECLINE}), B({WHISPER, NAME, DECLINE})}},
        {"sizes that would wrap",
         {20, 10, true, true, false, true, 0xFFFFFFFF, 2, 6},
         {B({WHISPER, NAME, ACCEPT, DECLINE}), B({WHISPER, NAME, DECLINE})}},
        {"asked it: withdraw",
         {20, 10, true, false, true, true, 3, 2, 6},
         {B({WHISPER, NAME, WITHDRAW}), B({WHISPER, NAME, WITHDRAW})}},
        {"asked both ways",
         {20, 10, true, true, true, true, 3, 2, 6},
         {B({WHISPER, NAME}), B({WHISPER, NAME})}},
    };
    for (const Case& c : cases) {
        const PtSearchButtons b = PtSearchPartyButtons(c.f);
        EXPECT_EQ(b.shown, c.buttons.shown) << c.what;
        EXPECT_EQ(b.enabled, c.buttons.enabled) << c.what;
    }
}

TEST(PtSearchRulesTest, HeroAndHenchmanButtonsAddOrDismissTheSelection) {
    enum : uint32_t { HERO = 1, HENCHMAN = 2, DISMISS = 6 };
    EXPECT_EQ(PtSearchHeroButtons(false, false), PtSearchButtons{});
    EXPECT_EQ(PtSearchHeroButtons(true, false), (PtSearchButtons{B({HERO, DISMISS}), B({HERO})}));
    EXPECT_EQ(PtSearchHeroButtons(true, true), (PtSearchButtons{B({HERO, DISMISS}), B({DISMISS})}));
    EXPECT_EQ(PtSearchHenchmanButtons(false, true, false), PtSearchButtons{});  // not leading
    EXPECT_EQ(PtSearchHenchmanButtons(true, false, false), PtSearchButtons{});
    EXPECT_EQ(PtSearchHenchmanButtons(true, true, false),
              (PtSearchButtons{B({HENCHMAN, DISMISS}), B({HENCHMAN})}));
    EXPECT_EQ(PtSearchHenchmanButtons(true, true, true),
              (PtSearchButtons{B({HENCHMAN, DISMISS}), B({DISMISS})}));
}

TEST(PtSearchRulesTest, AChangedTypeAloneSendsTheTypeChangeNotAPost) {
    const std::u16string longText(40, u'x');
    struct Case {
        bool listed;
        std::u16string listedText;
        uint32_t listedType;
        std::u16string text;
        uint32_t type;
        PtSearchPost post;
    };
    const Case cases[] = {
        {false, u"", 0, u"Fen runners", 1, PT_SEARCH_POST_LISTING},
        {false, u"Fen runners", 1, u"Fen runners", 1, PT_SEARCH_POST_LISTING},  // not listed: always a post
        {true, u"Fen runners", 1, u"Fen runners", 1, PT_SEARCH_POST_NOTHING},
        {true, u"Fen runners", 1, u"Fen runners", 2, PT_SEARCH_POST_TYPE},
        {true, u"Fen runners", 1, u"Fen walkers", 1, PT_SEARCH_POST_LISTING},
        {true, u"Fen runners", 1, u"Fen walkers", 2, PT_SEARCH_POST_LISTING},
        {true, u"", 1, u"", 1, PT_SEARCH_POST_NOTHING},
        // Only the listing's 32 characters are compared.
        {true, longText.substr(0, 32), 1, longText, 1, PT_SEARCH_POST_NOTHING},
        {true, longText.substr(0, 31), 1, longText, 1, PT_SEARCH_POST_LISTING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtSearchPostKind(c.listed, c.listedText, c.listedType, c.text, c.type), c.post)
            << c.listed << " " << c.listedType << " " << c.type << " " << c.text.size();
}

// Listings come and go in the server's order: the counts never go below 0
// and never show more rows than they hold.
TEST(PtSearchRulesTest, CategoryCountsFollowAddsAndRemovalsInAnyOrder) {
    struct Step {
        bool add, flag;  // add: hidden; remove: shown
        PtSearchCounts after;
    };
    const Step steps[] = {
        {true, false, {1, 1}},  {true, true, {2, 1}},   {false, true, {1, 0}}, {false, true, {0, 0}},
        {false, false, {0, 0}}, {false, true, {0, 0}},  {true, true, {1, 0}},  {false, true, {0, 0}},
        {true, false, {1, 1}},  {false, false, {0, 0}},
    };
    PtSearchCounts counts;
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].add)
            PtSearchCountAdd(&counts, steps[i].flag);
        else
            PtSearchCountRemove(&counts, steps[i].flag);
        EXPECT_EQ(counts, steps[i].after) << "step " << i;
    }
}

class PtSearchTitleTest : public CtlTest {};

std::u16string Coded(TextCodedString coded) {
    return std::u16string(coded, TextCodedLength(coded));
}

// The title shows both counts only while the filter hides rows.
TEST_F(PtSearchTitleTest, TheTitleShowsBothCountsWhileRowsAreHidden) {
    const auto name = [](uint32_t text) { return TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(text)); };
    EXPECT_EQ(Coded(PtSearchCategoryTitle(2, {5, 3})),
              Coded(TextEncode(57885, {name(57785), TextParam::Num(TEXT_PARAM_NUM1, 3),
                                       TextParam::Num(TEXT_PARAM_NUM1 + 1, 5)})));
    EXPECT_EQ(Coded(PtSearchCategoryTitle(4, {5, 5})),
              Coded(TextEncode(57884, {name(57833), TextParam::Num(TEXT_PARAM_NUM1, 5)})));
    EXPECT_EQ(Coded(PtSearchCategoryTitle(0, {})),
              Coded(TextEncode(57884, {name(57782), TextParam::Num(TEXT_PARAM_NUM1, 0)})));
    // A type past the table is named by the empty text.
    EXPECT_EQ(Coded(PtSearchCategoryTitle(9, {1, 1})),
              Coded(TextEncode(57884, {name(100298), TextParam::Num(TEXT_PARAM_NUM1, 1)})));
}

}  // namespace
