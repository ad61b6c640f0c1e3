// Party and guild messages of the test realm's game server.
#include "Tools/TestRealm/TestGameParty.h"

#include "Game/Guild/GuildProto.h"
#include "Game/Party/PartyProto.h"
#include "Tools/TestRealm/TestCharMsg.h"

namespace {

TestCharMsg M(uint32_t id) {
    const MsgRecvDef* row = PartyProtoRecvRow(id);
    return TestCharMsg(row ? row : GuildProtoRecvRow(id));
}

// A guild record with its cape: background, trim and emblem colours,
// background and trim styles, emblem and pattern.
std::vector<uint8_t> Record(uint32_t id, uint8_t key, const char16_t* name, uint32_t progress,
                            const uint32_t cape[7]) {
    const std::vector<uint8_t> k(16, key);
    TestCharMsg m = M(0x120);
    m.U(id).B(k.data(), 16).S(name).S(u"TAG").U(progress).U(1);
    for (uint32_t v = 0; v < 7; ++v)
        m.U(cape[v]);
    return m.U(1).U(100).U(2).U(3).U(4).U(0).Data();
}

std::vector<uint8_t> Member(const char16_t* name, uint32_t rank) {
    return M(0x126).S(name).S(u"").S(u"").S(u"").U(0).U(1).U(2).U(1).U(rank).Data();
}

std::vector<uint8_t> Ints(uint32_t id, std::initializer_list<uint32_t> values) {
    TestCharMsg m = M(id);
    for (uint32_t v : values)
        m.U(v);
    return m.Data();
}

void Describe(std::vector<std::vector<uint8_t>>* out, uint32_t party, std::initializer_list<uint32_t> players) {
    out->push_back(Ints(0x1d1, {party}));
    for (uint32_t p : players)
        out->push_back(Ints(0x1ca, {party, p, 0}));
    out->push_back(Ints(0x1d2, {party}));
}

void Listing(std::vector<std::vector<uint8_t>>* out, uint32_t index, const char16_t* leader) {
    out->push_back(M(0x1dc).U(index).U(1).U(2).U(3).U(4).U(1).U(6).S(u"Looking for more").S(leader).U(0).U(0).U(0)
                       .U(0).Data());
}

}  // namespace

std::vector<std::vector<uint8_t>> TestGamePartyScript(const TestPartyScene& s, TestPartyBad bad) {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(Ints(0x1d1, {s.party}));
    out.push_back(Ints(0x1ca, {s.party, s.ownPlayer, 1}));
    out.push_back(Ints(0x1ca, {s.party, s.otherPlayer, 0}));
    out.push_back(Ints(0x1c1, {s.party, s.ownPlayer, s.heroAgent, 3, 9}));
    out.push_back(M(0x1be).U(s.party).U(s.henchmanAgent).S(u"Ulf").U(1).U(2).Data());
    out.push_back(Ints(0x1d2, {s.party}));
    if (bad == TEST_PARTY_BAD_OWN_PARTY)
        out.push_back(Ints(0x1b1, {99, 0}));
    out.push_back(Ints(0x1b1, {s.party, 1}));
    Describe(&out, s.invitingParty, {20});
    Describe(&out, s.invitedParty, {21});
    out.push_back(Ints(0x1c4, {s.invitingParty}));
    out.push_back(Ints(0x1c3, {s.invitedParty}));
    if (bad == TEST_PARTY_BAD_UNKNOWN_PARTY) {
        out.push_back(Ints(0x1ca, {99, 5, 0}));
        out.push_back(Ints(0x1c4, {98}));
        out.push_back(Ints(0x1c6, {s.invitedParty}));  // ends an invitation it never made
    }
    if (bad == TEST_PARTY_BAD_NESTED) {
        out.push_back(Ints(0x1d1, {30}));
        out.push_back(Ints(0x1d1, {31}));
        out.push_back(Ints(0x1d2, {31}));
        out.push_back(Ints(0x1d2, {30}));
    }
    out.push_back(Ints(0x1ca, {0, s.joiner, 0}));
    out.push_back(Ints(0x1cf, {0, s.otherPlayer}));
    out.push_back(Ints(0x1b8, {}));
    out.push_back(M(0x1b2).U(s.battle).U(1).S(u"Arena").U(5).U(6).U(0).Data());
    if (bad == TEST_PARTY_BAD_BATTLE)
        out.push_back(Ints(0x1b6, {19}));
    out.push_back(M(0x1d6).N({1, 2, 3}).List({{4, 5, 6}}).Data());
    Listing(&out, s.listing, u"Aria Swift");
    Listing(&out, s.otherListing, u"Someone Else");
    out.push_back(Ints(0x1dd, {s.listing}));
    out.push_back(Ints(0x1da, {s.otherListing, s.listing}));
    if (bad == TEST_PARTY_BAD_LISTING) {
        out.push_back(Ints(0x1df, {4000, 1, 2}));
        out.push_back(Ints(0x1e0, {4001, 1, 2}));
        out.push_back(Ints(0x1de, {65535}));
    }
    // The guild: its record and an ally's, the join, a roster in stages.
    const std::vector<uint8_t> guildKey(16, 3), allyKey(16, 4);
    out.push_back(Record(s.guild, 3, u"Lanterns", 45, kTestRealmCapeLanterns));
    out.push_back(Record(s.allyGuild, 4, u"Allies", 10, kTestRealmCapeAllies));
    out.push_back(M(0x117).U(s.guild).B(guildKey.data(), 16).U(5).Data());
    out.push_back(Ints(0x11b, {}));
    out.push_back(Member(u"Ann", 3));
    out.push_back(Member(u"Bo", 4));
    out.push_back(M(0x127).S(u"Bo").Data());
    out.push_back(Member(u"Cy", 4));  // takes Bo's slot
    out.push_back(Ints(0x12c, {5}));
    out.push_back(M(0x128).S(u"Annie").Data());
    out.push_back(M(0x129).S(u"Nobody").Data());  // not a member: the update stays staged
    out.push_back(M(0x129).S(u"Ann").Data());
    if (bad == TEST_PARTY_BAD_COMMIT)
        out.push_back(M(0x129).S(u"Cy").Data());
    out.push_back(M(0x122).B(allyKey.data(), 16).S(u"Other").S(u"OTH").S(u"Inviter").U(1).U(2).U(1).Data());
    out.push_back(M(0x11e).U(1).S(u"Founded").Data());
    out.push_back(M(0x115).U(s.allyGuild).B(allyKey.data(), 16).U(3).U(0).Data());
    out.push_back(M(0x12e).S(u"Welcome").S(u"Ann").Data());
    if (bad == TEST_PARTY_BAD_GUILD) {
        out.push_back(Ints(0x11d, {77, 1}));
        out.push_back(Ints(0x125, {78, 50}));
        out.push_back(M(0x117).U(79).B(allyKey.data(), 16).U(1).Data());
    }
    return out;
}
