// The template load dialog (see TemplatesLoadDialog.h).
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Char/CharHero.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include <string>

namespace {

using Ui::CLayout;
using P = TextParam;

constexpr uint32_t kButtonStyles = 0x40100, kSummaryStyles = 0x1100;
constexpr uint32_t kErrorColor = 0xFFFC423B, kTipMouseFlags = 17;
constexpr float kButtonWidth = 100, kEdge = 8, kCaption = 16, kListHeight = 120;
constexpr float kTipHalfWidth = 150, kTipHalfHeight = 30, kTipInset = 8;

enum : uint32_t {
    TEXT_CLOSE = 24,
    TEXT_BACK = 27,
    TEXT_LOAD = 50491,
    TEXT_HERO_LEFT = 54099,
    TEXT_REFRESH = 59046,
    TEXT_OPEN = 59775,
};

class LoadDialog : public CtlInstance {
public:
    // The type and target stay at skill and 0 when the dialog opens without valid parameters.
    // Every use of the target tests for 0, so such a dialog still appears but can load nothing.
    unsigned m_type = ACCOUNT_TEMPLATE_TYPE_SKILL;
    uint32_t m_target = 0;
    std::u16string m_targetName;  // coded

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const auto* open = reinterpret_cast<const TemplatesLoadOpen*>(param);
        if (!open || open->type >= ACCOUNT_TEMPLATE_TYPES || !open->agent) {
            LogWrite(LOG_ERROR, __FILE__, __LINE__, "Templates: load dialog without a type or a character");
        } else {
            m_type = open->type;
            m_target = open->agent;
            // The name is taken now and kept, because OnHeroLeft() needs it for its message when
            // the hero is no longer active.
            m_targetName = TemplatesWorldGet().agentName(m_target);
        }
        const struct {
            uint32_t code, text;
            const char16_t* name;
        } buttons[] = {
            {TEMPLATES_LOAD_CODE_CLOSE, TEXT_CLOSE, u"BtnClose"},
            {TEMPLATES_LOAD_CODE_LOAD, TEXT_LOAD, u"BtnLoad"},
            {TEMPLATES_LOAD_CODE_OPEN, TEXT_OPEN, u"BtnOpen"},
            {TEMPLATES_LOAD_CODE_REFRESH, TEXT_REFRESH, u"BtnRefresh"},
        };
        for (const auto& b : buttons)
            CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, b.code, UiCtlBtnProc, 0, b.name), TextEncodeId(b.text));
        const FrameId summary =
            FrameCreate(f, kSummaryStyles, TEMPLATES_LOAD_CODE_SUMMARY, TemplatesSummaryProc, 0, u"Summary");
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(m_target)), nullptr);
        const FrameId list = FrameCreate(f, 0, TEMPLATES_LOAD_CODE_LIST, TemplatesListProc, 0, u"Templates");
        // The target goes before the type. In the list model setting the type fills the rows, and
        // with the target already known they are checked and sorted for it at once.
        FrameSend(list, TEMPLATES_LIST_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(m_target)), nullptr);
        FrameSend(list, TEMPLATES_LIST_MSG_SET_TYPE, reinterpret_cast<void*>(uintptr_t(m_type)), nullptr);
        // Needs the children above, since it asks the list for its selection and shows or hides
        // two of the buttons.
        UpdateButtons();
        // The two events that can change whether a template may be loaded while the dialog is
        // open: the target leaving, and the party's membership being locked or unlocked.
        // OnMessage() handles both.
        FrameRegisterMsg(f, CHAR_MSG_HERO_DEACTIVATED);
        FrameRegisterMsg(f, PARTY_MSG_MEMBERSHIP_LOCK);
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        // Order matters in this column: the button row is placed at the far end first, then the
        // summary above it, and the list comes last to fill what remains.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(TEMPLATES_LOAD_CODE_REFRESH, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kEdge, 4, 4, 4);
        // Far placement works inward from the edge, so Close, added first, is outermost and gets
        // the wider edge margin. Load and Open follow; UpdateButtons() shows one of them at a
        // time.
        for (uint32_t code : {TEMPLATES_LOAD_CODE_CLOSE, TEMPLATES_LOAD_CODE_LOAD, TEMPLATES_LOAD_CODE_OPEN}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetMargins(4, 4, code == TEMPLATES_LOAD_CODE_CLOSE ? kEdge : 4, 4);
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        }
        layout.EndGroup();
        // The summary just above the buttons, the list over the rest.
        layout.AddFrame(TEMPLATES_LOAD_CODE_SUMMARY, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetMargins(kEdge, 3, kEdge, 0);
        layout.AddSpace(kCaption, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(TEMPLATES_LOAD_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kEdge, 1, kEdge, 0);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // Asks for 120 more in height on top of what the base class measured, to give the list
        // room.
        rec->desired[1] += kListHeight;
        return result;
    }

    TemplatesSelection Selection() const {
        // Starts as "nothing selected", the value callers see if the list does not write an
        // answer.
        TemplatesSelection s{0, 1};
        FrameSend(Child(TEMPLATES_LOAD_CODE_LIST), TEMPLATES_LIST_MSG_GET_SELECTION, nullptr, &s);
        return s;
    }

    // Matches the buttons to the selection. A folder row shows Open and hides Load; a template, or
    // no selection, shows Load and hides Open. Has to run after anything that changes the
    // selection, the target or the membership lock.
    void UpdateButtons() {
        const TemplatesSelection s = Selection();
        const FrameId load = Child(TEMPLATES_LOAD_CODE_LOAD), open = Child(TEMPLATES_LOAD_CODE_OPEN);
        if (!s.isTemplate) {
            // The ".." row has id 0 and turns the button into Back; a real folder keeps Open.
            CtlBtnSetCodedText(open, TextEncodeId(s.id ? TEXT_OPEN : TEXT_BACK));
            FrameShow(open, true);
            FrameShow(load, false);
            FrameEnable(load, false);
            // Removes the reason left from a template selected earlier, which says nothing about a
            // folder.
            FrameClearTooltip(load);
            FrameQueueLayout(m_frameId);
            return;
        }
        FrameShow(load, true);
        FrameShow(open, false);
        const TemplatesWorld& w = TemplatesWorldGet();
        AcctCliTemplateStore* store = TemplatesGetStore();
        bool enabled = false, checked = false;
        uint32_t flags = 0, primary = 0, secondary = 0;
        // With nothing selected the id is 0, so the checks are skipped and Load is shown disabled
        // without a tooltip.
        if (s.id && m_target && store) {
            unsigned error = 0;
            if (m_type == ACCOUNT_TEMPLATE_TYPE_SKILL) {
                AcctTemplateSkill data{};
                if (AccountCliTemplateGetSkill(store, s.id, &data, &error)) {
                    checked = true;
                    // The membership lock blocks skill templates only; the equipment branch does
                    // not ask for it. The lock sets no flag here, so a template that fits but is
                    // locked out gets no tooltip from flags of its own.
                    enabled = TemplatesSkillsCanApply(m_target, data, &flags) && !w.membershipLocked();
                    primary = data.profPrimary;
                    secondary = data.profSecondary;
                }
            } else {
                AcctTemplateEquip data{};
                if (AccountCliTemplateGetEquip(store, s.id, &data, &error)) {
                    checked = true;
                    // Filled in by the check and passed on as the primary profession for the error
                    // text. Equipment has no secondary, which stays 0.
                    uint32_t required = TEMPLATES_PROFESSION_NONE;
                    enabled = TemplatesEquipmentCanApply(m_target, data, &flags, &required);
                    primary = required;
                }
            }
        }
        FrameEnable(load, enabled);
        // The tooltip needs data that was read, at least one error flag and a text for it;
        // otherwise any earlier one is removed.
        if (checked && flags && TemplatesErrorHasText(flags)) {
            const TextCodedString tip = TemplatesErrorText(m_target, flags, primary, secondary);
            // The size is in bytes and counts the terminating word, hence the + 1.
            FrameSetTooltip(load, 0, UiTipProc, reinterpret_cast<uintptr_t>(tip),
                            (TextCodedLength(tip) + 1) * sizeof(TextWord));
        } else {
            FrameClearTooltip(load);
        }
        FrameQueueLayout(m_frameId);
    }

    void Load() {
        const TemplatesSelection s = Selection();
        AcctCliTemplateStore* store = TemplatesGetStore();
        // Asks for everything again rather than relying on the button's state. {0, 1}, nothing
        // selected, passes the first test and is stopped by the id.
        if (!s.isTemplate || !s.id || !m_target || !store)
            return;
        TemplatesLoadTemplate(store, s.id, m_target);
        // Comes last, after the template has been handed on, and nothing uses a member after it.
        FrameDestroy(m_frameId);
    }

    void OnHeroLeft() {
        // Built before the target is cleared, though the text depends on the saved name and not on
        // the agent.
        TemplatesMakeLeftTip(m_frameId, TEMPLATES_LOAD_CODE_LEFT_TIP,
                             TextEncode(TEXT_HERO_LEFT, {P::Coded(TEXT_PARAM_CODED1, m_targetName.c_str())}));
        // From here on Load() returns early, UpdateButtons() disables Load, and a repeated message
        // no longer matches in OnMessage(). The list and summary are sent a null target, which is
        // 0, so that they agree.
        m_target = 0;
        FrameSend(Child(TEMPLATES_LOAD_CODE_LIST), TEMPLATES_LIST_MSG_SET_TARGET, nullptr, nullptr);
        FrameSend(Child(TEMPLATES_LOAD_CODE_SUMMARY), TEMPLATES_SUMMARY_MSG_SET_TARGET, nullptr, nullptr);
        UpdateButtons();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == TEMPLATES_LOAD_CODE_LIST) {
            const FrameId summary = Child(TEMPLATES_LOAD_CODE_SUMMARY);
            // The list has left its selection's folder, so the summary is emptied by sending
            // template 0.
            if (rec->notifyId == TEMPLATES_LIST_NOTIFY_LEFT) {
                UpdateButtons();
                FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, nullptr, nullptr);
            } else if (rec->notifyId == TEMPLATES_LIST_NOTIFY_ACTIVATE) {
                // Goes through the Load button instead of calling Load() directly, so both ways of
                // loading end in the click case below.
                FrameSend(Child(TEMPLATES_LOAD_CODE_LOAD), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            } else if (rec->notifyId == TEMPLATES_LIST_NOTIFY_SELECTED) {
                UpdateButtons();
                const TemplatesSelection s = Selection();
                // Selecting a folder updates the buttons but leaves the summary as it was. With
                // nothing selected the id is 0, which reaches the summary as no template.
                if (s.isTemplate)
                    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(s.id)),
                              nullptr);
            }
            return 1;
        }
        if (rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case TEMPLATES_LOAD_CODE_CLOSE:
            FrameDestroy(m_frameId);
            return 1;
        case TEMPLATES_LOAD_CODE_LOAD:
            Load();
            return 1;
        case TEMPLATES_LOAD_CODE_OPEN:
            FrameSend(Child(TEMPLATES_LOAD_CODE_LIST), TEMPLATES_LIST_MSG_ENTER, nullptr, nullptr);
            // Entering a folder changes the selection, so Open or Back may have to give way to
            // Load.
            UpdateButtons();
            return 1;
        case TEMPLATES_LOAD_CODE_REFRESH:
            FrameSend(Child(TEMPLATES_LOAD_CODE_LIST), TEMPLATES_LIST_MSG_REFRESH, nullptr, nullptr);
            return 1;
        default:
            return 1;
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_HERO_DEACTIVATED) {
            const auto* hero = static_cast<const CharHeroActive*>(data);
            // Other heroes leaving do not matter. The test of m_target keeps a cleared target from
            // matching an agent of 0.
            if (hero && m_target && hero->agent == m_target)
                OnHeroLeft();
            return FrameCallBase(hdr, data, out);
        }
        if (hdr.msgId == PARTY_MSG_MEMBERSHIP_LOCK) {
            UpdateButtons();
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Puts a message over the dialog under the given child code and returns its frame. An older tip
// with that code is destroyed first, so repeated calls replace the message instead of stacking
// frames.
FrameId TemplatesMakeLeftTip(FrameId dialog, uint32_t code, TextCodedString text) {
    if (const FrameId old = FrameGetChild(dialog, code))
        FrameDestroy(old);
    const FrameId tip = FrameCreate(dialog, 0, code, UiCtlTipProc, 0, u"TipLeft");
    FrameSetLayer(tip, 1);
    FrameSetMouseFlags(tip, kTipMouseFlags, 0xFFFFFFFFu);
    // The half sizes are given for both sides, 150 + 150 by 30 + 30, which makes the tip 300 by
    // 60.
    FrameSetPosition(tip, {0, kTipHalfWidth, kTipHalfHeight, kTipHalfWidth, kTipHalfHeight});
    const FrameId line = FrameCreate(tip, 0, 0, CtlTextMlProc, 0, u"TxtLeft");
    CtlTextMlSetFirstColor(line, kErrorColor);
    CtlTextMlSetCodedText(line, text);
    // Anchored to all four sides with an inset of 8, the text gets 284 by 44 of the 300 by 60 tip.
    FrameSetPosition(line, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR | FRAME_ANCHOR_X_FAR | FRAME_ANCHOR_Y_FAR,
                            kTipInset, kTipInset, kTipInset, kTipInset});
    return tip;
}

int32_t TemplatesLoadDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<LoadDialog>(hdr, data, out);
}
