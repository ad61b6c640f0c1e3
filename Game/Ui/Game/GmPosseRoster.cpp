// The party roster (see GmPosseRoster.h).
#include "Game/Ui/Game/GmPosseRoster.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kAgentCellStyles = 0x7300;  // name tip, border, background and 0x300
constexpr uint32_t kEmptyCellStyles = 0x3300;
constexpr uint32_t kGamepadFlags = 48;
constexpr uint32_t kOwnParty = 0;

// Set from the controlled character by the first roster, changed only through Select while rosters
// live, and cleared with the last one.
uint32_t s_selected = 0;   // the selection every roster shares
uint32_t s_instances = 0;  // live rosters

// The player's own character: its player record's agent, or the controlled
// character while the server has sent no record for this player.
uint32_t DefaultPlayerAgent() {
    const uint32_t agent = CharCliPlayerGetAgent(MissionCliGetPlayerId());
    return agent ? agent : CharCliAgentGetControlled();
}
// Collects the heroes of every owner in the party; GmRosterAgents later keeps those of this
// player. A missing entry costs only its own cell.
void DefaultHeroes(std::vector<GmRosterHero>* heroes) {
    const uint32_t party = PartyCliGetPartyId();
    const uint32_t count = PartyCliGetHeroCount(party);
    for (uint32_t i = 0; i < count; ++i) {
        const PartyHeroEntry* entry = PartyCliGetHero(party, i);
        if (!entry) {
            LOG_ONCE(2, "Party roster: hero %u of %u missing from the party; skipped.", i, count);
            continue;
        }
        heroes->push_back({entry->agentId, entry->ownerPlayerId});
    }
}

// The defaults are just function addresses, so filling this at start-up calls none of the client
// modules.
GmPosseRosterWorld s_world = GmPosseRosterDefaultWorld();

// Belongs to the frame's param slot. The agents list and the agent cells must change together,
// which is why only AddCell and RemoveCell touch either. The selected agent is this roster's view
// of s_selected and catches up with it through the broadcast.
struct Roster {
    FrameId frame = 0;
    uint32_t selected = 0;
    std::vector<uint32_t> agents;  // cells in order
    std::vector<std::string> places;  // last logged
};

Roster* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Roster*>(*hdr.param) : nullptr;
}

// An agent's cell is found by its child code, the first agent code plus the id, so no table of
// frames is kept. Empty cells use the codes from 0 up to GM_ROSTER_CELLS. Agent 0 stands for none
// and has no cell.
FrameId Cell(const Roster& r, uint32_t agent) {
    return agent ? FrameGetChild(r.frame, GM_ROSTER_AGENT_CODE_FIRST + agent) : 0;
}

// Appends a cell, or does nothing if the agent has one already or its id does not fit. The empty
// cells are not adjusted here; the caller runs RefreshEmptyCells once after all its changes.
void AddCell(Roster& r, uint32_t agent) {
    if (!GmRosterAgentFits(agent) || Cell(r, agent))
        return;
    const FrameId cell =
        FrameCreate(r.frame, kAgentCellStyles, GM_ROSTER_AGENT_CODE_FIRST + agent, GmAgentDollProc, 0, nullptr);
    FrameSetGamepadFlags(cell, kGamepadFlags, 0);
    GmAgentDollSetAgent(cell, agent);
    GmAgentDollSetView(cell, 0, 0, 14);
    GmAgentDollSetCamera(cell, 3, true);
    GmAgentDollSetBackground(cell, GM_ROSTER_COLOR_AGENT, true);
    // Needed when a rebuild makes the selected agent's cell anew: Select returns at once if the
    // selection is unchanged and would leave the new cell unmarked.
    if (agent == r.selected) {
        GmAgentDollSetBackground(cell, GM_ROSTER_COLOR_SELECTED, false);
        GmAgentDollSetSelected(cell, true);
    }
    r.agents.push_back(agent);
}

void RemoveCell(Roster& r, uint32_t agent) {
    FrameDestroy(Cell(r, agent));
    r.agents.erase(std::remove(r.agents.begin(), r.agents.end(), agent), r.agents.end());
}

// Keeps the lowest codes filled and removes the rest. With 3 agents 5 empty cells are due, so
// codes 0 to 4 are kept or created and 5 to 7 destroyed; with 8 or more agents none remain.
void RefreshEmptyCells(Roster& r) {
    uint32_t n = GmRosterEmptyCells(uint32_t(r.agents.size()));
    for (uint32_t code = 0; code < GM_ROSTER_CELLS; ++code) {
        FrameId cell = FrameGetChild(r.frame, code);
        if (n == 0) {
            if (cell)
                FrameDestroy(cell);
            continue;
        }
        if (!cell) {
            cell = FrameCreate(r.frame, kEmptyCellStyles, code, GmAgentDollProc, 0, nullptr);
            GmAgentDollSetView(cell, 0, 0, 14);
            GmAgentDollSetBackground(cell, GM_ROSTER_COLOR_EMPTY, true);
        }
        --n;
    }
    // Done even if no empty cell changed, because the agent cells may have; the callers rely on
    // this for the new layout and for the parent's notice.
    FrameInvalidateLayout(r.frame);
    FrameNotify(r.frame, GM_ROSTER_NOTIFY_CELLS, r.agents.size(), nullptr);
}

// The one way a selection changes, whether by a click, a message, a rebuild or another roster. The
// new agent is stored before anyone is told, so a parent that asks for the selection during the
// notice gets the new one.
void Select(Roster& r, uint32_t agent) {
    if (agent == r.selected)
        return;
    const uint32_t previous = r.selected;
    r.selected = agent;
    // Coming from no selection there is no old cell to restore, and no notice is sent.
    if (previous) {
        FrameNotify(r.frame, GM_ROSTER_NOTIFY_SELECTED, agent, nullptr);
        if (const FrameId cell = Cell(r, previous)) {
            GmAgentDollSetBackground(cell, GM_ROSTER_COLOR_AGENT, false);
            GmAgentDollSetSelected(cell, false);
        }
    }
    if (const FrameId cell = Cell(r, agent)) {
        GmAgentDollSetBackground(cell, GM_ROSTER_COLOR_SELECTED, false);
        GmAgentDollSetSelected(cell, true);
    }
    if (agent != s_selected) {
        // Stored before the broadcast, which ends the exchange: each roster answers by calling
        // Select with s_selected, so this one finds nothing to change, and the others update their
        // cells but find the shared value already equal and do not broadcast again.
        s_selected = agent;
        FrameBroadcast(UI_MSG_ROSTER_SELECTION_CHANGED, nullptr, nullptr);
    }
}

// Makes all agent cells anew from the current party. The selection is settled after the cells
// exist, so that Select can mark the right one, and the empty cells come last because their number
// depends on the agents.
void Rebuild(Roster& r) {
    // Walks a copy, because RemoveCell erases from the list itself.
    for (uint32_t agent : std::vector<uint32_t>(r.agents))
        RemoveCell(r, agent);
    std::vector<GmRosterHero> heroes;
    s_world.ownPartyHeroes(&heroes);
    const uint32_t player = s_world.playerAgent();
    for (uint32_t agent : GmRosterAgents(player, heroes.data(), uint32_t(heroes.size()), s_world.playerId()))
        AddCell(r, agent);
    // With agents 12 and 40, a selection of 40 stays, while 33 has no cell any more and gives way
    // to the player's agent.
    Select(r, GmRosterKeepSelection(r.agents, r.selected, player));
    RefreshEmptyCells(r);
}

void HeroJoined(Roster& r, const PartyMsgHero& msg) {
    // Heroes of other parties or of other players in the party get no cell.
    if (msg.party != kOwnParty || !msg.entry || msg.entry->ownerPlayerId != s_world.playerId())
        return;
    AddCell(r, msg.entry->agentId);
    RefreshEmptyCells(r);
}

void HeroLeft(Roster& r, const PartyMsgHeroRemoved& msg) {
    if (msg.party != kOwnParty || msg.ownerPlayerId != s_world.playerId())
        return;
    // Checked before the lookup, since an id out of range would form a child code outside the
    // range of agent cells.
    if (!GmRosterAgentFits(msg.agentId))
        return;
    if (!Cell(r, msg.agentId)) {
        LOG_ONCE(2, "Party roster: hero agent 0x%x left without a cell; ignored.", msg.agentId);
        return;
    }
    // The selection moves to the controlled character before the cell goes, and the other rosters
    // follow by the broadcast, so none stays on the hero that left.
    if (msg.agentId == r.selected)
        Select(r, s_world.controlledAgent());
    RemoveCell(r, msg.agentId);
    RefreshEmptyCells(r);
}

// Cells in order: the agents, then the empty cells.
std::vector<FrameId> Cells(const Roster& r) {
    std::vector<FrameId> cells;
    for (uint32_t agent : r.agents)
        if (const FrameId cell = Cell(r, agent))
            cells.push_back(cell);
    for (uint32_t code = 0; code < GM_ROSTER_CELLS; ++code)
        if (const FrameId cell = FrameGetChild(r.frame, code))
            cells.push_back(cell);
    return cells;
}

// Sets the cells side by side from the left without gaps. Agents and empty cells share one width,
// and the height follows from it, not from the frame's height.
void Layout(const Roster& r, float width) {
    const std::vector<FrameId> cells = Cells(r);
    const float w = GmRosterCellWidth(uint32_t(cells.size()), width);
    for (size_t i = 0; i < cells.size(); ++i)
        FrameSetRect(cells[i], {float(i) * w, 0}, {w, GM_ROSTER_CELL_ASPECT * w});
}

// The scripts that drive the client under a virtual display read where the
// agents' cells are ("Party roster: place Agent2000 500 300"), then "Party
// roster: places logged", when they change.
void LogPlaces(Roster& r) {
    std::vector<std::string> places;
    for (uint32_t agent : r.agents)
        UiPlaceAdd(&places, Cell(r, agent), ("Agent" + std::to_string(agent)).c_str());
    UiPlacesLogChanges("Party roster", std::move(places), &r.places);
}

void Create(const FrameMsgHdr& hdr) {
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    auto* r = new Roster;
    r->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(r);
    // True only for the first live roster; one opened later takes over the selection the others
    // already show.
    if (s_instances++ == 0) {
        s_selected = s_world.controlledAgent();
        if (!s_selected)
            LogWrite(LOG_ERROR, "Party roster opened without a controlled character");
    }
    // Must precede Rebuild, which marks the cell of this agent and keeps it selected if it has
    // one.
    r->selected = s_selected;
    Rebuild(*r);
    FrameRegisterMsg(hdr.frameId, PARTY_MSG_OWN_PARTY);
    FrameRegisterMsg(hdr.frameId, PARTY_MSG_HERO_ADDED);
    FrameRegisterMsg(hdr.frameId, PARTY_MSG_HERO_REMOVED);
    FrameRegisterMsg(hdr.frameId, UI_MSG_ROSTER_SELECTION_CHANGED);
    FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
}

void Destroy(const FrameMsgHdr& hdr) {
    FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    delete Object(hdr);
    *hdr.param = 0;
    ASSERTMSG(s_instances, "sm_instanceCount");
    // With the last roster gone the selection is forgotten, and the next one to open starts from
    // the controlled character again.
    if (--s_instances == 0)
        s_selected = 0;
}

}  // namespace

GmPosseRosterWorld GmPosseRosterDefaultWorld() {
    return {MissionCliGetPlayerId, DefaultPlayerAgent, CharCliAgentGetControlled, DefaultHeroes};
}

// The struct is copied, so the caller's need not stay alive, though the functions it names must.
// Live rosters keep their present cells until an event makes them read the world again.
void GmPosseRosterSetWorld(const GmPosseRosterWorld* world) {
    s_world = world ? *world : GmPosseRosterDefaultWorld();
}

int32_t GmPosseRosterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        Create(hdr);
        break;
    case FRAME_MSG_DESTROY:
        Destroy(hdr);
        break;
    default:
        break;
    }
    // Fetched after creation and destruction are dealt with: a new roster is found here, while
    // after Destroy the result is null and the message goes straight to the base procedure.
    Roster* r = Object(hdr);
    if (!r)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // Only agent cells count, with the end code excluded; notifications from empty cells go to
        // the base procedure, so clicking one selects nothing.
        if (!n || n->childCode < GM_ROSTER_AGENT_CODE_FIRST || n->childCode >= GM_ROSTER_AGENT_CODE_TERM)
            break;
        const auto* mouse = reinterpret_cast<const FrameMouseRec*>(n->param);
        // The param is read as a mouse record only once the notice is known to be a press. The
        // agent id is the child code less the first agent code, the reverse of Cell.
        if (n->notifyId == GM_AGENT_DOLL_NOTIFY_PRESS && mouse && mouse->button == 0)
            Select(*r, n->childCode - GM_ROSTER_AGENT_CODE_FIRST);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (data)
            Layout(*r, static_cast<const FrameLayoutRec*>(data)->clientWidth);
        return result;
    }
    case FRAME_MSG_MEASURE:
        if (const auto* m = static_cast<const FrameMeasureRec*>(data); m && m->desired) {
            const uint32_t cells = uint32_t(Cells(*r).size());
            // The same width rule as in Layout, so the size asked for is what the row fills.
            const float w = GmRosterCellWidth(cells, m->availableWidth);
            m->desired[0] = float(cells) * w;
            m->desired[1] = GM_ROSTER_CELL_ASPECT * w;
            return 1;
        }
        break;
    case GM_ROSTER_MSG_GET_SELECTED:
        ASSERTMSG(out, "selectedAgentId");
        *static_cast<uint32_t*>(out) = r->selected;
        return 1;
    case GM_ROSTER_MSG_SELECT:
        if (data)
            Select(*r, *static_cast<const uint32_t*>(data));
        return 1;
    case GM_ROSTER_MSG_GET_AGENTS:
        if (out)
            *static_cast<std::vector<uint32_t>*>(out) = r->agents;
        return 1;
    case PARTY_MSG_OWN_PARTY:
        Rebuild(*r);
        return 1;
    case PARTY_MSG_HERO_ADDED:
        if (data)
            HeroJoined(*r, *static_cast<const PartyMsgHero*>(data));
        return 1;
    case PARTY_MSG_HERO_REMOVED:
        if (data)
            HeroLeft(*r, *static_cast<const PartyMsgHeroRemoved*>(data));
        return 1;
    case UI_MSG_ROSTER_SELECTION_CHANGED:
        Select(*r, s_selected);
        return 1;
    case FRAME_MSG_TICK:
        LogPlaces(*r);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t GmPosseRosterGetSelected(FrameId roster) {
    // Stays 0, meaning no agent, if the frame does not answer the message.
    uint32_t agent = 0;
    FrameSend(roster, GM_ROSTER_MSG_GET_SELECTED, nullptr, &agent);
    return agent;
}

void GmPosseRosterSelect(FrameId roster, uint32_t agent) {
    FrameSend(roster, GM_ROSTER_MSG_SELECT, &agent, nullptr);
}

std::vector<uint32_t> GmPosseRosterGetAgents(FrameId roster) {
    std::vector<uint32_t> agents;
    FrameSend(roster, GM_ROSTER_MSG_GET_AGENTS, nullptr, &agents);
    return agents;
}

uint32_t GmPosseRosterSharedSelection() {
    return s_selected;
}
