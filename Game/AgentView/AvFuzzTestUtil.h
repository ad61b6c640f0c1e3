// The agent views' API under any sequence of calls over the world double:
// the steps of the AvViewApiFuzz target, also run by a smoke test.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs one input from start to shut-down; false when an invariant broke
// (the view table grew past the world's largest agent id).
bool AvFuzzOneInput(const uint8_t* data, size_t size);
