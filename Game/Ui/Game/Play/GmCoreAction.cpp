// The core actions (see GmCoreAction.h).
#include "Game/Ui/Game/Play/GmCoreAction.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/Play/GmWalk.h"

namespace {

// Turns facts about an agent into a default world action, a menu list and the requests that carry
// out a choice, all through the callbacks held here. Offered and GmCoreActionGetWorld judge kind,
// death and allegiance separately, and GmCoreActionBuildList joins their answers, so a rule
// changed in one needs its match in the other. A menu choice comes back through GmCoreActionDo,
// which checks the agent again before anything is sent. Each callback may be null and is tested
// before its call.
GmCoreActionWorld s_world;

// Agent 0 is refused without asking the callback. With no agentValid set no agent is valid, so an
// empty table yields no list and sends nothing.
bool Valid(uint32_t agent) {
    return agent && s_world.agentValid && s_world.agentValid(agent);
}
uint32_t Kind(uint32_t agent) {
    return s_world.agentKind ? s_world.agentKind(agent) : 0;
}
// The bit is read whatever the agent's kind, which is why LivingCharacter and AgentRequest pair it
// with a kind test.
bool Dead(uint32_t agent) {
    return s_world.charFlags && (s_world.charFlags(agent) & GM_CORE_CHAR_DEAD);
}
uint32_t Allegiance(uint32_t agent) {
    return s_world.allegiance ? s_world.allegiance(agent) : 0;
}
bool LivingCharacter(uint32_t agent) {
    return Kind(agent) == GM_CORE_AGENT_CHARACTER && !Dead(agent);
}
// A friendly character talks in an outpost when its record says so.
bool Talks(uint32_t agent) {
    return s_world.inOutpost && s_world.inOutpost() && s_world.recordFlag && s_world.recordFlag(agent);
}
bool CallKey() {
    return s_world.callKeyDown && s_world.callKeyDown();
}

// The world actions an agent offers, as a bit set.
uint32_t Offered(uint32_t agent) {
    // Bit n stands for world action n, so the set starts as 2; a living foe with the player armed
    // gives 2 | 1 = 3.
    uint32_t set = 1u << GM_WORLD_ACTION_APPROACH;
    switch (Kind(agent)) {
    case GM_CORE_AGENT_CHARACTER:
        // Leaves only the kind switch: a dead character keeps approach and still reaches the trade
        // test below.
        if (Dead(agent))
            break;
        switch (Allegiance(agent)) {
        case 2:
        case 3:
            if (GmCoreActionIsArmed())
                set |= 1u << GM_WORLD_ACTION_ATTACK;
            break;
        case 6:
            set |= 1u << GM_WORLD_ACTION_INTERACT;
            break;
        case 1:
        case 4:
        case 5:
            if (Talks(agent))
                set |= 1u << GM_WORLD_ACTION_INTERACT;
            break;
        default:
            break;
        }
        break;
    case GM_CORE_AGENT_GADGET:
        set |= 1u << GM_WORLD_ACTION_USE_GADGET;
        break;
    case GM_CORE_AGENT_ITEM:
        set |= 1u << GM_WORLD_ACTION_PICK_UP;
        break;
    default:
        break;
    }
    // Judged apart from kind and death. A living player of allegiance 1 who does not talk ends
    // with approach and trade, 2 | 16 = 18.
    if (s_world.playerId && s_world.playerId(agent) && Allegiance(agent) != 3)
        set |= 1u << GM_WORLD_ACTION_TRADE;
    return set;
}

void AgentRequest(uint32_t agent) {
    // Only a dead character sends kind 0; items and gadgets send 10 like the living, whatever
    // their flags.
    if (s_world.agentRequest)
        s_world.agentRequest(Kind(agent) == GM_CORE_AGENT_CHARACTER && Dead(agent) ? 0 : 10, agent);
}

}  // namespace

void GmCoreActionSetWorld(const GmCoreActionWorld& world) {
    // The table is copied whole, so later changes to the caller's struct have no effect until it
    // is set again.
    s_world = world;
}

void GmCoreActionFillRequests(GmCoreActionWorld* world) {
    // Only the request callbacks are written here; the agent and player facts stay as the caller
    // set them.
    world->attack = [](uint32_t agent, bool call) { CharCliSendAttack(agent, call ? 1 : 0); };
    world->approach = [](uint32_t agent) { CharCliSendApproach(agent); };
    world->interact = [](uint32_t agent, bool call) { CharCliSendInteract(agent, call ? 1 : 0); };
    world->pickUp = [](uint32_t agent, bool call) { CharCliSendPickUp(agent, call ? 1 : 0); };
    world->useGadget = [](uint32_t agent, bool call) { CharCliSendUseGadget(agent, call ? 1 : 0); };
    world->agentRequest = CharCliSendAgentRequest;
    world->requestTrade = [](uint32_t agent) { FrameBroadcast(GM_MSG_REQUEST_TRADE, &agent, nullptr); };
    world->walkTo = GmWalkMoveTo;
}

bool GmCoreActionIsArmed() {
    return s_world.armed && s_world.armed();
}

uint32_t GmCoreActionGetWorld(uint32_t agent) {
    if (!Valid(agent))
        return GM_WORLD_ACTIONS;
    switch (Kind(agent)) {
    case GM_CORE_AGENT_GADGET:
        return GM_WORLD_ACTION_USE_GADGET;
    case GM_CORE_AGENT_ITEM:
        return GM_WORLD_ACTION_PICK_UP;
    case GM_CORE_AGENT_CHARACTER:
        break;
    default:
        return GM_WORLD_ACTIONS;
    }
    // Comes before allegiance, so a dead foe is approached even when the player is armed.
    if (Dead(agent))
        return GM_WORLD_ACTION_APPROACH;
    switch (Allegiance(agent)) {
    case 2:
    case 3:
        return GmCoreActionIsArmed() ? GM_WORLD_ACTION_ATTACK : GM_WORLD_ACTION_APPROACH;
    case 6:
        return GM_WORLD_ACTION_INTERACT;
    case 1:
    case 4:
    case 5:
        return Talks(agent) ? GM_WORLD_ACTION_INTERACT : GM_WORLD_ACTION_APPROACH;
    default:
        return GM_WORLD_ACTIONS;
    }
}

void GmCoreActionDoWorld(uint32_t action, uint32_t agent, bool suppressCall) {
    // Also catches GM_WORLD_ACTIONS, the "none" that GmCoreActionGetWorld can return.
    if (action >= GM_WORLD_ACTIONS) {
        LOG_ONCE(LOG_ERROR, "Core actions: world action %u does not exist", action);
        return;
    }
    if (!Valid(agent)) {
        LogWrite(LOG_DEBUG, "Core actions: agent %u is gone; world action %u dropped", agent, action);
        return;
    }
    const bool call = !suppressCall && CallKey();
    switch (action) {
    case GM_WORLD_ACTION_ATTACK:
        if (s_world.attack)
            s_world.attack(agent, call);
        // Attacking any agent other than the automatic target leaves the current target alone.
        if (s_world.autoTarget && s_world.autoTarget() == agent && s_world.setTarget)
            s_world.setTarget(agent);
        break;
    case GM_WORLD_ACTION_APPROACH:
        // A living character is approached by id; a corpse, item or gadget is walked to at the
        // point it has now. Without a point no walk is sent, and the unset point is not read.
        if (LivingCharacter(agent)) {
            if (s_world.approach)
                s_world.approach(agent);
        } else {
            CharPoint point;
            if (s_world.agentPoint && s_world.agentPoint(agent, &point) && s_world.walkTo)
                s_world.walkTo(point);
        }
        // The approach and walk callbacks take no call flag, so the call goes out as a request of
        // its own, kind 3.
        if (call && s_world.agentRequest)
            s_world.agentRequest(3, agent);
        break;
    case GM_WORLD_ACTION_INTERACT:
        if (s_world.interact)
            s_world.interact(agent, call);
        break;
    case GM_WORLD_ACTION_PICK_UP:
        if (s_world.pickUp)
            s_world.pickUp(agent, call);
        break;
    case GM_WORLD_ACTION_TRADE:
        if (s_world.requestTrade)
            s_world.requestTrade(agent);
        break;
    case GM_WORLD_ACTION_USE_GADGET:
        if (s_world.useGadget)
            s_world.useGadget(agent, call);
        break;
    default:
        break;
    }
}

unsigned GmCoreActionBuildList(uint32_t target, uint32_t out[GM_CORE_ACTION_LIST_MAX]) {
    if (!Valid(target) || (s_world.observer && s_world.observer()))
        return 0;
    unsigned count = 0;
    const uint32_t self = s_world.controlledAgent ? s_world.controlledAgent() : 0;
    // The player's own agent, or any target while the player is dead, gets only the agent request.
    // With no controlled agent self is 0, which no valid target equals, so the world actions are
    // listed.
    if (target != self && !(self && Dead(self))) {
        const uint32_t offered = Offered(target);
        // The agent's default world action first, then the rest in display
        // order.
        static const uint32_t kDisplayOrder[] = {0, 3, 5, 1, 2, 4};
        // For an item, offered is 2 | 8 = 10 and first is 3: the list becomes 27, then 25 from the
        // display order, then 3. The loop skips first so that it is not listed twice.
        const uint32_t first = GmCoreActionGetWorld(target);
        if (first < GM_WORLD_ACTIONS && (offered & (1u << first)))
            out[count++] = GM_CORE_ACTION_WORLD_FIRST + first;
        for (const uint32_t action : kDisplayOrder)
            if (action != first && (offered & (1u << action)))
                out[count++] = GM_CORE_ACTION_WORLD_FIRST + action;
    }
    // At most six world actions precede this entry, so it fits in the seven slots without a bound
    // check.
    out[count++] = GM_CORE_ACTION_AGENT_REQUEST;
    return count;
}

uint32_t GmCoreActionText(uint32_t coreAction, uint32_t target) {
    // Indexed by world action, so the texts must keep the order of the GM_WORLD_ACTION values, not
    // that of kDisplayOrder.
    static const uint32_t kTexts[GM_WORLD_ACTIONS] = {GM_CORE_TEXT_ATTACK,  GM_CORE_TEXT_APPROACH,
                                                      GM_CORE_TEXT_INTERACT, GM_CORE_TEXT_PICK_UP,
                                                      GM_CORE_TEXT_TRADE,   GM_CORE_TEXT_USE_GADGET};
    if (coreAction == GM_CORE_ACTION_AGENT_REQUEST)
        return GM_CORE_TEXT_AGENT_REQUEST;
    // Keeps the subtraction below from wrapping and the index within 0 to 5;
    // GM_CORE_ACTION_NOTHING (31) gets its text here.
    if (coreAction < GM_CORE_ACTION_WORLD_FIRST || coreAction >= GM_CORE_ACTION_WORLD_TERM)
        return GM_CORE_TEXT_NOTHING;
    const uint32_t action = coreAction - GM_CORE_ACTION_WORLD_FIRST;
    if (action == GM_WORLD_ACTION_APPROACH && Valid(target) && LivingCharacter(target))
        return GM_CORE_TEXT_APPROACH_CHARACTER;
    return kTexts[action];
}

void GmCoreActionDo(uint32_t coreAction, uint32_t target) {
    if (!Valid(target)) {
        LogWrite(LOG_DEBUG, "Core actions: agent %u went before action %u was chosen", target, coreAction);
        return;
    }
    if (coreAction == GM_CORE_ACTION_AGENT_REQUEST) {
        AgentRequest(target);
        return;
    }
    if (coreAction >= GM_CORE_ACTION_WORLD_FIRST && coreAction < GM_CORE_ACTION_WORLD_TERM) {
        // Menu entry 25 becomes world action 1. Passing false lets a held call key count for menu
        // choices too.
        GmCoreActionDoWorld(coreAction - GM_CORE_ACTION_WORLD_FIRST, target, false);
        return;
    }
    LOG_ONCE(LOG_ERROR, "Core actions: core action %u has no behaviour", coreAction);
}
