// The parties of the test realm's world (see TestWorldParty.h).
#include "Tools/TestRealm/TestWorldParty.h"

#include <algorithm>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

// Server messages.
constexpr uint32_t MSG_OWN = 0x1b1, MSG_LINK_IN = 0x1c4, MSG_UNLINK_IN = 0x1c6, MSG_PLAYER_ADD = 0x1ca,
                   MSG_PLAYER_REMOVE = 0x1cf, MSG_BEGIN = 0x1d1, MSG_END = 0x1d2, MSG_HERO_ADD = 0x1c1;
// Requests.
constexpr uint32_t CLI_ACCEPT = 0x9c, CLI_DECLINE = 0x9e, CLI_INVITE_PLAYER = 0xa0, CLI_INVITE_NAME = 0xa1,
                   CLI_LEAVE = 0xa2, CLI_KICK_PLAYER = 0xa9;
constexpr unsigned NAME_UNITS = 20;

std::vector<uint8_t> Ints(uint32_t id, std::initializer_list<uint32_t> values) {
    TestGameMsg m(id);
    for (uint32_t v : values)
        m.U(v);
    return m.Bytes();
}

// Index 0 is the id. A message too short for the word reads as 0, which is no player or party
// under the default facts, so a truncated request matches nothing.
uint32_t WordAt(const std::vector<uint8_t>& msg, size_t index) {
    return msg.size() >= 4 * (index + 1) ? ByteGetLe32(msg.data() + 4 * index) : 0;
}

// Reads little-endian units from byte 4 up to a zero unit, 20 units or the end of the message. The
// bound requires both bytes of a unit: a 7-byte message yields one unit and its odd last byte is
// ignored.
std::u16string NameOf(const std::vector<uint8_t>& msg) {
    std::u16string name;
    for (size_t i = 0; i < NAME_UNITS && 4 + 2 * i + 1 < msg.size(); ++i) {
        const char16_t c = char16_t(msg[4 + 2 * i] | msg[4 + 2 * i + 1] << 8);
        if (!c)
            break;
        name += c;
    }
    return name;
}

// Folds only A to Z, so "bram" matches "Bram" but accented letters must be identical. The size
// check comes first because std::equal reads as many units from b as a has.
bool SameName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

// Appends to the list without clearing it, which lets Enter describe two parties in one reply.
void TestWorldParty::Describe(std::vector<std::vector<uint8_t>>* out, uint32_t party,
                              const std::vector<uint32_t>& players) {
    out->push_back(Ints(MSG_BEGIN, {party}));
    for (uint32_t p : players)
        out->push_back(Ints(MSG_PLAYER_ADD, {party, p, 1}));
    out->push_back(Ints(MSG_END, {party}));
}

// Sets all the changing state, so it must run before requests are answered; until then the player
// list is empty and Leads is false. Calling it again starts over. Bram's party is never stored as
// a list: it exists here as messages and the m_invited flag.
std::vector<std::vector<uint8_t>> TestWorldParty::Enter() {
    const TestWorldPartyFacts& f = m_facts;
    m_own = f.party;
    m_players = {f.ownPlayer};
    m_nextParty = f.firstNewParty;
    std::vector<std::vector<uint8_t>> out;
    Describe(&out, m_own, m_players);
    // The last word is 1 here and after leaving, when the player leads, and 0 after accepting,
    // when Bram does.
    out.push_back(Ints(MSG_OWN, {m_own, 1}));
    // Bram's party invites the player's.
    Describe(&out, f.otherParty, {f.otherPlayer});
    out.push_back(Ints(MSG_LINK_IN, {f.otherParty}));
    m_invited = true;
    return out;
}

// The message order is owner, agent, hero, unlike the parameters. Nothing is recorded: heroes do
// not enter m_players, so they count neither for leading nor for leaving.
std::vector<uint8_t> TestWorldParty::HeroJoins(uint32_t agent, uint32_t hero, uint32_t owner) const {
    return Ints(MSG_HERO_ADD, {m_own, owner, agent, hero, 0});
}

// The caller must have checked that Bram is not in the party yet, as this adds him without
// looking. The invitation is withdrawn first, and only if it still stands, since it may have been
// declined.
void TestWorldParty::BramJoins(std::vector<std::vector<uint8_t>>* out) {
    const TestWorldPartyFacts& f = m_facts;
    if (m_invited) {
        out->push_back(Ints(MSG_UNLINK_IN, {f.otherParty}));
        m_invited = false;
    }
    // Added at the back, because the front entry is the leader.
    m_players.push_back(f.otherPlayer);
    out->push_back(Ints(MSG_PLAYER_ADD, {0, f.otherPlayer, 1}));
    LogWrite(LOG_DEBUG, "TestGame: %u joins party %u", f.otherPlayer, m_own);
}

std::vector<std::vector<uint8_t>> TestWorldParty::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    const TestWorldPartyFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> out;
    const bool hasBram = std::find(m_players.begin(), m_players.end(), f.otherPlayer) != m_players.end();
    switch (id) {
    case CLI_INVITE_NAME:
    case CLI_INVITE_PLAYER: {
        // The server checks the leader's right again.
        if (!Leads()) {
            LogWrite(LOG_DEBUG, "TestGame: an invitation from a player who does not lead; refused");
            break;
        }
        // Both forms carry their subject right after the id: a player number in one, a name in the
        // other.
        const bool bram = id == CLI_INVITE_PLAYER ? WordAt(msg, 1) == f.otherPlayer : SameName(NameOf(msg), f.otherName);
        if (!bram || hasBram) {
            LogWrite(LOG_DEBUG, "TestGame: no player to invite");
            break;
        }
        BramJoins(&out);
        break;
    }
    case CLI_ACCEPT:
        // Accepting works once per invitation, as m_invited is cleared below; naming another party
        // leaves it pending.
        if (!m_invited || WordAt(msg, 1) != f.otherParty)
            break;
        // The player's party joins Bram's, which Bram leads.
        out.push_back(Ints(MSG_UNLINK_IN, {f.otherParty}));
        m_invited = false;
        m_own = f.otherParty;
        // Bram goes first, which makes Leads false and so blocks the player's invitations and
        // kicks from here on.
        m_players = {f.otherPlayer, f.ownPlayer};
        out.push_back(Ints(MSG_PLAYER_ADD, {m_own, f.ownPlayer, 1}));
        out.push_back(Ints(MSG_OWN, {m_own, 0}));
        break;
    case CLI_DECLINE:
        if (m_invited && WordAt(msg, 1) == f.otherParty) {
            out.push_back(Ints(MSG_UNLINK_IN, {f.otherParty}));
            m_invited = false;
        }
        break;
    case CLI_KICK_PLAYER: {
        const uint32_t player = WordAt(msg, 1);
        const auto it = std::find(m_players.begin(), m_players.end(), player);
        // The membership test also protects the erase below, which needs a valid iterator.
        if (!Leads() || player == f.ownPlayer || it == m_players.end())
            break;
        // A kick does not bring back Bram's invitation: he can be invited again, but accept finds
        // nothing until the next Enter.
        m_players.erase(it);
        out.push_back(Ints(MSG_PLAYER_REMOVE, {0, player}));
        break;
    }
    case CLI_LEAVE:
        // A party of one has nothing to leave, so no party number is used up.
        if (m_players.size() < 2)
            break;
        out.push_back(Ints(MSG_PLAYER_REMOVE, {0, f.ownPlayer}));
        // Each departure takes a fresh number: 20 the first time, then 21, until Enter resets the
        // counter. This applies to a leading player too, who leaves Bram behind.
        m_own = m_nextParty++;
        m_players = {f.ownPlayer};
        Describe(&out, m_own, m_players);
        out.push_back(Ints(MSG_OWN, {m_own, 1}));
        break;
    default:
        break;
    }
    return out;
}
