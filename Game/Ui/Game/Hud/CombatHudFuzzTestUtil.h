// The combat heads-up display's fuzz steps, shared by the libFuzzer program
// (fuzz/CombatHudFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: any order of the character client's buff, morale, counter,
// bundle and statistic broadcasts and the agent view's skill, damage,
// target and agent-gone broadcasts, with any words and floats (health
// fractions and durations NaN, infinite or past their range), into the
// live effect and upkeep bars, the health and energy bars, the target
// frame, the damage monitor, the skill monitor and warm-up strip, the
// experience bar and the bundle button, with frame time moving on. Returns
// false where a check fails: the icons and monitors stay within what the
// broadcasts account for, and every bar value sent is within the bar.
#pragma once

#include <cstddef>
#include <cstdint>

bool CombatHudFuzzOneInput(const uint8_t* data, size_t size);
