// The character views' deeds, results and setters under any sequence of
// calls over the world double: the steps of the AvCharEventFuzz target, also
// run by a smoke test.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs one input from start to shut-down; false when an invariant broke (a
// queue grew without bound, records outlived the views, the global queue
// kept actions after every view went).
bool AvCharFuzzOneInput(const uint8_t* data, size_t size);
