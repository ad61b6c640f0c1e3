// The template code dialog (see TemplatesCodeDialog.h).
#include "Game/Ui/Game/Templates/TemplatesCodeDialog.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Item/ItemCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Templates/TemplatesCode.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Ui::CLayout;
using P = TextParam;

// Shows a template as code, name and summary, and lets the player apply it, save it or put it into
// the chat. Opened with an agent, it builds the data from that character, at once for skills and
// on the server's answer for equipment. Opened without one, it parses the text in the code field
// again on each change. Both ways end in UpdateButtons and UpdateSummary, which work from the
// shared records m_skill and m_equip; m_type says which of the two counts.
constexpr uint32_t kNameCookie = 5;
constexpr uint32_t kButtonStyles = 0x40300, kLabelStyles = 0x20300, kNameStyles = 0x20300;
constexpr uint32_t kCodeChars = 1024;
constexpr float kEditWidth = 300, kButtonWidth = 100, kButtonGap = 8, kHalfLine = 8, kEdge = 12, kCaption = 16;

enum : uint32_t {
    TEXT_CLOSE = 24,
    TEXT_APPLY = 50491,
    TEXT_SAVE = 50492,
    TEXT_CHAT = 59954,
    TEXT_CODE_LABEL = 59956,
    TEXT_NAME_LABEL = 50801,
    TEXT_DEFAULT_NAME_SKILL = 44160,
    TEXT_DEFAULT_NAME_EQUIP = 59955,
    TEXT_CAPTION_SKILL = 58904,
    TEXT_CAPTION_EQUIP = 58903,
};

// One open dialog. A nonzero m_agent means the data belongs to a character and the code field
// merely displays it; with 0 the code field is the source and the records follow it. The records
// hold usable data only while m_valid is set, because UpdateButtons clears them otherwise.
class CodeDialog : public CtlInstance {
public:
    unsigned m_type = ACCOUNT_TEMPLATE_TYPE_SKILL;
    uint32_t m_agent = 0;
    std::u16string m_sourceName;  // coded
    // m_hasData says that a record was built or a text was read, even one that failed to parse;
    // while it is false the dialog is waiting for equipment. m_valid says that the data can be
    // used.
    bool m_hasData = false, m_valid = false;
    AcctTemplateSkill m_skill{};
    AcctTemplateEquip m_equip{};

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    bool IsSkill() const { return m_type == ACCOUNT_TEMPLATE_TYPE_SKILL; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const auto* open = reinterpret_cast<const TemplatesCodeOpen*>(param);
        // The dialog is still built in this case, as a skill dialog without an agent, since the
        // members keep their defaults.
        if (!open || open->type >= ACCOUNT_TEMPLATE_TYPES) {
            LogWrite(LOG_ERROR, __FILE__, __LINE__, "Templates: code dialog without a template type");
        } else {
            m_type = open->type;
            m_agent = open->agent;
        }
        const TemplatesWorld& w = TemplatesWorldGet();
        if (m_agent)
            m_sourceName = w.agentName(m_agent);
        const struct {
            uint32_t code, text;
            const char16_t* name;
        } buttons[] = {
            {TEMPLATES_CODE_CODE_CLOSE, TEXT_CLOSE, u"BtnClose"},
            {TEMPLATES_CODE_CODE_APPLY, TEXT_APPLY, u"BtnApply"},
            {TEMPLATES_CODE_CODE_SAVE, TEXT_SAVE, u"BtnSave"},
            {TEMPLATES_CODE_CODE_CHAT, TEXT_CHAT, u"BtnChat"},
        };
        // The child frames have to exist before the data is filled in below, because the later
        // steps look them up by code.
        for (const auto& b : buttons)
            CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, b.code, UiCtlBtnProc, 0, b.name), TextEncodeId(b.text));
        CtlEditSetMaxChars(FrameCreate(f, 0x100, TEMPLATES_CODE_CODE_EDIT, UiCtlEditProc, 0, u"EditCode"), kCodeChars);
        CtlEditSetMaxChars(FrameCreate(f, kNameStyles, TEMPLATES_CODE_CODE_NAME, UiCtlEditProc, 0, u"EditName"),
                           ACCOUNT_TEMPLATE_NAME_CHARS);
        CtlTextSetCodedText(FrameCreate(f, kLabelStyles, TEMPLATES_CODE_CODE_EDIT_LABEL, CtlTextProc, 0, u"TxtCode"),
                            TextEncodeId(TEXT_CODE_LABEL));
        CtlTextSetCodedText(FrameCreate(f, kLabelStyles, TEMPLATES_CODE_CODE_NAME_LABEL, CtlTextProc, 0, u"TxtName"),
                            TextEncodeId(TEXT_NAME_LABEL));
        const FrameId summary = FrameCreate(f, 0, TEMPLATES_CODE_CODE_SUMMARY, TemplatesSummaryProc, 0, u"Summary");
        // Sent with agent 0 as well, which tells the summary that no character stands behind the
        // template.
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(m_agent)), nullptr);

        if (m_agent) {
            if (IsSkill()) {
                // The result is not looked at: the record is filled either way, and RefreshCode
                // judges it by whether it makes a code.
                TemplatesSkillDataFromAgent(m_agent, &m_skill);
                m_hasData = true;
            } else {
                // The record arrives later with ITEM_MSG_EQUIP_SPEC. Until then m_hasData stays
                // false, so the RefreshCode call below just disables the buttons.
                w.requestEquipSpec(w.inventoryOf(m_agent));
            }
            RefreshCode();
        } else if (open) {
            const char16_t* name = open->name ? open->name : u"";
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_NAME, const_cast<char16_t*>(name), nullptr);
            CtlEditSetText(Child(TEMPLATES_CODE_CODE_NAME), name);
            CtlEditSetText(Child(TEMPLATES_CODE_CODE_EDIT), open->code ? open->code : u"");
            // Reads the text back from the edit control, so it has to follow the two calls that
            // set the name and the code.
            Parse();
        }
        UpdateSummary();
        FrameRegisterMsg(f, ITEM_MSG_EQUIP_SPEC);
        FrameRegisterMsg(f, PARTY_MSG_MEMBERSHIP_LOCK);
    }
    // One column: room for the caption, the summary, a row each for name and code, and the buttons
    // at the far end. Each BeginRow or BeginColumn needs its own EndGroup, hence the two in a row
    // at the end.
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddSpace(kCaption, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(TEMPLATES_CODE_CODE_SUMMARY, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true)
            ->SetMargins(kEdge, 0, kEdge, kHalfLine);
        for (auto [label, edit] : {std::pair{TEMPLATES_CODE_CODE_NAME_LABEL, TEMPLATES_CODE_CODE_NAME},
                                   std::pair{TEMPLATES_CODE_CODE_EDIT_LABEL, TEMPLATES_CODE_CODE_EDIT}}) {
            layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
            layout.AddFrame(label, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetMargins(kEdge, 0, 4, 0);
            CLayout::SizeNode* node = layout.AddFrame(edit, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true);
            node->SetMargins(0, 0, kEdge, 0);
            node->SetDims({kEditWidth, 0}, CLayout::DIMS_MAX);
            layout.EndGroup();
            layout.AddSpace(kHalfLine, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        }
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        for (uint32_t code : {TEMPLATES_CODE_CODE_CLOSE, TEMPLATES_CODE_CODE_SAVE, TEMPLATES_CODE_CODE_APPLY,
                              TEMPLATES_CODE_CODE_CHAT}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            // Half the gap on either side puts neighbouring buttons 4 + 4 = 8 apart. Close has the
            // window's edge beside it instead of a neighbour and takes the full 12 there.
            node->SetMargins(kButtonGap / 2, kEdge, code == TEMPLATES_CODE_CODE_CLOSE ? kEdge : kButtonGap / 2, 0);
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        }
        layout.EndGroup();
        layout.EndGroup();
    }

    std::u16string EditText(uint32_t code, uint32_t capacity) const {
        // One character more than the capacity leaves room for the terminator. The buffer starts
        // out as zeros, so the length taken below ends at the text the control wrote.
        std::u16string text(capacity + 1, u'\0');
        CtlEditGetText(Child(code), text.data(), capacity + 1);
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        return text;
    }
    // Encodes the record that m_type selects. An empty string stands for data that cannot be
    // encoded, which RefreshCode takes as not valid.
    std::u16string Code() const {
        TArray<char16_t> code;
        const bool encoded =
            IsSkill() ? AccountCliTemplateSkillEncode(m_skill, &code) : AccountCliTemplateEquipEncode(m_equip, &code);
        return encoded && code.Count() ? std::u16string(code.Ptr()) : std::u16string();
    }

    // Puts the character's data into the code field, the opposite direction to Parse. It runs on
    // opening and again when the equipment record arrives.
    void RefreshCode() {
        if (!m_hasData) {
            UpdateButtons(false);  // waiting for the equipment record
            return;
        }
        const std::u16string code = Code();
        CtlEditSetText(Child(TEMPLATES_CODE_CODE_EDIT), code.c_str());
        const TemplatesWorld& w = TemplatesWorldGet();
        // A default name is offered only for the character the player controls. For another agent
        // the name stays empty, which keeps the chat button disabled until one is typed. The
        // decoded text comes back through OnTextDecoded under kNameCookie.
        if (m_agent && m_agent == w.controlledAgent())
            FrameDecodeText(m_frameId,
                            TextEncode(IsSkill() ? TEXT_DEFAULT_NAME_SKILL : TEXT_DEFAULT_NAME_EQUIP,
                                       {P::Coded(TEXT_PARAM_CODED1, m_sourceName.c_str())}),
                            kNameCookie);
        // Data that makes no code (twelve attributes) is not valid.
        UpdateButtons(!code.empty());
    }
    void Parse() {
        const std::u16string text = EditText(TEMPLATES_CODE_CODE_EDIT, kCodeChars);
        const bool valid = TemplatesParseCode(m_type, text.c_str(), &m_skill, &m_equip);
        // Set even when the text is no code, so the summary shows an empty template and not the
        // waiting state.
        m_hasData = true;
        // Comes before the summary because it clears the records of an invalid code, and the
        // summary is drawn from those records.
        UpdateButtons(valid);
        UpdateSummary();
    }
    // Stores the new validity and works out the three buttons from it. Callers whose data has not
    // changed pass m_valid back in, which repeats the checks against the present name, controlled
    // character and membership lock.
    void UpdateButtons(bool valid) {
        m_valid = valid;
        const TemplatesWorld& w = TemplatesWorldGet();
        bool fits = false;
        if (valid) {
            const uint32_t controlled = w.controlledAgent();
            // Checked against the controlled character, not m_agent: a template taken from
            // somebody else is still applied to the player's own choice of character.
            fits = IsSkill() ? TemplatesSkillsCanApply(controlled, m_skill, nullptr)
                             : TemplatesEquipmentCanApply(controlled, m_equip, nullptr, nullptr);
        } else {
            // Wipes what a failed read may have left, so the summary and the encoder see an empty
            // record. While equipment is awaited this clears nothing of use, as the record is
            // filled on arrival.
            memset(&m_skill, 0, sizeof(m_skill));
            memset(&m_equip, 0, sizeof(m_equip));
        }
        // Read from the control each time instead of being kept in a member, so a change of name
        // needs no more than another call of this method.
        const bool nameEmpty = EditText(TEMPLATES_CODE_CODE_NAME, ACCOUNT_TEMPLATE_NAME_CHARS).empty();
        const TemplatesCodeButtons b = TemplatesCodeButtonsFor(m_type, valid, fits, w.membershipLocked(), nameEmpty);
        FrameEnable(Child(TEMPLATES_CODE_CODE_APPLY), b.apply);
        FrameEnable(Child(TEMPLATES_CODE_CODE_SAVE), b.save);
        FrameEnable(Child(TEMPLATES_CODE_CODE_CHAT), b.chat);
    }
    void UpdateSummary() {
        const FrameId summary = Child(TEMPLATES_CODE_CODE_SUMMARY);
        if (m_agent) {
            // Held in a local so that the text stays alive until the send below returns.
            const std::u16string caption =
                TextEncode(IsSkill() ? TEXT_CAPTION_SKILL : TEXT_CAPTION_EQUIP,
                           {P::Coded(TEXT_PARAM_CODED1, m_sourceName.c_str())});
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_CAPTION, const_cast<char16_t*>(caption.c_str()), nullptr);
        }
        // Three outcomes: no data yet sends an empty target, otherwise the record of the dialog's
        // type goes out. A code that failed to parse takes the second way, with a cleared record.
        if (!m_hasData)
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, nullptr, nullptr);
        else if (IsSkill())
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_SKILL, &m_skill, nullptr);
        else
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_EQUIP, &m_equip, nullptr);
        // The summary's contents have changed and may need a different amount of room.
        FrameQueueLayout(m_frameId);
    }

    // Takes the equipment record the dialog asked for on opening. The message names only an
    // inventory; the record itself is fetched from the world.
    void OnEquipSpec(uint32_t inventory) {
        const TemplatesWorld& w = TemplatesWorldGet();
        // Skill dialogs are registered for this message too and drop it here, as do records of
        // other inventories. Once data is in, m_hasData turns away later records, so the shown
        // template does not change while the dialog is open.
        if (m_hasData || !m_agent || IsSkill() || inventory != w.inventoryOf(m_agent))
            return;
        ItemEquipSpec spec{};
        if (!w.equipSpec(inventory, &spec))
            return;
        // A record out of range leaves the dialog without data (logged).
        if (!TemplatesEquipDataFromSpec(spec, &m_equip))
            return;
        // Has to be set before RefreshCode, which would otherwise treat the dialog as still
        // waiting.
        m_hasData = true;
        RefreshCode();
        UpdateSummary();
    }
    void Apply() {
        if (!m_valid)
            return;
        // Asked for at the click, so the template goes to whoever is controlled now, even if that
        // changed since the dialog opened.
        const uint32_t controlled = TemplatesWorldGet().controlledAgent();
        if (IsSkill())
            TemplatesSkillsApply(controlled, m_skill);
        else
            TemplatesEquipmentApply(controlled, m_equip);
    }
    void Save() {
        TemplatesSaveOpen open{};
        open.type = m_type;
        // No agent is passed on: the save dialog gets the finished record, including one that was
        // pasted and belongs to no character.
        open.agent = 0;
        if (IsSkill())
            open.skill = m_skill;
        else
            open.equip = m_equip;
        // open is a local, so a receiver that needs the template after the broadcast has to copy
        // it.
        FrameBroadcast(UI_MSG_TEMPLATES_SAVE_OPEN, &open, nullptr);
    }
    void Chat() {
        // The code again from the data, so the link carries stored ids.
        const std::u16string link =
            TemplatesLinkText(EditText(TEMPLATES_CODE_CODE_NAME, ACCOUNT_TEMPLATE_NAME_CHARS), Code());
        // A name "Healer" with a code "ABC" is sent as "[Healer;ABC]". The text is a local and
        // lasts only until the broadcast returns.
        FrameBroadcast(UI_MSG_CHAT_INSERT, const_cast<char16_t*>(link.c_str()), nullptr);
    }

    // Receives the default name that RefreshCode asked for. Decoded text under another cookie is
    // left to the base.
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (rec && rec->cookie == kNameCookie) {
            CtlEditSetText(Child(TEMPLATES_CODE_CODE_NAME), rec->text ? rec->text : u"");
            // The name may just have gone from empty to filled, which is what the chat button
            // depends on.
            UpdateButtons(m_valid);
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case TEMPLATES_CODE_CODE_EDIT:
        case TEMPLATES_CODE_CODE_NAME:
            // Other notifications of the two edit fields are swallowed without effect, since the
            // return below covers them as well.
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                if (m_agent)
                    UpdateButtons(m_valid);  // the name only: the data is the character's
                else
                    Parse();
            }
            return 1;
        case TEMPLATES_CODE_CODE_CLOSE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameDestroy(m_frameId);
            return 1;
        case TEMPLATES_CODE_CODE_APPLY:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Apply();
            return 1;
        case TEMPLATES_CODE_CODE_SAVE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Save();
            return 1;
        case TEMPLATES_CODE_CODE_CHAT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Chat();
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == ITEM_MSG_EQUIP_SPEC) {
            // The payload points to the inventory's id. A message without one is not acted on but
            // still reaches the base.
            if (data)
                OnEquipSpec(*static_cast<const uint32_t*>(data));
            return FrameCallBase(hdr, data, out);
        }
        if (hdr.msgId == PARTY_MSG_MEMBERSHIP_LOCK) {
            // The message's data is not read: UpdateButtons asks the world for the lock itself.
            // Only the apply button of a skill template depends on it.
            UpdateButtons(m_valid);
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t TemplatesCodeDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CodeDialog>(hdr, data, out);
}
