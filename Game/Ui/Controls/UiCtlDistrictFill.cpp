// The district selector's lists (see UiCtlDistrictFill.h).
#include "Game/Ui/Controls/UiCtlDistrictFill.h"

#include "Engine/Text/Text.h"
#include "Game/Lang/Lang.h"
#include "Game/Ui/UiDistrictCounts.h"
#include "Net/GameLib/Region.h"

#include <algorithm>

namespace {

// Turns a UiDistrictEnv (account, preferences, mission kind, district counts) into list contents
// and keeps no state of its own. The selector's list is a vector of packed 32-bit entries:
// UiDistrictFillEntries builds it, UiDistrictEntryText words each entry and UiDistrictFindEntry
// locates one again. The dialog's lists are text and data pairs, where region and language value
// map back to a territory through UiDistrictDialogTerritory. The fixed territory numbers in
// kRegions, UiDistrictDialogValueOf and UiDistrictDialogTerritory describe the same mapping and
// have to change together.
constexpr int32_t kLanguages = 18;

// The order in which the selector looks for another territory to offer.
constexpr int32_t kOtherTerritories[] = {0, 2, 1, 4, 3, 6, 5, UI_DISTRICT_INTERNATIONAL};
// The dialog's region order.
constexpr uint32_t kRegionOrder[] = {0, 4, 3, 1, 2, 5};

// Region, name text and the language its district names show (-1: the
// record's own) of territories 0 to 6.
constexpr UiDistrictRegionInfo kRegions[] = {
    {0, 68161, -1}, {3, 68162, 1}, {4, 68163, -1}, {3, 68162, 6}, {3, 68162, 8}, {2, 68162, 7}, {1, 68162, 7},
};
// Kept apart from kRegions, which is indexed directly by territories 0 to 6.
constexpr UiDistrictRegionInfo kInternationalRegion = {UI_DISTRICT_REGION_INTERNATIONAL, 68164,
                                                       UI_DISTRICT_LANGUAGE_NONE};

// Entries beyond UI_DISTRICT_ENTRIES_MAX are dropped silently, so what is added first has
// priority.
void Add(std::vector<uint32_t>* entries, uint32_t kind, int32_t territory, int32_t language, uint32_t instance) {
    if (entries->size() < UI_DISTRICT_ENTRIES_MAX)
        entries->push_back(UiDistrictEntryMake(kind, territory, language, instance));
}

// A district's own entry: one instance, or any instance for instance 0.
void AddDistrict(std::vector<uint32_t>* entries, int32_t territory, int32_t language, uint32_t instance) {
    if (instance)
        Add(entries, UI_DISTRICT_ENTRY_INSTANCE, territory, language, instance);
    else
        Add(entries, UI_DISTRICT_ENTRY_DISTRICT, territory, language, 0);
}

// Tells whether the current territory itself still has something else to offer, for an account
// that can visit no other territory.
bool HasLanguageOtherThan(int32_t territory, int32_t language) {
    for (int32_t offered : UiDistrictLanguages(territory))
        if (offered != language)
            return true;
    return false;
}

// The district the international territory's list offers as the way home:
// the last national district from the preferences when they make a pair
// the account may visit, else the account's own territory.
void HomeDistrict(const UiDistrictEnv& env, int32_t* territory, int32_t* language) {
    // The range tests come before the casts, so an out-of-range preference falls through to the
    // account's territory.
    if (env.homeKnown && env.homeTerritory < 7 && env.homeLanguage < UI_DISTRICT_LANGUAGES) {
        const int32_t t = int32_t(env.homeTerritory), l = int32_t(env.homeLanguage);
        // The pair counts when UiDistrictLanguageFor returns the language unchanged; a different
        // result means the territory does not take that language.
        if (UiDistrictTerritoryAllowed(env.accountTerritory, t) && UiDistrictLanguageFor(t, l) == l) {
            *territory = t;
            *language = l;
            return;
        }
    }
    *territory = env.accountTerritory;
    *language = UiDistrictLanguageFor(env.accountTerritory, env.textLanguage);
}

}  // namespace

// Packs an entry as territory in bits 31 to 24, language in 23 to 16, kind in 15 to 12 and
// instance below. Territory 2, language 5, kind 1, instance 3 gives 0x02051003. Narrowing to 8
// bits first keeps a negative value inside its field: -1 becomes 0xFF. UI_DISTRICT_INSTANCE_MAX
// doubles as the mask, so it has to be a run of low one bits below bit 12.
uint32_t UiDistrictEntryMake(uint32_t kind, int32_t territory, int32_t language, uint32_t instance) {
    return (uint32_t(uint8_t(int8_t(territory))) << 24) | (uint32_t(uint8_t(int8_t(language))) << 16) |
           ((kind & 0xF) << 12) | (instance & UI_DISTRICT_INSTANCE_MAX);
}

uint32_t UiDistrictEntryKind(uint32_t entry) {
    return (entry >> 12) & 0xF;
}

// The cast through int8_t restores the sign, so a stored 0xFF reads back as -1 and not as 255.
int32_t UiDistrictEntryTerritory(uint32_t entry) {
    return int8_t(uint8_t(entry >> 24));
}

int32_t UiDistrictEntryLanguage(uint32_t entry) {
    return int8_t(uint8_t(entry >> 16));
}

uint32_t UiDistrictEntryInstance(uint32_t entry) {
    return entry & UI_DISTRICT_INSTANCE_MAX;
}

bool UiDistrictTerritoryAllowed(int32_t accountTerritory, int32_t territory) {
    return RegionIsCompatible(accountTerritory, territory) != 0;
}

// Copies the region library's table into a vector. A count left at 0 gives an empty vector, so
// callers must not assume a first element.
std::vector<int32_t> UiDistrictLanguages(int32_t territory) {
    unsigned count = 0;
    const unsigned* languages = RegionGetDistrictLanguages(unsigned(territory), &count);
    return std::vector<int32_t>(languages, languages + count);
}

int32_t UiDistrictLanguageFor(int32_t territory, int32_t language) {
    return int32_t(RegionGetDistrictLanguage(unsigned(territory), unsigned(language)));
}

// Accepts the same territories as UiDistrictTerritoryValid. On false, info is left unwritten.
bool UiDistrictRegionOf(int32_t territory, UiDistrictRegionInfo* info) {
    if (territory == UI_DISTRICT_INTERNATIONAL) {
        *info = kInternationalRegion;
        return true;
    }
    if (territory < 0 || territory >= 7)
        return false;
    *info = kRegions[territory];
    return true;
}

bool UiDistrictTerritoryValid(int32_t territory) {
    return territory == UI_DISTRICT_INTERNATIONAL || (territory >= 0 && territory < 7);
}

// A mission equal to UI_DISTRICT_MISSION_NONE passes, so callers that need a real mission test for
// it themselves. Instance 0 passes too and means any instance.
bool UiDistrictIsValid(const UiDistrict& district) {
    return district.mission <= UI_DISTRICT_MISSION_NONE && UiDistrictTerritoryValid(district.territory) &&
           district.language >= 0 && district.language < kLanguages && district.instance <= UI_DISTRICT_INSTANCE_MAX;
}

// Builds "region, language" as coded text; an unknown territory gives an empty string and the
// international one just its region name.
std::u16string UiDistrictNameText(int32_t territory, int32_t language) {
    UiDistrictRegionInfo info;
    if (!UiDistrictRegionOf(territory, &info))
        return {};
    const std::u16string region = TextEncodeId(info.nameTextId);
    if (info.region == UI_DISTRICT_REGION_INTERNATIONAL)
        return region;
    // Territories with a fixed shown language ignore the one passed in: territory 5 shows language
    // 7 whatever the district says, while territory 0 shows the district's own.
    const int32_t shown = info.shownLanguage < 0 ? language : info.shownLanguage;
    const std::u16string languageName = TextEncodeId(LangGetTextId(uint32_t(shown)));
    return TextEncode(UI_DISTRICT_TEXT_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, region.c_str()),
                                              TextParam::Coded(TEXT_PARAM_CODED1 + 1, languageName.c_str())});
}

std::u16string UiDistrictEntryText(uint32_t entry) {
    const uint32_t kind = UiDistrictEntryKind(entry);
    // Handled before the name is built, because this entry carries no territory or language to
    // name.
    if (kind == UI_DISTRICT_ENTRY_OTHERS)
        return TextEncodeId(UI_DISTRICT_TEXT_OTHERS);
    const std::u16string name = UiDistrictNameText(UiDistrictEntryTerritory(entry), UiDistrictEntryLanguage(entry));
    const std::u16string which =
        kind == UI_DISTRICT_ENTRY_INSTANCE
            ? std::u16string(TextEncode(UI_DISTRICT_TEXT_INSTANCE,
                                        {TextParam::Num(TEXT_PARAM_NUM1, UiDistrictEntryInstance(entry))}))
            : std::u16string(TextEncodeId(UI_DISTRICT_TEXT_ANY));
    return TextEncode(UI_DISTRICT_TEXT_ENTRY, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                               TextParam::Coded(TEXT_PARAM_CODED1 + 1, which.c_str())});
}

// How many instances to list, at least 1 and at most UI_DISTRICT_INSTANCES_MAX. Missing counts and
// a count of 0 both give 1, so a district can be chosen before its counts arrive. Counts that are
// merely old are still used.
uint32_t UiDistrictInstanceCount(const UiDistrictEnv& env, uint32_t mission, int32_t territory, int32_t language) {
    // The counts cover languages below UI_DISTRICT_LANGUAGES, so anything else must not reach
    // env.count.
    if (language < 0 || uint32_t(language) >= UI_DISTRICT_LANGUAGES)
        return 1;
    if (env.countsState(mission, uint32_t(territory)) == UI_DISTRICT_COUNTS_NONE)
        return 1;
    const uint32_t count = env.count(mission, uint32_t(territory), uint32_t(language));
    return count ? std::min(count, UI_DISTRICT_INSTANCES_MAX) : 1;
}

// Undoes the minimum of 1 above for the server. If the known count is 0, the list still showed
// instance 1, and choosing it sends 0, any instance. Without counts the choice is sent as it is.
uint32_t UiDistrictInstanceToSend(const UiDistrictEnv& env, const UiDistrict& chosen) {
    if (chosen.language < 0 || uint32_t(chosen.language) >= UI_DISTRICT_LANGUAGES)
        return chosen.instance;
    if (env.countsState(chosen.mission, uint32_t(chosen.territory)) == UI_DISTRICT_COUNTS_NONE)
        return chosen.instance;
    return env.count(chosen.mission, uint32_t(chosen.territory), uint32_t(chosen.language)) ? chosen.instance : 0;
}

// Builds the selector's entries in display order: any instance, the numbered ones, the requested
// district, other languages, then home or international and the "others" entry. With 3 instances
// and the player in 5, the list starts any, 1, 2, 3, 5. An invalid current district gives an empty
// list.
std::vector<uint32_t> UiDistrictFillEntries(const UiDistrictEnv& env, const UiDistrict& current,
                                            const UiDistrict& requested) {
    std::vector<uint32_t> entries;
    if (!UiDistrictIsValid(current))
        return entries;
    const uint32_t m = current.mission;
    const int32_t t = current.territory, l = current.language;
    const uint32_t i = current.instance;

    Add(&entries, UI_DISTRICT_ENTRY_DISTRICT, t, l, 0);
    const uint32_t count = UiDistrictInstanceCount(env, m, t, l);
    for (uint32_t instance = 1; instance <= count; ++instance)
        Add(&entries, UI_DISTRICT_ENTRY_INSTANCE, t, l, instance);
    // The count can be lower than the instance in use, and the current district must stay findable
    // in the list.
    if (i > count)
        Add(&entries, UI_DISTRICT_ENTRY_INSTANCE, t, l, i);

    // Adds the requested district unless the entries above already hold it. With 3 instances and
    // current instance 5, a request for 2 or 5 in the same district adds nothing, while 7 adds an
    // entry.
    if (UiDistrictIsValid(requested) && requested.mission != UI_DISTRICT_MISSION_NONE &&
        (requested.territory != t || requested.language != l ||
         (requested.instance > count && requested.instance != i)))
        AddDistrict(&entries, requested.territory, requested.language, requested.instance);

    // Of the territory's remaining languages, just language 0 and the player's text language are
    // offered here; the rest are reached through the dialog.
    for (int32_t language : UiDistrictLanguages(t))
        if (language != l && (language == 0 || language == env.textLanguage))
            Add(&entries, UI_DISTRICT_ENTRY_DISTRICT, t, language, 0);

    const bool internationalAllowed = UiDistrictTerritoryAllowed(env.accountTerritory, UI_DISTRICT_INTERNATIONAL);
    // The tail of the list is left out when a real mission is of kind UI_DISTRICT_KIND_NO_OTHERS
    // and the account may go international. In other cases it is considered.
    if (m == UI_DISTRICT_MISSION_NONE || env.missionKind != UI_DISTRICT_KIND_NO_OTHERS || !internationalAllowed) {
        bool other = false;
        // Settles whether the dialog would have anything besides the current district. Without
        // such a territory or language, the "others" entry would lead nowhere.
        for (int32_t territory : kOtherTerritories) {
            if (UiDistrictTerritoryAllowed(env.accountTerritory, territory) &&
                (territory != t || HasLanguageOtherThan(territory, l))) {
                other = true;
                break;
            }
        }
        if (other) {
            // Offers the way back: from the international territory to the home district, from a
            // national one to the international territory.
            if (t == UI_DISTRICT_INTERNATIONAL) {
                int32_t homeTerritory = 0, homeLanguage = 0;
                HomeDistrict(env, &homeTerritory, &homeLanguage);
                Add(&entries, UI_DISTRICT_ENTRY_DISTRICT, homeTerritory, homeLanguage, 0);
            } else if (internationalAllowed) {
                Add(&entries, UI_DISTRICT_ENTRY_DISTRICT, UI_DISTRICT_INTERNATIONAL,
                    UiDistrictLanguageFor(UI_DISTRICT_INTERNATIONAL, 0), 0);
            }
            Add(&entries, UI_DISTRICT_ENTRY_OTHERS, UI_DISTRICT_TERRITORY_NONE, UI_DISTRICT_LANGUAGE_NONE, 0);
        }
    }
    return entries;
}

// Returns the index, or -1. Language and territory are narrowed to 8 bits as in
// UiDistrictEntryMake, so negative values compare equal. Instance matters for instance entries
// alone.
int32_t UiDistrictFindEntry(const std::vector<uint32_t>& entries, uint32_t kind, int32_t territory, int32_t language,
                            uint32_t instance) {
    if (kind > UI_DISTRICT_ENTRY_INSTANCE)
        return -1;
    // Searches from the end, so of two equal entries the later wins. A requested district can
    // repeat the home or international entry added near the end. The test comes before the
    // decrement, so the unsigned index does not wrap.
    for (size_t n = entries.size(); n-- > 0;) {
        const uint32_t entry = entries[n];
        if (UiDistrictEntryKind(entry) != kind || UiDistrictEntryLanguage(entry) != int32_t(int8_t(language)))
            continue;
        // The language has already been compared, so a caller looking for "others" must pass
        // UI_DISTRICT_LANGUAGE_NONE; its territory is ignored.
        if (kind == UI_DISTRICT_ENTRY_OTHERS)
            return int32_t(n);
        if (UiDistrictEntryTerritory(entry) != int32_t(int8_t(territory)))
            continue;
        if (kind == UI_DISTRICT_ENTRY_INSTANCE && UiDistrictEntryInstance(entry) != instance)
            continue;
        return int32_t(n);
    }
    return -1;
}

std::vector<UiDistrictListItem> UiDistrictDialogRegions(const UiDistrictEnv& env) {
    // Flags rather than a list, because territories share regions: 1, 3 and 4 all set region 3,
    // which must appear once.
    bool present[UI_DISTRICT_REGIONS] = {};
    for (int32_t territory = 6; territory >= 0; --territory)
        if (UiDistrictTerritoryAllowed(env.accountTerritory, territory))
            present[kRegions[territory].region] = true;
    if (UiDistrictTerritoryAllowed(env.accountTerritory, UI_DISTRICT_INTERNATIONAL))
        present[UI_DISTRICT_REGION_INTERNATIONAL] = true;
    std::vector<UiDistrictListItem> items;
    for (uint32_t region : kRegionOrder) {
        if (!present[region])
            continue;
        // Starts with the international text, which stays if no record in kRegions has this
        // region. Territories sharing a region share its text, so it does not matter which record
        // matches last.
        uint32_t textId = kInternationalRegion.nameTextId;
        for (const UiDistrictRegionInfo& info : kRegions)
            if (info.region == region)
                textId = info.nameTextId;
        items.push_back({TextEncodeId(textId), region});
    }
    return items;
}

// Gives the languages list's data for a district. Where a territory shows a fixed language, that
// number stands for the territory, so territory 3 gives 6 whatever its language. Elsewhere the
// value is the language itself.
int32_t UiDistrictDialogValueOf(int32_t territory, int32_t language) {
    switch (territory) {
    case 1:
        return 1;
    case 3:
        return 6;
    case 4:
        return 8;
    case 5:
    case 6:
        return 7;
    default:
        return language;
    }
}

// Lists the values the account may pick within a region. With all its territories allowed, region
// 3 gives 1, 6 and 8, one for each of territories 1, 3 and 4. An unknown region gives an empty
// list.
std::vector<UiDistrictListItem> UiDistrictDialogLanguages(const UiDistrictEnv& env, uint32_t region) {
    std::vector<UiDistrictListItem> items;
    if (region >= UI_DISTRICT_REGIONS)
        return items;
    if (region == UI_DISTRICT_REGION_INTERNATIONAL) {
        const std::vector<int32_t> languages = UiDistrictLanguages(UI_DISTRICT_INTERNATIONAL);
        // One item stands for all languages; its data is the first language, so that the dialog
        // still reads a usable value.
        if (!languages.empty())
            items.push_back({TextEncodeId(UI_DISTRICT_TEXT_ALL_LANGUAGES), uint32_t(languages[0])});
        return items;
    }
    std::vector<int32_t> values;
    for (int32_t territory = 0; territory < 7; ++territory) {
        if (kRegions[territory].region != region || !UiDistrictTerritoryAllowed(env.accountTerritory, territory))
            continue;
        if (kRegions[territory].shownLanguage >= 0) {
            values.push_back(UiDistrictDialogValueOf(territory, 0));
            continue;
        }
        for (int32_t language : UiDistrictLanguages(territory))
            values.push_back(language);
    }
    // std::unique removes just adjacent duplicates, so the values must be sorted first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (int32_t value : values)
        items.push_back({TextEncodeId(LangGetTextId(uint32_t(value))), uint32_t(value)});
    return items;
}

// The way back from the dialog's selections to a territory. Region 3 alone needs the value to
// decide: 1, 6 and 8 give territories 1, 3 and 4, and 7 gives none. In the other regions the value
// is merely checked for range.
int32_t UiDistrictDialogTerritory(uint32_t region, int32_t value) {
    if (region >= UI_DISTRICT_REGIONS || value < 0 || value >= kLanguages)
        return UI_DISTRICT_TERRITORY_NONE;
    switch (region) {
    case 0:
        return 0;
    case 1:
        return 6;
    case 2:
        return 5;
    case 3:
        return value == 1 ? 1 : value == 6 ? 3 : value == 8 ? 4 : UI_DISTRICT_TERRITORY_NONE;
    case 4:
        return 2;
    default:
        return UI_DISTRICT_INTERNATIONAL;
    }
}

// Lists "any" with data 0, then instances 1 to the count. Without a valid territory and language
// the list is empty.
std::vector<UiDistrictListItem> UiDistrictDialogInstances(const UiDistrictEnv& env, uint32_t mission,
                                                          int32_t territory, int32_t language, uint32_t wanted) {
    std::vector<UiDistrictListItem> items;
    if (!UiDistrictTerritoryValid(territory) || language < 0 || language >= kLanguages)
        return items;
    items.push_back({TextEncodeId(UI_DISTRICT_TEXT_ANY), 0});
    const uint32_t count = UiDistrictInstanceCount(env, mission, territory, language);
    for (uint32_t instance = 1; instance <= count; ++instance)
        items.push_back({TextEncode(UI_DISTRICT_TEXT_INSTANCE, {TextParam::Num(TEXT_PARAM_NUM1, instance)}), instance});
    // Keeps an instance beyond the count selectable: count 2 and wanted 5 give data 0, 1, 2, 5. A
    // wanted value within the count is already there, and one above UI_DISTRICT_INSTANCE_MAX is
    // left out.
    if (wanted > count && wanted <= UI_DISTRICT_INSTANCE_MAX)
        items.push_back({TextEncode(UI_DISTRICT_TEXT_INSTANCE, {TextParam::Num(TEXT_PARAM_NUM1, wanted)}), wanted});
    return items;
}
