// The compass fuzz target's steps, shared by the libFuzzer program
// (fuzz/CompassFuzz.cpp) and the smoke test that runs them on seeded random
// inputs: compasses of any size on the recording back-end fed the party's
// pings of any point and colour, the server's shared points of any value
// (infinities and NaN too), the game view's private messages (key commands,
// drops, world points, flag questions) with any values, measures and hit
// tests of any size and point, agents coming, going and moving anywhere,
// the camera turning any way (straight down too), the lock and observer
// mode switched, frames of any length, and compasses made and destroyed.
// Returns false where a check fails: no more than eight pings show, no
// agent has more dots than the dot groups, every flag placed is flag 0, the
// flag questions answer "none", and nothing drawn holds a NaN.
#pragma once

#include <cstddef>
#include <cstdint>

bool CompassFuzzOneInput(const uint8_t* data, size_t size);
