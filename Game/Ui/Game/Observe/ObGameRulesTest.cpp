// The observer browser's rules: categories for every type and event, titles,
// where categories keep their open state, entry icons, game order with a
// vanished game last, the card's whole minutes and the refresh's key diff.
#include "Game/Ui/Game/Observe/ObGameRules.h"

#include <gtest/gtest.h>

#include <map>

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

namespace {

// Checks the browser's rules against tables of expected results, without making a single frame.
// SetUp resets and loads the preferences and forgets category 9's state, because the collapse
// rules keep what they remember outside the fixture, and TearDown clears both again. Most cases
// call one rule with literal inputs; the game order goes through a lookup callback over a map that
// the test fills first.
class ObGameRulesTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        ObCategoryResetSession();
    }
    void TearDown() override {
        ObCategoryResetSession();
        PrefResetForTest();
        CtlTest::TearDown();
    }
};

// Copies the coded text so that EXPECT_EQ compares contents; a coded string that tests false
// becomes an empty one instead of being read.
std::u16string S(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

TEST_F(ObGameRulesTest, CategoriesByTypeAndEvent) {
    struct Case {
        uint32_t type;
        int32_t event;
        uint32_t category;
    };
    // Only type 0 is split by event in these rows: 1..24 and -10 give category 0, 0 gives 10, -1
    // gives 9, -5 gives 5, and -11, 25 and 100 fall to 12. Type 1 gives 7 even with event 3, which
    // would be a special event for type 0. Types 10 and 0xFFFFFFFF fall to 13.
    const Case kCases[] = {
        {0, 1, 0},  {0, 24, 0},   {0, 12, 0},  {0, 0, 10},          {0, -1, 9},   {0, -10, 0},
        {0, -5, 5}, {0, -11, 12}, {0, 25, 12}, {0, 2, 0},           {0, 100, 12}, {1, 3, 7},
        {2, 0, 3},  {3, -1, 4},   {4, 0, 5},   {5, 0, 8},           {6, 0, 9},    {7, 0, 6},
        {8, 0, 2},  {9, 0, 1},    {10, 0, 13}, {0xFFFFFFFF, 1, 13},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ObGameCategory(c.type, c.event), c.category) << c.type << " " << c.event;
    // Events -10..24 of type 0 all land in a known category.
    for (int32_t event = -10; event <= 24; ++event)
        EXPECT_LE(ObGameCategory(0, event), 12u) << event;
}

TEST_F(ObGameRulesTest, CategoryTitles) {
    EXPECT_EQ(S(ObCategoryTitle(0, 0, 5)), S(TextEncodeId(2663)));
    EXPECT_EQ(S(ObCategoryTitle(7, 1, 0)), S(TextEncodeId(ConstObserveGetCategoryTextId(1))));
    EXPECT_EQ(S(ObCategoryTitle(12, 0, 100)), S(TextEncodeId(ConstTournamentGetTextId(100))));
    // An event without a name shows its number.
    EXPECT_EQ(S(ObCategoryTitle(12, 0, 50)), S(TextEncode(2670, {TextParam::Num(TEXT_PARAM_NUM1, 50)})));
    // Event 0 takes the same numbered form as the nameless event 50, so its title carries the
    // number 0.
    EXPECT_EQ(S(ObCategoryTitle(10, 0, 0)), S(TextEncode(2670, {TextParam::Num(TEXT_PARAM_NUM1, 0)})));
}

TEST_F(ObGameRulesTest, OpenStateByPreferenceSessionOrNotAtAll) {
    for (uint32_t category = 0; category <= 8; ++category) {
        EXPECT_FALSE(ObCategoryIsCollapsed(category));
        ObCategorySetCollapsed(category, true);
        EXPECT_TRUE(ObCategoryIsCollapsed(category));
        // Reads the stored flag itself, which pins the numbering: category 0 uses flag 27 and
        // category 8 flag 35.
        EXPECT_EQ(PrefGetFlag(27 + category), 1u) << category;
    }
    // Category 9 remembers for the run only; 10 and above never.
    EXPECT_FALSE(ObCategoryIsCollapsed(9));
    ObCategorySetCollapsed(9, true);
    EXPECT_TRUE(ObCategoryIsCollapsed(9));
    ObCategoryResetSession();
    EXPECT_FALSE(ObCategoryIsCollapsed(9));
    // The call is accepted but keeps nothing, so the next read still says open.
    ObCategorySetCollapsed(11, true);
    EXPECT_FALSE(ObCategoryIsCollapsed(11));
}

TEST_F(ObGameRulesTest, EntryIconsByEvent) {
    struct Case {
        int32_t event;
        uint32_t icon;
    };
    // The icon is no fixed offset from the event: 1..3 give 22..24, 4 and 12 give their own
    // number, and 13 and 14 give 29 and 28.
    const Case kCases[] = {{1, 22}, {2, 23}, {3, 24}, {4, 4}, {12, 12}, {13, 29}, {14, 28}};
    for (const Case& c : kCases)
        EXPECT_EQ(ObEntryIcon(c.event, 0), c.icon) << c.event;
    EXPECT_EQ(ObEntryIcon(0, 0xFFFFFF), OB_ICON_NONE);  // no map record
}

// Lives outside the test because ObFindGame is a plain function pointer and cannot carry captured
// state.
std::map<uint32_t, uint32_t> s_minutes;
bool FindMinutes(uint32_t key, MissionObserveRecord* out) {
    auto it = s_minutes.find(key);
    if (it == s_minutes.end())
        return false;
    *out = {};
    out->key = key;
    out->minutes = it->second;
    return true;
}

TEST_F(ObGameRulesTest, ShortestRunningFirstAndAVanishedGameLast) {
    s_minutes = {{1, 30}, {2, 5}, {3, 30}};
    EXPECT_TRUE(ObGameGoesAfter(1, 2, FindMinutes));
    EXPECT_FALSE(ObGameGoesAfter(2, 1, FindMinutes));
    EXPECT_FALSE(ObGameGoesAfter(1, 3, FindMinutes));  // equal: insertion order stays
    EXPECT_FALSE(ObGameGoesAfter(3, 1, FindMinutes));
    EXPECT_TRUE(ObGameGoesAfter(9, 2, FindMinutes));
    EXPECT_FALSE(ObGameGoesAfter(2, 9, FindMinutes));
    // With both keys missing neither goes after the other; a true in both directions would break
    // the ordering a sort relies on.
    EXPECT_FALSE(ObGameGoesAfter(9, 8, FindMinutes));
}

TEST_F(ObGameRulesTest, CategoryOrder) {
    EXPECT_TRUE(ObCategoryGoesAfter(3, u"A", 2, u"Z"));
    EXPECT_FALSE(ObCategoryGoesAfter(2, u"Z", 3, u"A"));
    EXPECT_TRUE(ObCategoryGoesAfter(12, u"B", 12, u"A"));
    EXPECT_FALSE(ObCategoryGoesAfter(12, u"A", 12, u"A"));
}

TEST_F(ObGameRulesTest, CardMinutesAdvanceInWholeMinutes) {
    struct Case {
        uint32_t elapsed;
        bool changed;
        uint32_t minutes;
    };
    const Case kCases[] = {
        {30000, false, 10}, {59999, false, 10}, {60000, true, 11}, {119999, true, 11}, {150000, true, 12}};
    // The stamp starts at 1000, so the rule has to work on the difference: 150000 ms elapsed is
    // two whole minutes, 10 becomes 12 and the stamp 151000. Below 60000 ms the stamp stays, so
    // part minutes still add up over later calls.
    for (const Case& c : kCases) {
        uint32_t stamp = 1000, minutes = 10;
        EXPECT_EQ(ObCardAdvance(1000 + c.elapsed, &stamp, &minutes), c.changed) << c.elapsed;
        EXPECT_EQ(minutes, c.minutes) << c.elapsed;
        EXPECT_EQ(stamp, c.changed ? 1000 + c.elapsed : 1000u);
    }
    // The rest since the last whole minute is dropped: two 90 s steps give 2.
    uint32_t stamp = 0, minutes = 0;
    // The first call counts one minute and moves the stamp to 90000; the second sees another 90000
    // ms and counts one more, where 180 s in one step would give 3.
    ObCardAdvance(90000, &stamp, &minutes);
    ObCardAdvance(180000, &stamp, &minutes);
    EXPECT_EQ(minutes, 2u);
}

TEST_F(ObGameRulesTest, RefreshDiff) {
    // Without duplicates the inputs are {3, 5, 9} and {1, 7, 9}; 9 is in both and so appears in
    // neither result.
    const ObKeyDiff diff = ObDiffKeys({5, 3, 3, 9}, {9, 1, 7, 1});
    EXPECT_EQ(diff.removed, (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(diff.added, (std::vector<uint32_t>{1, 7}));
    EXPECT_TRUE(ObDiffKeys({}, {}).removed.empty());
}

}  // namespace
