// The test realm's merchant as a collector, a crafter, a trainer, a hero
// unlock vendor and a skill unlock vendor (realm option -services; see
// TestGameMerchant.h). Each checks the request again on its side, as a
// real server does: the collector that the trophies handed over are the
// character's and add up to the number wanted; the crafter the gold and the
// materials of the formula; the trainer that the skill is offered, not yet
// had, and that the gold and a free skill point pay for it; the unlock
// vendors that the hero or skill is offered, still locked and paid for in
// reward points. What it cannot honour is refused (0xc5) with reason 3 for
// want of gold or points, 0 otherwise.
#include "Tools/TestRealm/TestGameMerchant.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Item/ItemCli.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

constexpr uint32_t SERVICE_COLLECT = 2, SERVICE_CRAFT = 3, SERVICE_LEARN_SKILL = 10, SERVICE_UNLOCK_HERO = 14,
                   SERVICE_UNLOCK_SKILL = 16;
// A skill's unlock costs 1,000 reward points, an elite one (flag 4) 3,000.
constexpr uint32_t SKILL_FLAG_ELITE = 0x4, SKILL_UNLOCK_COST = 1000, ELITE_UNLOCK_COST = 3000;
constexpr uint32_t REFUSE_SHORT = 3, REFUSE_OTHER = 0;
constexpr uint32_t FLAG_STACKABLE = 0x80000;
constexpr uint32_t STACK_MAX = 250;
// Statistics: reward points, free skill points, skill points.
constexpr uint32_t STAT_REWARD_POINTS = 11, STAT_FREE_SKILL_POINTS = 13, STAT_SKILL_POINTS = 14;
constexpr uint32_t CHAR_STATS = 15;
// Item types and base name texts of trophies, materials and what is made
// or given of them.
constexpr uint32_t TYPE_TROPHY = 30, TYPE_MATERIAL = 11, TYPE_CRAFTED = 20, TYPE_REWARD = 27;
constexpr uint32_t TEXT_TROPHY = 7600, TEXT_FIRST_REWARD = 7601, TEXT_FIRST_CRAFTED = 7603;
// The material elements' names are texts 7500 + element.
constexpr uint32_t TEXT_FIRST_ELEMENT = 7500;
// The material's element is modifier 592's first argument.
constexpr uint32_t MOD_MATERIAL_ELEMENT = 592;
// A hero list holds 32 heroes of five fields.
constexpr uint32_t HERO_LIST_ROOM = 32, HERO_FIELDS = 5;
constexpr uint32_t HERO_FLAG_UNLOCKED = 1;
constexpr uint32_t ITEMS_MAX = 16;

std::vector<uint8_t> Done(uint32_t service) {
    return TestGameMsg(0xcb).U(service).Bytes();
}
std::vector<uint8_t> Refuse(uint32_t service, uint32_t reason) {
    LogWrite(LOG_DEBUG, "TestGame: service %u refused for reason %u", service, reason);
    return TestGameMsg(0xc5).U(service).U(reason).Bytes();
}
std::vector<uint8_t> StatAdd(uint32_t stat, int32_t delta) {
    return TestGameMsg(0xed).U(stat).U(uint32_t(delta)).Bytes();
}
bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
// The hero table's price of a hero (0: none).
uint32_t HeroCost(uint32_t hero) {
    const ConstHeroData* data = hero < CONST_HEROES ? ConstHeroGetClientData(hero) : nullptr;
    return data ? data->value : 0;
}
// The base name of the i-th of a list of items named from a first text.
uint32_t NameOf(uint32_t firstText, size_t i) {
    return firstText + uint32_t(std::min<size_t>(i, 1));
}
uint32_t MaterialCode(uint32_t element) {
    return ItemCodeMake(MOD_MATERIAL_ELEMENT, element, 0, ITEM_CODE_GROUP_END);
}

}  // namespace

std::vector<uint8_t> TestMerchant::Record(uint32_t item) const {
    const Held& h = m_held.at(item);
    return TestItemMsgFull({.item = item,
                            .type = h.type,
                            .flags = h.flags,
                            .value = h.value,
                            .definition = h.definition,
                            .quantity = h.quantity,
                            .nameText = h.nameText,
                            .codes = h.codes})
        .Bytes();
}

std::vector<uint8_t> TestMerchant::TakeAway(uint32_t item, uint32_t quantity) {
    Held& h = m_held.at(item);
    h.quantity -= std::min(quantity, h.quantity);
    if (h.quantity)
        return TestGameMsg(0x138).U(item).U(h.quantity).Bytes();
    m_held.erase(item);
    return TestGameMsg(0x14c).U(m_facts.inventory).U(item).Bytes();
}

bool TestMerchant::Give(const Held& held, std::vector<std::vector<uint8_t>>* out) {
    Held h = held;
    if (!FreeSlot(&h.slot))
        return false;
    const uint32_t item = m_nextItem++;
    m_held[item] = h;
    out->push_back(Record(item));
    out->push_back(TestItemMsgPut(m_facts.inventory, item, m_facts.backpack, h.slot).Bytes());
    return true;
}

void TestMerchant::ServicesInventory(std::vector<std::vector<uint8_t>>* out) {
    const TestMerchantFacts& f = m_facts;
    auto add = [&](const TestGameMsg& m) { out->push_back(m.Bytes()); };
    // The stacks of trophies and of the material, each in the next free
    // backpack slot.
    auto carry = [&](uint32_t item, const Held& held) {
        Held h = held;
        FreeSlot(&h.slot);
        m_held[item] = h;
        out->push_back(Record(item));
        add(TestItemMsgPut(f.inventory, item, f.backpack, h.slot));
    };
    for (size_t i = 0; i < f.trophyStacks.size(); ++i)
        carry(f.firstTrophyStack + uint32_t(i),
              {1, f.trophyStacks[i], FLAG_STACKABLE, 0, TYPE_TROPHY, TEXT_TROPHY, f.trophyDefinition, {}});
    for (size_t i = 0; i < f.materialStacks.size(); ++i)
        carry(f.firstMaterialStack + uint32_t(i), {2, f.materialStacks[i], FLAG_STACKABLE, 0, TYPE_MATERIAL,
                                                   TEXT_FIRST_ELEMENT + f.materialElement, 0,
                                                   {MaterialCode(f.materialElement)}});
    // What the pages show without the character holding it: the trophy
    // (its quantity the number wanted), the rewards and the craftable
    // items with their formulas.
    add(TestItemMsgFull({.item = f.trophy,
                         .type = TYPE_TROPHY,
                         .flags = FLAG_STACKABLE,
                         .value = 1,
                         .definition = f.trophyDefinition,
                         .quantity = f.trophyWanted,
                         .nameText = TEXT_TROPHY}));
    for (size_t i = 0; i < f.rewards.size(); ++i)
        add(TestItemMsgFull(
            {.item = f.rewards[i], .type = TYPE_REWARD, .value = 50, .nameText = NameOf(TEXT_FIRST_REWARD, i)}));
    for (size_t i = 0; i < f.craftables.size(); ++i)
        add(TestItemMsgFull({.item = f.craftables[i],
                             .type = TYPE_CRAFTED,
                             .flags = FLAG_STACKABLE,
                             .value = 30,
                             .nameText = NameOf(TEXT_FIRST_CRAFTED, i),
                             .formulaWord = uint32_t(i) + 1,
                             .formulaQuantity = 1}));
    // The statistics and the skill the character already has.
    m_rewardPoints = f.rewardPoints;
    m_freeSkillPoints = f.freeSkillPoints;
    m_skillPoints = f.skillPoints;
    TestGameMsg stats(0xe8);
    for (uint32_t i = 0; i < CHAR_STATS; ++i)
        stats.U(i == STAT_REWARD_POINTS ? m_rewardPoints
                : i == STAT_FREE_SKILL_POINTS ? m_freeSkillPoints
                : i == STAT_SKILL_POINTS ? m_skillPoints
                                          : 0);
    add(stats);
    m_skills = {f.ownedSkill};
    m_heroesUnlocked.clear();
    m_skillsUnlocked = f.unlockedSkills;
    add(TestGameMsg(0xdb).U(f.ownedSkill).U(1));
}

void TestMerchant::ServicesOffers(std::vector<std::vector<uint8_t>>* out) const {
    const TestMerchantFacts& f = m_facts;
    auto add = [&](const TestGameMsg& m) { out->push_back(m.Bytes()); };
    // The collector: the trophy, then the rewards, gathered before its
    // offer; it says nothing.
    std::vector<uint32_t> collect = {f.trophy};
    collect.insert(collect.end(), f.rewards.begin(), f.rewards.end());
    add(TestGameMsg(0x83).Words(collect, ITEMS_MAX));
    add(TestGameMsg(0xc4).U(SERVICE_COLLECT).S(u"", 122));
    add(TestGameMsg(0xc6).U(SERVICE_CRAFT).U(0).Words(f.craftables, ITEMS_MAX));
    // The trainer's skills as {skill, flag} pairs, the flag in the top bit.
    add(TestGameMsg(0x83).Words(f.trainerSkills, ITEMS_MAX));
    add(TestGameMsg(0xca).U(SERVICE_LEARN_SKILL));
    // The hero vendor's page, then its list: {hero, profession, 0, 0,
    // unlocked} each.
    add(TestGameMsg(0xc2).U(SERVICE_UNLOCK_HERO).U(0));
    TestGameMsg list(0x77);
    list.U(SERVICE_UNLOCK_HERO).U(uint32_t(f.heroes.size()));
    for (uint32_t i = 0; i < HERO_LIST_ROOM; ++i) {
        const uint32_t hero = i < f.heroes.size() ? f.heroes[i] : 0;
        const bool unlocked = Contains(m_heroesUnlocked, hero);
        const uint32_t fields[HERO_FIELDS] = {hero, hero ? 1 + hero % 10 : 0, 0, 0, unlocked ? HERO_FLAG_UNLOCKED : 0};
        for (uint32_t v : fields)
            list.U(v);
    }
    add(list);
    // The skill unlock vendor's page; its lists come when a profession is
    // asked for.
    add(TestGameMsg(0xc2).U(SERVICE_UNLOCK_SKILL).U(0));
}

std::vector<std::vector<uint8_t>> TestMerchant::SkillLists(uint32_t profession) const {
    std::vector<uint32_t> unlocked, locked;
    for (uint32_t skill : m_facts.unlockSkills)
        if (skill < SKILLS && ConstSkillGetData(skill)->profession == profession)
            (Contains(m_skillsUnlocked, skill) ? unlocked : locked).push_back(skill);
    return {TestGameMsg(0xdf).U(0).Words(unlocked, ITEMS_MAX).Bytes(),
            TestGameMsg(0xdf).U(1).Words(locked, ITEMS_MAX).Bytes(), TestGameMsg(0xe0).U(SERVICE_UNLOCK_SKILL).Bytes()};
}

// {service 16 in the top byte; a profession in bits 16..23 asks for its
// lists, else the low 16 bits name the skill to unlock}.
std::vector<std::vector<uint8_t>> TestMerchant::UnlockSkill(uint32_t value) {
    if (value & 0xFF0000)
        return SkillLists((value >> 16) & 0xFF);
    const uint32_t skill = value & 0xFFFF;
    if (!Contains(m_facts.unlockSkills, skill) || Contains(m_skillsUnlocked, skill) || skill >= SKILLS)
        return {Refuse(SERVICE_UNLOCK_SKILL, REFUSE_OTHER)};
    const ConstSkillData& data = *ConstSkillGetData(skill);
    const uint32_t cost = data.flags & SKILL_FLAG_ELITE ? ELITE_UNLOCK_COST : SKILL_UNLOCK_COST;
    if (cost > m_rewardPoints)
        return {Refuse(SERVICE_UNLOCK_SKILL, REFUSE_SHORT)};
    m_rewardPoints -= cost;
    m_skillsUnlocked.push_back(skill);
    LogWrite(LOG_DEBUG, "TestGame: skill %u unlocked for %u reward points; %u left", skill, cost, m_rewardPoints);
    std::vector<std::vector<uint8_t>> out = {StatAdd(STAT_REWARD_POINTS, -int32_t(cost)), Done(SERVICE_UNLOCK_SKILL)};
    const auto lists = SkillLists(data.profession);
    out.insert(out.end(), lists.begin(), lists.end());
    return out;
}

// {given: the trophy stacks and how many of each; received: the reward}.
std::vector<std::vector<uint8_t>> TestMerchant::Collect(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (!m_facts.trader || r.firstValue || r.secondValue || r.secondItems.size() != 1 ||
        !Contains(f.rewards, r.secondItems[0]))
        return {Refuse(SERVICE_COLLECT, REFUSE_OTHER)};
    uint32_t total = 0;
    for (size_t i = 0; i < r.firstItems.size(); ++i) {
        const auto it = m_held.find(r.firstItems[i]);
        if (it == m_held.end() || it->second.definition != f.trophyDefinition ||
            r.firstQuantities[i] > it->second.quantity || !r.firstQuantities[i])
            return {Refuse(SERVICE_COLLECT, REFUSE_OTHER)};
        total += r.firstQuantities[i];
    }
    if (total != f.trophyWanted)
        return {Refuse(SERVICE_COLLECT, REFUSE_OTHER)};
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < r.firstItems.size(); ++i)
        out.push_back(TakeAway(r.firstItems[i], r.firstQuantities[i]));
    const size_t reward = size_t(std::find(f.rewards.begin(), f.rewards.end(), r.secondItems[0]) - f.rewards.begin());
    if (!Give({50, 1, 0, 0, TYPE_REWARD, NameOf(TEXT_FIRST_REWARD, reward), 0, {}}, &out))
        return {Refuse(SERVICE_COLLECT, REFUSE_OTHER)};
    out.push_back(Done(SERVICE_COLLECT));
    LogWrite(LOG_DEBUG, "TestGame: the collector took %u trophies for reward %u", total, r.secondItems[0]);
    return out;
}

// {given: the gold and whole material stacks; received: the item and how
// many}. Craftable item i is made by row i of the kit's formula table:
// gold, skill points, one material row {element, quantity}, one formula
// unit an item.
std::vector<std::vector<uint8_t>> TestMerchant::Craft(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (!f.trader || r.secondItems.size() != 1 || !Contains(f.craftables, r.secondItems[0]))
        return {Refuse(SERVICE_CRAFT, REFUSE_OTHER)};
    const uint32_t item = r.secondItems[0], quantity = r.secondQuantities[0];
    const size_t index = size_t(std::find(f.craftables.begin(), f.craftables.end(), item) - f.craftables.begin());
    const ConstItemFormula* formula = index < ITEM_FORMULAS ? ConstItemGetFormula(unsigned(index)) : nullptr;
    if (!formula || !quantity || quantity > STACK_MAX)
        return {Refuse(SERVICE_CRAFT, REFUSE_OTHER)};
    const uint32_t element = formula->value[2] ? formula->value[3] : ~0u;
    const uint64_t gold64 = uint64_t(formula->value[0]) * quantity;
    const uint64_t points64 = uint64_t(formula->value[1]) * quantity;
    const uint64_t material64 = formula->value[2] ? uint64_t(formula->value[4]) * quantity : 0;
    if (gold64 > 0xFFFFFFFFull || points64 > 0xFFFFFFFFull || material64 > 0xFFFFFFFFull)
        return {Refuse(SERVICE_CRAFT, REFUSE_OTHER)};
    const uint32_t gold = uint32_t(gold64), points = uint32_t(points64), material = uint32_t(material64);
    if (r.firstValue != gold || gold > m_gold || points > m_freeSkillPoints)
        return {Refuse(SERVICE_CRAFT, gold > m_gold || points > m_freeSkillPoints ? REFUSE_SHORT : REFUSE_OTHER)};
    std::vector<uint32_t> stacks = r.firstItems;
    uint32_t held = 0;
    for (uint32_t stack : stacks) {
        const auto it = m_held.find(stack);
        if (it == m_held.end() || it->second.codes.empty() || it->second.codes[0] != MaterialCode(element))
            return {Refuse(SERVICE_CRAFT, REFUSE_OTHER)};
        held += it->second.quantity;
    }
    if (held < material)
        return {Refuse(SERVICE_CRAFT, REFUSE_SHORT)};
    // The material is used from the smallest stacks; what is left of the
    // last stays with the character.
    std::sort(stacks.begin(), stacks.end(),
              [&](uint32_t a, uint32_t b) { return m_held.at(a).quantity < m_held.at(b).quantity; });
    std::vector<std::vector<uint8_t>> out;
    uint32_t needed = material;
    for (uint32_t stack : stacks) {
        const uint32_t used = std::min(needed, m_held.at(stack).quantity);
        if (used)
            out.push_back(TakeAway(stack, used));
        needed -= used;
    }
    m_gold -= gold;
    out.push_back(TestGameMsg(0x14e).U(f.inventory).U(gold).Bytes());
    if (points) {
        m_freeSkillPoints -= points;
        out.push_back(StatAdd(STAT_FREE_SKILL_POINTS, -int32_t(points)));
    }
    if (!Give({30, quantity, FLAG_STACKABLE, 0, TYPE_CRAFTED, NameOf(TEXT_FIRST_CRAFTED, index), 0, {}}, &out))
        return {Refuse(SERVICE_CRAFT, REFUSE_OTHER)};
    out.push_back(Done(SERVICE_CRAFT));
    LogWrite(LOG_DEBUG, "TestGame: the crafter made %u of item %u for %u gold and %u of the material", quantity, item,
             gold, material);
    return out;
}

std::vector<std::vector<uint8_t>> TestMerchant::Unlock(uint32_t value) {
    const uint32_t service = value >> 24, id = value & 0xFFFFFF;
    if (!m_facts.trader)
        return {};
    if (service == SERVICE_LEARN_SKILL)
        return Learn(id);
    if (service == SERVICE_UNLOCK_HERO)
        return UnlockHero(id);
    if (service == SERVICE_UNLOCK_SKILL)
        return UnlockSkill(id);
    return {Refuse(service, REFUSE_OTHER)};
}

// The skill arrives (0xdb) once the gold and a free point are taken.
std::vector<std::vector<uint8_t>> TestMerchant::Learn(uint32_t skill) {
    const TestMerchantFacts& f = m_facts;
    if (!Contains(f.trainerSkills, skill) || Contains(m_skills, skill))
        return {Refuse(SERVICE_LEARN_SKILL, REFUSE_OTHER)};
    const uint32_t spent = m_skillPoints - std::min(m_freeSkillPoints, m_skillPoints);
    const uint32_t price = f.skillPrices.empty() ? 0 : f.skillPrices[std::min<size_t>(spent, f.skillPrices.size() - 1)];
    if (price > m_gold || !m_freeSkillPoints)
        return {Refuse(SERVICE_LEARN_SKILL, REFUSE_SHORT)};
    m_gold -= price;
    --m_freeSkillPoints;
    m_skills.push_back(skill);
    LogWrite(LOG_DEBUG, "TestGame: the trainer taught skill %u for %u gold", skill, price);
    return {TestGameMsg(0x14e).U(f.inventory).U(price).Bytes(), StatAdd(STAT_FREE_SKILL_POINTS, -1),
            TestGameMsg(0xdb).U(skill).U(1).Bytes()};
}

std::vector<std::vector<uint8_t>> TestMerchant::UnlockHero(uint32_t hero) {
    const uint32_t cost = HeroCost(hero);
    if (!Contains(m_facts.heroes, hero) || Contains(m_heroesUnlocked, hero))
        return {Refuse(SERVICE_UNLOCK_HERO, REFUSE_OTHER)};
    if (cost > m_rewardPoints)
        return {Refuse(SERVICE_UNLOCK_HERO, REFUSE_SHORT)};
    m_rewardPoints -= cost;
    m_heroesUnlocked.push_back(hero);
    LogWrite(LOG_DEBUG, "TestGame: hero %u unlocked for %u reward points; %u left", hero, cost, m_rewardPoints);
    return {StatAdd(STAT_REWARD_POINTS, -int32_t(cost)), Done(SERVICE_UNLOCK_HERO)};
}
