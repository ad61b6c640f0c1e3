/*
 * Turns plain numbers into the decisions, texts and picture indexes that the unlock and trainer
 * pages need. A cost starts as a kind, taken from an item's target type or a skill's flags.
 * VnCostKindUnlockType then picks the account unlock type for that kind, and both the
 * affordability test and the cost text go through it, so they agree on who pays. Skill ids are
 * compared with SKILLS before the skill table is read, and button numbers with the length of their
 * arrays.
 */
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstSkill.h"

namespace {

// Reward point prices of the next skill for 0..20 points spent.
constexpr uint32_t kSkillPrice[] = {50,  60,  70,  80,  90,  100, 125, 150, 175, 200, 250,
                                    300, 350, 400, 475, 550, 625, 700, 800, 900, 1000};
// Taken from the array itself, so the clamp in CharDataSkillPrice follows when a price is added or
// removed.
constexpr uint32_t kSkillPrices = sizeof(kSkillPrice) / sizeof(kSkillPrice[0]);

// Indexed by button number, in button order. VnItemTypeImageIndex needs a case for each type
// listed here, or that button gets the fallback picture 24.
constexpr uint32_t kItemTypeButton[VN_ITEM_TYPE_BUTTONS] = {0, 27, 2, 15, 5, 26, 32, 35, 36, 12, 22, 40};
constexpr uint32_t kSkillProfButton[VN_SKILL_PROF_BUTTONS] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9};

// Both 0 and an id at or past SKILLS count as no link, so a bad link in a record is not handed on
// as a skill id.
bool HasLink(uint32_t link) {
    return link && link < SKILLS;
}

}  // namespace

// The component and upgrade kinds fall back to type 1 when their own type has run out, even if
// count[1] is 0 too, so a caller must still check the count of the type it gets. With counts {0,
// 1, 0, 0, 0}, kind 1 gives type 1.
uint32_t VnCostKindUnlockType(uint32_t kind, const VnUnlockAvailable& available) {
    switch (kind) {
    case VN_COST_KIND_COMPONENT:
        return available.count[0] ? 0 : 1;
    case VN_COST_KIND_UPGRADE:
        return available.count[2] ? 2 : 1;
    case VN_COST_KIND_SKILL:
        return 3;
    case VN_COST_KIND_ELITE_SKILL:
        return 4;
    default:
        return VN_UNLOCK_TYPE_NONE;
    }
}

bool VnCostAffordable(uint32_t kind, uint32_t cost, uint32_t balance, const VnUnlockAvailable& available) {
    const uint32_t type = VnCostKindUnlockType(kind, available);
    // VN_UNLOCK_TYPE_NONE is 5, one past the end of count, so it has to be turned away before it
    // serves as an index.
    if (type == VN_UNLOCK_TYPE_NONE)
        return false;
    return available.count[type] || balance >= cost;
}

VnRewardPointsText VnRewardPointsBalanceText(uint32_t balance) {
    return {VN_TEXT_BALANCE, balance, VN_UNLOCK_TYPE_NONE};
}

VnRewardPointsText VnRewardPointsCostText(uint32_t kind, uint32_t cost, const VnUnlockAvailable& available) {
    const uint32_t type = VnCostKindUnlockType(kind, available);
    if (type == VN_UNLOCK_TYPE_NONE)
        return {VN_TEXT_NONE, 0, VN_UNLOCK_TYPE_NONE};
    const bool skill = kind == VN_COST_KIND_SKILL || kind == VN_COST_KIND_ELITE_SKILL;
    // One unlock covers the whole cost, so the number is 1 and the type is named; otherwise the
    // price itself is the number.
    if (available.count[type])
        return {skill ? VN_TEXT_SKILL_UNLOCK_PAID : VN_TEXT_ITEM_UNLOCK_PAID, 1, type};
    return {skill ? VN_TEXT_SKILL_COST : VN_TEXT_ITEM_COST, cost, VN_UNLOCK_TYPE_NONE};
}

std::vector<uint32_t> VnSummaryTypes(const VnUnlockAvailable& available) {
    std::vector<uint32_t> types;
    // Compares before it decrements, so the body sees 4 down to 0 and the unsigned counter stops
    // there instead of running on from a wrapped value.
    for (uint32_t t = VN_UNLOCK_TYPES; t-- > 0;)
        if (available.count[t])
            types.push_back(t);
    return types;
}

uint32_t VnSummaryDepleted(const VnUnlockAvailable& available) {
    return VnSummaryTypes(available).empty() ? 1 : 0;
}

uint32_t CharDataSkillPrice(uint32_t spent) {
    return spent < kSkillPrices ? kSkillPrice[spent] : kSkillPrice[kSkillPrices - 1];
}

uint32_t VnSkillPointsSpent(uint32_t total, uint32_t free) {
    // Guards the unsigned subtraction: 3 - 5 would wrap to a huge count, which CharDataSkillPrice
    // would turn into the top price.
    return total >= free ? total - free : 0;
}

bool VnHeroSet::Set(uint32_t hero) {
    if (hero >= CONST_HEROES) {
        LogWrite(LOG_ERROR, "Vendor: hero %u is not in the hero table; entry skipped", hero);
        return false;
    }
    m_bits.BitArraySetBits(hero, 1, 1);
    return true;
}

bool VnHeroSet::Has(uint32_t hero) const {
    return hero < CONST_HEROES && m_bits.GetBit(hero);
}

bool VnSkillKnown(uint32_t skill) {
    if (skill < SKILLS)
        return true;
    LOG_ONCE(LOG_ERROR, "Vendor: skill %u is not in the skill table; skipped", skill);
    return false;
}

uint32_t VnSkillLinkShown(uint32_t skill, uint32_t link, uint32_t flags) {
    return HasLink(link) && !(flags & VN_SKILL_FLAG_VARIANT) ? link : skill;
}

uint32_t VnSkillShown(uint32_t skill) {
    if (skill >= SKILLS)
        return skill;
    const ConstSkillData& data = *ConstSkillGetData(skill);
    return VnSkillLinkShown(skill, data.variant, data.flags);
}

uint32_t VnSkillLinkRequested(uint32_t skill, uint32_t link, uint32_t flags) {
    return HasLink(link) && (flags & VN_SKILL_FLAG_VARIANT) ? link : skill;
}

uint32_t VnSkillRequested(uint32_t skill) {
    if (skill >= SKILLS)
        return skill;
    const ConstSkillData& data = *ConstSkillGetData(skill);
    return VnSkillLinkRequested(skill, data.variant, data.flags);
}

bool VnSkillVariantMode(uint32_t mapFlags, uint32_t mapType) {
    return (mapFlags & 0x40000) || mapType == 4;
}

uint32_t VnItemUnlockCostKind(bool isComponent, uint32_t targetType) {
    if (!isComponent)
        return VN_COST_KIND_NONE;
    if (targetType == 0)
        return VN_COST_KIND_COMPONENT;
    switch (targetType) {
    case 2: case 5: case 12: case 15: case 22: case 24: case 26: case 27: case 32:
        return VN_COST_KIND_UPGRADE;
    default:
        return targetType >= 35 && targetType <= 41 ? VN_COST_KIND_UPGRADE : VN_COST_KIND_NONE;
    }
}

uint32_t VnSkillUnlockCostKind(uint32_t skillFlags) {
    return (skillFlags & VN_SKILL_FLAG_ELITE) ? VN_COST_KIND_ELITE_SKILL : VN_COST_KIND_SKILL;
}

uint32_t VnSkillUnlockCost(uint32_t kind) {
    return kind == VN_COST_KIND_ELITE_SKILL ? 3000 : 1000;
}

uint32_t VnItemTypeButtonType(uint32_t button) {
    return button < VN_ITEM_TYPE_BUTTONS ? kItemTypeButton[button] : 0;
}

uint32_t VnItemTypeImageIndex(uint32_t itemType) {
    switch (itemType) {
    case 0: return 0;
    case 27: return 2;
    case 2: return 4;
    case 15: return 6;
    case 5: return 8;
    case 26: return 10;
    case 32: return 12;
    case 35: return 14;
    case 36: return 16;
    case 40: return 18;
    case 12: return 20;
    case 22: return 22;
    default: return 24;
    }
}

uint32_t VnSkillProfButtonProfession(uint32_t button) {
    return button < VN_SKILL_PROF_BUTTONS ? kSkillProfButton[button] : 0;
}

uint32_t VnProfessionImageIndex(uint32_t profession) {
    switch (profession) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 10;
    case 4: return 8;
    case 5: return 4;
    case 6: return 6;
    case 7: return 12;
    case 8: return 14;
    case 9: return 18;
    case 10: return 16;
    default: return 20;
    }
}
