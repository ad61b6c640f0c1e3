// The test realm's skills (see TestGameSkills.h).
#include "Tools/TestRealm/TestGameSkills.h"

#include <algorithm>
#include <utility>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstSkill.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

// Holds the skill state of one character on the realm and turns client requests into the messages
// a server would send back. Enter rebuilds the learned skills, the bar and the mercenary slots
// from the facts, so it comes before the offers and before Answer. CaptureOffer and TomeOffer
// raise flags that Answer later tests and clears, which ties a capture or a tome to an offer made
// earlier. Answer reads its request with Word, checks it against the bar, the learned copies and
// the facts, and returns the resulting messages; an empty list is the silent refusal.
constexpr uint32_t BAR_SLOTS = 8;
// AI modes a hero takes: below 3.
constexpr uint32_t kHeroModes = 3;
constexpr uint32_t TYPE_TOME = 29, TEXT_TOME = 16;
// Mercenary slots: at most 8, their counts of these account kinds, and the
// chatters a hire may take.
constexpr uint32_t kMercenarySlots = 8, kMercenaryCountKinds[3] = {119, 120, 121}, kChatters = 14;
// The filled slot's look: a chest piece (model 2 of item model 7) and its dye.
constexpr uint32_t kMercenaryChest = 0x00070002, kMercenaryDye = 5, kLookPieces = 5, kNameUnits = 31;

// Word 0 is the message id, so the arguments start at index 1. A word past the end reads as 0,
// which can look like a real argument: {0x56, 28} holds 8 bytes, index 2 would need 12, and the 0
// read there would mean a dismissal. Callers for which that matters compare msg.size() too.
uint32_t Word(const std::vector<uint8_t>& msg, size_t index) {
    const size_t at = index * 4;
    return at + 4 <= msg.size() ? ByteGetLe32(msg.data() + at) : 0;
}

}  // namespace

// The learned skills are copied here so that Copies answers before the first Enter; the bar and
// the mercenary slots stay empty until then.
TestSkills::TestSkills(const TestSkillsFacts& facts) : m_facts(facts), m_learned(facts.learned) {}

// Looks up with find, since operator[] would add an entry of 0 copies for a skill the character
// never learned.
uint32_t TestSkills::Copies(uint32_t skill) const {
    const auto it = m_learned.find(skill);
    return it == m_learned.end() ? 0 : it->second;
}

std::vector<std::vector<uint8_t>> TestSkills::Enter() {
    const TestSkillsFacts& f = m_facts;
    // A new entry forgets what earlier answers taught or opened: skills gained since, the chosen
    // secondary, a pending capture and a held tome.
    m_learned = f.learned;
    m_secondary = 0;
    m_captureOpen = false;
    m_tomeHeld = false;
    std::vector<std::vector<uint8_t>> s;
    s.push_back(TestGameMsg(0xb6).U(f.agent).U(f.primary).U(0).U(0).Bytes());
    s.push_back(TestGameMsg(0xb5).U(f.agent).U(f.secondaries).Bytes());
    // One bit per skill id; the extra word covers the ids left over when SKILLS is no multiple of
    // 32. Id 46 sets bit 14 of word 1. Ids from SKILLS up are dropped, as their word could lie
    // past the vector.
    std::vector<uint32_t> words(SKILLS / 32 + 1, 0);
    for (uint32_t skill : f.unlocked)
        if (skill < SKILLS)
            words[skill / 32] |= 1u << (skill % 32);
    s.push_back(TestGameMsg(0x1d).Words(words, 128).Bytes());
    for (const auto& [skill, copies] : m_learned)
        s.push_back(TestGameMsg(0xdb).U(skill).U(copies).Bytes());
    std::vector<uint32_t> bar(BAR_SLOTS, 0), copies(BAR_SLOTS, 0);
    // The map runs in ascending id order, so the default facts put skills 1 and 23 into slots 0
    // and 1 and leave 54 learned but off the bar. Both go in as copy 0, and with fewer than two
    // learned skills the remaining slots stay 0.
    auto it = m_learned.begin();
    for (uint32_t slot = 0; slot < 2 && it != m_learned.end(); ++slot, ++it)
        bar[slot] = it->first;
    // The realm keeps the same bar it sends, because BarFind later resolves the client's {skill,
    // copy} pairs against it.
    m_bar = bar;
    m_copies = copies;
    s.push_back(TestGameMsg(0xd9).U(f.agent).Words(bar, BAR_SLOTS).Words(copies, BAR_SLOTS).U(1).Bytes());
    // The hero: its record {hero, level, five values, disabled}, its agent
    // {hero, agent, inventory, mode} and its professions.
    s.push_back(TestGameMsg(0x72).U(f.hero).U(20).U(0).U(0).U(0).U(0).U(0).U(0).Bytes());
    s.push_back(TestGameMsg(0x71).U(f.hero).U(f.heroAgent).U(0).U(1).Bytes());
    s.push_back(TestGameMsg(0xb6).U(f.heroAgent).U(f.heroProfession).U(0).U(0).Bytes());
    for (auto& m : EnterMercenaries())
        s.push_back(std::move(m));
    return s;
}

std::vector<std::vector<uint8_t>> TestSkills::EnterMercenaries() {
    const TestSkillsFacts& f = m_facts;
    // Summed in 64 bits because the counts may be huge: 0xFFFFFFFF + 0xFFFFFFFF + 2 is
    // 0x200000000, which would wrap to 0 in 32 bits and look like an account without slots.
    uint64_t total = 0;
    for (uint32_t count : f.mercenaryCounts)
        total += count;
    // The size of this vector is what MercenarySlots reports, so the cap of 8 also bounds the
    // loops and searches over slots. Twelve slots in the facts become 8 here.
    m_mercenaries.assign(size_t(std::min<uint64_t>(total, kMercenarySlots)), false);
    std::vector<std::vector<uint8_t>> s;
    if (m_mercenaries.empty())
        return s;
    // The counts as the account client keeps them: {kind, total, used}.
    for (unsigned i = 0; i < 3; ++i)
        s.push_back(
            TestGameMsg(0x0f).U(kMercenaryCountKinds[i]).U(std::min(f.mercenaryCounts[i], 0xFFFFu)).U(0).Bytes());
    // Each slot's hero: {hero, level, five values (the third the
    // appearance copied), disabled, has look, five models, five dyes, name}.
    for (uint32_t slot = 0; slot < MercenarySlots(); ++slot) {
        // A mercenaryFilledSlot at or past the slot count matches nothing, and then all slots
        // start empty.
        const bool filled = slot == f.mercenaryFilledSlot;
        m_mercenaries[slot] = filled;
        TestGameMsg m(0x73);
        m.U(ConstCharGetMercenaryHero(slot)).U(20).U(0).U(0).U(filled ? f.mercenaryAppearance : 0).U(0).U(0).U(0);
        m.U(filled ? 1 : 0);
        // Piece 0 alone gets a model, and the dye loop below picks the same index so that model
        // and dye belong together. Empty slots still write all ten words, which keeps the record's
        // layout the same for both kinds.
        for (uint32_t i = 0; i < kLookPieces; ++i)
            m.U(filled && i == 0 ? kMercenaryChest : 0);
        for (uint32_t i = 0; i < kLookPieces; ++i)
            m.U(filled && i == 0 ? kMercenaryDye : 0);
        m.S(filled ? f.mercenaryName : u"", kNameUnits);
        s.push_back(m.Bytes());
    }
    return s;
}

// {hero, chatter + 1} hires into the hero's slot, {hero, 0} dismisses it.
std::vector<std::vector<uint8_t>> TestSkills::AnswerMercenary(const std::vector<uint8_t>& msg) {
    // The value does two jobs: 0 dismisses, and 1 to 14 hire with chatters 0 to 13.
    const uint32_t hero = Word(msg, 1), value = Word(msg, 2);
    uint32_t slot = 0;
    // Ends with slot equal to MercenarySlots() when no slot has this hero. Without any slots it
    // stops at once, so all such requests are refused.
    while (slot < MercenarySlots() && ConstCharGetMercenaryHero(slot) != hero)
        ++slot;
    const bool hire = value != 0;
    // The order of the tests matters. The size comes first because a missing value reads as 0, and
    // the slot test must precede the two lookups in m_mercenaries, which would otherwise index
    // past its end. A value of 15 is chatter 14, one past the last.
    const char* refusal = msg.size() != 3 * 4              ? "of a wrong size"
                          : slot == MercenarySlots()      ? "for a hero of no mercenary slot"
                          : value > kChatters             ? "with a chatter past the last"
                          : hire && m_mercenaries[slot]   ? "into a filled slot"
                          : !hire && !m_mercenaries[slot] ? "of an empty slot"
                                                          : nullptr;
    if (refusal) {
        LogWrite(LOG_DEBUG, "TestGame: a mercenary request of %zu bytes (hero %u, value %u) %s refused", msg.size(),
                 hero, value, refusal);
        return {};
    }
    // The kind of request is also the slot's new state: true after a hire, false after a
    // dismissal.
    m_mercenaries[slot] = hire;
    LogWrite(LOG_DEBUG, "TestGame: mercenary slot %u %s", slot, hire ? "hired" : "dismissed");
    return {TestGameMsg(hire ? 0x76 : 0x75).U(hero).Bytes()};
}

std::vector<std::vector<uint8_t>> TestSkills::CaptureOffer() {
    // Stays set until Answer handles a capture or a refusal. The list sent may hold skills that
    // cannot be captured; they are sorted out when the client asks for one.
    m_captureOpen = true;
    return {
        TestGameMsg(0xd6).Words(m_facts.captureSkills, 8).Bytes(),
        TestGameMsg(0xd7).Words({m_facts.boss}, 4).Bytes(),
        TestGameMsg(0xd3).Bytes(),
    };
}

// Sets no flag, unlike the other two offers, and so can be const.
std::vector<std::vector<uint8_t>> TestSkills::PlaceOffer() const {
    return {TestGameMsg(0x81).U(m_facts.trainer).U(m_facts.placeSkill).Bytes()};
}

std::vector<std::vector<uint8_t>> TestSkills::TomeOffer() {
    const TestSkillsFacts& f = m_facts;
    // Lets Answer accept one use of the tome; the flag falls with that use or at the next Enter.
    m_tomeHeld = true;
    return {
        TestItemMsgFull({.item = f.tome, .type = TYPE_TOME, .nameText = TEXT_TOME}).Bytes(),
        TestItemMsgPut(f.inventory, f.tome, f.backpack, f.tomeSlot).Bytes(),
        TestGameMsg(0x153).U(f.tome).U(f.tomeProfession).U(f.tomeElite ? 1 : 0).Bytes(),
    };
}

std::vector<uint8_t> TestSkills::Learn(uint32_t skill) {
    // operator[] creates a missing skill with 0 copies and the max lifts it to 1, while a skill
    // held twice keeps its 2. The message carries the resulting total, not an increase.
    uint32_t& copies = m_learned[skill];
    copies = std::max(copies, 1u);
    return TestGameMsg(0xdb).U(skill).U(copies).Bytes();
}

uint32_t TestSkills::BarFind(uint32_t skill, uint32_t copy) const {
    // Skill 0 marks an empty slot, so the loop refuses to search for it; otherwise {0, 0} would
    // match the first free hotkey. BAR_SLOTS as the result means not found, and callers test for
    // it before indexing.
    for (uint32_t hotkey = 0; skill && hotkey < BAR_SLOTS; ++hotkey)
        if (m_bar[hotkey] == skill && m_copies[hotkey] == copy)
            return hotkey;
    return BAR_SLOTS;
}

bool TestSkills::TomeLists(uint32_t skill) const {
    const ConstSkillData* data = ConstSkillGetData(skill);
    const auto& unlocked = m_facts.unlocked;
    // An id without skill data is refused before its fields are read. The flag is reduced to a
    // bool before it is compared with tomeElite, as the masked bit need not equal 1. With the
    // default facts skill 20 passes, 23 fails for not being elite and 51 for not being unlocked.
    return data && data->profession == m_facts.tomeProfession &&
           ((data->flags & SKILLFLAG_ELITE) != 0) == m_facts.tomeElite &&
           std::find(unlocked.begin(), unlocked.end(), skill) != unlocked.end();
}

std::vector<std::vector<uint8_t>> TestSkills::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    const TestSkillsFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> out;
    switch (id) {
        case 0x15: {  // hero AI mode {agent, mode}
            const uint32_t agent = Word(msg, 1), mode = Word(msg, 2);
            // The size must match exactly, and the mode is stored only after all checks, so a
            // refused request leaves HeroMode as it was.
            if (msg.size() != 3 * 4 || agent != f.heroAgent || mode >= kHeroModes) {
                LogWrite(LOG_DEBUG, "TestGame: an AI mode request of %zu bytes (agent %u, mode %u) refused",
                         msg.size(), agent, mode);
                break;
            }
            m_heroMode = mode;
            out.push_back(TestGameMsg(0x61).U(agent).U(mode).Bytes());
            LogWrite(LOG_DEBUG, "TestGame: hero %u AI mode %u", agent, mode);
            break;
        }
        case 0x16:    // hero target lock {agent, target}
        case 0x17: {  // its end {agent}
            // The clearing request carries no target word, so its answer uses 0. The sizes
            // expected below are 12 bytes for a lock and 8 for its end.
            const uint32_t agent = Word(msg, 1), target = id == 0x16 ? Word(msg, 2) : 0;
            if (msg.size() != (id == 0x16 ? 3u : 2u) * 4 || agent != f.heroAgent) {
                LogWrite(LOG_DEBUG, "TestGame: a hero target request %#x of %zu bytes (agent %u) refused", id,
                         msg.size(), agent);
                break;
            }
            out.push_back(TestGameMsg(0x62).U(agent).U(target).Bytes());
            LogWrite(LOG_DEBUG, "TestGame: hero %u target %u", agent, target);
            break;
        }
        case 0x56:  // a mercenary hired or dismissed
            out = AnswerMercenary(msg);
            break;
        case 0x5b: {  // capture {skill}
            const uint32_t skill = Word(msg, 1);
            const auto& offered = f.captureSkills;
            // Being on the offered list is not enough: with the default facts 23 is already owned
            // and 5000 lies past the table, so neither is taught.
            if (m_captureOpen && skill < SKILLS && !Copies(skill) &&
                std::find(offered.begin(), offered.end(), skill) != offered.end()) {
                out.push_back(Learn(skill));
                LogWrite(LOG_DEBUG, "TestGame: skill %u captured", skill);
            }
            // A capture ends the offer whether or not it taught anything, so it runs on into the
            // refusal; a successful one yields 0xdb, then 0xd4.
            [[fallthrough]];
        }
        case 0x5a:  // refusal
            if (m_captureOpen)
                out.push_back(TestGameMsg(0xd4).Bytes());
            m_captureOpen = false;
            break;
        case 0x3c: {  // placement {slot, or -1 for later}
            const uint32_t slot = Word(msg, 1);
            // The skill is taught even when the player puts off placing it: -1 arrives as
            // 0xFFFFFFFF, fails the slot test below, and the bar stays unchanged.
            out.push_back(Learn(f.placeSkill));
            if (slot < BAR_SLOTS) {
                m_bar[slot] = f.placeSkill;
                m_copies[slot] = 0;
                out.push_back(TestGameMsg(0xd8).U(f.agent).U(slot).U(f.placeSkill).U(0).Bytes());
            }
            LogWrite(LOG_DEBUG, "TestGame: skill %u placed in slot %d", f.placeSkill, int32_t(slot));
            break;
        }
        case 0x5c: {  // one hotkey {agent, hotkey, skill, copy}; skill 0 empties it
            const uint32_t agent = Word(msg, 1), hotkey = Word(msg, 2), skill = Word(msg, 3), copy = Word(msg, 4);
            // Copies count from 0, so a skill held twice allows copies 0 and 1, and an unlearned
            // skill allows none. Skill 0 skips that test, since emptying a hotkey needs no learned
            // skill.
            if (msg.size() < 5 * 4 || agent != f.agent || hotkey >= BAR_SLOTS || (skill && copy >= Copies(skill)))
                break;
            m_bar[hotkey] = skill;
            // An emptied hotkey keeps copy 0 whatever the client sent, so a later swap moves a
            // clean {0, 0} pair.
            m_copies[hotkey] = skill ? copy : 0;
            out.push_back(TestGameMsg(0xd8).U(f.agent).U(hotkey).U(skill).U(m_copies[hotkey]).Bytes());
            LogWrite(LOG_DEBUG, "TestGame: skill %u copy %u set in slot %u", skill, copy, hotkey);
            break;
        }
        case 0x5e:    // two hotkeys swapped {agent, skill 1, copy 1, skill 2, copy 2}
        case 0x5f: {  // one moved to an empty hotkey {agent, skill, copy, hotkey}
            // Word counts include the id.
            const uint32_t words = id == 0x5e ? 6 : 5;
            if (msg.size() < words * 4 || Word(msg, 1) != f.agent)
                break;
            const uint32_t from = BarFind(Word(msg, 2), Word(msg, 3));
            // A swap names its second hotkey by the instance on it, a move by its index.
            const uint32_t to = id == 0x5e ? BarFind(Word(msg, 4), Word(msg, 5)) : Word(msg, 4);
            // The range tests come before m_bar[to] is read. A move onto a full hotkey is refused
            // because it would displace a skill the request never named.
            if (from >= BAR_SLOTS || to >= BAR_SLOTS || from == to || (id == 0x5f && m_bar[to]))
                break;
            // One swap serves both requests: for a move the target holds {0, 0}, which ends up in
            // the hotkey left behind.
            std::swap(m_bar[from], m_bar[to]);
            std::swap(m_copies[from], m_copies[to]);
            out.push_back(TestGameMsg(0xd9).U(f.agent).Words(m_bar, BAR_SLOTS).Words(m_copies, BAR_SLOTS).U(0).Bytes());
            LogWrite(LOG_DEBUG, "TestGame: hotkeys %u and %u swapped", from, to);
            break;
        }
        case 0x41: {  // secondary profession {agent, profession}
            const uint32_t agent = Word(msg, 1), profession = Word(msg, 2);
            // The bound of 32 must come before the shift, which is undefined for larger counts.
            // The default mask 0x28 admits professions 3 and 5.
            if (agent == f.agent && profession < 32 && profession != f.primary &&
                (f.secondaries & (1u << profession))) {
                m_secondary = profession;
                out.push_back(TestGameMsg(0xb6).U(f.agent).U(f.primary).U(profession).U(0).Bytes());
            }
            break;
        }
        case 0x6d: {  // tome {item, skill}
            const uint32_t item = Word(msg, 1), skill = Word(msg, 2);
            // A skill the tome does not list leaves the tome held, so the client may still pick
            // another.
            if (m_tomeHeld && item == f.tome && TomeLists(skill)) {
                m_tomeHeld = false;
                out.push_back(Learn(skill));
                out.push_back(TestGameMsg(0x14c).U(f.inventory).U(f.tome).Bytes());
                LogWrite(LOG_DEBUG, "TestGame: tome used on skill %u", skill);
            }
            break;
        }
        case 0x46: {  // a skill used {skill, copy, target, call}
            const uint32_t skill = Word(msg, 1), copy = Word(msg, 2), target = Word(msg, 3), call = Word(msg, 4);
            // The skill must sit on the bar with that very copy; being learned is not enough.
            // BarFind also turns away skill 0 here.
            if (msg.size() != 5 * 4 || call > 1 || BarFind(skill, copy) >= BAR_SLOTS) {
                LogWrite(LOG_DEBUG, "TestGame: a use of skill %u copy %u refused (%zu bytes)", skill, copy, msg.size());
                break;
            }
            // The pending use is ended before the recharge message for the same {skill, copy}.
            out.push_back(TestGameMsg(0xe1).U(f.agent).U(skill).U(copy).Bytes());
            if (skill == f.endlessSkill)
                out.push_back(TestGameMsg(0xe6).U(f.agent).U(skill).U(copy).Bytes());
            else
                out.push_back(TestGameMsg(0xe4).U(f.agent).U(skill).U(copy).U(f.rechargeSeconds).Bytes());
            LogWrite(LOG_DEBUG, "TestGame: skill %u copy %u used on agent %u (call %u)", skill, copy, target, call);
            break;
        }
        default:
            break;
    }
    return out;
}
