// The skill slot's tooltip (see GmSkSlotTip.h).
#include "Game/Ui/Game/Play/GmSkSlotTip.h"

#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/GmTipSkill.h"

#include <string>

namespace {

// The tip's create parameter: the factory's head, then the record.
struct TipParam {
    UiTipFactoryParam head;
    TipSkillMsgCreate record;
};

class SkillTip : public UiTipContent {
public:
    explicit SkillTip(const TipSkillMsgCreate& record) {
        const ConstSkillData* data = ConstSkillGetData(record.m_skillId);
        if (!data)
            return;
        TextCodedString text = TextEncodeId(data->nameTextId);
        text = TextConcatId(text, GM_TIP_SKILL_TEXT_BREAK);
        text = TextConcatCoded(text, GmTipSkillGetDescription(record, GmTipSkillHintKeyName()));
        m_text.assign(text, TextCodedLength(text));
    }
    const char16_t* GetCodedText() override { return m_text.empty() ? nullptr : m_text.c_str(); }

private:
    std::u16string m_text;
};

UiTipContent* MakeTip(const UiTipFactoryParam* param) {
    return new SkillTip(reinterpret_cast<const TipParam*>(param)->record);
}

}  // namespace

void GmSkSlotTipSet(FrameId frame, const TipSkillMsgCreate& record) {
    if (!record.m_skillId || !ConstSkillGetData(record.m_skillId)) {
        FrameClearTooltip(frame);
        return;
    }
    const TipParam param = {{MakeTip, 0}, record};
    FrameSetTooltip(frame, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&param), sizeof(param));
}
