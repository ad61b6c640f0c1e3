// The agent simulation's public face: every character, gadget and item on
// the ground of the current map is an agent, named by its AgentId and kept
// twice, in the world that follows the game server exactly and in the
// client's predicted world. Other modules read and command agents only
// through these functions (game thread only) and learn of agent events only
// through the notification function their definition's class factory
// registers. The getters read the predicted world at its current time.
#pragma once

#include <cstdint>
#include <limits>

using AgentId = uint32_t;

// Ids above this are refused wherever they come from: every world keeps
// arrays indexed by id, so a stray large id must not size them.
constexpr AgentId AGENT_ID_CAP = 1u << 20;

struct AgentVec2 {
    float x = 0;
    float y = 0;
};

// A position with its plane. (+inf, +inf) means "no position".
struct AgentPoint {
    float x = std::numeric_limits<float>::infinity();
    float y = std::numeric_limits<float>::infinity();
    uint32_t plane = 0;
    const void* surface = nullptr;  // always null here; the path module fills it
};

inline bool AgentPointIsValid(const AgentPoint& p) {
    return !(p.x == std::numeric_limits<float>::infinity() && p.y == std::numeric_limits<float>::infinity());
}
inline bool AgentPointSamePos(const AgentPoint& a, const AgentPoint& b) {
    return a.x == b.x && a.y == b.y;
}
inline AgentPoint AgentPointMake(float x, float y, uint32_t plane = 0) {
    AgentPoint p;
    p.x = x;
    p.y = y;
    p.plane = plane;
    return p;
}

struct AgentRect {
    float x0, y0, x1, y1;
};

enum : unsigned {
    WORLD_SYNC = 0,   // follows the server's clock and messages exactly
    WORLD_ASYNC = 1,  // the client's predicted world; every getter reads it
    AGENT_WORLDS = 2,
};

constexpr unsigned AGENT_MAX_DEF_COUNT = 9;  // definitions 1..8
constexpr float AGENT_DEF_RADIUS = 56.0f;
constexpr float AGENT_MIN_MOVE_SPEED = 0.01f;
constexpr float AGENT_MAX_MOVE_SPEED = 1.0f;
constexpr uint32_t AGENT_FACING_MASK = 0xf;
constexpr float AGENT_CELL_SIZE = 2048.0f;

// Server bits of an agent's flag word.
enum : uint32_t {
    AGENT_FLAG_COLLIDE = 0x1,
    AGENT_FLAG_INVISIBLE = 0x2,
    AGENT_FLAG_ROTATE_WHILE_MOVING = 0x4,
    AGENT_FLAG_NO_STOP_AT_OBSTACLE = 0x8,
};

enum AgentNotifyCode : uint32_t {
    AGENT_NOTIFY_CREATED = 0,
    AGENT_NOTIFY_DESTROYED = 1,
    AGENT_NOTIFY_VALUE = 2,
    AGENT_NOTIFY_TEAM = 3,
    AGENT_NOTIFY_MOVE_STOPPED = 4,
    AGENT_NOTIFY_MOVE_DONE = 5,
    AGENT_NOTIFY_ROTATE_STOPPED = 6,
    AGENT_NOTIFY_ROTATE_DONE = 7,
};

// What a notification function is handed; the other-agent fields are 0
// when there is none.
struct AgentNotifyArgs {
    uint32_t code;
    AgentId agent;
    uint32_t agentDef;
    uintptr_t userData;
    AgentId other;
    uint32_t otherDef;
    uintptr_t otherData;
    uint32_t value;
};
using AgentNotifyFunc = void (*)(const AgentNotifyArgs& args);

// Called once per agent as its synchronised copy is created. The outputs
// are zeroed before the call; on the client the visibility radii stay 0.
struct AgentFactoryOut {
    AgentNotifyFunc notify = nullptr;
    uintptr_t userData = 0;
    float visibilityRadius[3] = {};
    uint32_t visibilityMask[3] = {};
};
using AgentClassFactoryFunc = void (*)(AgentId agent, uint32_t classValue, uint32_t createArg, AgentFactoryOut* out);

struct MsgConn;

// Once per frame, after the messages of the frame were dispatched.
void AgentTick(int32_t elapsedMs);
// Destroys every agent of both worlds; withTick also delivers the
// destruction notifications at once (shut-down, map change).
void AgentClear(bool withTick);
// The definition's factory in this thread's agent context.
void AgentRegisterDef(uint32_t agentDef, AgentClassFactoryFunc factory);
// The factory every agent context made from now on starts with (a program
// registers its definitions once, before its game thread has a context).
void AgentRegisterDefaultDef(uint32_t agentDef, AgentClassFactoryFunc factory);
// The map's path data differs from the server's: checksum differences are
// expected from now on and no longer logged.
void AgentSetPathDataMismatch();
bool AgentGetPathDataMismatch();
// The connection on which the stall and resume messages go; null: none.
void AgentSetConnection(MsgConn* connection);
// The map's rectangle; false (logged, nothing changed) for a rectangle that
// is not finite and ordered or whose grid would not fit the grid's range.
bool AgentSetWorldDims(const AgentRect& rect);
AgentRect AgentGetWorldDims();
// A map was entered: every agent of the old one goes (its destruction told
// at once) and the grid takes the new map's rectangle. The map-load
// receiver calls it once the map is created.
bool AgentEnterMap(const AgentRect& mapRect);

// Lookups that tolerate any id.
bool AgentIsValid(AgentId agent);
bool AgentGetDef(AgentId agent, uint32_t* agentDef, uintptr_t* userData);
// Whether the predicted world holds the agent (being destroyed or not):
// the getters below may be called.
bool AgentExists(AgentId agent);

// Getters (predicted world, at its current time). The id must exist.
void AgentGetPoint(AgentPoint* out, AgentId agent);
void AgentGetPos(AgentVec2* out, AgentId agent);
void AgentGetDirection(AgentVec2* out, AgentId agent);
float AgentGetAngle(AgentId agent);
void AgentGetVelocity(AgentVec2* out, AgentId agent);
uint32_t AgentGetTeamToken(AgentId agent);
uint32_t AgentGetSyncTime();
uint32_t AgentGetClientTime();

// Commands on the predicted world.
void AgentStopMove(AgentId agent, uint32_t notifyValue);
void AgentStopRotate(AgentId agent, uint32_t notifyValue);
void AgentSetDirection(AgentId agent, AgentVec2 direction, uint32_t facingMode);
void AgentMove(AgentId agent, const AgentPoint& target, float moveSpeed, uint32_t facingMode, uint32_t notifyValue);
void AgentRotate(AgentId agent, float targetAngle, float rotationRate, uint32_t notifyValue);
void AgentReleaseControl(AgentId agent);
void AgentResyncAll();
// The agent the client last took control of; 0 none.
AgentId AgentGetControlled();
