// The inventory windows' fuzz target's steps, shared by the libFuzzer
// program (fuzz/InventoryEventFuzz.cpp) and the smoke test that runs them
// on seeded random inputs: item-client broadcasts with any bag and slot
// numbers in any order, the fake item client changing under the windows
// (items and bags coming and going), and the player's clicks, double
// clicks, drags and drops of any code and item on any slot of the open
// inventory, all-bags, auxiliary, storage, salvage and upgrade windows,
// their buttons, questions and amount dialogs, with gold of any amount.
// Returns false where a check fails: a request that names an item the fake
// client does not hold, or a gold move that makes or loses gold (a wrapped
// amount). An assertion ends the run on its own.
#pragma once

#include <cstddef>
#include <cstdint>

bool InventoryEventFuzzOneInput(const uint8_t* data, size_t size);
