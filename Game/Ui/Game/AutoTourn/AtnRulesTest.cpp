// The tournament window's rules: stages, progress and status texts, long
// names by month against <chrono> dates, type and period faults as empty
// lines, list order, the instance a tournament opens on, and pairing.
#include "Game/Ui/Game/AutoTourn/AtnRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTestUtil.h"

namespace {

// Checks the tournament rules by building small records, calling one rule and comparing the result
// with text encoded directly from literal ids and parameter numbers. Tourn and Party supply zeroed
// records with a few usable defaults, and each test changes only the fields it is about. S, Rows
// and the plan lambda turn results into values that can be compared and printed. The
// remembered-instance context is global, so the fixture destroys it after every test, including
// tests that never created one.
class AtnRulesTest : public CtlTest {
protected:
    void TearDown() override {
        // Goes before the base teardown. Without it the next AtnContextCreate in the same process
        // would trip its assert.
        AtnContextDestroy();
        CtlTest::TearDown();
    }
};

// Comparing two coded strings directly would compare pointers. This compares their contents, and
// null reads as empty, so tests that must tell null apart check for nullptr themselves.
std::u16string S(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

// Everything not set here is zero, so the default record has type 0, period 0 and round 0. The ids
// 500 and 600 are arbitrary but nonzero, and 600 differs from ATN_TEXT_NONE so that a long name
// exists.
MissionTournRecord Tourn(uint32_t id, uint32_t start = 0) {
    MissionTournRecord t = {};
    t.tournamentId = id;
    t.start = start;
    t.nameText = 500;
    t.nameFormat = 600;
    t.rounds = 4;
    return t;
}

TEST_F(AtnRulesTest, Stages) {
    struct Case {
        uint32_t period, round, rounds, stage;
    };
    // The first case shows that period 1 outranks the round, and the last that a round beyond the
    // total still counts as finished.
    const Case kCases[] = {{1, 3, 4, 0}, {0, 0, 4, 1}, {2, 0, 4, 1},
                           {2, 1, 4, 2}, {3, 4, 4, 3}, {5, 9, 4, 3}};
    for (const Case& c : kCases) {
        MissionTournRecord t = Tourn(1);
        t.period = c.period;
        t.round = c.round;
        t.rounds = c.rounds;
        EXPECT_EQ(AtnStage(t), c.stage) << c.period << " " << c.round;
    }
}

TEST_F(AtnRulesTest, ProgressAndStatusTexts) {
    struct Case {
        uint32_t kind, textId;
    };
    // Kind 99 expects the same text as kind 5, which pins the fallback for unknown kinds.
    const Case kCases[] = {{0, 73504}, {1, 73499}, {2, 73500}, {3, 73501},
                           {4, 73497}, {5, 73496}, {99, 73496}};
    for (const Case& c : kCases) {
        MissionTournRecord t = Tourn(1);
        t.progressKind = c.kind;
        t.round = 2;
        // The total goes first and the current round second: 4, then 2. Different values are used
        // so that swapped arguments would fail.
        EXPECT_EQ(S(AtnProgressText(t)), S(TextEncode(c.textId, {TextParam::Num(TEXT_PARAM_NUM1, 4),
                                                                 TextParam::Num(TEXT_PARAM_NUM1 + 1, 2)})))
            << c.kind;
    }
    MissionTournRecord t = Tourn(1);
    t.period = 0;
    EXPECT_EQ(S(AtnStatusLine(t)), S(TextEncodeId(59860)));
    t.period = 5;
    EXPECT_EQ(S(AtnStatusLine(t)), S(TextEncodeId(59860)));
    t.period = 1;
    EXPECT_EQ(S(AtnStatusLine(t)), S(TextEncodeId(59858)));
    // Period 3 stands for the progress branch, whose text nests the progress string as a coded
    // parameter.
    t.period = 3;
    EXPECT_EQ(S(AtnStatusLine(t)),
              S(TextEncode(73505, {TextParam::Coded(TEXT_PARAM_CODED1, AtnProgressText(t))})));
}

// Seconds since 2001-01-01 UTC of a calendar day, by <chrono>.
uint32_t SecondsOf(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    const sys_days epoch = sys_days(std::chrono::year{2001} / January / 1);
    const sys_days date =
        sys_days(std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day});
    // Noon is used so that a time zone shift of less than 12 hours cannot move the date into
    // another month. The latest date tested, 2100-12-01, gives 3153038400 seconds, which fits 32
    // unsigned bits but not 32 signed ones.
    return uint32_t(duration_cast<seconds>(date - epoch).count()) + 12 * 3600;
}

TEST_F(AtnRulesTest, LongNamesByTheMonthOfTheSecondTime) {
    // A separate copy of the table on purpose: reading the ids through AtnLongNameIds would make
    // the check agree with any mistake in it.
    const uint32_t kIds[13][5] = {
        {10666, 10666, 10666, 10666, 10666}, {10666, 10690, 10696, 41160, 39732},
        {10696, 22078, 22072, 39738, 22084}, {10690, 39732, 41564, 10660, 10666},
        {39738, 22084, 22078, 10702, 41564}, {10666, 10690, 22072, 39738, 22078},
        {39732, 22078, 10690, 22066, 22084}, {39738, 41564, 39732, 10660, 22078},
        {41160, 10666, 22072, 10702, 10690}, {39732, 22066, 41160, 41564, 10696},
        {41564, 10702, 22084, 22072, 39732}, {22084, 22072, 10678, 41160, 22078},
        {39732, 10666, 10690, 10660, 10696},
    };
    for (unsigned month = 1; month <= 12; ++month) {
        // 2016 is a leap year and 2100 is not, though it divides by 4. A conversion that gave 2100
        // a leap day would turn its 1 March into 29 February and pick the wrong row.
        for (int year : {2001, 2016, 2026, 2100}) {
            MissionTournRecord t = Tourn(1);
            t.type = 1;
            // The first of a month is the day where an error of one day backwards changes the
            // month; February uses its 28th, which exists in every year.
            t.time2 = SecondsOf(year, month, month == 2 ? 28 : 1);
            const uint32_t* ids = kIds[month];
            // The literal 10 is the first coded parameter, the slot the rules reach as
            // TEXT_PARAM_CODED1.
            const TextCodedString inner = TextEncode(88057, {TextParam::Coded(10, TextEncodeId(ids[4])),
                                                             TextParam::Coded(11, TextEncodeId(ids[2])),
                                                             TextParam::Coded(12, TextEncodeId(ids[1]))});
            const std::u16string expected =
                S(TextEncode(600, {TextParam::Coded(10, TextEncodeId(ids[3])), TextParam::Coded(11, inner),
                                   TextParam::Coded(12, TextEncodeId(ids[0]))}));
            EXPECT_EQ(S(AtnLongName(t)), expected) << year << "-" << month;
        }
    }
    uint32_t ids[5];
    // 13 is the first month past the table, and both ends of the returned row are checked against
    // the fallback id.
    AtnLongNameIds(13, ids);
    EXPECT_EQ(ids[0], 10666u);
    EXPECT_EQ(ids[4], 10666u);
    // Type 0 uses the three fixed texts; no format, no long name.
    MissionTournRecord t = Tourn(1);
    EXPECT_EQ(S(AtnLongName(t)), S(TextEncode(600, {TextParam::Coded(10, TextEncodeId(76871)),
                                                    TextParam::Coded(11, TextEncodeId(76873)),
                                                    TextParam::Coded(12, TextEncodeId(76875))})));
    t.nameFormat = ATN_TEXT_NONE;
    EXPECT_EQ(AtnLongName(t), nullptr);
}

TEST_F(AtnRulesTest, ATypeOrPeriodFromTheServerOutOfRangeLeavesAnEmptyLine) {
    // Created before the faulty calls so that their log lines land in this queue to be counted.
    LogQueue* log = LogQueueCreate(0);
    MissionTournRecord t = Tourn(1);
    t.type = 2;
    EXPECT_EQ(AtnSummaryText(t), nullptr);
    t.type = 1;
    t.value1 = 3;
    t.value2 = 8;
    EXPECT_EQ(S(AtnSummaryText(t)), S(TextEncode(61748, {TextParam::Num(1, 3), TextParam::Num(2, 8)})));
    t.period = 6;
    EXPECT_EQ(AtnScheduleText(t), nullptr);
    // Walks every valid period to show that none falls into the default branch; a stray one would
    // also raise the line count below.
    for (uint32_t period = 0; period <= 5; ++period) {
        t.period = period;
        EXPECT_NE(AtnScheduleText(t), nullptr) << period;
    }
    t.period = 5;
    EXPECT_EQ(S(AtnScheduleText(t)), S(TextEncode(62465, {TextParam::Coded(10, TextEncodeId(59879))})));
    unsigned severity = 0, lines = 0;
    while (LogQueueGet(log, &severity))
        ++lines;
    // One line for type 2 and one for period 6. The valid calls in between must add none.
    EXPECT_EQ(lines, 2u);
    LogQueueDestroy(log);
}

// File-level state because AtnFindTourn is a plain function pointer, so a lambda capturing a local
// map could not be passed.
std::map<uint32_t, uint32_t> s_starts;
bool FindStart(uint32_t id, MissionTournRecord* out) {
    auto it = s_starts.find(id);
    if (it == s_starts.end())
        return false;
    *out = Tourn(id, it->second);
    return true;
}

TEST_F(AtnRulesTest, LaterStartsAfterEqualStartsByIdVanishedLast) {
    // Ids 1 and 3 share a start to force the tie-break by id, and id 9 is left out to play the
    // vanished tournament. Each pair is asked both ways round, since a predicate that is true in
    // both directions would break a sort.
    s_starts = {{1, 500}, {2, 100}, {3, 500}};
    EXPECT_TRUE(AtnGoesAfter(1, 2, FindStart));
    EXPECT_FALSE(AtnGoesAfter(2, 1, FindStart));
    EXPECT_TRUE(AtnGoesAfter(3, 1, FindStart));
    EXPECT_FALSE(AtnGoesAfter(1, 3, FindStart));
    EXPECT_TRUE(AtnGoesAfter(9, 1, FindStart));
    EXPECT_FALSE(AtnGoesAfter(1, 9, FindStart));
}

TEST_F(AtnRulesTest, TheInstanceATournamentOpensOn) {
    struct Case {
        uint32_t asked, remembered, count, player, chosen;
    };
    // The last case has an instance count of 0 and still returns the player's instance 2, because
    // the count limits only the remembered one.
    const Case kCases[] = {
        {3, 5, 4, 2, 3},  // asked wins
        {0, 2, 4, 3, 2},  // remembered within the count
        {0, 4, 4, 3, 4},  // the last instance is still one
        {0, 5, 4, 3, 3},  // past the count: the player's
        {0, 5, 4, 0, 1},  // then 1
        {0, 0, 4, 0, 1}, {0, 0, 0, 2, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AtnChooseInstance(c.asked, c.remembered, c.count, c.player), c.chosen) << c.remembered;
}

TEST_F(AtnRulesTest, RememberedInstancesAreKeyedByIdAndBounded) {
    EXPECT_EQ(AtnContextRemembered(3), 0u);
    AtnContextRemember(3, 2);  // no context yet: nothing kept
    AtnContextCreate();
    AtnContextRemember(3, 2);
    AtnContextRemember(0xFFFFFFF0u, 5);
    // The exact limit is the first id refused; the huge id before it covers values far beyond.
    AtnContextRemember(MISSION_TOURNS_MAX, 5);
    EXPECT_EQ(AtnContextRemembered(3), 2u);
    EXPECT_EQ(AtnContextRemembered(0xFFFFFFF0u), 0u);
    EXPECT_EQ(AtnContextRemembered(MISSION_TOURNS_MAX), 0u);
    // Reset empties the map but leaves the context in place, so the read after it finds no entry
    // rather than no context.
    AtnContextReset();
    EXPECT_EQ(AtnContextRemembered(3), 0u);
}

TEST_F(AtnRulesTest, CategoriesByStageAndFilter) {
    // Flattens each plan entry to a pair because AtnCategoryPlan has no comparison of its own.
    auto plan = [](uint32_t stage, uint32_t filter) {
        std::vector<std::pair<uint32_t, bool>> out;
        for (const AtnCategoryPlan& c : AtnPlanCategories(stage, filter))
            out.emplace_back(c.category, c.matches);
        return out;
    };
    using V = std::vector<std::pair<uint32_t, bool>>;
    EXPECT_EQ(plan(0, 0), (V{{0, false}}));
    EXPECT_EQ(plan(1, 0), (V{{1, true}}));
    // Filters 1 and 2 are both used across these cases, as any nonzero filter switches pairing
    // off.
    EXPECT_EQ(plan(1, 2), (V{{1, false}}));
    EXPECT_EQ(plan(2, 0), (V{{1, true}, {2, false}}));
    EXPECT_EQ(plan(2, 1), (V{{1, false}, {2, false}}));
    EXPECT_EQ(plan(3, 0), (V{{2, true}}));
    EXPECT_EQ(plan(3, 1), (V{{2, false}}));
}

// Active by default, so that category 1 keeps the party unless a case asks otherwise. The opponent
// is an index into the case's own list, with -1 for none, and the empty tag selects the name-only
// text.
MissionTournParty Party(int32_t opponent, uint32_t status = 0, uint32_t active = 1) {
    MissionTournParty p = {};
    p.name = u"P";
    p.tag = u"";
    p.opponent = opponent;
    p.status = status;
    p.active = active;
    return p;
}

std::vector<std::pair<uint32_t, uint32_t>> Rows(const std::vector<AtnRow>& rows) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const AtnRow& r : rows)
        out.emplace_back(r.kind, r.party);
    return out;
}

TEST_F(AtnRulesTest, Pairing) {
    using V = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* what;
        std::vector<MissionTournParty> parties;
        uint32_t category;
        bool matches;
        V rows;
    };
    // Expected rows are pairs of row kind and party index. In the third-party case, party 0 names
    // 1, but 1 and 2 name each other, so the match comes out first as kinds 0 and 1 and party 0
    // follows as kind 4.
    const Case kCases[] = {
        {"mutual opponents make a match; matches alternate",
         {Party(1), Party(0), Party(3), Party(2)},
         2,
         true,
         V{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"an opponent naming a third party is unpaired",
         {Party(1), Party(2), Party(1)},
         2,
         true,
         V{{0, 1}, {1, 2}, {4, 0}}},
        {"both with status 5 are unpaired", {Party(1, 5), Party(0, 5)}, 2, true, V{{4, 0}, {4, 1}}},
        {"one with status 5 still plays", {Party(1, 5), Party(0, 1)}, 2, true, V{{0, 0}, {1, 1}}},
        {"an opponent past the parties is unpaired", {Party(7), Party(-1)}, 2, true, V{{4, 0}, {4, 1}}},
        {"a party naming itself is unpaired", {Party(0)}, 2, true, V{{4, 0}}},
        {"all parties without pairing", {Party(1), Party(0)}, 2, false, V{{4, 0}, {4, 1}}},
        {"category 1 leaves out inactive parties",
         {Party(1, 0, 0), Party(0), Party(-1)},
         1,
         false,
         V{{4, 1}, {4, 2}}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Rows(AtnPlaceRows(c.parties, c.category, c.matches)), c.rows) << c.what;
}

TEST_F(AtnRulesTest, PartyRowTexts) {
    MissionTournParty p = Party(-1);
    p.name = u"Moss";
    p.tag = u"MS";
    // Every cell differs and the second row is ten times the first, so a wrong row or column shows
    // up in the result.
    for (unsigned i = 0; i < 6; ++i) {
        p.stats[0][i] = i + 1;
        p.stats[1][i] = 10 * (i + 1);
    }
    const std::u16string base = S(TextEncode(2654, {TextParam::Str(7, u"Moss"), TextParam::Str(8, u"MS")}));
    EXPECT_EQ(S(AtnRowName(p, 0)), base);
    EXPECT_EQ(S(AtnRowName(p, 2)), S(TextEncode(64873, {TextParam::Coded(10, base.c_str())})));
    // The stage stays 2 while the rank is set, which proves that the rank takes precedence over
    // the entered text.
    p.rank = 3;
    EXPECT_EQ(S(AtnRowName(p, 2)),
              S(TextEncode(61757, {TextParam::Coded(10, base.c_str()), TextParam::Num(1, 3)})));
    p.tag = u"";
    p.rank = 0;
    EXPECT_EQ(S(AtnRowName(p, 0)), S(TextEncode(8, {TextParam::Str(7, u"Moss")})));
    EXPECT_EQ(S(AtnRowSeed(p)), S(TextEncodeId(63455)));
    p.seed = 6;
    EXPECT_EQ(S(AtnRowSeed(p)), S(TextEncode(4, {TextParam::Num(1, 6)})));
    // The first number is 1 + 4 from the first stats row, and below it is 10 + 40 from the second.
    EXPECT_EQ(S(AtnRowRecord(p, 2)),
              S(TextEncode(59857, {TextParam::Num(1, 5), TextParam::Num(2, 2), TextParam::Num(3, 3)})));
    EXPECT_EQ(S(AtnRowRecord(p, 1)),
              S(TextEncode(59857, {TextParam::Num(1, 50), TextParam::Num(2, 20), TextParam::Num(3, 30)})));
    // Category 0 reads the first row: 6 whole and 5 padded to "005". Category 1 gives 60 and
    // "050".
    EXPECT_EQ(S(AtnRowScore(p, 0)), S(TextEncode(59855, {TextParam::Num(1, 6), TextParam::Str(7, u"005")})));
    EXPECT_EQ(S(AtnRowScore(p, 1)), S(TextEncode(59855, {TextParam::Num(1, 60), TextParam::Str(7, u"050")})));
    const uint32_t kStatus[15] = {100298, 61760, 61761, 61762,  61763, 63121, 63126, 61764,
                                  61765,  63123, 63122, 100298, 63125, 63247, 100298};
    // Runs to 14, one past the last table entry, to cover the bounds check as well.
    for (uint32_t s = 0; s < 15; ++s)
        EXPECT_EQ(AtnStatusTextId(s), kStatus[s]) << s;
    // Only category 2 in stage 2 is dimmed; the two checks after it change one of the values each.
    EXPECT_EQ(AtnRowColor(2, 2), ATN_ROW_COLOR_DIM);
    EXPECT_EQ(AtnRowColor(1, 2), ATN_ROW_COLOR);
    EXPECT_EQ(AtnRowColor(2, 3), ATN_ROW_COLOR);
}

}  // namespace
