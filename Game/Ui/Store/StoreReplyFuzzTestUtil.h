// The store's fuzz target's steps, shared by the libFuzzer program
// (fuzz/StoreReplyFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: an open store frame fed any sequence of shop replies (init,
// catalogue and checkout records of any values and lengths, prices that are
// no numbers or endless included), cart changes the pages could make,
// quantities of any size, text reloads (the regional swap), the game's
// leave, clicks on any of its controls and their children, frame preparation
// and time. Returns false where a check fails: the cart's currency always
// indexes its four-currency arrays.
#pragma once

#include <cstddef>
#include <cstdint>

bool StoreReplyFuzzOneInput(const uint8_t* data, size_t size);
