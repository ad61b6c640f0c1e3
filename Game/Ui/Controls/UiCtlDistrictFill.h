// The district selector's lists apart from the frames: district records and
// their regions and names, the drop list's entry words, the entries the
// selector offers for the current district (its instances, the other
// languages, the home or international district and the entry for other
// districts) and the three lists of the selection dialog (region, language,
// instance). Districts and counts come from servers: a territory the
// regions do not know, or a count that does not fit the entry word, is
// refused or cut here, never asserted. Used by UiCtlDistrict and its fuzz
// target. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A district: a copy of a map told apart by territory, language and
// instance.
struct UiDistrict {
    uint32_t mission;   // UI_DISTRICT_MISSION_NONE: none
    int32_t territory;  // 0-6, UI_DISTRICT_INTERNATIONAL; UI_DISTRICT_TERRITORY_NONE: none
    int32_t language;   // district language; UI_DISTRICT_LANGUAGE_NONE: none
    uint32_t instance;  // 0: any; UI_DISTRICT_INSTANCE_NONE: none
};
static_assert(sizeof(UiDistrict) == 16);

constexpr uint32_t UI_DISTRICT_MISSION_NONE = 877;
constexpr int32_t UI_DISTRICT_TERRITORY_NONE = 7;
constexpr int32_t UI_DISTRICT_INTERNATIONAL = -2;
constexpr int32_t UI_DISTRICT_LANGUAGE_NONE = 18;
constexpr uint32_t UI_DISTRICT_INSTANCE_NONE = 0xFFFFFFFF;
constexpr uint32_t UI_DISTRICT_REGIONS = 6;  // also: no region
constexpr uint32_t UI_DISTRICT_REGION_INTERNATIONAL = 5;
// The mission kind whose selector offers no other territory while the
// international territory is allowed.
constexpr uint32_t UI_DISTRICT_KIND_NO_OTHERS = 19;

// The entry word's instance field holds 12 bits. A list never passes
// UI_DISTRICT_ENTRIES_MAX entries: the instances of one district stop at
// UI_DISTRICT_INSTANCES_MAX, which leaves room for the fixed entries.
constexpr uint32_t UI_DISTRICT_INSTANCE_MAX = 0xFFF;
constexpr uint32_t UI_DISTRICT_ENTRIES_MAX = 4095;
constexpr uint32_t UI_DISTRICT_INSTANCES_MAX = UI_DISTRICT_ENTRIES_MAX - 16;

const UiDistrict kUiDistrictNone = {UI_DISTRICT_MISSION_NONE, UI_DISTRICT_TERRITORY_NONE, UI_DISTRICT_LANGUAGE_NONE,
                                    UI_DISTRICT_INSTANCE_NONE};
inline bool operator==(const UiDistrict& a, const UiDistrict& b) {
    return a.mission == b.mission && a.territory == b.territory && a.language == b.language && a.instance == b.instance;
}
inline bool operator!=(const UiDistrict& a, const UiDistrict& b) {
    return !(a == b);
}

// Entry kinds of the drop list's entry word.
enum : uint32_t {
    UI_DISTRICT_ENTRY_DISTRICT = 0,  // a district, any instance
    UI_DISTRICT_ENTRY_DIALOG = 1,    // a district that opens the selection dialog
    UI_DISTRICT_ENTRY_OTHERS = 2,    // the entry for other districts
    UI_DISTRICT_ENTRY_INSTANCE = 3,  // one instance of a district
    UI_DISTRICT_ENTRY_NONE = 4,      // nothing selected
};
// Entry word: territory (signed byte) in bits 24-31, language (signed byte)
// in 16-23, kind in 12-15, instance in 0-11.
uint32_t UiDistrictEntryMake(uint32_t kind, int32_t territory, int32_t language, uint32_t instance);
uint32_t UiDistrictEntryKind(uint32_t entry);
int32_t UiDistrictEntryTerritory(uint32_t entry);
int32_t UiDistrictEntryLanguage(uint32_t entry);
uint32_t UiDistrictEntryInstance(uint32_t entry);
constexpr uint32_t UI_DISTRICT_ENTRY_OTHERS_WORD = 0x07122000;

// Territory rules: whether the account may be offered a territory's
// districts, a territory's district languages, and the language a record
// stores for a territory and a language.
bool UiDistrictTerritoryAllowed(int32_t accountTerritory, int32_t territory);
std::vector<int32_t> UiDistrictLanguages(int32_t territory);
int32_t UiDistrictLanguageFor(int32_t territory, int32_t language);

// The region a territory is shown in, its name text and the language shown
// in the district's name (-1: the record's own, UI_DISTRICT_LANGUAGE_NONE:
// none). False for a territory the regions do not know.
struct UiDistrictRegionInfo {
    uint32_t region;
    uint32_t nameTextId;
    int32_t shownLanguage;
};
bool UiDistrictRegionOf(int32_t territory, UiDistrictRegionInfo* info);
// Territories 0-6 and the international one.
bool UiDistrictTerritoryValid(int32_t territory);
// A record the selector can show: a known territory, a language below 18,
// an instance the entry word holds and a mission up to "none".
bool UiDistrictIsValid(const UiDistrict& district);

// Coded texts: a district's name, and the text of an entry word.
std::u16string UiDistrictNameText(int32_t territory, int32_t language);
std::u16string UiDistrictEntryText(uint32_t entry);

// What the lists read besides the districts. Every member must be set; the
// selector fills it from the account, the preferences, the mission tables
// and the district counts.
struct UiDistrictEnv {
    int32_t accountTerritory;
    int32_t textLanguage;          // the current text language (-1: none)
    bool homeKnown;                // preferences 6 and 5 are there
    uint32_t homeTerritory;        // preference 6
    uint32_t homeLanguage;         // preference 5
    uint32_t missionKind;          // word 3 of the current mission's record (0xFFFFFFFF: none)
    int32_t currentTerritory;      // the territory the player is in
    uint32_t (*countsState)(uint32_t mission, uint32_t territory);                 // UI_DISTRICT_COUNTS_*
    uint32_t (*count)(uint32_t mission, uint32_t territory, uint32_t language);   // asked only when known
};

// How many instances a district lists: its count when the counts are known
// and it is not 0, else 1; never above UI_DISTRICT_INSTANCES_MAX.
uint32_t UiDistrictInstanceCount(const UiDistrictEnv& env, uint32_t mission, int32_t territory, int32_t language);
// The instance a choice sends: 0 (any) when the counts are known and the
// chosen language has none, else the chosen one.
uint32_t UiDistrictInstanceToSend(const UiDistrictEnv& env, const UiDistrict& chosen);

// The selector's entries for the current district (which must be valid)
// and the district asked for, in list order.
std::vector<uint32_t> UiDistrictFillEntries(const UiDistrictEnv& env, const UiDistrict& current,
                                            const UiDistrict& requested);
// The index of the entry that matches (scanning from the last), or -1.
// Kind 2 matches on kind and language, kinds 0 and 1 also on territory,
// kind 3 also on instance.
int32_t UiDistrictFindEntry(const std::vector<uint32_t>& entries, uint32_t kind, int32_t territory, int32_t language,
                            uint32_t instance);

// The selection dialog's lists.
struct UiDistrictListItem {
    std::u16string codedText;
    uint32_t data;
};
// Regions of the territories the account may visit, in the order 0, 4, 3,
// 1, 2, 5.
std::vector<UiDistrictListItem> UiDistrictDialogRegions(const UiDistrictEnv& env);
// The language values of a region (UI_DISTRICT_REGIONS is refused: empty).
std::vector<UiDistrictListItem> UiDistrictDialogLanguages(const UiDistrictEnv& env, uint32_t region);
// The language value of a territory in the dialog: 1, 6, 8 or 7 for
// territories 1, 3, 4 and 5/6, else the record's language.
int32_t UiDistrictDialogValueOf(int32_t territory, int32_t language);
// The territory a region and value stand for, or UI_DISTRICT_TERRITORY_NONE.
int32_t UiDistrictDialogTerritory(uint32_t region, int32_t value);
// Instances: "any" (data 0), 1 to the count, and the wanted one above it.
std::vector<UiDistrictListItem> UiDistrictDialogInstances(const UiDistrictEnv& env, uint32_t mission,
                                                          int32_t territory, int32_t language, uint32_t wanted);

// Text ids.
enum : uint32_t {
    UI_DISTRICT_TEXT_ANY = 68155,
    UI_DISTRICT_TEXT_INSTANCE = 68157,
    UI_DISTRICT_TEXT_ENTRY = 68159,
    UI_DISTRICT_TEXT_NAME = 68160,
    UI_DISTRICT_TEXT_OTHERS = 68165,
    UI_DISTRICT_TEXT_ALL_LANGUAGES = 3,
};
