// The skill slot's tooltip (see GmSkSlotTip.h).
#include "Game/Ui/Game/Play/GmSkSlotTip.h"

#include "Engine/Frame/FrameInput.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmTipSkill.h"

void GmSkSlotTipSet(FrameId frame, const TipSkillMsgCreate& record) {
    if (!record.m_skillId || !ConstSkillGetData(record.m_skillId)) {
        FrameClearTooltip(frame);
        return;
    }
    // The frame system keeps a copy of the record for the tip it makes.
    FrameSetTooltip(frame, 0, GmTipSkillProc, reinterpret_cast<uintptr_t>(&record), sizeof(record));
}
