// The composite fuzz target's steps, shared by the libFuzzer program
// (fuzz/CompositeDataFuzz.cpp) and the smoke test that runs them on seeded
// inputs. The input's first part is the composite data file (a u16 length,
// then that many bytes); the rest is a list of steps over the parsed tables
// on the recording model layer: player and monster composites created from
// appearance words and composite ids, item records the server might send
// (composite ids, dyes and tints, link-model files), equipment slots in and
// out of range, armour by composite id, appearance changes, visibility
// masks, tabards and team colours, the current composite, summaries, item
// icons, models of items on the ground and the data queries. Returns false
// where a check fails: no call on a model the composites closed or never
// had, a summary of at most five pieces, no geometry list longer than a
// composite holds, and every model closed once every composite is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

bool CompositeDataFuzzOneInput(const uint8_t* data, size_t size);

// An input of the file and steps, in the layout above.
std::vector<uint8_t> CompositeFuzzInput(const std::vector<uint8_t>& file, const std::vector<uint8_t>& steps);
