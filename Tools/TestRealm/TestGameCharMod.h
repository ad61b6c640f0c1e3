// Character-module messages of the test realm's game server: a scripted
// scene that gives an agent attributes, an effect, a hero, a skill bar with
// a recharge and owned skills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestCharModScene {
    uint32_t agent = 1000;
    uint32_t heroAgent = 2000;
    uint32_t hero = 3;
    uint32_t attrib = 0;  // an attribute of profession 1
    uint32_t skill = 0;   // a skill on the bar, recharging for 30 s
    uint32_t buffId = 7;
};
std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& scene);
