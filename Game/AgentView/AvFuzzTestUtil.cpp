// The agent views' API fuzz steps (see AvFuzzTestUtil.h).
#include "Game/AgentView/AvFuzzTestUtil.h"

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cstring>
#include <limits>

namespace {

// Turns a byte string into a run of agent view calls over a fake world and reports whether the
// view table kept its bounds. One byte picks each step and the bytes after it supply that step's
// ids, floats and masks. The fake world is installed before AvInit and stays in scope until after
// AvShutdown, so views can be made, moved and torn down against it.
constexpr uint32_t kMaxAgent = 4096;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end this yields 0 and leaves the position alone, so a step cut short by the input's
    // end still completes, with zeros for what is missing.
    uint32_t U8() { return at < size ? data[at++] : 0; }
    uint32_t U32() {
        uint32_t v = 0;
        // Little-endian whatever the host: bytes 01 02 00 00 give 0x201, which is 513.
        for (int i = 0; i < 4; ++i)
            v |= U8() << (8 * i);
        return v;
    }
    // Takes the bits as they come, so NaN, infinities and denormals reach the calls too.
    float F32() {
        const uint32_t bits = U32();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    // Ids: 0, small, near the cap, past it, or any word.
    uint32_t Id() {
        // A first byte of 7 gives 7 % 5 = 2, hence an id from 4093 to 4096; a first byte of 3
        // gives one from 4097 to 4352, all past the cap.
        switch (U8() % 5) {
            case 0: return 0;
            case 1: return 1 + U8() % 16;
            case 2: return kMaxAgent - U8() % 4;
            case 3: return kMaxAgent + 1 + U8();
            default: return U32();
        }
    }
};

void Noop(const AvTrigger*) {}

}  // namespace

bool AvFuzzOneInput(const uint8_t* data, size_t size) {
    AvFakeWorld world;
    world.maxAgentId = kMaxAgent;
    world.Install();
    AvInit(AV_MAP_GAME);
    Reader in{data, size};
    bool ok = true;
    // Each step eats at least its selector byte, so the loop ends with the input; the step limit
    // bounds the work on long inputs.
    for (unsigned step = 0; in.at < in.size && step < 4096; ++step) {
        switch (in.U8() % 18) {
            case 0: {
                const uint32_t agent = in.Id();
                AvFakeAgent a;
                a.point = {in.F32(), in.F32(), in.U8() % 3, 0};
                a.direction = {in.F32(), in.F32()};
                // The agent is in the world before its view is made. A repeated id overwrites the
                // agent and asks for a second view over the first.
                world.agents[agent] = a;
                AvCreateModelView(agent, in.U8() & 1 ? AV_KIND_CHAR : AV_KIND_GADGET, nullptr, in.U32());
                break;
            }
            case 1: {
                const uint32_t agent = in.Id();
                AvDestroyView(agent);
                world.agents.erase(agent);
                break;
            }
            case 2: AvFollowAgent(in.Id()); break;
            case 3: {
                const uint32_t marker = in.U8() % 4;
                if (in.U8() & 1)
                    world.markers[marker] = AvAgentPoint{in.F32(), in.F32(), 0, 0};
                AvFollowMarker(marker);
                break;
            }
            case 4: AvSetLabelMask(in.U32()); break;
            case 5: AvSetNearLabelMask(in.U32()); break;
            case 6: AvHideAll(); break;
            case 7: AvShowAll(); break;
            case 8: AvSelectSetTargets(in.Id(), in.Id()); break;
            case 9: AvSelectSetHighlight(in.Id()); break;
            case 10: {
                const uint32_t mask = in.U32();
                switch (in.U8() % 6) {
                    case 0: AvTargetNearest(mask); break;
                    case 1: AvTargetNext(mask); break;
                    case 2: AvTargetPrev(mask); break;
                    case 3: AvTargetRight(mask); break;
                    case 4: AvTargetLeft(mask); break;
                    default: AvTargetClear(); break;
                }
                break;
            }
            case 11: AvPick(in.U32(), {in.F32(), in.F32()}); break;
            case 12: {
                // The last element is read from the input whichever delay is chosen, so this step
                // uses up those four bytes every time.
                const float delays[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, in.F32()};
                const float delay = delays[in.U8() % 6];
                if (in.U8() & 1)
                    AvTriggerAddForAgent(in.U8(), delay, 0, 0, in.Id());
                else
                    AvTriggerAddCallback(in.U8(), delay, 0, 0, Noop);
                break;
            }
            case 13: {
                AvUpdate(in.F32());
                std::vector<HGrModel> list;
                AvRender(0.05f, &list, nullptr, nullptr);
                break;
            }
            case 14: {
                auto it = world.agents.find(in.Id());
                // For an unknown agent no coordinates are read, and the following bytes become the
                // next selectors.
                if (it != world.agents.end())
                    it->second.point = {in.F32(), in.F32(), in.U8() % 3, 0};
                break;
            }
            case 15: AvSetCamera({in.F32(), in.F32(), in.F32()}, {in.F32(), in.F32(), in.F32()}); break;
            case 16: AvFlagSet(in.U32() % 10, AvAgentPoint{in.F32(), in.F32(), 0, 0}); break;
            default: {
                const MathRect r = {in.F32(), in.F32(), in.F32(), in.F32()};
                std::vector<uint32_t> out;
                AvEnumInRect(r, in.U32(), &out);
                break;
            }
        }
        // Ids 0 to 4096 need 4097 slots, hence the + 1. Once false, the result stays false while
        // the remaining steps still run.
        ok = ok && AvManagerTableSize() <= kMaxAgent + 1;
    }
    AvShutdown();
    return ok && AvManagerTableSize() == 0;
}
