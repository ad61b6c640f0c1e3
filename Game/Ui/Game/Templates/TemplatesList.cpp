// The template list control and the template manager (see TemplatesList.h).
#include "Game/Ui/Game/Templates/TemplatesList.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Comm/CommCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/Templates/TemplatesCodeDialog.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"
#include "Game/Ui/Game/Templates/TemplatesPlaces.h"
#include "Game/Ui/Game/Templates/TemplatesRename.h"
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesTip.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <algorithm>
#include <string>

namespace {

// Name colours as picked by TemplatesEntry::Paint: the first pair is for ordinary rows, the second
// for rows whose model row carries an error.
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kColorError = 0xFFA0A0A0, kColorErrorSelected = 0xFFB4B4B4;
constexpr uint32_t kNameStyles = 0x20300, kNameLayoutFlags = 64, kPathTextStyle = 3;
constexpr uint32_t kButtonStyles = 0x40100, kViewStyles = 0x20200, kRenameDialogFlags = 65;
constexpr float kEntryHeight = 20, kNameIndent = 20;
constexpr float kWaitHalfSize = 24;
constexpr float kManageWidth = 370, kManageHeight = 200, kCaptionSpace = 12;

// Ids of entries in the game's text table, turned into coded text by TextEncodeId or TextEncode.
// They share no numbering with the child codes or the notification ids.
enum : uint32_t {
    TEXT_CLOSE = 40,
    TEXT_DELETE = 54202,
    TEXT_OPEN = 59775,
    TEXT_BACK = 27,
    TEXT_REFRESH = 59046,
    TEXT_RENAME = 63266,
    TEXT_DELETE_FAILED_FILE = 54100,
    TEXT_DELETE_FAILED = 54101,
    TEXT_DELETED = 54102,
};

// Indexed by template type. Each entry ends in a backslash because Rebuild appends the model's
// folder straight to it.
constexpr const char16_t* kTypeFolders[ACCOUNT_TEMPLATE_TYPES] = {u"Templates\\Skills\\", u"Templates\\Equipment\\"};

// The store in use, not owned here: it is either the caller's from TemplatesSetStore or points
// into s_installedStore, which does own its store.
AcctCliTemplateStore* s_store = nullptr;
const char16_t* (*s_userDataFolder)() = nullptr;
AcctCliTemplateStorePtr s_installedStore;  // the program's, for the whole run

// One folder or template of the list.
class TemplatesEntry : public CtlInstance {
public:
    // A copy, since the creation parameter points into the model's own rows, and those change
    // while the frame lives on.
    TemplatesListRow m_row{};
    // Only says how the row is painted. The selection that counts is the one in the list's
    // TemplatesListModel.
    bool m_selected = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_row = *reinterpret_cast<const TemplatesListRow*>(param);
        const FrameId name = FrameCreate(hdr.frameId, kNameStyles, 0, CtlTextProc, 0, u"TxtName");
        CtlTextSetTextFlags(name, kNameLayoutFlags);
        CtlTextSetText(name, m_row.name.c_str());
        Paint();
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
        FrameSetHeight(hdr.frameId, kEntryHeight);
    }
    // Two flags give four colours. A row with an error stays grey when selected, only in a lighter
    // shade, so it never looks like a usable template. Child 0 is the name text made in OnCreate,
    // so this can't run before that text exists.
    void Paint() {
        const uint32_t color = m_row.error ? (m_selected ? kColorErrorSelected : kColorError)
                                           : (m_selected ? kColorSelected : kColorNormal);
        CtlTextSetColor(FrameGetChild(m_frameId, 0), color);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(0, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(kNameIndent, 0, 4, 0);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base measures first and the height is then overwritten, so every row is 20 high
        // whatever its name would need; the width stays as the base left it.
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        rec->desired[1] = kEntryHeight;
        return result;
    }
    // A press of button 0 over the row asks the frame list to select it; the row doesn't select
    // itself but waits for the SELECT message. The second press of a double click sends a further
    // notification, which reaches TemplatesListCtl::OnNotify wrapped in CTL_FRAMELIST_NOTIFY_ITEM.
    // That one has to stay the last step: for a folder the list answers by clearing its rows, this
    // one among them.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
            if (rec->clickFlags & FRAME_CLICK_DOUBLE)
                FrameNotify(m_frameId, TEMPLATES_LIST_NOTIFY_SELECTED, 1, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    // The frame list's answer to a selection change. Both messages come through here, so the flag
    // is set from which of the two it was, and the name is repainted.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CTL_FRAMELIST_ITEM_MSG_DESELECT || hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT) {
            m_selected = hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT;
            Paint();
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The list control. The model holds the folder, the rows and the selection, and the frames are
// only a picture of it: whatever changes the model ends in Rebuild, which throws all entries away
// and makes them anew. Input comes from three sides: clicks through OnNotify, requests of the
// embedding window through OnMessage, and the store's broadcasts, also through OnMessage.
class TemplatesListCtl : public CtlInstance {
public:
    // Creating the first list can be what opens the store, as TemplatesGetStore does so on demand.
    // It may still return null.
    TemplatesListModel m_model{TemplatesGetStore()};
    // While set, OnNotify hands the frame list's notifications to the base and OnMessage drops the
    // store's broadcasts, so the control doesn't react to its own work.
    bool m_busy = false;  // the list itself is changing the store or the rows

    // The entries are children of the view's content frame, not of the view. Notifications from
    // them still arrive under the view's code, TEMPLATES_LIST_CODE_LIST, which is what OnNotify
    // compares with.
    FrameId List() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, TEMPLATES_LIST_CODE_LIST)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId view = FrameCreate(f, kViewStyles, TEMPLATES_LIST_CODE_LIST, UiCtlViewProc, 0, u"ListTemplates");
        const FrameId list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        FrameSubclass(list, CtlFrameListSelProc, 0);
        const FrameId path = FrameCreate(f, 0x100, TEMPLATES_LIST_CODE_PATH, CtlTextProc, 0, u"TxtPath");
        FrameSetTextStyle(path, kPathTextStyle);
        // Registered one by one here, but OnMessage recognises them as the range from ADDED to
        // CHANGED, so the two places have to be kept in step.
        for (uint32_t msg : {uint32_t(ACCOUNT_TEMPLATE_MSG_ADDED), uint32_t(ACCOUNT_TEMPLATE_MSG_REMOVED),
                             uint32_t(ACCOUNT_TEMPLATE_MSG_LOADED), uint32_t(ACCOUNT_TEMPLATE_MSG_CHANGED)})
            FrameRegisterMsg(f, msg);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The path takes its own height at the top and the list fills the rest. The wait box isn't
        // part of the layout; ShowWait positions it by hand.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(TEMPLATES_LIST_CODE_PATH, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(4, 4, 4, 4);
        layout.AddFrame(TEMPLATES_LIST_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }

    // The rows of the model as entries, the model's selection selected.
    void Rebuild() {
        // Clearing the list and selecting a row below would otherwise come back as selection
        // changes made by the player, and overwrite the model's selection in the middle of the
        // rebuild.
        m_busy = true;
        const FrameId list = List();
        CtlFrameListClear(list);
        for (const TemplatesListRow& row : m_model.Rows()) {
            const FrameId entry =
                CtlFrameListAddItem(list, 0, row.ChildCode(), TemplatesEntryProc, reinterpret_cast<uintptr_t>(&row));
            // Folders, ".." included, get no tip. The target goes along with the id so that the
            // tip can judge the template for the same character as the row.
            if (row.isTemplate && row.id) {
                const TemplatesTipParam tip{row.id, m_model.Target()};
                FrameSetTooltip(entry, 0, TemplatesTipProc, reinterpret_cast<uintptr_t>(&tip), sizeof(tip));
            }
        }
        // A child code is id * 2 + isTemplate: template 7 is 15, folder 3 is 6, and ".." (id 0,
        // not a template) is 0. The pair id 0 with isTemplate 1 means that nothing is selected, so
        // it is skipped here and code 1 is never asked for.
        const TemplatesSelection selection = m_model.Selection();
        if (selection.id || !selection.isTemplate)
            CtlFrameListSelectItem(list, selection.id * 2 + selection.isTemplate);
        m_busy = false;
        // The type may be out of range, for which the path is left empty and no wait box is shown.
        // In range, the skills type with the folder "Arena" reads "Templates\Skills\Arena".
        const unsigned type = m_model.Type();
        ShowWait(type);
        // The path below the user data folder: the absolute part is the
        // player's own and varies between machines.
        std::u16string shown = type < ACCOUNT_TEMPLATE_TYPES ? kTypeFolders[type] + m_model.Folder() : u"";
        CtlTextSetText(FrameGetChild(m_frameId, TEMPLATES_LIST_CODE_PATH), shown.c_str());
        FrameQueueLayout(m_frameId);
    }
    // The empty tip box over the list while the store has not read the type.
    void ShowWait(unsigned type) {
        // Called from every Rebuild, so it must bear repetition: the box is made only if it is
        // missing and destroyed only if it is there. When the store reports the type as loaded,
        // OnMessage fills the model and rebuilds, and this call then takes the box away.
        AcctCliTemplateStore* store = TemplatesGetStore();
        const bool waiting = type < ACCOUNT_TEMPLATE_TYPES && store && !AccountCliTemplateIsReady(store, type);
        const FrameId wait = FrameGetChild(m_frameId, TEMPLATES_LIST_CODE_WAIT);
        if (waiting && !wait) {
            const TemplatesWaitParam param{type, 0};
            const FrameId made = FrameCreate(m_frameId, 0, TEMPLATES_LIST_CODE_WAIT, TemplatesWaitProc,
                                             reinterpret_cast<uintptr_t>(&param), u"Wait");
            FrameSetLayer(made, 1);
            FrameSetPosition(made, {0, kWaitHalfSize, kWaitHalfSize, kWaitHalfSize, kWaitHalfSize});
        } else if (!waiting && wait) {
            FrameDestroy(wait);
        }
    }
    // Runs a change of the model with m_busy set, so that store broadcasts it may cause are
    // ignored, and then rebuilds once. The flag is a plain bool and not a count: a Change inside
    // another would clear it too early.
    template <typename F>
    void Change(F&& change) {
        m_busy = true;
        change();
        m_busy = false;
        Rebuild();
    }
    // The selection lives on this stack frame. A receiver has to copy what it needs during the
    // notification and must not keep the pointer.
    void NotifySelection() {
        const TemplatesSelection selection = m_model.Selection();
        FrameNotify(m_frameId, TEMPLATES_LIST_NOTIFY_SELECTED, reinterpret_cast<uintptr_t>(&selection), nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Selections made by Rebuild itself stop here too, so the parent hears nothing of them. A
        // window that sends a message changing the list has to ask for the new selection
        // afterwards, as TemplatesManage does.
        if (!rec || rec->childCode != TEMPLATES_LIST_CODE_LIST || m_busy)
            return FrameCallBase(hdr, rec, out);
        // Holds a child code for SELECTED and DESELECTED only. For ITEM the parameter is a pointer
        // to the entry's own notification record, and this value isn't used.
        const uint32_t code = uint32_t(rec->param);
        switch (rec->notifyId) {
        case CTL_FRAMELIST_NOTIFY_SELECTED:
            // Undoes the child code: 15 gives id 7 and isTemplate 1, 6 gives id 3 and isTemplate
            // 0.
            m_model.Select(code / 2, code % 2);
            NotifySelection();
            return 1;
        // The model keeps its selection here; only the parent is told, and only when a template
        // was left. A folder losing the selection passes silently.
        case CTL_FRAMELIST_NOTIFY_DESELECTED:
            if (code % 2)
                FrameNotify(m_frameId, TEMPLATES_LIST_NOTIFY_LEFT, code / 2, nullptr);
            return 1;
        case CTL_FRAMELIST_NOTIFY_ITEM: {
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            // The entry and the list use the same notification id with different parameters: from
            // an entry it means a double click, from the list to its parent it carries a
            // TemplatesSelection pointer.
            if (!inner || inner->notifyId != TEMPLATES_LIST_NOTIFY_SELECTED)
                return 1;
            if (inner->childCode % 2) {
                // Passes the whole child code, unlike LEFT, which passes the id: for template 7
                // this sends 15 and LEFT sends 7.
                FrameNotify(m_frameId, TEMPLATES_LIST_NOTIFY_ACTIVATE, inner->childCode, nullptr);
            } else {
                // Selected explicitly, so that EnterSelected works on the folder that was double
                // clicked whatever the selection was before. For ".." this is id 0, which leads to
                // the parent folder. The LEFT with 0 afterwards is needed because the rebuild
                // tells the parent nothing.
                m_model.Select(inner->childCode / 2, 0);
                Change([&] { m_model.EnterSelected(); });
                FrameNotify(m_frameId, TEMPLATES_LIST_NOTIFY_LEFT, 0, nullptr);
            }
            return 1;
        }
        default:
            return 1;
        }
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Some messages carry a number in the data pointer itself (SET_TARGET, SET_TYPE), others a
        // real pointer. This reading is valid for the first kind only.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
        // The two GET messages write through out without a check, so the sender must supply an
        // object of the right type.
        case TEMPLATES_LIST_MSG_GET_FOLDER:
            *static_cast<std::u16string*>(out) = m_model.Folder();
            return 1;
        case TEMPLATES_LIST_MSG_GET_SELECTION:
            *static_cast<TemplatesSelection*>(out) = m_model.Selection();
            return 1;
        case TEMPLATES_LIST_MSG_ENTER:
            Change([&] { m_model.EnterSelected(); });
            return 1;
        case TEMPLATES_LIST_MSG_REFRESH:
            Change([&] { m_model.Refresh(); });
            return 1;
        case TEMPLATES_LIST_MSG_SELECT: {
            const auto* selection = static_cast<const TemplatesSelection*>(data);
            m_model.Select(selection->id, selection->isTemplate);
            Rebuild();
            return 1;
        }
        case TEMPLATES_LIST_MSG_SET_TARGET:
            Change([&] { m_model.SetTarget(value); });
            return 1;
        case TEMPLATES_LIST_MSG_SET_TYPE:
            Change([&] { m_model.SetType(value); });
            return 1;
        // Rebuilds only if the typed name changed something, which spares the list a rebuild on
        // keystrokes without effect. The out flag is written in either case, and stays false when
        // there is no data.
        case TEMPLATES_LIST_MSG_FIND_TYPED: {
            bool empty = false;
            const bool changed = data && TemplatesListFindTyped(&m_model, *static_cast<const std::u16string*>(data), &empty);
            if (changed)
                Rebuild();
            if (out)
                *static_cast<bool*>(out) = empty;
            return changed ? 1 : 0;
        }
        default:
            break;
        }
        // The store's broadcasts, with data pointing to a single number: a template id for ADDED,
        // REMOVED and CHANGED, but the type for LOADED, which is the last branch. A load of
        // another type leaves the model's rows as they are.
        if (hdr.msgId >= ACCOUNT_TEMPLATE_MSG_ADDED && hdr.msgId <= ACCOUNT_TEMPLATE_MSG_CHANGED) {
            if (m_busy || !data)
                return 1;
            const uint32_t id = *static_cast<const uint32_t*>(data);
            if (hdr.msgId == ACCOUNT_TEMPLATE_MSG_ADDED)
                m_model.OnAdded(id);
            else if (hdr.msgId == ACCOUNT_TEMPLATE_MSG_REMOVED)
                m_model.OnRemoved(id);
            else if (hdr.msgId == ACCOUNT_TEMPLATE_MSG_CHANGED)
                m_model.OnChanged(id);
            else if (id == m_model.Type())
                m_model.Fill();
            Rebuild();
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The manager window around one TemplatesListCtl. It keeps no copy of the selection but asks the
// list for it whenever needed, and UpdateButtons sets the buttons from the answer. After anything
// that can move the selection UpdateButtons has to run again.
class TemplatesManage : public CtlInstance {
public:
    // Kept from tick to tick, as OnTick hands the same vector to TemplatesLogPlaces.
    std::vector<std::string> m_places;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        // A parameter outside the known types opens the skill templates.
        const unsigned type = param < ACCOUNT_TEMPLATE_TYPES ? unsigned(param) : ACCOUNT_TEMPLATE_TYPE_SKILL;
        const struct {
            uint32_t code, text;
            const char16_t* name;
        } buttons[] = {
            {TEMPLATES_MANAGE_CODE_CLOSE, TEXT_CLOSE, u"BtnClose"},
            {TEMPLATES_MANAGE_CODE_DELETE, TEXT_DELETE, u"BtnDelete"},
            {TEMPLATES_MANAGE_CODE_OPEN, TEXT_OPEN, u"BtnOpen"},
            {TEMPLATES_MANAGE_CODE_REFRESH, TEXT_REFRESH, u"BtnRefresh"},
            {TEMPLATES_MANAGE_CODE_RENAME, TEXT_RENAME, u"BtnRename"},
        };
        for (const auto& b : buttons)
            CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, b.code, UiCtlBtnProc, 0, b.name), TextEncodeId(b.text));
        const FrameId list = FrameCreate(f, 0, TEMPLATES_MANAGE_CODE_LIST, TemplatesListProc, 0, u"Templates");
        // Sent after creation, since the list starts without a parameter. The message rebuilds the
        // list silently, so the buttons are set by hand right after; that also needs all of them
        // to exist by then.
        FrameSend(list, TEMPLATES_LIST_MSG_SET_TYPE, reinterpret_cast<void*>(uintptr_t(type)), nullptr);
        UpdateButtons();
        FrameRegisterMsg(f, FRAME_MSG_TICK);
    }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        TemplatesLogPlaces(m_frameId,
                           {{TEMPLATES_MANAGE_CODE_CLOSE, "ManageClose"}, {TEMPLATES_MANAGE_CODE_OPEN, "ManageOpen"}},
                           TEMPLATES_MANAGE_CODE_LIST, &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // The button row is added first but placed at the far end, the bottom. Refresh sits at the
        // near side and the others at the far side. The list takes what is left between that row
        // and the caption space.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(TEMPLATES_MANAGE_CODE_REFRESH, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(8, 4, 4, 4);
        for (uint32_t code : {TEMPLATES_MANAGE_CODE_CLOSE, TEMPLATES_MANAGE_CODE_RENAME, TEMPLATES_MANAGE_CODE_DELETE,
                              TEMPLATES_MANAGE_CODE_OPEN})
            layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        // Below the dialog's caption.
        layout.AddSpace(kCaptionSpace, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
        layout.AddFrame(TEMPLATES_MANAGE_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // The wanted size is 370 by 200, cut to what is available: with 300 by 500 on offer the
        // result is 300 by 200.
        rec->desired[0] = std::min(rec->availableWidth, kManageWidth);
        rec->desired[1] = std::min(rec->availableHeight, kManageHeight);
        return 1;
    }

    TemplatesSelection Selection() const {
        // Starts as "nothing selected" (id 0, isTemplate 1), which stands if no list fills it in.
        TemplatesSelection selection{0, 1};
        FrameSend(Child(TEMPLATES_MANAGE_CODE_LIST), TEMPLATES_LIST_MSG_GET_SELECTION, nullptr, &selection);
        return selection;
    }
    // Delete and Open share a place: Open (Back for "..") while a folder is
    // selected, Delete otherwise, enabled with a template selected.
    void UpdateButtons() {
        // Four cases: ".." (0, 0) shows Back, folder 3 shows Open, template 7 shows Delete
        // enabled, and no selection (0, 1) shows Delete disabled.
        const TemplatesSelection s = Selection();
        const bool folder = !s.isTemplate;
        const FrameId open = Child(TEMPLATES_MANAGE_CODE_OPEN);
        FrameShow(Child(TEMPLATES_MANAGE_CODE_DELETE), !folder);
        FrameShow(open, folder);
        if (folder)
            CtlBtnSetCodedText(open, TextEncodeId(s.id ? TEXT_OPEN : TEXT_BACK));
        FrameEnable(Child(TEMPLATES_MANAGE_CODE_DELETE), !folder && s.id != 0);
        // A click without a selected template does nothing.
        FrameEnable(Child(TEMPLATES_MANAGE_CODE_RENAME), !folder);
        // Delete and Open may just have swapped visibility, so the row has to be laid out again.
        FrameQueueLayout(m_frameId);
    }
    // Deletes the selected template and reports the result in chat. The list isn't touched from
    // here: it follows the store's REMOVED broadcast. Its rebuild doesn't notify this window,
    // hence the UpdateButtons at the end.
    void Delete() {
        const TemplatesSelection s = Selection();
        AcctCliTemplateStore* store = TemplatesGetStore();
        if (!s.isTemplate || !s.id || !store)
            return;
        // Name and type are read before the deletion, as the id no longer leads to them
        // afterwards. The name is copied because the message still needs it once the store has
        // dropped the template.
        const char16_t* shown = AccountCliTemplateGetName(store, s.id);
        const std::u16string name = shown ? shown : u"";
        const unsigned type = AccountCliTemplateGetType(store, s.id);
        unsigned error = ACCOUNT_TEMPLATE_ERROR_NONE;
        const bool deleted = AccountCliTemplateDelete(store, s.id, &error);
        // Success, a failure with the file, or any other failure. All three texts take the same
        // parameters, the type's name and the template's name.
        const uint32_t text =
            deleted ? TEXT_DELETED : error == ACCOUNT_TEMPLATE_ERROR_FILE ? TEXT_DELETE_FAILED_FILE : TEXT_DELETE_FAILED;
        CommCliShowMessage(TEMPLATES_CHAT_CHANNEL_RESULTS,
                           TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1, TemplatesTypeText(0, type)),
                                             TextParam::Str(TEXT_PARAM_LITERAL1 + 1, name.c_str())}));
        UpdateButtons();
    }

    void OpenRename() {
        const TemplatesSelection s = Selection();
        // The Rename button stays enabled while nothing is selected, so that case ends here.
        if (!s.isTemplate || !s.id)
            return;
        // At most one rename dialog exists at a time, as OnNotify finds it by its child code.
        // Opening another replaces it.
        if (const FrameId old = Child(TEMPLATES_MANAGE_CODE_RENAME_DIALOG))
            FrameDestroy(old);
        const FrameId dialog = FrameCreate(m_frameId, 0x30, TEMPLATES_MANAGE_CODE_RENAME_DIALOG, TemplatesRenameProc,
                                           s.id, u"RenameTemplate");
        FrameSubclass(dialog, UiCtlDlgProc, kRenameDialogFlags);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Sorted by sender before the notification id is looked at, since ids have a meaning only
        // per sender. What is left after the dialog and the list are buttons, of which only clicks
        // matter.
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == TEMPLATES_MANAGE_CODE_RENAME_DIALOG) {
            // The dialog asks for the current folder. The request goes on to the list, which
            // writes the answer straight into the dialog's out string.
            if (rec->notifyId == TEMPLATES_RENAME_NOTIFY_FOLDER && out)
                FrameSend(Child(TEMPLATES_MANAGE_CODE_LIST), TEMPLATES_LIST_MSG_GET_FOLDER, nullptr, out);
            else if (rec->notifyId == TEMPLATES_RENAME_NOTIFY_DONE) {
                FrameDestroy(Child(TEMPLATES_MANAGE_CODE_RENAME_DIALOG));
                UpdateButtons();
            }
            return 1;
        }
        if (rec->childCode == TEMPLATES_MANAGE_CODE_LIST) {
            if (rec->notifyId == TEMPLATES_LIST_NOTIFY_LEFT || rec->notifyId == TEMPLATES_LIST_NOTIFY_SELECTED)
                UpdateButtons();
            return 1;
        }
        if (rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case TEMPLATES_MANAGE_CODE_CLOSE:
            // Destroys this very window, so nothing may use its members after this; the return
            // follows at once.
            FrameDestroy(m_frameId);
            return 1;
        case TEMPLATES_MANAGE_CODE_DELETE:
            Delete();
            return 1;
        case TEMPLATES_MANAGE_CODE_OPEN:
            // One message serves both captions: with ".." selected, entering it is the way back.
            FrameSend(Child(TEMPLATES_MANAGE_CODE_LIST), TEMPLATES_LIST_MSG_ENTER, nullptr, nullptr);
            UpdateButtons();
            return 1;
        case TEMPLATES_MANAGE_CODE_RENAME:
            OpenRename();
            return 1;
        case TEMPLATES_MANAGE_CODE_REFRESH:
            FrameSend(Child(TEMPLATES_MANAGE_CODE_LIST), TEMPLATES_LIST_MSG_REFRESH, nullptr, nullptr);
            UpdateButtons();
            return 1;
        default:
            return 1;
        }
    }
};

}  // namespace

// The store stays the caller's and has to outlive its use here. Setting null makes the next
// TemplatesGetStore open the installed one, if a folder function is known.
void TemplatesSetStore(AcctCliTemplateStore* store) {
    s_store = store;
}

AcctCliTemplateStore* TemplatesGetStore() {
    // Opened on first demand. If the folder is still null or empty nothing is stored, so a later
    // call tries again. A store given to TemplatesSetStore takes precedence, as this branch is
    // then skipped.
    if (!s_store && s_userDataFolder) {
        const char16_t* folder = s_userDataFolder();
        if (folder && folder[0]) {
            s_installedStore = AccountCliTemplateCreate(folder, TemplatesStoreBroadcast, nullptr);
            s_store = s_installedStore.get();
        }
    }
    return s_store;
}

void TemplatesInstall(const char16_t* (*userDataFolder)()) {
    // Only remembers the function; no folder is asked for and no file is read until
    // TemplatesGetStore is called.
    s_userDataFolder = userDataFolder;
    // The dialogs by their index, as the storage menu and the game view
    // know them: code, code, load, load, manager, save, save.
    const FrameProc procs[GM_INT_TEMPLATES_DIALOGS] = {TemplatesCodeDialogProc, TemplatesCodeDialogProc,
                                                       TemplatesLoadDialogProc, TemplatesLoadDialogProc,
                                                       TemplatesManageProc,     TemplatesSaveDialogProc,
                                                       TemplatesSaveDialogProc};
    // The index is the dialog's number, so the order of procs matters. A dialog added to the count
    // without an entry in the array would compile and register a null procedure.
    for (uint32_t dialog = 0; dialog < GM_INT_TEMPLATES_DIALOGS; ++dialog)
        GmViewRegisterWindowProc(TemplatesDialogToRegistry(dialog), procs[dialog]);
    GmDeckBuilderSetTemplateButton(TemplatesStorageMenuProc);
}

void TemplatesStoreBroadcast(uint32_t message, uint32_t value, void*) {
    // Sends the address of the parameter, which is why TemplatesListCtl::OnMessage reads the
    // number through data. The pointer is good only until this function returns.
    FrameBroadcast(message, &value, nullptr);
}

// The classes above are local to this file; these procedures are how other code creates their
// frames. TemplatesListCtl uses this one for its rows, passing a TemplatesListRow pointer as the
// creation parameter.
int32_t TemplatesEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TemplatesEntry>(hdr, data, out);
}

int32_t TemplatesListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TemplatesListCtl>(hdr, data, out);
}

int32_t TemplatesManageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TemplatesManage>(hdr, data, out);
}

// Lets other code send the TEMPLATES_LIST messages directly to the manager's list.
FrameId TemplatesManageGetList(FrameId window) {
    return FrameGetChild(window, TEMPLATES_MANAGE_CODE_LIST);
}
