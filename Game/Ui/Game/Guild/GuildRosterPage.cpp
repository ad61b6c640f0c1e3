// The roster tab, its member list and entries (see GuildRosterPage.h).
#include "Game/Ui/Game/Guild/GuildRosterPage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstTime.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildMemberMenu.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"
#include "Game/Ui/Game/Guild/GuildMemberTip.h"
#include "Game/Ui/Game/Guild/GuildRosterModel.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiTabard.h"

#include <algorithm>
#include <vector>

namespace {

// Shows the guild's members as rows under category headers, next to the guild's tabard. The page
// receives the guild client's broadcasts and turns them into list messages carrying a member id or
// a flag. The list applies such a message to its GuildRosterModel, and Sync then brings the child
// frames in line with the model. An entry keeps a member id, not a member pointer, and looks the
// member up again whenever it refreshes, fills its menu or acts, so a member that has gone
// meanwhile is skipped. The row order Sync leaves in m_rows drives both layout and measuring.
constexpr uint32_t kTextStyles = 0x90100;
// Online and offline colour the name and status of entries that have a status column; the normal
// colour is for names without one.
constexpr uint32_t kColorOnline = 0xFFFFEAB8, kColorOffline = 0xFFA0A0A0, kColorNormal = 0xFFF0F0F0;
constexpr uint32_t kTextOffline = 493;
// The first is compared with a listed member's rank, the second with the player's own rank.
constexpr uint32_t kRankInvited = 1, kRankOfficer = 4;
constexpr uint32_t kRefreshTimer = 1;
// Sent by the list to its entries. The number equals GUILD_LIST_MSG_REMOVE, which does not clash
// because that one goes to the list frame.
constexpr uint32_t kEntryMsgRefresh = 87;  // data: const GuildRosterEntry*
// Handled in the same switch as the GUILD_LIST_MSG values, so it must differ from all of them.
constexpr uint32_t kListMsgGetModel = 93;  // out: const GuildRosterModel*
constexpr float kRowHeight = 20, kStatusWidth = 100, kMenuWidth = 20, kTabardWidth = 64, kTabardHeight = 80;
// Child codes of the list: entries by member id, headers by category index
// from here.
constexpr uint32_t kHeaderCodes = 0x40000000;
// The hints and invite edits of the invited and guest categories, by rank.
constexpr uint32_t kHintCodes = 0x50000000, kInviteEditCodes = 0x60000000;
constexpr uint32_t kConfirmStyles = 0x254000, kTextYes = 25, kTextNo = 26;

// The entry's tooltip reads the member each time it is shown and again when
// the member changes.
class MemberTip : public UiTipContent {
public:
    explicit MemberTip(uint32_t memberId) : m_memberId(memberId) {}
    const char16_t* GetCodedText() override {
        // The lookup by id gives null once the member is gone; the text is then empty and the tip
        // returns null instead of a string.
        const GuildMember* m = GuildCliGetMember(m_memberId);
        m_text = m ? GuildMemberTipText(*m, GuildWorldGet().nowMs()) : std::u16string();
        // The returned pointer refers to m_text, so it holds until the next call rewrites that
        // string.
        return m_text.empty() ? nullptr : m_text.c_str();
    }
    bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void*) override {
        const auto* u = static_cast<const GuildMsgMemberUpdated*>(data);
        const GuildMember* m = GuildCliGetMember(m_memberId);
        // The broadcast names the member by its key name, so the match is against memberName and
        // not the displayName shown in the row. A true result marks the update as being about this
        // tip's member.
        return hdr.msgId == GUILD_MSG_MEMBER_UPDATED && u && u->name && m && GuildNameCompare(u->name, m->memberName) == 0;
    }
    void GetMsgIds(std::vector<uint32_t>* ids) override { ids->push_back(GUILD_MSG_MEMBER_UPDATED); }

private:
    uint32_t m_memberId;
    std::u16string m_text;
};

// The member id travels in the factory parameter's data field, where Entry::OnCreate put it. The
// caller receives a newly allocated object.
UiTipContent* MakeMemberTip(const UiTipFactoryParam* param) {
    return new MemberTip(uint32_t(param->data));
}

// Packs a number into the pointer argument of a message; List::OnMessage casts it back. The result
// points at nothing and must not be dereferenced.
void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// One member's row: menu button, name and, except for invited members, a status column. Whether
// the status child exists is decided once at creation, and the other methods test for that child
// instead of the rank.
class Entry : public CtlInstance {
public:
    // Also the entry's child code in the list, which is how the list finds the row again.
    uint32_t m_memberId = 0;

    // It is 0 while no choice is waiting, and OnNotify then has nothing to start.
    uint32_t m_chosen = 0;  // the menu item whose confirmation is open

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_memberId = uint32_t(param);
        const UiCtlDropMenuCreate menu{nullptr, 0};
        FrameCreate(hdr.frameId, 0, GUILD_ENTRY_CODE_MENU, UiCtlDropMenuProc, reinterpret_cast<uintptr_t>(&menu),
                    u"BtnMenu");
        FrameCreate(hdr.frameId, kTextStyles, GUILD_ENTRY_CODE_NAME, CtlTextProc, 0, u"TxtName");
        const UiTipFactoryParam tip{MakeMemberTip, m_memberId};
        FrameSetTooltip(hdr.frameId, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&tip), sizeof tip);
        const GuildMember* m = GuildCliGetMember(m_memberId);
        // Sync compares the presence of this child with the member's current rank and replaces the
        // entry when the two disagree, so this condition and the one there must change together.
        if (m && m->rank != kRankInvited)
            FrameCreate(hdr.frameId, kTextStyles, GUILD_ENTRY_CODE_STATUS, CtlTextProc, 0, u"TxtStatus");
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
    }
    // The status column's last-seen pair comes from the list's model.
    void Refresh(const GuildRosterEntry& e) {
        const GuildMember* m = GuildCliGetMember(m_memberId);
        // A member that is gone leaves the row's texts as they were; Sync drops the row once the
        // model no longer lists it.
        if (!m)
            return;
        const FrameId name = FrameGetChild(m_frameId, GUILD_ENTRY_CODE_NAME);
        CtlTextSetCodedText(name, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, m->displayName)}));
        // The button is off when no menu item applies to this member, so an empty menu cannot be
        // opened from it.
        FrameEnable(FrameGetChild(m_frameId, GUILD_ENTRY_CODE_MENU), GuildMemberMenuEnabled(GuildMemberMenuFacts(*m)));
        const FrameId status = FrameGetChild(m_frameId, GUILD_ENTRY_CODE_STATUS);
        const bool online = e.status != 0;
        // An invited member has no status column, so its name takes the normal colour whatever its
        // online state.
        if (!status) {
            CtlTextSetColor(name, kColorNormal);
            return;
        }
        CtlTextSetColor(name, online ? kColorOnline : kColorOffline);
        CtlTextSetColor(status, online ? kColorOnline : kColorOffline);
        // Three cases: an online member shows its status text, an offline one with a known time
        // shows how long ago it was seen, and an offline one with a zero count or a zero
        // memberValue1 shows the plain offline text.
        if (online)
            CtlTextSetCodedText(status, TextEncodeId(GuildRosterStatusText(e.status)));
        else if (e.lastSeen.count == 0 || m->memberValue1 == 0)
            CtlTextSetCodedText(status, TextEncodeId(kTextOffline));
        else
            CtlTextSetCodedText(status, GuildLastSeenText(e.lastSeen));
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0;
        const FrameId status = FrameGetChild(m_frameId, GUILD_ENTRY_CODE_STATUS);
        // The name takes over the status column's width when there is none. In a row 536 wide the
        // menu gets 20, the status 100 and the name 416; without a status the name gets 516.
        const float statusWidth = status ? kStatusWidth : 0;
        FrameSetRect(FrameGetChild(m_frameId, GUILD_ENTRY_CODE_MENU), {rec->x0, rec->y0},
                     {kMenuWidth, rec->y1 - rec->y0});
        // The clamp keeps the name's width from going negative when the row is narrower than its
        // fixed columns.
        FrameSetRect(FrameGetChild(m_frameId, GUILD_ENTRY_CODE_NAME), {rec->x0 + kMenuWidth, rec->y0},
                     {std::max(0.0f, width - kMenuWidth - statusWidth), rec->y1 - rec->y0});
        if (status)
            FrameSetRect(status, {rec->x1 - statusWidth, rec->y0}, {statusWidth, rec->y1 - rec->y0});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kEntryMsgRefresh && data) {
            Refresh(*static_cast<const GuildRosterEntry*>(data));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    // Shared by the double click and the menu item. The member's status is read again here, so one
    // who went offline since the row was drawn gets no whisper.
    void Whisper() {
        const GuildMember* m = GuildCliGetMember(m_memberId);
        if (m && m->memberStatus != 0)
            FrameBroadcast(GUILD_UI_MSG_CHAT_WHISPER, const_cast<char16_t*>(m->displayName), nullptr);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // A double click on an online member opens a whisper to it.
        if (rec && rec->button == 0 && rec->over && (rec->clickFlags & FRAME_CLICK_DOUBLE)) {
            Whisper();
            // The double click counts as handled even if the member is offline and no whisper
            // opened.
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    // The menu's items, read from the member as it is now.
    void FillMenu() {
        // Runs when the drop menu asks to be filled, so the items reflect the member's rank and
        // status at that moment and not those at the last refresh.
        const GuildMember* m = GuildCliGetMember(m_memberId);
        if (!m)
            return;
        const FrameId menu = FrameGetChild(m_frameId, GUILD_ENTRY_CODE_MENU);
        const char16_t* guildName = GuildCliGetName(0);
        for (const GuildMenuItem& item : GuildMemberMenuBuild(GuildMemberMenuFacts(*m))) {
            if (item.item == GUILD_MENU_SEPARATOR) {
                FrameSend(menu, UI_CTL_DROP_MENU_MSG_ADD_SEPARATOR, nullptr, nullptr);
                continue;
            }
            // Items that speak about the guild take its name as their parameter, the others the
            // member's display name. A null guild name becomes an empty string because the text
            // needs a parameter.
            const char16_t* param = item.guildNameParam ? (guildName ? guildName : u"") : m->displayName;
            const TextCodedString text = TextEncode(item.text, {TextParam::Str(TEXT_PARAM_LITERAL1, param)});
            UiCtlDropMenuAddEntry(menu, {item.item, {nullptr, nullptr, 0, text}}, item.enabled);
        }
    }
    // Whisper acts at once; the other items ask first.
    void Choose(uint32_t item) {
        const GuildMember* m = GuildCliGetMember(m_memberId);
        if (!m)
            return;
        if (item == GUILD_MENU_WHISPER) {
            Whisper();
            return;
        }
        // An item without a confirmation text is carried out at once.
        const uint32_t confirm = GuildMemberMenuConfirmText(item);
        if (!confirm) {
            GuildMemberMenuChoose(item, *m);
            return;
        }
        // The dialog has one fixed child code and m_chosen holds one item. A dialog left from an
        // earlier choice has to go, or its Yes would start the new item under the old question.
        if (const FrameId old = FrameGetChild(m_frameId, GUILD_ENTRY_CODE_CONFIRM))
            FrameDestroy(old);
        m_chosen = item;
        // Disbanding and leaving concern the guild as a whole, so their questions take no member
        // name.
        const bool named = item != GUILD_TRANSACTION_DISBAND && item != GUILD_TRANSACTION_LEAVE;
        const TextCodedString text = named ? TextEncode(confirm, {TextParam::Str(TEXT_PARAM_LITERAL1, m->displayName)})
                                           : TextEncodeId(confirm);
        UiMessageDialogCreate(m_frameId, GUILD_ENTRY_CODE_CONFIRM, kConfirmStyles, text, kTextYes, kTextNo);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == GUILD_ENTRY_CODE_MENU) {
            if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_FILL)
                FillMenu();
            else if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_CHOSEN)
                Choose(uint32_t(rec->param));
            return 1;
        }
        if (rec && rec->childCode == GUILD_ENTRY_CODE_CONFIRM) {
            // The item is copied before m_chosen is cleared, so Yes can still use it. Clearing
            // comes before the action, and a second Yes then finds 0 and does nothing.
            const uint32_t item = m_chosen;
            if (rec->notifyId == DLG_MSG_NOTIFY_YES || rec->notifyId == DLG_MSG_NOTIFY_NO)
                m_chosen = 0;
            // The member may have left the guild while the question was open, so it is looked up
            // again; without it Yes has no effect.
            const GuildMember* m = GuildCliGetMember(m_memberId);
            if (rec->notifyId == DLG_MSG_NOTIFY_YES && item && m)
                GuildMemberMenuChoose(item, *m);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

// Owns the roster model and one child frame per visible row. Messages change the model first, and
// Sync then reuses, creates or destroys frames to match it.
class List : public CtlInstance {
public:
    GuildRosterModel m_model;
    // Sync also uses it as the record of the previous rows, to find those that have to go.
    std::vector<FrameId> m_rows;  // top to bottom

    uint32_t Now() const { return GuildWorldGet().nowMs(); }

    // The frames follow the model: headers are rewritten, entries made for
    // new members and dropped for gone ones, and the rows laid out again.
    void Sync() {
        // The new order is collected beside m_rows, because the old list is still needed below to
        // find the frames that dropped out.
        std::vector<FrameId> rows;
        std::vector<bool> keep;
        uint32_t index = 0;
        for (const GuildRosterCategory& c : m_model.Categories()) {
            // Headers are numbered by position, not by rank, so a header frame may be rewritten
            // for another category. If three categories become two, codes 0x40000000 and
            // 0x40000001 are reused and the frame of 0x40000002 is destroyed below.
            const uint32_t code = kHeaderCodes + index++;
            FrameId header = FrameGetChild(m_frameId, code);
            if (!header)
                header = FrameCreate(m_frameId, kTextStyles, code, CtlTextProc, 0, u"TxtCategory");
            CtlTextSetCodedText(header, GuildRosterHeaderText(c));
            rows.push_back(header);
            AddInviteRows(c.rank, &rows);
            for (const GuildRosterEntry& e : c.entries) {
                FrameId entry = FrameGetChild(m_frameId, e.memberId);
                // Needed for the rank check; the model's entry supplies the id and the status
                // shown.
                const GuildMember* m = GuildCliGetMember(e.memberId);
                // An entry made for another rank has the wrong columns.
                if (entry && m && (m->rank == kRankInvited) != !FrameGetChild(entry, GUILD_ENTRY_CODE_STATUS)) {
                    FrameDestroy(entry);
                    entry = 0;
                }
                // The member id serves as child code and as creation parameter. Ids must stay
                // below kHeaderCodes, or an entry would be mistaken for a header.
                if (!entry)
                    entry = FrameCreate(m_frameId, 0, e.memberId, GuildMemberEntryProc, e.memberId, u"Member");
                // Sent to new and reused entries alike, since a new one has no name or status text
                // until its first refresh.
                FrameSend(entry, kEntryMsgRefresh, const_cast<GuildRosterEntry*>(&e), nullptr);
                rows.push_back(entry);
            }
        }
        // Frames destroyed above for a rank change are still in m_rows, hence the validity check
        // before destroying what the new order no longer holds.
        for (FrameId row : m_rows)
            if (FrameIsValid(row) && std::find(rows.begin(), rows.end(), row) == rows.end())
                FrameDestroy(row);
        m_rows = std::move(rows);
        FrameInvalidateLayout(m_frameId);
    }
    // The hint and invite edit below the invited and guest headers; both
    // stay while they apply (the edit keeps what was typed).
    void AddInviteRows(uint32_t rank, std::vector<FrameId>* rows) {
        const uint32_t playerRank = GuildCliGetRank(), level = GuildCliGetProgress(0);
        const bool observing = GuildWorldGet().observing();
        // Zero means no hint. The old hint frame is then left out of the rows, and Sync destroys
        // it with the other dropped ones.
        const uint32_t hint = GuildRosterHintText(rank, playerRank, level, observing);
        FrameId hintFrame = FrameGetChild(m_frameId, kHintCodes + rank);
        if (hint) {
            if (!hintFrame)
                hintFrame = FrameCreate(m_frameId, kTextStyles, kHintCodes + rank, CtlTextMlProc, 0, u"TxtHint");
            CtlTextMlSetCodedText(hintFrame, TextEncodeId(hint));
            rows->push_back(hintFrame);
        }
        const uint32_t kind = GuildRosterInviteKind(rank, playerRank, level, observing);
        FrameId edit = FrameGetChild(m_frameId, kInviteEditCodes + rank);
        // The kind an edit was made for is kept as its user data. An edit of another kind is
        // replaced instead of converted, since GuildInviteEditProc gets the kind at creation.
        if (edit && (kind == GUILD_ROSTER_NO_INVITE || FrameGetUserData(edit) != kind)) {
            FrameDestroy(edit);
            edit = 0;
        }
        if (kind != GUILD_ROSTER_NO_INVITE) {
            if (!edit) {
                edit = FrameCreate(m_frameId, 0, kInviteEditCodes + rank, GuildInviteEditProc, kind, u"InviteEdit");
                FrameSetUserData(edit, kind);
            }
            rows->push_back(edit);
        }
    }
    // An invite edit holds a button.
    static float RowHeight(FrameId row) {
        // Relies on the invite edits having the highest code range: entries, headers and hints all
        // lie below 0x60000000. A new range above it would get the button height too.
        return FrameGetChildCode(row) >= kInviteEditCodes ? GUILD_BUTTON_HEIGHT : kRowHeight;
    }
    void OnCreate(const FrameMsgHdr&, uintptr_t) {}
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Y grows upwards, so rows are stacked from y1 down. With y1 at 500, a header covers 480
        // to 500 and the entry after it 460 to 480.
        float top = rec->y1;
        for (FrameId row : m_rows) {
            const float height = RowHeight(row);
            top -= height;
            FrameSetRect(row, {rec->x0, top}, {rec->x1 - rec->x0, height});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Takes the full width and the sum of the same row heights that OnLayout stacks; a header with
    // three entries asks for 80. Both must use RowHeight, or rows would run past the measured
    // area.
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        rec->desired[0] = rec->availableWidth;
        float height = 0;
        for (FrameId row : m_rows)
            height += RowHeight(row);
        rec->desired[1] = height;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // For the messages that carry a member id or flag; the default case passes the original
        // pointer on.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case GUILD_LIST_MSG_ADD: m_model.Add(value, Now()); break;
            case GUILD_LIST_MSG_FILL: m_model.Fill(Now()); break;
            case GUILD_LIST_MSG_REMOVE: m_model.Remove(value); break;
            case GUILD_LIST_MSG_UPDATE: m_model.Update(value, Now()); break;
            // Sync runs below even when the flag is unchanged, which is how a mere change of guild
            // progress reaches the hints and invite edits.
            case GUILD_LIST_MSG_MAY_INVITE: m_model.SetMayInvite(value != 0); break;
            case kListMsgGetModel:
                if (out)
                    *static_cast<const GuildRosterModel**>(out) = &m_model;
                return 1;
            case GUILD_LIST_MSG_REFRESH_SEEN:
                // Empty means no last-seen time changed, so the rows are left alone.
                if (m_model.RefreshLastSeen(Now()).empty())
                    return 1;
                break;
            default: return FrameCallBase(hdr, data, out);
        }
        Sync();
        return 1;
    }
};

// Ties the list and the tabard to the guild client: it translates broadcasts into list messages
// and keeps no member data of its own.
class Page : public CtlInstance {
public:
    FrameId ListFrame() const { return FrameGetChild(m_frameId, GUILD_ROSTER_CODE_MEMBERS); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, GUILD_ROSTER_CODE_MEMBERS, GuildMemberListProc, 0, u"Members");
        const UiTabardRequest own{0, GuildCliGetCape(0)};
        FrameCreate(f, UI_TABARD_STYLE_OWN_GUILD, GUILD_ROSTER_CODE_TABARD, UiTabardProc,
                    reinterpret_cast<uintptr_t>(&own), u"Tabard");
        // The list starts empty, so it is filled once here; from then on the broadcasts keep it
        // current one member at a time.
        FrameSend(ListFrame(), GUILD_LIST_MSG_FILL, nullptr, nullptr);
        FrameSend(ListFrame(), GUILD_LIST_MSG_MAY_INVITE, Value(GuildRosterMayInvite()), nullptr);
        ShowTabard();
        for (uint32_t msg : {uint32_t(GUILD_MSG_MEMBER_ADDED), uint32_t(GUILD_MSG_MEMBER_REMOVED),
                             uint32_t(GUILD_MSG_MEMBER_UPDATED), uint32_t(GUILD_MSG_RANK),
                             uint32_t(GUILD_MSG_RECORD_COMPLETE), uint32_t(GUILD_MSG_PROGRESS)})
            FrameRegisterMsg(f, msg);
        FrameSetTimer(f, kRefreshTimer, GUILD_ROSTER_REFRESH_SECONDS);
    }
    void ShowTabard() {
        FrameShow(FrameGetChild(m_frameId, GUILD_ROSTER_CODE_TABARD), GuildCliGetCape(0) != nullptr);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0;
        // The list gets what the tabard's column leaves. A page of 600 by 500 at the origin gives
        // it 536 and puts the tabard at x 536 to 600 and y 420 to 500, the top right corner.
        FrameSetRect(ListFrame(), {rec->x0, rec->y0}, {std::max(0.0f, width - kTabardWidth), rec->y1 - rec->y0});
        FrameSetRect(FrameGetChild(m_frameId, GUILD_ROSTER_CODE_TABARD), {rec->x1 - kTabardWidth, rec->y1 - kTabardHeight},
                     {kTabardWidth, kTabardHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kRefreshTimer) {
            FrameSend(ListFrame(), GUILD_LIST_MSG_REFRESH_SEEN, nullptr, nullptr);
            // The timer is set again after each refresh to keep the cycle going.
            FrameSetTimer(m_frameId, kRefreshTimer, GUILD_ROSTER_REFRESH_SECONDS);
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GUILD_MSG_MEMBER_ADDED:
            case GUILD_MSG_MEMBER_UPDATED: {
                // Both name the member by its key name.
                const char16_t* name = nullptr;
                // The two broadcasts carry different structures, so the message id decides how
                // data is read.
                if (data)
                    name = hdr.msgId == GUILD_MSG_MEMBER_ADDED ? static_cast<const GuildMsgName*>(data)->name
                                                               : static_cast<const GuildMsgMemberUpdated*>(data)->name;
                const GuildMember* m = name ? GuildCliFindMember(name) : nullptr;
                if (!m) {
                    LogWrite(LOG_ERROR, "Guild roster: a member broadcast without a known member; ignored");
                    return 1;
                }
                // The list knows members by their slot, so the name from the broadcast is resolved
                // to that first.
                FrameSend(ListFrame(), hdr.msgId == GUILD_MSG_MEMBER_ADDED ? GUILD_LIST_MSG_ADD : GUILD_LIST_MSG_UPDATE,
                          Value(m->slot), nullptr);
                return 1;
            }
            case GUILD_MSG_MEMBER_REMOVED:
                // A removal carries the member id itself, so no lookup by name is needed for a
                // member that may already be gone.
                if (const auto* v = static_cast<const GuildMsgValue*>(data))
                    FrameSend(ListFrame(), GUILD_LIST_MSG_REMOVE, Value(v->value), nullptr);
                else
                    LogWrite(LOG_ERROR, "Guild roster: a member removal without data; ignored");
                return 1;
            case GUILD_MSG_RANK:
            case GUILD_MSG_PROGRESS:
                // Also re-decides the hints and invite edits.
                FrameSend(ListFrame(), GUILD_LIST_MSG_MAY_INVITE, Value(GuildRosterMayInvite()), nullptr);
                return 1;
            case GUILD_MSG_RECORD_COMPLETE:
                // Records of other guilds arrive here too; the tabard follows just the player's
                // own guild.
                if (const auto* v = static_cast<const GuildMsgValue*>(data))
                    if (v->value == GuildCliGetPlayerGuild())
                        ShowTabard();
                return 1;
            default: return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GuildRosterPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Page>(hdr, data, out);
}

int32_t GuildMemberListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<List>(hdr, data, out);
}

// The creation parameter is the member id, which Sync passes.
int32_t GuildMemberEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}

FrameId GuildRosterPageGetList(FrameId page) {
    return FrameGetChild(page, GUILD_ROSTER_CODE_MEMBERS);
}

// Gives the list's own model, not a copy: the pointer lasts as long as the list and its contents
// change with later messages. A zero list gives null.
const GuildRosterModel* GuildMemberListGetModel(FrameId list) {
    const GuildRosterModel* model = nullptr;
    if (list)
        FrameSend(list, kListMsgGetModel, nullptr, &model);
    return model;
}

FrameId GuildMemberListGetEntry(FrameId list, uint32_t memberId) {
    return FrameGetChild(list, memberId);
}

FrameId GuildMemberListGetInviteEdit(FrameId list, uint32_t rank) {
    return FrameGetChild(list, kInviteEditCodes + rank);
}

FrameId GuildMemberListGetHint(FrameId list, uint32_t rank) {
    return FrameGetChild(list, kHintCodes + rank);
}

// Observing rules it out at any rank; otherwise ranks 4 and 5 may invite and rank 3 may not.
bool GuildRosterMayInvite() {
    return !GuildWorldGet().observing() && GuildCliGetRank() >= kRankOfficer;
}
