// The skill list fuzz target's steps, shared by the libFuzzer program
// (fuzz/SkillListFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: list operations (add, remove, select with any skill ids,
// any sort and view values, agent, pref type and profession changes, group
// toggles, layout passes that make the open groups' entry frames) and the
// capture, tome and placement windows made from
// server-shaped records (any counts including 0, any ids, any professions).
// Returns false where a check fails: after every regrouping the list still
// holds every copy it was given.
#pragma once

#include <cstddef>
#include <cstdint>

bool SkillListFuzzOneInput(const uint8_t* data, size_t size);
