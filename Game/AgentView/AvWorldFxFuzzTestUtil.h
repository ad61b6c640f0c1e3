// The world objects' and effects' fuzz steps over the world double: the
// steps of the AvWorldFxFuzz target, also run by a smoke test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Runs one input from the views' start to their shut-down; false when an
// invariant broke (a mannequin past 63, a streak or an overlay left behind,
// a shadow quality past 4, a fade outside 0..1, a fitted arc that is not
// finite, a footprint index past its square's vertices, an exploration grid
// past its cap).
bool AvWorldFxFuzzOneInput(const uint8_t* data, size_t size);
// Inputs the target stopped on, kept after their mends: the smoke test runs
// them and the target seeds its corpus with them.
const std::vector<std::vector<uint8_t>>& AvWorldFxFuzzFound();
