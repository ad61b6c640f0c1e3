// The guild of the test realm's world (see TestWorldGuild.h).
#include "Tools/TestRealm/TestWorldGuild.h"

#include "Base/Rtl/Log.h"
#include "Game/Guild/GuildProto.h"
#include "Tools/TestRealm/TestCharMsg.h"

#include <cstring>

namespace {

constexpr uint32_t kInvited = 1, kGuest = 2, kMember = 3, kOfficer = 4, kLeader = 5;
constexpr uint32_t kCodeRank = 25, kCodeUnknownName = 26, kCodeNoGuild = 3, kCodeNotLeading = 20;
constexpr uint32_t kKindAlliance = 0, kKindGuest = 1, kKindMember = 2;
// Packed calendar values: days since 1900 in the low half, minutes of the
// day in the high one (a December day of the realm's year).
constexpr uint32_t kDay = 46360;
constexpr uint32_t Date(uint32_t dayOffset, uint32_t minutes) {
    return (kDay + dayOffset) | (minutes << 16);
}
constexpr unsigned kNameUnits = 20, kGuildNameUnits = 32, kMotdUnits = 256;

TestCharMsg M(uint32_t id) {
    return TestCharMsg(GuildProtoRecvRow(id));
}

std::vector<uint8_t> Ints(uint32_t id, std::initializer_list<uint32_t> values) {
    TestCharMsg m = M(id);
    for (uint32_t v : values)
        m.U(v);
    return m.Data();
}

std::vector<uint8_t> Record(uint32_t id, uint8_t key, const char16_t* name, const char16_t* tag, uint32_t progress,
                            uint32_t faction, uint32_t points) {
    const std::vector<uint8_t> k(16, key);
    const uint32_t cape[7] = {2, 11, 0, 1, 2, 37, 3};
    TestCharMsg m = M(0x120);
    m.U(id).B(k.data(), 16).S(name).S(tag).U(progress).U(1);
    for (uint32_t v : cape)
        m.U(v);
    return m.U(faction).U(points).U(2).U(3).U(4).U(0).Data();
}

// A text field of a request: units at a byte offset, cut at its terminator.
std::u16string Text(const std::vector<uint8_t>& msg, size_t offset, unsigned units) {
    std::u16string text;
    for (unsigned i = 0; i < units && offset + 2 * i + 1 < msg.size(); ++i) {
        char16_t c;
        memcpy(&c, msg.data() + offset + 2 * i, 2);
        if (!c)
            break;
        text.push_back(c);
    }
    return text;
}

uint32_t Word(const std::vector<uint8_t>& msg, size_t index) {
    uint32_t w = 0;
    if (msg.size() >= 4 * (index + 1))
        memcpy(&w, msg.data() + 4 * index, 4);
    return w;
}

// A history event's coded text: text 8 with the line as its literal.
std::u16string EventText(const std::u16string& line) {
    std::u16string coded = {char16_t(0x108), char16_t(0x107)};
    coded += line;
    coded.push_back(char16_t(1));
    return coded;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestWorldGuild::Enter() {
    std::vector<std::vector<uint8_t>> out;
    const TestWorldGuildFacts& f = m_facts;
    const std::vector<uint8_t> key(16, f.guildKey), allyKey(16, f.allyKey), hostKey(16, f.hostKey);
    m_inGuild = true;
    m_allied = false;
    m_allianceInvite = m_guestInvite = true;
    m_motd = f.motd;
    m_roster.clear();
    out.push_back(Record(f.guild, f.guildKey, u"Lanterns", u"LNT", f.progress, 0, 1200));
    out.push_back(Record(f.allyGuild, f.allyKey, u"Thornwake", u"THW", 52, 0, 3400));
    out.push_back(M(0x117).U(f.guild).B(key.data(), 16).U(kLeader).Data());
    AddMember(&out, f.player, {kLeader, 1, 0});
    AddMember(&out, f.officer, {kOfficer, 1, 0});
    AddMember(&out, u"Dessa Moor", {kMember, 1, 0});
    AddMember(&out, u"Fenn Rook", {kMember, 0, 50});
    AddMember(&out, u"Ilse Brand", {kMember, 0, 180});
    AddMember(&out, u"Jory Quill", {kInvited, 0, 0});
    AddMember(&out, u"Kest Ward", {kGuest, 0, 0});
    out.push_back(M(0x11e).U(Date(-3u, 600)).S(EventText(u"The Lanterns were founded.")).Data());
    out.push_back(M(0x11e).U(Date(-1u, 720)).S(EventText(u"Corin Vale became an officer.")).Data());
    out.push_back(M(0x12e).S(m_motd).S(f.officer).Data());
    out.push_back(M(0x122)
                      .B(allyKey.data(), 16)
                      .S(u"Thornwake")
                      .S(u"THW")
                      .S(u"Maren Thorne")
                      .U(Date(0, 540))
                      .U(20)
                      .U(kKindAlliance)
                      .Data());
    out.push_back(M(0x122)
                      .B(hostKey.data(), 16)
                      .S(u"Saltmarsh Rovers")
                      .S(u"SMR")
                      .S(u"Odile Reed")
                      .U(Date(0, 560))
                      .U(400)
                      .U(kKindGuest)
                      .Data());
    out.push_back(Ints(0x11b, {}));
    return out;
}

std::u16string TestWorldGuild::RequestText(const std::vector<uint8_t>& msg, size_t offset, unsigned units) {
    return Text(msg, offset, units);
}

uint32_t TestWorldGuild::RequestWord(const std::vector<uint8_t>& msg, size_t index) {
    return Word(msg, index);
}

uint32_t TestWorldGuild::PlayerRank() const {
    const auto at = m_roster.find(m_facts.player);
    return m_inGuild && at != m_roster.end() ? at->second.rank : 0;
}

void TestWorldGuild::Result(std::vector<std::vector<uint8_t>>* out, uint32_t transaction, uint32_t code) const {
    out->push_back(Ints(0x131, {transaction, code}));
}

void TestWorldGuild::AddMember(std::vector<std::vector<uint8_t>>* out, const std::u16string& name,
                               const TestGuildMember& m) {
    m_roster[name] = m;
    out->push_back(M(0x126)
                       .S(name)
                       .S(u"")
                       .S(u"Hollowmere")
                       .S(u"")
                       .U(0)
                       .U(m.minutesOffline)
                       .U(Date(-30u, 0))
                       .U(m.status)
                       .U(m.rank)
                       .Data());
}

void TestWorldGuild::RemoveMember(std::vector<std::vector<uint8_t>>* out, const std::u16string& name) {
    m_roster.erase(name);
    out->push_back(M(0x127).S(name).Data());
}

void TestWorldGuild::SetRank(std::vector<std::vector<uint8_t>>* out, const std::u16string& name, uint32_t rank) {
    m_roster[name].rank = rank;
    if (name == m_facts.player) {
        out->push_back(Ints(0x11c, {rank}));
        return;
    }
    out->push_back(Ints(0x12c, {rank}));
    out->push_back(M(0x129).S(name).Data());
}

std::vector<std::vector<uint8_t>> TestWorldGuild::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    std::vector<std::vector<uint8_t>> out;
    if (id < GUILD_PROTO_SEND_FIRST || id >= GUILD_PROTO_SEND_FIRST + GUILD_PROTO_SEND_ROWS)
        return out;
    const uint32_t tx = Word(msg, 1);
    const uint32_t rank = PlayerRank();
    // Most requests name a member after the transaction.
    const std::u16string name = Text(msg, 8, kNameUnits);
    const auto member = m_roster.find(name);
    const bool known = member != m_roster.end();
    const uint32_t theirs = known ? member->second.rank : 0;
    auto refuse = [&](uint32_t code) {
        LogWrite(LOG_DEBUG, "TestGame: guild request 0x%x refused with %u", id, code);
        Result(&out, tx, code);
        return out;
    };
    if (!m_inGuild && id != 0xb6 && id != 0xb7)
        return refuse(kCodeNoGuild);
    switch (id) {
        case 0xbd:  // a member becomes an officer
            if (rank < kOfficer)
                return refuse(kCodeRank);
            if (!known || theirs != kMember)
                return refuse(kCodeUnknownName);
            SetRank(&out, name, kOfficer);
            break;
        case 0xb3:  // an officer becomes a member
            if (rank != kLeader)
                return refuse(kCodeRank);
            if (!known || theirs != kOfficer)
                return refuse(kCodeUnknownName);
            SetRank(&out, name, kMember);
            break;
        case 0xb4:  // the leadership passes
            if (rank != kLeader)
                return refuse(kCodeRank);
            if (!known || theirs < kMember || name == m_facts.player)
                return refuse(kCodeUnknownName);
            SetRank(&out, name, kLeader);
            SetRank(&out, m_facts.player, kOfficer);
            break;
        case 0xba:  // a member or officer leaves the roster
        case 0xb8:  // a guest does
            if (rank < kOfficer)
                return refuse(kCodeRank);
            if (!known || theirs >= rank || (id == 0xb8) != (theirs == kGuest) || theirs == kInvited)
                return refuse(kCodeUnknownName);
            RemoveMember(&out, name);
            break;
        case 0xbf: {  // an invitation is cancelled
            const uint32_t kind = Word(msg, 2) & 0xFF;
            if (rank < kOfficer)
                return refuse(kCodeRank);
            const std::u16string who = Text(msg, 12, kGuildNameUnits);
            const auto invited = m_roster.find(who);
            if (kind != kKindMember || invited == m_roster.end() || invited->second.rank != kInvited)
                return refuse(kCodeUnknownName);
            RemoveMember(&out, who);
            break;
        }
        case 0xb5: {  // an invitation goes out
            const std::u16string who = Text(msg, 8, kGuildNameUnits);
            const uint32_t kind = Word(msg, 2 + kGuildNameUnits / 2) & 0xFF;
            if (rank < kOfficer || (kind == kKindAlliance && rank != kLeader))
                return refuse(kCodeRank);
            if (who.empty() || m_roster.count(who))
                return refuse(kCodeUnknownName);
            if (kind == kKindAlliance)
                return refuse(kCodeNoGuild);  // the realm knows no other guild to invite
            AddMember(&out, who, {kind == kKindGuest ? kGuest : kInvited, 0, 0});
            break;
        }
        case 0xbe:  // the message of the day
            if (rank < kOfficer)
                return refuse(kCodeRank);
            m_motd = Text(msg, 8, kMotdUnits);
            out.push_back(M(0x12e).S(m_motd).S(m_motd.empty() ? u"" : m_facts.player).Data());
            break;
        case 0xb6:
        case 0xb7: {  // an invitation answered
            const uint32_t kind = Word(msg, 6) & 0xFF;
            const uint8_t key = msg.size() > 8 ? msg[8] : 0;
            const bool alliance = kind == kKindAlliance && key == m_facts.allyKey && m_allianceInvite;
            const bool guest = kind == kKindGuest && key == m_facts.hostKey && m_guestInvite;
            if (!alliance && !guest)
                return refuse(17);
            if (alliance && rank != kLeader)
                return refuse(kCodeRank);
            const std::vector<uint8_t> keyBytes(16, key);
            out.push_back(M(0x123).B(keyBytes.data(), 16).U(kind).Data());
            if (alliance) {
                m_allianceInvite = false;
                if (id == 0xb6) {
                    m_allied = true;
                    const std::vector<uint8_t> own(16, m_facts.guildKey);
                    out.push_back(M(0x115).U(m_facts.allyGuild).B(keyBytes.data(), 16).U(3).U(Date(-200u, 0)).Data());
                    out.push_back(M(0x115).U(m_facts.guild).B(own.data(), 16).U(2).U(Date(0, 600)).Data());
                }
            } else {
                m_guestInvite = false;
            }
            break;
        }
        case 0xbb:  // the player leaves
            if (rank == kLeader && m_roster.size() > 1) {
                uint32_t others = 0;
                for (const auto& [n, m] : m_roster)
                    others += n != m_facts.player && m.rank >= kMember;
                if (others)
                    return refuse(19);
            }
            m_inGuild = false;
            m_roster.clear();
            out.push_back(Ints(0x118, {}));
            break;
        case 0xbc:  // the guild leaves the alliance
            if (rank != kLeader)
                return refuse(kCodeRank);
            if (!m_allied)
                return refuse(kCodeNotLeading);
            m_allied = false;
            out.push_back(M(0x116).B(std::vector<uint8_t>(16, m_facts.guildKey).data(), 16).Data());
            break;
        case 0xb9:  // an allied guild is removed: only Thornwake leads, and it is not the player's
        default:
            return refuse(kCodeRank);
    }
    Result(&out, tx, 0);
    return out;
}
