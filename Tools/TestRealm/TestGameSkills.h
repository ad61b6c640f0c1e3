// The test realm's skills: what a game server says of the character's
// skills and professions at the entry, the offers through which the player
// gains skills (a capture after a boss, a trainer's placement, a tome), and
// how it answers the requests of the skill windows.
//
//   enter  the character's primary profession and the secondaries it may
//          take (0xb6, 0xb5), the account's unlocked skills (0x1d), the
//          learned skills, one of them twice (0xdb), a bar holding the
//          first two (0xd9), and a hero in the party with its profession
//          (0x72, 0x71, 0xb6).
//   offers a capture after the boss (0xd6 skills, 0xd7 bosses, 0xd3): an
//          owned skill, one the character lacks, one of a campaign the
//          account lacks and an id past the table; a
//          trainer's placement (0x81) of a skill the character lacks; a tome
//          of elite skills of the primary profession put into the backpack
//          and used (0x160, 0x13d, 0x153).
//   answer a capture (0x5b) of an offered skill the character lacks teaches
//          it (0xdb); a capture or a refusal (0x5a) ends the offer (0xd4). A
//          placement (0x3c) teaches the offered skill, and one into a bar
//          slot puts it there (0xd8). A hotkey set from the bar (0x5c)
//          with a learned skill's copy, or emptied, is echoed (0xd8);
//          hotkeys swapped (0x5e) or moved to an empty one (0x5f) answer
//          with the whole bar (0xd9). A secondary profession (0x41) the
//          character may take becomes its own (0xb6). A tome used (0x6d) on
//          a skill it lists teaches the skill and takes the tome (0x14c).
//          A skill used from the bar (0x46 {skill, copy, target, call}, the
//          five words the client sends, of a skill on the bar) ends the
//          client's pending use (0xe1) and recharges: the endless skill
//          without end (0xe6), any other for its seconds (0xe4). The
//          hero's commands are echoed as the server sets them: an AI mode
//          (0x15 {agent, mode}, a mode below 3) by 0x61 {agent, mode}, a
//          target lock (0x16 {agent, target}) by 0x62 {agent, target}, and
//          its clearing (0x17 {agent}) by 0x62 {agent, 0}.
//   mercenaries (off while the facts give the account no slots) at the
//          entry the account's slot counts (0x0f for kinds 119, 120 and
//          121) and a pool record of each slot's hero (0x73): empty, or one
//          filled with a copy of another of the account's characters. A
//          hire (0x56 {hero, chatter + 1}, a chatter below 14) into an empty
//          slot fills it and enables the hero the client disabled while it
//          asked (0x76 {hero}); a dismissal (0x56 {hero, 0}) of a filled
//          slot frees it and keeps the hero disabled (0x75 {hero}). A hero
//          outside the slots, a hire into a filled slot, a dismissal of an
//          empty one, a chatter past the last or a wrong size is refused.
//          Anything else asked is refused by silence, as a server ignores
//          what it does not allow.
//
// Messages are structs in their decoded form (u32 id, then every field as
// the row gives it). Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TestSkillsFacts {
    uint32_t agent = 100;  // the character's agent
    uint32_t primary = 1;
    // The secondaries the character may take, as bits 1 << profession.
    uint32_t secondaries = (1u << 3) | (1u << 5);
    // Unlocked for the account: normal and elite skills of profession 1
    // (elite: 3, 20, and 2626 of campaign 3, which the realm's accounts
    // lack), two of profession 3 (5 normal, 46 elite).
    std::vector<uint32_t> unlocked = {1, 3, 5, 20, 23, 46, 54, 88, 102, 2626};
    // The hero and its profession: its skills are the unlocked ones of it.
    uint32_t hero = 3;
    uint32_t heroAgent = 2000;
    uint32_t heroProfession = 3;
    // Its owner in the party: the player id the map entry gives the client
    // (TestMissionScene's).
    uint32_t heroOwner = 3;
    // Learned, with their copies; the bar holds the first two.
    std::map<uint32_t, uint32_t> learned = {{1, 2}, {23, 1}, {54, 1}};
    // The capture after the boss (the wolf's agent): owned, lacking, one
    // of a campaign the account lacks, and an id past the skill table.
    uint32_t boss = 200;
    std::vector<uint32_t> captureSkills = {23, 88, 2626, 5000};
    // The trainer and the skill he teaches.
    uint32_t trainer = 300;
    uint32_t placeSkill = 102;
    // The tome: an item put into the character's backpack.
    uint32_t inventory = 7;
    uint32_t backpack = 31;
    uint32_t tomeSlot = 19;  // the last, clear of what merchants put there
    uint32_t tome = 520;
    uint32_t tomeProfession = 1;
    bool tomeElite = true;
    // A use of this skill leaves it recharging without end; the others
    // recharge this many seconds.
    uint32_t endlessSkill = 1;
    uint32_t rechargeSeconds = 8;
    // The account's mercenary slot counts of kinds 119, 120 and 121 (all
    // 0: no mercenaries at all); the slot filled at the entry (none past
    // the slots), its character's name and appearance word.
    uint32_t mercenaryCounts[3] = {0, 0, 0};
    uint32_t mercenaryFilledSlot = 1;
    std::u16string mercenaryName = u"Oswin Tallreed";
    uint32_t mercenaryAppearance = 0x2203;
};

class TestSkills {
public:
    explicit TestSkills(const TestSkillsFacts& facts = {});

    const TestSkillsFacts& Facts() const { return m_facts; }
    // The copies of a skill the character has learned (0: none).
    uint32_t Copies(uint32_t skill) const;
    uint32_t Secondary() const { return m_secondary; }
    uint32_t HeroMode() const { return m_heroMode; }

    std::vector<std::vector<uint8_t>> Enter();
    std::vector<std::vector<uint8_t>> CaptureOffer();
    std::vector<std::vector<uint8_t>> PlaceOffer() const;
    // The tome into the backpack, then its use.
    std::vector<std::vector<uint8_t>> TomeOffer();
    // The answers to one client message (none for those it does not handle).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);
    static bool IsRequest(uint32_t id) {
        return id == 0x15 || id == 0x16 || id == 0x17 || id == 0x3c || id == 0x41 || id == 0x46 ||
               id == 0x56 || id == 0x5a || id == 0x5b || id == 0x5c || id == 0x5e || id == 0x5f || id == 0x6d;
    }
    // The account's mercenary slots (at most 8) and whether one is filled.
    uint32_t MercenarySlots() const { return uint32_t(m_mercenaries.size()); }
    bool MercenaryFilled(uint32_t slot) const { return slot < m_mercenaries.size() && m_mercenaries[slot]; }
    // The character's bar as the realm keeps it: {skill, copy} by hotkey.
    uint32_t BarSkill(uint32_t hotkey) const { return hotkey < m_bar.size() ? m_bar[hotkey] : 0; }

private:
    std::vector<uint8_t> Learn(uint32_t skill);
    std::vector<std::vector<uint8_t>> EnterMercenaries();
    std::vector<std::vector<uint8_t>> AnswerMercenary(const std::vector<uint8_t>& msg);
    bool TomeLists(uint32_t skill) const;
    // The hotkey holding the instance; 8 for none.
    uint32_t BarFind(uint32_t skill, uint32_t copy) const;

    TestSkillsFacts m_facts;
    std::map<uint32_t, uint32_t> m_learned;
    std::vector<uint32_t> m_bar = std::vector<uint32_t>(8, 0), m_copies = std::vector<uint32_t>(8, 0);
    uint32_t m_secondary = 0;
    uint32_t m_heroMode = 1;  // as the hero's activation gives it
    bool m_captureOpen = false;
    bool m_tomeHeld = false;
    std::vector<bool> m_mercenaries;  // by slot: filled
};
