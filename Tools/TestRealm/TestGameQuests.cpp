// The test realm's quests (see TestGameQuests.h).
#include "Tools/TestRealm/TestGameQuests.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSrv.h"

#include <string>

namespace {

constexpr uint32_t MSG_QUEST_ADD = 0x48, MSG_QUEST_ADD_NO_MARKER = 0x4f, MSG_QUEST_DESC = 0x4b;
constexpr uint32_t MSG_QUEST_REMOVE = 0x51, MSG_QUEST_MARKER_CURRENT = 0x52;
constexpr uint32_t MSG_OBJECTIVE_ADD = 0xba, MSG_OBJECTIVE_DONE = 0xbb;
constexpr uint32_t CLI_QUEST_ABANDON = 0x11, CLI_QUEST_DESCRIBE = 0x12, CLI_QUEST_CLEAR = 0x13,
                   CLI_QUEST_ACTIVE = 0x14;
constexpr unsigned NAME_UNITS = 8, TEXT_UNITS = 128;
constexpr uint32_t MAP_NONE = 877;
// The map the located quests name and their markers stand on.
constexpr uint32_t LOCATION_MAP = 1;

// A kit text by id: one value word (ids below 0x7F00).
std::u16string KitText(uint32_t id) {
    return std::u16string(1, char16_t(0x100 + id));
}

struct Quest {
    uint32_t id;
    uint32_t area, name, location;  // kit texts; 0: none
    uint32_t flags;
    bool marker;
    uint32_t locationMap;
    const char16_t* description;
    const char16_t* steps;
};

// The areas (31001 Saltmarsh Reach, 31002 Fenward Hollow, 31003 Lantern
// Quay) and the quests' names (31004 to 31008), the location 31009.
const Quest kQuests[] = {
    {2, 31001, 31005, 31009, 0x4, true, LOCATION_MAP, u"The heron keeps a feather for those who ask kindly.",
     u"{s}Find the heron{s}Ask for the feather"},
    {3, 31002, 31006, 0, 0x40, false, MAP_NONE, u"The hollow's lanterns went dark one by one.",
     u"{sc}Fetch oil{s}Light the lanterns"},
    {4, 31003, 31007, 0, 0x20, true, MAP_NONE, u"The ferryman wants his toll in fish.", u"Pay the toll"},
    {5, 31003, 31008, 31009, 0x10, true, LOCATION_MAP, u"Someone must watch the beacon tonight.",
     u"{s}Climb the tower{s}Watch till dawn"},
    {1, 31001, 31004, 0, 0, true, MAP_NONE, u"The thatcher needs reeds before the rains.",
     u"{s}Find the wolf{sc}Report back{s}Return"},
};

const char16_t* const kObjectives[] = {u"Light the harbour beacon", u"Count the moored boats",
                                       u"Speak with the harbourmaster", u"Chase the gulls off the nets"};

const Quest* Find(uint32_t id) {
    for (const Quest& q : kQuests)
        if (q.id == id)
            return &q;
    return nullptr;
}

std::vector<uint8_t> Add(const Quest& q) {
    const std::u16string location = q.location ? KitText(q.location) : std::u16string();
    if (!q.marker)
        return TestGameMsg(MSG_QUEST_ADD_NO_MARKER)
            .U(q.id)
            .U(q.flags)
            .S(KitText(q.area), NAME_UNITS)
            .S(KitText(q.name), NAME_UNITS)
            .S(location, NAME_UNITS)
            .U(q.locationMap)
            .Bytes();
    // The marker stands a little way from the outpost's spawn point.
    return TestGameMsg(MSG_QUEST_ADD)
        .U(q.id)
        .F(400.0f + 100.0f * float(q.id))
        .F(-300.0f)
        .U(0)
        .U(LOCATION_MAP)
        .U(q.flags)
        .S(KitText(q.area), NAME_UNITS)
        .S(KitText(q.name), NAME_UNITS)
        .S(location, NAME_UNITS)
        .U(q.locationMap)
        .Bytes();
}

uint32_t QuestOf(const std::vector<uint8_t>& msg) {
    return msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestQuests::Enter() {
    std::vector<std::vector<uint8_t>> out;
    m_quests.clear();
    for (const Quest& q : kQuests) {
        out.push_back(Add(q));
        m_quests.insert(q.id);
    }
    for (uint32_t i = 0; i < std::size(kObjectives); ++i)
        out.push_back(TestGameMsg(MSG_OBJECTIVE_ADD).U(i + 1).U(1).S(TestGameChatCoded(kObjectives[i]), TEXT_UNITS).Bytes());
    out.push_back(TestGameMsg(MSG_OBJECTIVE_DONE).U(2).Bytes());
    return out;
}

std::vector<std::vector<uint8_t>> TestQuests::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    const uint32_t quest = QuestOf(msg);
    const Quest* q = m_quests.count(quest) ? Find(quest) : nullptr;
    switch (id) {
    case CLI_QUEST_ABANDON:
        if (!q)
            return {};
        LogWrite(LOG_DEBUG, "TestGame: quest %u abandoned", quest);
        m_quests.erase(quest);
        return {TestGameMsg(MSG_QUEST_REMOVE).U(quest).Bytes()};
    case CLI_QUEST_DESCRIBE:
        if (!q)
            return {};
        LogWrite(LOG_DEBUG, "TestGame: quest %u described", quest);
        return {TestGameMsg(MSG_QUEST_DESC)
                    .U(quest)
                    .S(TestGameChatCoded(q->description), TEXT_UNITS)
                    .S(TestGameChatCoded(q->steps), TEXT_UNITS)
                    .Bytes()};
    case CLI_QUEST_CLEAR:
        LogWrite(LOG_DEBUG, "TestGame: active quest cleared");
        return {};
    case CLI_QUEST_ACTIVE:
        if (!q)
            return {};
        LogWrite(LOG_DEBUG, "TestGame: quest %u made active", quest);
        if (!q->marker)
            return {};
        return {TestGameMsg(MSG_QUEST_MARKER_CURRENT)
                    .U(quest)
                    .F(400.0f + 100.0f * float(quest))
                    .F(-300.0f)
                    .U(0)
                    .U(LOCATION_MAP)
                    .Bytes()};
    default:
        return {};
    }
}
