// The outpost's talking character (realm option -npctalk): a villager who
// stands ahead of the spawn point and answers the player's interaction
// (0x39 naming her) with her greeting, and the player's dialogue answer
// (0x3b) with the page it leads to. A page reaches the client as the
// character client's receive rows give it: the coded text in pieces of at
// most 121 units (0x7f, one string field of 122 units with its end), then the speech
// message naming the speaker (0x80), which shows the pieces joined. The
// pages' markup holds the choices; "<a=128>" closes the window without an
// answer. With her buttons (realm option -npcbuttons) the greeting is
// followed by the server's answer buttons (0x7d, after the speech message,
// so the window they join is open): a skill to learn, two pages to read
// (one the client knows, one it does not) and a button of the bottom row;
// then every answer but the onward one leads to an empty text, which ends
// the talk. The realm logs every request it answers as "TestGame: npc ...".
// Not thread-safe: the world script's lock guards it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestWorldNpcFacts {
    uint32_t agent = 310;
    uint32_t classId = 6;
    std::u16string name = u"Wenna Flaxmoor";
    // From the spawn point: ahead of it, where the follow camera shows her.
    float offset[2] = {420.0f, 0.0f};
    // The answer value of the greeting's choice that leads to the second
    // page.
    uint32_t onward = 3;
    // The server's answer buttons after the greeting.
    bool buttons = false;
};

// An answer button the server sends: icon kind, label (literal), answer
// value, param (the skill of icon 27, the page's URL id of icon 28).
struct TestNpcButton {
    uint32_t icon;
    std::u16string label;
    uint32_t value;
    uint32_t param;
};

// Class flags that make a character of the own team an ally who talks: a
// click only makes her the target, the interact key talks with her.
constexpr uint32_t TEST_NPC_CLASS_FLAGS = 0x20;
// The units of one text piece (0x7f) without its end.
constexpr size_t TEST_NPC_PIECE_UNITS = 121;
// The units of an answer button's label (0x7d) without its end.
constexpr size_t TEST_NPC_LABEL_UNITS = 127;

class TestWorldNpc {
public:
    explicit TestWorldNpc(const TestWorldNpcFacts& facts = {}) : m_facts(facts) {}
    const TestWorldNpcFacts& Facts() const { return m_facts; }

    // The pages as literal markup (the realm codes them as text 8).
    static const std::u16string& Greeting();
    static const std::u16string& SecondPage();
    // The answer buttons in the order they are sent.
    static const std::vector<TestNpcButton>& Buttons();
    std::vector<uint8_t> ButtonMsg(const TestNpcButton& button) const;
    // A page as the server sends it: its pieces, then the speech message.
    std::vector<std::vector<uint8_t>> Page(const std::u16string& markup) const;
    // The character's class as the entry sends it (0x55): a figure whose
    // flags make her one to talk with. Her agent is of the player's team.
    std::vector<uint8_t> ClassSet() const;
    // 0x39 {id, agent, call} and 0x3b {id, value}: the pages they lead to
    // (none for another agent, an unknown value or a short message).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);
    static bool IsRequest(uint32_t id) { return id == 0x39 || id == 0x3b; }

private:
    TestWorldNpcFacts m_facts;
    bool m_talking = false;
};
