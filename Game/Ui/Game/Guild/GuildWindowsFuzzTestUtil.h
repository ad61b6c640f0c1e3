// The guild windows' fuzz target's steps, shared by the libFuzzer program
// (fuzz/GuildWindowsFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: an open guild window fed any sequence of guild server
// messages (every receive row, fields of any value, strings of any length),
// tab changes, button presses, member menu choices, confirmations, list
// selections, typed invitations, clock steps and rebuilds, with the player
// observing or not in any map; capes of any words taken into the tabard
// editor's design, stepped and randomised; and the registrar's
// registration page and tabard editor given keys into the name and tag,
// clicks on every button and arrow, colour cells and emblems of any index,
// capes of any words into each picker, gold changes and replies of any
// reason. Returns false where a check fails: every guild request that goes
// out has its row's size, and every cape word the design gives back or the
// editor sends is in its range.
#pragma once

#include <cstddef>
#include <cstdint>

bool GuildWindowsFuzzOneInput(const uint8_t* data, size_t size);
