// The template summary and its two sub-summaries (see TemplatesSummary.h).
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Ui::CLayout;

constexpr uint32_t UI_MSG_SECONDARY_PROFESSIONS_CHANGED = 0x1000004D;
constexpr uint32_t kTitleColor = 0xFFFFEAB8, kTitleTextStyle = 7;
// The tip variant is 0x300 with 0x1000 added, the bit both sub-summaries test in OnCreate to set
// m_tip.
constexpr uint32_t kSubStyles = 0x300, kSubTipStyles = 0x1300, kTextStyles = 0x20300;
constexpr float kIcon = 40, kTipIcon = 32, kPicture = 36, kLineGap = 2, kHalfLine = 8;
constexpr float kTipEquipWidth = 400, kButtonWidth = 100;

enum : uint32_t {
    TEXT_LITERAL = 8,
    TEXT_CODE = 59953,
    TEXT_LOAD_INVALID = 47349,
    TEXT_LOAD_FAILED = 47350,
    TEXT_LOAD_FILE = 47351,
};

// Applied to the text lines of a tip variant and to the whole summary when it is itself a tip.
void TakeNoMouse(FrameId frame) {
    FrameSetMouseFlags(frame, 0, 0xFFFFFFFFu);
}

FrameId MakeMarkup(FrameId parent, uint32_t code, const char16_t* name) {
    const FrameId text = FrameCreate(parent, kTextStyles, code, CtlTextMlProc, 0, name);
    return text;
}

// The skills, their attribute line and their profession line.
class SkillSummary : public CtlInstance {
public:
    // The last record applied. It starts zeroed, and SET_DATA compares against it, so an all-zero
    // first record causes no refresh; OnCreate has already drawn that state.
    AcctTemplateSkill m_data{};
    uint32_t m_target = 0;
    // Read once from the styles in OnCreate; it decides the icon size, the mouse flags and whether
    // icons get tooltips.
    bool m_tip = false;

    // Creates all children before calling Refresh, which looks them up by code. The icons take the
    // codes 0 to ACCOUNT_TEMPLATE_SKILLS - 1, so a skill's index is also its child code in the
    // layout and in Refresh.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        m_tip = FrameTestStyles(f, 0x1000) != 0;
        for (uint32_t i = 0; i < ACCOUNT_TEMPLATE_SKILLS; ++i) {
            const FrameId icon = FrameCreate(f, 0, i, GmCtlSkImageProc, 0, u"SkImage");
            if (!m_tip)
                FrameSetMouseFlags(icon, FRAME_MOUSE_DEFAULT, 0);
        }
        // Starts hidden; Refresh shows it once there is an attribute line.
        FrameShow(MakeMarkup(f, TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES, u"TxtAttributes"), false);
        MakeMarkup(f, TEMPLATES_SKILL_SUB_CODE_PROFESSION, u"TxtProfession");
        FrameRegisterMsg(f, UI_MSG_SECONDARY_PROFESSIONS_CHANGED);
        if (m_tip)
            for (uint32_t code : {TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES, TEMPLATES_SKILL_SUB_CODE_PROFESSION})
                TakeNoMouse(FrameGetChild(f, code));
        Refresh();
    }
    void BuildLayout(CLayout& layout) override {
        // Icons are 32 units square in a tip and 40 elsewhere, fixed so that the picture can't
        // change the row's size.
        const float icon = m_tip ? kTipIcon : kIcon;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TEMPLATES_SKILL_SUB_CODE_PROFESSION, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kLineGap);
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        for (uint32_t i = 0; i < ACCOUNT_TEMPLATE_SKILLS; ++i)
            layout.AddFrame(i, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetDims({icon, icon}, CLayout::DIMS_FIXED);
        layout.EndGroup();
        layout.EndGroup();
    }

    // Kept apart from Refresh because a new target or a change of secondary professions affects
    // this line alone, not the icons.
    void RefreshProfession() {
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, TEMPLATES_SKILL_SUB_CODE_PROFESSION),
                              TemplatesSkillProfessionLine(m_target, m_data));
        FrameQueueLayout(m_frameId);
    }
    void Refresh() {
        const bool competitive = TemplatesMapIsCompetitive(), sealed = TemplatesMapIsSealedDeck();
        for (uint32_t i = 0; i < ACCOUNT_TEMPLATE_SKILLS; ++i) {
            const FrameId icon = FrameGetChild(m_frameId, i);
            // The skill shown can depend on the kind of map. The result goes only to the icon and
            // its tooltip and is not written back to m_data.
            const uint32_t skill = TemplatesShownSkill(m_data.skill[i], competitive, sealed);
            GmCtlSkImageSetSkill(icon, skill);
            if (m_tip)
                continue;
            // The skill's name until the skill tooltip exists.
            const ConstSkillData* data = skill && skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
            // Null for an empty slot (0) and for an id of SKILLS or more, so the table is not
            // asked for an id outside its range.
            if (data) {
                const TextCodedString tip = TextEncodeId(data->nameTextId);
                // The size is in bytes and covers one word more than the length, for the
                // terminator: a length of 3 passes 4 * sizeof(TextWord).
                FrameSetTooltip(icon, 0, UiTipProc, reinterpret_cast<uintptr_t>(tip),
                                (TextCodedLength(tip) + 1) * sizeof(TextWord));
            } else {
                // The icon frames are reused from one template to the next, so an emptied slot
                // would otherwise keep the previous skill's name.
                FrameClearTooltip(icon);
            }
        }
        const FrameId attributes = FrameGetChild(m_frameId, TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES);
        const TextCodedString line = TemplatesAttributeLine(m_data);
        if (line)
            CtlTextMlSetCodedText(attributes, line);
        // Without a line the frame is hidden and its old text left in place; the next line
        // replaces it before the frame is shown again.
        FrameShow(attributes, line != nullptr);
        // Comes last because it also queues the layout that takes in the attribute line's new
        // visibility.
        RefreshProfession();
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case TEMPLATES_SUB_MSG_SET_TARGET:
            // The agent id is carried in the pointer itself and must not be dereferenced.
            m_target = uint32_t(reinterpret_cast<uintptr_t>(data));
            RefreshProfession();
            return 1;
        case TEMPLATES_SUB_MSG_SET_DATA:
            // Data must point to a whole AcctTemplateSkill, since all its bytes are compared and
            // copied. A null pointer or an identical record is accepted without a redraw.
            if (data && memcmp(data, &m_data, sizeof(m_data)) != 0) {
                memcpy(&m_data, data, sizeof(m_data));
                Refresh();
            }
            return 1;
        case UI_MSG_SECONDARY_PROFESSIONS_CHANGED:
            // The broadcast's first word is the agent whose professions changed; other agents are
            // ignored.
            if (data && *static_cast<const uint32_t*>(data) == m_target)
                RefreshProfession();
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// The armour's profession line and one row per piece.
class EquipSummary : public CtlInstance {
public:
    AcctTemplateEquip m_data{};
    uint32_t m_target = 0;
    bool m_tip = false;

    // Child code of a piece's upgrade picture: row 2 has its first upgrade at 2 + step and its
    // second at 2 + 2 * step. The codes stay distinct from the rows only while the step is at
    // least ACCOUNT_TEMPLATE_ITEMS.
    static uint32_t Upgrade(uint32_t row, unsigned i) { return row + TEMPLATES_EQUIP_SUB_UPGRADE_STEP * (i + 1); }

    // Creates every picture the largest template can need, all hidden. Later refreshes only show,
    // hide and fill them, so no frame is made or destroyed when the data changes.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        m_tip = FrameTestStyles(f, 0x1000) != 0;
        FrameShow(MakeMarkup(f, TEMPLATES_EQUIP_SUB_CODE_PROFESSION, u"TxtProfession"), false);
        const uint32_t pictureStyles = m_tip ? uint32_t(GM_CTL_ITEM_IMAGE_NO_TIP) : 0u;
        // Rows count from 1, so item e of the data belongs to child code e + 1.
        for (uint32_t row = 1; row <= ACCOUNT_TEMPLATE_ITEMS; ++row) {
            FrameShow(FrameCreate(f, pictureStyles, row, GmCtlItemImageProc, 0, u"ItemImage"), false);
            for (unsigned i = 0; i < ACCOUNT_TEMPLATE_UPGRADES; ++i)
                FrameShow(FrameCreate(f, pictureStyles, Upgrade(row, i), GmCtlItemImageProc, 0, u"UpgradeImage"),
                          false);
        }
        if (m_tip)
            TakeNoMouse(FrameGetChild(f, TEMPLATES_EQUIP_SUB_CODE_PROFESSION));
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TEMPLATES_EQUIP_SUB_CODE_PROFESSION, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, kLineGap, 0, 0);
        // Each row holds the piece followed by its upgrades, all 36 units square.
        for (uint32_t row = 1; row <= ACCOUNT_TEMPLATE_ITEMS; ++row) {
            layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            layout.AddFrame(row, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetDims({kPicture, kPicture}, CLayout::DIMS_FIXED);
            for (unsigned i = 0; i < ACCOUNT_TEMPLATE_UPGRADES; ++i)
                layout.AddFrame(Upgrade(row, i), CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                    ->SetDims({kPicture, kPicture}, CLayout::DIMS_FIXED);
            layout.EndGroup();
        }
        layout.EndGroup();
    }

    void RefreshProfession() {
        const FrameId line = FrameGetChild(m_frameId, TEMPLATES_EQUIP_SUB_CODE_PROFESSION);
        TextCodedString text = nullptr;
        // The text is used only when the call returns true; otherwise the line is hidden.
        const bool shown = TemplatesEquipProfessionLine(m_target, m_data, &text);
        if (shown)
            CtlTextMlSetCodedText(line, text);
        FrameShow(line, shown);
        FrameQueueLayout(m_frameId);
    }
    // Runs in two passes: the first fills a row for each item in the data, the second hides the
    // rows left over from a longer template.
    void Refresh() {
        RefreshProfession();
        uint32_t row = 1;
        // The second bound keeps an itemCount above the array's size from reading past it. The row
        // advances for skipped items too, so if item 1 is not shown row 2 is hidden and item 2
        // still uses row 3.
        for (uint32_t e = 0; e < m_data.itemCount && e < ACCOUNT_TEMPLATE_ITEMS; ++e, ++row) {
            const AcctTemplateItem& item = m_data.item[e];
            // Rings and the like (slots 7 and 8) are not part of a template's look.
            const bool shown = item.pvpItem != 0 && item.slot < 7;
            FrameShow(FrameGetChild(m_frameId, row), shown);
            if (shown) {
                // Three words: dye, id and the kind of id. Upgrades use the same message with dye
                // 0 and GM_CTL_ITEM_UNLOCK as the kind.
                uint32_t picture[3] = {item.dyeColor, item.pvpItem, GM_CTL_ITEM_PVP};
                FrameSend(FrameGetChild(m_frameId, row), GM_CTL_ITEM_IMAGE_MSG_SET_ITEM, picture, nullptr);
            }
            for (unsigned i = 0; i < ACCOUNT_TEMPLATE_UPGRADES; ++i) {
                const FrameId upgrade = FrameGetChild(m_frameId, Upgrade(row, i));
                // An upgrade needs its piece to be shown, so hiding a piece hides its whole row.
                const bool has = shown && i < item.upgradeCount;
                FrameShow(upgrade, has);
                if (has) {
                    uint32_t picture[3] = {0, item.upgrade[i], GM_CTL_ITEM_UNLOCK};
                    FrameSend(upgrade, GM_CTL_ITEM_IMAGE_MSG_SET_ITEM, picture, nullptr);
                }
            }
        }
        // Goes on from where the first loop stopped: with 3 items the row is 4, and rows 4 and up
        // are hidden with their upgrades.
        for (; row <= ACCOUNT_TEMPLATE_ITEMS; ++row) {
            FrameShow(FrameGetChild(m_frameId, row), false);
            for (unsigned i = 0; i < ACCOUNT_TEMPLATE_UPGRADES; ++i)
                FrameShow(FrameGetChild(m_frameId, Upgrade(row, i)), false);
        }
        FrameQueueLayout(m_frameId);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case TEMPLATES_SUB_MSG_SET_TARGET:
            m_target = uint32_t(reinterpret_cast<uintptr_t>(data));
            RefreshProfession();
            return 1;
        case TEMPLATES_SUB_MSG_SET_DATA:
            // As in the skill summary, a null or byte-identical record changes nothing; otherwise
            // data must be a full AcctTemplateEquip.
            if (data && memcmp(data, &m_data, sizeof(m_data)) != 0) {
                memcpy(&m_data, data, sizeof(m_data));
                Refresh();
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// Shows one template of either type with a title, an optional code button and an error line. The
// template comes either from the store by id or from a record handed in, and a non-zero
// m_templateId marks the first case. Setters update the state and, apart from the name, go through
// Refresh, which passes the target and data on to the sub-summary. The children are made and
// destroyed as they are needed.
class Summary : public CtlInstance {
public:
    uint32_t m_target = 0;
    uint32_t m_active = ACCOUNT_TEMPLATE_TYPES;  // nothing shown
    // Both records persist side by side and m_active says which one counts; the other may still
    // hold an earlier template.
    AcctTemplateEquip m_equip{};
    AcctTemplateSkill m_skill{};
    uint32_t m_templateId = 0;
    // Either one replaces the stored template's name as the title, and the caption wins over the
    // name. The name is plain text that Refresh encodes, while the caption must already be coded
    // text.
    std::u16string m_name, m_caption;
    bool m_codeButton = false, m_tip = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // Makes no children: the sub-summary and button come from SetActive, the title and error from
    // Show.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        m_codeButton = FrameTestStyles(hdr.frameId, TEMPLATES_SUMMARY_STYLE_CODE_BUTTON) != 0;
        m_tip = FrameTestStyles(hdr.frameId, TEMPLATES_SUMMARY_STYLE_TIP) != 0;
        if (m_tip)
            TakeNoMouse(hdr.frameId);
        FrameRegisterMsg(hdr.frameId, ACCOUNT_TEMPLATE_MSG_CHANGED);
    }
    // Rows are added by child code, for children that may not exist at the moment, so the order on
    // screen does not depend on when each is created.
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(TEMPLATES_SUMMARY_CODE_TITLE, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        for (uint32_t code : {TEMPLATES_SUMMARY_CODE_SKILL, TEMPLATES_SUMMARY_CODE_EQUIP})
            layout.AddFrame(code, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(0, 0, 0, kLineGap);
        layout.AddFrame(TEMPLATES_SUMMARY_CODE_ERROR, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kHalfLine);
        CLayout::SizeNode* button =
            layout.AddFrame(TEMPLATES_SUMMARY_CODE_BUTTON, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        button->SetMargins(0, 0, 0, kHalfLine);
        button->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // The base measure comes first and is only ever widened: in an equipment tip 250 becomes
        // 400, while 450 stays as it is.
        if (m_tip && m_active == ACCOUNT_TEMPLATE_TYPE_EQUIP)
            rec->desired[0] = std::max(rec->desired[0], kTipEquipWidth);
        return result;
    }

    // Swaps the sub-summary when the type changes and keeps the code button in step. A new
    // sub-summary starts with no target and zeroed data, so a Refresh has to follow to fill it.
    // ACCOUNT_TEMPLATE_TYPES removes both the sub-summary and the button.
    void SetActive(uint32_t type) {
        if (type != m_active) {
            for (uint32_t code : {TEMPLATES_SUMMARY_CODE_SKILL, TEMPLATES_SUMMARY_CODE_EQUIP})
                if (const FrameId old = Child(code))
                    FrameDestroy(old);
            m_active = type;
            // A tip hands its tip style down, so the sub-summary also uses its tip form.
            const uint32_t styles = m_tip ? kSubTipStyles : kSubStyles;
            if (type == ACCOUNT_TEMPLATE_TYPE_SKILL)
                FrameCreate(m_frameId, styles, TEMPLATES_SUMMARY_CODE_SKILL, TemplatesSkillSummaryProc, 0,
                            u"SkillSummary");
            else if (type == ACCOUNT_TEMPLATE_TYPE_EQUIP)
                FrameCreate(m_frameId, styles, TEMPLATES_SUMMARY_CODE_EQUIP, TemplatesEquipSummaryProc, 0,
                            u"EquipSummary");
        }
        if (!m_codeButton)
            return;
        const FrameId button = Child(TEMPLATES_SUMMARY_CODE_BUTTON);
        // The button exists only while a template is shown. This runs even if the type is
        // unchanged, and the test for an existing button prevents a second one.
        if (type < ACCOUNT_TEMPLATE_TYPES && !button) {
            const FrameId made = FrameCreate(m_frameId, 0x40100, TEMPLATES_SUMMARY_CODE_BUTTON, UiCtlBtnProc, 0,
                                             u"BtnCode");
            CtlBtnSetCodedText(made, TextEncodeId(TEXT_CODE));
        } else if (type >= ACCOUNT_TEMPLATE_TYPES && button) {
            FrameDestroy(button);
        }
    }

    // Reloads a stored template if there is an id, then settles the title, feeds the sub-summary
    // and updates the two text lines. With an id of 0 the store is not read, and the record and
    // active type stay as the caller set them.
    void Refresh() {
        std::u16string title, error;
        if (m_templateId) {
            AcctCliTemplateStore* store = TemplatesGetStore();
            const char16_t* name = store ? AccountCliTemplateGetName(store, m_templateId) : nullptr;
            title = TextEncode(TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, name ? name : u"")});
            // Without a store the type is out of range, so neither load below runs and the summary
            // shows an error instead.
            const unsigned type = store ? AccountCliTemplateGetType(store, m_templateId) : ACCOUNT_TEMPLATE_TYPES;
            // The error reported when no load is attempted, as for an id whose type is neither
            // skill nor equipment; it selects text 47351.
            unsigned code = ACCOUNT_TEMPLATE_ERROR_FILE;
            bool loaded = false;
            if (type == ACCOUNT_TEMPLATE_TYPE_SKILL)
                loaded = AccountCliTemplateGetSkill(store, m_templateId, &m_skill, &code);
            else if (type == ACCOUNT_TEMPLATE_TYPE_EQUIP)
                loaded = AccountCliTemplateGetEquip(store, m_templateId, &m_equip, &code);
            if (loaded) {
                SetActive(type);
            } else {
                error = TextEncodeId(code == ACCOUNT_TEMPLATE_ERROR_INVALID_CODE ? TEXT_LOAD_INVALID
                                     : code == ACCOUNT_TEMPLATE_ERROR_FILE       ? TEXT_LOAD_FILE
                                                                                 : TEXT_LOAD_FAILED);
                // A failed load removes the sub-summary and button, so the error never stands
                // beside an earlier template.
                SetActive(ACCOUNT_TEMPLATE_TYPES);
            }
        }
        if (!m_name.empty())
            title = TextEncode(TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str())});
        // Reached for both sources. The sub-summary skips a record it already holds, so sending it
        // on every refresh does not redraw the pictures.
        if (m_active < ACCOUNT_TEMPLATE_TYPES) {
            const FrameId sub = Child(m_active == ACCOUNT_TEMPLATE_TYPE_SKILL ? TEMPLATES_SUMMARY_CODE_SKILL
                                                                              : TEMPLATES_SUMMARY_CODE_EQUIP);
            FrameSend(sub, TEMPLATES_SUB_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(m_target)), nullptr);
            FrameSend(sub, TEMPLATES_SUB_MSG_SET_DATA,
                      m_active == ACCOUNT_TEMPLATE_TYPE_SKILL ? static_cast<void*>(&m_skill) : &m_equip, nullptr);
        }
        if (!m_caption.empty())
            title = m_caption;
        // An empty error removes the line, so one from an earlier failed load goes away on the
        // next good one.
        Show(TEMPLATES_SUMMARY_CODE_ERROR, error, [&](FrameId parent) {
            const FrameId made = MakeMarkup(parent, TEMPLATES_SUMMARY_CODE_ERROR, u"TxtError");
            if (m_tip)
                TakeNoMouse(made);
            return made;
        });
        Show(TEMPLATES_SUMMARY_CODE_TITLE, title, [&](FrameId parent) {
            const FrameId made = FrameCreate(parent, 0x100, TEMPLATES_SUMMARY_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
            FrameSetTextStyle(made, kTitleTextStyle);
            CtlTextSetColor(made, kTitleColor);
            if (m_tip)
                TakeNoMouse(made);
            return made;
        });
        FrameQueueLayout(m_frameId);
    }
    // Keeps a text child only while it has text: an empty string destroys it, and otherwise it is
    // made on first use by the callable and reused afterwards.
    template <typename Make>
    void Show(uint32_t code, const std::u16string& coded, Make&& make) {
        FrameId child = Child(code);
        if (coded.empty()) {
            if (child)
                FrameDestroy(child);
            return;
        }
        if (!child)
            child = make(m_frameId);
        // The setter must match the control that was created: the title is a plain text control,
        // the error line a markup one.
        if (code == TEMPLATES_SUMMARY_CODE_TITLE)
            CtlTextSetCodedText(child, coded.c_str());
        else
            CtlTextMlSetCodedText(child, coded.c_str());
    }

    // The code button: the shown template as a code for the code dialog.
    void OpenCode() {
        TArray<char16_t> code;
        // Encodes the record held here, not the stored template, so it works equally for data
        // given without an id. With nothing shown the result is false and the code stays empty.
        const bool encoded = m_active == ACCOUNT_TEMPLATE_TYPE_SKILL   ? AccountCliTemplateSkillEncode(m_skill, &code)
                             : m_active == ACCOUNT_TEMPLATE_TYPE_EQUIP ? AccountCliTemplateEquipEncode(m_equip, &code)
                                                                       : false;
        // The count is tested before the pointer is used, and a failed encoding gives an empty
        // string.
        const std::u16string codeText = encoded && code.Count() ? std::u16string(code.Ptr()) : std::u16string();
        const FrameId titleFrame = Child(TEMPLATES_SUMMARY_CODE_TITLE);
        // Read back from the title frame, so the dialog gets the title as displayed, whether it
        // came from the caption, the name or the store.
        const std::u16string title = titleFrame ? CtlTextGetText(titleFrame) : std::u16string();
        // Holds pointers into the two local strings, which end with this call; a listener that
        // keeps the code or title must copy it during the broadcast. The agent is sent as 0.
        TemplatesCodeOpen open{0, m_active, codeText.c_str(), {}, title.c_str()};
        FrameBroadcast(UI_MSG_TEMPLATES_CODE_OPEN, &open, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Only a click on the code button is handled; all other notifications go on to the base.
        if (rec && rec->childCode == TEMPLATES_SUMMARY_CODE_BUTTON && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            OpenCode();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The same argument read as a number, which is meaningful only for the target and template
        // messages; the others use data as a pointer.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
        case TEMPLATES_SUMMARY_MSG_SET_CAPTION: {
            // Null clears the caption. The text is copied, so the sender's buffer need not outlive
            // the message.
            const std::u16string caption = data ? static_cast<const char16_t*>(data) : u"";
            if (caption != m_caption) {
                m_caption = caption;
                Refresh();
            }
            return 1;
        }
        case TEMPLATES_SUMMARY_MSG_SET_NAME:
            // Stored without a refresh, so the name appears with the next message that refreshes;
            // send it before the template or data it belongs to.
            m_name = data ? static_cast<const char16_t*>(data) : u"";
            return 1;
        case TEMPLATES_SUMMARY_MSG_SET_TARGET:
            if (value != m_target) {
                m_target = value;
                Refresh();
            }
            return 1;
        case TEMPLATES_SUMMARY_MSG_SET_EQUIP:
        case TEMPLATES_SUMMARY_MSG_SET_SKILL:
            if (!data)
                return 1;
            // Must be cleared before Refresh, which would otherwise load the stored template and
            // could replace the record just copied.
            m_templateId = 0;
            if (hdr.msgId == TEMPLATES_SUMMARY_MSG_SET_EQUIP)
                memcpy(&m_equip, data, sizeof(m_equip));
            else
                memcpy(&m_skill, data, sizeof(m_skill));
            // Refresh does not choose the type when the id is 0, so it has to be set here first.
            SetActive(hdr.msgId == TEMPLATES_SUMMARY_MSG_SET_EQUIP ? ACCOUNT_TEMPLATE_TYPE_EQUIP
                                                                   : ACCOUNT_TEMPLATE_TYPE_SKILL);
            Refresh();
            return 1;
        case TEMPLATES_SUMMARY_MSG_SET_TEMPLATE:
            // Id 0 has to clear the view here because Refresh leaves the active type alone without
            // an id. An unchanged id still refreshes, which rereads the store and picks up a name
            // sent just before.
            if (value != m_templateId) {
                m_templateId = value;
                if (!value)
                    SetActive(ACCOUNT_TEMPLATE_TYPES);
            }
            Refresh();
            return 1;
        case ACCOUNT_TEMPLATE_MSG_CHANGED:
            // The first word is the changed template's id; only the one shown from the store is
            // reloaded. The message goes on to the base in either case.
            if (data && m_templateId && *static_cast<const uint32_t*>(data) == m_templateId)
                Refresh();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t TemplatesSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Summary>(hdr, data, out);
}

// Also the procedure SetActive gives the skill child it creates, as the next one is for the
// equipment child.
int32_t TemplatesSkillSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillSummary>(hdr, data, out);
}

int32_t TemplatesEquipSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<EquipSummary>(hdr, data, out);
}
