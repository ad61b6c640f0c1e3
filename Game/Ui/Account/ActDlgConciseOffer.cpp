// The concise skill text offer (see ActDlgConciseOffer.h).
#include "Game/Ui/Account/ActDlgConciseOffer.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <algorithm>

namespace {

constexpr uint32_t kStylesButton = 0x40300, kStylesText = 768;
constexpr uint32_t kTextUse = 81865, kTextKeep = 81866, kTextIntro = 81867, kTextConcise = 81868,
                   kTextFull = 81869;
constexpr float kLine = 16.0f;

ActSkillDescriber s_describer = nullptr;

std::u16string Describe(uint32_t textId, bool concise) {
    const ConstSkillData* skill = ConstSkillGetData(ACT_CONCISE_SKILL);
    const std::u16string name = skill ? TextEncodeId(skill->nameTextId) : TextEncodeId(textId);
    const std::u16string description = s_describer ? s_describer(ACT_CONCISE_SKILL, concise) : std::u16string();
    if (description.empty())
        return TextEncode(textId, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
    return TextEncode(textId, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                               TextParam::Coded(TEXT_PARAM_CODED1 + 1, description.c_str())});
}

void Create(FrameId dlg) {
    ActMakeButton(dlg, kStylesButton, ACT_CONCISE_CHILD_USE, kTextUse, u"BtnConcise");
    ActMakeButton(dlg, kStylesButton, ACT_CONCISE_CHILD_KEEP, kTextKeep, u"BtnFull");
    ActMakeMarkup(dlg, kStylesText, ACT_CONCISE_CHILD_INTRO, TextEncodeId(kTextIntro), u"TxtIntro");
    ActMakeMarkup(dlg, kStylesText, ACT_CONCISE_CHILD_CONCISE, Describe(kTextConcise, true).c_str(), u"TxtConcise");
    ActMakeMarkup(dlg, kStylesText, ACT_CONCISE_CHILD_FULL, Describe(kTextFull, false).c_str(), u"TxtFull");
}

void Choose(FrameId dlg, bool concise) {
    if (PrefIsInitialized()) {
        PrefSetFlag(ACT_PREF_FLAG_CONCISE_TEXT, concise ? 1 : 0);
        PrefSetFlag(ACT_PREF_FLAG_CONCISE_OFFER, 0);
    }
    FrameNotify(dlg, concise ? ACT_CONCISE_NOTIFY_CONCISE : ACT_CONCISE_NOTIFY_FULL, 0, nullptr);
    if (FrameIsValid(dlg))
        FrameDestroy(dlg);
}

// The children from the top: intro, two lines, full, a line, keep button,
// two lines, concise, a line, use button.
constexpr struct {
    uint32_t code;
    float spaceAfter;
} kStack[] = {
    {ACT_CONCISE_CHILD_INTRO, 2}, {ACT_CONCISE_CHILD_FULL, 1}, {ACT_CONCISE_CHILD_KEEP, 2},
    {ACT_CONCISE_CHILD_CONCISE, 1}, {ACT_CONCISE_CHILD_USE, 0},
};

float Width(FrameId dlg) {
    float width = ACT_CONCISE_MIN_WIDTH;
    for (uint32_t code : {ACT_CONCISE_CHILD_USE, ACT_CONCISE_CHILD_KEEP})
        if (const FrameId button = FrameGetChild(dlg, code))
            width = std::max(width, FrameMeasureUnconstrained(button).x);
    for (uint32_t code : {ACT_CONCISE_CHILD_INTRO, ACT_CONCISE_CHILD_CONCISE, ACT_CONCISE_CHILD_FULL})
        if (const FrameId text = FrameGetChild(dlg, code))
            width = std::max(width, FrameMeasure(text, {width, 100000.0f}).x);
    return width;
}

void Layout(FrameId dlg, const FrameLayoutRec& rec) {
    const float width = rec.x1 - rec.x0;
    if (!(width > 0))
        return;
    float top = rec.y1;
    for (const auto& entry : kStack) {
        const FrameId child = FrameGetChild(dlg, entry.code);
        if (!child)
            continue;
        const bool button = entry.code == ACT_CONCISE_CHILD_USE || entry.code == ACT_CONCISE_CHILD_KEEP;
        const MathVec2 size = button ? FrameMeasureUnconstrained(child) : FrameMeasure(child, {width, 100000.0f});
        const float w = button ? std::min(size.x, width) : width;
        // Buttons centred, texts across the width.
        FrameSetRect(child, {rec.x0 + (width - w) / 2, top - size.y}, {w, size.y});
        top -= size.y + entry.spaceAfter * kLine;
    }
}

void Measure(FrameId dlg, FrameMeasureRec* rec) {
    const float width = Width(dlg);
    float height = 6 * kLine;
    for (const auto& entry : kStack)
        if (const FrameId child = FrameGetChild(dlg, entry.code))
            height += (entry.code == ACT_CONCISE_CHILD_USE || entry.code == ACT_CONCISE_CHILD_KEEP)
                          ? FrameMeasureUnconstrained(child).y
                          : FrameMeasure(child, {width, 100000.0f}).y;
    rec->desired[0] = width;
    rec->desired[1] = height;
}

}  // namespace

void ActDlgConciseOfferSetDescriber(ActSkillDescriber describer) {
    s_describer = describer;
}

bool ActDlgConciseOfferDue() {
    return PrefIsInitialized() && PrefGetFlag(ACT_PREF_FLAG_CONCISE_OFFER) != 0;
}

int32_t ActDlgConciseOfferProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->styles |= 0x30;
        break;
    case FRAME_MSG_CREATE:
        Create(dlg);
        break;
    case FRAME_MSG_POST_CREATE:
        FrameSubclass(dlg, UiCtlDlgProc, 0);
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (n && n->notifyId == CTL_BTN_NOTIFY_CLICK &&
            (n->childCode == ACT_CONCISE_CHILD_USE || n->childCode == ACT_CONCISE_CHILD_KEEP)) {
            Choose(dlg, n->childCode == ACT_CONCISE_CHILD_USE);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (data)
            Layout(dlg, *static_cast<const FrameLayoutRec*>(data));
        return result;
    }
    case FRAME_MSG_MEASURE: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (data)
            Measure(dlg, static_cast<FrameMeasureRec*>(data));
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
