// The scripted character scene of the test realm's game server.
#include "Tools/TestRealm/TestGameScene.h"

#include <cstring>

#include "Game/Net/Cli/GcGameDefs.h"

TestGameMsg& TestGameMsg::U(uint32_t value) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 4);
    memcpy(&m_bytes[at], &value, 4);
    return *this;
}

TestGameMsg& TestGameMsg::F(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return U(bits);
}

TestGameMsg& TestGameMsg::S(const std::u16string& text, unsigned units) {
    std::u16string field = text.substr(0, units - 1);
    field.resize(units, u'\0');
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 2 * units);
    memcpy(&m_bytes[at], field.data(), 2 * units);
    return *this;
}

TestGameMsg& TestGameMsg::Words(const std::vector<uint32_t>& values, unsigned room) {
    U(uint32_t(values.size()));
    for (unsigned i = 0; i < room; ++i)
        U(i < values.size() ? values[i] : 0);
    return *this;
}

std::vector<std::vector<uint8_t>> TestGameCharacterScene(TestGameSceneFacts* facts) {
    TestGameSceneFacts& f = *facts;
    std::vector<std::vector<uint8_t>> s;
    auto add = [&](const TestGameMsg& m) { s.push_back(m.Bytes()); };
    // The account: its record, a feature count and a stored unlock.
    add(TestGameMsg(0x30).S(u"Hollow Keeper", 32).U(1).U(2).U(3).U(4).U(5).U(6));
    add(TestGameMsg(0x0f).U(7).U(5).U(2));
    add(TestGameMsg(0x19).U(5).U(1).Words({11, 12}, 64));
    // Players, the own name, the own team and the character agents.
    add(TestGameMsg(0x58).U(f.ownPlayer).U(f.ownAgent).U(0x11).U(0x22).U(0x33).U(0x44).S(u"Aria Swift", 32));
    add(TestGameMsg(0x58).U(2).U(f.otherAgent).U(0).U(0).U(0).U(0).S(u"Bram", 32));
    add(TestGameMsg(0xae).S(u"Aria Swift", 32));
    add(TestGameMsg(0xf1).U(1));
    add(TestGameMsg(0x55).U(3).U(0x100480).U(0).U(0x64000000).U(0).U(0x100).U(0).U(0).S(u"Wolf", 8));
    add(TestGameMsg(0x56).U(3).Words({31, 32}, 8));
    for (uint32_t agent : {f.ownAgent, f.otherAgent, f.wolfAgent})
        add(TestGameMsg(0x70).U(agent));
    add(TestGameMsg(0xa9).U(f.wolfAgent).U(5).U(0x20000003));
    add(TestGameMsg(0x9a).U(f.wolfAgent).S(u"Grey Wolf", 32));
    // Quests: one current with a description, one completed.
    add(TestGameMsg(0x48).U(f.quest).F(10).F(20).U(0).U(40).U(0).S(u"Hunt", 8).S(u"", 8).S(u"", 8).U(3));
    add(TestGameMsg(0x4b).U(f.quest).S(u"Find the wolf", 128).S(u"Started", 128));
    add(TestGameMsg(0x4f).U(f.completedQuest).U(0).S(u"Done", 8).S(u"", 8).S(u"", 8).U(0));
    add(TestGameMsg(0x49).U(f.completedQuest));
    add(TestGameMsg(0x8c).U(f.marker).F(1).F(2).U(0).U(1).U(2).U(3).S(u"Gate", 8));
    // The explored map: 64 x 32 cells in two groups; the first sets cells 3
    // to 258, the second its first 10 cells.
    const std::vector<uint8_t> map = {3, 0, 3, 255, 0, 2, 0, 0, 9};
    std::vector<uint32_t> words((map.size() + 3) / 4);
    memcpy(words.data(), map.data(), map.size());
    add(TestGameMsg(0x8a).U(f.mapWidth).U(f.mapHeight).U(uint32_t(map.size())));
    add(TestGameMsg(0x89).Words(words, 64));
    f.exploredCells = 256 + 10;
    add(TestGameMsg(0x94).U(f.mission).U(3));
    // Events and vitals.
    add(TestGameMsg(0x9e).U(41).U(f.ownAgent).U(500));
    add(TestGameMsg(0xa1).U(33).U(f.ownAgent).F(0.5f));
    add(TestGameMsg(0x9e).U(0).U(f.wolfAgent).U(777));
    add(TestGameMsg(0xef).U(f.otherAgent).U(0x10));
    // The sheet.
    TestGameMsg stats(0xe8);
    for (uint32_t i = 0; i < 15; ++i)
        stats.U(i * 10);
    add(stats);
    add(TestGameMsg(0xf5).U(2).U(0).U(7).U(0).U(0).U(0).U(0).U(0).U(0).S(u"Hero", 8).S(u"Brave", 8));
    add(TestGameMsg(0x92).U(f.wolfAgent).U(9));
    add(TestGameMsg(0xfb).U(1).U(2));
    add(TestGameMsg(GAME_SRV_VALUE).U(f.endValue));
    return s;
}
