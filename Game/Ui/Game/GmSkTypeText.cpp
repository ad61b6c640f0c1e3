// The type line of a skill: the general, attack and global tables by type,
// elite, touch and half-range flags.
#include "Game/Ui/Game/GmSkHelpers.h"

#include "Base/Rtl/Log.h"

namespace {

// Picks the text id for a skill's type line from its type and its elite, touch and half-range
// flags. GmSkGetTypeTextId first answers the skills that get no line, then drops the flags that
// the caller or the preference does not want shown, and hands the rest to the attack, global or
// general lookup. The two tables share the column order that Column computes; a cell of NO goes
// through Missing, which logs the skill and gives the undescribable text. A skill without a
// matching row is logged too and gets the same text.
constexpr uint32_t NO = 0;  // the combination never occurs

// Columns: plain, E, T, T+E, H, H+E.
struct GeneralRow {
    uint32_t type;
    uint32_t text[6];
};
// The plain column is filled in every row, so a lookup with the three flags dropped finds a text
// for each type listed here. Types 14, 17, 18 and 22 have no row; 17 and 18 are answered before
// the tables are reached.
const GeneralRow s_general[] = {
    {1, {34036, NO, NO, NO, NO, NO}},     {2, {931, NO, NO, NO, NO, NO}},
    {3, {956, 957, NO, NO, NO, NO}},      {4, {948, 949, 64891, 64889, 64890, 71977}},
    {5, {946, 947, 64888, 64886, 64887, 71976}},
    {6, {950, 951, 950, 951, NO, NO}},  // 0x800000 picks the alternative pair
    {7, {936, 937, 64885, 64884, 82819, 82818}},
    {8, {940, 941, NO, NO, NO, NO}},      {9, {32224, 32225, NO, NO, NO, NO}},
    {10, {960, 961, 64895, 64894, 71979, 71978}},
    {11, {32222, 32223, NO, NO, NO, NO}}, {12, {952, 953, NO, NO, NO, NO}},
    {13, {52243, NO, NO, NO, NO, NO}},    {15, {944, 945, NO, NO, NO, NO}},
    {16, {942, 943, NO, NO, NO, NO}},     {19, {923, 924, NO, NO, NO, NO}},
    {20, {938, 939, NO, NO, NO, NO}},     {21, {958, 959, NO, NO, NO, NO}},
    {23, {32219, NO, NO, NO, NO, NO}},    {24, {32220, 32221, NO, NO, NO, NO}},
    {25, {954, 955, NO, NO, NO, NO}},     {26, {38863, 39729, NO, NO, NO, NO}},
    {27, {36382, 36383, NO, NO, NO, NO}}, {28, {18450, 18451, NO, NO, NO, NO}},
    {29, {51773, NO, NO, NO, NO, NO}},
};
constexpr uint32_t TYPE6_ALT_PLAIN = 92313;
constexpr uint32_t TYPE6_ALT_ELITE = 92312;

// Columns as above; comboState 0xFF stands for 1, 2 and 3.
struct AttackRow {
    uint8_t comboState;
    uint32_t attackCompat;
    uint32_t text[6];
};
constexpr uint8_t ANY_COMBO = 0xFF;
// attackCompat is compared as a whole, not bit by bit: with combo state 0, values 1 and 2 have
// rows but 3 matches none. The last row gives 185 the same texts in combo states 1 to 3 as in
// state 0.
const AttackRow s_attack[] = {
    {0, 255, {911, 912, NO, NO, NO, NO}},        {0, 1, {913, 914, NO, NO, NO, NO}},
    {0, 2, {915, 916, NO, NO, 64883, 71973}},    {0, 16, {917, 918, NO, NO, NO, NO}},
    {0, 185, {919, 920, NO, NO, NO, NO}},        {0, 128, {921, 922, NO, NO, NO, NO}},
    {0, 32, {36630, 36631, NO, NO, NO, NO}},     {0, 64, {36632, 36633, 71975, 71974, NO, NO}},
    {0, 70, {40705, 40706, NO, NO, NO, NO}},     {1, 8, {927, 928, NO, NO, NO, NO}},
    {2, 8, {929, 930, NO, NO, NO, NO}},          {3, 8, {925, 926, NO, NO, NO, NO}},
    {ANY_COMBO, 185, {919, 920, NO, NO, NO, NO}},
};

constexpr uint32_t GLOBAL_TITLE = 40;

// Elite adds 1 to the base column 0, 2 (touch) or 4 (half range), so an elite half-range skill
// uses column 5. Touch would win if both range flags were set, which is why the table lookups turn
// that combination away themselves.
unsigned Column(uint32_t flags) {
    const unsigned elite = (flags & SKILLFLAG_ELITE) ? 1 : 0;
    if (flags & SKILLFLAG_TOUCH)
        return 2 + elite;
    if (flags & SKILLFLAG_HALF_RANGE)
        return 4 + elite;
    return elite;
}

// A table cell that never occurs in a well-formed skill table; the skill
// still gets a readable type line.
uint32_t Missing(uint32_t skill, uint32_t flags) {
    LOG_ONCE(2, "Skill %u has a type line flag combination without a text (flags 0x%x).", skill, flags);
    return GM_SK_TEXT_UNDESCRIBABLE;
}

uint32_t GeneralText(uint32_t skill, const ConstSkillData& data, uint32_t flags) {
    for (const GeneralRow& row : s_general) {
        if (row.type != data.type)
            continue;
        const unsigned column = Column(flags);
        if ((flags & SKILLFLAG_TOUCH) && (flags & SKILLFLAG_HALF_RANGE))
            return Missing(skill, flags);
        // An odd column is an elite one. Columns 4 and 5 are left to the table, whose NO there
        // leads to Missing.
        if (row.type == 6 && (data.flags & GM_SK_FLAG_ALT_TEXT) && column < 4)
            return (column & 1) ? TYPE6_ALT_ELITE : TYPE6_ALT_PLAIN;
        return row.text[column] != NO ? row.text[column] : Missing(skill, flags);
    }
    LogWrite(2, "There is no string to describe skill %u's type.", skill);
    return GM_SK_TEXT_UNDESCRIBABLE;
}

uint32_t AttackText(uint32_t skill, const ConstSkillData& data, uint32_t flags) {
    for (const AttackRow& row : s_attack) {
        const bool combo = row.comboState == ANY_COMBO ? (data.comboState >= 1 && data.comboState <= 3)
                                                       : row.comboState == data.comboState;
        if (!combo || row.attackCompat != data.attackCompat)
            continue;
        if ((flags & SKILLFLAG_TOUCH) && (flags & SKILLFLAG_HALF_RANGE))
            return Missing(skill, flags);
        const unsigned column = Column(flags);
        return row.text[column] != NO ? row.text[column] : Missing(skill, flags);
    }
    if (data.comboState == 0)
        LogWrite(2, "There is no string to describe an attack skill with attackCompat flags of 0x%04x. (skill %u)",
                 data.attackCompat, skill);
    else
        LogWrite(2,
                 "There is no string to describe an attack skill that provides combo state %u and has attackCompat "
                 "flags of 0x%04x. (skill %u)",
                 unsigned(data.comboState), data.attackCompat, skill);
    return GM_SK_TEXT_UNDESCRIBABLE;
}

uint32_t GlobalText(uint32_t skill, const ConstSkillData& data, uint32_t flags) {
    const bool elite = flags & SKILLFLAG_ELITE;
    if (flags & (SKILLFLAG_TOUCH | SKILLFLAG_HALF_RANGE))
        return Missing(skill, flags);
    // The title is looked at before the profession: a normal skill with title 40 and profession 2
    // gives 73526, not 932.
    if (data.title == GLOBAL_TITLE)
        return elite ? 73527 : 73526;
    if (data.profession == 2)
        return elite ? 933 : 932;
    if (data.profession == 8)
        return elite ? 935 : 934;
    LogWrite(2,
             "There is no string to describe a global skill that is associated with profession %u and title %u. "
             "(skill %u)",
             unsigned(data.profession), unsigned(data.title), skill);
    return GM_SK_TEXT_UNDESCRIBABLE;
}

bool InCampaign5Map() {
    const GmSkWorld& w = GmSkWorldGet();
    const uint32_t mission = w.currentMission();
    // The mission is checked against MISSIONS before the lookup; one outside the range, or without
    // data, counts as not being in such a map.
    const ConstMissionData* map = mission < MISSIONS ? w.missionData(mission) : nullptr;
    return map && map->chapter == 5;
}

}  // namespace

uint32_t GmSkGetTypeTextId(uint32_t skill, bool plain) {
    const GmSkWorld& w = GmSkWorldGet();
    const ConstSkillData* data = w.skillData(skill);
    if (!data)
        return GM_SK_TEXT_UNDESCRIBABLE;
    if (data->type == 17 || data->type == 18)
        return GM_SK_TEXT_NONE;
    if (data->type == 29 && InCampaign5Map())
        return GM_SK_TEXT_NONE;

    uint32_t flags = data->flags;
    if (plain)
        flags &= ~(SKILLFLAG_TOUCH | SKILLFLAG_ELITE | SKILLFLAG_HALF_RANGE);
    // Without the concise preference the touch and half-range columns are not used. An elite touch
    // skill of type 4 gives 64889 with it, 949 without it and 948 when plain is asked for.
    if (!w.prefFlag(GM_SK_PREF_CONCISE))
        flags &= ~(SKILLFLAG_TOUCH | SKILLFLAG_HALF_RANGE);

    if (data->type == GM_SK_TYPE_ATTACK)
        return AttackText(skill, *data, flags);
    if (data->type == GM_SK_TYPE_GLOBAL)
        return GlobalText(skill, *data, flags);
    return GeneralText(skill, *data, flags);
}

// Uses the plain form, which leaves elite, touch and half range out of the text whatever the
// preference says.
TextCodedString GmSkGetTypeText(uint32_t skill) {
    return TextEncodeId(GmSkGetTypeTextId(skill, true));
}
