// The test realm's attributes (see TestGameAttribs.h).
#include "Tools/TestRealm/TestGameAttribs.h"

#include "Base/Rtl/Log.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstSkill.h"
#include "Tools/TestRealm/TestCharMsg.h"

#include <cstring>

namespace {

// Holds one agent's attribute levels and unspent points and turns them into decoded message
// structs. The constructor picks the attributes, Enter reports the whole state, and Answer applies
// one raise or lower to the same levels and points that Enter reads. The picked order is kept
// beside the level map, so messages follow the order of picking and not the map's key order.
constexpr uint32_t kProfession = 1;
constexpr unsigned kAttribs = 3;
constexpr uint32_t MSG_PROFESSIONS = 0xb6, MSG_ATTRIB_CREATE = 0x37, MSG_ATTRIB_POINTS = 0x38,
                   MSG_ATTRIB_ONE = 0x3b, MSG_ATTRIB_CONFIRM = 0x36;
constexpr uint32_t CLI_LOWER = 0x0e;

}  // namespace

TestAttribs::TestAttribs(uint32_t agent) : m_agent(agent) {
    // The profession's first attributes that are not its primary one, the
    // first at level 2 and the others at 0.
    unsigned cursor = 0;
    // The count is tested before the call, so nothing more is enumerated after the third pick; a
    // value of CHAR_ATTRIBS or above ends the list early.
    for (uint32_t a; m_order.size() < kAttribs && (a = ConstAttribEnumProfession(kProfession, &cursor)) < CHAR_ATTRIBS;)
        if (!ConstAttribIsPrimary(a)) {
            // Must come before the push_back: the still empty order is what marks the first pick.
            m_levels[a] = m_order.empty() ? 2 : 0;
            m_order.push_back(a);
        }
}

int32_t TestAttribs::Level(uint32_t attrib) const {
    const auto it = m_levels.find(attrib);
    // -1 tells an attribute the character lacks from one held at level 0.
    return it == m_levels.end() ? -1 : it->second;
}

std::vector<std::vector<uint8_t>> TestAttribs::Enter() {
    std::vector<std::vector<uint8_t>> out = {
        TestCharMsg(MSG_PROFESSIONS).U(m_agent).U(kProfession).U(0).U(0).Data(),
        TestCharMsg(MSG_ATTRIB_CREATE).U(m_agent).U(uint32_t(m_points)).U(uint32_t(kPoints)).Data(),
    };
    for (uint32_t a : m_order)
        out.push_back(TestCharMsg(MSG_ATTRIB_ONE).U(m_agent).U(a).U(uint32_t(m_levels[a])).U(uint32_t(m_levels[a])).Data());
    return out;
}

std::vector<std::vector<uint8_t>> TestAttribs::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    if (!IsRequest(id))
        return {};
    uint32_t words[4] = {};
    // Four words are needed: id, agent, sequence, attribute. A shorter message gets no
    // confirmation and does not count as refused; bytes past the fourth word are ignored.
    if (msg.size() < sizeof(words)) {
        LogWrite(LOG_ERROR, "TestGame: attribute request 0x%02x of %zu bytes; dropped", id, msg.size());
        return {};
    }
    memcpy(words, msg.data(), sizeof(words));
    const uint32_t agent = words[1], sequence = words[2], attrib = words[3];
    const auto confirm = TestCharMsg(MSG_ATTRIB_CONFIRM).U(agent).U(sequence).Data();
    const auto it = m_levels.find(attrib);
    // Null for another agent or an attribute not held, which sends both to the refusal below.
    int32_t* level = agent == m_agent && it != m_levels.end() ? &it->second : nullptr;
    bool made = false;
    if (level && id == CLI_LOWER && *level > 0) {
        // The refund is looked up by the level being left, so it must be read before the
        // decrement: lowering 3 to 2 refunds the entry for 3.
        m_points += CharDataAttribRefund(unsigned(*level));
        --*level;
        made = true;
    } else if (level && id != CLI_LOWER && *level < kCap && m_points >= CharDataAttribCost(unsigned(*level))) {
        // The cost too goes by the old level: raising 2 to 3 pays the entry for 2. With a cap of
        // 4, level 3 can still rise and level 4 is refused.
        m_points -= CharDataAttribCost(unsigned(*level));
        ++*level;
        made = true;
    }
    if (!made) {
        ++m_refused;
        LogWrite(LOG_DEBUG, "TestGame: attribute %u of agent %u not %s", attrib, agent, id == CLI_LOWER ? "lowered" : "raised");
        return {confirm};
    }
    LogWrite(LOG_DEBUG, "TestGame: attribute %u of agent %u %s to %d", attrib, agent, id == CLI_LOWER ? "lowered" : "raised",
             *level);
    return {
        TestCharMsg(MSG_ATTRIB_ONE).U(agent).U(attrib).U(uint32_t(*level)).U(uint32_t(*level)).Data(),
        TestCharMsg(MSG_ATTRIB_POINTS).U(agent).U(uint32_t(m_points)).Data(),
        confirm,
    };
}
