// Guild invitations: tab, lists, entries and the invite edit (see
// GuildInvitations.h).
#include "Game/Ui/Game/Guild/GuildInvitations.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Shows the invitations held by the guild client and lets the player answer them or invite others.
// A page stacks one or two lists, and each list holds a container whose entries have their
// invitation slot as child code. Clicks travel up as notifications from entry to container to
// list, which selects or accepts. Broadcasts from the guild client come down to the list, which
// adds or removes entries and forgets failed transactions. One decision function sets the list's
// buttons and also guards accepting. The invite edit works apart from the lists: it checks the
// gold, asks for confirmation and begins a transaction.
constexpr uint32_t kTextStyles = 0x90100, kButtonStyles = 0x40100, kConfirmStyles = 0x254000;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kTextCreateTitle = 526, kTextCreate = 527, kTextGuild = 510, kTextInviter = 522;
constexpr uint32_t kTextHours = 519, kTextMinutes = 520, kTextTravel = 518, kTextAccept = 528, kTextDecline = 529;
constexpr uint32_t kTextYes = 25, kTextNo = 26;
// Indexed by invitation kind, so the order must follow the enum: alliance, guest, member.
constexpr uint32_t kHeaderTexts[GUILD_INVITE_KINDS] = {517, 530, 27727};
constexpr uint32_t kRankLeader = 5, kRegionNoTravel = 1;
constexpr uint32_t kTitleTextStyle = 8, kSmallTextStyle = 2;
constexpr uint32_t kRefreshTimer = 1;
// kGoldWidth also sizes the time text of a guest entry, so changing it moves both layouts.
constexpr float kRowHeight = 20, kEntryHeight = 40, kButtonWidth = 100, kButtonHeight = GUILD_BUTTON_HEIGHT, kGoldWidth = 100;

// Indexed by kind, so the rows must stay in enum order. The alliance row, for example, costs 1000
// gold and takes up to 32 characters, while the guest and member rows cost 100 and take 20.
const GuildInviteDef kInviteDefs[GUILD_INVITE_KINDS] = {
    {1000, 28231, 32, GUILD_TRANSACTION_INVITE_ALLIANCE, 523},
    {100, 28232, 20, GUILD_TRANSACTION_INVITE_GUEST, 524},
    {100, 28233, 20, GUILD_TRANSACTION_INVITE_MEMBER, 525},
};

// Packs a number into the data pointer of a frame message. The receiver casts it back and must not
// dereference it.
void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// A button with its text (0: the form's).
FrameId MakeButton(FrameId parent, uint32_t code, uint32_t text, const char16_t* name) {
    const FrameId b = FrameCreate(parent, kButtonStyles, code, UiCtlBtnProc, 0, name);
    if (text)
        CtlBtnSetCodedText(b, TextEncodeId(text));
    return b;
}

// One row of a list. It keeps only the slot and asks the guild client for the invitation each
// time, so it holds no pointer to a record that may be gone by the next timer tick. Only a guest
// row has a time child, and the layout uses that child's presence to tell the two shapes apart.
class Entry : public CtlInstance {
public:
    uint32_t m_slot = 0;
    // The start value lies outside the 0 to 480 that GuildInviteRemainingMinutes can return, so
    // the first RefreshTime finds a difference and writes the text.
    uint32_t m_remaining = UINT32_MAX;  // the minutes shown

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        // Stored before anything else needs it: RefreshTime below finds its invitation through
        // m_slot.
        m_slot = uint32_t(param);
        const GuildInvitation* inv = GuildCliGetInvitation(m_slot);
        FrameCreate(f, kTextStyles, GUILD_INVITE_ENTRY_CODE_GUILD, CtlTextProc, 0, u"TxtGuild");
        const FrameId inviter = FrameCreate(f, kTextStyles, GUILD_INVITE_ENTRY_CODE_INVITER, CtlTextProc, 0, u"TxtInviter");
        FrameSetTextStyle(inviter, kSmallTextStyle);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        // Without an invitation the row stays empty and starts no timer, but the two text children
        // already exist for the layout and colour messages.
        if (!inv)
            return;
        CtlTextSetCodedText(Child(GUILD_INVITE_ENTRY_CODE_GUILD),
                            TextEncode(kTextGuild, {TextParam::Str(TEXT_PARAM_LITERAL1, inv->guildName),
                                                    TextParam::Str(TEXT_PARAM_LITERAL1 + 1, inv->guildTag)}));
        CtlTextSetCodedText(inviter, TextEncode(kTextInviter, {TextParam::Str(TEXT_PARAM_LITERAL1, inv->inviterName),
                                                               TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                                                                GuildDateText(inv->inviteValue1))}));
        if (inv->kind == GUILD_INVITE_GUEST) {
            // The time child has to exist before RefreshTime, which writes into it.
            const FrameId time = FrameCreate(f, kTextStyles, GUILD_INVITE_ENTRY_CODE_TIME, CtlTextProc, 0, u"TxtTime");
            FrameSetTextStyle(time, kSmallTextStyle);
            RefreshTime();
            FrameSetTimer(f, kRefreshTimer, GUILD_INVITE_REFRESH_SECONDS);
        }
        FrameApplyForm(f, u"GuildInvitation");
    }
    void RefreshTime() {
        const GuildInvitation* inv = GuildCliGetInvitation(m_slot);
        if (!inv)
            return;
        // inviteValue2 serves as the age in minutes on arrival and receivedTime as the millisecond
        // stamp of the arrival. An invitation that came 30 minutes old and has been here for 10
        // has 440 minutes left.
        const uint32_t remaining =
            GuildInviteRemainingMinutes(inv->inviteValue2, inv->receivedTime, GuildWorldGet().nowMs());
        // The refresh runs every 30 seconds but the value counts whole minutes, so many ticks find
        // the same number and leave the text alone.
        if (remaining == m_remaining)
            return;
        m_remaining = remaining;
        CtlTextSetCodedText(Child(GUILD_INVITE_ENTRY_CODE_TIME), GuildInviteTimeText(remaining));
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kRefreshTimer) {
            RefreshTime();
            // Each tick sets the timer again for the next one; the countdown text depends on this
            // chain going on.
            FrameSetTimer(m_frameId, kRefreshTimer, GUILD_INVITE_REFRESH_SECONDS);
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The y axis grows upward, so the guild name at y0 + half is the upper line. A row 40 high
        // gives 20 to each line.
        const float width = rec->x1 - rec->x0, half = (rec->y1 - rec->y0) / 2;
        const FrameId time = Child(GUILD_INVITE_ENTRY_CODE_TIME);
        // A row without a time child leaves the whole lower line to the inviter. With one, a row
        // 300 wide gives the inviter 200 and the time the last 100.
        const float timeWidth = time ? kGoldWidth : 0;
        FrameSetRect(Child(GUILD_INVITE_ENTRY_CODE_GUILD), {rec->x0, rec->y0 + half}, {width, half});
        FrameSetRect(Child(GUILD_INVITE_ENTRY_CODE_INVITER), {rec->x0, rec->y0},
                     {std::max(0.0f, width - timeWidth), half});
        if (time)
            FrameSetRect(time, {rec->x1 - timeWidth, rec->y0}, {timeWidth, half});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // 84 not selected, 85 selected.
        if (hdr.msgId == 84 || hdr.msgId == 85) {
            // Only the guild name changes colour; the inviter and time lines keep theirs.
            CtlTextSetColor(Child(GUILD_INVITE_ENTRY_CODE_GUILD), hdr.msgId == 85 ? kColorSelected : kColorNormal);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // A press reports the slot upward and changes nothing here. The list decides what is
        // selected and answers with message 84 or 85, which keeps the selection in one place.
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId,
                        (rec->clickFlags & FRAME_CLICK_DOUBLE) ? GUILD_INVITE_NOTIFY_ACTIVATE : GUILD_INVITE_NOTIFY_SELECT,
                        m_slot, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

// The entries of a list, in arrival order (entry codes are invitation
// slots).
constexpr uint32_t kEntriesMsgAdd = 90, kEntriesMsgRemove = 91;  // data: slot as a value

// Sits between the list and its rows. The slot doubles as the child code, so finding a row needs
// no table, while m_order holds the sequence for the layout. Rows and m_order must change
// together, since OnLayout looks up a child for each slot in it.
class Entries : public CtlInstance {
public:
    std::vector<uint32_t> m_order;

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Decoded before the message is known. For messages other than add and remove this is just
        // part of a pointer, and it goes unused.
        const uint32_t slot = uint32_t(reinterpret_cast<uintptr_t>(data));
        if (hdr.msgId == kEntriesMsgAdd) {
            // A slot that already has a row is skipped, so a repeated add creates neither a second
            // frame nor a second item in m_order.
            if (!FrameGetChild(m_frameId, slot)) {
                FrameCreate(m_frameId, 0, slot, GuildInvitationEntryProc, slot, u"Invitation");
                m_order.push_back(slot);
            }
        } else if (hdr.msgId == kEntriesMsgRemove) {
            // An unknown slot is harmless: no frame is found and the erase matches nothing. The
            // list relies on this when it passes on removals of other kinds.
            if (const FrameId entry = FrameGetChild(m_frameId, slot))
                FrameDestroy(entry);
            std::erase(m_order, slot);
        } else {
            return FrameCallBase(hdr, data, out);
        }
        // Reached only after an add or a remove, since the rows below the change have to move.
        FrameInvalidateLayout(m_frameId);
        return 1;
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Fills from the top down. In an area from 0 to 200 the first row starts at 160, the
        // second at 120.
        float top = rec->y1;
        for (uint32_t slot : m_order) {
            top -= kEntryHeight;
            FrameSetRect(FrameGetChild(m_frameId, slot), {rec->x0, top}, {rec->x1 - rec->x0, kEntryHeight});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && (rec->notifyId == GUILD_INVITE_NOTIFY_SELECT || rec->notifyId == GUILD_INVITE_NOTIFY_ACTIVATE)) {
            // Passes the id and slot on unchanged. The list then sees one sender, the container,
            // and need not tell slot numbers from the codes of its own buttons.
            FrameNotify(m_frameId, rec->notifyId, rec->param, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

int32_t EntriesProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entries>(hdr, data, out);
}

// Shows the invitations of one kind and acts on the selected one. Its state is the selection, the
// transaction begun on each slot and the pending accept; the buttons are always worked out from
// these plus rank and region, so a change to any of them must be followed by UpdateButtons.
class List : public CtlInstance {
public:
    uint32_t m_kind = 0;
    // While nonzero it blocks a further accept anywhere in this list. Declines are held back only
    // by a transaction on their own slot.
    uint32_t m_acceptTransactionId = 0;
    uint32_t m_selected = 0;                   // invitation slot, 0 none
    std::map<uint32_t, uint32_t> m_entryTx;    // slot -> transaction begun on it

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Entries() const { return Child(GUILD_INVITE_LIST_CODE_LIST); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        // A kind outside the enum becomes the member kind, which keeps the index into kHeaderTexts
        // in range. A parameter of 7, for instance, gives 2.
        m_kind = uint32_t(param) < GUILD_INVITE_KINDS ? uint32_t(param) : GUILD_INVITE_MEMBER;
        const FrameId header = FrameCreate(f, kTextStyles, GUILD_INVITE_LIST_CODE_HEADER, CtlTextProc, 0, u"TxtHeader");
        CtlTextSetCodedText(header, TextEncodeId(kHeaderTexts[m_kind]));
        FrameCreate(f, 0, GUILD_INVITE_LIST_CODE_LIST, EntriesProc, 0, u"ListInvites");
        MakeButton(f, GUILD_INVITE_LIST_CODE_ACCEPT, m_kind == GUILD_INVITE_GUEST ? kTextTravel : kTextAccept,
                   u"BtnAccept");
        MakeButton(f, GUILD_INVITE_LIST_CODE_DECLINE, kTextDecline, u"BtnDecline");
        for (uint32_t msg : {uint32_t(GUILD_MSG_RANK), uint32_t(GUILD_MSG_INVITATION_ADDED),
                             uint32_t(GUILD_MSG_INVITATION_REMOVED), uint32_t(GUILD_MSG_REQUEST_FAILED)})
            FrameRegisterMsg(f, msg);
        // The cursor starts at 0 and the guild client advances it. The walk covers invitations of
        // every kind, hence the filter.
        uint32_t position = 0;
        while (const GuildInvitation* inv = GuildCliNextInvitation(&position))
            if (inv->kind == m_kind)
                AddEntry(inv->slot);
        // Nothing is selected yet, so both buttons start disabled; this call settles which of them
        // are visible.
        UpdateButtons();
    }
    void AddEntry(uint32_t slot) { FrameSend(Entries(), kEntriesMsgAdd, Value(slot), nullptr); }
    // Forgets the slot in all three places: the row, its transaction and the selection. Dropping
    // the transaction matters if the slot number is used again, as the new invitation would
    // otherwise start out busy. The caller updates the buttons.
    void RemoveEntry(uint32_t slot) {
        FrameSend(Entries(), kEntriesMsgRemove, Value(slot), nullptr);
        m_entryTx.erase(slot);
        if (m_selected == slot)
            m_selected = 0;
    }
    // Returns 0 when no transaction is noted. Asking with no selection also gives 0, because
    // Accept and Decline never note anything for slot 0.
    uint32_t EntryTx(uint32_t slot) const {
        const auto at = m_entryTx.find(slot);
        return at == m_entryTx.end() ? 0 : at->second;
    }
    void UpdateButtons() {
        const GuildInviteButtons b =
            GuildInviteDecideButtons(m_kind, GuildCliGetRank(), GuildWorldGet().mapRegion(), m_selected != 0,
                                     EntryTx(m_selected) != 0, m_acceptTransactionId != 0);
        const FrameId accept = Child(GUILD_INVITE_LIST_CODE_ACCEPT), decline = Child(GUILD_INVITE_LIST_CODE_DECLINE);
        FrameShow(accept, b.acceptShown);
        FrameEnable(accept, b.acceptEnabled);
        FrameShow(decline, b.declineShown);
        FrameEnable(decline, b.declineEnabled);
        // Decline is tested first because it is never shown without Accept, so the other order
        // would never reach the form with both buttons.
        FrameApplyForm(m_frameId, b.declineShown  ? u"GuildInvitationList-AcceptDecline"
                                  : b.acceptShown ? u"GuildInvitationList-Accept"
                                                  : u"GuildInvitationList");
        // OnLayout gives hidden buttons no room, so a change in visibility needs a new layout.
        FrameInvalidateLayout(m_frameId);
    }
    void Select(uint32_t slot) {
        // The old row is unmarked before the new one is marked. Selecting the same slot again
        // therefore ends with it still highlighted.
        if (m_selected)
            if (const FrameId old = FrameGetChild(Entries(), m_selected))
                FrameSend(old, 84, nullptr, nullptr);
        // A slot without a row clears the selection, so a nonzero m_selected comes only from a row
        // that was there.
        m_selected = FrameGetChild(Entries(), slot) ? slot : 0;
        if (m_selected)
            FrameSend(FrameGetChild(Entries(), m_selected), 85, nullptr, nullptr);
        UpdateButtons();
    }
    // Works out the button state again instead of trusting the button, because a double click on
    // an entry arrives here without passing through it. A disabled Accept thus also stops a double
    // click.
    void Accept() {
        const GuildInviteButtons b =
            GuildInviteDecideButtons(m_kind, GuildCliGetRank(), GuildWorldGet().mapRegion(), m_selected != 0,
                                     EntryTx(m_selected) != 0, m_acceptTransactionId != 0);
        const GuildInvitation* inv = m_selected ? GuildCliGetInvitation(m_selected) : nullptr;
        if (!b.acceptEnabled || !inv)
            return;
        if (m_kind == GUILD_INVITE_GUEST) {
            // A guest's invitation is a visit: the game UI travels, nothing
            // is asked of the server here.
            uint32_t key[GUILD_KEY_BYTES / 4];
            // The key is copied into a local array of 32-bit words, which fits as long as
            // GUILD_KEY_BYTES is a multiple of 4. The broadcast then carries no pointer into the
            // guild client's record.
            memcpy(key, inv->guildKey, GUILD_KEY_BYTES);
            FrameBroadcast(UI_MSG_TRAVEL_DISTRICT_KEY, key, nullptr);
            return;
        }
        // Name and slot are copied first, so nothing after the start of the transaction depends on
        // the invitation or on the selection staying as they were.
        const std::u16string name = inv->guildName;
        const uint32_t slot = m_selected;
        const uint32_t type =
            m_kind == GUILD_INVITE_ALLIANCE ? GUILD_TRANSACTION_ACCEPT_ALLIANCE : GUILD_TRANSACTION_ACCEPT_MEMBER;
        const uint32_t id = GuildTransactionBeginValue(type, slot, name.c_str());
        if (!FrameIsValid(m_frameId))
            return;
        m_acceptTransactionId = id;
        // An id of 0 means no transaction was begun: the slot is not marked busy and the player
        // can try again.
        if (id)
            m_entryTx[slot] = id;
        UpdateButtons();
    }
    // Needs a selected invitation with no transaction on it. Unlike Accept it does not ask for the
    // button state, since its only caller is the click on Decline. An accept pending on another
    // slot does not stop it.
    void Decline() {
        const GuildInvitation* inv = m_selected ? GuildCliGetInvitation(m_selected) : nullptr;
        if (!inv || EntryTx(m_selected))
            return;
        const std::u16string name = inv->guildName;
        const uint32_t slot = m_selected;
        // Guest lists never show Decline, so the second choice serves the alliance kind.
        const uint32_t type =
            m_kind == GUILD_INVITE_MEMBER ? GUILD_TRANSACTION_DECLINE_MEMBER : GUILD_TRANSACTION_DECLINE_ALLIANCE;
        const uint32_t id = GuildTransactionBeginValue(type, slot, name.c_str());
        if (!FrameIsValid(m_frameId))
            return;
        if (id)
            m_entryTx[slot] = id;
        UpdateButtons();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GUILD_INVITE_LIST_CODE_LIST &&
            (rec->notifyId == GUILD_INVITE_NOTIFY_SELECT || rec->notifyId == GUILD_INVITE_NOTIFY_ACTIVATE)) {
            // Selection comes first because Accept works on m_selected. If slot 3 is selected and
            // slot 7 is double-clicked, 3 loses its highlight, 7 gains it, and 7 is what gets
            // accepted.
            Select(uint32_t(rec->param));
            if (rec->notifyId == GUILD_INVITE_NOTIFY_ACTIVATE)
                Accept();
            return 1;
        }
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            if (rec->childCode == GUILD_INVITE_LIST_CODE_ACCEPT)
                Accept();
            else if (rec->childCode == GUILD_INVITE_LIST_CODE_DECLINE)
                Decline();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            // Rank decides whether an alliance list shows its buttons, so a promotion or demotion
            // takes effect at once.
            case GUILD_MSG_RANK: UpdateButtons(); return 1;
            case GUILD_MSG_INVITATION_ADDED: {
                const auto* m = static_cast<const GuildMsgInvitation*>(data);
                if (!m || !m->invitation) {
                    LogWrite(LOG_ERROR, "Guild invitations: an invitation broadcast without one; ignored");
                    return 1;
                }
                // A new row leaves the selection as it is, so the buttons need no update here.
                if (m->invitation->kind == m_kind)
                    AddEntry(m->invitation->slot);
                return 1;
            }
            case GUILD_MSG_INVITATION_REMOVED:
                if (const auto* v = static_cast<const GuildMsgValue*>(data)) {
                    // The message carries a slot but no kind, so each list tries the removal. In a
                    // list without that slot it changes nothing.
                    RemoveEntry(v->value);
                    UpdateButtons();
                }
                return 1;
            case GUILD_MSG_REQUEST_FAILED: {
                // Successes are the guild client's to tidy: it removes the
                // invitation, and the accept stays pending.
                const auto* r = static_cast<const GuildMsgFailed*>(data);
                // Reason 0 marks a success, which leaves the pending marks in place.
                if (!r || r->reason == 0 || !r->transaction)
                    return 1;
                if (m_acceptTransactionId == r->transaction)
                    m_acceptTransactionId = 0;
                // Erasing returns the next position, which lets the loop go on while items vanish.
                // If transaction 12 was begun on slot 7 and fails, slot 7 is no longer busy and
                // can be answered again.
                for (auto at = m_entryTx.begin(); at != m_entryTx.end();)
                    at = at->second == r->transaction ? m_entryTx.erase(at) : std::next(at);
                UpdateButtons();
                return 1;
            }
            // GuildInvitationListGetSelected asks through this message, which spares outside code
            // from knowing the class.
            case 86:  // the selected slot (out uint32_t)
                if (out)
                    *static_cast<uint32_t*>(out) = m_selected;
                return 1;
            default: return FrameCallBase(hdr, data, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0;
        FrameSetRect(Child(GUILD_INVITE_LIST_CODE_HEADER), {rec->x0, rec->y1 - kRowHeight}, {width, kRowHeight});
        float right = rec->x1;
        // Placed from the right edge inward, Decline first. With the edge at 400, Decline starts
        // at 300 and Accept at 200; in a guest list Decline is hidden and takes no space, so
        // Accept moves to 300.
        for (uint32_t code : {GUILD_INVITE_LIST_CODE_DECLINE, GUILD_INVITE_LIST_CODE_ACCEPT}) {
            const FrameId b = Child(code);
            if (!FrameIsShown(b))
                continue;
            right -= kButtonWidth;
            FrameSetRect(b, {right, rec->y0}, {kButtonWidth, kButtonHeight});
        }
        // The rows get what lies between header and buttons. The button strip stays reserved even
        // when both are hidden, so the list does not jump when the rank changes.
        FrameSetRect(Entries(), {rec->x0, rec->y0 + kButtonHeight},
                     {width, std::max(0.0f, rec->y1 - rec->y0 - kRowHeight - kButtonHeight)});
        return FrameCallBase(hdr, rec, nullptr);
    }
};

// Takes a name and turns it into an invitation of one kind. Press checks the name and the gold,
// then either shows the shortage, sends at once, or opens a confirmation whose answer comes back
// later through OnNotify. m_pending carries the name across that wait.
class InviteEdit : public CtlInstance {
public:
    uint32_t m_kind = 0;
    std::u16string m_pending;  // the name a confirmation is about

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    const GuildInviteDef& Def() const { return kInviteDefs[m_kind]; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        // Def() indexes the table with m_kind unchecked, so an unknown kind must be replaced here.
        m_kind = uint32_t(param) < GUILD_INVITE_KINDS ? uint32_t(param) : GUILD_INVITE_MEMBER;
        // The edit starts empty, so the button starts disabled; the edit's change notifications
        // enable it later.
        FrameEnable(MakeButton(f, GUILD_INVITE_EDIT_CODE_BUTTON, 0, u"BtnInvite"), false);
        const FrameId edit = FrameCreate(f, 0, GUILD_INVITE_EDIT_CODE_EDIT, CtlEditProc, 0, u"EditInvite");
        CtlEditSetMaxChars(edit, Def().limit);
        // A kind without a cost gets no gold child, and OnLayout then gives that width to the
        // edit.
        if (Def().cost) {
            const FrameId gold = FrameCreate(f, 0, GUILD_INVITE_EDIT_CODE_GOLD, GmGoldProc, 0, u"Gold");
            FrameSend(gold, GOLD_MSG_SET_AMOUNT, Value(Def().cost), nullptr);
        }
        FrameApplyForm(f, Def().cost ? u"GuildInviteEdit" : u"GuildInviteEdit-NoGold");
    }
    std::u16string Typed() const {
        // One more than the limit, for the terminator: 21 elements for a limit of 20. The vector
        // starts zeroed, so an empty edit reads as an empty string.
        std::vector<char16_t> text(Def().limit + 1);
        CtlEditGetText(Child(GUILD_INVITE_EDIT_CODE_EDIT), text.data(), uint32_t(text.size()));
        return text.data();
    }
    void CloseBoxes() {
        // Removes the box of an earlier press, so the new one finds its child code free and no
        // confirmation for an old name stays open.
        for (uint32_t code : {GUILD_INVITE_EDIT_CODE_SHORT, GUILD_INVITE_EDIT_CODE_CONFIRM})
            if (const FrameId box = Child(code))
                FrameDestroy(box);
    }
    void Press() {
        const std::u16string name = Typed();
        // Enter in the edit also leads here, whatever the state of the button, so an empty name
        // has to be caught again.
        if (name.empty())
            return;
        CloseBoxes();
        const uint32_t gold = GuildWorldGet().goldCarried();
        // Having exactly the cost is enough. With 60 gold against a cost of 100, the box reports
        // 40 missing and nothing is sent.
        if (gold < Def().cost) {
            UiMessageBoxCreate(m_frameId, GUILD_INVITE_EDIT_CODE_SHORT, GuildInviteShortText(Def(), gold, name.c_str()),
                               false, false);
            return;
        }
        if (!Def().cost) {
            Send(name);
            return;
        }
        // Kept apart from the edit, whose text may change while the box is open. A Yes then sends
        // the name the question showed.
        m_pending = name;
        UiMessageDialogCreate(m_frameId, GUILD_INVITE_EDIT_CODE_CONFIRM, kConfirmStyles,
                              GuildInviteConfirmText(Def(), name.c_str()), kTextYes, kTextNo);
    }
    // Empties the edit and disables the button itself, without counting on a change notification
    // for that. The transaction starts last, once the controls are ready for the next name.
    void Send(const std::u16string& name) {
        CtlEditSetText(Child(GUILD_INVITE_EDIT_CODE_EDIT), u"");
        FrameEnable(Child(GUILD_INVITE_EDIT_CODE_BUTTON), false);
        GuildTransactionBegin(Def().transaction, name.c_str(), name.c_str());
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case GUILD_INVITE_EDIT_CODE_EDIT:
                // The button follows the text: enabled from the first character on, disabled when
                // the edit is emptied.
                if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED)
                    FrameEnable(Child(GUILD_INVITE_EDIT_CODE_BUTTON),
                                CtlEditGetTextLength(Child(GUILD_INVITE_EDIT_CODE_EDIT)) != 0);
                else if (rec->notifyId == CTL_EDIT_NOTIFY_ENTER)
                    Press();
                return 1;
            case GUILD_INVITE_EDIT_CODE_BUTTON:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    Press();
                return 1;
            case GUILD_INVITE_EDIT_CODE_CONFIRM:
                if (rec->notifyId == DLG_MSG_NOTIFY_YES) {
                    // Send takes a reference, so the name is moved out of m_pending by copy before
                    // the member is cleared.
                    const std::u16string name = m_pending;
                    m_pending.clear();
                    Send(name);
                } else if (rec->notifyId == DLG_MSG_NOTIFY_NO) {
                    m_pending.clear();
                }
                return 1;
            default: return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const FrameId gold = Child(GUILD_INVITE_EDIT_CODE_GOLD);
        // Sizes run from the right: at a width of 400 the button covers 300 to 400, the gold 200
        // to 300 and the edit the first 200. Without gold the edit gets 300.
        const float goldWidth = gold ? kGoldWidth : 0;
        const float height = rec->y1 - rec->y0;
        FrameSetRect(Child(GUILD_INVITE_EDIT_CODE_BUTTON), {rec->x1 - kButtonWidth, rec->y0}, {kButtonWidth, height});
        if (gold)
            FrameSetRect(gold, {rec->x1 - kButtonWidth - goldWidth, rec->y0}, {goldWidth, height});
        FrameSetRect(Child(GUILD_INVITE_EDIT_CODE_EDIT), {rec->x0, rec->y0},
                     {std::max(0.0f, rec->x1 - rec->x0 - kButtonWidth - goldWidth), height});
        return FrameCallBase(hdr, rec, nullptr);
    }
};

// The content depends on whether the player has a guild, and that is looked up once in OnCreate. A
// frame that already exists does not switch between the two shapes.
class Page : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        if (!GuildCliGetPlayerGuild()) {
            const FrameId title =
                FrameCreate(f, kTextStyles, GUILD_INVITES_CODE_TITLE, CtlTextProc, 0, u"TxtCreateTitle");
            CtlTextSetCodedText(title, TextEncodeId(kTextCreateTitle));
            FrameSetTextStyle(title, kTitleTextStyle);
            CtlTextSetColor(title, kColorSelected);
            const FrameId text = FrameCreate(f, kTextStyles, GUILD_INVITES_CODE_TEXT, CtlTextProc, 0, u"TxtCreate");
            CtlTextSetCodedText(text, TextEncodeId(kTextCreate));
            FrameCreate(f, 0, GUILD_INVITES_CODE_MEMBER, GuildInvitationListProc, GUILD_INVITE_MEMBER, u"InviteMember");
        }
        FrameCreate(f, 0, GUILD_INVITES_CODE_GUEST, GuildInvitationListProc, GUILD_INVITE_GUEST, u"InviteGuest");
        FrameApplyForm(f, GuildCliGetPlayerGuild() ? u"GuildInviteIncoming-Guilded" : u"GuildInviteIncoming-Unguilded");
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0;
        float top = rec->y1;
        // Only children that exist take up a row, so one layout serves players with and without a
        // guild.
        for (uint32_t code : {GUILD_INVITES_CODE_TITLE, GUILD_INVITES_CODE_TEXT})
            if (const FrameId text = FrameGetChild(m_frameId, code)) {
                top -= kRowHeight;
                FrameSetRect(text, {rec->x0, top}, {width, kRowHeight});
            }
        const FrameId member = FrameGetChild(m_frameId, GUILD_INVITES_CODE_MEMBER);
        // What remains is split evenly. At a height of 440 the two text rows take 40 and each list
        // gets 200; for a player in a guild the guest list has all 440.
        const float lists = member ? 2 : 1, height = std::max(0.0f, top - rec->y0) / lists;
        if (member) {
            top -= height;
            FrameSetRect(member, {rec->x0, top}, {width, height});
        }
        FrameSetRect(FrameGetChild(m_frameId, GUILD_INVITES_CODE_GUEST), {rec->x0, rec->y0}, {width, height});
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

const GuildInviteDef* GuildInviteGetDef(uint32_t kind) {
    if (kind >= GUILD_INVITE_KINDS) {
        LogWrite(LOG_ERROR, "Guild invitations: invitation kind %u is unknown", kind);
        return nullptr;
    }
    // The result points into the constant table: the caller does not own it, and it stays valid
    // for the whole run.
    return &kInviteDefs[kind];
}

TextCodedString GuildInviteShortText(const GuildInviteDef& def, uint32_t gold, const char16_t* name) {
    // The comparison keeps the unsigned subtraction from wrapping. Carrying 150 against a cost of
    // 100 gives 0, not a huge number.
    const uint32_t missing = gold < def.cost ? def.cost - gold : 0;
    return TextEncode(def.shortText, {TextParam::Coded(TEXT_PARAM_CODED1, ItemCliFormatGold(missing, false)),
                                      TextParam::Str(TEXT_PARAM_LITERAL1 + 1, name)});
}

TextCodedString GuildInviteConfirmText(const GuildInviteDef& def, const char16_t* name) {
    return TextEncode(def.confirmText, {TextParam::Coded(TEXT_PARAM_CODED1, ItemCliFormatGold(def.cost, false)),
                                        TextParam::Str(TEXT_PARAM_LITERAL1 + 1, name)});
}

uint32_t GuildInviteRemainingMinutes(uint32_t ageMinutes, uint32_t stampMs, uint32_t nowMs) {
    // The 32-bit difference stays right when the millisecond counter wraps between stamp and now,
    // provided less than one full turn has passed. Only whole minutes count, so 119999 ms adds 1.
    // The sum is 64 bits wide, so a very large age cannot wrap round and look young.
    const uint64_t elapsed = uint64_t(ageMinutes) + (nowMs - stampMs) / 60000u;
    // An age of 100 with 20 minutes since arrival leaves 360. From 480 on the answer is 0, which
    // also guards the subtraction.
    return elapsed < GUILD_INVITE_GUEST_MINUTES ? uint32_t(GUILD_INVITE_GUEST_MINUTES - elapsed) : 0;
}

TextCodedString GuildInviteTimeText(uint32_t remainingMinutes) {
    // Adding 59 before the division rounds up: 480 gives 8 hours, 61 gives 2 and 60 gives 1. From
    // 59 down the minutes are shown as they are.
    if (remainingMinutes >= 60)
        return TextEncode(kTextHours, {TextParam::Num(1, (remainingMinutes + 59) / 60)});
    return TextEncode(kTextMinutes, {TextParam::Num(1, remainingMinutes)});
}

// Depends on its arguments alone, so the list can call it both to draw the buttons and to check an
// accept, with the same result for the same state.
GuildInviteButtons GuildInviteDecideButtons(uint32_t kind, uint32_t rank, uint32_t region, bool selected, bool busy,
                                            bool acceptPending) {
    GuildInviteButtons b{};
    switch (kind) {
        // Below the leader's rank both alliance buttons are hidden, though the invitations
        // themselves are still listed.
        case GUILD_INVITE_ALLIANCE: b.acceptShown = b.declineShown = rank == kRankLeader; break;
        case GUILD_INVITE_GUEST: b.acceptShown = region != kRegionNoTravel; break;
        // Takes the member kind and also any unknown value.
        default: b.acceptShown = b.declineShown = true; break;
    }
    // Being enabled implies being shown. While an accept is pending on slot 3 and slot 5 is
    // selected, Accept is disabled but Decline still works.
    b.acceptEnabled = b.acceptShown && selected && !busy && !acceptPending;
    b.declineEnabled = b.declineShown && selected && !busy;
    return b;
}

// The classes are local to this unit, so this function and the three after it are how other code
// creates such frames: each is passed as the frame procedure.
int32_t GuildInvitationsPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Page>(hdr, data, out);
}

int32_t GuildInvitationListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<List>(hdr, data, out);
}

int32_t GuildInvitationEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}

int32_t GuildInviteEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<InviteEdit>(hdr, data, out);
}

FrameId GuildInvitationListGetEntry(FrameId list, uint32_t slot) {
    // Two steps are needed, since the entries are children of the container and not of the list.
    return FrameGetChild(FrameGetChild(list, GUILD_INVITE_LIST_CODE_LIST), slot);
}

uint32_t GuildInvitationListGetSelected(FrameId list) {
    // Preset to 0, the value for no selection, so a null list gives the same answer as a list with
    // nothing selected.
    uint32_t selected = 0;
    if (list)
        FrameSend(list, 86, nullptr, &selected);
    return selected;
}
