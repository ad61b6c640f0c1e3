// Character-module messages of the test realm's game server.
#include "Tools/TestRealm/TestGameCharMod.h"

#include "Tools/TestRealm/TestCharMsg.h"

std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& s) {
    const uint32_t a = s.agent;
    return {
        TestCharMsg(0xb6).U(a).U(1).U(0).U(0).Data(),
        TestCharMsg(0x37).U(a).U(10).U(30).Data(),
        TestCharMsg(0x3b).U(a).U(s.attrib).U(2).U(3).Data(),
        TestCharMsg(0x40).U(a).U(s.heroAgent).U(s.skill).U(0).U(s.buffId).Data(),
        TestCharMsg(0x72).U(s.hero).U(20).U(1).U(2).U(3).U(4).U(5).U(0).Data(),
        TestCharMsg(0x71).U(s.hero).U(s.heroAgent).U(1).U(2).Data(),
        TestCharMsg(0x65).U(s.heroAgent).XY(12.5f, -3.0f).U(1).Data(),
        TestCharMsg(0xd9).U(a).N({s.skill, s.skill}).N({0, 1}).U(1).Data(),
        TestCharMsg(0xe4).U(a).U(s.skill).U(0).U(30).Data(),
        TestCharMsg(0xdb).U(s.skill).U(2).Data(),
    };
}
