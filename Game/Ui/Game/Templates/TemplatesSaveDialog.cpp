// The template save dialog (see TemplatesSaveDialog.h).
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Char/CharHero.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Templates/TemplatesCode.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"
#include "Game/Ui/Game/Templates/TemplatesPlaces.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include <string>
#include <vector>

namespace {

using Ui::CLayout;
using P = TextParam;

constexpr uint32_t kButtonStyles = 0x40100, kEditStyles = 0x40100, kSummaryStyles = 0x1100;
constexpr uint32_t kLabelColor = 0xFFFFEAB8;
// kCaption is the strip BuildLayout leaves free ahead of the summary. kListHeight is the height
// OnMeasure adds so that the list gets room.
constexpr float kButtonWidth = 100, kEdge = 8, kCaption = 16, kListHeight = 120;

// OPEN and BACK label the same button, chosen in UpdateButtons. Of the two failure texts,
// TEXT_SAVE_FAILED_FILE is for a file error and TEXT_SAVE_FAILED for the rest.
enum : uint32_t {
    TEXT_NO_NAME = 3,
    TEXT_LITERAL = 8,
    TEXT_CLOSE = 24,
    TEXT_BACK = 27,
    TEXT_SAVE = 50492,
    TEXT_SAVED = 50529,
    TEXT_NAME_LABEL = 50801,
    TEXT_SAVE_FAILED_FILE = 54103,
    TEXT_SAVE_FAILED = 54104,
    TEXT_HERO_LEFT = 55528,
    TEXT_CAPTION_SKILL = 58904,
    TEXT_CAPTION_EQUIP = 58903,
    TEXT_REFRESH = 59046,
    TEXT_OPEN = 59775,
};

// Holds its own copy of the template to save (m_skill or m_equip, by m_type), and m_hasData says
// whether that copy is filled. OnCreate fills it from the character or from the opener's record; a
// character's equipment comes later, through OnEquipSpec. The typed name, the selection and the
// folder live in the child frames, so Typed, Selection and Folder ask for them on each call. Edits
// and selections lead to Update, which brings buttons and summary in line. A click on an enabled
// Save writes the copy under folder plus name and destroys the frame.
class SaveDialog : public CtlInstance {
public:
    // Keeps this default when the open record is missing or bad. m_hasData is then false as well,
    // so nothing of that type can be saved.
    unsigned m_type = ACCOUNT_TEMPLATE_TYPE_SKILL;
    // 0 when the data came in the open record, and again once the character has left.
    uint32_t m_agent = 0;
    // Taken while the character is still there, because the caption and the tip in OnHeroLeft need
    // the name after m_agent is cleared.
    std::u16string m_sourceName;  // coded
    // Goes from false to true at most once and gates saving. While it is false, m_skill and
    // m_equip must not be used.
    bool m_hasData = false;
    std::vector<std::string> m_places;
    AcctTemplateSkill m_skill{};
    AcctTemplateEquip m_equip{};

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    bool IsSkill() const { return m_type == ACCOUNT_TEMPLATE_TYPE_SKILL; }

    // The record is read only during this call and what is needed gets copied, so the opener may
    // pass a local variable.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const TemplatesWorld& w = TemplatesWorldGet();
        const auto* open = reinterpret_cast<const TemplatesSaveOpen*>(param);
        // A bad record is logged, but the frame is still built in full: the handlers below expect
        // the children to exist. With no data, Save shows disabled and Close still works.
        if (!open || open->type >= ACCOUNT_TEMPLATE_TYPES) {
            LogWrite(LOG_ERROR, __FILE__, __LINE__, "Templates: save dialog without a template type");
        } else {
            m_type = open->type;
            m_agent = open->agent;
            if (m_agent)
                m_sourceName = w.agentName(m_agent);
            // Skills can be read from the character at once. Equipment has to be requested, so
            // that branch leaves m_hasData false until ITEM_MSG_EQUIP_SPEC arrives.
            if (m_agent && IsSkill()) {
                TemplatesSkillDataFromAgent(m_agent, &m_skill);
                m_hasData = true;
            } else if (m_agent) {
                w.requestEquipSpec(w.inventoryOf(m_agent));
            } else {
                // Data from a code: checked like any other outside input.
                m_hasData = IsSkill() ? TemplatesSkillDataIsValid(open->skill, "the save dialog's record")
                                      : TemplatesEquipDataIsValid(open->equip, "the save dialog's record");
                // equip and skill share storage in the record's union, so only the member that
                // matches m_type may be read, and it is copied only after its check has passed.
                if (m_hasData && IsSkill())
                    m_skill = open->skill;
                else if (m_hasData)
                    m_equip = open->equip;
            }
        }
        const struct {
            uint32_t code, text;
            const char16_t* name;
        } buttons[] = {
            {TEMPLATES_SAVE_CODE_CLOSE, TEXT_CLOSE, u"BtnClose"},
            {TEMPLATES_SAVE_CODE_OPEN, TEXT_OPEN, u"BtnOpen"},
            {TEMPLATES_SAVE_CODE_SAVE, TEXT_SAVE, u"BtnSave"},
            {TEMPLATES_SAVE_CODE_REFRESH, TEXT_REFRESH, u"BtnRefresh"},
        };
        for (const auto& b : buttons)
            CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, b.code, UiCtlBtnProc, 0, b.name), TextEncodeId(b.text));
        // The same limit sizes the buffer in Typed, so a full-length name fits there with its
        // terminator.
        CtlEditSetMaxChars(FrameCreate(f, kEditStyles, TEMPLATES_SAVE_CODE_NAME, UiCtlEditProc, 0, u"EditName"),
                           ACCOUNT_TEMPLATE_NAME_CHARS);
        const FrameId list = FrameCreate(f, 0, TEMPLATES_SAVE_CODE_LIST, TemplatesListProc, 0, u"Templates");
        // The type travels in the pointer argument itself, not behind it. It must be sent after
        // m_type has been settled above.
        FrameSend(list, TEMPLATES_LIST_MSG_SET_TYPE, reinterpret_cast<void*>(uintptr_t(m_type)), nullptr);
        FrameCreate(f, kSummaryStyles, TEMPLATES_SAVE_CODE_SUMMARY, TemplatesSummaryProc, 0, u"Summary");
        const FrameId label = FrameCreate(f, 0x100, TEMPLATES_SAVE_CODE_LABEL, CtlTextProc, 0, u"TxtName");
        CtlTextSetColor(label, kLabelColor);
        CtlTextSetCodedText(label, TextEncodeId(TEXT_NAME_LABEL));
        // Reads the edit and the list and writes to the buttons and the summary, so it has to come
        // after the creation of all of them.
        Update();
        FrameRegisterMsg(f, CHAR_MSG_HERO_DEACTIVATED);
        FrameRegisterMsg(f, ITEM_MSG_EQUIP_SPEC);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
    }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        TemplatesLogPlaces(m_frameId, {{TEMPLATES_SAVE_CODE_NAME, "SaveName"}, {TEMPLATES_SAVE_CODE_SAVE, "SaveButton"}},
                           TEMPLATES_SAVE_CODE_LIST, &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The button row and then the name row go to the far side, the caption strip and the summary
    // to the near side, and the list, added last, fills what is left.
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(TEMPLATES_SAVE_CODE_REFRESH, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kEdge, 4, 4, 4);
        // Close comes first among the far-placed buttons and so gets the wide outer margin, 8
        // against 4 for the others. Save and Open are both laid out here, though UpdateButtons
        // shows just one of them.
        for (uint32_t code : {TEMPLATES_SAVE_CODE_CLOSE, TEMPLATES_SAVE_CODE_SAVE, TEMPLATES_SAVE_CODE_OPEN}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetMargins(4, 4, code == TEMPLATES_SAVE_CODE_CLOSE ? kEdge : 4, 4);
            // A minimum, so that a longer translated label can still widen its button.
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        }
        layout.EndGroup();
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(TEMPLATES_SAVE_CODE_LABEL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kEdge, 2, 5, 2);
        layout.AddFrame(TEMPLATES_SAVE_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
            ->SetMargins(0, 2, kEdge, 2);
        layout.EndGroup();
        layout.AddSpace(kCaption, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(TEMPLATES_SAVE_CODE_SUMMARY, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kEdge, 0, kEdge, 3);
        layout.AddFrame(TEMPLATES_SAVE_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kEdge, 2, kEdge, 2);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // Added on top of the base result: a measured height of 200 becomes 320.
        rec->desired[1] += kListHeight;
        return result;
    }

    std::u16string Typed() const {
        // Zeroed, so the result is an empty string if the edit writes nothing.
        char16_t typed[ACCOUNT_TEMPLATE_NAME_CHARS + 1] = {};
        CtlEditGetText(Child(TEMPLATES_SAVE_CODE_NAME), typed, ACCOUNT_TEMPLATE_NAME_CHARS + 1);
        return typed;
    }
    TemplatesSelection Selection() const {
        // Id 0 with the template flag set means that nothing is selected. Starting from it, a list
        // that doesn't answer is not taken for a selected folder.
        TemplatesSelection s{0, 1};
        FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_GET_SELECTION, nullptr, &s);
        return s;
    }
    // A folder comes with its trailing backslash, as in "Deep\", which lets Save append the name
    // directly.
    std::u16string Folder() const {
        std::u16string folder;
        FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_GET_FOLDER, nullptr, &folder);
        return folder;
    }

    // Exactly one of Save and Open is shown. With data, "Ward 3" typed and no folder selected,
    // Save is enabled; with a folder selected, Open replaces it; without data, Save is shown but
    // disabled, whatever is selected.
    void UpdateButtons() {
        const FrameId save = Child(TEMPLATES_SAVE_CODE_SAVE), open = Child(TEMPLATES_SAVE_CODE_OPEN);
        const TemplatesSelection s = Selection();
        const bool folder = m_hasData && !s.isTemplate;
        FrameShow(open, folder);
        FrameShow(save, !folder);
        // A selection that is not a template and has id 0 is the ".." row, which gets Back. A real
        // folder has a nonzero id and gets Open.
        if (folder)
            CtlBtnSetCodedText(open, TextEncodeId(s.id ? TEXT_OPEN : TEXT_BACK));
        FrameEnable(save, !folder && m_hasData && !Typed().empty());
        // Showing one button and hiding the other changes what the layout has to place.
        FrameQueueLayout(m_frameId);
    }
    // The caption is the typed name if there is one, else a text with the character's name, else
    // the "no name" text. The last case covers data that came from a record.
    void UpdateSummary() {
        const FrameId summary = Child(TEMPLATES_SAVE_CODE_SUMMARY);
        const std::u16string typed = Typed();
        std::u16string caption;
        if (!typed.empty())
            caption = TextEncode(TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, typed.c_str())});
        else if (!m_sourceName.empty())
            caption = TextEncode(IsSkill() ? TEXT_CAPTION_SKILL : TEXT_CAPTION_EQUIP,
                                 {P::Coded(TEXT_PARAM_CODED1, m_sourceName.c_str())});
        else
            caption = TextEncodeId(TEXT_NO_NAME);
        // caption is a local string, so the pointer is good only for the duration of the send.
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_CAPTION, const_cast<char16_t*>(caption.c_str()), nullptr);
        // This message carries a template id in the pointer argument, so nullptr is id 0, no
        // template. The two messages below pass a real pointer to the data instead.
        if (!m_hasData)
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, nullptr, nullptr);
        else if (IsSkill())
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_SKILL, &m_skill, nullptr);
        else
            FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_EQUIP, &m_equip, nullptr);
    }
    void Update() {
        UpdateButtons();
        UpdateSummary();
    }

    // Hands the typed text to the list, which selects the matching row. A zero reply leaves
    // buttons and summary as they were.
    void FindTyped() {
        const std::u16string typed = Typed();
        bool emptyEdit = false;
        if (!FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_FIND_TYPED,
                       const_cast<std::u16string*>(&typed), &emptyEdit))
            return;
        // Set when the text named a folder: typing "deep\" selects Deep and empties the edit,
        // ready for a name inside that folder.
        if (emptyEdit)
            CtlEditSetText(Child(TEMPLATES_SAVE_CODE_NAME), u"");
        // Runs after the edit has been cleared, because both updates read the text again.
        Update();
    }
    void Save() {
        const std::u16string typed = Typed();
        AcctCliTemplateStore* store = TemplatesGetStore();
        // Without a name, data or store this returns with no chat line; the click handler closes
        // the dialog all the same.
        if (typed.empty() || !m_hasData || !store)
            return;
        // In folder "Deep\" the name "Inner" becomes "Deep\Inner". The chat line below reports
        // this joined name too.
        const std::u16string name = Folder() + typed;
        unsigned error = ACCOUNT_TEMPLATE_ERROR_NONE;
        const bool saved = IsSkill() ? AccountCliTemplateSaveSkill(store, 0, name.c_str(), m_skill, &error)
                                     : AccountCliTemplateSaveEquip(store, 0, name.c_str(), m_equip, &error);
        LogWrite(LOG_DEBUG, u"Templates: %s template \"%s\" %s", IsSkill() ? u"skill" : u"equipment", name.c_str(),
                 saved ? u"saved" : u"not saved");
        // error matters only when the save failed. A refused name such as "..." ends in the
        // general text, not the file one.
        const uint32_t text = saved                                    ? TEXT_SAVED
                              : error == ACCOUNT_TEMPLATE_ERROR_FILE ? TEXT_SAVE_FAILED_FILE
                                                                     : TEXT_SAVE_FAILED;
        TemplatesWorldGet().showMessage(
            TEMPLATES_CHAT_CHANNEL_RESULTS,
            TextEncode(text, {P::Coded(TEXT_PARAM_CODED1, TemplatesTypeText(0, m_type)),
                              P::Str(TEXT_PARAM_LITERAL1 + 1, name.c_str())}));
    }
    // Enter and the list's activation go through the button's own click, so they meet the same
    // checks in OnNotify as a mouse click.
    void Activate(uint32_t code) {
        FrameSend(Child(code), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }

    void OnEquipSpec(uint32_t inventory) {
        const TemplatesWorld& w = TemplatesWorldGet();
        // The message is a broadcast and may concern another inventory. Testing m_hasData first
        // means the first record taken stays: later equipment changes don't alter what will be
        // saved.
        if (m_hasData || !m_agent || IsSkill() || inventory != w.inventoryOf(m_agent))
            return;
        ItemEquipSpec spec{};
        // On failure m_hasData stays false, so a later broadcast for the same inventory gets
        // another try.
        if (!w.equipSpec(inventory, &spec) || !TemplatesEquipDataFromSpec(spec, &m_equip))
            return;
        m_hasData = true;
        Update();
    }
    void OnHeroLeft() {
        // Cleared first, so that an equipment record arriving after this is ignored by
        // OnEquipSpec.
        m_agent = 0;
        // Data already copied doesn't need the character any more and can still be saved, so no
        // tip is shown.
        if (m_hasData)
            return;
        TemplatesMakeLeftTip(m_frameId, TEMPLATES_SAVE_CODE_LEFT_TIP,
                             TextEncode(TEXT_HERO_LEFT, {P::Coded(TEXT_PARAM_CODED1, m_sourceName.c_str())}));
        FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_SET_TARGET, nullptr, nullptr);
        UpdateButtons();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == TEMPLATES_SAVE_CODE_NAME) {
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED)
                FindTyped();
            else if (rec->notifyId == CTL_EDIT_NOTIFY_ENTER)
                Activate(FrameIsShown(Child(TEMPLATES_SAVE_CODE_SAVE)) ? TEMPLATES_SAVE_CODE_SAVE
                                                                        : TEMPLATES_SAVE_CODE_OPEN);
            else if (rec->notifyId == CTL_EDIT_NOTIFY_ESCAPE)
                FrameSetFocus(0);
            return 1;
        }
        if (rec->childCode == TEMPLATES_SAVE_CODE_LIST) {
            if (rec->notifyId == TEMPLATES_LIST_NOTIFY_ACTIVATE) {
                // While a folder is selected Save is disabled, so activating such a row doesn't
                // save anything.
                Activate(TEMPLATES_SAVE_CODE_SAVE);
            } else if (rec->notifyId == TEMPLATES_LIST_NOTIFY_SELECTED) {
                const TemplatesSelection s = Selection();
                AcctCliTemplateStore* store = TemplatesGetStore();
                // Picking a template puts its name in the edit, ready to be overwritten, and
                // picking a folder empties the edit. Id 0, the ".." row or no selection, leaves
                // the text alone.
                if (s.isTemplate && s.id && store) {
                    const char16_t* name = AccountCliTemplateGetName(store, s.id);
                    CtlEditSetText(Child(TEMPLATES_SAVE_CODE_NAME), name ? name : u"");
                } else if (!s.isTemplate && s.id) {
                    CtlEditSetText(Child(TEMPLATES_SAVE_CODE_NAME), u"");
                }
                Update();
            } else if (rec->notifyId == TEMPLATES_LIST_NOTIFY_LEFT) {
                Update();
            }
            return 1;
        }
        // From here on only button clicks matter; other notifications go to the base.
        if (rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case TEMPLATES_SAVE_CODE_CLOSE:
            FrameDestroy(m_frameId);
            return 1;
        case TEMPLATES_SAVE_CODE_OPEN:
            FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_ENTER, nullptr, nullptr);
            // Entering a folder changes the selection, so Save may have to take the place of Open
            // again.
            Update();
            return 1;
        case TEMPLATES_SAVE_CODE_SAVE:
            // Activate sends clicks without looking at the button's state, so the state is tested
            // here.
            if (!FrameIsEnabled(Child(TEMPLATES_SAVE_CODE_SAVE)))
                return 1;
            Save();
            // The dialog closes whether or not the save worked; the chat line tells the outcome.
            FrameDestroy(m_frameId);
            return 1;
        case TEMPLATES_SAVE_CODE_REFRESH:
            FrameSend(Child(TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_REFRESH, nullptr, nullptr);
            return 1;
        default:
            return 1;
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_HERO_DEACTIVATED) {
            const auto* hero = static_cast<const CharHeroActive*>(data);
            if (hero && m_agent && hero->agent == m_agent)
                OnHeroLeft();
        } else if (hdr.msgId == ITEM_MSG_EQUIP_SPEC) {
            // data points to the inventory id; the equipment itself is fetched in OnEquipSpec.
            if (data)
                OnEquipSpec(*static_cast<const uint32_t*>(data));
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t TemplatesSaveDialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SaveDialog>(hdr, data, out);
}
