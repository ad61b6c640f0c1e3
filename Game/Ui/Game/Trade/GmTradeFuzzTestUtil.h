// The trade window fuzz target's steps, shared by the libFuzzer program
// (fuzz/TradeWindowFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: the player's actions (View, Modify with any gold, Cancel,
// Accept, items put in and taken out of the own cart, gold changes), the
// server's answers, the partner's messages, the lock and offered items
// that leave the inventory, in any order, against the trade window's state
// over the trade client stand-in. Returns false where a check fails: a
// request started while another was in flight, a state outside the table,
// or a request in flight that the window does not know of.
#pragma once

#include <cstddef>
#include <cstdint>

bool TradeWindowFuzzOneInput(const uint8_t* data, size_t size);
