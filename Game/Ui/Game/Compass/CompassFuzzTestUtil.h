// The compass fuzz target's steps, shared by the libFuzzer program
// (fuzz/CompassFuzz.cpp) and the smoke test that runs them on seeded random
// inputs: compasses of any size on the recording back-end fed the party's
// pings of any point and colour, the server's shared points of any value
// (infinities and NaN too), the game view's private messages (key commands,
// drops, world points, routes of any points, flag questions) with any
// values, measures and hit tests of any size and point, agents coming,
// going and moving anywhere, the camera turning any way (straight down too),
// the lock and observer mode switched, frames of any length, compasses made
// and destroyed; and the player's presses, moves, drops and leaving over
// the rims' flag buttons and the discs, heroes' flag points for heroes and
// strangers, the heroes, the map and the party changing, party members'
// knots of any sender, stroke and value, and markers of any id, point and
// flags placed, moved and removed.
// Returns false where a check fails: no more than eight pings show, no
// agent has more dots than the dot groups, every flag placed in the world
// is flag 0 to 7, a flag request goes for the party or one of the player's
// heroes on a game map only, the mode and the lit button stay within the
// flags, the ribbon within 16-bit indices, no more markers drawn than
// placed, and nothing drawn holds a NaN.
#pragma once

#include <cstddef>
#include <cstdint>

bool CompassFuzzOneInput(const uint8_t* data, size_t size);
