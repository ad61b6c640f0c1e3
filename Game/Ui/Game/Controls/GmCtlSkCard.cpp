// The skill card: badges by place, texts refreshed on the broadcasts that
// change them, and the drag.
#include "Game/Ui/Game/Controls/GmCtlSkCard.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"
#include "Game/Ui/Game/GmSkHelpers.h"

namespace {

constexpr uint32_t DESCRIPTION_STYLES = 0x20000, TAG_STYLES = 0x88000, NAME_STYLES = 0x80000;
constexpr uint32_t TEXT_STYLE_TAG = 2, TEXT_STYLE_NAME = 8;
const char16_t* const FORM_NO_TAG = u"GmCtlSkList-Description-NoTag";
const char16_t* const FORM_TAG = u"GmCtlSkList-Description-Tag";
const char16_t* const BADGE_NAMES[4] = {u"SkillStat2", u"SkillStat3", u"SkillStat4", u"SkillStat1"};

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

class Card : public CtlInstance {
public:
    uint32_t m_skillId = 0;
    uint32_t m_flags = 0;
    uint32_t m_agentId = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    const ConstSkillData* Data() const { return m_skillId ? GmSkWorldGet().skillData(m_skillId) : nullptr; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId icon = FrameCreate(f, 0, GM_CTL_SKILL_CARD_CODE_ICON, GmCtlSkImageProc, 0, u"ImgIcon");
        FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
        const FrameId view = FrameCreate(f, DESCRIPTION_STYLES, GM_CTL_SKILL_CARD_CODE_DESCRIPTION, UiCtlViewProc, 0,
                                         u"TxtDesc");
        CtlViewCreateContent(view, 0, CtlTextMlProc, 0);
        const FrameId tag = FrameCreate(f, TAG_STYLES, GM_CTL_SKILL_CARD_CODE_TAG, CtlTextProc, 0, u"TxtTag");
        FrameSetTextStyle(tag, TEXT_STYLE_TAG);
        FrameShow(tag, false);
        const FrameId name = FrameCreate(f, NAME_STYLES, GM_CTL_SKILL_CARD_CODE_NAME, CtlTextProc, 0, u"TxtName");
        FrameSetTextStyle(name, TEXT_STYLE_NAME);
        FrameRegisterMsg(f, CHAR_MSG_ATTRIB_ENTRY);
        FrameRegisterMsg(f, CHAR_MSG_TITLE);
        FrameRegisterMsg(f, UI_MSG_PREF_FLAG_CHANGED);
        RefreshTexts();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_ENTRY);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_TITLE);
        FrameUnregisterMsg(hdr.frameId, UI_MSG_PREF_FLAG_CHANGED);
    }

    void SetSkill(uint32_t skill) {
        if (skill == m_skillId)
            return;
        m_skillId = skill;
        const FrameId icon = Child(GM_CTL_SKILL_CARD_CODE_ICON);
        GmCtlSkImageSetSkill(icon, skill);
        FrameSend(icon, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, Value(skill && !GmSkIsAllowed(skill)), nullptr);
        for (uint32_t code = GM_CTL_SKILL_CARD_CODE_UPKEEP; code >= GM_CTL_SKILL_CARD_CODE_COST; --code) {
            if (const FrameId badge = Child(code))
                FrameDestroy(badge);
        }
        if (const ConstSkillData* data = Data()) {
            const GmCtlSkListBadges badges = GmCtlSkListBadgesOf(*data);
            const uint32_t kinds[4] = {badges.cost, badges.activation, badges.recharge, badges.upkeep};
            for (uint32_t i = 0; i < 4; ++i) {
                if (!kinds[i])
                    continue;
                const GmCtlSkStatCreateParam param = {skill, kinds[i]};
                FrameCreate(m_frameId, 0, GM_CTL_SKILL_CARD_CODE_COST + i, GmCtlSkStatProc, uintptr_t(&param),
                            BADGE_NAMES[i]);
            }
        }
        RefreshTexts();
        CtlViewSetScrollPos(Child(GM_CTL_SKILL_CARD_CODE_DESCRIPTION), 0);
        FrameQueueLayout(m_frameId);
    }

    void RefreshTexts() {
        const ConstSkillData* data = Data();
        TextCodedString description = TextEncodeId(GM_SK_TEXT_NONE);
        if (data)
            description = m_agentId ? GmSkGetDescriptionAtRank(m_skillId, GmSkGetRank(m_skillId, m_agentId))
                                    : GmSkGetDescriptionFull(m_skillId);
        CtlTextMlSetCodedText(GmCtlSkCardGetDescription(m_frameId), description);
        CtlTextSetCodedText(Child(GM_CTL_SKILL_CARD_CODE_NAME), TextEncodeId(data ? data->nameTextId : GM_SK_TEXT_NONE));
        const uint32_t tag = GmCtlSkListTagTextId(m_flags);
        const FrameId tagText = Child(GM_CTL_SKILL_CARD_CODE_TAG);
        if (tag)
            CtlTextSetCodedText(tagText, TextEncodeId(tag));
        FrameShow(tagText, tag != 0);
        FrameApplyForm(m_frameId, tag ? FORM_TAG : FORM_NO_TAG);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0 || !m_skillId)
            return FrameCallBase(hdr, rec, out);
        const FrameId self = m_frameId;
        uint32_t mayDrag = 0;
        FrameNotify(self, GM_CTL_SKILL_CARD_NOTIFY_MAY_DRAG, 0, &mayDrag);
        if (!mayDrag || !FrameIsValid(self))
            return 1;
        float size[2] = {56, 56};
        FrameNotify(self, GM_CTL_SKILL_CARD_NOTIFY_DRAG_SIZE, 0, size);
        if (FrameIsValid(self))
            GmCtlSkListDragSkill(self, rec->button, m_skillId, m_agentId, false, size);
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_DRAG_END:
            FrameDragFrameEnd();
            return FrameCallBase(hdr, data, out);
        case GM_CTL_SKILL_CARD_MSG_SET_AGENT:
            if (Word(data) != m_agentId) {
                m_agentId = Word(data);
                RefreshTexts();
            }
            return 1;
        case GM_CTL_SKILL_CARD_MSG_SET_FLAGS: {
            const uint32_t flags = Word(data);
            const uint32_t changed = flags ^ m_flags;
            m_flags = flags;
            if (changed & GM_CTL_SKILL_ENTRY_FLAG_GREY)
                FrameSend(Child(GM_CTL_SKILL_CARD_CODE_ICON), GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED,
                          Value(flags & GM_CTL_SKILL_ENTRY_FLAG_GREY), nullptr);
            if (changed & (GM_CTL_SKILL_ENTRY_FLAG_TAG_A | GM_CTL_SKILL_ENTRY_FLAG_TAG_B))
                RefreshTexts();
            return 1;
        }
        case GM_CTL_SKILL_CARD_MSG_SET_SKILL:
            SetSkill(Word(data));
            return 1;
        case CHAR_MSG_ATTRIB_ENTRY: {
            const auto* msg = static_cast<const CharMsgAttribEntry*>(data);
            const ConstSkillData* skill = Data();
            if (msg && msg->entry && skill && msg->agent == m_agentId && msg->entry->attrib == skill->attribute)
                RefreshTexts();
            return FrameCallBase(hdr, data, out);
        }
        case CHAR_MSG_TITLE: {
            const ConstSkillData* skill = Data();
            if (skill && Word(data) == skill->title)
                RefreshTexts();
            return FrameCallBase(hdr, data, out);
        }
        case UI_MSG_PREF_FLAG_CHANGED: {
            const auto* msg = static_cast<const PrefChangeMsg*>(data);
            if (msg && msg->pref == GM_SK_PREF_CONCISE)
                RefreshTexts();
            return FrameCallBase(hdr, data, out);
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmCtlSkCardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Card>(hdr, data, out);
}

FrameId GmCtlSkCardGetDescription(FrameId card) {
    return CtlViewGetContentFrame(FrameGetChild(card, GM_CTL_SKILL_CARD_CODE_DESCRIPTION));
}
