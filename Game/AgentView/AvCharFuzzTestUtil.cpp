// The character views' event fuzz steps (see AvCharFuzzTestUtil.h).
#include "Game/AgentView/AvCharFuzzTestUtil.h"

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr uint32_t kMaxAgent = 64;
// A frame runs at most a pass of actions per view; more queued than a few
// passes' worth between frames would mean the queue never drains.
constexpr size_t kQueueBound = 8 * AV_CHAR_ACTIONS_PER_PASS;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t U8() { return at < size ? data[at++] : 0; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= U8() << (8 * i);
        return v;
    }
    // The server's floats: special values as often as plain ones.
    float F32() {
        switch (U8() % 8) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            case 3: return -float(U8()) / 16;
            case 4: return 1e30f;
            case 5: return float(U8()) / 64;
            default: {
                const uint32_t bits = U32();
                float f;
                memcpy(&f, &bits, 4);
                return f;
            }
        }
    }
    // Agents: 0, a few small ids, the cap, past it.
    uint32_t Id() {
        switch (U8() % 6) {
            case 0: return 0;
            case 1: return kMaxAgent + U8();
            default: return 1 + U8() % 6;
        }
    }
};

// The view calls the bridge knows (a pool's fraction, level, maximum and
// regeneration; the server's pool, a pool change, the status words) and
// the relayed messages, with any other as often.
constexpr uint32_t kViewOps[] = {33, 34, 36, 37, 41, 43, 44, 0x105, 0x106, 0x107, 0x108};
constexpr uint32_t kRelays[] = {0x35, 0x47, 0x5b, 0xa0, 0xa3, 0xa5, 0xa6, 0xa8};

void BridgeStep(Reader& in, uint32_t agent, const AvCharFuzzBridge& bridge) {
    if (in.U8() & 1) {
        if (!bridge.viewCall)
            return;
        const uint32_t pick = in.U8();
        const uint32_t op = pick % 2 ? kViewOps[pick / 2 % std::size(kViewOps)] : pick;
        uint32_t args[4];
        for (uint32_t& a : args)
            a = in.U8() % 4 ? in.U8() % 4 : in.U32();
        const float x = in.F32();
        bridge.viewCall(op, agent, args, x, in.F32());
    } else if (bridge.relay) {
        const uint32_t pick = in.U8();
        const uint32_t id = pick % 4 ? kRelays[pick / 4 % std::size(kRelays)] : pick;
        // The decoded message: its id, the agent, then words or floats.
        uint32_t words[16] = {id, agent};
        for (uint32_t i = 2; i < 16; ++i) {
            if (in.U8() & 1) {
                const float f = in.F32();
                memcpy(&words[i], &f, 4);
            } else {
                words[i] = in.U32();
            }
        }
        bridge.relay(id, words, 16);
    }
}

}  // namespace

bool AvCharFuzzOneInput(const uint8_t* data, size_t size, const AvCharFuzzBridge& bridge) {
    AvFakeWorld world;
    world.maxAgentId = kMaxAgent;
    world.Install();
    AvInit(AV_MAP_GAME);
    // Effects name model files that never arrive, so missiles and ground
    // effects take their paths up to the model.
    AvCharWorld figures;
    figures.effectFile = [](uint32_t effect) { return effect % 4 ? 0x7f0000 + effect % 8 : 0; };
    // Skills of any activation time, the server's floats included, and
    // skills the tables do not know.
    figures.skill = [](uint32_t id, AvCharSkill* out) {
        static const float kTimes[] = {0.0f, 0.05f, 0.5f, 1.0f, 2.5f, -1.0f, 1e30f, __builtin_nanf("")};
        if (id % 5 == 0)
            return false;
        *out = AvCharSkill{kTimes[id % 8], id % 30, (id & 1) << 8};
        return true;
    };
    AvCharSetWorld(figures);
    Reader in{data, size};
    bool ok = true;
    for (unsigned step = 0; in.at < in.size && step < 4096; ++step) {
        const uint32_t agent = in.Id();
        // Without a bridge the steps are as they were, so kept inputs still
        // take their paths.
        switch (in.U8() % (bridge.viewCall || bridge.relay ? 20 : 17)) {
            case 0: {
                AvFakeAgent a;
                a.point = {float(in.U8()), float(in.U8()), 0, 0};
                a.velocity = {in.F32(), in.F32()};
                a.direction = {1, 0};
                world.agents[agent] = a;
                AvCreateChar(agent, in.U32(), in.U8() & 1 ? in.U8() : 0);
                break;
            }
            case 1:
                AvDestroyView(agent);
                world.agents.erase(agent);
                break;
            case 2: AvCharSetAttackTiming(agent, in.F32(), in.F32()); break;
            case 3:
                AvCharSetChainFlag(in.U8() & 1);
                AvCharSetAllegiance(agent, in.U8() % 9);
                AvCharSetMarker(agent, in.U32());
                break;
            case 4: AvCharAttack(agent, in.Id(), in.U8() & 1); break;
            case 5: AvCharQueueAction(agent, in.U8() % 30); break;
            case 6: AvCharDamage(agent, in.Id(), in.F32(), in.U8(), in.U32()); break;
            case 7: AvCharSetStatusChange(agent, in.U32()); break;
            case 8: AvCharKnockBack(agent, in.F32()); break;
            case 9: AvCharSetStatus(agent, in.U32()); break;
            case 10: AvCharSetStatFraction(agent, in.U8() % 3, in.F32(), in.F32()); break;
            case 11: AvCharSetStatMax(agent, in.U8() % 3, in.U32()); break;
            case 12: AvCharSetStatEventRegen(agent, in.U8() % 3, in.F32()); break;
            case 13:
                if (in.U8() & 1)
                    AvCharFadeTo(agent, in.F32(), in.U32() % 5000);
                else
                    AvCharAura(agent, in.U32(), in.U8() & 1);
                break;
            case 14:
                if (in.U8() & 1)
                    AvCharEquip(agent, in.U8() % 12, in.U32());
                else
                    AvCharUnequip(agent, in.U8() % 3);
                break;
            case 15: {
                auto it = world.agents.find(agent);
                if (it != world.agents.end())
                    it->second.velocity = {in.F32(), in.F32()};
                break;
            }
            case 17:
                BridgeStep(in, agent, bridge);
                break;
            case 18:
                // A gadget, which relayed missiles and completions reach
                // when the agent has no character view.
                if (in.U8() & 1) {
                    world.agents[agent] = AvFakeAgent{};
                    AvCreateGadget(agent);
                } else {
                    AvGadgetLaunch(agent);
                }
                break;
            case 19:
                // Skills, attack skills, cast times and emotes.
                switch (in.U8() % 4) {
                    case 0:
                        AvCharUseSkill(agent, in.Id(), in.U8());
                        break;
                    case 1:
                        AvCharAttackSkill(agent, in.Id(), in.U8());
                        break;
                    case 2:
                        AvCharSetNextCastTime(agent, in.F32());
                        break;
                    default:
                        AvCharEmote(agent, in.U32(), in.U8(), in.U8());
                        break;
                }
                break;
            default: {
                // Frames: short ones, long ones (a stalled client), any.
                const float steps[] = {0.016f, 0.05f, 0.5f, 3.0f, 7.0f, in.F32()};
                const float dt = steps[in.U8() % 6];
                AvUpdate(dt);
                std::vector<HGrModel> list;
                AvRender(dt, &list, nullptr, nullptr);
                for (uint32_t id = 1; id <= 6; ++id)
                    if (const AvChar* view = AvFindChar(id))
                        ok = ok && view->QueuedActions() <= kQueueBound;
                break;
            }
        }
        ok = ok && AvCharGlobalQueued() <= 64 * kQueueBound;
    }
    AvShutdown();
    AvCharSetWorld(AvCharWorld{});
    AvCharDataClear();
    return ok && AvCharGlobalQueued() == 0 && AvCharRecordsInUse() == 0;
}
