// The rules the unlock and trainer pages share, apart from the pages: which
// account unlock pays a cost instead of reward points, whether a cost can be
// paid, the texts of the reward points line and the account features
// summary, the trainer's rising skill price, the unlocked-hero set, how
// linked skill variants are shown and unlocked, the cost kind of an item
// component, and the pictures of the filter and profession buttons.
// Everything the server sends (hero ids, skill ids, item types) is checked
// against the tables first. Pure except where a table is read; game thread.
#pragma once

#include "Base/Rtl/CBitArray.h"

#include <cstdint>
#include <vector>

// Cost kinds: which account unlock type can pay a cost instead of points.
enum : uint32_t {
    VN_COST_KIND_COMPONENT = 0,
    VN_COST_KIND_UPGRADE = 1,
    VN_COST_KIND_SKILL = 2,
    VN_COST_KIND_ELITE_SKILL = 3,
    VN_COST_KIND_NONE = 4,
    VN_COST_KINDS = 5,
};
constexpr uint32_t VN_UNLOCK_TYPES = 5;
constexpr uint32_t VN_UNLOCK_TYPE_NONE = 5;

// Statistics the pages read.
enum : uint32_t {
    VN_STAT_REWARD_POINTS = 11,
    VN_STAT_FREE_SKILL_POINTS = 13,
    VN_STAT_SKILL_POINTS = 14,
};

// Text ids of the summary and the reward points line.
enum : uint32_t {
    VN_TEXT_NONE = 3,
    VN_TEXT_NUMBER = 4,
    VN_TEXT_SEPARATOR = 9,
    VN_TEXT_SUMMARY_LINE = 1065,
    VN_TEXT_SUMMARY = 1066,
    VN_TEXT_SUMMARY_TWO = 1067,
    VN_TEXT_SUMMARY_JOIN = 1068,
    VN_TEXT_SUMMARY_LAST = 1069,
    VN_TEXT_BALANCE = 1070,
    VN_TEXT_ITEM_UNLOCK_PAID = 1074,
    VN_TEXT_ITEM_COST = 1075,
    VN_TEXT_UNLOCKED = 1076,
    VN_TEXT_SKILL_UNLOCK_PAID = 1080,
    VN_TEXT_SKILL_COST = 1081,
    VN_TEXT_SKILL_POINTS = 2507,
};

// What the account may still use of each unlock type.
struct VnUnlockAvailable {
    uint32_t count[VN_UNLOCK_TYPES];
};

// The unlock type that pays a cost of this kind; VN_UNLOCK_TYPE_NONE for
// kind 4 (and any kind past it).
uint32_t VnCostKindUnlockType(uint32_t kind, const VnUnlockAvailable& available);
// Whether a cost of this kind can be paid: never for kind 4; else by an
// available unlock, or by the balance.
bool VnCostAffordable(uint32_t kind, uint32_t cost, uint32_t balance, const VnUnlockAvailable& available);

// The reward points line: its text id and number parameter (the unlock
// type to name, when the text names one).
struct VnRewardPointsText {
    uint32_t textId;
    uint32_t number;
    uint32_t unlockType;  // VN_UNLOCK_TYPE_NONE: none named
};
VnRewardPointsText VnRewardPointsBalanceText(uint32_t balance);
VnRewardPointsText VnRewardPointsCostText(uint32_t kind, uint32_t cost, const VnUnlockAvailable& available);

// The summary's unlock types in the order it lists them (4 down to 0, only
// those with any available) and the one it highlights.
std::vector<uint32_t> VnSummaryTypes(const VnUnlockAvailable& available);
// 1 when nothing is available (the summary has nothing to list), else 0.
uint32_t VnSummaryDepleted(const VnUnlockAvailable& available);

// The trainer's price of the next skill by the skill points already spent.
uint32_t CharDataSkillPrice(uint32_t spent);
// The skill points spent: total less free, 0 when the server's figures
// disagree.
uint32_t VnSkillPointsSpent(uint32_t total, uint32_t free);

// The heroes unlocked for competitive play. Hero ids index the hero table:
// an id past it is refused (logged) and the set never grows past the table.
class VnHeroSet {
public:
    bool Set(uint32_t hero);
    bool Has(uint32_t hero) const;
    const CBitArray& Bits() const { return m_bits; }

private:
    CBitArray m_bits;
};

// Skill variants: a skill record may link its other variant (0 or 3434 =
// none); the variant itself carries flag 0x400000.
constexpr uint32_t VN_SKILL_FLAG_VARIANT = 0x400000;
constexpr uint32_t VN_SKILL_FLAG_ELITE = 0x4;
constexpr uint32_t VN_SKILL_FLAG_REPEATABLE = 0x10;
constexpr uint32_t VN_SKILL_LEARN_SERVICE = 0x0A000000;
// Whether the skill is one the tables know; logged once per id when not.
bool VnSkillKnown(uint32_t skill);
// The skill a list shows for a skill: its linked variant when it has one
// and is not a variant itself. The Link forms take the record's link (0 or
// 3434 for none) and flags; the others read the table.
uint32_t VnSkillLinkShown(uint32_t skill, uint32_t link, uint32_t flags);
uint32_t VnSkillShown(uint32_t skill);
// The skill a request names: the linked base skill of a variant.
uint32_t VnSkillLinkRequested(uint32_t skill, uint32_t link, uint32_t flags);
uint32_t VnSkillRequested(uint32_t skill);
// Variant mode of the trainer: a map with flag 0x40000 or of kind 4.
bool VnSkillVariantMode(uint32_t mapFlags, uint32_t mapType);

// The cost kind of an item component by its target item type (the item
// unlock page); kind 4 for an item that is no component or any other type.
uint32_t VnItemUnlockCostKind(bool isComponent, uint32_t targetType);
// The skill unlock costs: kind 3 (3000) for an elite skill, else 2 (1000).
uint32_t VnSkillUnlockCostKind(uint32_t skillFlags);
uint32_t VnSkillUnlockCost(uint32_t kind);

// Item-type filter buttons (children 9..20) and their pictures.
constexpr uint32_t VN_ITEM_TYPE_BUTTONS = 12;
uint32_t VnItemTypeButtonType(uint32_t button);
uint32_t VnItemTypeImageIndex(uint32_t itemType);
// Skill unlock profession buttons (children 8..17) and their pictures.
constexpr uint32_t VN_SKILL_PROF_BUTTONS = 10;
uint32_t VnSkillProfButtonProfession(uint32_t button);
uint32_t VnProfessionImageIndex(uint32_t profession);
