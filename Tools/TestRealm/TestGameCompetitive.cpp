// The test realm's competitive map (see TestGameCompetitive.h).
#include "Tools/TestRealm/TestGameCompetitive.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Game/Account/AcctCli.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

constexpr uint32_t MSG_PROFESSIONS = 0xb6;
constexpr uint32_t MSG_UNLOCK_PENDING = 0x1a, MSG_UNLOCK_COMMIT = 0x1b;
constexpr uint32_t MSG_SCORE_SET = 0x1a5;
// The score table: values gathered (up to 64 a message), then a table of
// slices or one more slice, of the columns of the mask.
constexpr uint32_t MSG_SCORE_VALUES = 0xbe, MSG_SCORE_TABLE = 0xc0, MSG_SCORE_SLICE = 0xc1;
constexpr unsigned SCORE_VALUES_ROOM = 64;
constexpr uint32_t SCORE_TEAMS_MASK = 0x3;
constexpr uint32_t MSG_OBSERVE_GAME = 0x19c, MSG_OBSERVE_COMMIT = 0x19d;
constexpr unsigned SCORE_TEXT_UNITS = 122, TEAM_NAME_UNITS = 48;
// A score line's flag: its timer runs from the line's arrival.
constexpr uint32_t SCORE_TIMER = 0x2;
// A team's first byte: shown (bit 0) without a tabard (bit 1 clear).
constexpr uint32_t TEAM_SHOWN = 0x1;
// The unlock's value: unlocked for the account.
constexpr uint32_t UNLOCK_VALUE = 1;

}  // namespace

std::vector<uint32_t> TestCompetitive::SliceValues(uint32_t slice) const {
    return {10 + 12 * slice, 3 * slice, slice, 8 + 9 * slice, 2 * slice, slice / 2};
}

std::vector<std::vector<uint8_t>> TestCompetitive::Tick(unsigned ticks) {
    if (!m_facts.sliceTicks || ticks % m_facts.sliceTicks)
        return {};
    const uint32_t slice = m_slices++;
    return {TestGameMsg(MSG_SCORE_VALUES).Words(SliceValues(slice), SCORE_VALUES_ROOM).Bytes(),
            TestGameMsg(MSG_SCORE_SLICE).U(slice).U(SCORE_TEAMS_MASK).Bytes()};
}

std::vector<std::vector<uint8_t>> TestCompetitive::Enter() {
    const TestCompetitiveFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> out;
    out.push_back(TestGameMsg(MSG_PROFESSIONS).U(f.agent).U(f.primary).U(0).U(0).Bytes());
    for (uint32_t unlock : f.unlocks)
        out.push_back(
            TestGameMsg(MSG_UNLOCK_PENDING).U(unlock).Words({UNLOCK_VALUE}, ACCOUNT_UNLOCK_VALUES_MAX).Bytes());
    out.push_back(TestGameMsg(MSG_UNLOCK_COMMIT).Bytes());
    // {index, flags, limit, label, label colour, second line, its colour,
    // icon, team colour}
    for (size_t i = 0; i < f.scores.size(); ++i) {
        const TestCompetitiveScore& s = f.scores[i];
        out.push_back(TestGameMsg(MSG_SCORE_SET)
                          .U(uint32_t(i))
                          .U(s.limitMs ? SCORE_TIMER : 0)
                          .U(s.limitMs)
                          .S(TestGameChatCoded(s.label), SCORE_TEXT_UNITS)
                          .U(s.labelColor)
                          .S(u"", SCORE_TEXT_UNITS)
                          .U(0)
                          .U(s.icon)
                          .U(s.teamColor)
                          .Bytes());
    }
    // The history so far: for each column of the mask its slices in order,
    // three values each.
    std::vector<uint32_t> values;
    for (uint32_t team = 0; team < 2; ++team)
        for (uint32_t slice = 0; slice < f.historySlices; ++slice) {
            const std::vector<uint32_t> both = SliceValues(slice);
            values.insert(values.end(), both.begin() + 3 * team, both.begin() + 3 * team + 3);
        }
    for (size_t at = 0; at < values.size(); at += SCORE_VALUES_ROOM) {
        const auto first = values.begin() + long(at);
        const auto last = at + SCORE_VALUES_ROOM < values.size() ? first + SCORE_VALUES_ROOM : values.end();
        out.push_back(
            TestGameMsg(MSG_SCORE_VALUES).Words(std::vector<uint32_t>(first, last), SCORE_VALUES_ROOM).Bytes());
    }
    out.push_back(TestGameMsg(MSG_SCORE_TABLE).U(f.historySlices).U(SCORE_TEAMS_MASK).Bytes());
    m_slices = f.historySlices;
    LogWrite(LOG_DEBUG, "TestGame: the competitive map's %zu score lines and %u history slices are sent",
             f.scores.size(), f.historySlices);
    return out;
}

std::vector<std::vector<uint8_t>> TestCompetitive::Answer(uint32_t id, const std::vector<uint8_t>&) const {
    if (id != 0x8f)
        return {};
    // {key, mission, minutes, type, event as a byte, spare, team count, then
    // per team: first byte, colour, five tabard bytes, a tabard word and
    // byte, name}
    std::vector<std::vector<uint8_t>> out;
    for (const TestCompetitiveGame& g : m_facts.games) {
        TestGameMsg m(MSG_OBSERVE_GAME);
        m.U(g.key).U(g.mission).U(g.minutes).U(g.type).U(uint32_t(g.event) & 0xff).U(0).U(2);
        for (uint32_t t = 0; t < 2; ++t)
            m.U(TEAM_SHOWN).U(t + 1).U(0).U(0).U(0).U(0).U(0).U(0).U(0).S(g.teams[t], TEAM_NAME_UNITS);
        out.push_back(m.Bytes());
    }
    out.push_back(TestGameMsg(MSG_OBSERVE_COMMIT).Bytes());
    LogWrite(LOG_DEBUG, "TestGame: the observe list of %zu games is sent", m_facts.games.size());
    return out;
}

bool TestCompetitive::Observe(const std::vector<uint8_t>& msg) const {
    const uint32_t key = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
    for (const TestCompetitiveGame& g : m_facts.games)
        if (g.key == key) {
            LogWrite(LOG_DEBUG, "TestGame: observe game %u", key);
            return true;
        }
    LogWrite(LOG_ERROR, "TestGame: observe request of game %u, which is not listed; dropped", key);
    return false;
}
