// Hand-built guild messages.
#include "Game/Guild/GuildTestUtil.h"

#include "Game/Party/PartyTestUtil.h"

// Each sender writes the fields of one guild message in the order the client reads them and then
// sends it, so adding or moving a field here must follow the client's layout.
GuildTestKey GuildTestKeyOf(uint8_t b) {
    GuildTestKey key;
    key.fill(b);
    return key;
}

void GuildTestRecordSend(const GuildTestRecord& r, bool complete) {
    const GuildTestKey key = GuildTestKeyOf(r.key);
    TestCharMsg m = PartyTestMsg(complete ? 0x120 : 0x11f);
    m.U(r.id).B(key.data(), GUILD_KEY_BYTES).S(r.name).S(r.tag).U(r.progress);
    if (complete)
        m.U(1);
    // Sends 10, 20 and so on up to 70, so a field read from the wrong place shows as a different
    // number.
    for (uint32_t v = 1; v <= 7; ++v)
        m.U(10 * v);
    m.U(r.faction).U(r.points);
    if (complete)
        m.U(2).U(3).U(4);
    m.U(r.flags).Send();
}

void GuildTestJoin(uint32_t id, uint8_t key, uint32_t rank) {
    const GuildTestKey k = GuildTestKeyOf(key);
    PartyTestMsg(0x117).U(id).B(k.data(), GUILD_KEY_BYTES).U(rank).Send();
}

// The second string is the display name; left empty, it makes the client use the name instead.
void GuildTestMember(const std::u16string& name, uint32_t rank, uint32_t status) {
    PartyTestMsg(0x126).S(name).S(u"").S(u"text").S(u"note").U(0).U(5).U(6).U(status).U(rank).Send();
}

void GuildTestAlliance(uint32_t id, uint8_t key, uint32_t rank) {
    const GuildTestKey k = GuildTestKeyOf(key);
    PartyTestMsg(0x115).U(id).B(k.data(), GUILD_KEY_BYTES).U(rank).U(9).Send();
}

void GuildTestInvitation(uint8_t key, uint32_t kind) {
    const GuildTestKey k = GuildTestKeyOf(key);
    PartyTestMsg(0x122).B(k.data(), GUILD_KEY_BYTES).S(u"Other Guild").S(u"OTH").S(u"Inviter").U(1).U(2).U(kind).Send();
}
