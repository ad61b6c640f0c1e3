// Character-module messages of the test realm's game server: a scripted
// scene that gives an agent attributes, an effect, a hero, a skill bar with
// a recharge and owned skills, a title with its tiers, adrenaline, an
// activating skill, a skill that never recharges and a bar slot holding a
// skill id the skill table does not have; the hero's bar has hotkeys the
// server disabled and a pending use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One tier of a title: the title-text record the client keeps by tier index.
struct TestCharModTier {
    uint32_t flags = 0;  // bit 0: values in tenths
    uint32_t max = 0;    // the value that completes the tier
    std::u16string text;  // at most 7 characters, as the record holds
};

struct TestCharModScene {
    uint32_t agent = 1000;
    uint32_t heroAgent = 2000;
    uint32_t hero = 3;
    uint32_t attrib = 0;  // an attribute of profession 1
    uint32_t skill = 0;   // a skill on the bar (slots 0 and 1), recharging for 30 s in slot 0
    uint32_t buffId = 7;
    uint32_t endlessSkill = 0;     // slot 2: recharges without end
    uint32_t adrenalineSkill = 0;  // slot 3: holds `adrenaline` after a reset
    uint32_t adrenaline = 250;
    uint32_t beyondSkill = 0xfff0;  // slot 4: above the skill table, within 16 bits
    // Slot 1 is activating; the hero's slot 0 activated and ended.
    // The hero's bar: `skill` in slot 0, pending; slot 1 disabled by its own
    // message and slot 2 by the mask.
    uint32_t heroDisabledHotkey = 1;
    uint32_t heroDisabledMask = 1u << 2;
    // The title: its record names the current tier, its tiers follow by index.
    uint32_t title = 2;
    uint32_t titleValue = 1200;
    uint32_t titleTierFirst = 4;  // tier records at titleTierFirst + i
    uint32_t titleTierCurrent = 1;  // index into `tiers`
    std::vector<TestCharModTier> tiers = {
        {0, 500, u"Walker"}, {0, 2000, u"Rover"}, {1, 50000, u"Ranger"}};
};
std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& scene);
