// The rows of the party roster: a player with the player's heroes under
// it, a hero, a henchman, and the entry of another party that invited the
// own party or was invited by it. Every member row shows its agent through
// the agent status bar (child 0); a click on the bar selects the member.
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Party/PtRoster.h"
#include "Game/Ui/Game/Party/PtWorld.h"

#include <algorithm>

namespace {

// The row places its bar itself: each row type's OnLayout sets the bar's rectangle, and its
// OnMeasure asks the bar for its size through BarSize.
constexpr uint32_t kBarStyles = 0x468000 | FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
constexpr uint32_t kCodeBar = 0;
// The offset keeps hero rows off code 0, the bar's. Agent 0 is refused by AddHero, so the lowest
// code a hero row can get is 5.
constexpr uint32_t kCodeHeroOffset = 4;  // a hero row's code: its agent + this
constexpr float kHeroIndent = 20.0f;
constexpr float kRowHeight = 20.0f;
// Queries private to these rows, sent by the free functions at the end of the file. The roster's
// own messages to a row are the PT_ROW_MSG values.
constexpr uint32_t kMsgIsSelected = 0x7E500010;  // out: u32
constexpr uint32_t kMsgHeroOfSlot = 0x7E500011;  // data: slot as a value; out: u32 agent
constexpr uint32_t kMsgHeroRow = 0x7E500012;     // data: agent as a value; out: FrameId
constexpr uint32_t kMsgGetSlot = 0x7E500013;     // out: u32
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kTextCount = 1221;
// Shown by an invitation entry when the party has no player at all; kTextUnnamed stands for a
// member who is there but whose name is empty.
constexpr uint32_t kTextNone = 100298;
constexpr uint32_t kTextUnnamed = 704;
constexpr uint32_t kTextMember = 1222, kTextHero = 50540;

// The status bar of a row with the member's name on it (the bar colours
// the name; its text is the row's to give).
// In an outpost the bar shows the name alone: the status control gives a
// health bar the whole row, which leaves the name no room.
FrameId MakeBar(FrameId row, uint32_t rowStyles, uint32_t msg, uint32_t id) {
    // Bit 0x1000 is the one style bit that passes from the row to its bar. It lies inside the
    // 0x7FFF mask of AddHero, so hero rows hand it on as well.
    uint32_t styles = kBarStyles | (rowStyles & 0x1000);
    if (PtWorldGet().mapKind() == PT_MAP_OUTPOST)
        styles &= ~uint32_t(AGENT_STATUS_STYLE_SHOW_HEALTH);
    const FrameId bar = FrameCreate(row, styles, kCodeBar, GmAgentStatusProc, 0, nullptr);
    // The id is a player id or an agent id depending on msg, and the next line picks the name
    // lookup by the same test. A new kind of set message would need its own branch there.
    FrameSend(bar, msg, &id, nullptr);
    const TextCodedString name = msg == AGENT_STATUS_MSG_SET_PLAYER ? CharCliPlayerGetName(id) : CharCliAgentGetName(id);
    if (const FrameId text = FrameGetChild(bar, GM_AGENT_STATUS_CODE_NAME))
        CtlTextSetCodedText(text, name && name[0] ? name : TextEncodeId(kTextUnnamed));
    return bar;
}

void Highlight(FrameId row, bool on) {
    if (const FrameId bar = FrameGetChild(row, kCodeBar)) {
        uint32_t flag = on ? 1 : 0;
        FrameSend(bar, AGENT_STATUS_MSG_SET_TARGETED, &flag, nullptr);
    }
}

// The selection travels by address and the callers pass temporaries, so it is gone once the
// notification returns. A receiver that wants to keep it must copy it.
void NotifySelect(FrameId row, const PtSelection& s) {
    FrameNotify(row, PT_ROW_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&s), nullptr);
}

// The shared part of the member rows: the status bar filling the row, the
// selected flag, and the answers the tests read.
class MemberRow : public CtlInstance {
public:
    // Changed through SetSelected, so that the flag and the bar's highlight stay in step. A click
    // does not set it; the row waits for PT_ROW_MSG_SELECT.
    bool m_selected = false;

    void SetSelected(bool on) {
        m_selected = on;
        Highlight(m_frameId, on);
    }
    // Last stop for messages that the derived row did not handle. An enable message is passed to
    // the bar and still goes on to the base, so both change together.
    int32_t Common(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kMsgIsSelected && out) {
            *static_cast<uint32_t*>(out) = m_selected ? 1 : 0;
            return 1;
        }
        if (hdr.msgId == FRAME_MSG_ENABLE)
            if (const FrameId bar = FrameGetChild(m_frameId, kCodeBar))
                FrameEnable(bar, data != nullptr);
        return FrameCallBase(hdr, data, out);
    }
    // A bar showing only its name measures no height of its own.
    MathVec2 BarSize(float width) const {
        const FrameId bar = FrameGetChild(m_frameId, kCodeBar);
        // The height of 10000 stands for no limit, so the bar reports the height it wants at this
        // width. The next line raises it to 20 when the bar reports less, which keeps a row with a
        // name alone from collapsing.
        MathVec2 size = bar ? FrameMeasure(bar, {width, 10000}) : MathVec2{0, 0};
        size.y = std::max(size.y, kRowHeight);
        return size;
    }
};

// Hero row ---------------------------------------------------------------------

class HeroRow : public MemberRow {
public:
    uint32_t m_agent = 0, m_owner = 0, m_heroId = 38;
    // UINT32_MAX means no slot yet. The player row sends the number right after creating this row,
    // and again when an earlier hero leaves.
    uint32_t m_slot = UINT32_MAX;
    // Owner and agent in one number, the form in which a selection names a hero: owner 1 with
    // agent 500 gives 1 << 16 | 500, which is 66036.
    uint32_t m_packed = 0;
    bool m_selectable = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The message is read during creation and its fields are copied. The row keeps no pointer
        // to it or to its entry, so both may go away afterwards.
        const auto* msg = reinterpret_cast<const PartyMsgHero*>(param);
        ASSERTMSG(msg && msg->entry, "uiMsg.hero");
        m_agent = msg->entry->agentId;
        m_owner = msg->entry->ownerPlayerId;
        m_heroId = msg->entry->heroId;
        // When the two ids do not fit the packed form, as with agent 0xFFFF, the row is still made
        // and shown, but it neither reports clicks nor answers to a selection.
        m_selectable = PtPackHeroId(m_owner, m_agent, &m_packed);
        MakeBar(hdr.frameId, hdr.styles, AGENT_STATUS_MSG_SET_AGENT, m_agent);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == kCodeBar && rec->notifyId == GM_AGENT_STATUS_NOTIFY_SELECTED) {
            if (m_selectable)
                NotifySelect(m_frameId, {PT_MEMBER_HERO, 1, m_packed});
            // The click counts as handled even when the hero cannot be selected, so it does not
            // reach the base.
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The indent sets heroes off from their owner. In a row 300 wide the bar starts at 20 and
        // is 280 wide; in a row narrower than the indent its width is 0, not negative.
        if (const FrameId bar = FrameGetChild(m_frameId, kCodeBar))
            FrameSetRect(bar, {kHeroIndent, 0}, {std::max(0.0f, rec->clientWidth - kHeroIndent), rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // The indent comes off before the bar is measured and is added back below, so the bar is
        // measured at the same width that OnLayout gives it.
        const MathVec2 size = BarSize(std::max(0.0f, rec->availableWidth - kHeroIndent));
        rec->desired[0] = size.x + kHeroIndent;
        rec->desired[1] = size.y;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PT_ROW_MSG_SLOT:
            m_slot = uint32_t(reinterpret_cast<uintptr_t>(data));
            return 1;
        case kMsgGetSlot:
            if (out)
                *static_cast<uint32_t*>(out) = m_slot;
            return 1;
        // A selection that names another hero leaves this row as it is. The highlight therefore
        // goes out through a message that names this hero with selected set to 0, not through the
        // selection of someone else.
        case PT_ROW_MSG_SELECT:
            if (const auto* s = static_cast<const PtSelection*>(data);
                s && s->memberType == PT_MEMBER_HERO && m_selectable && s->id == m_packed)
                SetSelected(s->selected != 0);
            return 1;
        default:
            return Common(hdr, data, out);
        }
    }
};

// Player row -------------------------------------------------------------------

class PlayerRow : public MemberRow {
public:
    uint32_t m_party = 0, m_player = 0;
    // Kept because heroes can join long after creation, and their rows take their styles from
    // here.
    uint32_t m_styles = 0;
    // Used slots sit at the front without gaps and 0 marks a free one. m_heroRow runs parallel to
    // it, so both arrays must change together.
    uint32_t m_hero[PT_HERO_SLOTS] = {};
    FrameId m_heroRow[PT_HERO_SLOTS] = {};
    // Agent of the highlighted hero, 0 for none. RemoveHero needs it to tell whether the hero that
    // leaves is the selected one.
    uint32_t m_highlighted = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* msg = reinterpret_cast<const PartyMsgPlayer*>(param);
        ASSERTMSG(msg && msg->entry, "uiMsg.member");
        m_party = msg->party;
        m_player = msg->entry->playerId;
        m_styles = hdr.styles;
        MakeBar(hdr.frameId, hdr.styles, AGENT_STATUS_MSG_SET_PLAYER, m_player);
        // The party keeps the heroes of all its players in one list, so the owner has to be
        // compared for each entry. The list ends at the first null.
        for (uint32_t i = 0; const PartyHeroEntry* e = PartyCliGetHero(m_party, i); ++i)
            if (e->ownerPlayerId == m_player) {
                const PartyMsgHero rec{m_party, e};
                AddHero(rec);
            }
        // From here on heroes come and go by broadcast. Those reach this row for other parties and
        // other owners too, which is why OnMessage filters by both.
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_HERO_ADDED);
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_HERO_REMOVED);
    }
    // Returns PT_HERO_SLOTS when nothing matches. SlotOf(0) finds the first free slot, so callers
    // looking for a hero must rule out agent 0 themselves, or a free slot would pass for a match.
    uint32_t SlotOf(uint32_t agent) const {
        for (uint32_t i = 0; i < PT_HERO_SLOTS; ++i)
            if (m_hero[i] == agent)
                return i;
        return PT_HERO_SLOTS;
    }
    FrameId HeroRowOf(uint32_t slot) const { return slot < PT_HERO_SLOTS ? m_heroRow[slot] : 0; }
    void AddHero(const PartyMsgHero& msg) {
        const uint32_t agent = msg.entry->agentId;
        if (agent == 0 || SlotOf(agent) < PT_HERO_SLOTS) {
            LogWrite(LOG_ERROR, "Party window: player %u already shows hero %u", m_player, agent);
            return;
        }
        // As the slots have no gaps, the first free one is also the end of the list. With heroes
        // 500 to 507, the first seven fill slots 0 to 6 and 507 is logged and left out.
        const uint32_t slot = SlotOf(0);
        if (slot == PT_HERO_SLOTS) {
            LogWrite(LOG_ERROR, "Party window: player %u has %u heroes; hero %u not shown", m_player, PT_HERO_SLOTS,
                     agent);
            return;
        }
        m_hero[slot] = agent;
        // The mask drops bit 15, PT_ROSTER_STYLE_INCOMING_INVITES_ONLY, and lets the lower bits
        // through.
        const uint32_t styles = (m_styles & 0x7FFF) | FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
        // The message is handed over by address; HeroRow::OnCreate reads it before this call
        // returns, so a local one as in OnCreate will do.
        const FrameId row = FrameCreate(m_frameId, styles, agent + kCodeHeroOffset, PtHeroRowProc,
                                        reinterpret_cast<uintptr_t>(&msg), nullptr);
        m_heroRow[slot] = row;
        FrameSend(row, PT_ROW_MSG_SLOT, reinterpret_cast<void*>(uintptr_t(slot)), nullptr);
        Changed();
    }
    void RemoveHero(const PartyMsgHeroRemoved& msg) {
        const uint32_t slot = SlotOf(msg.agentId);
        if (msg.agentId == 0 || slot == PT_HERO_SLOTS) {
            LogWrite(LOG_ERROR, "Party window: player %u shows no hero %u to remove", m_player, msg.agentId);
            return;
        }
        // The selection is taken back before anything is destroyed. The hero is still in both
        // arrays at this point, so a deselect that the roster sends in answer still finds its row.
        if (m_highlighted == msg.agentId) {
            uint32_t packed = 0;
            PtPackHeroId(m_player, msg.agentId, &packed);
            NotifySelect(m_frameId, {PT_MEMBER_HERO, 0, packed});
            m_highlighted = 0;
        }
        FrameDestroy(HeroRowOf(slot));
        // The later heroes move up a slot; each row learns its new number.
        for (uint32_t i = slot; i + 1 < PT_HERO_SLOTS; ++i) {
            m_hero[i] = m_hero[i + 1];
            m_heroRow[i] = m_heroRow[i + 1];
            // Past the last hero the moved entry is 0 and has no row to tell.
            if (m_heroRow[i])
                FrameSend(m_heroRow[i], PT_ROW_MSG_SLOT, reinterpret_cast<void*>(uintptr_t(i)), nullptr);
        }
        // The loop copies slot 6 down but does not clear it. Without these two lines the last hero
        // of a full row would stand in slots 5 and 6.
        m_hero[PT_HERO_SLOTS - 1] = 0;
        m_heroRow[PT_HERO_SLOTS - 1] = 0;
        Changed();
    }
    // A hero more or less changes this row's height, so the parent has to place its rows anew as
    // well; laying out this row alone would leave its rectangle at the old size.
    void Changed() {
        FrameQueueLayout(m_frameId);
        if (const FrameId parent = FrameGetParent(m_frameId))
            FrameQueueLayout(parent);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == kCodeBar && rec->notifyId == GM_AGENT_STATUS_NOTIFY_SELECTED) {
            NotifySelect(m_frameId, {PT_MEMBER_PLAYER, 1, m_player});
            return 1;
        }
        // A hero row's selection goes up unchanged, still pointing at the hero row's PtSelection.
        // The roster thus hears about heroes from the player row and need not know the hero rows.
        // The test on the code keeps out a bar notification that happens to have the same number.
        if (rec->childCode != kCodeBar && rec->notifyId == PT_ROW_NOTIFY_SELECT) {
            FrameNotify(m_frameId, PT_ROW_NOTIFY_SELECT, rec->param, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Vertical positions grow upwards, so the row is filled from its upper edge down. With a
        // height of 60, a bar of 20 and two heroes of 20, the bar lies at 40, slot 0 at 20 and
        // slot 1 at 0.
        float top = rec->clientHeight;
        const MathVec2 bar = BarSize(rec->clientWidth);
        top -= bar.y;
        if (const FrameId f = FrameGetChild(m_frameId, kCodeBar))
            FrameSetRect(f, {0, top}, {rec->clientWidth, bar.y});
        for (uint32_t i = 0; i < PT_HERO_SLOTS; ++i)
            if (const FrameId row = m_hero[i] ? HeroRowOf(i) : 0) {
                // Heroes are measured at the full width here and in OnMeasure. The two must agree,
                // or the heights handed out would not add up to the height the row asked for.
                const float h = FrameMeasure(row, {rec->clientWidth, 10000}).y;
                top -= h;
                FrameSetRect(row, {0, top}, {rec->clientWidth, h});
            }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // The width is that of the widest part and the height is the sum: a bar of 20 with two
        // heroes of 20 asks for 60.
        MathVec2 size = BarSize(rec->availableWidth);
        for (uint32_t i = 0; i < PT_HERO_SLOTS; ++i)
            if (const FrameId row = m_hero[i] ? HeroRowOf(i) : 0) {
                const MathVec2 hero = FrameMeasure(row, {rec->availableWidth, 10000});
                size.x = std::max(size.x, hero.x);
                size.y += hero.y;
            }
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PT_ROW_MSG_SELECT: {
            const auto* s = static_cast<const PtSelection*>(data);
            if (!s)
                return 1;
            if (s->memberType == PT_MEMBER_PLAYER && s->id == m_player) {
                SetSelected(s->selected != 0);
            } else if (s->memberType == PT_MEMBER_HERO) {
                uint32_t owner = 0, agent = 0;
                PtUnpackHeroId(s->id, &owner, &agent);
                const uint32_t slot = SlotOf(agent);
                // The agent must be tested against 0, because SlotOf(0) would return a free slot
                // that has no row.
                if (owner == m_player && agent && slot < PT_HERO_SLOTS) {
                    // A deselect clears this whichever of the player's heroes it names. When the
                    // selection moves between two heroes of one player, the old one must therefore
                    // be deselected before the new one is selected.
                    m_highlighted = s->selected ? agent : 0;
                    FrameSend(HeroRowOf(slot), PT_ROW_MSG_SELECT, data, nullptr);
                }
            }
            return 1;
        }
        // Broadcasts break out of the switch instead of returning, so they still reach the base
        // through Common.
        case PARTY_MSG_HERO_ADDED:
            if (const auto* m = static_cast<const PartyMsgHero*>(data);
                m && m->entry && m->party == m_party && m->entry->ownerPlayerId == m_player)
                AddHero(*m);
            break;
        case PARTY_MSG_HERO_REMOVED:
            if (const auto* m = static_cast<const PartyMsgHeroRemoved*>(data);
                m && m->party == m_party && m->ownerPlayerId == m_player)
                RemoveHero(*m);
            break;
        case kMsgHeroOfSlot: {
            // The slot stays pointer-sized until it has been compared, so a large value answers 0
            // instead of being cut down to a valid index.
            const uintptr_t slot = reinterpret_cast<uintptr_t>(data);
            if (out)
                *static_cast<uint32_t*>(out) = slot < PT_HERO_SLOTS ? m_hero[slot] : 0;
            return 1;
        }
        case kMsgHeroRow: {
            const uint32_t slot = SlotOf(uint32_t(reinterpret_cast<uintptr_t>(data)));
            // The test on m_hero makes a query for agent 0 answer 0 even though SlotOf finds a
            // free slot for it.
            if (out)
                *static_cast<FrameId*>(out) = slot < PT_HERO_SLOTS && m_hero[slot] ? HeroRowOf(slot) : 0;
            return 1;
        }
        default:
            break;
        }
        return Common(hdr, data, out);
    }
};

// Henchman row -----------------------------------------------------------------

class HenchmanRow : public MemberRow {
public:
    uint32_t m_agent = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* msg = reinterpret_cast<const PartyMsgHenchman*>(param);
        ASSERTMSG(msg && msg->entry, "uiMsg.henchman");
        m_agent = msg->entry->agentId;
        MakeBar(hdr.frameId, hdr.styles, AGENT_STATUS_MSG_SET_AGENT, m_agent);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == kCodeBar && rec->notifyId == GM_AGENT_STATUS_NOTIFY_SELECTED) {
            // A henchman has no owner to pack, so the agent id is the selection id as it stands
            // and there is no case that cannot be selected.
            NotifySelect(m_frameId, {PT_MEMBER_HENCHMAN, 1, m_agent});
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (const FrameId bar = FrameGetChild(m_frameId, kCodeBar))
            FrameSetRect(bar, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const MathVec2 size = BarSize(rec->availableWidth);
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == PT_ROW_MSG_SELECT) {
            if (const auto* s = static_cast<const PtSelection*>(data);
                s && s->memberType == PT_MEMBER_HENCHMAN && s->id == m_agent)
                SetSelected(s->selected != 0);
            return 1;
        }
        return Common(hdr, data, out);
    }
};

// Party entry row --------------------------------------------------------------

enum : uint32_t {
    kEntryCodeName = 0,
    kEntryCodeCount = 2,
};

// Not a MemberRow: it stands for a whole party and has no status bar, so it draws its highlight by
// text colour and answers the selected query itself.
class PartyEntry : public CtlInstance {
public:
    uint32_t m_party = 0;
    // Goes into the selection this entry reports and is compared with the ones it receives, so
    // both directions must use the same value.
    uint32_t m_type = PT_MEMBER_INVITE_OUT;
    bool m_selected = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The creation parameter is the party id itself, not a pointer to a message, and 0 is not
        // accepted.
        ASSERTMSG(param, "msg.createParam");
        m_party = uint32_t(param);
        m_type = (hdr.styles & PT_ROSTER_STYLE_INCOMING_INVITES_ONLY) ? PT_MEMBER_INVITE_IN : PT_MEMBER_INVITE_OUT;
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
        // Both texts must exist before ShowLeader and Refresh run, as those look them up by code.
        FrameCreate(hdr.frameId, 0, kEntryCodeName, CtlTextProc, 0, u"NameProf");
        FrameCreate(hdr.frameId, 0, kEntryCodeCount, CtlTextProc, 0, u"TxtCount");
        ShowLeader();
        Refresh();
        // Everything that can change the name or the number shown. Each message in this list has a
        // case in OnMessage; one added here needs a case there to have an effect.
        static const uint32_t kSizeMsgs[] = {PARTY_MSG_HENCHMAN_ADDED, PARTY_MSG_HENCHMAN_REMOVED,
                                             PARTY_MSG_HENCHMEN_CLEARED, PARTY_MSG_HERO_ADDED,
                                             PARTY_MSG_HERO_REMOVED,   PARTY_MSG_PLAYER_ADDED,
                                             PARTY_MSG_PLAYER_REMOVED, PARTY_MSG_VALUE};
        for (uint32_t msg : kSizeMsgs)
            FrameRegisterMsg(hdr.frameId, msg);
    }
    void ShowLeader() {
        // The leader is the first player entry of the party, so the name can change whenever a
        // player joins or leaves. A missing leader gives the text for none, a leader without a
        // name the unnamed text.
        const PartyPlayerEntry* leader = PartyCliGetPlayer(m_party, 0);
        const TextCodedString name = leader ? CharCliPlayerGetName(leader->playerId) : nullptr;
        CtlTextSetCodedText(FrameGetChild(m_frameId, kEntryCodeName), name && name[0] ? name : TextEncodeId(leader ? kTextUnnamed : kTextNone));
    }
    void Refresh() {
        const uint32_t size = PtGetPartySize(m_party);
        const FrameId count = FrameGetChild(m_frameId, kEntryCodeCount);
        // A party of one shows no number. Hiding the text also gives its room to the name, since
        // OnLayout reserves width for a shown count alone.
        FrameShow(count, size >= 2);
        if (size >= 2)
            CtlTextSetCodedText(count, TextEncode(kTextCount, {TextParam::Num(TEXT_PARAM_NUM1, size)}));
        const uint32_t color = m_selected ? kColorSelected : kColorNormal;
        CtlTextSetColor(FrameGetChild(m_frameId, kEntryCodeName), color);
        CtlTextSetColor(count, color);
        FrameQueueLayout(m_frameId);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        // The entry reports the press and leaves its own look alone; the highlight follows when
        // PT_ROW_MSG_SELECT comes back.
        NotifySelect(m_frameId, {m_type, 1, m_party});
        return 1;
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const FrameId count = FrameGetChild(m_frameId, kEntryCodeCount);
        float countWidth = 0;
        // In a row 200 wide, a count of 30 lies at 170 and the name runs from 4 to 166, leaving 4
        // on each side. With the count hidden the name runs to 196.
        if (FrameIsShown(count)) {
            countWidth = FrameMeasure(count, {rec->clientWidth, rec->clientHeight}).x;
            FrameSetRect(count, {rec->clientWidth - countWidth, 0}, {countWidth, rec->clientHeight});
        }
        FrameSetRect(FrameGetChild(m_frameId, kEntryCodeName), {4, 0},
                     {std::max(0.0f, rec->clientWidth - countWidth - 8), rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const MathVec2 name = FrameMeasure(FrameGetChild(m_frameId, kEntryCodeName), {rec->availableWidth, 10000});
        rec->desired[0] = name.x + 8;
        rec->desired[1] = std::max(name.y, 20.0f);
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case PT_ROW_MSG_SELECT:
            // The type is compared along with the party, so an entry for a received invitation
            // ignores a selection that names the same party as a sent one.
            if (const auto* s = static_cast<const PtSelection*>(data); s && s->memberType == m_type && s->id == m_party) {
                m_selected = s->selected != 0;
                Refresh();
            }
            return 1;
        case kMsgIsSelected:
            if (out)
                *static_cast<uint32_t*>(out) = m_selected ? 1 : 0;
            return 1;
        case PARTY_MSG_PLAYER_REMOVED:
            if (data && static_cast<const PartyMsgPlayerId*>(data)->party == m_party) {
                ShowLeader();
                Refresh();
            }
            break;
        case PARTY_MSG_HENCHMAN_ADDED:
        case PARTY_MSG_HENCHMAN_REMOVED:
        case PARTY_MSG_HENCHMEN_CLEARED:
        case PARTY_MSG_HERO_ADDED:
        case PARTY_MSG_HERO_REMOVED:
        case PARTY_MSG_PLAYER_ADDED:
        case PARTY_MSG_VALUE:
            // Each of these payloads starts with its party.
            if (data && *static_cast<const uint32_t*>(data) == m_party) {
                // Heroes and henchmen are not player entries and cannot change the leader, so the
                // name is read again for players alone, while the number is refreshed for each of
                // these messages.
                if (hdr.msgId == PARTY_MSG_PLAYER_ADDED)
                    ShowLeader();
                Refresh();
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

uint32_t AskRow(FrameId row, uint32_t msg, uintptr_t value) {
    // Starts at 0 so that a missing row answers 0: no hero, not selected.
    uint32_t out = 0;
    if (row)
        FrameSend(row, msg, reinterpret_cast<void*>(value), &out);
    return out;
}

}  // namespace

int32_t PtPlayerRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PlayerRow>(hdr, data, out);
}
int32_t PtHeroRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<HeroRow>(hdr, data, out);
}
int32_t PtHenchmanRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<HenchmanRow>(hdr, data, out);
}
int32_t PtPartyEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PartyEntry>(hdr, data, out);
}

uint32_t PtPlayerRowHero(FrameId row, uint32_t slot) {
    return AskRow(row, kMsgHeroOfSlot, slot);
}

FrameId PtPlayerRowHeroRow(FrameId row, uint32_t heroAgent) {
    // Sent directly and not through AskRow, because the row writes its answer as a FrameId.
    FrameId out = 0;
    if (row)
        FrameSend(row, kMsgHeroRow, reinterpret_cast<void*>(uintptr_t(heroAgent)), &out);
    return out;
}

uint32_t PtHeroRowSlot(FrameId row) {
    // Slot 0 is a real slot, so a missing row answers UINT32_MAX, the same as a hero row that has
    // not been given its number.
    return row ? AskRow(row, kMsgGetSlot, 0) : UINT32_MAX;
}

bool PtRowIsSelected(FrameId row) {
    return AskRow(row, kMsgIsSelected, 0) != 0;
}

std::vector<std::u16string> PtPartyEntryTooltipLines(uint32_t party) {
    std::vector<std::u16string> lines;
    // Below two members the entry shows no number either, so count and tooltip come and go
    // together.
    if (PtGetPartySize(party) < 2)
        return lines;
    auto line = [&lines](uint32_t text, TextCodedString name) {
        const TextCodedString shown = name && name[0] ? name : TextEncodeId(kTextUnnamed);
        lines.emplace_back(TextEncode(text, {TextParam::Coded(TEXT_PARAM_CODED1 + 1, shown)}));
    };
    for (uint32_t i = 0; const PartyPlayerEntry* p = PartyCliGetPlayer(party, i); ++i) {
        line(kTextMember, CharCliPlayerGetName(p->playerId));
        // The hero list is walked again for each player, which puts heroes under their owner
        // whatever their order in the list. Player 20 with heroes 500 and 501 and henchman 600
        // gives four lines in that order. A hero whose owner is not among the players gets no
        // line.
        for (uint32_t h = 0; const PartyHeroEntry* e = PartyCliGetHero(party, h); ++h)
            if (e->ownerPlayerId == p->playerId)
                line(kTextHero, CharCliAgentGetName(e->agentId));
    }
    for (uint32_t i = 0; const PartyHenchmanEntry* e = PartyCliGetHenchman(party, i); ++i)
        line(kTextMember, CharCliAgentGetName(e->agentId));
    return lines;
}
