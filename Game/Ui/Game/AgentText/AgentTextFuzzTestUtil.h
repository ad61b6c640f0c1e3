// The texts over agents' fuzz target's steps, shared by the libFuzzer
// program (fuzz/AgentTextFuzz.cpp) and the smoke test that runs them on
// seeded random inputs: crowds of texts of any finite rectangle swept
// apart, texts of any size placed in views of any size, fades at any
// distance (infinities and NaN too), and name tags on the recording
// back-end made from label records of any agent, layer and colour (with
// the agent views' own text styles) whose names and descriptions are
// server names of any UTF-16 units (cleaned and coded as the character
// views code them), given new records, placed at any anchor and distance
// each frame, destroyed and made again. Returns false where a check fails:
// the sweep moves no shown text down or sideways, leaves hidden ones alone
// and leaves no two shown texts overlapping; a placed text is held inside
// its view; every fade is within 0.55 to 1; every tag is counted; a shown
// tag's rectangle is a number and its opacity its fade's.
#pragma once

#include <cstddef>
#include <cstdint>

bool AgentTextFuzzOneInput(const uint8_t* data, size_t size);
