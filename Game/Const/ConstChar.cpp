// Character facts: profession and other text ids, appearance choices and the
// flat choice lists of character creation, weekly rotations, mercenaries.
#include "Game/Const/ConstChar.h"

#include "Base/Rtl/Time.h"
#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// The getters index these tables directly, so the order of entries is part of their contract. An
// id can't be computed from the profession number: 2040 + 9 gives 2049, which is the abbreviation
// of profession 0, while profession 9 is really 31548.
const uint32_t s_charProfession[CHAR_PROFESSIONS] = {2040, 2041, 2042, 2043, 2044, 2045,
                                                     2046, 2047, 2048, 31548, 31549};
const uint32_t s_charProfessionAbbrev[CHAR_PROFESSIONS] = {2049, 2050, 2051, 2052, 2053, 2054,
                                                           2055, 2056, 2057, 31553, 31554};
const uint32_t s_charProfessionAlt[CHAR_PROFESSIONS] = {2058, 2059, 2060, 2061, 2062, 2063,
                                                        2064, 2065, 2066, 31556, 34524};
// These values aren't appearance set indexes. Professions 7 and 8 give 2 here but keep their
// choices in set 1, and 9 and 10 give 3 but use set 2.
const uint32_t s_profChapter[CHAR_PROFESSIONS] = {0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 3};
const uint32_t s_charCondition[CHAR_CONDITIONS] = {24968, 24970, 24972, 24974, 24976,
                                                   24978, 24980, 24982, 24984};
// The ids don't rise with the index, and entry 13 shares 2009 with entry 7, so a text id can't be
// mapped back to one damage type. s_charDamageAlt follows the same order and repeats its id at the
// same two places; the two must change together.
const uint32_t s_charDamage[CHAR_DAMAGE_TYPES] = {2001, 2002, 2003, 2004, 2006, 2007, 2008,
                                                  2009, 2010, 2012, 2013, 2005, 2011, 2009};
const uint32_t s_charDamageAlt[CHAR_DAMAGE_TYPES] = {2014, 2015, 2016, 2017, 2019, 2020, 2021,
                                                     2022, 2023, 2025, 2026, 2018, 2024, 2022};
const uint32_t s_charFaction[CHAR_FACTIONS] = {27709, 27710, 27711, 95122};
const uint32_t s_charKind[CHAR_KINDS] = {2039, 2028, 2038, 2035, 2036, 2033, 2031, 2037, 2029, 2030, 2032, 2034};
const uint32_t s_charKindSlaying[CHAR_KINDS] = {2408, 2397, 2407, 2404, 2405, 2402,
                                                2400, 2406, 2398, 2399, 2401, 2403};
const uint32_t s_charMissionMedal[CHAR_MISSION_MEDALS] = {TEXT_ID_NONE, 33633, 33635, 33634};
// The entry shown is the number of weeks passed modulo the table length, so adding, removing or
// moving an entry shifts the result for other weeks too. With nine entries here and six in
// s_weeklyB, the same pair comes round after 18 weeks.
const uint32_t s_weeklyA[] = {12, 130, 25, 24, 131, 129, 23, 132, 128};
const uint32_t s_weeklyB[] = {28, 9, 14, 92, 6, 30};
constexpr uint32_t MERCENARY_FIRST_HERO = 28;

// Choices by slot (0, 1, 2, 7), set, sex and profession 1..10.
constexpr unsigned LIMIT_SLOTS = 4;
// A zero means the profession has no choices in that set: professions 1 to 6 have all three sets,
// 7 and 8 only set 1, 9 and 10 only set 2. For example, slot 2, set 2, sex 1, profession 9 is
// s_limit[2][2][1][8], which is 13. The rows for slots 1 and 7 are equal for both sexes, which is
// what lets their public functions leave sex out.
const uint8_t s_limit[LIMIT_SLOTS][CHAR_APPEARANCE_SETS][CHAR_APPEARANCE_SEXES][10] = {
    {{{9, 11, 10, 11, 12, 11, 0, 0, 0, 0}, {16, 13, 11, 15, 13, 12, 0, 0, 0, 0}},
     {{7, 7, 7, 7, 7, 7, 7, 7, 0, 0}, {7, 7, 7, 7, 7, 8, 7, 7, 0, 0}},
     {{8, 8, 8, 8, 8, 8, 0, 0, 10, 8}, {8, 8, 8, 8, 8, 8, 0, 0, 9, 9}}},
    {{{8, 7, 5, 11, 8, 10, 0, 0, 0, 0}, {8, 7, 5, 11, 8, 10, 0, 0, 0, 0}},
     {{8, 8, 5, 11, 8, 10, 7, 7, 0, 0}, {8, 8, 5, 11, 8, 10, 7, 7, 0, 0}},
     {{16, 16, 16, 16, 16, 16, 0, 0, 16, 16}, {16, 16, 16, 16, 16, 16, 0, 0, 16, 16}}},
    {{{9, 10, 12, 9, 8, 9, 0, 0, 0, 0}, {10, 10, 10, 11, 10, 9, 0, 0, 0, 0}},
     {{9, 8, 8, 8, 8, 9, 8, 9, 0, 0}, {10, 10, 10, 10, 10, 10, 10, 10, 0, 0}},
     {{9, 9, 10, 10, 9, 9, 0, 0, 11, 12}, {9, 9, 8, 11, 9, 9, 0, 0, 13, 11}}},
    {{{8, 7, 7, 7, 6, 9, 0, 0, 0, 0}, {8, 7, 7, 7, 6, 9, 0, 0, 0, 0}},
     {{7, 7, 6, 6, 6, 6, 6, 7, 0, 0}, {7, 7, 6, 6, 6, 6, 6, 7, 0, 0}},
     {{8, 8, 8, 8, 8, 8, 0, 0, 8, 8}, {8, 8, 8, 8, 8, 8, 0, 0, 8, 8}}},
};

// Slots 3 to 6 have no row in s_limit; -1 tells Limit to answer 0 without touching the table.
int LimitRow(unsigned appearance) {
    switch (appearance) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 7: return 3;
        default: return -1;
    }
}

// Checks only the slot. Callers must already have ensured set below 3, sex below 2 and profession
// 1 to 10, since profession 0 would make the column index wrap.
unsigned Limit(unsigned appearance, unsigned set, unsigned profession, unsigned sex) {
    int row = LimitRow(appearance);
    return row < 0 ? 0 : s_limit[row][set][sex][profession - 1];
}

// A flat choice list is written as runs of one set's indexes; FULL runs to
// the set's limit.
constexpr uint8_t FULL = 0xFF;
// Both ends are inclusive, so {1, 6, 7} stands for two choices, indexes 6 and 7 of set 1.
struct Run {
    uint8_t set, first, last;
};
struct RunList {
    uint8_t profession;
    uint8_t sex;  // ANY_SEX for lists shared by both
    Run runs[5];
};
constexpr uint8_t ANY_SEX = 2;
// Entries left out of a runs array are zero-filled, and {0, 0, 0} is a valid run holding index 0
// of set 0. A list with fewer than five runs therefore needs END, or that choice would be appended
// again. A list that uses all five runs needs none, because the loop over the array stops by
// itself.
constexpr Run END = {0, 1, 0};  // an empty run ends a list

// Run order fixes the flat indexes. Profession 2 has set 0 at flat 0 to 6, set 1 indexes 0 and 1
// at 7 and 8, indexes 6 and 7 at 9 and 10, and set 2 from 11 to 26. Each list begins with set 0
// from index 0, and SlotToFlat depends on that.
const RunList s_slot1Runs[] = {
    {1, ANY_SEX, {{0, 0, 7}, {2, 0, 15}, END}},
    {2, ANY_SEX, {{0, 0, 6}, {1, 0, 1}, {1, 6, 7}, {2, 0, 15}, END}},
    {3, ANY_SEX, {{0, 0, 4}, {1, 0, 1}, {1, 3, 3}, {2, 0, 15}, END}},
    {4, ANY_SEX, {{0, 0, 10}, {1, 8, 8}, {2, 0, 15}, END}},
    {5, ANY_SEX, {{0, 0, 7}, {1, 0, 0}, {1, 2, 3}, {1, 5, 7}, {2, 0, 15}}},
    {6, ANY_SEX, {{0, 0, 9}, {1, 0, 0}, {1, 4, 5}, {1, 7, 7}, {2, 0, 15}}},
};
// Only these profession and sex pairs leave choices out of slot 2. Any other pair finds no entry
// and gets its sets in full.
const RunList s_slot2Runs[] = {
    {1, 0, {{0, 0, 8}, {1, 0, 8}, {2, 0, 0}, {2, 2, 8}, END}},
    {3, 0, {{0, 0, 11}, {1, 1, 7}, {2, 1, 9}, END}},
    {3, 1, {{0, 0, 9}, {1, 0, 5}, {1, 7, 9}, {2, 0, 2}, {2, 4, 7}}},
};
const RunList s_slot7Runs[] = {
    {1, ANY_SEX, {{0, 0, FULL}, {1, 0, 4}, {1, 6, 6}, {2, 0, 7}, END}},
    {2, ANY_SEX, {{0, 0, FULL}, {1, 0, 4}, {1, 6, 6}, {2, 0, 7}, END}},
    {3, ANY_SEX, {{0, 0, FULL}, {1, 0, 4}, {2, 0, 7}, END}},
    {4, ANY_SEX, {{0, 0, FULL}, {1, 0, 4}, {2, 0, 7}, END}},
    {5, ANY_SEX, {{0, 0, 5}, {1, 0, 4}, {2, 0, 6}, END}},
    {6, ANY_SEX, {{0, 0, FULL}, {1, 0, 4}, {2, 0, 7}, END}},
};

// Stored choices that duplicate one in the list, with the flat index of
// their twin.
struct Duplicate {
    // The flat value is a position in the finished list, so a change to the runs of that slot and
    // profession can make it point at another choice. Together the runs and these entries account
    // for each stored choice within the limits of the professions that have runs.
    uint8_t slot, profession, sex, set, index, flat;
};
// The last entry is the one whose twin lies outside set 0. Slot 7 of profession 5 has six choices
// in set 0, so flat 6 is set 1, index 0. Stored (2, 7) maps to flat 6, and flat 6 maps back to (1,
// 0), not to (2, 7).
const Duplicate s_duplicates[] = {
    {1, 1, ANY_SEX, 1, 0, 5},  {1, 1, ANY_SEX, 1, 1, 2},  {1, 1, ANY_SEX, 1, 2, 0},  {1, 1, ANY_SEX, 1, 3, 6},
    {1, 1, ANY_SEX, 1, 4, 3},  {1, 1, ANY_SEX, 1, 5, 1},  {1, 1, ANY_SEX, 1, 6, 4},  {1, 1, ANY_SEX, 1, 7, 7},
    {1, 2, ANY_SEX, 1, 2, 4},  {1, 2, ANY_SEX, 1, 3, 0},  {1, 2, ANY_SEX, 1, 4, 2},  {1, 2, ANY_SEX, 1, 5, 3},
    {1, 3, ANY_SEX, 1, 2, 3},  {1, 3, ANY_SEX, 1, 4, 1},  {1, 4, ANY_SEX, 1, 0, 3},  {1, 4, ANY_SEX, 1, 1, 2},
    {1, 4, ANY_SEX, 1, 2, 4},  {1, 4, ANY_SEX, 1, 3, 8},  {1, 4, ANY_SEX, 1, 4, 6},  {1, 4, ANY_SEX, 1, 5, 1},
    {1, 4, ANY_SEX, 1, 6, 7},  {1, 4, ANY_SEX, 1, 7, 0},  {1, 4, ANY_SEX, 1, 9, 10}, {1, 4, ANY_SEX, 1, 10, 9},
    {1, 5, ANY_SEX, 1, 1, 7},  {1, 5, ANY_SEX, 1, 4, 5},  {1, 6, ANY_SEX, 1, 1, 0},  {1, 6, ANY_SEX, 1, 2, 4},
    {1, 6, ANY_SEX, 1, 3, 2},  {1, 6, ANY_SEX, 1, 6, 1},  {1, 6, ANY_SEX, 1, 8, 6},  {1, 6, ANY_SEX, 1, 9, 5},
    {2, 1, 0, 2, 1, 0},        {2, 3, 0, 1, 0, 0},        {2, 3, 0, 2, 0, 0},        {2, 3, 1, 1, 6, 4},
    {2, 3, 1, 2, 3, 4},        {7, 1, ANY_SEX, 1, 5, 0},  {7, 2, ANY_SEX, 1, 5, 0},  {7, 3, ANY_SEX, 1, 5, 0},
    {7, 4, ANY_SEX, 1, 5, 0},  {7, 5, ANY_SEX, 1, 5, 0},  {7, 6, ANY_SEX, 1, 5, 0},  {7, 5, ANY_SEX, 2, 7, 6},
};

struct Choice {
    uint8_t set, index;
};
// The longest list, slot 2 of profession 4 and sex 1, has 11 + 10 + 11 = 32 choices and fills the
// array exactly. Raising a limit there needs a larger CONST_CHAR_FLAT_LIMIT, or AppendRun drops
// the tail.
struct FlatList {
    unsigned count;
    Choice entries[CONST_CHAR_FLAT_LIMIT];
};
// Lists by slot (1, 2, 7 as 0, 1, 2), sex and profession.
struct FlatLists {
    FlatList list[3][CHAR_APPEARANCE_SEXES][CHAR_PROFESSIONS];
};

// Adds the run at the end of the list, so the order of calls decides the flat indexes.
void AppendRun(FlatList* list, Run run, unsigned limit) {
    // With a limit of 0 the subtraction wraps to the largest unsigned value; the test below
    // returns before that value is used.
    unsigned last = run.last == FULL ? limit - 1 : run.last;
    if (run.last == FULL && limit == 0)
        return;
    for (unsigned i = run.first; i <= last && list->count < CONST_CHAR_FLAT_LIMIT; ++i)
        list->entries[list->count++] = {run.set, uint8_t(i)};
}

// Takes the first match. Null isn't an error: it tells GetLists to use each set in full.
const RunList* FindRuns(const RunList* lists, unsigned count, unsigned profession, unsigned sex) {
    for (unsigned i = 0; i < count; ++i)
        if (lists[i].profession == profession && (lists[i].sex == ANY_SEX || lists[i].sex == sex))
            return &lists[i];
    return nullptr;
}

// Builds all lists on the first call and hands out the same object afterwards. Initialization of a
// function-local static runs once even when several threads arrive together, and nothing writes to
// the lists after that.
const FlatLists& GetLists() {
    static const FlatLists* s_lists = [] {
        static FlatLists lists = {};
        const unsigned slots[3] = {1, 2, 7};
        for (unsigned s = 0; s < 3; ++s) {
            for (unsigned sex = 0; sex < CHAR_APPEARANCE_SEXES; ++sex) {
                // Starts at 1 because Limit subtracts 1 from the profession. The lists of
                // profession 0 stay zeroed, with a count of 0.
                for (unsigned p = 1; p < CHAR_PROFESSIONS; ++p) {
                    FlatList* list = &lists.list[s][sex][p];
                    const RunList* runs = nullptr;
                    if (s == 0)
                        runs = FindRuns(s_slot1Runs, sizeof(s_slot1Runs) / sizeof(s_slot1Runs[0]), p, sex);
                    else if (s == 1)
                        runs = FindRuns(s_slot2Runs, sizeof(s_slot2Runs) / sizeof(s_slot2Runs[0]), p, sex);
                    else
                        runs = FindRuns(s_slot7Runs, sizeof(s_slot7Runs) / sizeof(s_slot7Runs[0]), p, sex);
                    if (runs) {
                        for (const Run& run : runs->runs) {
                            // Stops at END and never reaches the zero-filled entries behind it. A
                            // FULL run passes, since its last is 255.
                            if (run.first > run.last)
                                break;
                            AppendRun(list, run, Limit(slots[s], run.set, p, sex));
                        }
                    } else {
                        // Every set in full, each up to its limit.
                        for (uint8_t set = 0; set < CHAR_APPEARANCE_SETS; ++set)
                            AppendRun(list, {set, 0, FULL}, Limit(slots[s], set, p, sex));
                    }
                }
            }
        }
        return &lists;
    }();
    return *s_lists;
}

// Guards both the list lookups and s_limit. Unlike the text getters, which have an entry for
// profession 0, this refuses it.
bool CheckProfessionSex(unsigned profession, unsigned sex) {
    if (profession == 0 || profession >= CHAR_PROFESSIONS) {
        CONST_REFUSE("profession < CHAR_PROFESSIONS", profession);
        return false;
    }
    if (sex > 1) {
        CONST_REFUSE("sex <= 1", sex);
        return false;
    }
    return true;
}

// The results must match the order of the slots array in GetLists. Any slot other than 1 and 2
// lands on the list of slot 7, so callers pass only 1, 2 or 7.
unsigned ListIndex(unsigned slot) {
    return slot == 1 ? 0 : slot == 2 ? 1 : 2;
}

unsigned SlotCount(unsigned slot, unsigned profession, unsigned sex) {
    if (!CheckProfessionSex(profession, sex))
        return 0;
    return GetLists().list[ListIndex(slot)][sex][profession].count;
}

// The index is written before the arguments are checked, so a refused profession or sex still
// yields the flat value there while *set keeps what the caller put in. Callers should give *set a
// value beforehand.
void SlotFromFlat(unsigned slot, unsigned flat, unsigned profession, unsigned sex, unsigned* index,
                  unsigned* set) {
    if (flat >= CONST_CHAR_FLAT_LIMIT)
        flat = 0;
    *index = flat;
    if (!CheckProfessionSex(profession, sex))
        return;
    // These professions have choices in one set only, so the set is known without the list and the
    // index isn't checked against the limit. Flat 20 of slot 1 for profession 7 gives (1, 20),
    // although that list has 7 entries.
    if (slot != 2 && profession >= 7) {
        *set = profession <= 8 ? 1 : 2;
        return;
    }
    const FlatList& list = GetLists().list[ListIndex(slot)][sex][profession];
    if (flat < list.count) {
        *index = list.entries[flat].index;
        *set = list.entries[flat].set;
    }
}

// Tries the shortcut first, then the list, then the duplicates. For slot 1 and profession 4,
// stored (1, 8) is in the list right after the eleven choices of set 0 and gives 11; stored (1,
// 10) isn't, and its duplicate entry gives 9.
unsigned SlotToFlat(unsigned slot, unsigned index, unsigned set, unsigned profession, unsigned sex) {
    if (!CheckProfessionSex(profession, sex))
        return index;
    if (set >= CHAR_APPEARANCE_SETS) {
        CONST_REFUSE("chapter < 3", set);
        return index;
    }
    // Set 0 opens each list at index 0, and professions 7 to 10 have a single set, so in both
    // cases the flat index equals the stored one.
    if (set == 0 || profession >= 7)
        return index;
    const FlatList& list = GetLists().list[ListIndex(slot)][sex][profession];
    for (unsigned i = 0; i < list.count; ++i)
        if (list.entries[i].set == set && list.entries[i].index == index)
            return i;
    for (const Duplicate& d : s_duplicates)
        if (d.slot == slot && d.profession == profession && (d.sex == ANY_SEX || d.sex == sex) && d.set == set &&
            d.index == index)
            return d.flat;
    return index;
}

// The count must be the real length of the table. A negative number converted to unsigned becomes
// huge and is refused by the same test.
uint32_t TextOf(const uint32_t* table, unsigned count, unsigned index, const char what[]) {
    if (index >= count) {
        CONST_REFUSE(what, index);
        return TEXT_ID_NONE;
    }
    return table[index];
}

}  // namespace

uint32_t ConstCharGetProfessionTextId(unsigned profession) {
    return TextOf(s_charProfession, CHAR_PROFESSIONS, profession, "profession < arrsize(s_charProfession)");
}
uint32_t ConstCharGetProfessionAbbrevTextId(unsigned profession) {
    return TextOf(s_charProfessionAbbrev, CHAR_PROFESSIONS, profession,
                  "profession < arrsize(s_charProfessionAbbrev)");
}
uint32_t ConstCharGetProfessionAltTextId(unsigned profession) {
    return TextOf(s_charProfessionAlt, CHAR_PROFESSIONS, profession, "profession < arrsize(s_charProfessionAlt)");
}
uint32_t ConstCharGetConditionTextId(unsigned condition) {
    return TextOf(s_charCondition, CHAR_CONDITIONS, condition, "condition < arrsize(s_charCondition)");
}
uint32_t ConstCharGetDamageTextId(unsigned damage) {
    return TextOf(s_charDamage, CHAR_DAMAGE_TYPES, damage, "damage < arrsize(s_charDamage)");
}
uint32_t ConstCharGetDamageAltTextId(unsigned damage) {
    return TextOf(s_charDamageAlt, CHAR_DAMAGE_TYPES, damage, "damage < arrsize(s_charDamage)");
}
uint32_t ConstCharGetFactionTextId(unsigned faction) {
    return TextOf(s_charFaction, CHAR_FACTIONS, faction, "faction < arrsize(s_charFaction)");
}
uint32_t ConstCharGetKindTextId(unsigned kind) {
    return TextOf(s_charKind, CHAR_KINDS, kind, "kind < arrsize(s_charKind)");
}
uint32_t ConstCharGetKindSlayingTextId(unsigned kind) {
    return TextOf(s_charKindSlaying, CHAR_KINDS, kind, "kind < arrsize(s_charKindSlaying)");
}
uint32_t ConstCharGetMedalTextId(unsigned missionMedal) {
    // Checked apart from TextOf because 0 is a valid index into the table; TextOf alone would
    // return its TEXT_ID_NONE without reporting the call.
    if (missionMedal == CHAR_MISSION_MEDAL_NONE) {
        CONST_REFUSE("missionMedal != CHAR_MISSION_MEDAL_NONE", missionMedal);
        return TEXT_ID_NONE;
    }
    return TextOf(s_charMissionMedal, CHAR_MISSION_MEDALS, missionMedal, "missionMedal < arrsize(s_charMissionMedal)");
}
uint32_t ConstCharGetProfessionChapter(unsigned profession) {
    if (profession >= CHAR_PROFESSIONS) {
        CONST_REFUSE("profession < arrsize(s_profChapter)", profession);
        return 0;
    }
    return s_profChapter[profession];
}

// Here chapter means the set index 0 to 2. Values from ConstCharGetProfessionChapter don't fit, as
// 3 would be refused. Slots 3 to 6 are accepted and give 0.
unsigned ConstCharGetAppearanceLimit(unsigned appearance, unsigned chapter, unsigned profession, unsigned sex) {
    if (appearance >= CHAR_APPEARANCES) {
        CONST_REFUSE("appearance < CHAR_APPEARANCES", appearance);
        return 0;
    }
    if (chapter >= CHAR_APPEARANCE_SETS) {
        CONST_REFUSE("chapter < 3", chapter);
        return 0;
    }
    if (!CheckProfessionSex(profession, sex))
        return 0;
    return Limit(appearance, chapter, profession, sex);
}

// Passes sex 0 because the runs and limits of slots 1 and 7 are the same for both sexes.
unsigned ConstCharSlot1Count(unsigned profession) {
    return SlotCount(1, profession, 0);
}
unsigned ConstCharSlot2Count(unsigned profession, unsigned sex) {
    return SlotCount(2, profession, sex);
}
unsigned ConstCharSlot7Count(unsigned profession) {
    return SlotCount(7, profession, 0);
}
void ConstCharSlot1FromFlat(unsigned flat, unsigned profession, unsigned* index, unsigned* set) {
    SlotFromFlat(1, flat, profession, 0, index, set);
}
void ConstCharSlot2FromFlat(unsigned flat, unsigned profession, unsigned sex, unsigned* index, unsigned* set) {
    SlotFromFlat(2, flat, profession, sex, index, set);
}
void ConstCharSlot7FromFlat(unsigned flat, unsigned profession, unsigned* index, unsigned* set) {
    SlotFromFlat(7, flat, profession, 0, index, set);
}
unsigned ConstCharSlot1ToFlat(unsigned index, unsigned set, unsigned profession) {
    return SlotToFlat(1, index, set, profession, 0);
}
unsigned ConstCharSlot2ToFlat(unsigned index, unsigned set, unsigned profession, unsigned sex) {
    return SlotToFlat(2, index, set, profession, sex);
}
unsigned ConstCharSlot7ToFlat(unsigned index, unsigned set, unsigned profession) {
    return SlotToFlat(7, index, set, profession, 0);
}

uint32_t ConstCharGetWeeklyAAt(uint32_t minutes) {
    // Unsigned like the clock it reads: a time before the first week wraps.
    return s_weeklyA[(minutes - CONST_CHAR_WEEK_START_MINUTES) / CONST_CHAR_WEEK_MINUTES %
                     (sizeof(s_weeklyA) / sizeof(s_weeklyA[0]))];
}
// Integer division makes the entry change exactly at a week boundary: 10079 minutes after the
// start still gives 28, and 10080 gives 9.
uint32_t ConstCharGetWeeklyBAt(uint32_t minutes) {
    return s_weeklyB[(minutes - CONST_CHAR_WEEK_START_MINUTES) / CONST_CHAR_WEEK_MINUTES %
                     (sizeof(s_weeklyB) / sizeof(s_weeklyB[0]))];
}
uint32_t ConstCharGetWeeklyA() {
    return ConstCharGetWeeklyAAt(TimeGetMinutes());
}
uint32_t ConstCharGetWeeklyB() {
    return ConstCharGetWeeklyBAt(TimeGetMinutes());
}

// Slots map to consecutive ids, so slot 0 gives 28 and slot 7 gives 35.
uint32_t ConstCharGetMercenaryHero(unsigned slot) {
    if (slot >= CHAR_MERCENARY_SLOTS) {
        CONST_REFUSE("id < 8", slot);
        return 0;
    }
    return MERCENARY_FIRST_HERO + slot;
}

// The first character sits in the highest byte: 0x6E, 0x6F, 0x6E, 0x63 read as n, o, n, c. Numeric
// constants avoid multi-character literals, whose value is left to the implementation.
bool ConstCharIsNonCode(uint32_t code) {
    return code == 0x6E6F6E63u /* 'nonc' */ || code == 0x6E6F6E6Eu /* 'nonn' */;
}
