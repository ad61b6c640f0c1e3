// The alliance tab, its list and entries (see GuildAlliancePage.h).
#include "Game/Ui/Game/Guild/GuildAlliancePage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Guild/GuildAllianceModel.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiTabard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Builds the alliance tab from nested frames: the page owns the model and the selection, the list
// turns the model into rows, and an entry shows one guild. Data goes down as messages, from
// Refresh through kListMsgSync to kEntryMsgSet, while clicks come back up as notifications
// carrying a guild id. Guild broadcasts change the model first and refresh afterwards, so rows and
// buttons are derived from it and not edited in place. Remove, leave and cancel pass through a
// confirmation before a transaction begins, and a pending transaction blocks the next one.
constexpr uint32_t kTextStyles = 0x90100, kButtonStyles = 0x40100, kConfirmStyles = 0x254000;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kTextRemove = 507, kTextLeave = 565, kTextLeaveHall = 512, kTextCancel = 509, kTextTravel = 508;
constexpr uint32_t kTextConfirmRemove = 612, kTextConfirmLeave = 597, kTextConfirmCancel = 1850;
constexpr uint32_t kTextYes = 25, kTextNo = 26;
constexpr uint32_t kMapTypeHall = 4, kRegionNoTravel = 1;
// The list derives its layout from these heights alone: a group with a header and two entries
// takes 20 + 40 + 40 = 100 units, plus the hint and the invite edit where they are shown.
constexpr float kRowHeight = 20, kEntryHeight = 40, kButtonWidth = 150, kButtonHeight = GUILD_BUTTON_HEIGHT;
constexpr float kTabardWidth = 64, kTabardHeight = 80, kEntryTabardWidth = 32;
// Child codes of the list's rows.
constexpr uint32_t kHeaderCodes = 0x100, kHintCodes = 0x200, kInviteEditCode = 0x300, kEntryCodes = 0x1000;
constexpr uint32_t kListMsgSync = 84;      // data: const SyncRequest*
constexpr uint32_t kEntryMsgSet = 86;      // data: const GuildAllianceItem*
// The value travels in the data pointer itself, so a null pointer means "not selected" and must
// not be rejected as missing data.
constexpr uint32_t kEntryMsgSelect = 87;   // data: selected flag as a value
constexpr uint32_t kPageMsgGetModel = 96;  // out: const GuildAllianceModel*
constexpr uint32_t kPageMsgGetState = 97;  // out: uint32_t[2] {selected, pending}
// Buttons from the right.
constexpr uint32_t kButtonOrder[] = {GUILD_ALLIANCE_BTN_TRAVEL, GUILD_ALLIANCE_BTN_LEAVE_HALL, GUILD_ALLIANCE_BTN_LEAVE,
                                     GUILD_ALLIANCE_BTN_REMOVE, GUILD_ALLIANCE_BTN_CANCEL};

// Payload of kListMsgSync. It sits on the sender's stack and points at the page's own model, so
// the list may use it only while handling the message.
struct SyncRequest {
    const GuildAllianceModel* model;
    uint32_t selected;
};

// Packs a small number into the data pointer of a message. The receiver tests or converts the
// pointer and must not dereference it.
void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// Asked once, when the page is created. Later code looks for the button as a child frame instead,
// so the answer does not change during the page's life.
bool HallButton() {
    const GuildWorld& w = GuildWorldGet();
    return w.mapType() == kMapTypeHall && !GuildCliHasFlag2(0);
}

// Shared by the entries and the page's leader tabard. Guild id 0 and a guild without a known cape
// both hide the tabard; the set message is sent only with a cape, so the receiver is not handed a
// null one from here.
void ShowCape(FrameId tabard, uint32_t guildId) {
    const GuildCape* cape = guildId ? GuildCliGetCape(guildId) : nullptr;
    const UiTabardRequest request{0, cape};
    if (cape)
        FrameSend(tabard, UI_TABARD_MSG_SET, const_cast<UiTabardRequest*>(&request), nullptr);
    FrameShow(tabard, cape != nullptr);
}

class Entry : public CtlInstance {
public:
    // Kept from the last Set, so that a mouse press can name the guild without asking the model.
    // It is 0 until the first Set.
    uint32_t m_guildId = 0;

    // Makes the children empty; the texts and the cape come with the kEntryMsgSet that the list
    // sends right after creating the entry.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const UiTabardRequest none{0, nullptr};
        FrameCreate(f, 0, GUILD_ALLIANCE_ENTRY_CODE_TABARD, UiTabardProc, reinterpret_cast<uintptr_t>(&none),
                    u"Tabard");
        FrameCreate(f, kTextStyles, GUILD_ALLIANCE_ENTRY_CODE_FACTION, CtlTextProc, 0, u"TxtFaction");
        FrameCreate(f, kTextStyles, GUILD_ALLIANCE_ENTRY_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
        FrameCreate(f, kTextStyles, GUILD_ALLIANCE_ENTRY_CODE_JOIN_DATE, CtlTextProc, 0, u"TxtJoinDate");
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // Can be called repeatedly on the same entry: each child is overwritten or hidden, so nothing
    // of an earlier item stays visible. An item without a join text hides the date.
    void Set(const GuildAllianceItem& item) {
        m_guildId = item.guildId;
        // A guild the client has no record of yet gets an empty title; the
        // record's arrival sets the entry again.
        GuildSetTextOrNone(Child(GUILD_ALLIANCE_ENTRY_CODE_TITLE), GuildAllianceTitleText(item.guildId));
        CtlTextSetCodedText(Child(GUILD_ALLIANCE_ENTRY_CODE_FACTION), GuildAllianceFactionText(item.guildId));
        const TextCodedString join = GuildAllianceJoinText(item);
        FrameShow(Child(GUILD_ALLIANCE_ENTRY_CODE_JOIN_DATE), join != nullptr);
        GuildSetTextOrNone(Child(GUILD_ALLIANCE_ENTRY_CODE_JOIN_DATE), join);
        ShowCape(Child(GUILD_ALLIANCE_ENTRY_CODE_TABARD), item.guildId);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The y axis points up, so y0 is the bottom edge. In a row 40 high, half is 20: the title
        // takes the upper 20 units, and the faction and join date share the lower 20.
        const float width = rec->x1 - rec->x0, half = (rec->y1 - rec->y0) / 2;
        // The clamp keeps the width from going negative in a row narrower than the tabard: a width
        // of 20 gives 20 - 32 = -12, which becomes 0.
        const float textX = rec->x0 + kEntryTabardWidth, textWidth = std::max(0.0f, width - kEntryTabardWidth);
        FrameSetRect(Child(GUILD_ALLIANCE_ENTRY_CODE_TABARD), {rec->x0, rec->y0}, {kEntryTabardWidth, 2 * half});
        FrameSetRect(Child(GUILD_ALLIANCE_ENTRY_CODE_TITLE), {textX, rec->y0 + half}, {textWidth, half});
        FrameSetRect(Child(GUILD_ALLIANCE_ENTRY_CODE_FACTION), {textX, rec->y0}, {textWidth / 2, half});
        FrameSetRect(Child(GUILD_ALLIANCE_ENTRY_CODE_JOIN_DATE), {textX + textWidth / 2, rec->y0},
                     {textWidth / 2, half});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kEntryMsgSet && data) {
            Set(*static_cast<const GuildAllianceItem*>(data));
            return 1;
        }
        // Data is not checked here, because null is the valid value for an unselected entry.
        if (hdr.msgId == kEntryMsgSelect) {
            CtlTextSetColor(Child(GUILD_ALLIANCE_ENTRY_CODE_TITLE), data ? kColorSelected : kColorNormal);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && rec->over) {
            // A selection runs through the list to the page, whose Refresh makes the list destroy
            // its rows, this entry among them. Members must therefore not be used after this call;
            // the handler just returns.
            FrameNotify(m_frameId,
                        (rec->clickFlags & FRAME_CLICK_DOUBLE) ? GUILD_ALLIANCE_NOTIFY_ACTIVATE
                                                               : GUILD_ALLIANCE_NOTIFY_SELECT,
                        m_guildId, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

// The rows follow the page's model: every change makes them anew.
class List : public CtlInstance {
public:
    std::vector<FrameId> m_rows;  // top to bottom
    // Parallel to m_rows: the height at an index belongs to the row at that index. Add appends to
    // both and Sync clears both, which keeps OnLayout's indexing valid.
    std::vector<float> m_heights;

    // Destroys the old rows, then walks the model's categories in order and creates a header, the
    // hint and invite edit for the invited group, and the entries. Each row goes through Add in
    // display order, since OnLayout stacks them in the order of m_rows.
    void Sync(const GuildAllianceModel& model, uint32_t selected) {
        // The invite edit stays, with what the player typed in it.
        const FrameId inviteEdit = FrameGetChild(m_frameId, kInviteEditCode);
        // The old rows must go before new ones are made, because the child codes are counted from
        // the start again. The validity check skips handles whose frame is already gone.
        for (FrameId row : m_rows)
            if (FrameIsValid(row) && row != inviteEdit)
                FrameDestroy(row);
        m_rows.clear();
        m_heights.clear();
        bool editShown = false;
        // The index counts groups and separates the header and hint codes of one group from the
        // next. The position counts entries across all groups without restarting, which is what
        // lets GuildAlliancePageGetEntry find an entry by its place in the whole list.
        uint32_t index = 0, position = 0;
        for (const GuildAllianceCategory& c : model.Categories()) {
            const FrameId header = FrameCreate(m_frameId, kTextStyles, kHeaderCodes + index, CtlTextProc, 0,
                                               u"TxtCategory");
            CtlTextSetCodedText(header, GuildAllianceHeaderText(c));
            Add(header, kRowHeight);
            if (c.state == GUILD_ALLIANCE_INVITED)
                if (const uint32_t hint = GuildAllianceHintText()) {
                    const FrameId text =
                        FrameCreate(m_frameId, kTextStyles, kHintCodes + index, CtlTextMlProc, 0, u"TxtHint");
                    CtlTextMlSetCodedText(text, TextEncodeId(hint));
                    Add(text, kRowHeight);
                    // The edit can appear only beneath a hint. An edit kept from the previous pass
                    // is found by its code and added again, as m_rows was cleared; otherwise it is
                    // created.
                    if (GuildAllianceHasInviteEdit()) {
                        FrameId edit = FrameGetChild(m_frameId, kInviteEditCode);
                        if (!edit)
                            edit = FrameCreate(m_frameId, 0, kInviteEditCode, GuildInviteEditProc,
                                               GUILD_INVITE_ALLIANCE, u"InviteEdit");
                        FrameShow(edit, true);
                        Add(edit, GUILD_BUTTON_HEIGHT);
                        editShown = true;
                    }
                }
            for (const GuildAllianceItem& item : c.items) {
                const FrameId entry = FrameCreate(m_frameId, 0, kEntryCodes + position++, GuildAllianceEntryProc, 0,
                                                  u"GuildAllianceMember");
                FrameSend(entry, kEntryMsgSet, const_cast<GuildAllianceItem*>(&item), nullptr);
                // The id is tested for 0 first, because selected is 0 when nothing is selected and
                // an entry without a guild id would otherwise be highlighted.
                FrameSend(entry, kEntryMsgSelect, Value(item.guildId && item.guildId == selected), nullptr);
                Add(entry, kEntryHeight);
            }
            ++index;
        }
        // An edit that was spared above but got no row this time would stay without a place in the
        // layout, so it is destroyed here. This happens, for example, when the player loses the
        // right to invite.
        if (!editShown)
            if (const FrameId edit = FrameGetChild(m_frameId, kInviteEditCode))
                FrameDestroy(edit);
        FrameInvalidateLayout(m_frameId);
    }
    void Add(FrameId row, float height) {
        m_rows.push_back(row);
        m_heights.push_back(height);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Stacks downwards from the top edge. With y1 at 300, a header takes 280 to 300, the first
        // entry 240 to 280 and the second 200 to 240. Rows that do not fit go below y0.
        float top = rec->y1;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            top -= m_heights[i];
            FrameSetRect(m_rows[i], {rec->x0, top}, {rec->x1 - rec->x0, m_heights[i]});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kListMsgSync && data) {
            const auto* request = static_cast<const SyncRequest*>(data);
            Sync(*request->model, request->selected);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Entries have the highest code range, so one comparison tells them from headers, hints
        // and the invite edit. The notification is sent on under the list's own frame, because the
        // page recognises it by the list's child code.
        if (rec && rec->childCode >= kEntryCodes &&
            (rec->notifyId == GUILD_ALLIANCE_NOTIFY_SELECT || rec->notifyId == GUILD_ALLIANCE_NOTIFY_ACTIVATE)) {
            FrameNotify(m_frameId, rec->notifyId, rec->param, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

class Page : public CtlInstance {
public:
    GuildAllianceModel m_model;
    // 0 while no guild is selected. Refresh resets it when the model no longer holds the guild, so
    // the buttons are not decided for a guild that has left.
    uint32_t m_selectedGuildId = 0;
    // Nonzero while a request waits for its result. Confirm and Begin both refuse to start another
    // one then, and the button decision is told of it.
    uint32_t m_transactionId = 0;
    uint32_t m_confirming = 0;  // the button whose confirmation is open

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // The order matters: the list and the buttons must exist before Refresh fills them, and the
    // model must be filled before its first guild can be selected. The leave-hall and travel
    // buttons are made only where the world allows them, so later code must expect either to be
    // missing.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, GUILD_ALLIANCE_CODE_LIST, GuildAllianceListProc, 0, u"ListAlliance");
        const UiTabardRequest none{0, nullptr};
        const FrameId tabard =
            FrameCreate(f, 0, GUILD_ALLIANCE_CODE_TABARD, UiTabardProc, reinterpret_cast<uintptr_t>(&none), u"Tabard");
        FrameSetLayer(tabard, 0);
        MakeButton(GUILD_ALLIANCE_BTN_CANCEL, kTextCancel);
        MakeButton(GUILD_ALLIANCE_BTN_REMOVE, kTextRemove);
        MakeButton(GUILD_ALLIANCE_BTN_LEAVE, kTextLeave);
        if (HallButton())
            MakeButton(GUILD_ALLIANCE_BTN_LEAVE_HALL, kTextLeaveHall);
        if (GuildWorldGet().mapRegion() != kRegionNoTravel)
            MakeButton(GUILD_ALLIANCE_BTN_TRAVEL, kTextTravel);
        m_model.Fill();
        m_model.SetInviteFlag(InviteFlag());
        DecideInvitations();
        m_selectedGuildId = m_model.FirstGuild();
        Refresh();
        ShowLeaderCape();
        for (uint32_t msg :
             {uint32_t(GUILD_MSG_ALLIANCE_ADDED), uint32_t(GUILD_MSG_ALLIANCE_REMOVED),
              uint32_t(GUILD_MSG_ALLIANCE_EMPTIED), uint32_t(GUILD_MSG_RANK), uint32_t(GUILD_MSG_RECORD_COMPLETE),
              uint32_t(GUILD_MSG_RECORD), uint32_t(GUILD_MSG_INVITATION_ADDED), uint32_t(GUILD_MSG_INVITATION_REMOVED),
              uint32_t(GUILD_MSG_REQUEST_FAILED), uint32_t(GUILD_MSG_FACTION), uint32_t(GUILD_MSG_PROGRESS)})
            FrameRegisterMsg(f, msg);
    }
    void MakeButton(uint32_t code, uint32_t text) {
        const FrameId b = FrameCreate(m_frameId, kButtonStyles, code, UiCtlBtnProc, 0, u"Btn");
        CtlBtnSetCodedText(b, TextEncodeId(text));
    }
    // Depends on rank and standing, so it is worked out again whenever a rank, faction or progress
    // message arrives, or the own guild's alliance entry is added. Someone observing is refused
    // whatever the rank.
    static bool InviteFlag() { return !GuildWorldGet().observing() && GuildAlliancePlayerLeads(); }

    // The list, the selection and the buttons after any change.
    void Refresh() {
        // Runs before the sync, so that the list and the buttons work from the same, still
        // existing selection.
        if (!m_model.Find(m_selectedGuildId))
            m_selectedGuildId = 0;
        SyncRequest request{&m_model, m_selectedGuildId};
        FrameSend(Child(GUILD_ALLIANCE_CODE_LIST), kListMsgSync, &request, nullptr);
        UpdateButtons();
    }
    void UpdateButtons() {
        // The pending transaction and the presence of the leave-hall button are inputs to the
        // decision. The results are indexed by child code, the same code that finds the button.
        const GuildAllianceButtons b =
            GuildAllianceDecideButtons(m_model, m_selectedGuildId, m_transactionId != 0, Child(GUILD_ALLIANCE_BTN_LEAVE_HALL) != 0);
        for (uint32_t code : kButtonOrder)
            if (const FrameId button = Child(code)) {
                FrameShow(button, b.shown[code]);
                FrameEnable(button, b.enabled[code]);
            }
        // Showing or hiding a button moves its neighbours, since OnLayout packs only the shown
        // ones.
        FrameInvalidateLayout(m_frameId);
    }
    void ShowLeaderCape() { ShowCape(Child(GUILD_ALLIANCE_CODE_TABARD), GuildAllianceLeader()); }
    // The incoming alliance invitations show while there are any.
    void DecideInvitations() {
        // Counts only kind 0, so invitations of other kinds neither open nor keep the list. The
        // test for an existing child makes repeated calls harmless: a second invitation does not
        // create a second list.
        const bool any = GuildCliGetInvitationCount(0) != 0;
        const FrameId list = Child(GUILD_ALLIANCE_CODE_INVITES);
        if (any && !list)
            FrameCreate(m_frameId, 0, GUILD_ALLIANCE_CODE_INVITES, GuildInvitationListProc, GUILD_INVITE_ALLIANCE,
                        u"InviteList");
        else if (!any && list)
            FrameDestroy(list);
        FrameApplyForm(m_frameId, any ? u"GuildAlliance-IncomingInvites" : u"GuildAlliance");
        FrameInvalidateLayout(m_frameId);
    }
    // Asks before anything is sent; Begin does the work once the answer is yes. It returns without
    // a dialog when no guild is selected or a request is pending.
    void Confirm(uint32_t button) {
        if (!m_selectedGuildId || m_transactionId)
            return;
        // The dialog has a single child code, so an earlier confirmation is removed before the new
        // one takes its place.
        if (const FrameId old = Child(GUILD_ALLIANCE_CODE_CONFIRM))
            FrameDestroy(old);
        const char16_t* name = GuildCliGetName(m_selectedGuildId);
        TextCodedString text = nullptr;
        switch (button) {
            case GUILD_ALLIANCE_BTN_REMOVE:
                text = TextEncode(kTextConfirmRemove, {TextParam::Str(TEXT_PARAM_LITERAL1, name ? name : u"")});
                break;
            case GUILD_ALLIANCE_BTN_LEAVE: text = TextEncodeId(kTextConfirmLeave); break;
            default:
                text = TextEncode(kTextConfirmCancel, {TextParam::Str(TEXT_PARAM_LITERAL1, name ? name : u"")});
                break;
        }
        m_confirming = button;
        UiMessageDialogCreate(m_frameId, GUILD_ALLIANCE_CODE_CONFIRM, kConfirmStyles, text, kTextYes, kTextNo);
    }
    // Checks the selection and the pending request again, because broadcasts may have changed
    // either while the dialog was open.
    void Begin() {
        const uint32_t button = m_confirming;
        // Cleared before the checks, so every way out leaves no confirmation open. A further yes
        // then finds 0 and ends in the default case.
        m_confirming = 0;
        if (!m_selectedGuildId || m_transactionId)
            return;
        const char16_t* name = GuildCliGetName(m_selectedGuildId);
        switch (button) {
            case GUILD_ALLIANCE_BTN_REMOVE:
                m_transactionId =
                    GuildTransactionBeginValue(GUILD_TRANSACTION_REMOVE_ALLIANCE, m_selectedGuildId, name);
                break;
            case GUILD_ALLIANCE_BTN_LEAVE: {
                // Leaving concerns the own guild, so the request takes no target; the leader's
                // name goes along when there is a leader.
                const uint32_t leader = GuildAllianceLeader();
                m_transactionId = GuildTransactionBegin(GUILD_TRANSACTION_LEAVE_ALLIANCE, nullptr,
                                                        leader ? GuildCliGetName(leader) : nullptr);
                break;
            }
            case GUILD_ALLIANCE_BTN_CANCEL:
                // A cancellation is addressed by guild name, so nothing can be sent while the name
                // is unknown.
                if (name)
                    m_transactionId = GuildTransactionBegin(GUILD_TRANSACTION_CANCEL_ALLIANCE, name, name);
                break;
            default: return;
        }
        if (FrameIsValid(m_frameId))
            UpdateButtons();
    }
    void Travel(uint32_t button) {
        // Leaving the hall needs no destination, so it is handled before the selected guild's key
        // is looked up.
        if (button == GUILD_ALLIANCE_BTN_LEAVE_HALL) {
            FrameBroadcast(UI_MSG_TRAVEL_ANY, nullptr, nullptr);
            return;
        }
        const uint8_t* key = m_selectedGuildId ? GuildCliGetAllianceGuildKey(m_selectedGuildId) : nullptr;
        if (!key) {
            LogWrite(LOG_ERROR, "Guild alliance: travel to guild %u, whose key is unknown; nothing sent",
                     m_selectedGuildId);
            return;
        }
        uint32_t words[GUILD_KEY_BYTES / 4];
        // Copying the bytes into words avoids reading the key through a word pointer, for which a
        // byte pointer gives no alignment guarantee.
        memcpy(words, key, GUILD_KEY_BYTES);
        FrameBroadcast(UI_MSG_TRAVEL_DISTRICT_KEY, words, nullptr);
    }
    void Press(uint32_t button) {
        switch (button) {
            case GUILD_ALLIANCE_BTN_REMOVE:
            case GUILD_ALLIANCE_BTN_LEAVE:
            case GUILD_ALLIANCE_BTN_CANCEL: Confirm(button); break;
            case GUILD_ALLIANCE_BTN_LEAVE_HALL:
            case GUILD_ALLIANCE_BTN_TRAVEL: Travel(button); break;
            default: break;
        }
    }
    // Sorts notifications by the child they come from: the list, then the confirmation, then
    // clicks on the buttons. Whatever matches none of them goes to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GUILD_ALLIANCE_CODE_LIST) {
            // The id must be in the model, so a notification for a guild that has since left is
            // dropped and the old selection stays.
            if (rec->notifyId == GUILD_ALLIANCE_NOTIFY_SELECT && m_model.Find(uint32_t(rec->param))) {
                m_selectedGuildId = uint32_t(rec->param);
                Refresh();
            } else if (rec->notifyId == GUILD_ALLIANCE_NOTIFY_ACTIVATE) {
                // A double click acts on the current selection and presses at most one button.
                // Leaving the hall is tried first, and travel only if that button is missing,
                // hidden or disabled.
                const GuildAllianceButtons b = GuildAllianceDecideButtons(
                    m_model, m_selectedGuildId, m_transactionId != 0, Child(GUILD_ALLIANCE_BTN_LEAVE_HALL) != 0);
                for (uint32_t code : {GUILD_ALLIANCE_BTN_LEAVE_HALL, GUILD_ALLIANCE_BTN_TRAVEL})
                    if (Child(code) && b.shown[code] && b.enabled[code]) {
                        Press(code);
                        break;
                    }
            }
            return 1;
        }
        if (rec->childCode == GUILD_ALLIANCE_CODE_CONFIRM) {
            if (rec->notifyId == DLG_MSG_NOTIFY_YES)
                Begin();
            else if (rec->notifyId == DLG_MSG_NOTIFY_NO)
                m_confirming = 0;
            return 1;
        }
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && rec->childCode >= GUILD_ALLIANCE_BTN_REMOVE &&
            rec->childCode < GUILD_ALLIANCE_BTN_END) {
            // A notification can be sent without a real mouse click, so the enabled state is
            // checked here as well.
            if (FrameIsEnabled(rec->childFrameId))
                Press(rec->childCode);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GUILD_MSG_ALLIANCE_ADDED: {
                const auto* m = static_cast<const GuildMsgAlliance*>(data);
                if (!m || !m->entry) {
                    LogWrite(LOG_ERROR, "Guild alliance: an entry broadcast without an entry; ignored");
                    return 1;
                }
                m_model.Add(*m->entry);
                // The own guild's entry can change whether the player leads the alliance. The id
                // is checked for 0 first, so an entry without a guild does not match a player
                // without one.
                if (m->entry->guildId && m->entry->guildId == GuildCliGetPlayerGuild())
                    m_model.SetInviteFlag(InviteFlag());
                if (m->entry->rank == GUILD_ALLIANCE_LEADER)
                    ShowLeaderCape();
                Refresh();
                return 1;
            }
            case GUILD_MSG_ALLIANCE_REMOVED:
                if (const auto* v = static_cast<const GuildMsgValue*>(data)) {
                    m_model.Remove(v->value);
                    Refresh();
                }
                return 1;
            case GUILD_MSG_ALLIANCE_EMPTIED:
                m_selectedGuildId = 0;
                m_model.Clear();
                Refresh();
                return 1;
            case GUILD_MSG_RANK:
            case GUILD_MSG_FACTION:
            case GUILD_MSG_PROGRESS:
                m_model.SetInviteFlag(InviteFlag());
                Refresh();
                return 1;
            case GUILD_MSG_RECORD_COMPLETE:
            case GUILD_MSG_RECORD:
                if (const auto* v = static_cast<const GuildMsgValue*>(data)) {
                    // The rows are made anew only if the model says the record concerns it. The
                    // leader's cape is checked separately, as it may depend on a record that
                    // changes no row.
                    if (m_model.RecordArrived(v->value))
                        Refresh();
                    if (v->value == GuildAllianceLeader())
                        ShowLeaderCape();
                }
                return 1;
            case GUILD_MSG_INVITATION_ADDED:
            case GUILD_MSG_INVITATION_REMOVED: DecideInvitations(); return 1;
            case GUILD_MSG_REQUEST_FAILED:
                if (const auto* r = static_cast<const GuildMsgFailed*>(data))
                    if (m_transactionId && r->transaction == m_transactionId) {
                        m_transactionId = 0;
                        UpdateButtons();
                    }
                return 1;
            case kPageMsgGetModel:
                // Hands out a pointer to the live member, not a copy: it follows later changes and
                // is valid only as long as the page.
                if (out)
                    *static_cast<const GuildAllianceModel**>(out) = &m_model;
                return 1;
            case kPageMsgGetState:
                if (out) {
                    static_cast<uint32_t*>(out)[0] = m_selectedGuildId;
                    static_cast<uint32_t*>(out)[1] = m_transactionId;
                }
                return 1;
            default: return FrameCallBase(hdr, data, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Packs the shown buttons leftwards from the right edge, without gaps for hidden ones. On
        // a page from 0 to 600 with travel and remove shown, travel takes 450 to 600 and remove
        // 300 to 450.
        float right = rec->x1;
        for (uint32_t code : kButtonOrder) {
            const FrameId button = Child(code);
            if (!button || !FrameIsShown(button))
                continue;
            right -= kButtonWidth;
            FrameSetRect(button, {right, rec->y0}, {kButtonWidth, kButtonHeight});
        }
        float bottom = rec->y0 + kButtonHeight;
        if (const FrameId invites = Child(GUILD_ALLIANCE_CODE_INVITES)) {
            // The invitations take the lowest third of the room above the buttons and the list the
            // rest: of 360 units, 120 and 240.
            const float height = (rec->y1 - bottom) / 3;
            FrameSetRect(invites, {rec->x0, bottom}, {rec->x1 - rec->x0, height});
            bottom += height;
        }
        FrameSetRect(Child(GUILD_ALLIANCE_CODE_LIST), {rec->x0, bottom},
                     {rec->x1 - rec->x0, std::max(0.0f, rec->y1 - bottom)});
        // The list spans the full width, so the tabard lies over its top right corner.
        FrameSetRect(Child(GUILD_ALLIANCE_CODE_TABARD), {rec->x1 - kTabardWidth, rec->y1 - kTabardHeight},
                     {kTabardWidth, kTabardHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t GuildAlliancePageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Page>(hdr, data, out);
}

int32_t GuildAllianceListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<List>(hdr, data, out);
}

int32_t GuildAllianceEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}

const GuildAllianceModel* GuildAlliancePageGetModel(FrameId page) {
    const GuildAllianceModel* model = nullptr;
    if (page)
        FrameSend(page, kPageMsgGetModel, nullptr, &model);
    return model;
}

FrameId GuildAlliancePageGetEntry(FrameId page, uint32_t position) {
    // Relies on Sync numbering entries across all groups: position 2 is child 0x1002 of the list,
    // whichever group it falls in.
    return FrameGetChild(FrameGetChild(page, GUILD_ALLIANCE_CODE_LIST), kEntryCodes + position);
}

uint32_t GuildAlliancePageGetSelected(FrameId page) {
    // Zeroed first, so a page of 0 reads as no selection.
    uint32_t state[2] = {};
    if (page)
        FrameSend(page, kPageMsgGetState, nullptr, state);
    return state[0];
}

uint32_t GuildAlliancePageGetPending(FrameId page) {
    uint32_t state[2] = {};
    if (page)
        FrameSend(page, kPageMsgGetState, nullptr, state);
    return state[1];
}
