// libFuzzer target for the gadget messages: the input is a run of steps
// {u8 selector, 24 bytes}; the selector picks one of the 15 messages (its
// decoded struct filled from the bytes, strings without terminators
// included) or an agent's creation, appearance or disappearance. World hooks
// that accept everything stand in for the views and props. After each run
// the client is reset.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Game/Gadget/GdCli.h"

namespace {

bool Setup() {
    FrameRootCreate();
    GadgetWorldApi w;
    w.viewCreate = [](uint32_t) {};
    w.viewSetColor = [](uint32_t, const float*) {};
    w.propSetColorAdjust = [](uint32_t, const float*) {};
    w.propPlaySequence = [](uint32_t, uint32_t, uint32_t) {};
    w.teamValid = [](uint32_t team) { return team < 4; };
    GadgetSetWorldApi(w);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    constexpr size_t STEP = 25;
    // Room for the largest decoded gadget message, refilled for each step.
    std::vector<uint8_t> msg(512);
    for (size_t at = 0; at + STEP <= size; at += STEP) {
        const uint8_t selector = data[at];
        const uint8_t* bytes = data + at + 1;
        uint32_t words[6];
        memcpy(words, bytes, sizeof(words));
        const unsigned pick = selector % 18;
        if (pick == 15) {
            GadgetCliAgentCreate(words[0] & 0xff, words[1] & 0xff);
            continue;
        }
        if (pick == 16 || pick == 17) {
            GadgetCliAgentEvent(words[0] & 0xff, pick - 16);
            continue;
        }
        // Small ids so that messages meet the agents and types made above;
        // the high selector bit lets large values through.
        for (uint32_t& w : words)
            if (!(selector & 0x80))
                w &= 0xff;
        for (size_t i = 0; i < msg.size(); i += 4)
            memcpy(&msg[i], &words[(i / 4) % 6], 4);
        const uint32_t id = GD_MSG_TYPE + pick;
        memcpy(msg.data(), &id, 4);
        GadgetCliRecv(msg.data(), nullptr);
        (void)GdCliGetName(words[0]);
    }
    GadgetCliReset();
    return 0;
}
