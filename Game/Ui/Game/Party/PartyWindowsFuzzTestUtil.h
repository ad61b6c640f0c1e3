// The party windows' fuzz target's steps, shared by the libFuzzer program
// (fuzz/PartyWindowsFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: an open party window, made in an outpost or a game map,
// observing or not, fed the party and guild clients' fuzz steps (any
// message of their receive rows, any call of their entry points; see
// Game/Party/PartyFuzzStepsTestUtil.h) mixed with the player's actions on
// the window (the target action and its confirmation, row selections in
// each roster, the remove, leave, accept and decline buttons, typed
// invitations and invite clicks, the kick and invite rules on any
// selection), maps of any kind, flags, type and party size, clock steps and
// rebuilds of the window. Returns false where a check fails: every request
// has a party or guild send row's size, and none goes out while the fake
// connection is detached, that is, outside the player's actions and the
// clients' requests (a window never sends on a server message, a map
// change, a clock step or its own creation).
#pragma once

#include <cstddef>
#include <cstdint>

bool PartyWindowsFuzzOneInput(const uint8_t* data, size_t size);
