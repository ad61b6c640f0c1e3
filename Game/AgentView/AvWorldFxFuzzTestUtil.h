// The world objects' and effects' fuzz steps over the world double: the
// steps of the AvWorldFxFuzz target, also run by a smoke test.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs one input from the views' start to their shut-down; false when an
// invariant broke (a mannequin past 63, a streak or an overlay left behind,
// a shadow quality past 4, a fade outside 0..1, a fitted arc that is not
// finite).
bool AvWorldFxFuzzOneInput(const uint8_t* data, size_t size);
