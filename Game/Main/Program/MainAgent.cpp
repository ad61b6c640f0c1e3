// The program's connections of the agent simulation.
#include "Game/Main/Program/MainAgent.h"

#include "Game/Main/Program/MainAgentView.h"

#include <cmath>
#include <cstdint>

#include "Engine/Agent/AgPath.h"
#include "Engine/Agent/AgSyncTimer.h"
#include "Engine/Agent/Agent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharObject.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Main/MainCli.h"
#include "Game/Mission/MissionWorld.h"
#include "Game/Net/Cli/GcGameCmd.h"

namespace {

// Owners of the sync-clock timers.
constexpr uint32_t TIMER_OWNER_ITEM = 16;
// The owner goes with the id into each schedule and remove call, so agent 7 and item 7 stay apart
// as the pairs (11, 7) and (16, 7).
constexpr uint32_t TIMER_OWNER_CHAR = 11;

// These numbers are the keys under which MainAgentInstallHooks registers the factories; 2 and 3
// share one factory.
enum : uint32_t {
    DEF_CHAR = 1,
    DEF_GADGET = 2,
    DEF_GADGET_B = 3,
    DEF_ITEM = 4,
    DEF_CINEMATIC = 5,
};

// The tick that was in the hooks before MainAgentTick took its place; it may be null, and
// MainAgentTick calls it on.
void (*s_netTick)(uint32_t) = nullptr;
// The connection last handed to the simulation, kept only to notice a change.
MsgConn* s_connection = nullptr;

// Definition 1: a character object per character agent, made once both
// copies of the agent exist (its creation reads the agent back).
void CharNotify(const AgentNotifyArgs& n) {
    switch (n.code) {
        case AGENT_NOTIFY_CREATED:
            // The class value comes back through userData, where CharFactory left it. The object
            // is made before the view hears of the agent and goes after it, so it outlasts the
            // view's use in both directions.
            CharCliAgentCreate(n.agent, uint32_t(n.userData));
            MainAgentViewOnCharCreated(n.agent);
            break;
        case AGENT_NOTIFY_DESTROYED:
            // The view reads its agent until it goes.
            MainAgentViewOnCharDestroyed(n.agent);
            CharCliAgentDestroy(n.agent);
            break;
        case AGENT_NOTIFY_VALUE:
        case AGENT_NOTIFY_TEAM:
        case AGENT_NOTIFY_MOVE_STOPPED:
        case AGENT_NOTIFY_MOVE_DONE:
            // A notice for an agent that has no character object is dropped here.
            if (CharObject* o = CharCliObjectFind(n.agent))
                CharObjNotify(o, n.code, n.value);
            break;
        default:
            break;
    }
}

// Makes no object itself: it leaves the callback and the class value, and CharNotify does the work
// when the created notice comes.
void CharFactory(AgentId, uint32_t classValue, uint32_t, AgentFactoryOut* out) {
    out->notify = CharNotify;
    out->userData = classValue;
}

// Definitions 2 and 3: gadgets, their type id the class value.
void GadgetNotify(const AgentNotifyArgs& n) {
    if (n.code == AGENT_NOTIFY_CREATED || n.code == AGENT_NOTIFY_DESTROYED)
        GadgetCliAgentEvent(n.agent, n.code);
}

void GadgetFactory(AgentId agent, uint32_t classValue, uint32_t, AgentFactoryOut* out) {
    // The gadget client gets the class value here, in the factory, so userData stays unset and
    // GadgetNotify passes on just the agent and the code.
    GadgetCliAgentCreate(agent, classValue);
    out->notify = GadgetNotify;
}

// Definition 4: an item lying in the world, its item id the class value.
void ItemNotify(const AgentNotifyArgs& n) {
    if (n.code == AGENT_NOTIFY_CREATED)
        ItemCliAgentCreated(n.agent, uint32_t(n.userData));
    else if (n.code == AGENT_NOTIFY_DESTROYED)
        ItemCliAgentRemoved(n.agent);
}

void ItemFactory(AgentId, uint32_t classValue, uint32_t, AgentFactoryOut* out) {
    out->notify = ItemNotify;
    // ItemNotify needs the item id at creation; removal goes by the agent alone.
    out->userData = classValue;
}

// Definition 5: the cinematic agent.
void CinematicNotify(const AgentNotifyArgs& n) {
    if (n.code == AGENT_NOTIFY_CREATED || n.code == AGENT_NOTIFY_DESTROYED)
        CinematicCliAgentEvent(n.code, n.agent);
}

void CinematicFactory(AgentId, uint32_t, uint32_t, AgentFactoryOut* out) {
    out->notify = CinematicNotify;
}

// The character objects' hooks. Their agent ids come from server messages,
// so every hook tests the agent before it asks the simulation.
bool CharGetPos(uint32_t agent, CharPoint* point) {
    // On false the caller's point is left unwritten; the direction and velocity hooks keep the
    // same rule.
    if (!AgentIsValid(agent))
        return false;
    AgentPoint p;
    AgentGetPoint(&p, agent);
    *point = CharPoint{p.x, p.y, p.plane, 0};
    return true;
}

// An agent that is not valid gives 0, which is also a real heading, so the result alone does not
// tell the two apart.
float CharGetAngle(uint32_t agent) {
    return AgentIsValid(agent) ? AgentGetAngle(agent) : 0.0f;
}

bool CharGetDirection(uint32_t agent, float dir[2]) {
    if (!AgentIsValid(agent))
        return false;
    AgentVec2 d;
    AgentGetDirection(&d, agent);
    dir[0] = d.x;
    dir[1] = d.y;
    return true;
}

bool CharGetVelocity(uint32_t agent, float velocity[2]) {
    if (!AgentIsValid(agent))
        return false;
    AgentVec2 v;
    AgentGetVelocity(&v, agent);
    velocity[0] = v.x;
    velocity[1] = v.y;
    return true;
}

void CharStopMove(uint32_t agent) {
    if (AgentIsValid(agent))
        AgentStopMove(agent, 0);
}

// Ends the turn as well as the walk, where CharStopMove leaves a turn running.
void CharHalt(uint32_t agent) {
    if (!AgentIsValid(agent))
        return;
    AgentStopMove(agent, 0);
    AgentStopRotate(agent, 0);
}

void CharTurnTo(uint32_t agent, float angle, float rate) {
    // Written as !(rate > 0), the test turns away a NaN rate along with zero and negative ones. An
    // infinite angle passes on purpose and is handled next.
    if (!AgentIsValid(agent) || std::isnan(angle) || !(rate > 0) || !std::isfinite(rate))
        return;
    // An infinite angle turns without end that way (the keyboard's turning).
    if (std::isinf(angle)) {
        // This must come before the wrap below, since the remainder of an infinity is NaN; the
        // sign of the angle carries the direction.
        AgentRotate(agent, angle, rate, 0);
        return;
    }
    // Wraps to the nearest turn, from minus pi to pi: 4.0 becomes about -2.283, and 7.0 about
    // 0.717.
    angle = float(std::remainder(double(angle), 6.283185307179586));
    angle = std::fmin(std::fmax(angle, -3.1415927f), 3.1415927f);
    AgentRotate(agent, angle, rate, 0);
}

void CharStopTurn(uint32_t agent) {
    if (AgentIsValid(agent))
        AgentStopRotate(agent, 0);
}

void CharMoveTo(uint32_t agent, const CharPoint& knot, float speed, uint32_t serial, uint32_t mode) {
    // A NaN must be stopped before the clamps: fmax returns its other argument, so the agent would
    // be sent to the world's lower edge.
    if (!AgentIsValid(agent) || !std::isfinite(knot.x) || !std::isfinite(knot.y))
        return;
    const AgentRect world = AgentGetWorldDims();
    const float x = std::fmin(std::fmax(knot.x, world.x0), world.x1);
    const float y = std::fmin(std::fmax(knot.y, world.y0), world.y1);
    // A finite speed is clamped to the limits, so a negative one becomes the minimum; NaN and
    // either infinity become the maximum.
    const float s = std::isfinite(speed) ? std::fmin(std::fmax(speed, AGENT_MIN_MOVE_SPEED), AGENT_MAX_MOVE_SPEED)
                                         : AGENT_MAX_MOVE_SPEED;
    // Only the facing bits of mode reach the simulation; the plane and the serial go through
    // unchanged.
    AgentMove(agent, AgentPointMake(x, y, knot.plane), s, mode & AGENT_FACING_MASK, serial);
}

// The timer carries the agent's id and not a pointer, so an object that went before the timer
// fired is simply not found.
void CharObjectTimerFired(uint32_t agent) {
    if (CharObject* o = CharCliObjectFind(agent))
        CharObjTimer(o, AgentGetSyncTime());
}

void CharWakeAt(uint32_t agent, uint32_t time) {
    AgentSyncTimerSchedule(TIMER_OWNER_CHAR, agent, time, CharObjectTimerFired);
}

void CharTimerRemove(uint32_t agent) {
    AgentSyncTimerRemove(TIMER_OWNER_CHAR, agent);
}

// Paths over the map's path data: a walk of at most the knots the object
// keeps, traced by the map (on the open field, the straight line).
unsigned CharPlanPathTo(const CharPoint& from, const CharPoint& to, CharPoint knots[]) {
    AgentPoint walk[CHAR_PLAN_KNOTS];
    const AgentPoint start = AgentPointMake(from.x, from.y, from.plane);
    const AgentPoint goal = AgentPointMake(to.x, to.y, to.plane);
    const float distance = AgPathDistance(start, goal, 1e9f, 0);
    // The trace is given one unit more than the measured distance, so a way of 250 is traced with
    // 251. The caller's array needs room for CHAR_PLAN_KNOTS entries.
    const unsigned n = AgPathTraceWalk(start, goal, distance + 1.0f, CHAR_PLAN_KNOTS, walk);
    for (unsigned i = 0; i < n; ++i)
        knots[i] = CharPoint{walk[i].x, walk[i].y, walk[i].plane, 0};
    // Entries from this count on are not written; with 0 the array is untouched.
    return n;
}

unsigned CharPlanPath(const CharPoint& from, float x, float y, CharPoint knots[]) {
    // The goal takes the plane of the start; a caller that knows the goal's plane uses
    // CharPlanPathTo.
    return CharPlanPathTo(from, CharPoint{x, y, from.plane, 0}, knots);
}

float CharPathDistance(const CharPoint& from, const CharPoint& to, float max) {
    return AgPathDistance(AgentPointMake(from.x, from.y, from.plane), AgentPointMake(to.x, to.y, to.plane), max, 0);
}

// The item client's timers run on the server's clock.
void ItemTimerFired(uint32_t item) {
    ItemCliTimerFire(item);
}

void ItemTimerSchedule(uint32_t item, uint32_t due) {
    AgentSyncTimerSchedule(TIMER_OWNER_ITEM, item, due, ItemTimerFired);
}

void ItemTimerRemove(uint32_t item) {
    AgentSyncTimerRemove(TIMER_OWNER_ITEM, item);
}

}  // namespace

uint32_t MainAgentTeamToken(uint32_t agent) {
    return AgentExists(agent) ? AgentGetTeamToken(agent) : 0;
}

void MainAgentTick(uint32_t elapsedMs) {
    // The earlier tick runs first, so a connection it opens or closes is noticed below in the same
    // call, before the simulation steps.
    if (s_netTick)
        s_netTick(elapsedMs);
    // The stall and resume messages go on the game connection while it is
    // open.
    MsgConn* connection = GcGameCmdGetMsgConn();
    // A change to null is passed on too, so the simulation does not keep a connection that is no
    // longer current.
    if (connection != s_connection) {
        s_connection = connection;
        AgentSetConnection(connection);
    }
    // Clearing the top bit keeps the signed value from going negative: 0x80000005 becomes 5.
    AgentTick(int32_t(elapsedMs & 0x7fffffff));
}

// Call this after the network client has put its tick into the hooks, and once only: a second call
// on the same hooks would save MainAgentTick as its own predecessor, and it would call itself
// without end.
void MainAgentInstallHooks(MainGameHooks* hooks) {
    // The game thread's agent context is made later; it starts with these.
    struct Def {
        uint32_t def;
        AgentClassFactoryFunc factory;
    };
    for (const Def d : {Def{DEF_CHAR, CharFactory}, Def{DEF_GADGET, GadgetFactory}, Def{DEF_GADGET_B, GadgetFactory},
                        Def{DEF_ITEM, ItemFactory}, Def{DEF_CINEMATIC, CinematicFactory}}) {
        AgentRegisterDefaultDef(d.def, d.factory);
        AgentRegisterDef(d.def, d.factory);
    }

    // The current table is read, changed and written back, so entries not named here keep their
    // values; the item and mission tables below are treated alike.
    CharAgentApi api = CharObjGetAgentApi();
    api.syncTime = AgentGetSyncTime;
    api.isValid = AgentIsValid;
    api.getPos = CharGetPos;
    api.getAngle = CharGetAngle;
    api.getDirection = CharGetDirection;
    api.getVelocity = CharGetVelocity;
    api.teamToken = MainAgentTeamToken;
    api.halt = CharHalt;
    api.stopMove = CharStopMove;
    api.turnTo = CharTurnTo;
    api.stopTurn = CharStopTurn;
    api.moveTo = CharMoveTo;
    api.wakeAt = CharWakeAt;
    api.timerRemove = CharTimerRemove;
    api.planPath = CharPlanPath;
    api.planPathTo = CharPlanPathTo;
    api.pathDistance = CharPathDistance;
    CharObjSetAgentApi(api);

    ItemCliWorld items = ItemCliGetWorld();
    items.syncTime = AgentGetSyncTime;
    items.timerSchedule = ItemTimerSchedule;
    items.timerRemove = ItemTimerRemove;
    ItemCliSetWorld(items);

    MissionCliWorld mission = MissionCliGetWorld();
    mission.agentPathOutOfStep = AgentSetPathDataMismatch;
    MissionCliSetWorld(mission);

    // The old tick has to be saved before the next line overwrites it.
    s_netTick = hooks->tick;
    hooks->tick = MainAgentTick;
}
