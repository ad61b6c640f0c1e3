// The character views' deeds, results and setters under any sequence of
// calls over the world double: the steps of the AvCharEventFuzz target, also
// run by a smoke test.
#pragma once

#include <cstddef>
#include <cstdint>

// The program's bridge from the character client to the views, when the
// target has it: an event's view call {op, agent, four words, two floats}
// and a relayed message (word 0 its id, then its fields as words).
struct AvCharFuzzBridge {
    void (*viewCall)(uint32_t op, uint32_t agent, const uint32_t args[4], float x, float y) = nullptr;
    bool (*relay)(uint32_t id, const uint32_t words[], uint32_t count) = nullptr;
};

// Runs one input from start to shut-down; false when an invariant broke (a
// queue grew without bound, records outlived the views, the global queue
// kept actions after every view went). With a bridge some steps go through
// it instead of the views' own entries.
bool AvCharFuzzOneInput(const uint8_t* data, size_t size, const AvCharFuzzBridge& bridge = {});
