// The test realm's quests: what the world script's game server says of the
// character's quest log and the outpost's objectives at the entry, and how
// it answers the quest requests. Five quests in three areas (a guide, one
// in the current map's group, one in the fixed group, one of flag 0x40
// without a marker point, one whose location names no map and has no
// location text; the last sent is the active one) and four objectives, one
// completed. A description request (0x12) is answered with the quest's
// description and steps, an abandon (0x11) by the quest's removal, a
// make-active request (0x14) of a quest with a marker by the current
// marker (0x52); clearing the active quest (0x13) needs no answer. Names
// are kit texts; descriptions, steps and objectives are literal texts.
// Not thread-safe: the world script holds its lock around every call.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

class TestQuests {
public:
    // The quest log and objectives a character enters with.
    std::vector<std::vector<uint8_t>> Enter();
    // The answers to a quest request (0x11 to 0x14); none for others.
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);
    static bool IsRequest(uint32_t id) { return id >= 0x11 && id <= 0x14; }

private:
    std::set<uint32_t> m_quests;
};
