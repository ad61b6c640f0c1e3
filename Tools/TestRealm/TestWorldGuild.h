// The guild of the test realm's world (realm option -guild): on entering,
// the player leads "Lanterns" [LNT], whose roster holds an officer and
// members online and offline (with their minutes offline), an invited
// member and a guest; the officer's message of the day, the guild's
// history, an alliance invitation from "Thornwake" and a guest invitation
// from "Saltmarsh Rovers" arrive with it. The realm answers every guild
// request (0xb3 to 0xbf) with a result (0x131 {transaction, code}: 0, or
// the refusal's code), deciding the player's rights again on its side:
//
//   0xbd  a member (rank 3) becomes an officer; officers and the leader.
//   0xb3  an officer becomes a member; the leader only.
//   0xb4  a member or officer leads; the player becomes an officer.
//   0xba  a member or officer below the player's rank leaves the roster.
//   0xb8  a guest leaves the roster (officers and the leader).
//   0xbf  an invited member's invitation is cancelled (kind 2), or an
//         invited guild's (kind 0).
//   0xb5  a character is invited as a member (kind 2) or a guest (kind 1);
//         a guild (kind 0) that the realm knows is invited to the alliance.
//   0xbe  the message of the day is set and echoed with the player as its
//         author.
//   0xb6  accepting the alliance invitation: Thornwake leads the alliance
//         and the Lanterns join it; the invitation goes.
//   0xb7  declining an invitation: it goes.
//   0xbb  the player leaves the guild (the leader only while alone).
//   0xbc  the guild leaves the alliance it does not lead.
//   0xb9  an allied guild is removed by the alliance's leader.
//
// Its registrar (TestWorldGuildRegistrar.cpp) offers to found a guild
// (service 8, fee 100), guild services (5: services 1, 2 and 9 offered, 2
// owned), faction points for the alliance (6, faction 0) and the guild's
// cape (9, fee 10000), and answers the character's requests as a server
// does, checking again:
//
//   0x34  {service, 0, count 1, price}: refused without a guild, below the
//         officers' rank or for a service not offered (0), for one owned
//         (0), for another price (0) and for gold short (3); else the
//         price is taken, the service owned and done (0xcb).
//   0x35  {0, faction, 5000}: refused without a guild, for another faction
//         or amount (0) and for fewer points than given (3); else the
//         player's points (0xed) go to the guild's faction points (0x11f)
//         and the service is done.
//   0x36  {fee, name, tag}: refused while the player has a guild or for
//         another fee (reason 0), for gold short of the fee (3), for a
//         name or tag out of the naming lengths (2) and for a guild name
//         the realm holds (14); else the fee is taken, the service is done
//         (0xcb) and the player leads the new guild (0x11f, 0x117).
//   0x38  {fee, colours, pattern, variant, emblem, flags}: refused without
//         a guild or below the leader's rank (0), for another fee (0), for
//         a word out of its range (0) and for gold short (3); else the fee
//         is taken, the service is done and the guild's record carries the
//         new cape (0x11f).
//
// A request about a name the roster does not hold is refused with code 26,
// one the player's rank does not allow with 25. Messages are in their
// decoded form (u32 id, then every field as the row gives it). Not
// thread-safe: the world script locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TestWorldGuildFacts {
    std::u16string player = u"Aria Swift";
    uint32_t guild = 3;
    uint8_t guildKey = 3;
    uint32_t progress = 45;
    uint32_t allyGuild = 8;  // Thornwake, which invites the Lanterns to its alliance
    uint8_t allyKey = 8;
    uint8_t hostKey = 9;     // Saltmarsh Rovers, whose hall the player may visit
    std::u16string officer = u"Corin Vale";
    std::u16string motd = u"Muster at the east gate at dusk.";
    // The registrar: its agent, fees and the gold the character carries.
    uint32_t registrar = 310;
    uint32_t registerFee = 100;
    uint32_t tabardFee = 10000;
    uint32_t gold = 20000;
    uint32_t newGuild = 12;
    uint8_t newGuildKey = 12;
    uint32_t offeredServices = 0x206, ownedServices = 0x4;
    uint32_t factionPoints = 6000;  // the player's points of faction 0 (statistic 1)
};

struct TestGuildMember {
    uint32_t rank;
    uint32_t status;          // 0: offline
    uint32_t minutesOffline;  // 0: none reported
};

class TestWorldGuild {
public:
    explicit TestWorldGuild(const TestWorldGuildFacts& facts = {}) : m_facts(facts) {}

    const TestWorldGuildFacts& Facts() const { return m_facts; }
    std::vector<std::vector<uint8_t>> Enter();
    // The answers to a guild request (none for other ids).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);

    // The registrar's dialogue agent and its two offers; its answers to
    // 0x36 and 0x38 (none for other ids).
    std::vector<std::vector<uint8_t>> RegistrarOffers() const;
    // The character's statistics as the registrar's pages read them: the
    // points of faction 0 (0xe8).
    std::vector<uint8_t> RegistrarStats() const;
    std::vector<std::vector<uint8_t>> RegistrarAnswer(uint32_t id, const std::vector<uint8_t>& msg);
    uint32_t Gold() const { return m_gold; }
    uint32_t OwnedServices() const { return m_owned; }
    uint32_t PlayerFactionPoints() const { return m_points; }
    uint32_t GuildFactionPoints() const { return m_guildPoints; }
    const uint32_t* Cape() const { return m_cape; }
    const std::u16string& GuildName() const { return m_guildName; }

    const std::map<std::u16string, TestGuildMember>& Roster() const { return m_roster; }
    const std::u16string& Motd() const { return m_motd; }
    bool InGuild() const { return m_inGuild; }
    bool Allied() const { return m_allied; }

private:
    // A request's text field (units at a byte offset, cut at its
    // terminator) and its word at an index (0 past the end).
    static std::u16string RequestText(const std::vector<uint8_t>& msg, size_t offset, unsigned units);
    static uint32_t RequestWord(const std::vector<uint8_t>& msg, size_t index);
    uint32_t PlayerRank() const;
    void Result(std::vector<std::vector<uint8_t>>* out, uint32_t transaction, uint32_t code) const;
    // A member's new rank, staged and committed as a server does.
    void SetRank(std::vector<std::vector<uint8_t>>* out, const std::u16string& name, uint32_t rank);
    void AddMember(std::vector<std::vector<uint8_t>>* out, const std::u16string& name, const TestGuildMember& m);
    void RemoveMember(std::vector<std::vector<uint8_t>>* out, const std::u16string& name);

    TestWorldGuildFacts m_facts;
    std::map<std::u16string, TestGuildMember> m_roster;
    std::u16string m_motd;
    bool m_inGuild = false;
    bool m_allied = false;          // the Lanterns stand in Thornwake's alliance
    bool m_allianceInvite = false;  // Thornwake's invitation is open
    bool m_guestInvite = false;
    // The registrar's side: the character's gold, the own guild's name and
    // tag as registered, and its cape.
    uint32_t m_gold = m_facts.gold;
    std::u16string m_guildName = u"Lanterns", m_guildTag = u"LNT";
    uint32_t m_guildId = m_facts.guild;
    uint32_t m_cape[7] = {2, 11, 0, 1, 2, 37, 3};
    uint32_t m_owned = m_facts.ownedServices;
    uint32_t m_points = m_facts.factionPoints, m_guildPoints = 1200;
    // The own guild's record as the registrar's answers send it.
    std::vector<uint8_t> OwnRecord() const;
};
