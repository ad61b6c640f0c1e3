// The test realm's titles (see TestGameTitles.h).
#include "Tools/TestRealm/TestGameTitles.h"

#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestCharMsg.h"

#include <cstring>

namespace {

// Keeps three fixed titles and the tier the player displays. Enter sends a tier message and then
// the title for each, and last the displayed tier; Answer changes that tier on request and reports
// it. Both use m_displayed, so entering again with the same object shows the last choice.
constexpr uint32_t MSG_TITLE = 0xf5, MSG_TIER = 0xf2, MSG_PLAYER_VALUE = 0xf3;
constexpr uint32_t CLI_DISPLAY = 0x58;
constexpr uint32_t kWordTier = 2, kWordDisplayTier = 7;

}  // namespace

// The values cover both outcomes of a display request: tiers 11 and 20 reach their display tiers
// 10 and 20, while tier 30 is below 31 and is refused.
TestTitles::TestTitles(uint32_t player) : m_player(player) {
    // flags, points, tier, tier start, next tier, next points, -, display tier
    m_titles[kComplete] = {{0, 500, 11, 500, 0, 0xFFFFFFFFu, 0, 10}, 3};
    m_titles[kTenths] = {{1, 1234, 20, 0, 21, 5000, 0, 20}, 5};
    m_titles[kTiered] = {{2, 150, 30, 100, 31, 300, 0, 31}, 2};
}

std::vector<std::vector<uint8_t>> TestTitles::Enter() {
    std::vector<std::vector<uint8_t>> out;
    const char16_t* const tierNames[] = {u"Warden", u"Sage", u"Rover"};
    const char16_t* const* name = tierNames;
    // Uses up one name per title, so tierNames needs at least as many entries as m_titles.
    for (const auto& [index, t] : m_titles) {
        out.push_back(TestCharMsg(MSG_TIER).U(t.values[kWordTier]).U(t.values[0]).U(t.tierMax).S(*name++).Data());
        TestCharMsg title(MSG_TITLE);
        title.U(index);
        for (uint32_t v : t.values)
            title.U(v);
        out.push_back(title.S(u"Title").S(u"Earned").Data());
    }
    out.push_back(TestCharMsg(MSG_PLAYER_VALUE).U(m_player).U(m_displayed).Data());
    return out;
}

std::vector<std::vector<uint8_t>> TestTitles::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    if (!IsRequest(id))
        return {};
    if (id == CLI_DISPLAY) {
        uint32_t words[2] = {};
        if (msg.size() < sizeof(words)) {
            LogWrite(LOG_ERROR, "TestGame: title request of %zu bytes; dropped", msg.size());
            return {};
        }
        memcpy(words, msg.data(), sizeof(words));
        const auto it = m_titles.find(words[1]);
        if (it == m_titles.end() || it->second.values[kWordTier] < it->second.values[kWordDisplayTier]) {
            ++m_refused;
            LogWrite(LOG_DEBUG, "TestGame: title %u not displayed", words[1]);
        } else {
            m_displayed = it->second.values[kWordTier];
            LogWrite(LOG_DEBUG, "TestGame: title %u displayed at tier %u", words[1], m_displayed);
        }
    } else {
        // Any other request that IsRequest accepts clears the displayed tier.
        m_displayed = 0;
    }
    // A refused request is answered too, with the tier unchanged.
    return {TestCharMsg(MSG_PLAYER_VALUE).U(m_player).U(m_displayed).Data()};
}
