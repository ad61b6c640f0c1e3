// The guild registrar of the test realm's world (see TestWorldGuild.h): its
// offers, and founding a guild and buying a cape as a server does, every
// right and amount checked again on the realm's side.
#include "Tools/TestRealm/TestWorldGuild.h"

#include "Base/Rtl/Log.h"
#include "Game/Guild/GuildProto.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "Tools/TestRealm/TestGameScene.h"

#include <cstring>

namespace {

constexpr uint32_t kServiceAdd = 5, kServiceFaction = 6, kServiceRegister = 8, kServiceTabard = 9;
constexpr uint32_t kOfficer = 4, kGift = 5000, kGuildServices = 15;
// The character's statistics: 15 of them, faction 0's points the second.
constexpr uint32_t kCharStats = 15, kStatFaction0 = 1;
// The guild services' prices, by service.
constexpr uint32_t kPrices[kGuildServices] = {1000,  10000, 100000, 50000, 100000, 100000, 25000, 50000,
                                              100000, 10000, 25000,  10000, 10000,  10000,  10000};
constexpr uint32_t kRefuseOther = 0, kRefuseNameRules = 2, kRefuseGold = 3, kRefuseNameTaken = 14;
constexpr uint32_t kLeader = 5;
// The request's layout as the client sends it: {id, fee, name[32], tag[6]}
// and {id, fee, seven cape words}.
constexpr size_t kNameOffset = 8, kTagOffset = kNameOffset + 64;
constexpr unsigned kNameUnits = 32, kTagUnits = 6;
// The naming lengths every mode shares at their widest, and the cape's
// ranges: packed colours, patterns, variants, choosable emblems.
constexpr size_t kNameMin = 3, kNameMax = 31, kTagMin = 2, kTagMax = 4;
constexpr uint32_t kCapeLimits[7] = {256, 256, 256, 9, 32, 172, 256};

std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return s;
}

std::vector<uint8_t> Done(uint32_t service) {
    return TestGameMsg(0xcb).U(service).Bytes();
}

std::vector<uint8_t> Refuse(uint32_t service, uint32_t reason) {
    LogWrite(LOG_DEBUG, "TestWorldGuild: service %u refused for reason %u", service, reason);
    return TestGameMsg(0xc5).U(service).U(reason).Bytes();
}

}  // namespace

std::vector<std::vector<uint8_t>> TestWorldGuild::RegistrarOffers() const {
    return {TestGameMsg(0xc3).U(m_facts.registrar).Bytes(),
            TestGameMsg(0xc2).U(kServiceRegister).U(m_facts.registerFee).Bytes(),
            TestGameMsg(0xc7).U(kServiceAdd).U(m_facts.offeredServices).U(m_owned).Bytes(),
            TestGameMsg(0xc8).U(kServiceFaction).U(0).Bytes(),
            TestGameMsg(0xc2).U(kServiceTabard).U(m_facts.tabardFee).Bytes()};
}

std::vector<uint8_t> TestWorldGuild::RegistrarStats() const {
    TestGameMsg stats(0xe8);
    for (uint32_t i = 0; i < kCharStats; ++i)
        stats.U(i == kStatFaction0 ? m_points : 0);
    return stats.Bytes();
}

std::vector<uint8_t> TestWorldGuild::OwnRecord() const {
    const bool founded = m_guildId != m_facts.guild;
    const std::vector<uint8_t> key(16, founded ? m_facts.newGuildKey : m_facts.guildKey);
    TestCharMsg record(GuildProtoRecvRow(0x11f));
    record.U(m_guildId).B(key.data(), 16).S(m_guildName).S(m_guildTag).U(founded ? 0 : m_facts.progress);
    for (uint32_t w : m_cape)
        record.U(w);
    return record.U(0).U(m_guildPoints).U(0).Data();
}

std::vector<std::vector<uint8_t>> TestWorldGuild::RegistrarAnswer(uint32_t id, const std::vector<uint8_t>& msg) {
    if (id == 0x36) {
        const uint32_t fee = RequestWord(msg, 1);
        const std::u16string name = RequestText(msg, kNameOffset, kNameUnits), tag = RequestText(msg, kTagOffset, kTagUnits);
        if (m_inGuild || fee != m_facts.registerFee)
            return {Refuse(kServiceRegister, kRefuseOther)};
        if (m_gold < fee)
            return {Refuse(kServiceRegister, kRefuseGold)};
        if (name.size() < kNameMin || name.size() > kNameMax || tag.size() < kTagMin || tag.size() > kTagMax)
            return {Refuse(kServiceRegister, kRefuseNameRules)};
        for (const char16_t* held : {u"Lanterns", u"Thornwake", u"Saltmarsh Rovers"})
            if (Lower(name) == Lower(held))
                return {Refuse(kServiceRegister, kRefuseNameTaken)};
        m_gold -= fee;
        m_inGuild = true;
        m_guildName = name;
        m_guildTag = tag;
        m_guildId = m_facts.newGuild;
        m_roster.clear();
        m_roster[m_facts.player] = {kLeader, 1, 0};
        for (uint32_t& w : m_cape)
            w = 0;
        LogWrite(LOG_DEBUG, "TestWorldGuild: a guild of %zu characters is founded", name.size());
        m_guildPoints = 0;
        std::vector<std::vector<uint8_t>> out = {Done(kServiceRegister), OwnRecord()};
        const std::vector<uint8_t> key(16, m_facts.newGuildKey);
        TestCharMsg join(GuildProtoRecvRow(0x117));
        out.push_back(join.U(m_guildId).B(key.data(), 16).U(kLeader).Data());
        return out;
    }
    if (id == 0x34) {
        const uint32_t service = RequestWord(msg, 1), count = RequestWord(msg, 3), price = RequestWord(msg, 4);
        if (!m_inGuild || PlayerRank() < kOfficer || service >= kGuildServices ||
            !(m_facts.offeredServices & (1u << service)) || (m_owned & (1u << service)) || count != 1 ||
            price != kPrices[service])
            return {Refuse(kServiceAdd, kRefuseOther)};
        if (m_gold < price)
            return {Refuse(kServiceAdd, kRefuseGold)};
        m_gold -= price;
        m_owned |= 1u << service;
        LogWrite(LOG_DEBUG, "TestWorldGuild: guild service %u bought", service);
        return {Done(kServiceAdd)};
    }
    if (id == 0x35) {
        const uint32_t faction = RequestWord(msg, 2), points = RequestWord(msg, 3);
        if (!m_inGuild || faction != 0 || points != kGift)
            return {Refuse(kServiceFaction, kRefuseOther)};
        if (m_points < points)
            return {Refuse(kServiceFaction, kRefuseGold)};
        m_points -= points;
        m_guildPoints += points;
        LogWrite(LOG_DEBUG, "TestWorldGuild: %u faction points given", points);
        return {TestGameMsg(0xed).U(kStatFaction0).U(uint32_t(-int32_t(points))).Bytes(), Done(kServiceFaction),
                OwnRecord()};
    }
    if (id == 0x38) {
        const uint32_t fee = RequestWord(msg, 1);
        uint32_t cape[7];
        for (size_t i = 0; i < 7; ++i)
            cape[i] = RequestWord(msg, 2 + i);
        if (!m_inGuild || PlayerRank() != kLeader || fee != m_facts.tabardFee)
            return {Refuse(kServiceTabard, kRefuseOther)};
        for (size_t i = 0; i < 7; ++i)
            if (cape[i] >= kCapeLimits[i])
                return {Refuse(kServiceTabard, kRefuseOther)};
        if (m_gold < fee)
            return {Refuse(kServiceTabard, kRefuseGold)};
        m_gold -= fee;
        memcpy(m_cape, cape, sizeof(m_cape));
        LogWrite(LOG_DEBUG, "TestWorldGuild: the guild's cape is %u %u %u %u %u %u %u", cape[0], cape[1], cape[2],
                 cape[3], cape[4], cape[5], cape[6]);
        return {Done(kServiceTabard), OwnRecord()};
    }
    return {};
}
