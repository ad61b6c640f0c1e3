// The agent tests' fixture.
#include "Engine/Agent/AgTestUtil.h"

#include <cstring>

#include "Base/Os/ExeTime.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Time.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgPath.h"
#include "Engine/Agent/AgTrack.h"

// Notify, Factory and the send tap run without a test object, so they reach the running test
// through these pointers, which are null outside SetUp to TearDown.
std::vector<AgentNotifyArgs>* AgentTestBase::s_notes = nullptr;
std::vector<uint32_t>* AgentTestBase::s_sent = nullptr;
bool AgentTestBase::s_sendsHeld = false;

void AgentTestBase::Notify(const AgentNotifyArgs& args) {
    // A notification that arrives between tests is dropped instead of reaching a destroyed vector.
    if (s_notes)
        s_notes->push_back(args);
}

void AgentTestBase::Factory(AgentId agent, uint32_t, uint32_t, AgentFactoryOut* out) {
    out->notify = Notify;
    // The value is derived from the id, agent 5 getting 1005, so a test can check that a
    // notification carries the right agent's data.
    out->userData = 1000 + agent;
}

void AgentTestBase::SetUp() {
    // The current context is kept so that TearDown can put it back before it destroys this one.
    m_previous = PropContextGet();
    m_context = PropContextCreate(0);
    PropContextSet(m_context);
    // Where the test program links the event system, the context's event slot
    // switches the program to per-thread clocks, and a thread must start its
    // clock before anything reads the time (the log's repeat window does).
    TimeSetOverride(ExeTimeGetFileTime(), ExeTimeGetMs());
    s_notes = &m_notes;
    s_sent = &m_sent;
    s_sendsHeld = false;
    // A false return travels through AgTrack::Send to RateControl, which then leaves a stall
    // untold and tries again on a later tick. A held message is not recorded.
    AgentSetSendTap([](uint32_t id) {
        if (s_sendsHeld)
            return false;
        s_sent->push_back(id);
        return true;
    });
    AgentSetPathQueries(nullptr);
    for (uint32_t def = 1; def < AGENT_MAX_DEF_COUNT; ++def)
        AgentRegisterDef(def, Factory);
    AgentSetWorldDims(AgentRect{0, 0, 20000, 20000});
    m_log = LogQueueCreate(0);
}

void AgentTestBase::TearDown() {
    // The agents go first, while the context, the tap and s_notes are still in place, so
    // notifications sent by the clearing still have a vector to land in.
    AgentClear(true);
    LogQueueDestroy(m_log);
    AgentSetSendTap(nullptr);
    AgentSetPathQueries(nullptr);
    PropContextSet(m_previous);
    PropContextDestroy(m_context);
    s_notes = nullptr;
    s_sent = nullptr;
}

AgentMsgAdd AgentTestBase::AddMsg(const AgTestAgent& a) {
    AgentMsgAdd m;
    m.agent = a.id;
    m.agentDef = a.agentDef;
    m.flags = a.flags;
    m.pos[0] = a.x;
    m.pos[1] = a.y;
    m.plane = a.plane;
    m.direction[0] = a.direction[0];
    m.direction[1] = a.direction[1];
    m.facing = 1;
    m.maxSpeed = a.maxSpeed;
    m.moveSpeed = a.moveSpeed;
    m.boundingRadius = a.boundingRadius;
    m.teamToken = a.teamToken;
    m.teamRadius = a.teamRadius;
    return m;
}

void AgentTestBase::Add(const AgTestAgent& a) {
    const AgentMsgAdd m = AddMsg(a);
    AgentProtoDispatch(&m);
}

void AgentTestBase::Send(std::initializer_list<uint32_t> words) {
    // At most 32 words fit. The rest of the buffer stays zero.
    uint32_t buffer[32] = {};
    std::copy(words.begin(), words.end(), buffer);
    AgentProtoDispatch(buffer);
}

// Copies the bits and does not convert the value, so 1.0f becomes 0x3F800000 as a message word.
uint32_t AgentTestBase::F(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

void AgentTestBase::Move(AgentId id, float x, float y, float moveSpeed, uint32_t facing) {
    Send({MSG_AGENT_MOVE_SPEED, id, F(moveSpeed), facing});
    Send({MSG_AGENT_MOVE, id, F(x), F(y), 0, AGENT_PLANE_KEEP});
}

AgentVec2 AgentTestBase::Pos(AgentId id) {
    AgentVec2 v;
    AgentGetPos(&v, id);
    return v;
}

std::vector<std::string> AgentTestBase::TakeLog() {
    return TestLogTake(m_log);
}

std::vector<AgentNotifyArgs> AgentTestBase::Notes(int code) const {
    std::vector<AgentNotifyArgs> out;
    // Any negative code takes every notification, and it is tested before the cast that would turn
    // -1 into a large code.
    for (const AgentNotifyArgs& n : m_notes)
        if (code < 0 || n.code == uint32_t(code))
            out.push_back(n);
    return out;
}

void AgentTestBase::ClearNotes() {
    m_notes.clear();
}

AgentVec2 AgentTestBase::SyncPos(AgentId id) {
    const AgAgent* a = AgFind(WORLD_SYNC, id);
    EXPECT_TRUE(a);
    if (!a)
        return AgentVec2{};
    // The point is worked out for the world's present time, so a moving agent is read between its
    // events too.
    const AgentPoint p = a->PointAt(a->Now());
    return AgentVec2{p.x, p.y};
}
