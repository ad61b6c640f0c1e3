// The skill list's grouping strategies and layout rules.
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

using P = TextParam;

// ByType handles these types apart; other types enter the key unchanged, with default values in
// the remaining fields.
constexpr uint32_t TYPE_GROUPED_AS_10 = 16;
constexpr uint32_t TYPE_SPLIT_BY_FLAG = 6;
constexpr uint32_t TYPE_ATTACK = 14;
constexpr uint32_t TYPE_BY_PROFESSION = 22;
// A bit position within the skill's flags, not a skill type.
constexpr uint32_t TYPE_SPLIT_FLAG_BIT = 23;

// Whether the strategies build titles: finding the group of a skill that
// a list already holds needs only the key (building every title costs a
// tenth of a regrouping).
bool s_titled = true;

std::u16string Copy(TextCodedString coded) {
    return s_titled && coded ? std::u16string(coded) : std::u16string();
}
// Tests s_titled before encoding: the check inside Copy would come too late, as its argument is
// evaluated first.
std::u16string Id(uint32_t textId) {
    return s_titled ? Copy(TextEncodeId(textId)) : std::u16string();
}
std::u16string WithNumber(uint32_t textId, uint32_t number) {
    return s_titled ? Copy(TextEncode(textId, {P::Num(TEXT_PARAM_NUM1, number)})) : std::u16string();
}
std::u16string WithCoded(uint32_t textId, TextCodedString coded) {
    return s_titled ? Copy(TextEncode(textId, {P::Coded(TEXT_PARAM_CODED1, coded)})) : std::u16string();
}

// A missing table row and a non-positive energy both give 0, which callers read as no energy cost.
// Without the sign test a negative value would turn into a huge unsigned one.
uint32_t EnergyOf(const ConstSkillData& skill) {
    const int32_t* energy = ConstSkillGetEnergy(skill.energyCode);
    return energy && *energy > 0 ? uint32_t(*energy) : 0;
}

// The three kinds of group share one key space: attributes keep their own number, 51 stands for
// neither, and titles start at 52, so title 3 gets key 55. This holds while attribute numbers stay
// below 51. The sort codes put attributes first, then titles, then the rest; within one code the
// decoded title decides.
GmCtlSkListGroupInfo ByAttribute(const ConstSkillData& s) {
    const bool hasTitle = s.title != GM_SK_TITLE_NONE;
    const bool hasAttribute = s.attribute != ATTRIB_NONE;
    // A skill with both is grouped under its title.
    if (hasTitle)
        return {GM_CTL_SKILL_LIST_TITLE_KEY_BASE + s.title, 1, s_titled ? Copy(GmSkWorldGet().titleName(s.title)) : std::u16string()};
    if (hasAttribute)
        return {s.attribute, 0, Id(ConstAttribGetTextId(s.attribute))};
    return {GM_CTL_SKILL_LIST_KEY_NO_ATTRIBUTE, 2, Id(GM_CTL_SKILL_LIST_TEXT_NO_ATTRIBUTE)};
}

// The campaign number is also the sort code, so these groups follow the numbers and not their
// titles. Campaign 0 takes its text from a constant instead of the chapter table.
GmCtlSkListGroupInfo ByCampaign(const ConstSkillData& s) {
    ASSERTMSG(s.campaign < CHAPTERS, "groupIndex < CHAPTER_GROUPING_CHAPTER_TERM");
    const uint32_t text = s.campaign ? ConstChapterGetTitleTextId(s.campaign) : GM_CTL_SKILL_LIST_TEXT_CORE_CAMPAIGN;
    return {s.campaign, s.campaign, Id(text)};
}

// The key doubles as the sort code. The bases keep the ranges apart: 0 for no cost, then
// adrenaline from 0x10000, then energy from 0x20000. Energy is tested first, so a skill with both
// costs is grouped by energy.
GmCtlSkListGroupInfo ByCost(const ConstSkillData& s) {
    if (const uint32_t e = EnergyOf(s))
        return {GM_CTL_SKILL_LIST_KEY_ENERGY + e, GM_CTL_SKILL_LIST_KEY_ENERGY + e,
                WithNumber(GM_CTL_SKILL_LIST_TEXT_ENERGY, e)};
    if (s.adrenaline) {
        // Rounds up to whole strikes of 25: 25 gives 49 / 25 = 1, and 26 gives 50 / 25 = 2.
        const uint32_t strikes = (uint32_t(s.adrenaline) + 24) / 25;
        return {GM_CTL_SKILL_LIST_KEY_ADRENALINE + strikes, GM_CTL_SKILL_LIST_KEY_ADRENALINE + strikes,
                WithNumber(GM_CTL_SKILL_LIST_TEXT_ADRENALINE, strikes)};
    }
    return {0, 0, WithNumber(GM_CTL_SKILL_LIST_TEXT_NO_COST, 0)};
}

GmCtlSkListGroupInfo ByElite(const ConstSkillData& s) {
    const bool elite = (s.flags & SKILLFLAG_ELITE) != 0;
    return {elite ? 0u : 1u, elite ? 0u : 1u,
            Id(elite ? GM_CTL_SKILL_LIST_TEXT_ELITE : GM_CTL_SKILL_LIST_TEXT_NOT_ELITE)};
}

// The key is the profession in every branch, while the sort code holds its relation to the agent.
// Two professions that are neither primary nor secondary therefore share a title but keep separate
// keys. Without an agent all get code 4, which leaves the order to the profession names.
GmCtlSkListGroupInfo ByProfession(const ConstSkillData& s, const GmCtlSkListAgentInfo& agent) {
    const uint32_t p = s.profession;
    if (!agent.hasAgent)
        return {p, 4, s_titled ? WithCoded(GM_CTL_SKILL_LIST_TEXT_PROFESSION_NAMED, TextEncodeId(ConstCharGetProfessionTextId(p)))
                              : std::u16string()};
    // Tested before the agent's professions, so an agent with secondary 0 does not turn the common
    // skills into secondary ones.
    if (p == 0)
        return {p, 0, Id(GM_CTL_SKILL_LIST_TEXT_PROFESSION_NONE)};
    // A server may report the same profession twice: the primary wins.
    if (p == agent.primary)
        return {p, 1, Id(GM_CTL_SKILL_LIST_TEXT_PROFESSION_PRIMARY)};
    if (p == agent.secondary)
        return {p, 2, Id(GM_CTL_SKILL_LIST_TEXT_PROFESSION_SECONDARY)};
    return {p, 3, Id(GM_CTL_SKILL_LIST_TEXT_PROFESSION_OTHER)};
}

// The recharge is both key and sort code, which puts no recharge first and the once value,
// 0x7FFFFFFF, behind ordinary times.
GmCtlSkListGroupInfo ByRecharge(const ConstSkillData& s) {
    const uint32_t r = s.recharge;
    if (r == 0)
        return {r, r, WithNumber(GM_CTL_SKILL_LIST_TEXT_NO_RECHARGE, 0)};
    if (r == GM_CTL_SKILL_LIST_RECHARGE_ONCE)
        return {r, r, WithNumber(GM_CTL_SKILL_LIST_TEXT_ONCE, 0)};
    return {r, r, WithNumber(GM_CTL_SKILL_LIST_TEXT_RECHARGE, r)};
}

GmCtlSkListGroupInfo ByType(const ConstSkillData& s) {
    uint32_t t = s.type;
    // Defaults for the key's lowest field (b), its top field (c) and the field from bit 16 (d). A
    // plain type 3 gives 0x40000000 + 0x300 + 0xB = 0x4000030B. The sort code stays 0 for all
    // types, so their titles alone order them.
    uint32_t b = 11, c = 4, d = 0;
    if (t == TYPE_GROUPED_AS_10)
        t = 10;
    if (t == TYPE_SPLIT_BY_FLAG) {
        d = (s.flags >> TYPE_SPLIT_FLAG_BIT) & 1;
    } else if (t == TYPE_ATTACK) {
        c = s.comboState;
        d = s.attackCompat;
    } else if (t == TYPE_BY_PROFESSION) {
        b = s.profession;
    }
    // Carries and overflow wrap in 32 bits, as the keys always have.
    const uint32_t key = (c << 28) + (d << 16) + (t << 8) + b;
    return {key, 0, s_titled ? Copy(GmSkGetTypeText(s.id)) : std::u16string()};
}

GmCtlSkListGroupInfo ByActivation(const ConstSkillData& s) {
    // NaN, infinities and negative times become 0 and so join the instant skills.
    const float seconds = std::isfinite(s.activation) && s.activation > 0 ? s.activation : 0.0f;
    // The cap keeps the value below the largest uint32_t, so the rounding below stays in range.
    const float ms = std::min(seconds * 1000.0f, 4.0e9f);
    const uint32_t key = MathRoundToUnsigned(ms);
    if (seconds > 0)
        return {key, key, s_titled ? WithCoded(GM_CTL_SKILL_LIST_TEXT_ACTIVATION, GmSkFormatQuarters(seconds)) : std::u16string()};
    return {key, key, Id(GM_CTL_SKILL_LIST_TEXT_INSTANT)};
}

}  // namespace

GmCtlSkListGroupInfo GmCtlSkListGroupOf(uint32_t sortMethod, const ConstSkillData& skill,
                                        const GmCtlSkListAgentInfo& agent) {
    switch (sortMethod) {
    case SKILL_LIST_SORT_ATTRIBUTE:
        return ByAttribute(skill);
    case SKILL_LIST_SORT_CAMPAIGN:
        return ByCampaign(skill);
    case SKILL_LIST_SORT_COST:
        return ByCost(skill);
    case SKILL_LIST_SORT_ELITE:
        return ByElite(skill);
    case SKILL_LIST_SORT_PROFESSION:
        return ByProfession(skill, agent);
    case SKILL_LIST_SORT_RECHARGE:
        return ByRecharge(skill);
    case SKILL_LIST_SORT_TYPE:
        return ByType(skill);
    case SKILL_LIST_SORT_ACTIVATION:
        return ByActivation(skill);
    default:
        ASSERTMSG(false, "sortMethod < SKILL_LIST_SORT_METHODS");
        return {};
    }
}

// Runs the same strategy as the titled call, so both agree on key and sort code. The switch is
// shared state: it must be set back before anyone asks for a title again.
GmCtlSkListGroupInfo GmCtlSkListGroupKeyOf(uint32_t sortMethod, const ConstSkillData& skill,
                                           const GmCtlSkListAgentInfo& agent) {
    s_titled = false;
    GmCtlSkListGroupInfo info = GmCtlSkListGroupOf(sortMethod, skill, agent);
    s_titled = true;
    info.title.clear();
    return info;
}

// The comparison is strict, so equal groups give 0 and an insertion that stops at the first
// non-zero result keeps them in order of arrival. A null title counts as empty.
uint32_t GmCtlSkListGroupAfter(uint32_t sortCodeA, const char16_t* titleA, uint32_t sortCodeB,
                               const char16_t* titleB) {
    if (sortCodeA != sortCodeB)
        return sortCodeA > sortCodeB;
    return StrCmp(titleA ? titleA : u"", titleB ? titleB : u"") > 0;
}

uint32_t GmCtlSkListEntryAfter(const char16_t* nameA, const char16_t* nameB) {
    return StrCmp(nameA ? nameA : u"", nameB ? nameB : u"") > 0;
}

// The skill takes the low 16 bits and the copy the high 16: skill 812, copy 2 gives 131072 + 812 =
// 131884. A larger skill id would spill into the copy number, hence the assertions.
uint32_t GmCtlSkListItemId(uint32_t skillId, uint32_t copyIndex) {
    ASSERTMSG(skillId < GM_CTL_SKILL_LIST_COPY_LIMIT, "skillId < (1 << 16)");
    ASSERTMSG(copyIndex < GM_CTL_SKILL_LIST_COPY_LIMIT, "copyIndex < (1 << 16)");
    return (copyIndex << 16) + skillId;
}

GmCtlSkListGrid GmCtlSkListGridOf(float width, float itemWidth, float itemHeight, unsigned count) {
    if (!count)
        return {1, 0.0f, 0.0f, 0.0f};
    // A non-positive item width would make the division meaningless, so it counts as one item per
    // row; a negative width counts as 0.
    const float fit = itemWidth > 0 ? std::floor(std::max(width, 0.0f) / itemWidth) : 1.0f;
    // Limited before the conversion to unsigned, and at least 1, so the row count below cannot
    // divide by zero. With one item wider than the space the margin turns negative: (60 - 84) / 2
    // = -12.
    const unsigned perRow = fit >= 1.0f ? unsigned(std::min(fit, 65536.0f)) : 1u;
    const unsigned rows = (count + perRow - 1) / perRow;
    return {perRow, (width - float(perRow) * itemWidth) * 0.5f, float(perRow) * itemWidth,
            itemHeight * float(rows)};
}

// The offered width matters in view 2 alone. An unknown mode, SKILL_LIST_VIEW_NONE included,
// measures 0 by 0.
void GmCtlSkListEntryMeasure(uint32_t viewMode, float offeredWidth, float* width, float* height) {
    switch (viewMode) {
    case 0:
        *width = *height = 84;
        return;
    case 1:
        *width = *height = 44;
        return;
    case 2:
        *width = offeredWidth;
        *height = 26;
        return;
    default:
        *width = *height = 0;
        return;
    }
}

// Each place is decided by itself. The upkeep place holds one badge, taken in the order upkeep,
// health sacrifice, shown value.
GmCtlSkListBadges GmCtlSkListBadgesOf(const ConstSkillData& s) {
    GmCtlSkListBadges badges{};
    const uint32_t energy = EnergyOf(s);
    // A table row with both costs shows the energy.
    if (energy)
        badges.cost = GM_CTL_SKILL_STAT_ENERGY;
    else if (s.adrenaline)
        badges.cost = GM_CTL_SKILL_STAT_ADRENALINE;
    if (s.activation != 0)
        badges.activation = GM_CTL_SKILL_STAT_ACTIVATION;
    // The once value is a marker and not a length of time, so it gets no badge.
    if (s.recharge != 0 && s.recharge != GM_CTL_SKILL_LIST_RECHARGE_ONCE)
        badges.recharge = GM_CTL_SKILL_STAT_RECHARGE;
    if (s.scale3[0] == CONST_SKILL_ENERGY_UPKEEP)
        badges.upkeep = GM_CTL_SKILL_STAT_UPKEEP;
    else if (s.healthSacrifice)
        badges.upkeep = GM_CTL_SKILL_STAT_HEALTH_SACRIFICE;
    else if (s.shownValue && (s.flags & SKILLFLAG_SHOW_VALUE))
        badges.upkeep = GM_CTL_SKILL_STAT_SHOWN_VALUE;
    return badges;
}

// Tag A wins when both bits are set; the grey bit alone gives no tag.
uint32_t GmCtlSkListTagTextId(uint32_t flags) {
    if (flags & GM_CTL_SKILL_ENTRY_FLAG_TAG_A)
        return GM_CTL_SKILL_LIST_TEXT_TAG_A;
    if (flags & GM_CTL_SKILL_ENTRY_FLAG_TAG_B)
        return GM_CTL_SKILL_LIST_TEXT_TAG_B;
    return 0;
}

// Violet is tested first, so an elite skill with that flag is shown violet.
uint32_t GmCtlSkListNameColor(const ConstSkillData& s) {
    if (s.flags & GM_CTL_SKILL_FLAG_ROW_VIOLET)
        return GM_CTL_SKILL_LIST_COLOR_VIOLET;
    if (s.flags & SKILLFLAG_ELITE)
        return GM_CTL_SKILL_LIST_COLOR_ELITE;
    return 0;
}
