// The dialogue window fuzz target's steps, shared by the libFuzzer program
// (fuzz/NpcDialogueFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: dialogues of characters, gadgets and unknown kinds opened,
// replaced and closed; server buttons of any icon, value, param and label
// up to 128 units; choices of the text's markup; clicks on answers and
// bottom-row buttons, hovers, page prompts that end either way, and
// layout passes, in any order. Returns false where a check fails: a window
// sent more than one answer, or a page outside the URL table was opened.
#pragma once

#include <cstddef>
#include <cstdint>

bool NpcDialogueFuzzOneInput(const uint8_t* data, size_t size);
