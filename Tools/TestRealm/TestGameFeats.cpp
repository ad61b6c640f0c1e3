// The test realm's feat boards (see TestGameFeats.h).
#include "Tools/TestRealm/TestGameFeats.h"

#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSrv.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t MSG_FEAT = 0x191, MSG_FEAT_END = 0x192;
constexpr unsigned kTextUnits = 64, kNameUnits = 20;
const char16_t* const kParties[TestFeats::kPlaces] = {u"The Lantern Wardens", u"Reedcutters", u"Salt and Ember",
                                                      u"Quiet Ferry",         u"Mill Runners", u"Heron's Wake"};
const char16_t* const kMembers[TestFeats::kNames] = {u"Mira Ashgrove", u"Bram",     u"Odo Pennyweather", u"Corin Vale",
                                                     u"Wren",          u"Tam Lowe", u"Elsie Marsh",      u"Pell"};

}  // namespace

std::vector<std::vector<uint8_t>> TestFeats::Answer(const std::vector<uint8_t>& msg) {
    uint32_t words[3] = {};
    if (msg.size() != sizeof(words)) {
        ++m_refused;
        LogWrite(LOG_DEBUG, "TestGame: a feat request of %zu bytes; dropped", msg.size());
        return {};
    }
    memcpy(words, msg.data(), sizeof(words));
    const uint32_t feat = words[1], page = words[2];
    if (feat >= kFeats || page >= kPages) {
        ++m_refused;
        LogWrite(LOG_DEBUG, "TestGame: feat %u page %u is no board's; not answered", feat, page);
        return {};
    }
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t place = 0; place < kPlaces; ++place) {
        TestGameMsg m(MSG_FEAT);
        m.U(feat).U(place == 0 ? 1 : 0).U(page).U(place).U(980 - 70 * place).S(TestGameChatCoded(kParties[place]), kTextUnits);
        const uint32_t names = place == 0 ? kNames : 0;
        m.U(names);
        for (uint32_t i = 0; i < names; ++i)
            m.S(kMembers[i], kNameUnits);
        out.push_back(m.Bytes());
    }
    out.push_back(TestGameMsg(MSG_FEAT_END).U(feat).U(page).Bytes());
    LogWrite(LOG_DEBUG, "TestGame: feat %u page %u answered with %u places", feat, page, kPlaces);
    return out;
}
