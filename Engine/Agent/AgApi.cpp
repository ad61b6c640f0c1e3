// The agent context in its property slot and the agent API: tick, clear,
// definitions, world rectangle, getters and the commands of the predicted
// world.
#include <cmath>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgSyncTimer.h"
#include "Engine/Agent/Agent.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float ROTATION_RATE_MAX = 62.831856f;   // 20 pi
constexpr float ROTATION_RATE_MIN = 0.031415928f;  // pi / 100

// Shared by the contexts: each new AgentContext copies these factories once in its constructor, so
// an entry registered later does not reach a context that already exists.
AgentClassFactoryFunc s_defaultDefs[AGENT_MAX_DEF_COUNT] = {};

uintptr_t ContextCreate() {
    return reinterpret_cast<uintptr_t>(new AgentContext);
}

void ContextFree(uintptr_t value) {
    delete reinterpret_cast<AgentContext*>(value);
}

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_AGENT, ContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_AGENT, ContextFree);

// Looks only in WORLD_ASYNC and asserts that the agent is there. An agent already being destroyed
// is still returned, because AgFind does not filter on flags.
AgAgent& ClientAgent(AgentId agent) {
    AgAgent* a = AgFind(WORLD_ASYNC, agent);
    ASSERTMSG(a, "agentPtr");
    return *a;
}

// The edges count as inside, matching AgInsideWorld and AgClampToWorld, so a point clamped onto
// the border passes.
void CheckInsideWorld(float x, float y) {
    const AgentRect& d = AgCtx().worldDims;
    ASSERTMSG(x >= d.x0, "pos.x >= worldDims.x0");
    ASSERTMSG(y >= d.y0, "pos.y >= worldDims.y0");
    ASSERTMSG(x <= d.x1, "pos.x <= worldDims.x1");
    ASSERTMSG(y <= d.y1, "pos.y <= worldDims.y1");
}

}  // namespace

AgentContext::AgentContext() {
    (void)s_createSlot;
    (void)s_freeSlot;
    for (AgentWorld& w : world)
        w.timer.SetFlush(AgFlush);
    // Definition 0 is skipped because both register functions refuse it. Only the factory is
    // copied; AgentRegisterDef also sets the radius.
    for (uint32_t d = 1; d < AGENT_MAX_DEF_COUNT; ++d)
        def[d].factory = s_defaultDefs[d];
}

AgentContext::~AgentContext() {
    syncTimers.clear();
    // Agents left over (a context torn down without a clear) go without
    // notifications.
    for (AgentWorld& w : world) {
        for (AgAgent* a : w.agents)
            if (a) {
                // Sets the destroying bit and drops the in-world bit, so the destructor meets an
                // agent that has left its world although Destroy never ran.
                a->ForgetForTeardown();
                delete a;
            }
        w.timer.Clear();
    }
}

AgentContext& AgCtx() {
    auto* c = reinterpret_cast<AgentContext*>(PropGet(PROP_SLOT_AGENT));
    if (!c) {
        // Threads on the default property context (and tests) get theirs on
        // first use; it is freed with that property context.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = new AgentContext;
        // The slot stays empty until the constructor has returned, so nothing the constructor runs
        // may call AgCtx: it would find no context and build another.
        PropSet(PROP_SLOT_AGENT, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

// Ids index the world's table directly. An id past its end and an empty slot both give null; the
// world index itself is not checked.
AgAgent* AgFind(unsigned world, AgentId id) {
    const AgentWorld& w = AgCtx().world[world];
    return id < w.agents.size() ? w.agents[id] : nullptr;
}

// The callback AgFlush hands to the notification queue. An agent is deleted from both worlds
// together, and a copy missing from either one asserts.
void AgDeleteAgent(AgentId id) {
    for (unsigned world = 0; world < AGENT_WORLDS; ++world) {
        AgAgent* a = AgFind(world, id);
        ASSERTMSG(a, "agentPtr");
        delete a;
    }
}

// Also installed as the flush of both world timers. Agents can be deleted in here, so commands
// call it last and must not use an agent reference after it.
void AgFlush() {
    AgCtx().notify.Flush(AgDeleteAgent);
}

void AgClampToWorld(float* x, float* y) {
    const AgentRect& d = AgCtx().worldDims;
    if (*x < d.x0)
        *x = d.x0;
    else if (*x > d.x1)
        *x = d.x1;
    if (*y < d.y0)
        *y = d.y0;
    else if (*y > d.y1)
        *y = d.y1;
}

bool AgInsideWorld(float x, float y) {
    const AgentRect& d = AgCtx().worldDims;
    return x >= d.x0 && x <= d.x1 && y >= d.y0 && y <= d.y1;
}

void AgentTick(int32_t elapsedMs) {
    ASSERTMSG(elapsedMs >= 0, "(int)elapsedMs >= 0");
    AgentContext& c = AgCtx();
    uint32_t elapsed = uint32_t(elapsedMs);
    c.silence += elapsed;
    // Takes elapsed by address and may change it, so the predicted world can advance by another
    // amount than the caller passed, while silence has already counted the original. The
    // synchronised world's clock is not advanced here.
    c.track.RateControl(&elapsed, c.silence, c.lag);
    c.track.Update();
    c.world[WORLD_ASYNC].timer.Advance(elapsed);
}

void AgentClear(bool withTick) {
    AgentContext& c = AgCtx();
    if (withTick)
        AgentTick(0);
    // A counter rather than a flag, so clears can nest. It stays raised through the second tick
    // below, so whatever that tick runs still sees a clear in progress.
    ++c.apiClearing;
    for (unsigned world = 0; world < AGENT_WORLDS; ++world) {
        AgentWorld& w = c.world[world];
        // Walks downwards and leaves out id 0: with a size of 4 it visits 3, 2 and 1. An empty
        // table ends at the first test.
        for (size_t id = w.agents.size(); id-- > 1;) {
            // The size and slot are read again at each step, so the loop stays within the table if
            // a Destroy changes it.
            AgAgent* a = id < w.agents.size() ? w.agents[id] : nullptr;
            if (a && !a->IsDestroying())
                a->Destroy();
        }
    }
    if (withTick)
        AgentTick(0);
    ASSERTMSG(c.apiClearing, "context->apiClearing");
    --c.apiClearing;
}

void AgentRegisterDef(uint32_t agentDef, AgentClassFactoryFunc factory) {
    ASSERTMSG(agentDef, "agentDef");
    ASSERTMSG(agentDef < AGENT_MAX_DEF_COUNT, "agentDef < AGENT_MAX_DEF_COUNT");
    AgentContext& c = AgCtx();
    c.def[agentDef].factory = factory;
    c.def[agentDef].radius = AGENT_DEF_RADIUS;
}

void AgentRegisterDefaultDef(uint32_t agentDef, AgentClassFactoryFunc factory) {
    ASSERTMSG(agentDef, "agentDef");
    ASSERTMSG(agentDef < AGENT_MAX_DEF_COUNT, "agentDef < AGENT_MAX_DEF_COUNT");
    s_defaultDefs[agentDef] = factory;
}

void AgentSetPathDataMismatch() {
    AgCtx().pathDataMismatch = true;
}

bool AgentGetPathDataMismatch() {
    return AgCtx().pathDataMismatch;
}

void AgentSetConnection(MsgConn* connection) {
    AgCtx().track.SetConnection(connection);
}

bool AgentSetWorldDims(const AgentRect& r) {
    AgentContext& c = AgCtx();
    const AgentRect dims{r.x0 - 1024, r.y0 - 1024, r.x1 + 1024, r.y1 + 1024};
    // Cell bounds after the margin of 1024 on each side. The upper bounds are one past the cell
    // holding the edge: an edge in cell 126 gives 127 and is accepted, one in cell 127 gives 128
    // and is refused.
    const double g[4] = {std::floor(double(dims.x0) / AGENT_CELL_SIZE), std::floor(double(dims.y0) / AGENT_CELL_SIZE),
                         std::floor(double(dims.x1) / AGENT_CELL_SIZE) + 1,
                         std::floor(double(dims.y1) / AGENT_CELL_SIZE) + 1};
    // Order is tested on the caller's rectangle, since the margin can hide a reversed one: x0 =
    // 100 and x1 = 0 become -924 and 1024. All tests are done in floating point, before the
    // narrowing to int8_t, and a refusal leaves the old rectangle and grid in place.
    bool ok = std::isfinite(dims.x0) && std::isfinite(dims.y0) && std::isfinite(dims.x1) && std::isfinite(dims.y1) &&
              r.x1 >= r.x0 && r.y1 >= r.y0;
    for (double v : g)
        ok = ok && v >= -128 && v <= 127;
    if (!ok) {
        // The grid's rectangle is kept in signed bytes: a map beyond them
        // cannot be gridded.
        LogWrite(LOG_ERROR, "Agent: world rectangle (%g, %g)-(%g, %g) refused; the grid holds cells -128..127",
                 double(r.x0), double(r.y0), double(r.x1), double(r.y1));
        return false;
    }
    c.worldDims = dims;
    const AgCellRect cells{int8_t(g[0]), int8_t(g[1]), int8_t(g[2]), int8_t(g[3])};
    bool regrid = false;
    // Both worlds' grids are resized before any agent enters again. The search for survivors
    // ignores agents being destroyed.
    for (AgentWorld& w : c.world) {
        w.map.SetDims(cells);
        for (AgAgent* a : w.agents)
            regrid = regrid || (a && !a->IsDestroying());
    }
    if (regrid) {
        // Agents outlived the map (a clear was skipped): they enter the new
        // grid where they stand, clamped into the new world.
        LogWrite(LOG_ERROR, "Agent: world rectangle changed while agents exist; they are placed again");
        for (AgentWorld& w : c.world)
            for (AgAgent* a : w.agents)
                if (a && !a->IsDestroying()) {
                    a->Regrid();
                    // Without a valid point PointAt can return a default point, so such an agent
                    // gets its grid entry renewed but is not placed.
                    if (AgentPointIsValid(a->GetPoint()))
                        a->Place(a->PointAt(a->Now()));
                }
    }
    return true;
}

// The clear comes first, so agents normally never reach the regrid branch. If the rectangle is
// then refused, the agents are already cleared and the old rectangle remains.
bool AgentEnterMap(const AgentRect& mapRect) {
    AgentClear(true);
    return AgentSetWorldDims(mapRect);
}

AgentRect AgentGetWorldDims() {
    return AgCtx().worldDims;
}

// Stricter than AgentExists: an agent marked as destroying still exists until it is deleted, but
// is no longer valid.
bool AgentIsValid(AgentId agent) {
    const AgAgent* a = AgFind(WORLD_ASYNC, agent);
    return a && !a->IsDestroying();
}

bool AgentExists(AgentId agent) {
    return AgFind(WORLD_ASYNC, agent) != nullptr;
}

// Reads the synchronised world, unlike the getters below that go through ClientAgent. Either
// output may be null, and an unknown id zeroes those given.
bool AgentGetDef(AgentId agent, uint32_t* agentDef, uintptr_t* userData) {
    const AgAgent* a = AgFind(WORLD_SYNC, agent);
    if (!a) {
        if (agentDef)
            *agentDef = 0;
        if (userData)
            *userData = 0;
        return false;
    }
    if (agentDef)
        *agentDef = a->GetAgentDef();
    if (userData)
        *userData = AgCtx().notify.GetData(agent);
    return true;
}

void AgentGetPoint(AgentPoint* out, AgentId agent) {
    AgAgent& a = ClientAgent(agent);
    *out = a.PointAt(a.Now());
    if (AgentPointIsValid(*out))
        CheckInsideWorld(out->x, out->y);
}

void AgentGetPos(AgentVec2* out, AgentId agent) {
    AgentPoint p;
    AgentGetPoint(&p, agent);
    *out = AgentVec2{p.x, p.y};
}

void AgentGetDirection(AgentVec2* out, AgentId agent) {
    AgAgent& a = ClientAgent(agent);
    *out = a.DirectionAt(a.Now());
}

float AgentGetAngle(AgentId agent) {
    AgAgent& a = ClientAgent(agent);
    const uint32_t now = a.Now();
    // Holds the time at the rotation's end if its event has not run yet: end 5000 and now 5200 ask
    // for the angle at 5000. The signed difference survives clock wrap: end 0xfffffff0 and now
    // 0x10 give 32, so the end has passed.
    const uint32_t at = a.IsRotating() && int32_t(now - a.GetRotationEnd()) >= 0 ? a.GetRotationEnd() : now;
    return a.AngleAt(at);
}

// Reports zero from the stop time on, even while the agent still counts as moving because its stop
// event has not been handled.
void AgentGetVelocity(AgentVec2* out, AgentId agent) {
    AgAgent& a = ClientAgent(agent);
    *out = a.IsMoving() && int32_t(a.Now() - a.GetStopTime()) < 0 ? a.GetVelocity() : AgentVec2{};
}

uint32_t AgentGetTeamToken(AgentId agent) {
    return ClientAgent(agent).GetTeamToken();
}

uint32_t AgentGetSyncTime() {
    return AgCtx().world[WORLD_SYNC].timer.GetTime();
}

uint32_t AgentGetClientTime() {
    return AgCtx().world[WORLD_ASYNC].timer.GetTime();
}

void AgentStopMove(AgentId agent, uint32_t notifyValue) {
    AgAgent& a = ClientAgent(agent);
    // Stored before the stop, so that the value is in place for any notification the stop queues.
    a.SetMoveNotifyValue(notifyValue);
    a.StopMovement();
    AgFlush();
}

void AgentStopRotate(AgentId agent, uint32_t notifyValue) {
    AgAgent& a = ClientAgent(agent);
    a.SetRotateNotifyValue(notifyValue);
    a.StopRotation();
    AgFlush();
}

// Stray facing bits assert here, whereas AgentMove masks them off. The agent becomes the
// controlled one before it turns, and no flush follows.
void AgentSetDirection(AgentId agent, AgentVec2 direction, uint32_t facingMode) {
    ASSERTMSG(!(facingMode & ~AGENT_FACING_MASK), "!(facing & ~AGENT_FACING_MASK)");
    AgAgent& a = ClientAgent(agent);
    AgCtx().track.SetControlled(agent);
    a.SetDirection(direction, facingMode);
}

void AgentMove(AgentId agent, const AgentPoint& target, float moveSpeed, uint32_t facingMode, uint32_t notifyValue) {
    ASSERTMSG(AgentPointIsValid(target), "targetPoint.position != AGENT_INVALID_POSITION");
    ASSERTMSG(moveSpeed >= AGENT_MIN_MOVE_SPEED, "moveSpeed >= AGENT_MIN_MOVE_SPEED");
    ASSERTMSG(moveSpeed <= AGENT_MAX_MOVE_SPEED, "moveSpeed <= AGENT_MAX_MOVE_SPEED");
    CheckInsideWorld(target.x, target.y);
    AgAgent& a = ClientAgent(agent);
    AgCtx().track.SetControlled(agent);
    facingMode &= AGENT_FACING_MASK;
    // Speed and facing are settled before MoveTo, so the new segment starts with them; unchanged
    // values skip the call.
    if (a.GetMoveSpeed() != moveSpeed || a.GetFacingMode() != facingMode)
        a.SetMoveSpeed(moveSpeed, facingMode);
    a.SetMoveNotifyValue(notifyValue);
    a.MoveTo(target, 0, 0xffffffffu);
    AgFlush();
}

void AgentRotate(AgentId agent, float targetAngle, float rotationRate, uint32_t notifyValue) {
    // Either infinity is accepted as a turn without a target angle, and its sign is passed on to
    // Rotate. NaN fails the range asserts.
    const bool endless = std::isinf(targetAngle);
    ASSERTMSG(endless || targetAngle >= -PI, "infinity || (targetAngle >= -PI)");
    ASSERTMSG(endless || targetAngle <= PI, "infinity || (targetAngle <= PI)");
    ASSERTMSG(rotationRate > 0, "rotationRate > 0");
    // Positive rates are clamped, so 100 becomes about 62.83 and 0.001 about 0.0314; zero and
    // negative rates assert instead. Unlike AgentMove, a rotation does not make the agent the
    // controlled one.
    if (rotationRate > ROTATION_RATE_MAX)
        rotationRate = ROTATION_RATE_MAX;
    if (rotationRate < ROTATION_RATE_MIN)
        rotationRate = ROTATION_RATE_MIN;
    AgAgent& a = ClientAgent(agent);
    a.SetRotateNotifyValue(notifyValue);
    a.Rotate(targetAngle, rotationRate);
    AgFlush();
}

void AgentReleaseControl(AgentId agent) {
    AgCtx().track.ReleaseControl(agent);
}

void AgentResyncAll() {
    AgCtx().track.ResyncAll();
    AgFlush();
}

AgentId AgentGetControlled() {
    return AgCtx().track.GetControlled();
}
