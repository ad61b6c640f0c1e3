// The skill bar fuzz target's steps, shared by the libFuzzer program
// (fuzz/SkillBarFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: the server's bar, hotkey, recharge, adrenaline and
// disabled messages decoded by the character client's own receive rows
// into the bars of the controlled character and of a hero, the eight slots
// of each (their styles, the map kind and the held keys chosen by the
// input), presses, drags and drops on them, the skill keys of the
// controlled character, and the weapon bar's switches with the server's
// answers. Returns false where a check fails: every request the slots and
// the weapon bar send is well formed (its words and fields in range), and
// at most one weapon switch is pending.
#pragma once

#include <cstddef>
#include <cstdint>

bool SkillBarFuzzOneInput(const uint8_t* data, size_t size);
