// The stat kinds' icons, value texts and tooltip texts.
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"

#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmSkHelpers.h"

namespace {

using P = TextParam;

// Turns a stat kind into a badge's icon image, value text and tooltip text. A table indexed by
// kind supplies the image and the tooltip's text id, while a switch computes the value text from
// the skill's data. The tooltip takes that value text as its coded parameter, so both show the
// same rounded number. Text 3 stands in wherever there is no value to show.
struct StatKind {
    uint32_t image;
    uint32_t tipTextId;
};
// Indexed by the GM_CTL_SKILL_STAT_ values, so the rows must stay in enum order: row 6, {3, 908},
// belongs to the recharge kind.
const StatKind s_kinds[GM_CTL_SKILL_STAT_TYPES] = {
    {8, 3}, {4, 905}, {5, 906}, {1, 907}, {7, 73188}, {2, 910}, {3, 908}, {0, 909}, {6, 3}, {10, 3},
};

constexpr uint32_t TEXT_DASH = 3;
constexpr uint32_t TEXT_PERCENT = 858;
constexpr uint32_t TEXT_UPKEEP = 5;
constexpr uint32_t ADRENALINE_PER_STRIKE = 25;
constexpr uint32_t FIXED_SACRIFICE = 5;

const StatKind& Kind(uint32_t kind) {
    return s_kinds[kind < GM_CTL_SKILL_STAT_TYPES ? kind : GM_CTL_SKILL_STAT_NONE];
}

TextCodedString Number(uint32_t value) {
    return TextEncode(GM_SK_TEXT_NUMBER, {P::Num(TEXT_PARAM_NUM1, value)});
}

TextCodedString Percent(uint32_t value) {
    return TextEncode(TEXT_PERCENT, {P::Coded(TEXT_PARAM_CODED1, Number(value))});
}

}  // namespace

uint32_t GmCtlSkStatGetImage(uint32_t kind) {
    return Kind(kind).image;
}

uint32_t GmCtlSkStatGetTipTextId(uint32_t kind) {
    return Kind(kind).tipTextId;
}

TextCodedString GmCtlSkStatGetValueText(uint32_t skill, uint32_t kind) {
    const ConstSkillData* data = GmSkWorldGet().skillData(skill);
    if (!data)
        return TextEncodeId(TEXT_DASH);
    switch (kind) {
    case GM_CTL_SKILL_STAT_ADRENALINE:
        // Rounds up to whole strikes: 100 gives 124 / 25 = 4, 110 gives 134 / 25 = 5, and 0 stays
        // 0.
        return Number((data->adrenaline + ADRENALINE_PER_STRIKE - 1) / ADRENALINE_PER_STRIKE);
    case GM_CTL_SKILL_STAT_SACRIFICE_FIXED:
        return Percent(FIXED_SACRIFICE);
    case GM_CTL_SKILL_STAT_ENERGY: {
        const int32_t* energy = ConstSkillGetEnergy(data->energyCode);
        // The energy code is a lookup key, not the cost; a code without an entry comes back null
        // and shows 0.
        return Number(energy ? uint32_t(*energy) : 0);
    }
    case GM_CTL_SKILL_STAT_HEALTH_SACRIFICE:
        return Percent(data->healthSacrifice);
    case GM_CTL_SKILL_STAT_ACTIVATION:
        return GmSkFormatQuarters(GmSkGetActivationTime(skill));
    case GM_CTL_SKILL_STAT_RECHARGE:
        return Number(data->recharge);
    case GM_CTL_SKILL_STAT_UPKEEP:
        // The parameter is 1 whatever the skill; the text itself brings the minus sign.
        return TextEncode(TEXT_UPKEEP, {P::Num(TEXT_PARAM_NUM1, 1)});
    case GM_CTL_SKILL_STAT_SHOWN_VALUE:
        return Number(data->shownValue);
    default:
        return TextEncodeId(TEXT_DASH);
    }
}

TextCodedString GmCtlSkStatGetTipText(uint32_t skill, uint32_t kind) {
    const uint32_t tip = GmCtlSkStatGetTipTextId(kind);
    // The shown value kind ends here too: its badge has a number, but its tooltip is only text 3.
    if (tip == TEXT_DASH)
        return TextEncodeId(TEXT_DASH);
    return TextEncode(tip, {P::Coded(TEXT_PARAM_CODED1, GmCtlSkStatGetValueText(skill, kind))});
}
