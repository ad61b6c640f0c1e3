// Character-module messages of the test realm's game server: a builder that
// fills a receive row's decoded struct field by field (so a message cannot
// be built with fields its row does not have), and a scripted scene that
// gives an agent attributes, an effect, a hero, a skill bar with a recharge
// and owned skills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestCharMsg {
public:
    // A zero-filled struct of the row's full decoded size.
    explicit TestCharMsg(uint32_t id);
    TestCharMsg& U(uint32_t value);
    TestCharMsg& F(float value);
    TestCharMsg& Xy(float x, float y);
    TestCharMsg& Str(const std::u16string& text);
    // A counted array: the count field and its values (at most the room).
    TestCharMsg& Arr(const std::vector<uint32_t>& values);
    // The struct; fields not given stay 0.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    uint8_t* Next(unsigned* fieldBytes);
    std::vector<uint8_t> m_bytes;
    const uint32_t* m_def = nullptr;
    unsigned m_count = 0;
    unsigned m_field = 1;
    unsigned m_offset = 4;
};

struct TestCharModScene {
    uint32_t agent = 1000;
    uint32_t heroAgent = 2000;
    uint32_t hero = 3;
    uint32_t attrib = 0;  // an attribute of profession 1
    uint32_t skill = 0;   // a skill on the bar, recharging for 30 s
    uint32_t buffId = 7;
};
std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& scene);
