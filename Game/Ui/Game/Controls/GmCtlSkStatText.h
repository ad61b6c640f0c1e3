// What a skill stat badge shows: the icon image of a stat kind, the value
// text of a skill's stat and the tooltip text of the badge. Cards, list rows
// and the skill tooltip make the badges (GmCtlSkStat).
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_STAT_NONE = 0,
    GM_CTL_SKILL_STAT_ADRENALINE = 1,
    GM_CTL_SKILL_STAT_SACRIFICE_FIXED = 2,
    GM_CTL_SKILL_STAT_ENERGY = 3,
    GM_CTL_SKILL_STAT_HEALTH_SACRIFICE = 4,
    GM_CTL_SKILL_STAT_ACTIVATION = 5,
    GM_CTL_SKILL_STAT_RECHARGE = 6,
    GM_CTL_SKILL_STAT_UPKEEP = 7,
    GM_CTL_SKILL_STAT_UNUSED = 8,
    GM_CTL_SKILL_STAT_SHOWN_VALUE = 9,
    GM_CTL_SKILL_STAT_TYPES = 10,
};

// Kinds at or beyond GM_CTL_SKILL_STAT_TYPES read as kind 0.
uint32_t GmCtlSkStatGetImage(uint32_t kind);
uint32_t GmCtlSkStatGetTipTextId(uint32_t kind);
// The skill through the skill helpers' world table; an unknown skill shows
// text 3.
TextCodedString GmCtlSkStatGetValueText(uint32_t skill, uint32_t kind);
TextCodedString GmCtlSkStatGetTipText(uint32_t skill, uint32_t kind);
