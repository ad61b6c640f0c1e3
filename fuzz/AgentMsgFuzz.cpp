// libFuzzer target for the agent simulation: the input is a sequence of
// steps, each a decoded server agent message (0x1e to 0x2f) with its fields
// drawn from the input (ids near and past the id cap, NaN, infinite and
// huge floats, negative times, speeds of 0 and beyond 0.01..1, facing modes
// of 16 and above), a frame tick, or a call of the agent API with the
// arguments its callers may pass. No step may reach an assertion; each
// input runs in its own property context, so memory stays bounded by the
// input's length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/Agent.h"

namespace {

struct Input {
    const uint8_t* at;
    const uint8_t* end;
    bool Empty() const { return at == end; }
    uint32_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Int(unsigned bytes) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bytes; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    // Mostly ordinary values, often the awkward ones.
    float Float() {
        const uint32_t kind = Byte();
        switch (kind % 16) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            case 3: return 0.0f;
            case 4: return 1e30f;
            case 5: {
                const uint32_t bits = Int(4);
                float f;
                memcpy(&f, &bits, 4);
                return f;
            }
            default: return float(Int(2)) * 0.5f - float(kind % 3) * 4000.0f;
        }
    }
    uint32_t Agent() {
        const uint32_t kind = Byte();
        if (kind < 200)
            return kind % 12;
        if (kind < 230)
            return AGENT_ID_CAP - 2 + (kind % 4);
        return Int(4);
    }
    uint32_t FloatBits() {
        const float f = Float();
        uint32_t u;
        memcpy(&u, &f, 4);
        return u;
    }
};

void Factory(AgentId, uint32_t, uint32_t, AgentFactoryOut* out) {
    out->notify = [](const AgentNotifyArgs& args) {
        // A client module reads the agent back when told of it.
        if (args.code != AGENT_NOTIFY_DESTROYED && AgentExists(args.agent)) {
            AgentPoint p;
            AgentGetPoint(&p, args.agent);
        }
    };
}

void Message(Input& in) {
    uint32_t w[32] = {};
    w[0] = 0x1e + in.Byte() % 18;
    if (w[0] == MSG_AGENT_ADD) {
        AgentMsgAdd a;
        a.agent = in.Agent();
        a.classValue = in.Int(4);
        a.agentDef = in.Byte() % 10;
        a.flags = in.Byte();
        a.pos[0] = in.Float();
        a.pos[1] = in.Float();
        a.plane = in.Byte() % 3;
        a.direction[0] = in.Float();
        a.direction[1] = in.Float();
        a.facing = in.Byte() % 20;
        a.maxSpeed = in.Float();
        a.moveSpeed = in.Byte() % 4 ? float(in.Byte()) / 200.0f : in.Float();
        a.boundingRadius = in.Float();
        a.teamToken = in.Byte() % 3;
        a.teamRadius = in.Float();
        a.segmentEnd = in.Byte() % 2 ? in.Int(4) : 0;
        a.rotationEnd = in.Byte() % 2 ? in.Int(4) : 0;
        a.pointTime = in.Int(4);
        a.obstacleRetries = in.Byte();
        a.velocity[0] = in.Float();
        a.velocity[1] = in.Float();
        a.target[0] = in.Float();
        a.target[1] = in.Float();
        a.targetPlane = in.Byte() % 3;
        a.moveTargetAgent = in.Agent();
        a.segment[0] = in.Float();
        a.segment[1] = in.Float();
        a.segmentPlane = in.Byte() % 3;
        AgentProtoDispatch(&a);
        return;
    }
    w[1] = w[0] <= MSG_AGENT_TIME_SET ? (in.Byte() % 4 ? in.Int(2) : in.Int(4)) : in.Agent();
    for (unsigned i = 2; i < 8; ++i)
        w[i] = in.Byte() % 2 ? in.FloatBits() : in.Int(in.Byte() % 5);
    AgentProtoDispatch(w);
}

void ApiCall(Input& in) {
    const AgentId agent = in.Agent();
    const uint32_t op = in.Byte() % 8;
    if (op == 0) {
        AgentTick(int32_t(in.Int(2)));
        return;
    }
    if (op == 1) {
        AgentResyncAll();
        return;
    }
    if (!AgentIsValid(agent))
        return;
    const AgentRect dims = AgentGetWorldDims();
    const float x = dims.x0 + float(in.Int(2)) / 65535.0f * (dims.x1 - dims.x0);
    const float y = dims.y0 + float(in.Int(2)) / 65535.0f * (dims.y1 - dims.y0);
    switch (op) {
        case 2: AgentMove(agent, AgentPointMake(x, y), 0.01f + float(in.Byte()) / 258.0f, in.Byte() % 16, in.Byte()); break;
        case 3: AgentSetDirection(agent, AgentVec2{std::cos(x), std::sin(x)}, in.Byte() % 16); break;
        case 4: AgentRotate(agent, float(in.Byte()) / 256.0f * 6.28f - 3.14f, float(in.Byte()) + 0.001f, 0); break;
        case 5: AgentStopMove(agent, 0); break;
        case 6: AgentReleaseControl(agent); break;
        default: {
            AgentVec2 v;
            AgentGetDirection(&v, agent);
            AgentGetVelocity(&v, agent);
            AgentGetPos(&v, agent);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropContext* previous = PropContextGet();
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    for (uint32_t def = 1; def < 7; ++def)
        AgentRegisterDef(def, Factory);
    Input in{data, data + size};
    // A map of the input's choosing, small or large.
    const float side = float(1000 + in.Int(2) * 4);
    AgentSetWorldDims(AgentRect{0, 0, side, side});
    while (!in.Empty()) {
        const uint32_t kind = in.Byte() % 8;
        if (kind < 5)
            Message(in);
        else if (kind < 7)
            ApiCall(in);
        else
            AgentTick(int32_t(in.Byte() * 7));
    }
    AgentClear(true);
    PropContextSet(previous);
    PropContextDestroy(context);
    return 0;
}
