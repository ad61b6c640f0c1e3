// The skill tooltip's badges, description and measure.
#include "Game/Ui/Game/GmTipSkillText.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>

// Turns a skill's data into a list of badges, a description text and the tip's size, without
// touching a frame. GmTipSkillStatKinds says which badges exist, while this table says where they
// stand, from the right end of the row leftwards. GmTipSkillMeasure gets the name's and badges'
// sizes ready made but asks for the description's through a callback, since its height depends on
// the width chosen there.
const uint32_t GM_TIP_SKILL_ROW_ORDER[GM_TIP_SKILL_MAX_STATS] = {6, 5, 1, 3, 9, 4, 7};

namespace {

constexpr float STAT_MIN_WIDTH = 35;
constexpr float MIN_WIDTH = 200;
constexpr float NAME_GAP = 2;
constexpr float ROW_GAP = 5;
constexpr float STAT_OVERHANG = 4;

}  // namespace

unsigned GmTipSkillStatKinds(const ConstSkillData& d, uint32_t kinds[GM_TIP_SKILL_MAX_STATS]) {
    unsigned n = 0;
    // The lookup may give null, so the pointer is tested before the value.
    const int32_t* energy = ConstSkillGetEnergy(d.energyCode);
    if (d.adrenaline)
        kinds[n++] = GM_CTL_SKILL_STAT_ADRENALINE;
    if (energy && *energy)
        kinds[n++] = GM_CTL_SKILL_STAT_ENERGY;
    if (d.healthSacrifice)
        kinds[n++] = GM_CTL_SKILL_STAT_HEALTH_SACRIFICE;
    if (d.shownValue && (d.flags & SKILLFLAG_SHOW_VALUE))
        kinds[n++] = GM_CTL_SKILL_STAT_SHOWN_VALUE;
    // 0x7FFFFFFF means no recharge, just as 0 does.
    if (d.recharge && d.recharge != 0x7FFFFFFF)
        kinds[n++] = GM_CTL_SKILL_STAT_RECHARGE;
    if (d.activation != 0)
        kinds[n++] = GM_CTL_SKILL_STAT_ACTIVATION;
    if (d.scale3[0] == CONST_SKILL_ENERGY_UPKEEP)
        kinds[n++] = GM_CTL_SKILL_STAT_UPKEEP;
    return n;
}

TextCodedString GmTipSkillGetDescription(const TipSkillMsgCreate& r, TextCodedString keyName) {
    ASSERTMSG(r.m_skillId, "m_skillId");
    TextCodedString text = nullptr;
    switch (r.m_powerType) {
    case GM_TIP_SKILL_POWER_AGENT:
        // With agent 0 there is no one whose rank could be asked, so the text is for rank 0.
        text = GmSkGetDescriptionAtRank(r.m_skillId, r.m_agentId ? GmSkGetRank(r.m_skillId, r.m_agentId) : 0);
        break;
    case GM_TIP_SKILL_POWER_RANGE:
        text = GmSkGetDescriptionFull(r.m_skillId);
        break;
    case GM_TIP_SKILL_POWER_RANK:
        // The rank may come from another window's record: keep it a rank.
        text = GmSkGetDescriptionAtRank(r.m_skillId, std::min(r.m_rank, GM_SK_RANK_MAX));
        break;
    default:
        ASSERTMSG(false, "No valid case for switch variable 'm_powerType'");
        return nullptr;
    }
    uint32_t hint = 0;
    // The two hint flags exclude each other: both set is an assertion, and neither leaves the text
    // as built above.
    if (r.m_tipSkillFlags & TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT) {
        ASSERTMSG(!(r.m_tipSkillFlags & TipSkillMsgCreate::FLAG_SHOW_ENABLE_AI_HINT),
                  "!(m_tipSkillFlags & TipSkillMsgCreate::FLAG_SHOW_ENABLE_AI_HINT)");
        hint = GM_TIP_SKILL_TEXT_HINT_DISABLE;
    } else if (r.m_tipSkillFlags & TipSkillMsgCreate::FLAG_SHOW_ENABLE_AI_HINT) {
        hint = GM_TIP_SKILL_TEXT_HINT_ENABLE;
    }
    if (!hint)
        return text;
    text = TextConcatId(text, GM_TIP_SKILL_TEXT_BREAK);
    return TextConcat(text, hint, {TextParam::Coded(TEXT_PARAM_CODED1, keyName)});
}

MathVec2 GmTipSkillMeasure(MathVec2 name, const MathVec2* stats, unsigned statCount,
                           GmTipSkillMeasureFunc measureDescription, void* param) {
    float rowWidth = 0, rowHeight = 0;
    for (unsigned i = 0; i < statCount; ++i) {
        rowWidth += std::max(stats[i].x, STAT_MIN_WIDTH);
        rowHeight = std::max(rowHeight, stats[i].y);
    }
    float width = name.x + NAME_GAP + rowWidth;
    // A 60 wide name without badges needs 62. A description that fills 200 widens the tip to 200,
    // one only 100 wide gives 100. A top row of 200 or more keeps its width and skips this extra
    // measuring.
    if (width < MIN_WIDTH)
        width = std::max(width, measureDescription(param, MIN_WIDTH).x);
    // The floor at 0 covers an empty row, which would otherwise count as -4.
    const float top = std::max(name.y, std::max(rowHeight - STAT_OVERHANG, 0.0f));
    return {width, top + ROW_GAP + measureDescription(param, width).y};
}
