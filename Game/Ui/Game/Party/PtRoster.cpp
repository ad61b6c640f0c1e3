// The party roster (see PtRoster.h).
#include "Game/Ui/Game/Party/PtRoster.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Party/PtWorld.h"

#include <algorithm>
#include <vector>

namespace {

// Add puts these on each row, whatever styles the roster itself has.
constexpr uint32_t kRowStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
// Row codes count up from 16 and are not reused after a removal. Rows are found by list and id,
// never by code.
constexpr uint32_t kFirstRowCode = 16;
// Private queries of the roster.
enum : uint32_t {
    // Any value of PT_MEMBER_TYPES or more reads as the total.
    kMsgCount = 0x7E500001,  // data: member type as a value; out: u32 (PT_MEMBER_TYPES: the total)
    kMsgRow = 0x7E500002,    // data: const uint32_t[2] {list, id}; out: FrameId
};

// Indexed by list number, so the order must match the PT_LIST_ values. The two zeros are lists
// this roster never fills.
constexpr uint32_t kListType[PT_LISTS] = {PT_MEMBER_PLAYER, PT_MEMBER_HENCHMAN, PT_MEMBER_INVITE_IN, 0, 0,
                                          PT_MEMBER_INVITE_OUT};

const uint32_t kMembershipMsgs[] = {PARTY_MSG_HENCHMAN_ADDED, PARTY_MSG_HENCHMAN_REMOVED, PARTY_MSG_HENCHMEN_CLEARED,
                                    PARTY_MSG_PLAYER_ADDED, PARTY_MSG_PLAYER_REMOVED};

// Keeps one child frame per player, henchman or invitation. OnCreate fills the lists from the
// party client and registers for the broadcasts, which OnParty then turns into Add, Remove and
// Clear. Those three keep lists, counters and child frames in step, so nothing else should touch
// m_lists. Rows report clicks through OnNotify, and every change of the selection goes through
// Select, which tells the rows and then the parent.
class Roster : public CtlInstance {
public:
    // The id is unique within its list only: a player and a henchman may share a number. The
    // roster destroys the frame when the item goes.
    struct Item {
        uint32_t id;
        FrameId frame;
    };
    // 0 is the own party. It is compared as it stands with the party in a broadcast, so the own
    // roster follows broadcasts that carry 0, not the real party id.
    uint32_t m_party = 0;
    uint32_t m_styles = 0;
    // Stays set until PT_ROSTER_MSG_TAKE_CHANGED reads and clears it.
    bool m_changed = false;
    PtSelection m_selection;
    // Counted by member type, not by list. Heroes have no row of their own here, so their count
    // stays 0.
    uint32_t m_count[PT_MEMBER_TYPES] = {};
    // The sum over all lists, invitations included.
    uint32_t m_total = 0;
    std::vector<Item> m_lists[PT_LISTS];
    uint32_t m_nextCode = kFirstRowCode;
    uint32_t m_ownPartyId = 0;  // the own party's id when the members were added

    bool IncomingOnly() const { return (m_styles & PT_ROSTER_STYLE_INCOMING_INVITES_ONLY) != 0; }

    // m_party and m_styles must be set before the first Add, which reads both the styles and
    // IncomingOnly. Invitations are listed in an outpost only, and a roster of incoming
    // invitations stops before the members and never hears membership broadcasts.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t party) {
        m_party = uint32_t(party);
        m_styles = hdr.styles;
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
        if (PtWorldGet().mapKind() == PT_MAP_OUTPOST) {
            std::vector<uint32_t> parties;
            if (IncomingOnly())
                PartyCliGetInvitesIn(&parties);
            else
                PartyCliGetInvitesOut(&parties);
            const uint32_t list = IncomingOnly() ? PT_LIST_INVITES_IN : PT_LIST_INVITES_OUT;
            for (uint32_t p : parties)
                Add(list, p, PtPartyEntryProc, p);
            FrameRegisterMsg(hdr.frameId, IncomingOnly() ? PARTY_MSG_INVITE_IN : PARTY_MSG_INVITE_OUT);
            FrameRegisterMsg(hdr.frameId, PARTY_MSG_UNLINKED);
        }
        if (IncomingOnly())
            return;
        AddMembers();
        for (uint32_t msg : kMembershipMsgs)
            FrameRegisterMsg(hdr.frameId, msg);
        // The own party's roster may be made before the server names the own
        // party, or outlive a change of party: it follows the party id.
        if (m_party == 0)
            FrameRegisterMsg(hdr.frameId, PARTY_MSG_OWN_PARTY);
    }

    // Each getter is asked for rising indexes until it returns null. The record handed to Add
    // lives for one pass of the loop, so a row must take what it needs while it is being created.
    void AddMembers() {
        m_ownPartyId = PartyCliGetPartyId();
        for (uint32_t i = 0; const PartyPlayerEntry* e = PartyCliGetPlayer(m_party, i); ++i) {
            const PartyMsgPlayer rec{m_party, e};
            Add(PT_LIST_PLAYERS, e->playerId, PtPlayerRowProc, reinterpret_cast<uintptr_t>(&rec));
        }
        for (uint32_t i = 0; const PartyHenchmanEntry* e = PartyCliGetHenchman(m_party, i); ++i) {
            const PartyMsgHenchman rec{m_party, e};
            Add(PT_LIST_HENCHMEN, e->agentId, PtHenchmanRowProc, reinterpret_cast<uintptr_t>(&rec));
        }
    }

    // The own party changed (not its leader flag only): its members replace
    // the old party's.
    void OwnPartyChanged() {
        // With members added under party 12, a broadcast that still finds 12 keeps rows and
        // selection, and one that finds 13 rebuilds them. A roster made before the party arrived
        // holds 0 here, so the first real id fills it. Invitation rows are left alone.
        if (m_party != 0 || IncomingOnly() || PartyCliGetPartyId() == m_ownPartyId)
            return;
        Clear(PT_LIST_PLAYERS);
        Clear(PT_LIST_HENCHMEN);
        AddMembers();
    }

    // The pointer is good only until the list next grows or shrinks.
    Item* Find(uint32_t list, uint32_t id) {
        for (Item& item : m_lists[list])
            if (item.id == id)
                return &item;
        return nullptr;
    }

    // A counted row: players, henchmen and invitations.
    void Add(uint32_t list, uint32_t id, FrameProc proc, uintptr_t param) {
        // A repeated id makes no second row and is not counted, so Remove always has a single
        // match.
        if (Find(list, id)) {
            LogWrite(LOG_ERROR, "Party roster: list %u already holds %u", list, id);
            return;
        }
        // The row inherits the roster's low 15 style bits. The invitation style is set again for
        // incoming rows, whatever the mask left of it.
        uint32_t styles = (m_styles & 0x7FFF) | kRowStyles;
        if (list == PT_LIST_INVITES_IN)
            styles |= PT_ROSTER_STYLE_INCOMING_INVITES_ONLY;
        const FrameId row = FrameCreate(m_frameId, styles, m_nextCode++, proc, param, nullptr);
        // A row made while the roster is disabled must start disabled; later changes reach it
        // through FRAME_MSG_ENABLE.
        FrameEnable(row, FrameIsEnabled(m_frameId));
        m_lists[list].push_back({id, row});
        ++m_count[kListType[list]];
        // Only the step from 0 to 1 is told to the parent: three members added in a row give one
        // notification.
        if (m_total++ == 0)
            FrameNotify(m_frameId, PT_ROSTER_NOTIFY_COUNTED, 1, nullptr);
        Changed();
        // Must follow the push_back, since the pick is read from the list.
        if (list == PT_LIST_INVITES_IN && IncomingOnly() && !m_selection.selected)
            AutoSelectInvite();
    }

    // The selection moves while the item is still listed, because its neighbour is found by its
    // position and its row must still exist to be told. With invitations 13, 14 and 15, removing a
    // selected 14 selects 15, and removing a selected 15 selects 14. When the only one goes, the
    // selection is cleared.
    void Remove(uint32_t list, uint32_t id) {
        auto& items = m_lists[list];
        const auto it = std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
        if (it == items.end()) {
            LogWrite(LOG_ERROR, "Party roster: list %u has no %u to remove", list, id);
            return;
        }
        const uint32_t type = kListType[list];
        const bool selected = m_selection.selected && m_selection.memberType == type && m_selection.id == id;
        if (selected && type == PT_MEMBER_INVITE_IN && IncomingOnly() && AutoSelectInvite()) {
            // the next invitation took the selection
        } else if (selected) {
            Select({});
        }
        FrameDestroy(it->frame);
        items.erase(it);
        TakeCounts(type, 1);
    }

    // Deselects before the rows are destroyed, then takes the whole count at once, so the parent
    // hears of an empty roster at most once. An empty list changes no counter and queues no
    // layout.
    void Clear(uint32_t list) {
        const uint32_t type = kListType[list];
        if (m_selection.selected && m_selection.memberType == type)
            Select({});
        const uint32_t count = uint32_t(m_lists[list].size());
        for (const Item& item : m_lists[list])
            FrameDestroy(item.frame);
        m_lists[list].clear();
        if (count)
            TakeCounts(type, count);
    }

    // Counters never go below 0, whatever order the broadcasts came in.
    void TakeCounts(uint32_t type, uint32_t count) {
        // The counters are unsigned: taking 3 from 2 must give 0, not wrap to a huge number.
        m_count[type] -= std::min(m_count[type], count);
        const uint32_t before = m_total;
        m_total -= std::min(m_total, count);
        if (before && !m_total)
            FrameNotify(m_frameId, PT_ROSTER_NOTIFY_COUNTED, 0, nullptr);
        Changed();
    }

    void Changed() {
        m_changed = true;
        FrameQueueLayout(m_frameId);
        FrameInvalidate(m_frameId);
    }

    // The row a selection names: heroes through their owner's row.
    FrameId RowOf(const PtSelection& s) {
        Item* item = nullptr;
        switch (s.memberType) {
        case PT_MEMBER_HENCHMAN:
            item = Find(PT_LIST_HENCHMEN, s.id);
            break;
        case PT_MEMBER_HERO:
            // A packed hero id holds the owner in its upper half: 1 << 16 | 500 is 66036, and
            // shifted back gives player 1, whose row shows the hero.
            item = Find(PT_LIST_PLAYERS, s.id >> 16);
            break;
        case PT_MEMBER_INVITE_IN:
            item = Find(PT_LIST_INVITES_IN, s.id);
            break;
        case PT_MEMBER_INVITE_OUT:
            item = Find(PT_LIST_INVITES_OUT, s.id);
            break;
        case PT_MEMBER_PLAYER:
            item = Find(PT_LIST_PLAYERS, s.id);
            break;
        default:
            break;
        }
        return item ? item->frame : 0;
    }

    // A selection without a row is passed over silently. The row gets a pointer that is good only
    // during the send.
    void Tell(const PtSelection& s) {
        if (const FrameId row = RowOf(s))
            FrameSend(row, PT_ROW_MSG_SELECT, const_cast<PtSelection*>(&s), nullptr);
    }

    // The old row is told first, with its type and id kept and only the flag cleared, so it can
    // tell which member is meant. m_selection is stored before the new row and the parent are
    // told, so a query from their handlers sees the new choice. The parent is notified even when
    // nothing changed.
    void Select(const PtSelection& next) {
        if (m_selection.selected) {
            PtSelection old = m_selection;
            old.selected = 0;
            Tell(old);
        }
        // Keeps the rule that an empty selection has all three words 0, even if the caller left a
        // type or id in it.
        m_selection = next.selected ? next : PtSelection{};
        if (m_selection.selected)
            Tell(m_selection);
        FrameNotify(m_frameId, PT_ROSTER_NOTIFY_SELECTION, reinterpret_cast<uintptr_t>(&m_selection), nullptr);
    }

    // The invitation after the selected one, else the one before it; with
    // nothing selected the first. False when there is none to take.
    bool AutoSelectInvite() {
        const auto& items = m_lists[PT_LIST_INVITES_IN];
        const Item* pick = nullptr;
        if (m_selection.selected && m_selection.memberType == PT_MEMBER_INVITE_IN) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].id == m_selection.id) {
                    // Ids are unique in the list, so one item at most matches and the loop needs
                    // no break.
                    if (i + 1 < items.size())
                        pick = &items[i + 1];
                    else if (i > 0)
                        pick = &items[i - 1];
                }
        } else if (!items.empty()) {
            pick = &items.front();
        }
        if (!pick)
            return false;
        Select({PT_MEMBER_INVITE_IN, 1, pick->id});
        return true;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->notifyId != PT_ROW_NOTIFY_SELECT || !rec->param)
            return FrameCallBase(hdr, rec, out);
        // Copied, because Select sends messages to rows before it has finished with the values.
        const PtSelection s = *reinterpret_cast<const PtSelection*>(rec->param);
        // A deselection counts only if it names the current selection. With player 2 chosen, a row
        // clearing player 1 changes nothing.
        if (s.selected)
            Select(s);
        else if (m_selection.selected && m_selection.memberType == s.memberType && m_selection.id == s.id)
            Select({});
        return 1;
    }

    // List number first, then order of arrival; layout and measuring both rely on this order. The
    // result is a copy, so callers do not iterate m_lists while calling into the rows.
    std::vector<FrameId> Rows() const {
        std::vector<FrameId> rows;
        for (const auto& list : m_lists)
            for (const Item& item : list)
                rows.push_back(item.frame);
        return rows;
    }

    // y grows upwards, so rows are stacked down from the client height: in a height of 300, rows
    // 20 and 30 high start at 280 and 250. Rows that do not fit run below 0.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        float top = rec->clientHeight;
        for (FrameId row : Rows()) {
            const MathVec2 size = FrameMeasure(row, {rec->clientWidth, 10000});
            top -= size.y;
            FrameSetRect(row, {0, top}, {rec->clientWidth, size.y});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Offers rows the same height of 10000 as OnLayout, so a row's height does not depend on the
    // roster's. Rows of 120 by 20 and 150 by 30 ask for 150 by 50; no rows ask for 0 by 0.
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        float height = 0, width = 0;
        for (FrameId row : Rows()) {
            const MathVec2 size = FrameMeasure(row, {rec->availableWidth, 10000});
            height += size.y;
            width = std::max(width, size.x);
        }
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Some messages carry a number in the pointer itself; it must not be dereferenced for
        // those.
        const uintptr_t value = reinterpret_cast<uintptr_t>(data);
        switch (hdr.msgId) {
        case PT_ROSTER_MSG_GET_PARTY:
            if (out)
                *static_cast<uint32_t*>(out) = m_party;
            return 1;
        case PT_ROSTER_MSG_GET_SELECTION:
            if (out)
                *static_cast<PtSelection*>(out) = m_selection;
            return 1;
        case PT_ROSTER_MSG_TAKE_CHANGED:
            if (out)
                *static_cast<uint32_t*>(out) = m_changed ? 1 : 0;
            // Cleared even when the caller passes no out.
            m_changed = false;
            return 1;
        case kMsgCount:
            if (out)
                *static_cast<uint32_t*>(out) = value < PT_MEMBER_TYPES ? m_count[value] : m_total;
            return 1;
        case kMsgRow: {
            const auto* words = static_cast<const uint32_t*>(data);
            // The list number is checked before Find uses it as an index; a bad list or null data
            // answers 0.
            const Item* item = words && words[0] < PT_LISTS ? Find(words[0], words[1]) : nullptr;
            if (out)
                *static_cast<FrameId*>(out) = item ? item->frame : 0;
            return 1;
        }
        case FRAME_MSG_ENABLE:
            for (FrameId row : Rows())
                FrameEnable(row, value != 0);
            break;
        default:
            OnParty(hdr.msgId, data);
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

    void OnParty(uint32_t msg, const void* data) {
        // Handled before the null check because it reads nothing from data.
        if (msg == PARTY_MSG_OWN_PARTY) {
            OwnPartyChanged();
            return;
        }
        if (!data)
            return;
        switch (msg) {
        case PARTY_MSG_PLAYER_ADDED: {
            const auto* m = static_cast<const PartyMsgPlayer*>(data);
            // The broadcast's record has the same type AddMembers builds, so a row is created the
            // same way from either source.
            if (m->party == m_party && m->entry)
                Add(PT_LIST_PLAYERS, m->entry->playerId, PtPlayerRowProc, reinterpret_cast<uintptr_t>(m));
            break;
        }
        case PARTY_MSG_PLAYER_REMOVED: {
            const auto* m = static_cast<const PartyMsgPlayerId*>(data);
            if (m->party == m_party)
                Remove(PT_LIST_PLAYERS, m->playerId);
            break;
        }
        case PARTY_MSG_HENCHMAN_ADDED: {
            const auto* m = static_cast<const PartyMsgHenchman*>(data);
            if (m->party == m_party && m->entry)
                Add(PT_LIST_HENCHMEN, m->entry->agentId, PtHenchmanRowProc, reinterpret_cast<uintptr_t>(m));
            break;
        }
        case PARTY_MSG_HENCHMAN_REMOVED: {
            const auto* m = static_cast<const PartyMsgAgent*>(data);
            if (m->party == m_party)
                Remove(PT_LIST_HENCHMEN, m->agentId);
            break;
        }
        case PARTY_MSG_HENCHMEN_CLEARED:
            if (static_cast<const PartyMsgParty*>(data)->party == m_party)
                Clear(PT_LIST_HENCHMEN);
            break;
        case PARTY_MSG_INVITE_IN:
        case PARTY_MSG_INVITE_OUT: {
            // Invitations are between the own party and another.
            const uint32_t party = static_cast<const PartyMsgParty*>(data)->party;
            if (m_party == 0 && party)
                Add(msg == PARTY_MSG_INVITE_IN ? PT_LIST_INVITES_IN : PT_LIST_INVITES_OUT, party, PtPartyEntryProc,
                    party);
            break;
        }
        case PARTY_MSG_UNLINKED: {
            const auto* m = static_cast<const PartyMsgUnlinked*>(data);
            if (m_party != 0 || m->reason > 3)
                break;  // kinds past 3 name no list
            // Reasons 0 and 2 end a received invitation, 1 and 3 a sent one.
            const uint32_t list = (m->reason == 0 || m->reason == 2) ? PT_LIST_INVITES_IN : PT_LIST_INVITES_OUT;
            // Rosters of both kinds hear this broadcast. Without the test, the one that does not
            // show this direction would log a failed removal.
            if ((list == PT_LIST_INVITES_IN) == IncomingOnly())
                Remove(list, m->party);
            break;
        }
        default:
            break;
        }
    }
};

// The value travels as the data pointer. A roster of 0 gives 0.
uint32_t Ask(FrameId roster, uint32_t msg, uintptr_t value) {
    uint32_t out = 0;
    if (roster)
        FrameSend(roster, msg, reinterpret_cast<void*>(value), &out);
    return out;
}

}  // namespace

int32_t PtRosterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Roster>(hdr, data, out);
}

// The range check matters: the roster would answer an unknown type with the total.
uint32_t PtRosterCount(FrameId roster, uint32_t memberType) {
    return memberType < PT_MEMBER_TYPES ? Ask(roster, kMsgCount, memberType) : 0;
}

uint32_t PtRosterTotal(FrameId roster) {
    return Ask(roster, kMsgCount, PT_MEMBER_TYPES);
}

// Gives 0 for a missing roster, an unknown list or an id without a row.
FrameId PtRosterRow(FrameId roster, uint32_t list, uint32_t id) {
    uint32_t words[2] = {list, id};
    FrameId row = 0;
    if (roster)
        FrameSend(roster, kMsgRow, words, &row);
    return row;
}
