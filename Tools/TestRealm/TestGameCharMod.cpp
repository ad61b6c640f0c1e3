// Character-module messages of the test realm's game server.
#include "Tools/TestRealm/TestGameCharMod.h"

#include "Tools/TestRealm/TestCharMsg.h"

std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& s) {
    const uint32_t a = s.agent;
    const uint32_t h = s.heroAgent;
    std::vector<std::vector<uint8_t>> script = {
        TestCharMsg(0xb6).U(a).U(1).U(0).U(0).Data(),
        TestCharMsg(0x37).U(a).U(10).U(30).Data(),
        TestCharMsg(0x3b).U(a).U(s.attrib).U(2).U(3).Data(),
        TestCharMsg(0x40).U(a).U(s.heroAgent).U(s.skill).U(0).U(s.buffId).Data(),
        TestCharMsg(0x72).U(s.hero).U(20).U(1).U(2).U(3).U(4).U(5).U(0).Data(),
        TestCharMsg(0x71).U(s.hero).U(s.heroAgent).U(1).U(2).Data(),
        TestCharMsg(0x65).U(s.heroAgent).XY(12.5f, -3.0f).U(1).Data(),
        TestCharMsg(0xd9)
            .U(a)
            .N({s.skill, s.skill, s.endlessSkill, s.adrenalineSkill, s.beyondSkill})
            .N({0, 1, 0, 0, 0})
            .U(1)
            .Data(),
        TestCharMsg(0xe4).U(a).U(s.skill).U(0).U(30).Data(),
        TestCharMsg(0xdb).U(s.skill).U(2).Data(),
        // Never recharges: the endless recharge of slot 2.
        TestCharMsg(0xe6).U(a).U(s.endlessSkill).U(0).Data(),
        // Adrenaline: a reset of the whole bar, then slot 3's value.
        TestCharMsg(0xcf).U(a).Data(),
        TestCharMsg(0xd0).U(a).U(s.adrenalineSkill).U(0).U(s.adrenaline).Data(),
        // Slot 1 activating.
        TestCharMsg(0x67).U(a).U(s.skill).U(1).Data(),
        // The hero's bar, its disabled hotkeys, an activation that ended and
        // a pending use.
        TestCharMsg(0xd9).U(h).N({s.skill, s.endlessSkill, s.adrenalineSkill}).N({0, 0, 0}).U(1).Data(),
        TestCharMsg(0x64).U(h).U(s.heroDisabledMask).Data(),
        TestCharMsg(0x63).U(h).U(s.heroDisabledHotkey).U(1).Data(),
        TestCharMsg(0x67).U(h).U(s.skill).U(0).Data(),
        TestCharMsg(0x68).U(h).Data(),
        TestCharMsg(0xe3).U(h).U(s.skill).U(0).Data(),
    };
    // The title's tiers, then its record: values[1] the title's value,
    // values[2] the current tier's record, values[3] the number of tiers.
    for (size_t i = 0; i < s.tiers.size(); ++i)
        script.push_back(TestCharMsg(0xf2)
                             .U(s.titleTierFirst + uint32_t(i))
                             .U(s.tiers[i].flags)
                             .U(s.tiers[i].max)
                             .S(s.tiers[i].text)
                             .Data());
    script.push_back(TestCharMsg(0xf5)
                         .U(s.title)
                         .U(0)
                         .U(s.titleValue)
                         .U(s.titleTierFirst + s.titleTierCurrent)
                         .U(uint32_t(s.tiers.size()))
                         .U(0)
                         .U(0)
                         .U(0)
                         .U(0)
                         .S(u"Roads")
                         .S(u"Miles")
                         .Data());
    return script;
}
