// The party formation panel with its invite and join sections (see
// PtFormation.h).
#include "Game/Ui/Game/Party/PtFormation.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlEditText.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Party/PtRoster.h"
#include "Game/Ui/Game/Party/PtWorld.h"

#include <algorithm>

namespace {

// Frames with these two parent styles get their place and size from the parent's OnLayout and
// OnMeasure here, so a child added to a section also needs an entry in both.
constexpr uint32_t kButtonStyles = uint32_t(CTL_BTN_STYLE_NO_BOX) | FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
// Both case styles are masked out of the base value, so neither is set on the name box and a typed
// name keeps its case.
constexpr uint32_t kEditStyles = 0x92E000 & ~(CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE);
constexpr uint32_t kChildStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
// Counts characters without the terminator; Typed() adds one for it when it sizes its buffer.
constexpr uint32_t kNameChars = 20;
// Given to heroKick in place of a single hero's id when the leave button is clicked.
constexpr uint32_t kAllHeroes = 38;
constexpr float kGap = 4.0f, kButtonMinWidth = 120.0f, kInviteButtonWidth = 60.0f;
// Private to this file: PtFormationRemoveTooltip sends it and Formation::OnMessage answers it.
constexpr uint32_t kMsgRemoveTooltip = 0x7E500020;  // out: u32

// Texts.
constexpr uint32_t kTextRemove = 1209, kTextRemoveInvite = 1211, kTextLeave = 1212, kTextAccept = 1219,
                   kTextDecline = 1220, kTextInvite = 68602, kTextHeroNotOwn = 51805, kTextNotLeader = 51806;

// Broadcasts the panel follows.
const uint32_t kMembershipMsgs[] = {PARTY_MSG_HENCHMAN_ADDED, PARTY_MSG_HENCHMAN_REMOVED, PARTY_MSG_HENCHMEN_CLEARED,
                                    PARTY_MSG_HERO_ADDED,     PARTY_MSG_HERO_REMOVED,     PARTY_MSG_PLAYER_ADDED,
                                    PARTY_MSG_PLAYER_REMOVED, PARTY_MSG_VALUE};

// The code given here is what FrameGetChild looks the button up by and what arrives as childCode
// in the parent's OnNotify, so two children of one parent must not share a code.
FrameId MakeButton(FrameId parent, uint32_t code, uint32_t text, const char16_t* name) {
    const FrameId button = FrameCreate(parent, kButtonStyles, code, UiCtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, TextEncodeId(text));
    return button;
}

// Children are measured while the panel is still being made: a missing one
// is not shown.
bool Shown(FrameId frame) {
    return frame && FrameIsShown(frame);
}

// A missing or hidden frame measures 0 by 0, so sums can include it without a check. The height
// limit of 10000 is there to leave the frame free to ask for the height it needs at this width.
MathVec2 Measure(FrameId frame, float width) {
    return Shown(frame) ? FrameMeasure(frame, {width, 10000}) : MathVec2{0, 0};
}

// Party 0 is the own party. Unlike PtGetPartySize, this leaves out PartyCliGetPartyValue, so the
// leave button depends on actual members alone.
uint32_t OwnMembers() {
    return PartyCliGetPlayerCount(0) + PartyCliGetHenchmanCount(0) + PartyCliGetHeroCount(0);
}

// Invite section -----------------------------------------------------------------

class InviteSection : public CtlInstance {
public:
    // Holds a time only once m_clicked is set. Without that flag a first click at clock 400 would
    // be refused, because 400 - 0 is below the guard of 1000.
    uint32_t m_lastClick = 0;
    bool m_clicked = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, kChildStyles, PT_SECTION_CODE_ROSTER, PtRosterProc, 0, u"Roster");
        MakeButton(hdr.frameId, PT_INVITE_CODE_BUTTON, kTextInvite, u"BtnInvite");
        const FrameId edit = FrameCreate(hdr.frameId, kEditStyles, PT_INVITE_CODE_EDIT, UiCtlEditProc, 0, u"EditInvite");
        CtlEditSetMaxChars(edit, kNameChars);
        // OnMessage compares against this same list, so a message added to it is both registered
        // and acted on.
        for (uint32_t msg : kMembershipMsgs)
            FrameRegisterMsg(hdr.frameId, msg);
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_LEADER);
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_MEMBERSHIP_LOCK);
        // Runs last because it looks up the button and the box by code and reads the box's text.
        Refresh();
    }
    // The buffer is zeroed and holds 21 characters for a limit of 20, so the longest name still
    // ends in a terminator. An empty box gives an empty string.
    std::u16string Typed() const {
        char16_t text[kNameChars + 1] = {};
        CtlEditGetText(Child(PT_INVITE_CODE_EDIT), text, kNameChars + 1);
        return text;
    }
    // The invite line is shown only while the player may invite at all; within that, the button
    // needs something to invite, either a typed name or a target. A leader with 3 of 4 places
    // taken and an empty box sees the button, but it is disabled until a name is typed or a target
    // is there at the next refresh.
    void Refresh() {
        const bool can = PtCanInviteNow();
        const uint32_t target = PtWorldGet().target();
        FrameShow(Child(PT_INVITE_CODE_BUTTON), can);
        FrameShow(Child(PT_INVITE_CODE_EDIT), can);
        FrameEnable(Child(PT_INVITE_CODE_BUTTON), can && (!Typed().empty() || target != 0));
        // Showing or hiding the line moves the roster's edge, so the section has to be laid out
        // again.
        FrameQueueLayout(m_frameId);
    }
    // The invite button: one click a second; a typed name goes first.
    void Invite() {
        const uint32_t now = PtWorldGet().nowMs();
        // Unsigned subtraction keeps this right when the clock wraps: a last click at 0xFFFFFF00
        // and a new one at 0x100 are 0x200, or 512 ms, apart, and the new one is refused. A
        // refused click leaves m_lastClick alone, so clicking fast does not push the next accepted
        // click further away.
        if (m_clicked && now - m_lastClick < PT_INVITE_GUARD_MS)
            return;
        // Recorded before anything is looked up, so a click that finds neither a name nor a target
        // still uses up its second.
        m_clicked = true;
        m_lastClick = now;
        const std::u16string name = Typed();
        if (!name.empty()) {
            PartyCliInviteByName(name.c_str());
            return;
        }
        const uint32_t target = PtWorldGet().target();
        if (!target)
            return;
        // agentPlayer gives 0 for an agent that is no player's. A player is invited by player id,
        // and not when already in the party or already invited; other agents are invited by agent
        // id.
        if (const uint32_t player = PtWorldGet().agentPlayer(target)) {
            if (PtCanInvitePlayer(player))
                PartyCliInvitePlayer(player);
        } else {
            PartyCliInviteAgent(target);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case PT_INVITE_CODE_BUTTON:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Invite();
            return 1;
        case PT_INVITE_CODE_EDIT:
            // Each edit can make the box empty or not empty, which decides whether the button is
            // enabled.
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED)
                Refresh();
            else if (rec->notifyId == CTL_EDIT_NOTIFY_ENTER && Shown(Child(PT_INVITE_CODE_BUTTON)))
                Invite();
            return 1;
        case PT_SECTION_CODE_ROSTER:
            // Selections go to the panel, which hands them to the remove button.
            if (rec->notifyId != PT_ROSTER_NOTIFY_SELECTION && rec->notifyId != PT_ROSTER_NOTIFY_COUNTED)
                return FrameCallBase(hdr, rec, out);
            // Sent on with the same id and parameter, but from this section, so the panel sees it
            // under PT_FORM_CODE_INVITE. For a selection the parameter is a pointer to a
            // PtSelection.
            FrameNotify(m_frameId, rec->notifyId, rec->param, rec->out);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->clientWidth;
        const FrameId edit = Child(PT_INVITE_CODE_EDIT), button = Child(PT_INVITE_CODE_BUTTON);
        float line = 0;
        if (Shown(edit)) {
            line = std::max(Measure(edit, width).y, Measure(button, kInviteButtonWidth).y);
            FrameSetRect(button, {0, 0}, {kInviteButtonWidth, line});
            FrameSetRect(edit, {kInviteButtonWidth + kGap, 0}, {std::max(0.0f, width - kInviteButtonWidth - kGap), line});
            line += 2;
        }
        FrameSetRect(Child(PT_SECTION_CODE_ROSTER), {0, line}, {width, std::max(0.0f, rec->clientHeight - line)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const float width = rec->availableWidth;
        const MathVec2 roster = Measure(Child(PT_SECTION_CODE_ROSTER), width);
        const FrameId edit = Child(PT_INVITE_CODE_EDIT);
        // The 2 is the same gap OnLayout leaves between line and roster; the two have to change
        // together or the roster gets the wrong height.
        const float line = Shown(edit)
                               ? std::max(Measure(edit, width).y, Measure(Child(PT_INVITE_CODE_BUTTON), width).y) + 2
                               : 0;
        rec->desired[0] = std::max(roster.x, width);
        rec->desired[1] = roster.y + line;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Goes through Invite() like a real click, so the one-second guard counts both together.
        if (hdr.msgId == PT_FORM_MSG_INVITE_CLICK) {
            Invite();
            return 1;
        }
        // The payload is not read: Refresh takes everything from the party client, so a message
        // about another party does no more than repeat the current state.
        if (hdr.msgId == PARTY_MSG_LEADER || hdr.msgId == PARTY_MSG_MEMBERSHIP_LOCK ||
            std::find(std::begin(kMembershipMsgs), std::end(kMembershipMsgs), hdr.msgId) != std::end(kMembershipMsgs))
            Refresh();
        return FrameCallBase(hdr, data, out);
    }
};

// Join section -------------------------------------------------------------------

class JoinSection : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // The buttons first: the roster chooses an invitation as it is made.
        FrameEnable(MakeButton(hdr.frameId, PT_JOIN_CODE_ACCEPT, kTextAccept, u"BtnAccept"), false);
        FrameEnable(MakeButton(hdr.frameId, PT_JOIN_CODE_DECLINE, kTextDecline, u"BtnDecline"), false);
        FrameCreate(hdr.frameId, kChildStyles | PT_ROSTER_STYLE_INCOMING_INVITES_ONLY, PT_SECTION_CODE_ROSTER,
                    PtRosterProc, 0, u"Invitations");
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_LEADER);
        // This is where the buttons are hidden from a player who does not lead, whether or not the
        // roster has reported a selection by now.
        Refresh();
    }
    // Asks the roster each time instead of keeping a copy that could go stale. The result is the
    // id of the inviting party, or 0 when no received invitation is selected, which callers take
    // as nothing to answer.
    uint32_t Selected() const {
        PtSelection s;
        if (const FrameId roster = Child(PT_SECTION_CODE_ROSTER))
            FrameSend(roster, PT_ROSTER_MSG_GET_SELECTION, nullptr, &s);
        return s.selected && s.memberType == PT_MEMBER_INVITE_IN ? s.id : 0;
    }
    // Leadership decides whether the buttons are seen, the selection whether they can be clicked.
    // A member who does not lead still has the list of invitations, without buttons.
    void Refresh() {
        const bool leads = PartyCliIsLeader();
        const bool enable = leads && Selected() != 0;
        for (uint32_t code : {PT_JOIN_CODE_ACCEPT, PT_JOIN_CODE_DECLINE}) {
            FrameShow(Child(code), leads);
            FrameEnable(Child(code), enable);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == PT_SECTION_CODE_ROSTER) {
            // A selection matters only to the two buttons and stays here. The count goes up to the
            // panel, which hides the whole section when it is 0.
            if (rec->notifyId == PT_ROSTER_NOTIFY_SELECTION)
                Refresh();
            else if (rec->notifyId == PT_ROSTER_NOTIFY_COUNTED)
                FrameNotify(m_frameId, PT_ROSTER_NOTIFY_COUNTED, rec->param, nullptr);
            return 1;
        }
        if ((rec->childCode == PT_JOIN_CODE_ACCEPT || rec->childCode == PT_JOIN_CODE_DECLINE) &&
            rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // Read again at the click, so the answer goes to the invitation selected now; with
            // none, nothing is sent.
            if (const uint32_t party = Selected()) {
                if (rec->childCode == PT_JOIN_CODE_ACCEPT)
                    PartyCliAcceptInvite(party);
                else
                    PartyCliDeclineInvite(party);
            }
            // Both stay disabled until the next Refresh, which a new selection or a leader change
            // brings, so a second click does not answer the same invitation twice.
            FrameEnable(Child(PT_JOIN_CODE_ACCEPT), false);
            FrameEnable(Child(PT_JOIN_CODE_DECLINE), false);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->clientWidth;
        float bottom = 0;
        // Decline comes first because places are given from the bottom up, which puts accept above
        // it. At a width of 200, two buttons measured 80 by 20 become 100 wide at x 50, with
        // decline at 0, accept at 24 and the roster from 48.
        for (uint32_t code : {PT_JOIN_CODE_DECLINE, PT_JOIN_CODE_ACCEPT}) {
            const FrameId button = Child(code);
            if (!Shown(button))
                continue;
            const MathVec2 size = Measure(button, width);
            const float w = std::min(width, std::max(size.x, 100.0f));
            FrameSetRect(button, {(width - w) / 2, bottom}, {w, size.y});
            bottom += size.y + kGap;
        }
        FrameSetRect(Child(PT_SECTION_CODE_ROSTER), {0, bottom}, {width, std::max(0.0f, rec->clientHeight - bottom)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Adds up what OnLayout hands out: the roster plus, for each button shown, its height and the
    // gap. A roster of 60 and two buttons of 20 ask for 108.
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        float height = Measure(Child(PT_SECTION_CODE_ROSTER), rec->availableWidth).y;
        for (uint32_t code : {PT_JOIN_CODE_DECLINE, PT_JOIN_CODE_ACCEPT})
            if (Shown(Child(code)))
                height += Measure(Child(code), rec->availableWidth).y + kGap;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == PARTY_MSG_LEADER)
            Refresh();
        return FrameCallBase(hdr, data, out);
    }
};

// The panel ----------------------------------------------------------------------

class Formation : public CtlInstance {
public:
    // A copy of the last selection the own party's roster reported. The remove button's state, its
    // tooltip and its click all work from it.
    PtSelection m_selection;
    // A text id, set by RefreshRemove together with the button's enabled state so that the two
    // agree.
    uint32_t m_tooltip = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Where party formation is not allowed the panel has no children and registers for no
        // broadcasts. OnMeasure and OnLayout skip missing children, so it asks for a height of 0.
        if (!PtIsPartyFormationAllowed())
            return;
        FrameCreate(hdr.frameId, kChildStyles, PT_FORM_CODE_INVITE, PtInviteSectionProc, 0, u"Invite");
        MakeButton(hdr.frameId, PT_FORM_CODE_REMOVE, kTextRemove, u"BtnRemove");
        MakeButton(hdr.frameId, PT_FORM_CODE_LEAVE, kTextLeave, u"BtnLeave");
        const FrameId join = FrameCreate(hdr.frameId, kChildStyles, PT_FORM_CODE_JOIN, PtJoinSectionProc, 0, u"Join");
        std::vector<uint32_t> received;
        PartyCliGetInvitesIn(&received);
        // The starting state comes straight from the party client's list; later changes arrive as
        // the section's count notifications in OnNotify.
        FrameShow(join, !received.empty());
        for (uint32_t msg : kMembershipMsgs)
            FrameRegisterMsg(hdr.frameId, msg);
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_LEADER);
        FrameRegisterMsg(hdr.frameId, PARTY_MSG_MEMBERSHIP_LOCK);
        // A selection the roster reported while it was being made is already in m_selection; here
        // it is applied with the button in place.
        RefreshRemove();
        RefreshLeave();
    }
    // A membership lock hides the button; otherwise PtCanKick on the stored selection decides
    // whether it can be clicked. The tooltip comes after that because its text depends on the
    // result.
    void RefreshRemove() {
        const bool locked = PartyCliIsMembershipLocked();
        const bool enabled = !locked && PtCanKick(m_selection);
        FrameShow(Child(PT_FORM_CODE_REMOVE), !locked);
        FrameEnable(Child(PT_FORM_CODE_REMOVE), enabled);
        m_tooltip = PtRemoveTooltip(m_selection, enabled);
        Resized();
    }
    void RefreshLeave() {
        // Heroes and henchmen count too: one player with one hero makes 2 and can leave, a player
        // alone cannot.
        FrameShow(Child(PT_FORM_CODE_LEAVE), OwnMembers() >= 2 && !PartyCliIsMembershipLocked());
        Resized();
    }
    // Lays out the panel's own children and tells the window, which answers PT_FORM_NOTIFY_RESIZE
    // by measuring the panel again and taking its new height.
    void Resized() {
        FrameQueueLayout(m_frameId);
        FrameNotify(m_frameId, PT_FORM_NOTIFY_RESIZE, 0, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case PT_FORM_CODE_INVITE:
            if (rec->notifyId == PT_ROSTER_NOTIFY_SELECTION && rec->param) {
                // Copied, so the panel does not depend on the sender's record after this call.
                m_selection = *reinterpret_cast<const PtSelection*>(rec->param);
                RefreshRemove();
            } else {
                Resized();
            }
            return 1;
        case PT_FORM_CODE_JOIN:
            if (rec->notifyId == PT_ROSTER_NOTIFY_COUNTED) {
                // The parameter is the number of invitations listed; the section disappears with
                // the last one.
                FrameShow(Child(PT_FORM_CODE_JOIN), rec->param != 0);
                Resized();
            }
            return 1;
        case PT_FORM_CODE_REMOVE:
            // The selection is dropped only when PtKick reports success. After a failure it stays,
            // and the button stays as it was.
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && PtKick(m_selection)) {
                m_selection = {};
                RefreshRemove();
            }
            return 1;
        case PT_FORM_CODE_LEAVE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                PartyCliLeaveParty();
                PtWorldGet().heroKick(kAllHeroes);
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    // Top to bottom: the invite section, the remove and leave buttons
    // centred, the join section.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->clientWidth;
        float bottom = 0;
        // Places are given from the bottom up, so the code runs in the reverse of the order on
        // screen. Without invitations, leave and remove buttons 20 high land at 0 and 24, and the
        // invite section starts at 48.
        if (const FrameId join = Child(PT_FORM_CODE_JOIN); join && Shown(join)) {
            const float h = Measure(join, width).y;
            FrameSetRect(join, {0, bottom}, {width, h});
            bottom += h + kGap;
        }
        for (uint32_t code : {PT_FORM_CODE_LEAVE, PT_FORM_CODE_REMOVE}) {
            const FrameId button = Child(code);
            if (!button || !Shown(button))
                continue;
            const MathVec2 size = Measure(button, width);
            // At least 120 wide but no wider than the panel: a button measured at 80 is 120 wide
            // at x 40 in a panel of 200, and 100 wide at x 0 in a panel of 100.
            const float w = std::min(width, std::max(size.x, kButtonMinWidth));
            FrameSetRect(button, {(width - w) / 2, bottom}, {w, size.y});
            bottom += size.y + kGap;
        }
        if (const FrameId invite = Child(PT_FORM_CODE_INVITE))
            FrameSetRect(invite, {0, bottom}, {width, std::max(0.0f, rec->clientHeight - bottom)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const float width = rec->availableWidth;
        float height = Measure(Child(PT_FORM_CODE_INVITE), width).y;
        // Counts the same children and gaps as OnLayout. If the two differ, the invite section,
        // which gets what is left, ends up too small or too large.
        for (uint32_t code : {PT_FORM_CODE_LEAVE, PT_FORM_CODE_REMOVE, PT_FORM_CODE_JOIN})
            if (const FrameId f = Child(code); f && Shown(f))
                height += Measure(f, width).y + kGap;
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case kMsgRemoveTooltip:
            if (out)
                *static_cast<uint32_t*>(out) = m_tooltip;
            return 1;
        // The leave button does not depend on who leads, so only the remove button is refreshed
        // here; a lock change affects both.
        case PARTY_MSG_LEADER:
            RefreshRemove();
            break;
        case PARTY_MSG_MEMBERSHIP_LOCK:
            RefreshLeave();
            RefreshRemove();
            break;
        default:
            if (std::find(std::begin(kMembershipMsgs), std::end(kMembershipMsgs), hdr.msgId) !=
                std::end(kMembershipMsgs))
                RefreshLeave();
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The order of the tests matters. A disabled button on a hero means another player's hero; on a
// player while leading, it means the player's own row, which keeps the plain text. What remains is
// put down to not leading. A membership lock also disables the button, but hides it too, so its
// tooltip is not seen then.
uint32_t PtRemoveTooltip(const PtSelection& s, bool enabled) {
    if (enabled)
        return s.memberType == PT_MEMBER_INVITE_OUT ? kTextRemoveInvite : kTextRemove;
    if (!s.selected)
        return kTextRemove;
    if (s.memberType == PT_MEMBER_HERO)
        return kTextHeroNotOwn;
    if (s.memberType == PT_MEMBER_PLAYER && PartyCliIsLeader())
        return kTextRemove;
    return kTextNotLeader;
}

int32_t PtFormationProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Formation>(hdr, data, out);
}
int32_t PtInviteSectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<InviteSection>(hdr, data, out);
}
int32_t PtJoinSectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<JoinSection>(hdr, data, out);
}

// Gives 0 for no panel, and also when nothing answers the message, since the result starts at 0.
uint32_t PtFormationRemoveTooltip(FrameId panel) {
    uint32_t out = 0;
    if (panel)
        FrameSend(panel, kMsgRemoveTooltip, nullptr, &out);
    return out;
}
