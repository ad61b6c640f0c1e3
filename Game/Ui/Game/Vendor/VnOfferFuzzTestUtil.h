// The service pages' fuzz target's steps, shared by the libFuzzer program
// (fuzz/VendorOfferFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: one page of the trader, collector, crafter, trainer and
// unlock services made from a server-shaped offer (any item ids and counts,
// any trophy, trader kind, trade unit and skill pairs) over a fake item
// client whose items have any types, flags, elements, quantities and
// formulas, then fed any sequence of the pages' broadcasts (trader lists
// and quotes, transaction replies for any service and reason, hero, item
// and skill lists with any ids, item and gold broadcasts, statistics, skill
// broadcasts) and of button presses and list choices. Returns false where a
// check fails: the pages send no item request naming more than sixteen
// stacks, and none for an item the client does not hold.
#pragma once

#include <cstddef>
#include <cstdint>

bool VnOfferFuzzOneInput(const uint8_t* data, size_t size);
