// The skill list of the trainer and skill unlock pages (see VnPages.h):
// the skills by name in a selectable list, each with its marks (bit 0: the
// character has it, drawn inactive), under a title. Game thread only.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

namespace {

// Wraps a scrolling view around a selectable list and lets the owning page drive it by messages
// alone. Each skill id serves as the item code of its row, so lookups, removal and duplicate
// checks need no separate table. The marks are kept only in the rows; the list asks the selected
// row for them when the page wants the selection. A change of selection is passed up without data,
// so the page has to follow it with VN_SKILLS_MSG_GET_SELECTION.
constexpr uint32_t kListStyles = 0x18000;
constexpr uint32_t kNotifyPicked = 8;
constexpr uint32_t kRowMsgGet = 86;  // out: {skill, marks}

// Creation data for a row, in the same order as the two words of VN_SKILLS_MSG_ADD.
struct RowParam {
    uint32_t skill, marks;
};

class SkillRow : public CtlInstance {
public:
    uint32_t m_skill = 0, m_marks = 0;

    // Copies the values out of the parameter, which is a local of the sender. Without a parameter
    // the row stays at skill 0 with no marks.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* p = reinterpret_cast<const RowParam*>(param);
        FrameSetLayer(FrameCreate(hdr.frameId, FRAME_STYLE_FILL_PARENT, 1, VnSelectionProc, 0, nullptr), 0);
        const FrameId name = FrameCreate(hdr.frameId, 0, 0, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
        if (p) {
            m_skill = p->skill;
            m_marks = p->marks;
        }
        // The bound keeps an unknown id from indexing past the skill table. Such an id, like a
        // skill whose name id is 0, shows VN_TEXT_NONE.
        const uint32_t text = m_skill < SKILLS ? ConstSkillGetData(m_skill)->nameTextId : VN_TEXT_NONE;
        CtlTextSetCodedText(name, TextEncodeId(text ? text : VN_TEXT_NONE));
        // Only bit 0 decides the color: marks of 1 or 3 draw inactive, 0 or 2 normal.
        CtlTextSetColor(name, (m_marks & 1) ? VN_COLOR_INACTIVE : VN_COLOR_NORMAL);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginRow(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        Ui::CLayout::SizeNode* name = layout.AddFrame(0, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_CENTER, true);
        name->SetMargins(6, 2, 6, 2);
        name->SetDims({0, 18}, Ui::CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    // The row does not select itself; it reports the press to its parent, and the selection comes
    // back as message 85.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId, kNotifyPicked, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The caller's buffer must hold two words; without a buffer the message falls through to
        // the base.
        if (hdr.msgId == kRowMsgGet && out) {
            auto* v = static_cast<uint32_t*>(out);
            v[0] = m_skill;
            v[1] = m_marks;
            return 1;
        }
        // 85 switches the selection child on and 84 switches it off; the comparison yields the 1
        // or 0 that is sent.
        if (hdr.msgId == 84 || hdr.msgId == 85) {
            FrameSend(FrameGetChild(m_frameId, 1), VN_SELECTION_MSG_SELECT,
                      reinterpret_cast<void*>(uintptr_t(hdr.msgId == 85)), nullptr);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

int32_t SkillRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillRow>(hdr, data, out);
}

class SkillList : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0, VN_SKILLS_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
        const FrameId view = FrameCreate(hdr.frameId, 0x20000, VN_SKILLS_CODE_LIST, UiCtlViewProc, 0, u"ListSkills");
        // The list is the content of the view, not a direct child of this frame, and the subclass
        // on top of it adds the selection behavior.
        FrameSubclass(CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0), CtlFrameListSelProc, 0);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_SKILLS_CODE_TITLE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(4, 2, 4, 4);
        layout.AddFrame(VN_SKILLS_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    FrameId List() const { return VnSkillListGetList(m_frameId); }
    // Selecting and deselecting give the page the same notification, so it must query the list to
    // learn which of the two happened.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_SKILLS_CODE_LIST &&
            (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED || rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED)) {
            FrameNotify(m_frameId, VN_SKILLS_NOTIFY_SELECTION, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_SKILLS_MSG_CLEAR:
            CtlFrameListClear(List());
            return 1;
        case VN_SKILLS_MSG_ADD: {
            const auto* v = static_cast<const uint32_t*>(data);
            // A skill already listed keeps its row and its old marks: adding {5, 1} after {5, 0}
            // changes nothing. To change the marks, remove the skill and add it again.
            if (!v || CtlFrameListGetItemFrameId(List(), v[0]))
                return 1;
            const RowParam p{v[0], v[1]};
            CtlFrameListAddItem(List(), 0, v[0], SkillRowProc, reinterpret_cast<uintptr_t>(&p));
            return 1;
        }
        case VN_SKILLS_MSG_REMOVE: {
            // The id is carried in the pointer value itself, not behind it; a skill that is not
            // listed is ignored.
            const uint32_t skill = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (CtlFrameListGetItemFrameId(List(), skill))
                CtlFrameListDestroyItem(List(), skill);
            return 1;
        }
        case VN_SKILLS_MSG_GET_SELECTION: {
            auto* v = static_cast<uint32_t*>(out);
            if (!v)
                return 1;
            uint32_t code = 0;
            const FrameId row = CtlFrameListGetSelection(List(), &code) ? CtlFrameListGetItemFrameId(List(), code) : 0;
            // Cleared first, so the answer is {0, 0} when no row is selected; otherwise the row
            // overwrites both words.
            v[0] = v[1] = 0;
            if (row)
                FrameSend(row, kRowMsgGet, nullptr, v);
            return 1;
        }
        case VN_SKILLS_MSG_HOLDS:
            // Writes 1 or 0 for the id carried in the data pointer; the return value is 1 either
            // way and says nothing about the result.
            if (out)
                *static_cast<uint32_t*>(out) =
                    CtlFrameListGetItemFrameId(List(), uint32_t(reinterpret_cast<uintptr_t>(data))) ? 1 : 0;
            return 1;
        case VN_SKILLS_MSG_TITLE:
            // The data points to coded text; null leaves the present title as it is.
            if (data)
                CtlTextSetCodedText(FrameGetChild(m_frameId, VN_SKILLS_CODE_TITLE), static_cast<const char16_t*>(data));
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t VnSkillListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillList>(hdr, data, out);
}

// Goes through the view to its content and gives 0 when the view does not exist. The list's own
// message handling uses it too.
FrameId VnSkillListGetList(FrameId skills) {
    const FrameId view = FrameGetChild(skills, VN_SKILLS_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
