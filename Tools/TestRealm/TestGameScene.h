// A scripted character scene the test realm's game server can send after
// its world start: the account record and features, two players and their
// agents, a non-player class with a displayed member, quests, a map marker,
// an explored-map transfer, mission completion, character events, vitals,
// statistics and titles, ended by a reported value so the client knows the
// scene has arrived. Messages are structs in their decoded form (u32 id,
// then every field as the row gives it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds one decoded message: integers of any width take a word, a point
// two, a string its field's units, an array its count then its room.
class TestGameMsg {
public:
    explicit TestGameMsg(uint32_t id) { U(id); }
    TestGameMsg& U(uint32_t value);
    TestGameMsg& F(float value);
    TestGameMsg& S(const std::u16string& text, unsigned units);
    TestGameMsg& Words(const std::vector<uint32_t>& values, unsigned room);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

struct TestGameSceneFacts {
    uint32_t ownPlayer = 1;
    uint32_t ownAgent = 100;
    uint32_t otherAgent = 101;
    uint32_t wolfAgent = 200;
    uint32_t quest = 12;
    uint32_t completedQuest = 13;
    uint32_t marker = 4;
    uint32_t mapWidth = 64;
    uint32_t mapHeight = 32;
    uint32_t exploredCells = 0;  // set cells of the transfer
    uint32_t mission = 5;
    uint32_t endValue = 4242;
};

std::vector<std::vector<uint8_t>> TestGameCharacterScene(TestGameSceneFacts* facts);
