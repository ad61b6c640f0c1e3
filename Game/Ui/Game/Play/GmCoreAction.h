// The core actions: what the player can do to an agent in the world, and
// doing it. The game view classifies an agent into its default world action
// when the player interacts with it (and the proximity list every scan),
// and performs it; the agent bar's menu lists every action the agent offers.
// The agent facts come from the agent view and the requests go to the
// character client, both through GmCoreActionWorld so tests script them.
// The server removes agents at any time, also between a menu opening and
// its choice: an agent that is gone has no action and a choice on it does
// nothing. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Char/CharReq.h"

// World actions and the core actions around them.
enum : uint32_t {
    GM_WORLD_ACTION_ATTACK = 0,
    GM_WORLD_ACTION_APPROACH = 1,
    GM_WORLD_ACTION_INTERACT = 2,
    GM_WORLD_ACTION_PICK_UP = 3,
    GM_WORLD_ACTION_TRADE = 4,
    GM_WORLD_ACTION_USE_GADGET = 5,
    GM_WORLD_ACTIONS = 6,  // also "none"
};
constexpr uint32_t GM_CORE_ACTION_AGENT_REQUEST = 3;
constexpr uint32_t GM_CORE_ACTION_WORLD_FIRST = 24;
constexpr uint32_t GM_CORE_ACTION_WORLD_TERM = 30;
constexpr uint32_t GM_CORE_ACTIONS = 31;
constexpr uint32_t GM_CORE_ACTION_NOTHING = 31;  // the empty menu's entry
// A list holds at most the agent request and every world action.
constexpr unsigned GM_CORE_ACTION_LIST_MAX = 1 + GM_WORLD_ACTIONS;

constexpr uint32_t GM_CORE_AGENT_CHARACTER = 219, GM_CORE_AGENT_GADGET = 512, GM_CORE_AGENT_ITEM = 1024;
constexpr uint32_t GM_CORE_CHAR_DEAD = 0x10;
// The broadcast that asks for a trade with the agent's player {agent}.
constexpr uint32_t GM_MSG_REQUEST_TRADE = 0x100001A3;

// Menu texts.
enum : uint32_t {
    GM_CORE_TEXT_ATTACK = 38887,
    GM_CORE_TEXT_AGENT_REQUEST = 38888,
    GM_CORE_TEXT_NOTHING = 38889,
    GM_CORE_TEXT_APPROACH_CHARACTER = 38890,
    GM_CORE_TEXT_APPROACH = 38891,
    GM_CORE_TEXT_INTERACT = 38892,
    GM_CORE_TEXT_PICK_UP = 38893,
    GM_CORE_TEXT_TRADE = 38894,
    GM_CORE_TEXT_USE_GADGET = 38895,
};

struct GmCoreActionWorld {
    // Agent view.
    bool (*agentValid)(uint32_t agent) = nullptr;
    uint32_t (*agentKind)(uint32_t agent) = nullptr;
    uint32_t (*charFlags)(uint32_t agent) = nullptr;
    uint32_t (*allegiance)(uint32_t agent) = nullptr;
    uint32_t (*playerId)(uint32_t agent) = nullptr;
    // The character record's flag 0x10 (a friendly character who talks).
    bool (*recordFlag)(uint32_t agent) = nullptr;
    bool (*agentPoint)(uint32_t agent, CharPoint* point) = nullptr;
    uint32_t (*autoTarget)() = nullptr;
    void (*setTarget)(uint32_t agent) = nullptr;
    // The player.
    uint32_t (*controlledAgent)() = nullptr;
    bool (*inOutpost)() = nullptr;
    bool (*observer)() = nullptr;
    // The weapon in the player's hand has the attack flag (item flag
    // 0x2000000) and no bundle is carried.
    bool (*armed)() = nullptr;
    bool (*callKeyDown)() = nullptr;
    // Requests.
    void (*attack)(uint32_t agent, bool call) = nullptr;
    void (*approach)(uint32_t agent) = nullptr;
    void (*interact)(uint32_t agent, bool call) = nullptr;
    void (*pickUp)(uint32_t agent, bool call) = nullptr;
    void (*useGadget)(uint32_t agent, bool call) = nullptr;
    void (*agentRequest)(uint32_t kind, uint32_t agent) = nullptr;
    void (*requestTrade)(uint32_t agent) = nullptr;
    void (*walkTo)(const CharPoint& point) = nullptr;
};
void GmCoreActionSetWorld(const GmCoreActionWorld& world);
// The character client's requests, GM_MSG_REQUEST_TRADE and GmWalkMoveTo.
void GmCoreActionFillRequests(GmCoreActionWorld* world);

// The default world action of an agent; GM_WORLD_ACTIONS for none (also for
// an agent that is gone).
uint32_t GmCoreActionGetWorld(uint32_t agent);
// Performs a world action now; the call key calls the target to the party
// unless suppressCall. An agent that is gone does nothing.
void GmCoreActionDoWorld(uint32_t action, uint32_t agent, bool suppressCall);
bool GmCoreActionIsArmed();
// The menu's actions on a target in order; returns the count (0: the menu
// shows its one disabled entry).
unsigned GmCoreActionBuildList(uint32_t target, uint32_t out[GM_CORE_ACTION_LIST_MAX]);
// The menu text of a core action on a target.
uint32_t GmCoreActionText(uint32_t coreAction, uint32_t target);
// A chosen menu entry; a target that went meanwhile does nothing.
void GmCoreActionDo(uint32_t coreAction, uint32_t target);
