// The district selector's lists: entry words, the entries offered for a
// district with and without counts, the way home from the international
// district, the entry for other districts and the dialog's three lists.
#include "Game/Ui/Controls/UiCtlDistrictFill.h"

#include "Engine/Text/Text.h"
#include "Game/Lang/Lang.h"
#include "Game/Ui/UiDistrictCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// Counts the test sets: (mission, territory) -> per-language counts.
std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> s_counts;

// Whether counts are known depends on the key being there, not on its value: a territory set to
// all zeros is FRESH, one never set is NONE. That lets a test tell "known to be 0" from "not asked
// yet".
uint32_t State(uint32_t mission, uint32_t territory) {
    return s_counts.count({mission, territory}) ? UI_DISTRICT_COUNTS_FRESH : UI_DISTRICT_COUNTS_NONE;
}
// at() throws for a territory that was never set or a language past the vector, so code under test
// that asks for a count before countsState reports one fails the test instead of reading a made-up
// 0.
uint32_t Count(uint32_t mission, uint32_t territory, uint32_t language) {
    return s_counts.at({mission, territory}).at(language);
}

// The lists are plain functions of a UiDistrictEnv, so no frames are needed: a test sets the
// counts, builds an Env, calls one function and compares words or list data.
class UiDistrictFillTest : public ::testing::Test {
protected:
    // s_counts outlives a single test, so it is emptied before and after; a leftover entry would
    // turn a later test's unknown counts into known ones.
    void SetUp() override { s_counts.clear(); }
    void TearDown() override { s_counts.clear(); }
    static UiDistrictEnv Env(int32_t account = 0) {
        // The empty braces zero the whole struct, so homeKnown stays false and the home
        // preferences are ignored until a test sets them.
        UiDistrictEnv env = {};
        env.accountTerritory = account;
        env.textLanguage = 0;
        env.missionKind = 0;
        // The player starts in the account's own territory. A test whose current district lies
        // elsewhere does not move this field with it.
        env.currentTerritory = account;
        env.countsState = State;
        env.count = Count;
        return env;
    }
    // The list is padded with zeros up to UI_DISTRICT_LANGUAGES, so {3} means three instances for
    // language 0 and none for the others. Without the padding, Count would throw on the languages
    // left out. A second call for the same territory replaces the first.
    static void SetCounts(uint32_t mission, int32_t territory, std::vector<uint32_t> counts) {
        counts.resize(UI_DISTRICT_LANGUAGES, 0);
        // The cast gives the key the type that State and Count receive; the international
        // territory -2 would be stored as 0xFFFFFFFE.
        s_counts[{mission, uint32_t(territory)}] = counts;
    }
    // The instance defaults to 0 because the district entries the tests compare with name no
    // instance.
    static uint32_t Word(uint32_t kind, int32_t territory, int32_t language, uint32_t instance = 0) {
        return UiDistrictEntryMake(kind, territory, language, instance);
    }
    // The instances listed for (territory, language).
    static std::vector<uint32_t> Instances(const std::vector<uint32_t>& entries, int32_t territory, int32_t language) {
        // List order and duplicates are kept, so comparing with {1} also proves that the instance
        // was not listed twice.
        std::vector<uint32_t> instances;
        for (uint32_t e : entries)
            if (UiDistrictEntryKind(e) == UI_DISTRICT_ENTRY_INSTANCE && UiDistrictEntryTerritory(e) == territory &&
                UiDistrictEntryLanguage(e) == language)
                instances.push_back(UiDistrictEntryInstance(e));
        return instances;
    }
};

// Packs fields and reads them back, to show that no field leaks into its neighbour and that the
// two signed ones keep their sign.
TEST_F(UiDistrictFillTest, EntryWordsKeepTheirFields) {
    struct Case {
        uint32_t kind;
        int32_t territory, language;
        uint32_t instance;
    };
    // The rows sit at the edges of the fields. {3, -2, 0, 4095} packs to 0xFE003FFF: the territory
    // byte needs sign extension to come back as -2, and the instance fills all 12 bits right below
    // the kind. Instance 0x800 sets the top bit of its field, which must not be read as part of
    // the kind.
    const Case kCases[] = {
        {0, 0, 0, 0},   {3, 2, 10, 1},        {3, -2, 0, 4095}, {1, 6, 17, 0},
        {2, 7, 18, 0},  {3, 4, 5, 0x800},     {0, -2, 18, 0},
    };
    for (const Case& c : kCases) {
        const uint32_t word = UiDistrictEntryMake(c.kind, c.territory, c.language, c.instance);
        EXPECT_EQ(UiDistrictEntryKind(word), c.kind);
        EXPECT_EQ(UiDistrictEntryTerritory(word), c.territory);
        EXPECT_EQ(UiDistrictEntryLanguage(word), c.language);
        EXPECT_EQ(UiDistrictEntryInstance(word), c.instance);
    }
    // Ties the constant to the packing: 7 << 24, 18 << 16 and 2 << 12 add up to 0x07122000. Both
    // halves are the "none" values of territory and language.
    EXPECT_EQ(UiDistrictEntryMake(UI_DISTRICT_ENTRY_OTHERS, 7, 18, 0), UI_DISTRICT_ENTRY_OTHERS_WORD);
    // 255 and -1 share the low byte 0xFF, so both calls give 0xFF003000; reading it back would
    // yield -1.
    EXPECT_EQ(UiDistrictEntryMake(3, 0xFF, 0, 0), UiDistrictEntryMake(3, -1, 0, 0)) << "a signed byte";
}

TEST_F(UiDistrictFillTest, UnknownCountsOfferTheFirstInstanceAndTheWantedOne) {
    // Instance 0 means any instance, so the current district adds no instance entry of its own and
    // the list falls back to instance 1.
    const UiDistrict current = {10, 0, 0, 0};
    std::vector<uint32_t> entries = UiDistrictFillEntries(Env(), current, current);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], Word(UI_DISTRICT_ENTRY_DISTRICT, 0, 0));
    EXPECT_EQ(Instances(entries, 0, 0), (std::vector<uint32_t>{1}));
    // Instance 7 lies above the single instance assumed for unknown counts, so it is appended to
    // keep the current district selectable.
    const UiDistrict seventh = {10, 0, 0, 7};
    entries = UiDistrictFillEntries(Env(), seventh, seventh);
    EXPECT_EQ(Instances(entries, 0, 0), (std::vector<uint32_t>{1, 7}));
    // A count of 0 lists one instance as well; a known count lists them all.
    SetCounts(10, 0, {0});
    EXPECT_EQ(Instances(UiDistrictFillEntries(Env(), current, current), 0, 0), (std::vector<uint32_t>{1}));
    // With three known instances, the wanted 7 still comes after 1 to 3, while a current instance
    // of 0 leaves just the three.
    SetCounts(10, 0, {3});
    EXPECT_EQ(Instances(UiDistrictFillEntries(Env(), seventh, seventh), 0, 0), (std::vector<uint32_t>{1, 2, 3, 7}));
    EXPECT_EQ(Instances(UiDistrictFillEntries(Env(), current, current), 0, 0), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(UiDistrictFillTest, AHugeCountStaysWithinTheEntryLimit) {
    // Languages 0 and 2 both claim 0xFFFFFFFF instances. Expanding both up to the cap would give
    // more than 8000 entries, so the size check below also shows that just one of them is listed
    // instance by instance.
    SetCounts(10, 2, {0xFFFFFFFF, 0, 0xFFFFFFFF});
    // The current instance 4095 and the requested 4090 both lie above the cap of 4095 - 16 = 4079,
    // so each needs an extra entry after the counted ones.
    const UiDistrict current = {10, 2, 0, 4095};
    const UiDistrict requested = {10, 2, 0, 4090};
    const std::vector<uint32_t> entries = UiDistrictFillEntries(Env(), current, requested);
    EXPECT_LE(entries.size(), UI_DISTRICT_ENTRIES_MAX);
    const std::vector<uint32_t> instances = Instances(entries, 2, 0);
    // 4079 counted instances plus the two wanted ones make 4081. The size is asserted because the
    // lines below index into the vector.
    ASSERT_EQ(instances.size(), UI_DISTRICT_INSTANCES_MAX + 2);
    // Index 4078 holds instance 4079, the last counted one. The current instance follows at 4079
    // and the requested one at 4080, in that order.
    EXPECT_EQ(instances[UI_DISTRICT_INSTANCES_MAX - 1], UI_DISTRICT_INSTANCES_MAX);
    EXPECT_EQ(instances[UI_DISTRICT_INSTANCES_MAX], 4095u);
    EXPECT_EQ(instances.back(), 4090u) << "the wanted instance above the count";
    // The dialog list has the same cap: "any", 1 to 4079 and the wanted 4095 come to 4081 items,
    // within the limit of 4095.
    const std::vector<UiDistrictListItem> items = UiDistrictDialogInstances(Env(), 10, 2, 0, 4095);
    EXPECT_LE(items.size(), UI_DISTRICT_ENTRIES_MAX);
}

TEST_F(UiDistrictFillTest, TheLanguagesOfTheTerritoryAndTheTextLanguage) {
    // The text language 3 differs from the current district's language 4, so the two can be told
    // apart in the result.
    UiDistrictEnv env = Env();
    env.textLanguage = 3;
    const UiDistrict current = {10, 2, 4, 0};
    const std::vector<uint32_t> entries = UiDistrictFillEntries(env, current, current);
    // Filtering on the plain district kind leaves out the instance entries of language 4, which
    // carry the same territory and language.
    std::vector<int32_t> languages;
    for (uint32_t e : entries)
        if (UiDistrictEntryKind(e) == UI_DISTRICT_ENTRY_DISTRICT && UiDistrictEntryTerritory(e) == 2)
            languages.push_back(UiDistrictEntryLanguage(e));
    // The comparison covers order and duplicates: the current language comes first, the text
    // language last, and none appears twice.
    EXPECT_EQ(languages, (std::vector<int32_t>{4, 0, 3}));
}

TEST_F(UiDistrictFillTest, OtherDistrictsAndTheInternationalOne) {
    struct Case {
        const char* what;
        int32_t account;
        UiDistrict current;
        uint32_t missionKind;
        bool international;  // the international district offered
        bool others;         // the entry for other districts offered
    };
    // Rows two and three share the mission kind that offers no other territory; it takes effect in
    // the one with a mission and is ignored when the mission is "none". Accounts 5 and 6 get
    // neither entry whatever the kind, and so does account 9, which is no known territory.
    const Case kCases[] = {
        {"main territory", 0, {10, 0, 0, 0}, 0, true, true},
        {"a mission that keeps to its territory", 0, {10, 0, 0, 0}, UI_DISTRICT_KIND_NO_OTHERS, false, false},
        {"no mission", 0, {UI_DISTRICT_MISSION_NONE, 0, 0, 0}, UI_DISTRICT_KIND_NO_OTHERS, true, true},
        {"a territory of its own", 5, {10, 5, 0, 0}, 0, false, false},
        {"its own, whatever the mission", 6, {10, 6, 0, 0}, UI_DISTRICT_KIND_NO_OTHERS, false, false},
        {"an unknown account territory", 9, {10, 0, 0, 0}, 0, false, false},
    };
    for (const Case& c : kCases) {
        // Env also puts the player in the account's territory, which matches the current district
        // in every row except the one for account 9.
        UiDistrictEnv env = Env(c.account);
        env.missionKind = c.missionKind;
        const std::vector<uint32_t> entries = UiDistrictFillEntries(env, c.current, c.current);
        bool international = false, others = false;
        for (uint32_t e : entries) {
            // The word for other districts carries territory 7, not -2, so it cannot be mistaken
            // for the international entry.
            international |= UiDistrictEntryTerritory(e) == UI_DISTRICT_INTERNATIONAL;
            others |= e == UI_DISTRICT_ENTRY_OTHERS_WORD;
        }
        EXPECT_EQ(international, c.international) << c.what;
        EXPECT_EQ(others, c.others) << c.what;
        // Where the entry for other districts is offered, it must close the list; the rows without
        // it end in some other entry.
        if (c.others) {
            EXPECT_EQ(entries.back(), UI_DISTRICT_ENTRY_OTHERS_WORD) << c.what;
        }
    }
}

// From the international district the list must offer a way back. A home pair from the preferences
// is taken if it names a territory the account may visit and a language of that territory;
// otherwise the home comes from the account itself.
TEST_F(UiDistrictFillTest, TheWayHomeFromTheInternationalDistrict) {
    struct Case {
        bool known;
        uint32_t prefTerritory, prefLanguage;
        int32_t textLanguage;
        int32_t homeTerritory, homeLanguage;
    };
    // In the second row the text language is 4, yet the fallback is language 0: account 0 goes
    // home to its own territory's language. The account of territory 2 at the end of the test does
    // get its text language.
    const Case kCases[] = {
        {true, 2, 3, 0, 2, 3},     // a valid pair from the preferences
        {true, 1, 3, 4, 0, 0},     // territory 1 has no language 3: the account's own
        {true, 7, 0, 0, 0, 0},     // no territory stored
        {true, 2, 11, 0, 0, 0},    // a language past the district languages
        {true, 5, 0, 0, 0, 0},     // a territory the account may not visit
        {false, 2, 3, 0, 0, 0},    // no preferences
    };
    for (const Case& c : kCases) {
        UiDistrictEnv env = Env(0);
        env.homeKnown = c.known;
        env.homeTerritory = c.prefTerritory;
        env.homeLanguage = c.prefLanguage;
        env.textLanguage = c.textLanguage;
        const UiDistrict current = {10, UI_DISTRICT_INTERNATIONAL, 0, 0};
        const std::vector<uint32_t> entries = UiDistrictFillEntries(env, current, current);
        // Stops the test before size() - 2 can wrap around to a huge index on a shorter list.
        ASSERT_GE(entries.size(), 2u);
        // The home entry is looked up by position, second from the end, so a home listed elsewhere
        // does not count.
        EXPECT_EQ(entries[entries.size() - 2], Word(UI_DISTRICT_ENTRY_DISTRICT, c.homeTerritory, c.homeLanguage))
            << c.prefTerritory << " " << c.prefLanguage;
    }
    // An account of territory 2 goes home in its text language's district.
    UiDistrictEnv env = Env(2);
    // homeKnown is still false in this fresh Env, so the pair 2 and 9 comes from the account and
    // the text language and not from preferences.
    env.textLanguage = 9;
    const UiDistrict current = {10, UI_DISTRICT_INTERNATIONAL, 0, 0};
    const std::vector<uint32_t> entries = UiDistrictFillEntries(env, current, current);
    EXPECT_EQ(entries[entries.size() - 2], Word(UI_DISTRICT_ENTRY_DISTRICT, 2, 9));
}

// A district asked for outside the current territory and language gets an instance entry of its
// own, so that the selector can show it as selected.
TEST_F(UiDistrictFillTest, TheRequestedDistrictIsListed) {
    const UiDistrict current = {10, 0, 0, 1};
    const UiDistrict requested = {10, 2, 5, 3};
    const std::vector<uint32_t> entries = UiDistrictFillEntries(Env(), current, requested);
    EXPECT_GE(UiDistrictFindEntry(entries, UI_DISTRICT_ENTRY_INSTANCE, 2, 5, 3), 0);
    // Not for a request without a mission, nor one the list has anyway.
    const UiDistrict noMission = {UI_DISTRICT_MISSION_NONE, 2, 5, 3};
    // A request whose mission is "none" adds nothing, although its territory, language and
    // instance are the same as above.
    EXPECT_LT(UiDistrictFindEntry(UiDistrictFillEntries(Env(), current, noMission), UI_DISTRICT_ENTRY_INSTANCE, 2, 5, 3),
              0);
    // Here the request equals the current district; the single 1 shows that it was not added a
    // second time.
    const std::vector<uint32_t> same = UiDistrictFillEntries(Env(), current, {10, 0, 0, 1});
    EXPECT_EQ(Instances(same, 0, 0), (std::vector<uint32_t>{1}));
}

// A record outside the known ranges yields an empty list, not a partial one. Each of the first six
// breaks a single rule: 4096 is one past the 12-bit instance, 18 is the "none" language, and 900
// is above the "none" mission 877. A mission of 877 alone is still valid; kUiDistrictNone fails on
// its other fields.
TEST_F(UiDistrictFillTest, UnknownDistrictsListNothing) {
    for (const UiDistrict& bad : {UiDistrict{10, 9, 0, 0}, UiDistrict{10, -1, 0, 0}, UiDistrict{10, 0, 18, 0},
                                  UiDistrict{10, 0, -3, 0}, UiDistrict{10, 0, 0, 4096}, UiDistrict{900, 0, 0, 0},
                                  kUiDistrictNone}) {
        EXPECT_FALSE(UiDistrictIsValid(bad)) << bad.territory;
        EXPECT_TRUE(UiDistrictFillEntries(Env(), bad, bad).empty()) << bad.territory;
    }
    // The name of an unknown territory is an empty text, so a caller can ask for it without
    // checking the territory first.
    EXPECT_TRUE(UiDistrictNameText(9, 0).empty());
}

TEST_F(UiDistrictFillTest, FindingScansFromTheLastEntry) {
    const std::vector<uint32_t> entries = {
        Word(0, 0, 0), Word(3, 0, 0, 1), Word(3, 0, 0, 2), Word(0, 2, 0), Word(0, 0, 0), UI_DISTRICT_ENTRY_OTHERS_WORD,
    };
    // The same district word sits at index 0 and index 4; scanning from the end finds 4.
    EXPECT_EQ(UiDistrictFindEntry(entries, 0, 0, 0, 0), 4);
    EXPECT_EQ(UiDistrictFindEntry(entries, 3, 0, 0, 2), 2);
    // Kind 3 compares the instance too, so instance 3 is missing although 1 and 2 of the same
    // district are listed.
    EXPECT_EQ(UiDistrictFindEntry(entries, 3, 0, 0, 3), -1);
    EXPECT_EQ(UiDistrictFindEntry(entries, 0, 0, 0, 99), 4) << "kind 0 ignores the instance";
    EXPECT_EQ(UiDistrictFindEntry(entries, 2, 3, 18, 0), 5) << "kind 2 ignores the territory";
    // No entry has the kind for "nothing selected", so looking for it gives -1, which can serve as
    // a list selection of none.
    EXPECT_EQ(UiDistrictFindEntry(entries, 4, 0, 0, 0), -1);
}

TEST_F(UiDistrictFillTest, InstanceSentForALanguageWithoutDistricts) {
    // Language 3 is chosen because the counts below can give it 0 while the territory as a whole
    // is known.
    const UiDistrict chosen = {10, 2, 3, 2};
    EXPECT_EQ(UiDistrictInstanceToSend(Env(), chosen), 2u) << "counts unknown";
    SetCounts(10, 2, {1, 0, 0, 0});
    // The counts are known and language 3 has none, so the chosen instance 2 becomes 0, any
    // instance. With four instances below, 2 is sent as chosen.
    EXPECT_EQ(UiDistrictInstanceToSend(Env(), chosen), 0u);
    SetCounts(10, 2, {1, 0, 0, 4});
    EXPECT_EQ(UiDistrictInstanceToSend(Env(), chosen), 2u);
}

TEST_F(UiDistrictFillTest, DistrictNames) {
    auto name = [](uint32_t region, uint32_t language) {
        // The two coded texts are held in strings of their own because the parameters take bare
        // pointers, which must stay valid until TextEncode has run.
        const std::u16string r = TextEncodeId(region), l = TextEncodeId(LangGetTextId(language));
        return std::u16string(TextEncode(UI_DISTRICT_TEXT_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, r.c_str()),
                                                                 TextParam::Coded(TEXT_PARAM_CODED1 + 1, l.c_str())}));
    };
    EXPECT_EQ(UiDistrictNameText(0, 0), name(68161, 0));
    EXPECT_EQ(UiDistrictNameText(2, 9), name(68163, 9));
    // Territories 3 and 6 show a fixed language: the record says 0, but the names carry 6 and 7.
    // Territories 0 and 2 above show the record's own.
    EXPECT_EQ(UiDistrictNameText(3, 0), name(68162, 6));
    EXPECT_EQ(UiDistrictNameText(6, 0), name(68162, 7));
    // The international district is the bare region text, without the name pattern and without a
    // language.
    EXPECT_EQ(UiDistrictNameText(UI_DISTRICT_INTERNATIONAL, 0), std::u16string(TextEncodeId(68164)));
}

TEST_F(UiDistrictFillTest, DialogRegionsFollowTheAccount) {
    auto regions = [](int32_t account) {
        std::vector<uint32_t> data;
        for (const UiDistrictListItem& item : UiDistrictDialogRegions(Env(account)))
            data.push_back(item.data);
        return data;
    };
    // Account 0 sees the regions in the fixed order 0, 4, 3, 1, 2, 5 with 1 and 2 left out, so the
    // data values are not sorted.
    EXPECT_EQ(regions(0), (std::vector<uint32_t>{0, 4, 3, 5}));
    EXPECT_EQ(regions(3), (std::vector<uint32_t>{0, 4, 3, 5}));
    // The numbers cross over: territory 5 is region 2 and territory 6 is region 1. Each of these
    // accounts is offered its own region alone.
    EXPECT_EQ(regions(5), (std::vector<uint32_t>{2}));
    EXPECT_EQ(regions(6), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(regions(7).empty());
}

TEST_F(UiDistrictFillTest, DialogLanguagesAndTerritories) {
    auto values = [](int32_t account, uint32_t region) {
        std::vector<uint32_t> data;
        for (const UiDistrictListItem& item : UiDistrictDialogLanguages(Env(account), region))
            data.push_back(item.data);
        return data;
    };
    // Region 3 covers three territories, so its "languages" really pick one: 1, 6 and 8 stand for
    // territories 1, 3 and 4. Region 4 is the single territory 2, and its values are true district
    // languages.
    EXPECT_EQ(values(0, 3), (std::vector<uint32_t>{1, 6, 8}));
    EXPECT_EQ(values(0, 4), (std::vector<uint32_t>{0, 2, 3, 4, 5, 9, 10}));
    EXPECT_EQ(values(0, 0), (std::vector<uint32_t>{0}));
    EXPECT_EQ(values(0, 5), (std::vector<uint32_t>{0}));
    EXPECT_EQ(values(5, 2), (std::vector<uint32_t>{7}));
    // The region exists but none of its territories is open to account 5; the next line refuses
    // the "no region" value itself.
    EXPECT_TRUE(values(5, 3).empty()) << "no territory of region 3 allowed";
    EXPECT_TRUE(values(0, UI_DISTRICT_REGIONS).empty());
    // Region 5 has the one value 0, labelled with the text for all languages instead of a language
    // name.
    EXPECT_EQ(UiDistrictDialogLanguages(Env(0), 5)[0].codedText, std::u16string(TextEncodeId(3)));

    struct Case {
        uint32_t region;
        int32_t value;
        int32_t territory;
    };
    // The rows that end in 7, the "none" territory, are pairs with no meaning: value 0 in region
    // 3, which needs 1, 6 or 8; the "no region" value 6; and the "none" language 18.
    const Case kCases[] = {
        {0, 0, 0}, {1, 7, 6}, {2, 7, 5}, {3, 1, 1}, {3, 6, 3}, {3, 8, 4}, {3, 0, 7},
        {4, 9, 2}, {5, 0, -2}, {6, 0, 7}, {0, 18, 7},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiDistrictDialogTerritory(c.region, c.value), c.territory) << c.region << " " << c.value;
    // Turning a territory into region and value and back must return the same territory, or
    // opening the dialog would move the player's choice. Territory 4, for example, becomes region
    // 3 with value 8 and comes back as 4.
    for (int32_t territory : {0, 1, 2, 3, 4, 5, 6, -2}) {
        UiDistrictRegionInfo info;
        // info is uninitialised until the call succeeds, so a failure has to end the test before
        // info.region is read.
        ASSERT_TRUE(UiDistrictRegionOf(territory, &info));
        const int32_t value = UiDistrictDialogValueOf(territory, 0);
        EXPECT_EQ(UiDistrictDialogTerritory(info.region, value), territory) << "round trip " << territory;
    }
}

TEST_F(UiDistrictFillTest, DialogInstances) {
    auto data = [](const std::vector<UiDistrictListItem>& items) {
        std::vector<uint32_t> d;
        for (const UiDistrictListItem& item : items)
            d.push_back(item.data);
        return d;
    };
    // A wanted instance of 0 is already covered by "any" and adds no item. The wanted 4 on the
    // next line lies above the assumed count of 1 and is appended.
    EXPECT_EQ(data(UiDistrictDialogInstances(Env(), 10, 0, 0, 0)), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(data(UiDistrictDialogInstances(Env(), 10, 0, 0, 4)), (std::vector<uint32_t>{0, 1, 4}));
    SetCounts(10, 0, {2});
    // The wanted instance 1 lies within the count of 2, so it is not repeated.
    EXPECT_EQ(data(UiDistrictDialogInstances(Env(), 10, 0, 0, 1)), (std::vector<uint32_t>{0, 1, 2}));
    // Territory 7 is "none": the list is empty, without even the "any" item.
    EXPECT_TRUE(UiDistrictDialogInstances(Env(), 10, 7, 0, 1).empty());
    EXPECT_EQ(UiDistrictDialogInstances(Env(), 10, 0, 0, 0)[0].codedText, std::u16string(TextEncodeId(68155)));
}

}  // namespace
