// The agent messages: their rows and their handlers.
#include "Engine/Agent/AgMsg.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Game/Net/Cli/GcProtoTable.h"

namespace {

// Lays out the agent messages as rows of field codes, binds a handler to each received row and
// applies the messages to the two agent worlds. Dispatch passes a decoded message through the
// tables to its handler, which mostly reads it through Words, checks the agent and the values,
// changes the synchronised copy and often the predicted one, and then flushes the notifications. A
// message that fails its checks is dropped before it changes an agent. The tables and the row
// sizes are built on first use and then shared by all calls.
constexpr uint32_t U32 = 0x404;
constexpr uint32_t U16 = 0x204;
constexpr uint32_t U8 = 0x104;
constexpr uint32_t SPEED = 0x1;
constexpr uint32_t MAX_SPEED = 0x21;
constexpr uint32_t VEC = 0x2;
constexpr uint32_t POS = 0x12;
#define ROW(id) GC_PROTO_ROW, id

const uint32_t s_sendStream[] = {
    ROW(0xc),
    ROW(0xd),
};

// The order of the fields fixes the word numbers the handlers read, with the id as word 0. A row
// of U32, POS, U16, U16 is read as word 1, words 2 and 3, word 4 and word 5, so inserting a field
// shifts every index after it.
const uint32_t s_recvStream[] = {
    ROW(0x1e), U32,
    ROW(0x1f), U32,
    ROW(0x20), U32, U32, U8, U8, POS, U16, VEC, U8, MAX_SPEED, SPEED, U32, U32, U32, U32, U32, U32, U32, VEC, POS,
        U16, U32, POS, U16,
    ROW(0x21), U32,
    ROW(0x22), U32, U32,
    ROW(0x23), U32, U32,
    ROW(0x24), U32, U32,
    ROW(0x25), U32, VEC, U8,
    ROW(0x26), U32, U8,
    ROW(0x27), U32, MAX_SPEED,
    ROW(0x28), U32,
    ROW(0x29), U32, POS, U16, U16,
    ROW(0x2a), U32, POS, U16, U16, U32,
    ROW(0x2b), U32, SPEED, U8,
    ROW(0x2c), U32, POS, U16,
    ROW(0x2d), U32,
    ROW(0x2e), U32, U32, U32,
    ROW(0x2f), U32, U32,
};

unsigned RecvBytes(uint32_t id);

// A decoded message read word by word, as long as its row makes it.
class Words {
public:
    // The first word names the row, and the row's size decides how much is copied, so nothing past
    // the message is read. The remaining words stay zero.
    explicit Words(const void* msg) {
        uint32_t id;
        memcpy(&id, msg, 4);
        memcpy(m_w, msg, RecvBytes(id));
    }
    uint32_t U(unsigned i) const { return m_w[i]; }
    float F(unsigned i) const {
        // Copying the bits avoids reading an integer through a float pointer, which the language
        // leaves undefined.
        float f;
        memcpy(&f, &m_w[i], 4);
        return f;
    }

private:
    uint32_t m_w[32] = {};
};

bool Finite(float v) {
    return std::isfinite(v);
}

// Both copies of a live agent, or a log line and false.
bool FindPair(uint32_t msgId, uint32_t agent, AgAgent** sync, AgAgent** client) {
    *sync = agent && agent < AGENT_ID_CAP ? AgFind(WORLD_SYNC, agent) : nullptr;
    *client = *sync ? AgFind(WORLD_ASYNC, agent) : nullptr;
    // A destroyed agent keeps its slot until its destruction is delivered, so finding it is not
    // enough. After a false return the out pointers may be null or point to such an agent, and
    // callers must not use them.
    if (!*sync || !*client || (*sync)->IsDestroying() || (*client)->IsDestroying()) {
        LogWrite(LOG_ERROR, "Agent: message 0x%x names agent %u, which does not exist; dropped", msgId, agent);
        return false;
    }
    return true;
}

// Finiteness is tested first, so the world test sees only real coordinates.
bool CheckPosition(uint32_t msgId, uint32_t agent, float x, float y) {
    if (Finite(x) && Finite(y) && AgInsideWorld(x, y))
        return true;
    LogWrite(LOG_ERROR, "Agent: message 0x%x places agent %u at (%g, %g), outside the world; dropped", msgId, agent,
             double(x), double(y));
    return false;
}

bool CheckFacing(uint32_t msgId, uint32_t agent, uint32_t facing) {
    if (!(facing & ~AGENT_FACING_MASK))
        return true;
    LogWrite(LOG_ERROR, "Agent: message 0x%x gives agent %u facing mode %u; dropped", msgId, agent, facing);
    return false;
}

// NaN fails both comparisons and is refused without a test of its own.
bool CheckMoveSpeed(uint32_t msgId, uint32_t agent, float speed) {
    if (speed >= AGENT_MIN_MOVE_SPEED && speed <= AGENT_MAX_MOVE_SPEED)
        return true;
    LogWrite(LOG_ERROR, "Agent: message 0x%x gives agent %u move speed %g; dropped", msgId, agent, double(speed));
    return false;
}

// Whether the predicted copy follows the server's facing orders: not while
// the player drives it.
bool ClientFollowsFacing(uint32_t agent) {
    const AgTrack& track = AgCtx().track;
    return !track.IsControlled(agent) && track.GetControlled() != agent;
}

void OnTimeAdvance(const Words& m) {
    AgentContext& c = AgCtx();
    const uint32_t elapsed = m.U(1);
    // The field is unsigned; read as signed, its upper half is negative, so 0xffffffff counts as
    // -1 and is dropped.
    if (int32_t(elapsed) < 0) {
        LogWrite(LOG_ERROR, "Agent: time advance of %d ms is negative; dropped", int32_t(elapsed));
        return;
    }
    if (elapsed > AGENT_TIME_ADVANCE_MAX_MS) {
        LogWrite(LOG_ERROR, "Agent: time advance of %u ms is too long (at most %u); dropped", elapsed,
                 AGENT_TIME_ADVANCE_MAX_MS);
        return;
    }
    c.world[WORLD_SYNC].timer.Advance(elapsed);
    AgTimer& client = c.world[WORLD_ASYNC].timer;
    // Unsigned subtraction read as signed stays right when a clock wraps: 5 minus 0xfffffffb gives
    // 10. A positive lag means the predicted world is behind.
    c.lag = int32_t(c.world[WORLD_SYNC].timer.GetTime() - client.GetTime());
    c.silence = 0;
    if (c.lag < -10000) {
        client.Advance(0x7fffffff);
        c.lag = 0;
    } else if (c.lag > 1000) {
        // A predicted world more than a second behind catches up in one step: a lag of 1500
        // advances it by 1500 and leaves none. A lag of 800 is kept in the context instead.
        client.Advance(uint32_t(c.lag));
        c.lag = 0;
    }
    AgFlush();
}

void OnTimeSet(const Words& m) {
    AgentContext& c = AgCtx();
    if (!c.notify.IsEmpty()) {
        // Destructions of a clear the server asked for are still waiting;
        // deliver them before the clocks jump.
        LogWrite(LOG_DEBUG, "Agent: notifications pending at a time set; delivered first");
        AgFlush();
    }
    c.lag = 0;
    c.silence = 0;
    // Both clocks take the same value, which is why the lag was reset to zero above.
    c.world[WORLD_ASYNC].timer.SetTime(m.U(1));
    c.world[WORLD_SYNC].timer.SetTime(m.U(1));
}

// Runs before either copy is created, so a refused add leaves both worlds as they were.
bool CheckAdd(const AgentMsgAdd& a) {
    AgentContext& c = AgCtx();
    auto refuse = [&](const char* why) {
        LogWrite(LOG_ERROR, "Agent: add of agent %u refused: %s", a.agent, why);
        return false;
    };
    if (!a.agent || a.agent >= AGENT_ID_CAP)
        return refuse("id out of range");
    // The range is tested before the number is used as an index into the definitions.
    if (!a.agentDef || a.agentDef >= AGENT_MAX_DEF_COUNT || !c.def[a.agentDef].factory)
        return refuse("definition not registered");
    // Once these fields are known to be finite, the comparisons below deal only with real numbers.
    for (float v : {a.pos[0], a.pos[1], a.direction[0], a.direction[1], a.maxSpeed, a.moveSpeed, a.boundingRadius,
                    a.teamRadius, a.velocity[0], a.velocity[1]})
        if (!Finite(v))
            return refuse("a field is not a finite number");
    if (!AgInsideWorld(a.pos[0], a.pos[1]))
        return refuse("position outside the world");
    if (a.facing & ~AGENT_FACING_MASK)
        return refuse("facing mode above 15");
    if (!(a.maxSpeed >= 0))
        return refuse("negative maximum speed");
    if (!(a.moveSpeed >= AGENT_MIN_MOVE_SPEED && a.moveSpeed <= AGENT_MAX_MOVE_SPEED))
        return refuse("move speed outside 0.01..1");
    if (!(a.boundingRadius >= 0) || !(a.teamRadius >= 0) || a.teamRadius > a.boundingRadius)
        return refuse("team radius above the bounding radius");
    // Only an add with a segment end has its target and segment tested; a zero end also becomes a
    // zero stop time in OnAdd.
    if (a.segmentEnd) {
        for (float v : {a.target[0], a.target[1], a.segment[0], a.segment[1]})
            if (!Finite(v))
                return refuse("a field is not a finite number");
        if (!AgInsideWorld(a.target[0], a.target[1]) || !AgInsideWorld(a.segment[0], a.segment[1]))
            return refuse("movement outside the world");
    }
    return true;
}

void OnAdd(const void* msg) {
    AgentMsgAdd a;
    // The message is copied straight into the struct, so AgentMsgAdd must keep the same layout as
    // its row; change both together.
    memcpy(&a, msg, RecvBytes(MSG_AGENT_ADD));
    if (!CheckAdd(a))
        return;
    AgentContext& c = AgCtx();
    // A copy left in either world is enough to block the id.
    AgAgent* taken = AgFind(WORLD_SYNC, a.agent);
    if (!taken)
        taken = AgFind(WORLD_ASYNC, a.agent);
    if (taken && taken->IsDestroying()) {
        // The id's earlier agent is gone but its destruction not yet told
        // (a clear without a flush): tell it now so the slot is free.
        LogWrite(LOG_DEBUG, "Agent: agent %u added again before its removal was delivered; delivered first", a.agent);
        AgFlush();
        // The flush may have deleted the object taken pointed to, so the slots are looked up
        // again.
        taken = AgFind(WORLD_SYNC, a.agent);
        if (!taken)
            taken = AgFind(WORLD_ASYNC, a.agent);
    }
    if (taken) {
        LogWrite(LOG_ERROR, "Agent: add of agent %u refused: the agent exists", a.agent);
        return;
    }
    const uint32_t syncTime = c.world[WORLD_SYNC].timer.GetTime();
    for (unsigned world = 0; world < AGENT_WORLDS; ++world) {
        const uint32_t now = c.world[world].timer.GetTime();
        // The message's times are on the synchronised clock and are moved onto each world's own.
        // With that clock at 5000 and the predicted one at 4800, an end at 5600 stays 5600 in the
        // first world and becomes 5400 in the second. Zero means no end and stays zero.
        auto shift = [&](uint32_t t) -> uint32_t {
            if (!t)
                return 0;
            t += now - syncTime;
            // A sum that wraps to exactly 0 would read as no end. A late end is moved to the next
            // tick: 4900 at clock 5000 becomes 5001.
            if (!t)
                t = 1;
            // An end already past (a late message) ends at the next step.
            if (int32_t(t - now) <= 0)
                t = now + 1 ? now + 1 : 1;
            return t;
        };
        AgAgentInit init;
        init.world = world;
        init.id = a.agent;
        init.agentDef = a.agentDef;
        init.classValue = a.classValue;
        init.flags = a.flags & 0xff;
        init.point = AgentPointMake(a.pos[0], a.pos[1], a.plane);
        init.direction = AgentVec2{a.direction[0], a.direction[1]};
        init.facingMode = a.facing;
        init.maxSpeed = a.maxSpeed;
        init.moveSpeed = a.moveSpeed;
        init.boundingRadius = a.boundingRadius;
        init.teamToken = a.teamToken;
        init.teamRadius = a.teamRadius;
        init.stopTime = shift(a.segmentEnd);
        init.rotationEnd = shift(a.rotationEnd);
        init.pointTime = a.pointTime;
        init.obstacleRetries = a.obstacleRetries;
        init.velocity = AgentVec2{a.velocity[0], a.velocity[1]};
        init.targetPoint = AgentPointMake(a.target[0], a.target[1], a.targetPlane);
        init.moveTargetAgent = a.moveTargetAgent;
        init.segmentPoint = AgentPointMake(a.segment[0], a.segment[1], a.segmentPlane);
        // The world's agent list owns the object, so the pointer is not kept here.
        new AgAgent(init);
    }
    AgFlush();
}

void OnRemove(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_REMOVE, m.U(1), &sync, &client))
        return;
    // Both copies are destroyed before the flush, which deletes the objects; neither pointer may
    // be used after it.
    sync->Destroy();
    client->Destroy();
    AgFlush();
}

void OnValue(const Words& m) {
    const uint32_t agent = m.U(1);
    if (!agent) {
        // Agent 0 stands for all agents. This path returns without a flush of its own, and OnAdd
        // and OnTimeSet deliver what may still be waiting.
        AgentClear(false);
        return;
    }
    // An unknown or dying agent is passed over silently here, while FindPair would log it.
    AgAgent* sync = agent < AGENT_ID_CAP ? AgFind(WORLD_SYNC, agent) : nullptr;
    if (!sync || sync->IsDestroying())
        return;
    const AgNotify::Party party = sync->AsParty();
    AgCtx().notify.Queue(AGENT_NOTIFY_VALUE, party, &party, m.U(2));
    AgFlush();
}

void OnChecksum(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_CHECKSUM, m.U(1), &sync, &client))
        return;
    auto bits = [](float f) {
        uint32_t u;
        memcpy(&u, &f, 4);
        return u;
    };
    const AgentPoint& p = sync->GetPoint();
    // The sum joins the raw bits of position, plane and velocity, so even a rounding difference
    // shows. An agent at rest at (1, 0) on plane 2 gives 0x3f800000 ^ 2 = 0x3f800002. A mismatch
    // is only logged, and not even that once pathDataMismatch is set; the agent is not corrected.
    const uint32_t sum = bits(p.x) ^ bits(p.y) ^ p.plane ^ bits(sync->GetVelocity().x) ^ bits(sync->GetVelocity().y);
    if (sum != m.U(2) && !AgCtx().pathDataMismatch)
        LogWrite(LOG_ERROR, "Agent %u position out of sync with server", m.U(1));
}

void OnClass(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_CLASS, m.U(1), &sync, &client))
        return;
    sync->SetClassValue(m.U(2));
    client->SetClassValue(m.U(2));
    AgFlush();
}

void OnDirection(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    // The pair is looked up first, and the short circuit keeps a missing agent from being reported
    // twice.
    if (!FindPair(MSG_AGENT_DIRECTION, agent, &sync, &client) || !CheckFacing(MSG_AGENT_DIRECTION, agent, m.U(4)))
        return;
    const AgentVec2 dir{m.F(2), m.F(3)};
    if (!Finite(dir.x) || !Finite(dir.y)) {
        LogWrite(LOG_ERROR, "Agent: direction of agent %u is not finite; dropped", agent);
        return;
    }
    // The synchronised copy takes every accepted order; the predicted one keeps its own facing
    // while the player controls the agent.
    sync->SetDirection(dir, m.U(4));
    if (ClientFollowsFacing(agent))
        client->SetDirection(dir, m.U(4));
    AgFlush();
}

void OnFlags(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_FLAGS, m.U(1), &sync, &client))
        return;
    // Only the low eight bits are kept, as in OnAdd, so both ways of setting flags agree.
    sync->SetFlags(m.U(2) & 0xff);
    client->SetFlags(m.U(2) & 0xff);
    AgFlush();
}

void OnMaxSpeed(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(MSG_AGENT_MAX_SPEED, agent, &sync, &client))
        return;
    const float speed = m.F(2);
    // Zero is a legal maximum; negative, infinite and NaN values are refused.
    if (!Finite(speed) || speed < 0) {
        LogWrite(LOG_ERROR, "Agent: maximum speed %g of agent %u refused", double(speed), agent);
        return;
    }
    sync->SetMaxSpeed(speed);
    client->SetMaxSpeed(speed);
    AgFlush();
}

void OnStop(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_STOP, m.U(1), &sync, &client))
        return;
    sync->StopMovement();
    client->StopMovement();
    AgFlush();
}

// Serves both move messages; msgId tells which row was received and so which words exist.
void OnMove(const Words& m, uint32_t msgId) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(msgId, agent, &sync, &client) || !CheckPosition(msgId, agent, m.F(2), m.F(3)))
        return;
    // The plain move has no sixth word, so its target is 0.
    const uint32_t target = msgId == MSG_AGENT_MOVE_TO_AGENT ? m.U(6) : 0;
    const uint32_t plane = m.U(5) == AGENT_PLANE_KEEP ? 0xffffffffu : m.U(5);
    // Only the synchronised copy gets the order here; the predicted one is looked up merely
    // because FindPair demands both.
    sync->MoveTo(AgentPointMake(m.F(2), m.F(3), m.U(4)), target, plane);
    AgFlush();
}

void OnMoveSpeed(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(MSG_AGENT_MOVE_SPEED, agent, &sync, &client) ||
        !CheckMoveSpeed(MSG_AGENT_MOVE_SPEED, agent, m.F(2)) || !CheckFacing(MSG_AGENT_MOVE_SPEED, agent, m.U(3)))
        return;
    // As with moves, only the synchronised copy is changed here.
    sync->SetMoveSpeed(m.F(2), m.U(3));
    AgFlush();
}

void OnPlace(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(MSG_AGENT_PLACE, agent, &sync, &client) || !CheckPosition(MSG_AGENT_PLACE, agent, m.F(2), m.F(3)))
        return;
    // Control is released before the copies are placed, so the tracker no longer holds the agent
    // when both jump to the server's point.
    AgCtx().track.ReleaseControl(agent);
    const AgentPoint p = AgentPointMake(m.F(2), m.F(3), m.U(4));
    sync->Place(p);
    client->Place(p);
    AgFlush();
}

void OnRotateStop(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(MSG_AGENT_ROTATE_STOP, agent, &sync, &client))
        return;
    sync->StopRotation();
    // Uses the same test as OnDirection and OnRotate, so a turn the predicted copy never took on
    // is not stopped there either.
    if (ClientFollowsFacing(agent))
        client->StopRotation();
    AgFlush();
}

void OnRotate(const Words& m) {
    AgAgent *sync, *client;
    const uint32_t agent = m.U(1);
    if (!FindPair(MSG_AGENT_ROTATE, agent, &sync, &client))
        return;
    float angle = m.F(2);
    const float rate = m.F(3);
    // The negated comparison refuses zero and negative rates.
    if (!Finite(angle) || !Finite(rate) || !(rate > 0)) {
        LogWrite(LOG_ERROR, "Agent: rotation of agent %u to %g at %g rad/s refused", agent, double(angle), double(rate));
        return;
    }
    // Folds the angle into -pi..pi, the equivalent turn nearest zero: 7.0 becomes about 0.717 and
    // -4.0 about 2.283.
    angle = float(std::remainder(double(angle), 2 * std::numbers::pi));
    if (angle > 3.1415927f)
        angle = 3.1415927f;
    else if (angle < -3.1415927f)
        angle = -3.1415927f;
    sync->Rotate(angle, rate);
    if (ClientFollowsFacing(agent))
        client->Rotate(angle, rate);
    AgFlush();
}

void OnTeam(const Words& m) {
    AgAgent *sync, *client;
    if (!FindPair(MSG_AGENT_TEAM, m.U(1), &sync, &client))
        return;
    sync->SetTeamToken(m.U(2));
    client->SetTeamToken(m.U(2));
    AgFlush();
}

// Declared early because TablesGet hands it to the tables, while its body needs TablesGet.
int Dispatch(const void* msg, void*);

using Tables = GcProtoTable<AGENT_PROTO_SEND_FIRST, AGENT_PROTO_SEND_ROWS, AGENT_PROTO_RECV_FIRST, AGENT_PROTO_RECV_ROWS>;

// Turns a handler that reads Words into a plain function taking the raw message. The handler is a
// template argument, so no state has to be stored.
template <void (*F)(const Words&)>
void Handle(const void* msg) {
    F(Words(msg));
}

const Tables& TablesGet() {
    static Tables s_tables("agent", s_sendStream, sizeof(s_sendStream) / 4, s_recvStream, sizeof(s_recvStream) / 4,
                           Dispatch);
    // The static's initialiser runs once, so every binding is in place before the tables are first
    // returned, even with several threads calling.
    static const bool s_bound = [] {
        Tables& t = s_tables;
        t.Bind(MSG_AGENT_TIME_ADVANCE, Handle<OnTimeAdvance>);
        t.Bind(MSG_AGENT_TIME_SET, Handle<OnTimeSet>);
        t.Bind(MSG_AGENT_ADD, OnAdd);
        t.Bind(MSG_AGENT_REMOVE, Handle<OnRemove>);
        t.Bind(MSG_AGENT_VALUE, Handle<OnValue>);
        t.Bind(MSG_AGENT_CHECKSUM, Handle<OnChecksum>);
        t.Bind(MSG_AGENT_CLASS, Handle<OnClass>);
        t.Bind(MSG_AGENT_DIRECTION, Handle<OnDirection>);
        t.Bind(MSG_AGENT_FLAGS, Handle<OnFlags>);
        t.Bind(MSG_AGENT_MAX_SPEED, Handle<OnMaxSpeed>);
        t.Bind(MSG_AGENT_STOP, Handle<OnStop>);
        // OnMove also needs the message id, so it is wrapped by hand instead of through Handle.
        t.Bind(MSG_AGENT_MOVE, [](const void* msg) { OnMove(Words(msg), MSG_AGENT_MOVE); });
        t.Bind(MSG_AGENT_MOVE_TO_AGENT, [](const void* msg) { OnMove(Words(msg), MSG_AGENT_MOVE_TO_AGENT); });
        t.Bind(MSG_AGENT_MOVE_SPEED, Handle<OnMoveSpeed>);
        t.Bind(MSG_AGENT_PLACE, Handle<OnPlace>);
        t.Bind(MSG_AGENT_ROTATE_STOP, Handle<OnRotateStop>);
        t.Bind(MSG_AGENT_ROTATE, Handle<OnRotate>);
        t.Bind(MSG_AGENT_TEAM, Handle<OnTeam>);
        // Comes after the last Bind; a new row needs its own Bind above this line.
        t.CheckBound();
        return true;
    }();
    (void)s_bound;
    return s_tables;
}

unsigned RecvBytes(uint32_t id) {
    // The sizes are worked out once from the rows. TablesGet must not call RecvBytes while it
    // builds its tables, or this initialiser could be entered again before it is done.
    static const auto s_bytes = [] {
        std::array<unsigned, AGENT_PROTO_RECV_ROWS> bytes{};
        for (unsigned i = 0; i < AGENT_PROTO_RECV_ROWS; ++i) {
            const MsgRecvDef* row = TablesGet().RecvRow(AGENT_PROTO_RECV_FIRST + i);
            bytes[i] = MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES);
            // Words holds 32 words, so a longer row would overrun its array; enlarge both
            // together.
            ASSERT(bytes[i] <= 32 * 4);
        }
        return bytes;
    }();
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // id.
    ASSERT(id >= AGENT_PROTO_RECV_FIRST && id - AGENT_PROTO_RECV_FIRST < AGENT_PROTO_RECV_ROWS);
    return s_bytes[id - AGENT_PROTO_RECV_FIRST];
}

// The second argument is unused, and the result is 1 whatever the handler decided, so a dropped
// message is not reported to the caller.
int Dispatch(const void* msg, void*) {
    TablesGet().Dispatch(msg);
    return 1;
}

}  // namespace

// The tables are static, so the pointer stays good until the program ends.
const GcProtoModule* AgentCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* AgentProtoRecvRow(uint32_t id) {
    return TablesGet().RecvRow(id);
}

const MsgSendDef* AgentProtoSendRow(uint32_t id) {
    return TablesGet().SendRow(id);
}

// Takes the same path as a received message, so the caller must pass an already decoded one that
// starts with its id.
void AgentProtoDispatch(const void* msg) {
    Dispatch(msg, nullptr);
}
