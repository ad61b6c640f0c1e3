// The attribute list, its rows, buttons and level texts (see AttribList.h).
#include "Game/Ui/Game/Attrib/AttribList.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProf.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Attrib/AttribTip.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include <vector>

namespace {

constexpr uint32_t kViewStyles = 0x20280, kButtonStyles = 0x40080, kNameStyles = 0xA0000, kLevelStyles = 0xA4000;
constexpr uint32_t kNameColor = 0xFFFFEAB8;
constexpr float kRowHeight = 32, kButtonSize = 32, kLevelWidth = 36;

std::u16string Number(int32_t value) {
    return TextEncode(ATTRIB_TEXT_NUMBER, {TextParam::Num(TEXT_PARAM_NUM1, uint32_t(value < 0 ? 0 : value))});
}

// The row parameter of a part, checked: an attribute id of CHAR_ATTRIBS
// or more, or none at all, is a programming error.
AttribRowParam ParamOf(uintptr_t param) {
    const auto* p = reinterpret_cast<const AttribRowParam*>(param);
    ASSERTMSG(p, "attribRowParam");
    ASSERTMSG(p->attrib < CHAR_ATTRIBS, "attrib < CHAR_ATTRIBS");
    return *p;
}

// Whether an attribute broadcast names this agent and attribute.
bool Names(const void* data, uint32_t agent, uint32_t attrib) {
    const auto* m = static_cast<const CharMsgAttribEntry*>(data);
    return m && m->entry && m->agent == agent && m->entry->attrib == attrib;
}

// Buttons -------------------------------------------------------------------------

template <bool Raise>
class AttribBtn : public CtlInstance {
public:
    AttribRowParam m_param{};
    AttribButtonState m_state;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_param = ParamOf(param);
        const FrameId button =
            FrameCreate(hdr.frameId, kButtonStyles, ATTRIB_PART_CODE_CONTROL, UiCtlBtnProc, 0, nullptr);
        FrameSetUserData(button, Raise ? 1 : 0);
        AttribTipAttach(button, m_param.agent, m_param.attrib, Raise ? ATTRIB_TIP_NEXT : ATTRIB_TIP_COST);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_POINTS);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_ENTRY);
        Update();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_PART_CODE_CONTROL, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    void Update() {
        const AttribWorld& w = AttribWorldGet();
        CharAttribEntry entry{};
        if (!w.getAttrib(m_param.agent, m_param.attrib, &entry))
            m_state = {};
        else if (Raise)
            m_state = AttribRaiseState(entry, w.pointsAvail(m_param.agent), w.inOutpost(), w.mapFlags());
        else
            m_state = AttribLowerState(entry, w.inOutpost(), w.gameFlag());
        const FrameId button = FrameGetChild(m_frameId, ATTRIB_PART_CODE_CONTROL);
        FrameShow(m_frameId, m_state.shown);
        if (!m_state.shown)
            return;
        FrameEnable(button, m_state.enabled);
        CtlBtnSetCodedText(button, Number(m_state.points).c_str());
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == ATTRIB_PART_CODE_CONTROL && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // A disabled button sends no click; the state is checked again
            // all the same, since the click may come after a change.
            Update();
            if (m_state.shown && m_state.enabled) {
                const AttribWorld& w = AttribWorldGet();
                (Raise ? w.raise : w.lower)(m_param.agent, m_param.attrib);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ATTRIB_BTN_MSG_GET:
            if (out)
                *static_cast<AttribButtonState*>(out) = m_state;
            return 1;
        case CHAR_MSG_ATTRIB_POINTS:
            if (const auto* m = static_cast<const CharMsgAttribPoints*>(data); m && m->agent == m_param.agent)
                Update();
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_ATTRIB_ENTRY:
            if (Names(data, m_param.agent, m_param.attrib))
                Update();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// Level ---------------------------------------------------------------------------

class AttribLevel : public CtlInstance {
public:
    AttribRowParam m_param{};
    AttribLevelState m_state;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_param = ParamOf(param);
        const FrameId text = FrameCreate(hdr.frameId, kLevelStyles, ATTRIB_PART_CODE_CONTROL, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_HOVER, 0);
        AttribTipAttach(hdr.frameId, m_param.agent, m_param.attrib, ATTRIB_TIP_RANK);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_ENTRY);
        Update();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The text sits one unit lower than the level's own rectangle.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_PART_CODE_CONTROL, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(0, 2, 0, 0);
        layout.EndGroup();
    }
    void Update() {
        CharAttribEntry entry{};
        if (!AttribWorldGet().getAttrib(m_param.agent, m_param.attrib, &entry))
            return;
        m_state = AttribLevelOf(entry);
        const FrameId text = FrameGetChild(m_frameId, ATTRIB_PART_CODE_CONTROL);
        CtlTextSetCodedText(text, Number(m_state.shown).c_str());
        CtlTextSetColor(text, m_state.color);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ATTRIB_LEVEL_MSG_GET:
            if (out)
                *static_cast<AttribLevelState*>(out) = m_state;
            return 1;
        case CHAR_MSG_ATTRIB_ENTRY:
            if (Names(data, m_param.agent, m_param.attrib))
                Update();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// Rows ----------------------------------------------------------------------------

class AttribRow : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const AttribRowParam p = ParamOf(param);
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, ATTRIB_ROW_CODE_LOWER, AttribLowerBtnProc, reinterpret_cast<uintptr_t>(&p), u"BtnDec");
        FrameCreate(f, 0, ATTRIB_ROW_CODE_RAISE, AttribRaiseBtnProc, reinterpret_cast<uintptr_t>(&p), u"BtnInc");
        FrameCreate(f, 0, ATTRIB_ROW_CODE_LEVEL, AttribLevelProc, reinterpret_cast<uintptr_t>(&p), u"Level");
        const FrameId name = FrameCreate(f, kNameStyles, ATTRIB_ROW_CODE_NAME, CtlTextProc, 0, u"Name");
        if (const uint32_t text = ConstAttribGetTextId(p.attrib); text != TEXT_ID_NONE)
            CtlTextSetCodedText(name, TextEncodeId(text));
        CtlTextSetColor(name, kNameColor);
        FrameSetMouseFlags(name, FRAME_MOUSE_HOVER, 0);
        AttribTipAttach(name, p.agent, p.attrib, 0);
    }
    // The name fills what the level and the two buttons at the row's
    // right end leave.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_ROW_CODE_RAISE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({kButtonSize, kButtonSize}, Ui::CLayout::DIMS_MIN);
        layout.AddFrame(ATTRIB_ROW_CODE_LOWER, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({kButtonSize, kButtonSize}, Ui::CLayout::DIMS_MIN);
        layout.AddFrame(ATTRIB_ROW_CODE_LEVEL, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({kLevelWidth, kButtonSize}, Ui::CLayout::DIMS_MIN);
        layout.AddFrame(ATTRIB_ROW_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(4, 0, 4, 0);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        if (rec)
            rec->desired[1] = std::max(rec->desired[1], kRowHeight);
        return result;
    }
};

// The list ------------------------------------------------------------------------

class AttribListFrame : public CtlInstance {
public:
    uint32_t m_agent = 0;

    FrameId Rows() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, ATTRIB_LIST_CODE_VIEW)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view = FrameCreate(hdr.frameId, kViewStyles, ATTRIB_LIST_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        if (!FrameTestStyles(hdr.frameId, ATTRIB_LIST_STYLE_NO_BORDER))
            FrameSubclass(view, UiCtlBorderProc, 0);
        for (uint32_t msg : {uint32_t(CHAR_MSG_ATTRIB_REMOVED), uint32_t(CHAR_MSG_ATTRIB_ENTRY),
                             uint32_t(CHAR_MSG_PROFESSIONS)})
            FrameRegisterMsg(hdr.frameId, msg);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_LIST_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    void AddRow(uint32_t attrib) {
        if (attrib >= CHAR_ATTRIBS) {
            LogWrite(LOG_ERROR, "Attributes: attribute %u of agent %u is no attribute; left out", attrib, m_agent);
            return;
        }
        const AttribRowParam p{m_agent, attrib};
        CtlFrameListAddItem(Rows(), 0, attrib, AttribRowProc, reinterpret_cast<uintptr_t>(&p));
    }
    void Fill() {
        CtlFrameListClear(Rows());
        if (!m_agent)
            return;
        std::vector<CharAttribEntry> entries;
        AttribWorldGet().enumAttribs(m_agent, &entries);
        for (const CharAttribEntry& e : entries)
            if (!CtlFrameListGetItemFrameId(Rows(), e.attrib))
                AddRow(e.attrib);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ATTRIB_LIST_MSG_SET_AGENT:
            if (const auto* agent = static_cast<const uint32_t*>(data); agent && *agent != m_agent) {
                m_agent = *agent;
                Fill();
            }
            return 1;
        case CHAR_MSG_ATTRIB_REMOVED:
            if (const auto* m = static_cast<const CharMsgAttribId*>(data); m && m_agent && m->agent == m_agent &&
                                                                          CtlFrameListGetItemFrameId(Rows(), m->attrib))
                CtlFrameListDestroyItem(Rows(), m->attrib);
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_ATTRIB_ENTRY:
            if (const auto* m = static_cast<const CharMsgAttribEntry*>(data);
                m && m->entry && m_agent && m->agent == m_agent && !CtlFrameListGetItemFrameId(Rows(), m->entry->attrib))
                AddRow(m->entry->attrib);
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_PROFESSIONS:
            if (const auto* m = static_cast<const CharMsgProfessions*>(data); m && m_agent && m->agent == m_agent)
                Fill();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t AttribListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribListFrame>(hdr, data, out);
}

int32_t AttribRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribRow>(hdr, data, out);
}

int32_t AttribLowerBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribBtn<false>>(hdr, data, out);
}

int32_t AttribRaiseBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribBtn<true>>(hdr, data, out);
}

int32_t AttribLevelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AttribLevel>(hdr, data, out);
}

FrameId AttribListGetRows(FrameId list) {
    return CtlViewGetContentFrame(FrameGetChild(list, ATTRIB_LIST_CODE_VIEW));
}
