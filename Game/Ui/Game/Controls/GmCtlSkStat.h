// The skill stat badge: one number of a skill (cost, activation, recharge,
// upkeep, sacrifice) behind a small icon, with a tooltip that names the
// stat. Skill cards, list rows and the skill tooltip make them. Procedure
// GmCtlSkStatProc; the create parameter is the address of a
// GmCtlSkStatCreateParam. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"

#include <cstdint>

struct GmCtlSkStatCreateParam {
    uint32_t skill;
    uint32_t kind;  // below GM_CTL_SKILL_STAT_TYPES
};

enum : uint32_t {
    GM_CTL_SK_STAT_CHILD_ICON = 0,
    GM_CTL_SK_STAT_CHILD_TEXT = 1,
};
constexpr uint32_t GM_CTL_SK_STAT_ART = 9131;  // 128 x 32, eleven 16 x 16 icons

int32_t GmCtlSkStatProc(const FrameMsgHdr& hdr, void* data, void* out);
