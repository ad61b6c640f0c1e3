// The skill tooltip: the tip frame a control attaches with FrameSetTooltip
// to show one skill: its name, a row of cost and time badges (each a skill
// stat badge, child code = stat kind) and its description at the rank the
// record asks for, with the hero hint when the record carries one. It
// rewrites its description when the concise-text preference changes and,
// for a description at the agent's own rank, when that agent's attribute
// or the skill's title changes. The create parameter is the address of a
// TipSkillMsgCreate (GmTipSkillText.h); a skill the table does not know
// shows the "no skill" text and no badges. Its look is the toolkit tip's
// (class default UiCtlTipProc). Procedure GmTipSkillProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmTipSkillText.h"

#include <cstdint>

enum : uint32_t {
    GM_TIP_SKILL_CHILD_DESCRIPTION = 11,
    GM_TIP_SKILL_CHILD_NAME = 12,
};
constexpr uint32_t GM_TIP_SKILL_NAME_COLOR = 0xFFFFEAB8;
constexpr uint32_t GM_TIP_SKILL_DESCRIPTION_COLOR = 0xFFF0F0F0;

int32_t GmTipSkillProc(const FrameMsgHdr& hdr, void* data, void* out);

// The coded name of the first key bound to the hint's key action (of key
// code 208 itself while none is bound).
TextCodedString GmTipSkillHintKeyName();
