// The character views' deeds, results and setters under any call sequence
// over the world double: attacks, skills, attack skills, cast times,
// emotes, actions of every code, damage, status words, knock-backs, attack
// timings and stats with any floats (NaN, infinities, negative, huge) for
// agents 0, small and past the cap, and frames of any length between them;
// also the character client's view calls and relayed messages (postures,
// markers, ground effects, missiles of characters and gadgets, completions,
// look words, sounds) through the program's bridge. No abort; the
// queues drain and every record is freed at shut-down.
#include "Game/AgentView/AvCharFuzzTestUtil.h"
#include "Game/Char/CharEvent.h"
#include "Game/Main/Program/MainCharView.h"

#include <cstdlib>

namespace {

void ViewCall(uint32_t op, uint32_t agent, const uint32_t args[4], float x, float y) {
    CharViewCall call = {op, agent, {args[0], args[1], args[2], args[3]}, x, y};
    MainCharViewCall(call);
}

bool Relay(uint32_t id, const uint32_t words[], uint32_t) {
    return MainCharViewRelay(id, words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AvCharFuzzBridge bridge;
    bridge.viewCall = ViewCall;
    bridge.relay = Relay;
    if (!AvCharFuzzOneInput(data, size, bridge))
        abort();
    return 0;
}
