// The party window and the party utilities (see PtFrame.h).
#include "Game/Ui/Game/Party/PtFrame.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharHero.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Party/PtFormation.h"
#include "Game/Ui/Game/Party/PtRoster.h"
#include "Game/Ui/Game/Party/PtWorld.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kContentStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
constexpr uint32_t kWindowStyles = 0x20;
// One of the three becomes the dialog's flags in PtFrameDecorate, by map kind and whether party
// formation is allowed.
constexpr uint32_t kFlagsGame = 91, kFlagsFormation = 88, kFlagsTown = 64;
constexpr uint32_t kMapFlagNoFormation = 0x80000, kMapFlagNoEntry = 0x1000000;
// A bit mask indexed by map type, read in PtIsMissionEntryMap.
constexpr uint32_t kEntryMapTypes = 0x9BF3;
constexpr uint32_t kMapTypeCompetitive = 4;
// Both halves of a packed hero id must be below this, so 0xFFFF itself is refused as well.
constexpr uint32_t kHeroIdLimit = 0xFFFF;
constexpr float kTownWidth = 150.0f, kWidth = 200.0f;
constexpr uint32_t kNotifyClose = 7;
// Confirmation texts.
constexpr uint32_t kTextInvitePlayer = 79597, kTextInviteAgent = 79598, kTextKickPlayer = 79599,
                   kTextKickAgent = 79600, kTextYesInvite = 68602, kTextYesKick = 1209, kTextNo = 24;

// Used both to register the window and to recognise the messages in OnMessage, so the two cannot
// drift apart.
const uint32_t kSizeMsgs[] = {PARTY_MSG_HENCHMAN_ADDED, PARTY_MSG_HENCHMAN_REMOVED, PARTY_MSG_HENCHMEN_CLEARED,
                              PARTY_MSG_HERO_ADDED,     PARTY_MSG_HERO_REMOVED,     PARTY_MSG_PLAYER_ADDED,
                              PARTY_MSG_PLAYER_REMOVED, PARTY_MSG_VALUE};

// Limits PtPackHeroId's error to one log line for the run of the program.
bool s_loggedHeroId = false;

// The window has one content child, the formation panel in an outpost or the bare roster
// elsewhere, and fits its own height to it. Party broadcasts and the child's notifications lead to
// Resize. The target action asks its question through the window's owner, and the answer comes
// back as PT_MSG_CONFIRM.
class Window : public CtlInstance {
public:
    // Set once in OnCreate from the map kind, so a change between outpost and game map needs a new
    // window, not a refresh.
    bool m_formation = false;
    // The places last logged; OnTick compares against them.
    std::vector<std::string> m_places;

    // OnCreate makes just one of the two children. The result is 0 while neither exists, which
    // callers check before measuring or placing it.
    FrameId Content() const {
        const FrameId f = FrameGetChild(m_frameId, PT_CODE_FORMATION);
        return f ? f : FrameGetChild(m_frameId, PT_CODE_ROSTER);
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const PtWorld& w = PtWorldGet();
        if (w.observing())
            LogWrite(LOG_DEBUG, "Party window: observing; the own party's roster stands in for the observed parties");
        if (w.mapKind() == PT_MAP_OUTPOST) {
            m_formation = true;
            FrameCreate(hdr.frameId, kContentStyles, PT_CODE_FORMATION, PtFormationProc, 0, u"Formation");
        } else {
            FrameCreate(hdr.frameId, kContentStyles, PT_CODE_ROSTER, PtRosterProc, 0, u"Roster");
        }
        for (uint32_t msg : kSizeMsgs)
            FrameRegisterMsg(hdr.frameId, msg);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        Retitle();
    }
    // The scripts that drive the client under a virtual display read where
    // the panel's buttons are ("Party: place BtnAccept 1100 300", then
    // "Party: places logged") whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        // A window with the bare roster leaves the list empty, equal to the initial m_places, so
        // it logs nothing.
        if (const FrameId panel = FrameGetChild(m_frameId, PT_CODE_FORMATION)) {
            const FrameId invite = FrameGetChild(panel, PT_FORM_CODE_INVITE);
            const FrameId join = FrameGetChild(panel, PT_FORM_CODE_JOIN);
            UiPlaceAdd(&places, FrameGetChild(panel, PT_FORM_CODE_REMOVE), "BtnRemove");
            UiPlaceAdd(&places, FrameGetChild(panel, PT_FORM_CODE_LEAVE), "BtnLeave");
            if (invite) {
                UiPlaceAdd(&places, FrameGetChild(invite, PT_INVITE_CODE_EDIT), "EditInvite");
                UiPlaceAdd(&places, FrameGetChild(invite, PT_INVITE_CODE_BUTTON), "BtnInvite");
            }
            // The join section can be hidden while its buttons exist; they are left out then, so
            // no place is logged for a button that cannot be seen.
            if (join && FrameIsShown(join)) {
                UiPlaceAdd(&places, FrameGetChild(join, PT_JOIN_CODE_ACCEPT), "BtnAccept");
                UiPlaceAdd(&places, FrameGetChild(join, PT_JOIN_CODE_DECLINE), "BtnDecline");
            }
        }
        // The whole list is compared, so one moved button logs every place again. A reader can
        // take the lines before the closing one as a complete set.
        if (places != m_places) {
            m_places = std::move(places);
            for (const std::string& line : m_places)
                LogWrite(LOG_DEBUG, "Party: place %s", line.c_str());
            LogWrite(LOG_DEBUG, "Party: places logged");
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    void Retitle() {
        if (m_formation && PtIsPartyFormationAllowed()) {
            // The two numbers are the party's size and the map's limit, for example 3 and 8. The
            // size includes the party value, as in the check for a full party.
            const TextCodedString title =
                TextEncode(PT_TEXT_TITLE_SIZE, {TextParam::Num(TEXT_PARAM_NUM1, PtGetPartySize(0)),
                                                TextParam::Num(TEXT_PARAM_NUM1 + 1, PtWorldGet().partyMax())});
            // If encoding the title with its numbers gives nothing, the plain title stands in.
            FrameSetTitle(m_frameId, title ? title : TextEncodeId(PT_TEXT_TITLE));
        } else {
            FrameSetTitle(m_frameId, TextEncodeId(PT_TEXT_TITLE));
        }
    }
    // The window takes the height its content asks for at its width (a
    // height of 0 is measured); a town's window without party formation is
    // narrower.
    void Resize() {
        // The current width is kept if there is one, so repeated calls change only the height; 200
        // is for a window that has no width yet.
        const MathRect outer = FrameGetOuterRect(m_frameId);
        float width = outer.x1 - outer.x0;
        if (m_formation && !PtIsPartyFormationAllowed())
            width = kTownWidth;
        else if (width <= 0)
            width = kWidth;
        float insets[4] = {};
        FrameGetInsets(m_frameId, insets);
        // Insets 0 and 2 are taken from the width, 1 and 3 are added to the height. With 8 on each
        // side, a window 200 wide measures its content at 184, and a content height of 300 makes
        // the window 316 high.
        const float inner = std::max(0.0f, width - insets[0] - insets[2]);
        const MathVec2 content = Content() ? FrameMeasure(Content(), {inner, 10000}) : MathVec2{0, 0};
        FrameSetSize(m_frameId, {width, content.y + insets[1] + insets[3]});
        FrameQueueLayout(m_frameId);
    }

    // Sends no party request itself. It works out whether the target would be invited or kicked
    // and passes the question on with PT_NOTIFY_CONFIRM; the request follows in Confirm. It does
    // nothing in a game map or where party formation is not allowed.
    void TargetAction() {
        const PtWorld& w = PtWorldGet();
        if (w.mapKind() == PT_MAP_GAME || !PtIsPartyFormationAllowed())
            return;
        const uint32_t target = w.target();
        if (!target) {
            FrameBroadcast(PT_MSG_PARTY_SEARCH_OPEN, nullptr, nullptr);
            return;
        }
        const uint32_t player = w.agentPlayer(target);
        uint32_t position = 0;
        PtConfirm confirm{};
        if (player) {
            // Membership decides the question: a player already in the party can only be kicked,
            // any other only invited. Targeting oneself ends here without a question, as PtCanKick
            // refuses the own player.
            const bool member = PartyCliFindPlayer(0, player, &position);
            if (member && !PtCanKick({PT_MEMBER_PLAYER, 1, player}))
                return;
            if (!member && !PtCanInvitePlayer(player))
                return;
            const TextCodedString name = CharCliPlayerGetName(player);
            // The last three values are the words Confirm reads: 2 to kick or 1 to invite, the
            // member type, and the id. A kick carries the player id, an invitation the target's
            // agent id, which Confirm turns back into a player. A name that is missing is replaced
            // by a fixed text.
            confirm = {TextEncode(member ? kTextKickPlayer : kTextInvitePlayer,
                                  {TextParam::Coded(TEXT_PARAM_CODED1, name ? name : TextEncodeId(100298))}),
                       TextEncodeId(member ? kTextYesKick : kTextYesInvite), TextEncodeId(kTextNo),
                       member ? 2u : 1u, PT_MEMBER_PLAYER, member ? player : target};
        } else {
            // An agent that cannot join a party: the party search is where
            // the player finds one instead.
            if (!(w.agentFlags(target) & PT_AGENT_FLAG_INVITABLE)) {
                FrameBroadcast(PT_MSG_PARTY_SEARCH_OPEN, nullptr, nullptr);
                return;
            }
            const bool member = PartyCliFindHenchman(0, target, &position);
            if (member && !PtCanKick({PT_MEMBER_HENCHMAN, 1, target}))
                return;
            confirm = {TextEncode(member ? kTextKickAgent : kTextInviteAgent,
                                  {TextParam::Coded(TEXT_PARAM_CODED1, CharCliAgentGetName(target))}),
                       TextEncodeId(member ? kTextYesKick : kTextYesInvite), TextEncodeId(kTextNo),
                       member ? 2u : 1u, member ? PT_MEMBER_HENCHMAN : PT_MEMBER_PLAYER, target};
        }
        // The record lives on this stack frame, so the receiver must copy whatever it needs after
        // the notification returns.
        FrameNotify(m_frameId, PT_NOTIFY_CONFIRM, reinterpret_cast<uintptr_t>(&confirm), nullptr);
    }
    // Reads three words: action, member type, id. The party may have changed while the question
    // was open, so the rules are checked again; a player who has joined meanwhile is not invited.
    // An id of 0 or an unknown action does nothing.
    void Confirm(const uint32_t* words) {
        if (!words || !words[2])
            return;
        const PtWorld& w = PtWorldGet();
        if (words[0] == 1) {
            // An invitation names the target agent; a player's is invited by player id.
            if (const uint32_t player = w.agentPlayer(words[2])) {
                if (PtCanInvitePlayer(player))
                    PartyCliInvitePlayer(player);
            } else if (PtCanInviteAgent(words[2])) {
                PartyCliInviteAgent(words[2]);
            }
        } else if (words[0] == 2) {
            // The member type comes from the question, so players and henchmen share this path;
            // the 1 marks the selection as set.
            const PtSelection s{words[1], 1, words[2]};
            if (PtCanKick(s))
                PtKick(s);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && (rec->childCode == PT_CODE_FORMATION || rec->childCode == PT_CODE_ROSTER)) {
            // These are the two notifications that can change the content's height. Others from
            // the content, such as the bare roster's selections, end here without effect.
            if (rec->notifyId == PT_FORM_NOTIFY_RESIZE || rec->notifyId == PT_ROSTER_NOTIFY_COUNTED)
                Resize();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (const FrameId content = Content())
            FrameSetRect(content, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const MathVec2 size = Content() ? FrameMeasure(Content(), {rec->availableWidth, rec->availableHeight})
                                        : MathVec2{0, 0};
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_CLOSE:
            // The window does not destroy itself; closing is left to whoever receives this
            // notification.
            FrameNotify(m_frameId, kNotifyClose, 0, nullptr);
            return 1;
        case PT_MSG_TARGET_ACTION:
            TargetAction();
            return 1;
        case PT_MSG_CONFIRM:
            Confirm(static_cast<const uint32_t*>(data));
            return 1;
        case PT_MSG_RESIZE:
            Resize();
            return 1;
        default:
            if (std::find(std::begin(kSizeMsgs), std::end(kSizeMsgs), hdr.msgId) != std::end(kSizeMsgs)) {
                // Every payload here starts with its party: 0 is the own.
                if (data && *static_cast<const uint32_t*>(data) == 0)
                    Retitle();
                // Runs even without a payload or for another party, since Resize measures the
                // content afresh and relies on nothing in the message.
                Resize();
            }
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The game view's party window: made anew for the own party; none without one.
void ShowWindow(FrameId view) {
    // Done before the party check, so the old window also goes when the player no longer has a
    // party, and the view does not hold two windows under one code.
    if (const FrameId old = FrameGetChild(view, GM_VIEW_CODE_PARTY))
        FrameDestroy(old);
    if (!PartyCliGetPartyId())
        return;
    const FrameId window = FrameCreate(view, kWindowStyles, GM_VIEW_CODE_PARTY, PtFrameProc, 0, u"Party");
    // The order counts: the dialog class and the form can both change the frame, so the final
    // resize comes after them and fits the height to the width the window ends up with.
    PtFrameDecorate(window);
    FrameApplyForm(view, u"GmView-Party");
    FrameSend(window, PT_MSG_RESIZE, nullptr, nullptr);
    GmViewApplyHideMask(view, window);
    LogWrite(LOG_DEBUG, "Party window: opened (%u players, %u heroes, %u henchmen)", PartyCliGetPlayerCount(0),
             PartyCliGetHeroCount(0), PartyCliGetHenchmanCount(0));
}

}  // namespace

// Adds the party value to the three kinds of members, so the result can be larger than the number
// of members listed.
uint32_t PtGetPartySize(uint32_t party) {
    return PartyCliGetPlayerCount(party) + PartyCliGetHenchmanCount(party) + PartyCliGetHeroCount(party) +
           PartyCliGetPartyValue(party);
}

bool PtIsPartyFormationAllowed() {
    return !(PtWorldGet().mapFlags() & kMapFlagNoFormation);
}

bool PtIsMissionEntryMap() {
    const uint32_t type = PtWorldGet().mapType();
    // The bound on the type comes first because shifting a 32-bit value by 32 or more is
    // undefined. Type 4 finds its bit set in 0x9BF3 and passes unless the map's flag forbids
    // entry; type 2 finds it clear.
    return type < 32 && (kEntryMapTypes >> type & 1) && !(PtWorldGet().mapFlags() & kMapFlagNoEntry);
}

// Puts owner and agent into the single id a PtSelection carries, owner in the high half: owner 5
// and agent 300 give 5 * 65536 + 300 = 327980. If either does not fit, the result is 0, which
// PtKick treats as nothing selected, instead of an id that names another hero.
bool PtPackHeroId(uint32_t owner, uint32_t agent, uint32_t* packed) {
    if (owner >= kHeroIdLimit || agent >= kHeroIdLimit) {
        if (!s_loggedHeroId)
            LogWrite(LOG_ERROR, "Party window: hero %u of player %u cannot be selected (ids past 16 bits)", agent,
                     owner);
        s_loggedHeroId = true;
        *packed = 0;
        return false;
    }
    *packed = owner << 16 | agent;
    return true;
}

void PtUnpackHeroId(uint32_t packed, uint32_t* owner, uint32_t* agent) {
    *owner = packed >> 16;
    *agent = packed & 0xFFFF;
}

// Refuses player id 0, a member of the own party and a player already invited. The position is
// required by the lookup and not used.
bool PtCanInvitePlayer(uint32_t playerId) {
    uint32_t position = 0;
    return playerId && !PartyCliFindPlayer(0, playerId, &position) && !PartyCliIsInvitedPlayer(playerId);
}

// The agent must carry the invitable flag and not already be one of the own party's henchmen;
// agent 0 is refused before its flags are read.
bool PtCanInviteAgent(uint32_t agent) {
    uint32_t position = 0;
    return agent && (PtWorldGet().agentFlags(agent) & PT_AGENT_FLAG_INVITABLE) &&
           !PartyCliFindHenchman(0, agent, &position);
}

bool PtCanKick(const PtSelection& s) {
    if (!s.selected)
        return false;
    // A hero belongs to its owner, whoever leads: id 327980 has owner 5 in its high half, so
    // player 5 may dismiss it and the party's leader may not, unless that is player 5.
    if (s.memberType == PT_MEMBER_HERO)
        return (s.id >> 16) == PtWorldGet().playerId();
    if (s.memberType == PT_MEMBER_PLAYER)
        return s.id != PtWorldGet().playerId() && PartyCliIsLeader();
    // Henchmen and invitations are the leader's to remove.
    return PartyCliIsLeader();
}

// Checks that something is selected, not whether the player may remove it; that is PtCanKick's
// part. The panel asks it when it enables the button, Confirm just before the call. The result
// tells the caller whether a request was made.
bool PtKick(const PtSelection& s) {
    if (!s.selected || !s.id)
        return false;
    switch (s.memberType) {
    case PT_MEMBER_HENCHMAN:
        return PartyCliKickHenchman(s.id);
    case PT_MEMBER_HERO: {
        uint32_t owner = 0, agent = 0;
        PtUnpackHeroId(s.id, &owner, &agent);
        // The character client is asked only about the player's own heroes, so an agent id is not
        // matched for another owner.
        const CharHeroActive* hero = owner == PtWorldGet().playerId() ? CharCliHeroFindByAgent(agent) : nullptr;
        uint32_t heroId = 0;
        if (hero) {
            heroId = hero->hero;
        } else {
            // The party's own record names the hero when the character
            // client has none for the agent.
            for (uint32_t i = 0; const PartyHeroEntry* e = PartyCliGetHero(0, i); ++i)
                if (e->agentId == agent && e->ownerPlayerId == owner)
                    heroId = e->heroId;
        }
        // Hero id 0 means neither source knew the agent. Returning false lets the panel keep its
        // selection.
        if (!heroId) {
            LogWrite(LOG_ERROR, "Party window: no hero of agent %u to dismiss", agent);
            return false;
        }
        PtWorldGet().heroKick(heroId);
        return true;
    }
    case PT_MEMBER_INVITE_OUT:
        return PartyCliCancelInvite(s.id);
    case PT_MEMBER_PLAYER:
        return PartyCliKickPlayer(s.id);
    // Other types, a received invitation among them, cannot be kicked; those are answered in the
    // join section.
    default:
        return false;
    }
}

bool PtCanInviteNow() {
    if (!PartyCliIsLeader() || PartyCliIsMembershipLocked())
        return false;
    // Competitive maps skip the size check. Elsewhere a party of 7 with a limit of 8 may still
    // invite, and a party of 8 may not.
    return PtWorldGet().mapType() == kMapTypeCompetitive || PtGetPartySize(0) < PtWorldGet().partyMax();
}

int32_t PtFrameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

// Needs a window already made by PtFrameProc, since it puts the dialog class on top of it.
void PtFrameDecorate(FrameId window) {
    const PtWorld& w = PtWorldGet();
    const uint32_t flags =
        w.mapKind() == PT_MAP_GAME ? kFlagsGame : (PtIsPartyFormationAllowed() ? kFlagsFormation : kFlagsTown);
    FrameSubclass(window, UiCtlDlgProc, flags);
    // The dialog class knows no tint for the own party until team colours
    // come with the observer's parties: 0, no tint.
    uint32_t tint = 0;
    FrameSend(window, UI_CTL_DLG_MSG_SET_TINT, &tint, nullptr);
    // The dialog's border can change the insets Resize works with, so the height is worked out
    // again.
    FrameSend(window, PT_MSG_RESIZE, nullptr, nullptr);
}

// ShowWindow is local to this file; the game view reaches it through this handler.
void PtFrameInstall() {
    GmViewSetPartyWindowHandler(ShowWindow);
}
