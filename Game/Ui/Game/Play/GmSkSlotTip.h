// The skill slot's tooltip: the skill tooltip (GmTipSkillProc) made from
// the slot's record: the skill's name, its cost badges and its description
// at the agent's own rank and, for a hero's hotkey, the hint of the key that
// allows or forbids the hero's AI to use it (the record's flags). The slot
// sets it again whenever what it shows changes. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmTipSkillText.h"

// Sets the frame's tooltip from the record; a record without a skill, or
// with a skill beyond the table, clears it.
void GmSkSlotTipSet(FrameId frame, const TipSkillMsgCreate& record);
