// What the skill tooltip shows and how it measures, apart from its frames:
// which stat badges a skill has (in the order they are made and the order
// they stand in the top row), the description at the power type's rank
// with the hero AI hint, and the tip's size from its parts' sizes. The
// tooltip procedure (GmTipSkill) and its tests share them.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"

#include <cstdint>

struct TipSkillMsgCreate {
    enum : uint32_t {
        FLAG_SHOW_DISABLE_AI_HINT = 1,
        FLAG_SHOW_ENABLE_AI_HINT = 2,
    };
    uint32_t m_skillId;
    uint32_t m_tipSkillFlags;
    uint32_t m_powerType;  // 0 the agent's rank, 1 the whole range, 2 the given rank
    uint32_t m_agentId;
    uint32_t m_rank;
};
static_assert(sizeof(TipSkillMsgCreate) == 20);

enum : uint32_t {
    GM_TIP_SKILL_POWER_AGENT = 0,
    GM_TIP_SKILL_POWER_RANGE = 1,
    GM_TIP_SKILL_POWER_RANK = 2,
};
constexpr uint32_t GM_TIP_SKILL_TEXT_HINT_DISABLE = 54515;
constexpr uint32_t GM_TIP_SKILL_TEXT_HINT_ENABLE = 56680;
constexpr uint32_t GM_TIP_SKILL_TEXT_BREAK = 7;
constexpr uint32_t GM_TIP_SKILL_HINT_ACTION = 208;
constexpr unsigned GM_TIP_SKILL_MAX_STATS = 7;

// The stat kinds the skill has, in the order they are made (1, 3, 4, 9, 6,
// 5, 7); returns their count.
unsigned GmTipSkillStatKinds(const ConstSkillData& data, uint32_t kinds[GM_TIP_SKILL_MAX_STATS]);
// The order the badges stand in the top row.
extern const uint32_t GM_TIP_SKILL_ROW_ORDER[GM_TIP_SKILL_MAX_STATS];

// The description child's text; keyName is the coded name of the key of
// action 208 (for the hint).
TextCodedString GmTipSkillGetDescription(const TipSkillMsgCreate& record, TextCodedString keyName);

// The tip's size: the name beside the stat row (each badge at least 35
// wide), at least 200 wide when the description is wider, and the
// description below within that width.
using GmTipSkillMeasureFunc = MathVec2 (*)(void* param, float maxWidth);
MathVec2 GmTipSkillMeasure(MathVec2 name, const MathVec2* stats, unsigned statCount,
                           GmTipSkillMeasureFunc measureDescription, void* param);
